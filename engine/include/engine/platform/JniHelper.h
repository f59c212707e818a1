#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// A looked-up static method: the env of the calling thread, the class and the method id.
/// Owns the class local reference: it is deleted by reset() or the destructor, so never DeleteLocalRef(classID)
/// yourself. Stays on the thread that looked it up and must not outlive the native frame it was made in. Move-only.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;

    JniMethodInfo() = default;
    ~JniMethodInfo() { reset(); }
    JniMethodInfo(const JniMethodInfo&) = delete;
    JniMethodInfo& operator=(const JniMethodInfo&) = delete;
    JniMethodInfo(JniMethodInfo&& other) noexcept;
    JniMethodInfo& operator=(JniMethodInfo&& other) noexcept;

    /// Deletes the class reference and clears every field.
    void reset();
};

/// How a call through JniHelper ended. MethodNotFound covers a missing class, method or descriptor and no JVM.
enum class JniCallStatus { Ok, MethodNotFound, Failed };

/// A call's answer: the value (false, 0 or "" unless the call succeeded) and how the call ended.
template <typename T>
struct JniCallResult {
    T value{};
    JniCallStatus status = JniCallStatus::Failed;

    bool ok() const { return status == JniCallStatus::Ok; }
    bool methodMissing() const { return status == JniCallStatus::MethodNotFound; }
};

/// The one bridge between native code and the process's JVM. All functions are static and thread safe.
/// Any thread may call: getEnv() attaches a native thread on first use and detaches it when the thread ends.
/// Classes are resolved through the application class loader captured by captureClassLoader(), so lookups
/// from native threads see the app's classes; without a captured loader FindClass is used.
/// Nothing throws; failures answer null, false, 0 or "" and log with the class path and method named.
/// Call helpers release every local reference they make and check for a Java exception after each call
/// (an exception fails the call, is logged and cleared).
class JniHelper {
public:
    /// Sets the process's JVM (at start-up, or from JNI_OnLoad). Null forgets it and the captured loader.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    /// The env of the calling thread, attaching it when needed; null without a JVM or when attaching fails.
    static JNIEnv* getEnv();

    /// Captures the class loader of `anchorClassPath` (slashes) as the loader of every later lookup.
    /// Call it from a thread whose FindClass sees the app's classes: the thread that created the JVM, or
    /// from JNI_OnLoad. Returns false (and logs) when the class cannot be found.
    static bool captureClassLoader(const char* anchorClassPath);

    /// A local reference to the class at `classPath` ("com/games/helper/ads/AdsHelper"), null when absent.
    /// Any pending exception is cleared. The caller deletes the reference.
    static jclass findClass(const char* classPath);

    /// Looks up a static method by exact JNI descriptor. On failure returns false, logs the class path,
    /// method and descriptor, and leaves no exception pending.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature);

    /// Logs the game's failure line "Can't not find static method <name>"; callers pass the name to show.
    static void logMissingStaticMethod(const char* name);

    /// Java string -> UTF-8 through UTF-16 (non-BMP text survives). Null gives "".
    static std::string jstring2string(jstring text);
    static std::string jstring2string(JNIEnv* env, jstring text);
    /// UTF-8 -> new local Java string through UTF-16; null when there is no env or the text is not valid UTF-8.
    static jstring newString(JNIEnv* env, const std::string& text);

    /// Runs `use(elements, count)` with the elements of a Java float array, then releases them with
    /// JNI_ABORT (nothing is copied back). Returns false when the array is null or its elements cannot be had.
    static bool withFloatArrayElements(JNIEnv* env, jfloatArray array, const std::function<void(float*, int)>& use);

    /// Checks for a pending exception; when there is one, logs it with `context`, clears it and returns true.
    static bool checkAndClearException(JNIEnv* env, const char* context);

