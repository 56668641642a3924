#pragma once

class QWidget;

// Places a window in the middle of the primary screen: left = screen width div 2 - width div 2,
// top likewise. Nothing happens without a screen.
void centreOnScreen(QWidget& window);
