/*
 * Fetches remote text with a one-shot GET and hands it to callbacks. Each static starter fills a
 * heap job with its callbacks and a mode, then startDownload reports the start and sends the
 * request. The completion lands in onHttpRequestCompleted, which makes at most one callback:
 * failure, text alone, or header with text.
 */
#include "services/DataLoader.h"

#include <memory>

#include <string>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

using namespace engine;

void DataLoader::loadData(const std::string& url, StartCallback onStart, FailCallback onFail, TextCallback onText)
{
    auto* job = new DataLoader();
    job->mode = 0;
    job->startCallback = std::move(onStart);
    job->failCallback = std::move(onFail);
    job->textCallback = std::move(onText);
    job->startDownload(url);
}

void DataLoader::loadDataWithH(const std::string& url, StartCallback onStart, FailCallback onFail,
                               HeaderTextCallback onHeaderText)
{
    auto* job = new DataLoader();
    job->mode = 1;
    job->startCallback = std::move(onStart);
    job->failCallback = std::move(onFail);
    job->headerTextCallback = std::move(onHeaderText);
    job->startDownload(url);
}

void DataLoader::startDownload(const std::string& url)
{
    // Runs inside the caller's loadData or loadDataWithH, before the request is built, so it
    // precedes the failure and text callbacks.
    if (startCallback) startCallback();
    // The request's callback owns the job: it ends after its completion ran, or with the request when the
    // client drops the completion at shutdown, so no job is left behind.
    std::shared_ptr<DataLoader> self(this);
    sendGet(url, MAX_BODY_BYTES,
            [self](HttpClient* client, HttpResponse* response) { self->onHttpRequestCompleted(client, response); });
}

void DataLoader::sendGet(const std::string& url, size_t maxBodyBytes, Completion completion)
{
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setConnectTimeout(CONNECT_TIMEOUT);
    request->setReadTimeout(READ_TIMEOUT);
    request->setMaxBodyBytes(maxBodyBytes);
    request->setResponseCallback(std::move(completion));
    HttpClient::getInstance()->sendImmediate(request);
    // Gives up the reference that came with new; the request must not be touched after this.
    request->release();
}

bool DataLoader::isWholeAnswer(HttpResponse* response)
{
    // The null test comes first because the later ones dereference the response. A 404 with a page
    // fails, and so does a 200 without bytes.
    return response && response->isSucceed() && response->getResponseCode() == 200 &&
           !response->getResponseData()->empty();
}

void DataLoader::onHttpRequestCompleted(HttpClient*, HttpResponse* response)
{
    if (!isWholeAnswer(response)) {
        if (failCallback) failCallback();
        return;
    }
    const std::vector<char>* body = response->getResponseData();
    // The body is raw bytes with no terminator, so a string is built to supply one. The pointer
    // passed on dies with this local: a callback that keeps the text must copy it.
    const std::string text(body->begin(), body->end());
    if (mode == 0) {
        if (textCallback) textCallback(text.c_str());
    } else if (headerTextCallback) {
        const std::vector<char>* header = response->getResponseHeader();
        const std::string headerText(header->begin(), header->end());
        headerTextCallback(headerText.c_str(), text.c_str());
    }
}
