// Text typed into a real SDL window: an X server (Xvfb) receives key presses whose key codes are
// remapped to the wanted letters, SDL turns them into committed text, and the attached field shows it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/GLViewSDL.h"
#include "engine/scene/Scene.h"
#include "widgets/TextFieldLayer.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// An Xvfb of our own on a free display; stopped (by its pid) when the test ends.
class XServer {
public:
    bool start()
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return false;
        for (int n = 200 + getpid() % 300, tries = 0; tries < 20; ++n, ++tries) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            struct stat st {};
            if (stat(socket.c_str(), &st) == 0) continue;
            display_ = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                // The server goes with the test: a test that dies must not leave it holding the test's output
                // open, which keeps the runner waiting until its time-out.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                execl("/usr/bin/Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid_ < 0) return false;
            for (int wait = 0; wait < 200; ++wait) {
                if (Display* probe = XOpenDisplay(display_.c_str())) {
                    XCloseDisplay(probe);
                    return true;
                }
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            stop();
        }
        return false;
    }
    void stop()
    {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~XServer() { stop(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

/// Keeps Mesa's GL drivers (its dri/ directory) loaded until the process ends. Closing the X display unloads
/// the driver GLX loaded for it; ThreadSanitizer ignores calls from that driver by name, and it stops the
/// process when such a library is unloaded. Other builds need no pin and get none.
void pinGlDrivers()
{
#if defined(__SANITIZE_THREAD__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.find("/dri/") != std::string::npos) static_cast<std::vector<std::string>*>(out)->push_back(path);
            return 0;
        },
        &drivers);
    // A second reference that is never dropped, and no unloading even if it were.
    for (const std::string& path : drivers) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

/// Decodes UTF-8 into code points (the test's own strings only).
std::vector<unsigned long> codePoints(const std::string& text)
{
    std::vector<unsigned long> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        unsigned long cp = n == 1 ? c : c & (0xFFu >> (n + 1));
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += n;
    }
    return out;
}

class SdlTypingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.start()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing)";
        setenv("DISPLAY", server_.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        view_ = engine::GLViewSDL::create("typing", 600, 360);
        if (!view_) GTEST_SKIP() << "SDL could not open a GL window on " << server_.display();
        pinGlDrivers();
        view_->retain();
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        view_->setDesignResolutionSize(600.f, 360.f, engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view_);
        scene_ = engine::Scene::create();
        director->runWithScene(scene_);

        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        window_ = info.info.x11.window;
        display_ = XOpenDisplay(server_.display().c_str());
        ASSERT_NE(display_, nullptr);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
        pump();
    }
    void TearDown() override
    {
        engine::Director::getInstance()->resetForTests();
        if (display_) XCloseDisplay(display_);
        if (view_) {
            view_->end();
            view_->release();
        }
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        server_.stop();
    }

    /// Lets SDL read what the server sent, for a moment.
    void pump(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            view_->pollEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    /// A key code with no symbol of its own, borrowed for typed letters.
    KeyCode spareKeyCode()
    {
        int lo = 0, hi = 0, per = 0;
        XDisplayKeycodes(display_, &lo, &hi);
        KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(lo), hi - lo + 1, &per);
        KeyCode spare = 0;
        for (int code = hi; code >= lo && spare == 0; --code) {
            bool empty = true;
            for (int k = 0; k < per; ++k) empty = empty && map[(code - lo) * per + k] == NoSymbol;
            if (empty) spare = static_cast<KeyCode>(code);
        }
        XFree(map);
        return spare;
    }
    void press(KeyCode code)
    {
        XEvent event {};
        event.xkey.type = KeyPress;
        event.xkey.display = display_;
        event.xkey.window = window_;
        event.xkey.root = DefaultRootWindow(display_);
        event.xkey.subwindow = None;
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = code;
        XSendEvent(display_, window_, True, KeyPressMask, &event);
        event.xkey.type = KeyRelease;
        XSendEvent(display_, window_, True, KeyReleaseMask, &event);
        XSync(display_, False);
        pump(3);
    }
    /// Types each code point through the spare key, remapped to it (as a tool that types text does).
    void typeText(const std::string& text)
    {
        const KeyCode spare = spareKeyCode();
        ASSERT_NE(spare, 0);
        for (unsigned long cp : codePoints(text)) {
            // The same symbol shifted and not: a lone letter would be typed in lower case.
            const KeySym sym = cp < 0x100 ? cp : (0x1000000UL | cp);
            KeySym pair[2] = {sym, sym};
            XChangeKeyboardMapping(display_, spare, 2, pair, 1);
            XSync(display_, False);
            pump(3);
            press(spare);
        }
    }

    XServer server_;
    engine::GLViewSDL* view_ = nullptr;
    engine::Scene* scene_ = nullptr;
    Display* display_ = nullptr;
    Window window_ = 0;
};

TEST_F(SdlTypingTest, ComposedVietnameseTextReachesTheFocusedField)
{
    TextFieldLayer* box = TextFieldLayer::create("", kFont, 24.f, engine::Size(400, 60));
    ASSERT_NE(box, nullptr);
    scene_->addChild(box);
    TextFieldExTTF* field = box->getTextFieldTTF();

    typeText("x"); // no keyboard open: SDL text input is off
    EXPECT_EQ(field->getString(), "");

    box->setFocus(true);
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(SDL_IsTextInputActive());
    const std::string vietnamese = "Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t"; // "Tieng Viet" with its marks
    typeText(vietnamese);
    EXPECT_EQ(field->getString(), vietnamese);
    EXPECT_EQ(field->getCharCount(), 10);

    press(XKeysymToKeycode(display_, XK_BackSpace));
    EXPECT_EQ(field->getString(), "Ti\xe1\xba\xbfng Vi\xe1\xbb\x87");
    press(XKeysymToKeycode(display_, XK_Return)); // no action: the keyboard closes
    EXPECT_FALSE(box->isFocused());
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(SDL_IsTextInputActive());
    typeText("y");
    EXPECT_EQ(field->getString(), "Ti\xe1\xba\xbfng Vi\xe1\xbb\x87");
}

} // namespace
