/*
 * Sets up each top-up test with a client pointed at a local scripted server and a clock that moves
 * only when the test changes now_. tick() moves that clock and updates the client, and settle()
 * then runs frames in real time until the traffic is over, so an answer is handled at the test
 * time of its request. Notices are read back from the labels of the dialog stack.
 */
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
    // The server's threads read the same now_ through this pointer, which is why it is atomic.
    server_.clock = &now_;
    IAVN::setServerBase(server_.baseUrl());
    IAVN::setSupportNumber("1900 0000");
}

void TopupTest::TearDown()
{
    // The client goes first; stopping the server then closes held requests before the HTTP client
    // is destroyed.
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
    // Real time, as the test clock stands still here; when it runs out settle() returns without
    // failing the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A request sent in this frame is answered on the main thread a few frames later.
    for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < until;) {
        step(1);
        // A request the server holds is quiet: the client's "under way" may be that one.
        const size_t held = static_cast<size_t>(server_.heldCount());
        if ((held == 0 && client()->isRequestUnderWay()) || engine::HttpClient::getInstance()->activeCount() > held) {
            // Three quiet frames in a row are needed, so any activity starts the count over.
            quiet = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } else {
            ++quiet;
        }
    }
}

namespace {

/// The longest label of a dialog: a notice's message.
std::string messageOf(BaseDialog* dialog)
{
    std::string longest;
    for (engine::Node* child : dialog->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            if (label->getString().size() > longest.size()) longest = label->getString();
        }
    }
    return longest;
}

} // namespace

std::string TopupTest::noticeShown() const
{
    return app_->getDialogs().empty() ? "" : messageOf(app_->getDialogs().back());
}

bool TopupTest::isNoticeOnScreen(const std::string& message) const
{
    for (BaseDialog* dialog : app_->getDialogs()) {
        if (messageOf(dialog) == message) return true;
    }
    return false;
}

int TopupTest::dialogCount() const { return static_cast<int>(app_->getDialogs().size()); }

void TopupTest::dismissAll()
{
    // The stack is read anew on each pass, as dismissing changes it.
    while (dialogCount() > 0) {
        app_->getDialogs().back()->dismiss();
        step(1);
    }
}
