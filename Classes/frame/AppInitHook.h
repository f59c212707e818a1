#pragma once

#include <jni.h>

/// The app-init hook: the start-up glue (the desktop launcher here, the Java side's loader on a phone) calls
/// it once per process before the launch. It logs its own name under the tag "main" and creates the
/// application delegate. Neither argument is used; both may be null.
extern "C" __attribute__((visibility("default"))) void rungun_app_init(JNIEnv* env, jobject activity);
