#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpRequest;

/// The outcome of one HttpRequest. `isSucceed()` says the transfer finished (whatever the status code);
/// callers that want only 200 check `getResponseCode()`. The response retains its request.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }
    bool isSucceed() const { return _succeed; }
    /// The HTTP status code, 0 when no answer was read.
    long getResponseCode() const { return _responseCode; }
    /// The body bytes (not terminated).
    std::vector<char>* getResponseData() { return &_data; }
    /// The raw header bytes as received: status line first, each line ending in CRLF.
    std::vector<char>* getResponseHeader() { return &_header; }
    /// Why a transfer failed, "" on success.
    const std::string& getErrorBuffer() const { return _error; }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _responseCode = code; }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    long _responseCode = 0;
    std::vector<char> _data;
    std::vector<char> _header;
    std::string _error;
};

} // namespace engine
