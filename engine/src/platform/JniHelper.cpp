#include "engine/platform/JniHelper.h"

#include <pthread.h>

#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/JavaVMHost.h"

namespace engine {

namespace {

const char* const kTag = "JniHelper";

// The JVM and the captured loader are set once at start-up and read from every thread.
struct JvmState {
    std::mutex mutex;
    JavaVM* vm = nullptr;
    jobject loader = nullptr; // global reference
    jmethodID loadClass = nullptr;
};

JvmState& state()
{
    // Leaked on purpose: native threads may detach during static destruction.
    static auto* s = new JvmState();
    return *s;
}

pthread_key_t g_detachKey;
pthread_once_t g_detachOnce = PTHREAD_ONCE_INIT;

void detachOnThreadExit(void* vm)
{
    if (vm) static_cast<JavaVM*>(vm)->DetachCurrentThread();
}

void makeDetachKey() { pthread_key_create(&g_detachKey, &detachOnThreadExit); }

std::string safe(const char* text) { return text ? text : "(null)"; }

// Descriptor slot codes: the JNI letters of the primitives and void, except 's' for short so that 'S' can mean
// java.lang.String; 'b' is byte[] and 'L' any other reference. 0 = malformed.
char slotOf(const char*& p)
{
    switch (*p) {
    case 'Z': case 'B': case 'C': case 'S': case 'I': case 'J': case 'F': case 'D': case 'V': {
        const char c = *p++;
        return c == 'S' ? 's' : c;
    }
    case 'L': {
        const char* end = p;
        while (*end && *end != ';') ++end;
        if (!*end) return 0;
        const bool isString = std::string(p, static_cast<size_t>(end - p + 1)) == "Ljava/lang/String;";
        p = end + 1;
        return isString ? 'S' : 'L';
    }
    case '[': {
        ++p;
        if (*p == 'B') {
            ++p;
            return 'b';
        }
        const char inner = slotOf(p);
        return inner ? 'L' : 0;
    }
    default: return 0;
    }
}

bool parseDescriptor(const char* signature, std::string& params, char& result)
{
    if (!signature || *signature != '(') return false;
    const char* p = signature + 1;
    params.clear();
    while (*p && *p != ')') {
        const char slot = slotOf(p);
        if (!slot || slot == 'V') return false;
        params.push_back(slot);
    }
    if (*p != ')') return false;
    ++p;
    result = slotOf(p);
    return result != 0 && *p == '\0';
}

} // namespace

JniMethodInfo::JniMethodInfo(JniMethodInfo&& other) noexcept
    : env(other.env), classID(other.classID), methodID(other.methodID)
{
    other.env = nullptr;
    other.classID = nullptr;
    other.methodID = nullptr;
}

JniMethodInfo& JniMethodInfo::operator=(JniMethodInfo&& other) noexcept
{
    if (this != &other) {
        reset();
        env = other.env;
        classID = other.classID;
        methodID = other.methodID;
        other.env = nullptr;
        other.classID = nullptr;
        other.methodID = nullptr;
    }
    return *this;
}

void JniMethodInfo::reset()
{
    if (env && classID) env->DeleteLocalRef(classID);
    env = nullptr;
    classID = nullptr;
    methodID = nullptr;
}

void JniHelper::setJavaVM(JavaVM* vm)
{
    pthread_once(&g_detachOnce, &makeDetachKey);
    JvmState& s = state();
    jobject oldLoader = nullptr;
    JavaVM* oldVm = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.vm == vm) return;
        oldVm = s.vm;
        oldLoader = s.loader;
        s.vm = vm;
        s.loader = nullptr;
        s.loadClass = nullptr;
    }
    if (oldVm && oldLoader) {
        JNIEnv* env = nullptr;
        if (oldVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) env->DeleteGlobalRef(oldLoader);
    }
}

JavaVM* JniHelper::getJavaVM()
{
    // A JVM still starting on its own thread is not ready for calls yet: wait for it.
    JavaVMHost::awaitStart();
    JvmState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.vm;
}

