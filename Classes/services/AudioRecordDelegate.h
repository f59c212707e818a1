#pragma once

/// Told the samples of a recording started with AudioHelper::startRecord.
class AudioRecordDelegate {
public:
    virtual ~AudioRecordDelegate() = default;
    /// `samples` holds `count` values and is valid only during the call.
    virtual void onRecord(float* samples, int count)
    {
        (void)samples;
        (void)count;
    }
};
