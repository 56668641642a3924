#pragma once

#include <QString>

// The confirmation and notice texts that the windows show in message boxes (text 1 is the
// question on closing the main window). Stateless; any thread.
class CUsersConsolWindowText
{
public:
    // Text 1, 2, 3, 5, 6, 7 or 10; "" for any other number. Text 2 keeps its bare carriage
    // return between the two sentences.
    static QString getText(int I);
};
