#pragma once

#include <string>

/// Hears the store's answer to a purchase started through IAHelper. A plain callback interface with empty defaults;
/// result 1 means paid, every other result gives nothing. The project's Java side puts the product id in the first
/// text and, in the second, the purchase's token, unique to it across launches (the store's receipt: never logged,
/// never stored; a delegate tells answers apart with IAHelper::digestOfAnswer).
/// An object registered as the delegate empties the slot (IAHelper::restorePurchase(nullptr)) before it is
/// destroyed unless it lives as long as the process.
class IADelegate {
public:
    /// The answer to a purchase of type 0 or 2.
    virtual void onResult(int /*result*/, std::string /*first*/, std::string /*second*/) {}
    /// The answer to a purchase of any other type.
    virtual void onResultWithConsume(int /*result*/, std::string /*first*/, std::string /*second*/) {}

protected:
    ~IADelegate() = default;
};
