#pragma once

// Opens the program's help page (Help/Ordvin.html in the program folder) in the desktop's
// browser; a page that cannot be opened is reported as a notice. GUI thread.
void openHelpPage();
