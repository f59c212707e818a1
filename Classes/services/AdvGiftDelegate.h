#pragma once

/// Hears the outcome of a rewarded video asked for with AdvHelper::showGift. A plain callback interface with an
/// empty default; the registering object calls AdvHelper::clearGiftDelegate(this) before it is destroyed.
class AdvGiftDelegate {
public:
    virtual void onShowGift(int /*status*/, int /*networkId*/) {}

protected:
    ~AdvGiftDelegate() = default;
};
