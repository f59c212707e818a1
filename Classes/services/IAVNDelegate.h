#pragma once

#include <string>

/// Hears the top-up client's answers to its reports of credited top-ups. A plain callback interface with empty
/// defaults; the client does not own it. onResultIAVN runs inside the store transaction that settles the report,
/// so coins the delegate adds to the store are saved together with the settlement, or not at all.
class IAVNDelegate {
public:
    /// Never called by the client.
    virtual void onIAVNEvent(int /*code*/) {}
    /// status 1: the server confirmed the credit of `amount` for `tranId` (told at most once per id); any other
    /// status: the report was refused or failed and is tried again.
    virtual void onResultIAVN(int /*status*/, const std::string& /*tranId*/, int /*amount*/,
                              const std::string& /*message*/) {}

protected:
    ~IAVNDelegate() = default;
};
