#pragma once

#include <functional>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

/// A one-shot download of a sound file into the sound cache (writable path + "//  Frame", file "<id>.mp3").
/// Like DataLoader it deletes itself after its completion on the main thread. The done callback gets the
/// file's path only when the whole body was written and the file closed; otherwise no file is left.
class SoundLoader {
public:
    using StartCallback = std::function<void()>;
    using FailCallback = std::function<void()>;
    using DoneCallback = std::function<void(const std::string& path)>;

    /// The request is sent as DataLoader sends its own, with its time-outs; only the body limit differs.
    static constexpr size_t MAX_BODY_BYTES = 32 * 1024 * 1024;

    static void loadSound(const std::string& url, int soundId, StartCallback onStart, FailCallback onFail,
                          DoneCallback onDone);
    /// The cache folder: the writable path followed directly by "//  Frame".
    static std::string getFolderPath();

    void startDownload(const std::string& url);
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    ~SoundLoader() = default;

private:
    SoundLoader() = default;

    int soundId = 0;
    StartCallback startCallback;
    FailCallback failCallback;
    DoneCallback doneCallback;
};
