#include "services/AudioHelper.h"

#include <jni.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "services/AudioRecordDelegate.h"
#include "services/BridgeCall.h"

namespace {

const char* const kTag = "AudioHelper";
const char* const kAudio = "com/games/helper/audio/AudioHelper";

} // namespace

AudioHelper* AudioHelper::mInstance = nullptr;

AudioHelper* AudioHelper::getInstance()
{
    if (!mInstance) mInstance = new AudioHelper();
    return mInstance;
}

void AudioHelper::startRecord(AudioRecordDelegate* delegate)
{
    getInstance()->mDelegate = delegate;
    if (!delegate) return;
    BridgeCall::callVoid(kAudio, "startRecord", "()V", "startRecord");
}

void AudioHelper::stopRecord()
{
    getInstance()->mDelegate = nullptr;
    BridgeCall::callVoid(kAudio, "stopRecord", "()V", "stopRecord");
}

void AudioHelper::onRecord(float* samples, int count)
{
    if (mDelegate) mDelegate->onRecord(samples, count);
}

extern "C" {

// The count comes from Java and is not trusted: a null array or a count <= 0 is dropped, and no more than the
// array holds is read. The samples are copied, as the array is released before the main thread sees them.
JNIEXPORT void JNICALL Java_com_games_helper_audio_AudioHelper_onRecord(JNIEnv* env, jclass, jint count,
                                                                       jfloatArray samples)
{
    ENGINE_LOGI(kTag, "FaceBookCallback: onRecord");
    if (!samples || count <= 0) return;
    std::vector<float> copy;
    const bool pinned = engine::JniHelper::withFloatArrayElements(env, samples, [&](float* elements, int length) {
        copy.assign(elements, elements + std::min(static_cast<int>(count), length));
    });
    if (!pinned || copy.empty()) return;
    BridgeCall::toMainThread([copy = std::move(copy)]() mutable {
        AudioHelper::getInstance()->onRecord(copy.data(), static_cast<int>(copy.size()));
    });
}

} // extern "C"
