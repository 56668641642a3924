#pragma once

#include <QString>

// The program's numbered message catalogues. Error texts are shown in TFErrorMsg with a solution
// code ("001".."017" by number, "???" where no numbered solution exists); notice texts in
// TFWarnMsg without a code. Constant; any thread.

// Error text 1..17; "" for any other number.
QString getErrorText(int number);
// Notice text 1..10; "" for any other number.
QString getWarnText(int number);
