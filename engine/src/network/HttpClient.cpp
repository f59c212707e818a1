/*
 * Fetches http and https URLs with libcurl, one thread per request, and hands the result to the
 * request's callback through the scheduler's main-thread queue. sendImmediate() checks the scheme
 * and starts a worker, run() does the blocking transfer into the response, and deliver() queues
 * the callback. _mutex guards the worker list and the CA path, s_instanceMutex the singleton
 * pointer. On destruction, _cancelled stops running transfers and _alive silences callbacks that
 * are already queued.
 */
#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace engine {

namespace {

const char* TAG = "HttpClient";
HttpClient* s_instance = nullptr;
std::mutex s_instanceMutex;

// The comparison folds ASCII capitals, so a scheme written HTTPS passes, while ftp or a URL
// shorter than the prefix is refused.
bool hasAllowedScheme(const std::string& url)
{
    auto startsWith = [&url](const char* prefix) {
        const size_t n = std::strlen(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

struct Transfer {
    HttpResponse* response;
    size_t maxBody;
    bool overCap = false;
    const std::atomic<bool>* cancelled;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::vector<char>* body = transfer->response->getResponseData();
    // The check comes before the insert, so no chunk carries the body past the cap: with a cap of
    // 10 and 8 bytes stored, a chunk of 2 fits and one of 3 is refused.
    if (body->size() + n > transfer->maxBody) {
        transfer->overCap = true;
        return 0; // makes curl fail the transfer with a write error
    }
    body->insert(body->end(), data, data + n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::vector<char>* header = transfer->response->getResponseHeader();
    // Headers are small; a server sending more than the body cap of them is refused the same way.
    if (header->size() + n > transfer->maxBody) {
        transfer->overCap = true;
        return 0;
    }
    header->insert(header->end(), data, data + n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    // A non-zero return makes curl abort, which lets shutdown end a transfer without waiting for
    // its time-out.
    return transfer->cancelled->load() ? 1 : 0;
}

// Adding 0.5 before the cut rounds to the nearest millisecond: 2.5 s gives 2500.5 and so 2500.
long toMillis(float seconds) { return static_cast<long>(seconds * 1000.f + 0.5f); }

} // namespace

struct HttpClient::Worker {
    std::thread thread;
    std::atomic<bool> finished{false};
};

HttpClient* HttpClient::getInstance()
{
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance()
{
    HttpClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_instanceMutex);
        client = s_instance;
        s_instance = nullptr;
    }
    // Deleted outside the lock: the destructor joins the workers, and holding s_instanceMutex that
    // long would block getInstance().
    delete client;
}

HttpClient::HttpClient() : _alive(std::make_shared<std::atomic<bool>>(true))
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient()
{
    // Both flags are set before the join: _alive silences completions already queued, and
    // _cancelled makes running transfers abort so that the wait ends sooner.
    _alive->store(false);
    _cancelled.store(true);
    std::list<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        workers.swap(_workers);
    }
    // Joining happens without _mutex, because run() takes it to copy the CA path and would
    // otherwise deadlock with this wait.
    for (auto& worker : workers) {
        if (worker->thread.joinable()) worker->thread.join();
    }
}

void HttpClient::setCaFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _caFile = path;
}

size_t HttpClient::activeCount()
{
    std::lock_guard<std::mutex> lock(_mutex);
    size_t n = 0;
    for (auto& worker : _workers) {
        // Finished workers stay in the list until reapFinished() takes them out, so the list's
        // size alone would count too many.
        if (!worker->finished.load()) ++n;
    }
    return n;
}

void HttpClient::reapFinished()
{
    std::list<std::unique_ptr<Worker>> done;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (auto it = _workers.begin(); it != _workers.end();) {
            if ((*it)->finished.load()) {
                done.push_back(std::move(*it));
                it = _workers.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Joined after the lock is freed; setting finished is the last thing run() does, so each join
    // is short.
    for (auto& worker : done) {
        if (worker->thread.joinable()) worker->thread.join();
    }
}

void HttpClient::sendImmediate(HttpRequest* request)
{
    if (!request) return;
    reapFinished();
    request->retain(); // released after the completion ran or was dropped
    auto* response = new HttpResponse(request);
    if (!hasAllowedScheme(request->getUrl())) {
        ENGINE_LOGE(TAG, "refused a request with a scheme other than http or https");
        response->setErrorBuffer("scheme not allowed");
        deliver(request, response);
        return;
    }
    auto worker = std::make_unique<Worker>();
    Worker* raw = worker.get();
    std::lock_guard<std::mutex> lock(_mutex);
    // Checked under _mutex, which the destructor takes after setting _cancelled, so no worker can
    // be added once it has emptied the list.
    if (_cancelled.load()) {
        request->release();
        response->release();
        return;
    }
    _workers.push_back(std::move(worker));
    // The thread is assigned while _mutex is held: run() needs that lock before it can finish, so
    // reapFinished() can't meet a finished worker whose thread member is still empty.
    raw->thread = std::thread([this, raw, request, response]() { run(raw, request, response); });
}

void HttpClient::run(Worker* worker, HttpRequest* request, HttpResponse* response)
{
    // A request's own value counts only when it is above 0; otherwise the client's setting
    // applies.
    const float connect = request->getConnectTimeout() > 0.f ? request->getConnectTimeout() : _connectTimeout.load();
    const float read = request->getReadTimeout() > 0.f ? request->getReadTimeout() : _readTimeout.load();
    const size_t maxBody = request->getMaxBodyBytes() > 0 ? request->getMaxBodyBytes() : _maxBodyBytes.load();
    std::string caFile;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        caFile = _caFile;
    }

    Transfer transfer{response, maxBody, false, &_cancelled};
    char error[CURL_ERROR_SIZE] = {0};
    CURL* curl = curl_easy_init();
    // This code stands if curl_easy_init() returns null, so the failure branch below reports it.
    CURLcode code = CURLE_FAILED_INIT;
    if (curl) {
        curl_easy_setopt(curl, CURLOPT_URL, request->getUrl().c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
        // Keeps curl from using signals for time-outs, which are unsuitable in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, toMillis(connect));
        // The read time-out bounds the whole transfer, connection included, so a trickling server ends too.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMillis(read));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
        // curl calls the progress function only with NOPROGRESS off, and cancelling depends on
        // that call.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response->setResponseCode(status);
        curl_easy_cleanup(curl);
    }

    if (_cancelled.load()) {
        // Shutting down: nobody may hear of this request any more.
        request->release();
        response->release();
    } else {
        // CURLE_OK means the transfer completed, whatever the HTTP status: a 404 also counts as a
        // success here and is told apart by its response code.
        if (code == CURLE_OK) {
            response->setSucceed(true);
        } else {
            response->setSucceed(false);
            response->setErrorBuffer(transfer.overCap ? "body over the size cap"
                                                      : (error[0] ? error : curl_easy_strerror(code)));
            // The URL may carry codes or ids in its query: log only what failed.
            ENGINE_LOGW(TAG, "request failed: %s", response->getErrorBuffer().c_str());
        }
        deliver(request, response);
    }
    worker->finished.store(true);
}

void HttpClient::deliver(HttpRequest* request, HttpResponse* response)
{
    // The closure owns its copy of the pointer, so it can still read the flag after the client has
    // been deleted.
    std::shared_ptr<std::atomic<bool>> alive = _alive;
    // The holder releases both whether the function runs or is dropped with the queue.
    struct Hold {
        HttpRequest* request;
        HttpResponse* response;
        ~Hold()
        {
            response->release();
            request->release();
        }
    };
    std::shared_ptr<Hold> hold(new Hold{request, response});
    Director::getInstance()->getScheduler()->runOnMainThread([alive, hold]() {
        if (!alive->load()) return;
        HttpClient* client = nullptr;
        {
            std::lock_guard<std::mutex> lock(s_instanceMutex);
            client = s_instance;
        }
        if (!client) return;
        const HttpRequest::Callback& callback = hold->request->getResponseCallback();
        // The callback runs with s_instanceMutex free, so it may call getInstance() without
        // deadlock, and hold keeps the request and response alive meanwhile.
        if (callback) callback(client, hold->response);
    });
}

} // namespace engine
