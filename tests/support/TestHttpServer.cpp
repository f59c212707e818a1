/*
 * Answers HTTP requests on a loopback port, one per connection. start() opens the socket and an
 * accept thread, which gives each connection its own thread in serve(). That thread reads the
 * request head, logs it, asks the handler for a reply and sends it, late, cut short or not at all
 * if the reply says so. _mutex guards the request log, the open descriptors and the thread list.
 * stop() ends the accept thread first and then the connection threads.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace testenv {

namespace {

void sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // send() may take only part of the data, hence the loop; MSG_NOSIGNAL turns a vanished
        // peer into an error return instead of a SIGPIPE, which by default ends the program.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

const char* reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

TestHttpServer::TestHttpServer() = default;

TestHttpServer::~TestHttpServer() { stop(); }

bool TestHttpServer::start(Handler handler)
{
    _handler = std::move(handler);
    _listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_listenFd < 0) return false;
    int yes = 1;
    ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() then tells which one.
    addr.sin_port = 0;
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(_listenFd, 64) != 0) {
        ::close(_listenFd);
        _listenFd = -1;
        return false;
    }
    socklen_t len = sizeof(addr);
    ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _acceptThread = std::thread([this]() { acceptLoop(); });
    return true;
}

void TestHttpServer::stop()
{
    if (_listenFd < 0) return;
    _stopping.store(true);
    ::shutdown(_listenFd, SHUT_RDWR);
    // Joined first, so that no connection or thread can be added once the lists are taken below.
    if (_acceptThread.joinable()) _acceptThread.join();
    ::close(_listenFd);
    _listenFd = -1;
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (int fd : _openFds) ::shutdown(fd, SHUT_RDWR);
        threads.swap(_threads);
    }
    // Joined without the lock, because serve() needs _mutex to finish; joining under it would
    // deadlock.
    for (auto& t : threads) t.join();
}

std::string TestHttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

std::vector<TestHttpServer::Request> TestHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

size_t TestHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests.size();
}

void TestHttpServer::acceptLoop()
{
    while (!_stopping.load()) {
        pollfd p{_listenFd, POLLIN, 0};
        int ready = ::poll(&p, 1, 50);
        if (ready <= 0) continue;
        int fd = ::accept(_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(_mutex);
        _openFds.push_back(fd);
        _threads.emplace_back([this, fd]() { serve(fd); });
    }
}

void TestHttpServer::serve(int fd)
{
    int now = ++_active;
    int seen = _maxActive.load();
    // Raises the peak without a lock: a failed exchange reloads seen, so if now is 3 and another
    // thread has just stored 4, the loop ends and 4 stays.
    while (now > seen && !_maxActive.compare_exchange_weak(seen, now)) {
    }
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
    }
    Request request;
    const size_t lineEnd = head.find("\r\n");
    if (lineEnd != std::string::npos) {
        const std::string line = head.substr(0, lineEnd);
        // For "GET /a?x=1 HTTP/1.1", a is 3 and b is 10, giving target "/a?x=1", path "/a" and
        // query "x=1".
        const size_t a = line.find(' ');
        const size_t b = line.find(' ', a + 1);
        if (a != std::string::npos && b != std::string::npos) {
            request.method = line.substr(0, a);
            request.target = line.substr(a + 1, b - a - 1);
            const size_t q = request.target.find('?');
            request.path = request.target.substr(0, q);
            request.query = q == std::string::npos ? "" : request.target.substr(q + 1);
        }
    }
    if (!request.method.empty()) {
        {
            // Logged before the handler and the delay, so a request counts even if it is never
            // answered.
            std::lock_guard<std::mutex> lock(_mutex);
            _requests.push_back(request);
        }
        Reply reply = _handler ? _handler(request) : Reply{};
        // Sleep in small steps so stop() is not held up by a long delay.
        for (int waited = 0; waited < reply.delayMs && !_stopping.load(); waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!reply.closeWithoutAnswer && !_stopping.load()) {
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            for (auto& h : reply.headers) out += h.first + ": " + h.second + "\r\n";
            out += "Connection: close\r\n\r\n";
            sendAll(fd, out.data(), out.size());
            size_t bodySize = reply.body.size();
            // Content-Length above still names the full size: a 10-byte body cut to 4 announces
            // 10, sends 4 and closes, so the client sees a broken transfer. A negative value sends
            // the whole body.
            if (reply.truncateBodyTo >= 0) bodySize = std::min(bodySize, static_cast<size_t>(reply.truncateBodyTo));
            sendAll(fd, reply.body.data(), bodySize);
        }
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Removed before close(), since the system may reuse the number at once and stop() would
        // then shut down an unrelated socket.
        _openFds.erase(std::remove(_openFds.begin(), _openFds.end(), fd), _openFds.end());
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    --_active;
}

// The socket is closed again without listening, so nothing reserves the port after the return.
int TestHttpServer::unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

std::string TestHttpServer::urlDecode(const std::string& text)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A; a percent sign without two hex digits
            // after it is kept as it is.
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TestHttpServer::queryValue(const std::string& query, const std::string& name)
{
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        // The first match wins and the name is compared undecoded; a missing name and an empty
        // value both give an empty string.
        if (pair.substr(0, eq) == name) return eq == std::string::npos ? "" : urlDecode(pair.substr(eq + 1));
        pos = end + 1;
    }
    return "";
}

} // namespace testenv
