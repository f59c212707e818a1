#include "engine/platform/JavaVMHost.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

namespace engine {

namespace {

const char* const kTag = "JavaVMHost";

struct HostState {
    std::mutex mutex;
    bool attempted = false;
    bool running = false;
    std::string loaderClass;
};

HostState& host()
{
    static auto* s = new HostState();
    return *s;
}

/// A start running on its own thread. Leaked on purpose, like the JVM: threads may ask during exit.
struct BackgroundStart {
    std::mutex mutex;
    std::condition_variable done;
    bool pending = false;
    std::thread::id starter;
    /// Mirrors `pending` for the lock-free check every JVM lookup makes.
    std::atomic<bool> active{false};
};

BackgroundStart& background()
{
    static auto* b = new BackgroundStart();
    return *b;
}

std::string joinClassPath(const std::vector<std::string>& entries)
{
    std::string joined;
    for (const auto& entry : entries) {
        if (entry.empty()) continue;
        if (!joined.empty()) joined += ':';
        joined += entry;
    }
    return joined;
}

std::string systemProperty(JNIEnv* env, const char* name)
{
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, "java/lang/System", "getProperty",
                                        "(Ljava/lang/String;)Ljava/lang/String;"))
        return std::string();
    jstring key = JniHelper::newString(env, name);
    if (!key) return std::string();
    auto value = static_cast<jstring>(env->CallStaticObjectMethod(info.classID, info.methodID, key));
    env->DeleteLocalRef(key);
    if (JniHelper::checkAndClearException(env, "System.getProperty")) return std::string();
    std::string text = JniHelper::jstring2string(env, value);
    if (value) env->DeleteLocalRef(value);
    return text;
}

} // namespace

bool JavaVMHost::start(const Config& config)
{
    HostState& h = host();
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.running) {
        ENGINE_LOGE(kTag, "a JVM already runs in this process; start ignored");
        return false;
    }
    // Opened at run time rather than resolved at link time, so a machine without the JDK still starts the game.
    // The handle stays open for the life of the process, like the JVM.
    void* jvm = dlopen(config.jvmLibrary.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!jvm) {
        ENGINE_LOGW(kTag, "no JVM: cannot open %s (%s)", config.jvmLibrary.c_str(), dlerror());
        return false;
    }
    using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
    auto createJavaVM = reinterpret_cast<CreateJavaVM>(dlsym(jvm, "JNI_CreateJavaVM"));
    if (!createJavaVM) {
        ENGINE_LOGE(kTag, "%s has no JNI_CreateJavaVM", config.jvmLibrary.c_str());
        return false;
    }
    if (h.attempted) {
        // HotSpot refuses a second JNI_CreateJavaVM in one process, even after a failed or destroyed one.
        ENGINE_LOGE(kTag, "a JVM was already attempted in this process; start ignored");
        return false;
    }
    h.attempted = true;

    std::vector<std::string> strings;
    strings.push_back("-Djava.class.path=" + joinClassPath(config.classPath));
    if (config.smallFootprint)
        for (const auto& option : footprintOptions()) strings.push_back(option);
    for (const auto& option : config.options) strings.push_back(option);

    std::vector<JavaVMOption> options;
    for (auto& text : strings) options.push_back(JavaVMOption{const_cast<char*>(text.c_str()), nullptr});
    if (config.vfprintfHook)
        options.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(config.vfprintfHook)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint created = createJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (created != JNI_OK || !vm) {
        ENGINE_LOGE(kTag, "JNI_CreateJavaVM failed with %d (class path \"%s\")", static_cast<int>(created),
                    joinClassPath(config.classPath).c_str());
        return false;
    }
    JniHelper::setJavaVM(vm);

    // "17.0.15" and the like; the major number is what the build pins.
    const std::string version = systemProperty(env, "java.version");
    if (version.substr(0, version.find('.')) != "17")
        ENGINE_LOGW(kTag, "JVM reports version \"%s\"; the engine is built against JDK 17", version.c_str());
    ENGINE_LOGI(kTag, "JVM %s started from %s", version.c_str(), systemProperty(env, "java.home").c_str());

    // This thread created the JVM, so FindClass here resolves through the app class loader; keep that loader
    // for lookups from threads attached later.
    if (!JniHelper::captureClassLoader(config.loaderClass.c_str())) {
        ENGINE_LOGE(kTag, "loader class %s is not on the class path \"%s\"", config.loaderClass.c_str(),
                    joinClassPath(config.classPath).c_str());
        return false;
    }
    h.loaderClass = config.loaderClass;
    h.running = true;
    return true;
}

std::vector<std::string> JavaVMHost::footprintOptions()
{
    return {"-XX:+UseSerialGC",           "-Xms8m",          "-Xmx64m",
            "-Xss256k",                   "-XX:TieredStopAtLevel=1", "-XX:CICompilerCount=1",
            "-XX:ReservedCodeCacheSize=16m", "-XX:-UsePerfData", "-Xshare:auto"};
}

bool JavaVMHost::startInBackground(const Config& config, std::function<void()> ready)
{
    BackgroundStart& b = background();
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        if (b.pending) {
            ENGINE_LOGE(kTag, "a background JVM start is already running; ignored");
            return false;
        }
        b.pending = true;
        b.active.store(true, std::memory_order_release);
    }
    auto run = [config, ready = std::move(ready)] {
        BackgroundStart& state = background();
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.starter = std::this_thread::get_id();
        }
        if (start(config) && ready) ready();
        // The creating thread is attached to the JVM; a thread that ends attached leaves the JVM a dead
        // Java thread. Later users attach their own threads through JniHelper.
        JavaVM* vm = JniHelper::getJavaVM();
        JNIEnv* env = nullptr;
        if (vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) vm->DetachCurrentThread();
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.pending = false;
            state.starter = std::thread::id();
            state.active.store(false, std::memory_order_release);
        }
        state.done.notify_all();
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error& error) {
        ENGINE_LOGW(kTag, "no thread for the JVM start (%s); starting it here", error.what());
        run();
    }
    return true;
}

void JavaVMHost::awaitStart()
{
    BackgroundStart& b = background();
    if (!b.active.load(std::memory_order_acquire)) return;
    std::unique_lock<std::mutex> lock(b.mutex);
    if (b.starter == std::this_thread::get_id()) return;
    b.done.wait(lock, [&b] { return !b.pending; });
}

bool JavaVMHost::loadNativeLibrary(const std::string& path)
{
    std::string loaderClass;
    {
        HostState& h = host();
        std::lock_guard<std::mutex> lock(h.mutex);
        if (!h.running) {
            ENGINE_LOGE(kTag, "no JVM: native library %s not loaded", path.c_str());
            return false;
        }
        loaderClass = h.loaderClass;
    }
    const JniCallStatus status =
        JniHelper::callStaticVoidMethod(loaderClass.c_str(), "load", "(Ljava/lang/String;)V", path);
    if (status != JniCallStatus::Ok) {
        ENGINE_LOGE(kTag, "native library %s not loaded through %s.load", path.c_str(), loaderClass.c_str());
        return false;
    }
    ENGINE_LOGI(kTag, "native library %s loaded", path.c_str());
    return true;
}

bool JavaVMHost::isRunning()
{
    awaitStart();
    HostState& h = host();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.running;
}

std::string JavaVMHost::libraryPathOf(const void* addressInside)
{
    Dl_info info{};
    if (!addressInside || dladdr(addressInside, &info) == 0 || !info.dli_fname) return std::string();
    // System.load wants an absolute path; the loader may have recorded a relative one.
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved)) return info.dli_fname;
    return resolved;
}

} // namespace engine
