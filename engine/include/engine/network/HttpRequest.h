#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

/// One HTTP GET to send through HttpClient. Reference counted: the client retains a request from
/// sendImmediate() until its completion has run (or was dropped at shutdown), so the caller may release
/// its own hold right after sending. Settings are read once, when the request is sent.
class HttpRequest : public Ref {
public:
    enum class Type { GET };
    /// Runs on the main thread with the client and the response (never null).
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    /// A new request with one reference held by the caller (not autoreleased), as the senders release it.
    HttpRequest() = default;

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setResponseCallback(Callback callback) { _callback = std::move(callback); }
    const Callback& getResponseCallback() const { return _callback; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }

    /// Seconds to establish the connection; <= 0 takes the client's value.
    void setConnectTimeout(float seconds) { _connectTimeout = seconds; }
    float getConnectTimeout() const { return _connectTimeout; }
    /// Seconds for the whole transfer, connecting included; <= 0 takes the client's value.
    void setReadTimeout(float seconds) { _readTimeout = seconds; }
    float getReadTimeout() const { return _readTimeout; }
    /// Largest body accepted, in bytes; a longer answer fails. 0 takes the client's value.
    void setMaxBodyBytes(size_t bytes) { _maxBodyBytes = bytes; }
    size_t getMaxBodyBytes() const { return _maxBodyBytes; }

private:
    std::string _url;
    Type _type = Type::GET;
    Callback _callback;
    std::string _tag;
    float _connectTimeout = 0.f;
    float _readTimeout = 0.f;
    size_t _maxBodyBytes = 0;
};

} // namespace engine
