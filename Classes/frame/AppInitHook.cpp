/*
 * Gives C callers a way to create the delegate; repeated calls keep the first.
 */
#include "frame/AppInitHook.h"

#include "engine/base/Log.h"
#include "frame/AppDelegate.h"

extern "C" void rungun_app_init(JNIEnv*, jobject)
{
    ENGINE_LOGD("main", "rungun_app_init");
    AppDelegate::createInstance();
}
