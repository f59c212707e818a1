/*
 * Passes video player commands from C++ to Java and brings the player's events back. Each command
 * gives BridgeCall the Java class, a method name and a JNI signature, so these strings must match
 * the Java declarations. Events come in through the exported functions at the end, which queue a
 * call on the single instance through BridgeCall::toMainThread.
 */
#include "services/VideoHelper.h"

#include <jni.h>

#include "engine/base/Log.h"
#include "services/BridgeCall.h"

namespace {

const char* const kTag = "VideoHelper";
const char* const kVideo = "com/games/helper/video/VideoHelper";

} // namespace

VideoHelper* VideoHelper::mInstance = nullptr;

VideoHelper* VideoHelper::getInstance()
{
    if (!mInstance) mInstance = new VideoHelper();
    return mInstance;
}

void VideoHelper::initVideo() { BridgeCall::callVoid(kVideo, "initVideo", "()V", "initVideo"); }

void VideoHelper::setVisibleBtClose(bool visible)
{
    // "(Z)V" is a Java method taking one boolean and returning nothing, so the argument has to
    // stay a bool.
    BridgeCall::callVoid(kVideo, "setVisibleBtClose", "(Z)V", "setVisibleBtClose", visible);
}

void VideoHelper::setEnableRotate(bool enable)
{
    BridgeCall::callVoid(kVideo, "setEnableRotate", "(Z)V", "setEnableRotate", enable);
}

void VideoHelper::setFullScreen(bool full)
{
    BridgeCall::callVoid(kVideo, "setFullScreen", "(Z)V", "setFullScreen", full);
}

void VideoHelper::showProgress(bool show)
{
    BridgeCall::callVoid(kVideo, "showProgress", "(Z)V", "showProgress", show);
}

extern "C" {

// JNI finds this function by its name, built from package, class and method; renaming either side
// alone breaks the link.
JNIEXPORT void JNICALL Java_com_games_helper_video_VideoHelper_onClickClose(JNIEnv*, jclass)
{
    ENGINE_LOGI(kTag, "VD: onClickClose");
    BridgeCall::toMainThread([] { VideoHelper::getInstance()->onClickClose(); });
}

JNIEXPORT void JNICALL Java_com_games_helper_video_VideoHelper_onRotateToland(JNIEnv*, jclass)
{
    ENGINE_LOGI(kTag, "VD: onRotateToland");
    BridgeCall::toMainThread([] { VideoHelper::getInstance()->onRotateToland(); });
}

JNIEXPORT void JNICALL Java_com_games_helper_video_VideoHelper_onRotateToport(JNIEnv*, jclass)
{
    ENGINE_LOGI(kTag, "VD: onRotateToport");
    BridgeCall::toMainThread([] { VideoHelper::getInstance()->onRotateToport(); });
}

JNIEXPORT void JNICALL Java_com_games_helper_video_VideoHelper_onClickFull(JNIEnv*, jclass, jboolean full)
{
    // Converted to a plain bool first, so the queued lambda holds a copy and no JNI value.
    const bool f = full == JNI_TRUE;
    BridgeCall::toMainThread([f] { VideoHelper::getInstance()->onClickFull(f); });
}

} // extern "C"
