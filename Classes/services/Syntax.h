#pragma once

#include <string>

/// One SMS option of the payment server: the message text before the transaction id, and the short number.
struct Syntax {
    std::string syntax;
    int headnumber = 0;
};