    // Call helpers. Arguments are converted by the descriptor: int, bool, int64_t (or long), float, double,
    // std::string / const char* (to a Java String) and std::vector<uint8_t> (to byte[]). An argument that
    // does not fit its descriptor slot fails the call with a log (no Java call is made).
    template <typename... Args>
    static JniCallStatus callStaticVoidMethod(const char* classPath, const char* method, const char* signature,
                                              const Args&... args);
    template <typename... Args>
    static JniCallResult<bool> callStaticBooleanMethod(const char* classPath, const char* method,
                                                       const char* signature, const Args&... args);
    template <typename... Args>
    static JniCallResult<int> callStaticIntMethod(const char* classPath, const char* method, const char* signature,
                                                  const Args&... args);
    template <typename... Args>
    static JniCallResult<int64_t> callStaticLongMethod(const char* classPath, const char* method,
                                                       const char* signature, const Args&... args);
    template <typename... Args>
    static JniCallResult<std::string> callStaticStringMethod(const char* classPath, const char* method,
                                                             const char* signature, const Args&... args);

    /// One argument of a call helper before conversion; built implicitly from the supported types.
    class Arg {
    public:
        enum class Kind { Int, Bool, Long, Float, Double, String, Bytes };
        Arg(int v) : _kind(Kind::Int), _long(v) {}
        Arg(bool v) : _kind(Kind::Bool), _long(v ? 1 : 0) {}
        Arg(long v) : _kind(Kind::Long), _long(v) {}
        Arg(long long v) : _kind(Kind::Long), _long(static_cast<int64_t>(v)) {}
        Arg(float v) : _kind(Kind::Float), _double(v) {}
        Arg(double v) : _kind(Kind::Double), _double(v) {}
        Arg(const std::string& v) : _kind(Kind::String), _string(&v) {}
        Arg(const char* v) : _kind(Kind::String), _chars(v) {}
        Arg(const std::vector<uint8_t>& v) : _kind(Kind::Bytes), _bytes(&v) {}

        Kind kind() const { return _kind; }
        int64_t integer() const { return _long; }
        double real() const { return _double; }
        std::string text() const { return _string ? *_string : (_chars ? std::string(_chars) : std::string()); }
        const std::vector<uint8_t>* bytes() const { return _bytes; }

    private:
        Kind _kind;
        int64_t _long = 0;
        double _double = 0.0;
        const std::string* _string = nullptr;
        const char* _chars = nullptr;
        const std::vector<uint8_t>* _bytes = nullptr;
    };

private:
    enum class ReturnKind { Void, Boolean, Int, Long, String };
    struct RawResult {
        JniCallStatus status = JniCallStatus::Failed;
        int64_t integer = 0;
        std::string text;
    };
    static RawResult callStatic(ReturnKind kind, const char* classPath, const char* method, const char* signature,
                                const Arg* args, size_t count);
};

template <typename... Args>
JniCallStatus JniHelper::callStaticVoidMethod(const char* classPath, const char* method, const char* signature,
                                              const Args&... args)
{
    const Arg list[] = {Arg(args)..., Arg(0)};
    return callStatic(ReturnKind::Void, classPath, method, signature, list, sizeof...(Args)).status;
}

template <typename... Args>
JniCallResult<bool> JniHelper::callStaticBooleanMethod(const char* classPath, const char* method,
                                                       const char* signature, const Args&... args)
{
    const Arg list[] = {Arg(args)..., Arg(0)};
    RawResult raw = callStatic(ReturnKind::Boolean, classPath, method, signature, list, sizeof...(Args));
    return {raw.integer != 0, raw.status};
}

template <typename... Args>
JniCallResult<int> JniHelper::callStaticIntMethod(const char* classPath, const char* method, const char* signature,
                                                  const Args&... args)
{
    const Arg list[] = {Arg(args)..., Arg(0)};
    RawResult raw = callStatic(ReturnKind::Int, classPath, method, signature, list, sizeof...(Args));
    return {static_cast<int>(raw.integer), raw.status};
}

template <typename... Args>
JniCallResult<int64_t> JniHelper::callStaticLongMethod(const char* classPath, const char* method,
                                                       const char* signature, const Args&... args)
{
    const Arg list[] = {Arg(args)..., Arg(0)};
    RawResult raw = callStatic(ReturnKind::Long, classPath, method, signature, list, sizeof...(Args));
    return {raw.integer, raw.status};
}

template <typename... Args>
JniCallResult<std::string> JniHelper::callStaticStringMethod(const char* classPath, const char* method,
                                                             const char* signature, const Args&... args)
{
    const Arg list[] = {Arg(args)..., Arg(0)};
    RawResult raw = callStatic(ReturnKind::String, classPath, method, signature, list, sizeof...(Args));
    return {std::move(raw.text), raw.status};
}

} // namespace engine
