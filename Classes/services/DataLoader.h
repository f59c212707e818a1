#pragma once

#include <functional>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

/// A one-shot HTTP GET of remote text. Created only by its static starters, it sends at once and deletes
/// itself after its completion (on the main thread); the caller holds no handle and cannot cancel it, so
/// whatever the callbacks capture must outlive the request. Only a 200 with a non-empty body reaches the
/// text callbacks; everything else reaches the failure callback.
class DataLoader {
public:
    using StartCallback = std::function<void()>;
    using FailCallback = std::function<void()>;
    using TextCallback = std::function<void(const char* text)>;
    using HeaderTextCallback = std::function<void(const char* header, const char* text)>;

    /// Seconds; the read time-out bounds the whole answer so a silent server cannot hold a job for ever.
    static constexpr float CONNECT_TIMEOUT = 15.f;
    static constexpr float READ_TIMEOUT = 60.f;
    /// Text answers are small; a longer one is a failure.
    static constexpr size_t MAX_BODY_BYTES = 1024 * 1024;

    static void loadData(const std::string& url, StartCallback onStart, FailCallback onFail, TextCallback onText);
    static void loadDataWithH(const std::string& url, StartCallback onStart, FailCallback onFail,
                              HeaderTextCallback onHeaderText);

    void startDownload(const std::string& url);
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    using Completion = std::function<void(engine::HttpClient* client, engine::HttpResponse* response)>;
    /// Sends a GET of `url` at once (not queued behind other requests) with the loaders' time-outs and a body of
    /// at most `maxBodyBytes`; `completion` runs on the main thread, or is dropped with the request at shutdown.
    static void sendGet(const std::string& url, size_t maxBodyBytes, Completion completion);
    /// A 200 with a non-empty body: the only answer the loaders deliver.
    static bool isWholeAnswer(engine::HttpResponse* response);

    ~DataLoader() = default;

private:
    DataLoader() = default;

    int mode = 0; // 0: the text alone, 1: the header text and the text
    StartCallback startCallback;
    FailCallback failCallback;
    TextCallback textCallback;
    HeaderTextCallback headerTextCallback;
};
