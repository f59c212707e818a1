#pragma once

#include "engine/base/Ref.h"

class AudioRecordDelegate;

/// Bridge to the Java sound recorder "com/games/helper/audio/AudioHelper". A process-wide singleton made on first
/// use. Recorded samples arrive on a Java thread; a copy of them reaches the delegate on the main thread, at the
/// next frame, when a delegate is still set then. The delegate is not owned.
class AudioHelper : public engine::Ref {
public:
    static AudioHelper* getInstance();

    /// Stores the delegate; a non-null one starts the Java recorder ("startRecord" "()V").
    static void startRecord(AudioRecordDelegate* delegate);
    /// Clears the delegate, then stops the Java recorder ("stopRecord" "()V").
    static void stopRecord();
    /// Hands the samples to the delegate, when one is set.
    void onRecord(float* samples, int count);

    AudioRecordDelegate* getDelegate() const { return mDelegate; }

private:
    AudioHelper() = default;
    static AudioHelper* mInstance;
    AudioRecordDelegate* mDelegate = nullptr;
};
