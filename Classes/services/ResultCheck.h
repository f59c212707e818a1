#pragma once

#include <string>

/// One status answer of the payment server as read from JSON; status -2 until an answer was read.
struct ResultCheck {
    std::string message;
    std::string sessionid;
    std::string phonenumber;
    int amount = 0;
    int status = -2;
};
