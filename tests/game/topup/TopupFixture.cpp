#include "TopupFixture.h"

#include <chrono>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Label.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"
#include "frame/Progress.h"
#include "services/IAVN.h"

engine::GLViewEGL* TopupTest::gl_ = nullptr;

bool PaymentServer::start()
{
    return server_.start([this](const testenv::TestHttpServer::Request& request) {
        testenv::TestHttpServer::Reply reply;
        const std::string route = request.path.substr(request.path.rfind('/') + 1);
        std::lock_guard<std::mutex> lock(mutex_);
        log_.emplace_back(request.target, clock ? clock->load() : 0);
        auto it = bodies_.find(route);
        if (it == bodies_.end() || it->second.empty()) {
            reply.status = 404;
            return reply;
        }
        size_t& n = served_[route];
        std::string body = it->second[std::min(n, it->second.size() - 1)];
        ++n;
        const std::string id = testenv::TestHttpServer::queryValue(request.query, "tranid");
        for (size_t at = body.find("{id}"); at != std::string::npos; at = body.find("{id}"))
            body.replace(at, 4, id);
        reply.closeWithoutAnswer = body == kCutOff;
        reply.body = body;
        return reply;
    });
}

void PaymentServer::answer(const std::string& route, std::vector<std::string> bodies)
{
    std::lock_guard<std::mutex> lock(mutex_);
    bodies_[route] = std::move(bodies);
    served_[route] = 0;
}

std::vector<testenv::TestHttpServer::Request> PaymentServer::requests(const std::string& route) const
{
    std::vector<testenv::TestHttpServer::Request> out;
    for (const auto& r : server_.requests()) {
        if (route.empty() || r.path.substr(r.path.rfind('/') + 1) == route) out.push_back(r);
    }
    return out;
}

std::vector<int64_t> PaymentServer::times(const std::string& route) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int64_t> out;
    for (const auto& entry : log_) {
        const std::string path = entry.first.substr(0, entry.first.find('?'));
        if (path.substr(path.rfind('/') + 1) == route) out.push_back(entry.second);
    }
    return out;
}

void TopupTest::SetUpTestSuite()
{
    // Notices are labels: their glyph atlases need a current GL context, one for the process.
    if (!gl_) gl_ = engine::GLViewEGL::create("topup", 1200, 720);
    if (gl_) gl_->retain();
}

void TopupTest::SetUp()
{
    ASSERT_NE(gl_, nullptr) << "no headless GL context";
    FrameTest::SetUp();
    engine::Clock::setSource([this]() { return now_.load(); });
    engine::Device::setLanguageCodeOverride("vi");
    AppManager::mIsVn = true;
    AppManager::mDeviceId = "dev1";
    IAVN::resetForTests();
    ASSERT_TRUE(server_.start());
    server_.clock = &now_;
    IAVN::setServerBase(server_.baseUrl());
    IAVN::setSupportNumber("1900 0000");
}

void TopupTest::TearDown()
{
    IAVN::resetForTests();
    Progress::hide();
    server_.stop();
    engine::HttpClient::destroyInstance();
    AppManager::mIsVn = false;
    AppManager::mDeviceId.clear();
    IAVN::setServerBase("");
    FrameTest::TearDown();
}

IAVN* TopupTest::client() { return IAVN::getInstance(); }

void TopupTest::tick(int64_t millis)
{
    now_ += millis;
    client()->update(0.f);
    step(1);
    settle();
}

void TopupTest::settle()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A request sent in this frame is answered on the main thread a few frames later.
    for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < until;) {
        step(1);
        if (client()->isRequestUnderWay() || engine::HttpClient::getInstance()->activeCount() > 0) {
            quiet = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } else {
            ++quiet;
        }
    }
}

std::string TopupTest::noticeShown() const
{
    if (app_->getDialogs().empty()) return "";
    BaseDialog* top = app_->getDialogs().back();
    std::string longest;
    for (engine::Node* child : top->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            if (label->getString().size() > longest.size()) longest = label->getString();
        }
    }
    return longest;
}

int TopupTest::dialogCount() const { return static_cast<int>(app_->getDialogs().size()); }
