#pragma once

/// Hears the outcome of the full-screen, native and banner ads asked for through AdvHelper. A plain callback
/// interface with empty defaults, implemented by screens and dialogs beside their engine base. AdvHelper keeps a
/// registered delegate as a pointer it does not own: an object that registered itself calls
/// AdvHelper::clearDelegate(this) before it is destroyed, so that a late result is dropped.
class AdvDelegate {
public:
    virtual void onShowFull(int /*status*/, int /*networkId*/) {}
    virtual void onShowNative(int /*status*/, int /*networkId*/) {}
    virtual void onShowBanner(int /*status*/, int /*networkId*/) {}

protected:
    // Never deleted through this interface.
    ~AdvDelegate() = default;
};