JNIEnv* JniHelper::getEnv()
{
    JavaVM* vm = getJavaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        ENGINE_LOGE(kTag, "GetEnv failed with %d (JNI 1.6 not supported?)", static_cast<int>(got));
        return nullptr;
    }
    // Daemon, so an attached native thread never holds up the JVM's shutdown; detached by the key at exit.
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("engine-native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK || !env) {
        ENGINE_LOGE(kTag, "cannot attach the current thread to the JVM");
        return nullptr;
    }
    pthread_once(&g_detachOnce, &makeDetachKey);
    pthread_setspecific(g_detachKey, vm);
    return env;
}

bool JniHelper::checkAndClearException(JNIEnv* env, const char* context)
{
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "(unknown)";
    if (thrown) {
        jclass throwableClass = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (text) {
                description = jstring2string(env, text);
                env->DeleteLocalRef(text);
            }
        }
        env->DeleteLocalRef(throwableClass);
        env->DeleteLocalRef(thrown);
    }
    ENGINE_LOGW(kTag, "Java exception in %s: %s", safe(context).c_str(), description.c_str());
    return true;
}

bool JniHelper::captureClassLoader(const char* anchorClassPath)
{
    JNIEnv* env = getEnv();
    if (!env) {
        ENGINE_LOGW(kTag, "no JVM: cannot capture the class loader of %s", safe(anchorClassPath).c_str());
        return false;
    }
    jclass anchor = env->FindClass(anchorClassPath);
    if (checkAndClearException(env, "captureClassLoader") || !anchor) {
        ENGINE_LOGE(kTag, "class loader anchor %s not found", safe(anchorClassPath).c_str());
        return false;
    }
    bool captured = false;
    jclass classClass = env->GetObjectClass(anchor);
    jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (!checkAndClearException(env, "Class.getClassLoader lookup") && getLoader) {
        jobject loader = env->CallObjectMethod(anchor, getLoader);
        if (!checkAndClearException(env, "Class.getClassLoader") && loader) {
            jclass loaderClass = env->FindClass("java/lang/ClassLoader");
            jmethodID loadClass = nullptr;
            if (!checkAndClearException(env, "ClassLoader lookup") && loaderClass) {
                loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
                if (checkAndClearException(env, "ClassLoader.loadClass lookup")) loadClass = nullptr;
                env->DeleteLocalRef(loaderClass);
            }
            if (loadClass) {
                jobject global = env->NewGlobalRef(loader);
                JvmState& s = state();
                jobject old = nullptr;
                {
                    std::lock_guard<std::mutex> lock(s.mutex);
                    old = s.loader;
                    s.loader = global;
                    s.loadClass = loadClass;
                }
                if (old) env->DeleteGlobalRef(old);
                captured = global != nullptr;
            }
            env->DeleteLocalRef(loader);
        }
    }
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(anchor);
    if (!captured) ENGINE_LOGE(kTag, "cannot capture the class loader of %s", safe(anchorClassPath).c_str());
    return captured;
}

