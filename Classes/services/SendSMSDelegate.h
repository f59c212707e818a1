#pragma once

/// Hears the Java side's result of GameHelper::sendSms, passed through unchanged. A plain callback interface with
/// an empty default; the registering object calls GameHelper::clearDelegate(this) before it is destroyed.
class SendSMSDelegate {
public:
    virtual void onSendSMS(int /*result*/) {}

protected:
    ~SendSMSDelegate() = default;
};