jclass JniHelper::findClass(const char* classPath)
{
    JNIEnv* env = getEnv();
    if (!env || !classPath) return nullptr;
    // Slashes only: the class loader would also take dots, FindClass would not, and a lookup must not depend on
    // which of the two answers it.
    if (std::string(classPath).find('.') != std::string::npos) {
        ENGINE_LOGW(kTag, "class path %s uses dots; JNI class paths use slashes", classPath);
        return nullptr;
    }
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        JvmState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        loader = s.loader;
        loadClass = s.loadClass;
    }
    if (!loader) {
        jclass found = env->FindClass(classPath);
        if (checkAndClearException(env, classPath)) return nullptr;
        return found;
    }
    // ClassLoader.loadClass takes the binary name, with dots.
    std::string binaryName = classPath;
    for (char& c : binaryName)
        if (c == '/') c = '.';
    jstring name = newString(env, binaryName);
    if (!name) return nullptr;
    auto found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
    env->DeleteLocalRef(name);
    if (env->ExceptionCheck()) {
        // ClassNotFoundException is the ordinary answer for a missing class; getStaticMethodInfo reports it.
        env->ExceptionClear();
        if (found) env->DeleteLocalRef(found);
        return nullptr;
    }
    return found;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature)
{
    info.reset();
    JNIEnv* env = getEnv();
    if (!env) {
        ENGINE_LOGW(kTag, "no JVM: static method %s.%s%s not looked up", safe(classPath).c_str(), safe(method).c_str(),
                    safe(signature).c_str());
        return false;
    }
    if (!classPath || !method || !signature) {
        ENGINE_LOGE(kTag, "static method lookup with a null class path, name or descriptor");
        return false;
    }
    jclass cls = findClass(classPath);
    if (!cls) {
        ENGINE_LOGW(kTag, "class %s not found (looking up %s%s)", classPath, method, signature);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (env->ExceptionCheck()) {
        // NoSuchMethodError is pending after a failed lookup; any later JNI call would be undefined.
        env->ExceptionClear();
        id = nullptr;
    }
    if (!id) {
        env->DeleteLocalRef(cls);
        ENGINE_LOGW(kTag, "static method %s.%s%s not found", classPath, method, signature);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}

void JniHelper::logMissingStaticMethod(const char* name)
{
    ENGINE_LOGE(kTag, "Can't not find static method %s", safe(name).c_str());
}

std::string JniHelper::jstring2string(jstring text) { return text ? jstring2string(getEnv(), text) : std::string(); }

std::string JniHelper::jstring2string(JNIEnv* env, jstring text)
{
    if (!env || !text) return std::string();
    const jsize length = env->GetStringLength(text);
    if (checkAndClearException(env, "GetStringLength") || length <= 0) return std::string();
    // UTF-16 and not GetStringUTFChars: modified UTF-8 writes non-BMP characters as two 3-byte halves.
    std::u16string units(static_cast<size_t>(length), u'\0');
    // GetStringRegion copies without a pin to release, and sees the same UTF-16 units as GetStringChars.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    if (checkAndClearException(env, "GetStringRegion")) return std::string();
    std::string out;
    if (!StringUtils::utf16ToUtf8(units, out)) {
        ENGINE_LOGW(kTag, "Java string of %d units holds an unpaired surrogate; read as \"\"",
                    static_cast<int>(length));
        return std::string();
    }
    return out;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text)
{
    if (!env) return nullptr;
    std::u16string units;
    if (!StringUtils::utf8ToUtf16(text, units)) {
        ENGINE_LOGW(kTag, "text of %zu bytes is not valid UTF-8; no Java string made", text.size());
        return nullptr;
    }
    jstring made = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (checkAndClearException(env, "NewString")) {
        if (made) env->DeleteLocalRef(made);
        return nullptr;
    }
    return made;
}

bool JniHelper::withFloatArrayElements(JNIEnv* env, jfloatArray array, const std::function<void(float*, int)>& use)
{
    if (!env || !array) return false;
    const jsize count = env->GetArrayLength(array);
    if (checkAndClearException(env, "GetArrayLength")) return false;
    jfloat* elements = env->GetFloatArrayElements(array, nullptr);
    if (checkAndClearException(env, "GetFloatArrayElements") || !elements) return false;
    if (use) use(elements, static_cast<int>(count));
    // JNI_ABORT: the samples are read-only input; nothing goes back into the Java array.
    env->ReleaseFloatArrayElements(array, elements, JNI_ABORT);
    return true;
}

JniHelper::RawResult JniHelper::callStatic(ReturnKind kind, const char* classPath, const char* method,
                                           const char* signature, const Arg* args, size_t count)
{
    RawResult result;
    std::string params;
    char returned = 0;
    if (!parseDescriptor(signature, params, returned)) {
        ENGINE_LOGE(kTag, "bad JNI descriptor \"%s\" for %s.%s", safe(signature).c_str(), safe(classPath).c_str(),
                    safe(method).c_str());
        return result;
    }
    static const char expectedReturn[] = {'V', 'Z', 'I', 'J', 'S'};
    if (returned != expectedReturn[static_cast<int>(kind)]) {
        ENGINE_LOGE(kTag, "descriptor %s of %s.%s does not return what the call helper reads", signature,
                    safe(classPath).c_str(), safe(method).c_str());
        return result;
    }
    if (params.size() != count) {
        ENGINE_LOGE(kTag, "%s.%s%s takes %zu arguments, %zu given", safe(classPath).c_str(), safe(method).c_str(),
                    signature, params.size(), count);
        return result;
    }
    for (size_t i = 0; i < count; ++i) {
        const Arg::Kind k = args[i].kind();
        bool fits = false;
        switch (params[i]) {
        case 'Z': fits = k == Arg::Kind::Bool; break;
        case 'B': case 'C': case 's': case 'I': fits = k == Arg::Kind::Int; break;
        case 'J': fits = k == Arg::Kind::Long || k == Arg::Kind::Int; break;
        case 'F': case 'D': fits = k == Arg::Kind::Float || k == Arg::Kind::Double; break;
        case 'S': fits = k == Arg::Kind::String; break;
        case 'b': fits = k == Arg::Kind::Bytes; break;
        default: fits = false; break;
        }
        if (!fits) {
            ENGINE_LOGE(kTag, "argument %zu does not fit descriptor %s of %s.%s", i + 1, signature,
                        safe(classPath).c_str(), safe(method).c_str());
            return result;
        }
    }

    JniMethodInfo info;
    if (!getStaticMethodInfo(info, classPath, method, signature)) {
        result.status = JniCallStatus::MethodNotFound;
        return result;
    }
    JNIEnv* env = info.env;
    // One local frame holds every converted argument and the result, so all of them go in one pop.
    if (env->PushLocalFrame(static_cast<jint>(count) + 4) != 0) {
        checkAndClearException(env, "PushLocalFrame");
        return result;
    }
    std::vector<jvalue> values(count + 1);
    for (size_t i = 0; i < count; ++i) {
        const Arg& a = args[i];
        jvalue& v = values[i];
        switch (params[i]) {
        case 'Z': v.z = a.integer() ? JNI_TRUE : JNI_FALSE; break;
        case 'B': v.b = static_cast<jbyte>(a.integer()); break;
        case 'C': v.c = static_cast<jchar>(a.integer()); break;
        case 's': v.s = static_cast<jshort>(a.integer()); break;
        case 'I': v.i = static_cast<jint>(a.integer()); break;
        case 'J': v.j = static_cast<jlong>(a.integer()); break;
        case 'F': v.f = static_cast<jfloat>(a.real()); break;
        case 'D': v.d = a.real(); break;
        case 'S': {
            v.l = newString(env, a.text());
            if (!v.l) {
                ENGINE_LOGE(kTag, "argument %zu of %s.%s could not be converted", i + 1, classPath, method);
                env->PopLocalFrame(nullptr);
                return result;
            }
            break;
        }
        case 'b': {
            const std::vector<uint8_t>& bytes = *a.bytes();
            jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
            if (checkAndClearException(env, "NewByteArray") || !array) {
                env->PopLocalFrame(nullptr);
                return result;
            }
            if (!bytes.empty())
                env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                        reinterpret_cast<const jbyte*>(bytes.data()));
            if (checkAndClearException(env, "SetByteArrayRegion")) {
                env->PopLocalFrame(nullptr);
                return result;
            }
            v.l = array;
            break;
        }
        default: break;
        }
    }

    const std::string context = std::string(classPath) + "." + method;
    switch (kind) {
    case ReturnKind::Void: env->CallStaticVoidMethodA(info.classID, info.methodID, values.data()); break;
    case ReturnKind::Boolean:
        result.integer = env->CallStaticBooleanMethodA(info.classID, info.methodID, values.data()) ? 1 : 0;
        break;
    case ReturnKind::Int: result.integer = env->CallStaticIntMethodA(info.classID, info.methodID, values.data()); break;
    case ReturnKind::Long:
        result.integer = env->CallStaticLongMethodA(info.classID, info.methodID, values.data());
        break;
    case ReturnKind::String: {
        auto text = static_cast<jstring>(env->CallStaticObjectMethodA(info.classID, info.methodID, values.data()));
        if (!env->ExceptionCheck()) result.text = jstring2string(env, text);
        break;
    }
    }
    if (checkAndClearException(env, context.c_str())) {
        result.integer = 0;
        result.text.clear();
    } else {
        result.status = JniCallStatus::Ok;
    }
    env->PopLocalFrame(nullptr);
    return result;
}

} // namespace engine
