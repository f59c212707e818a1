/*
 * Drives the real game through launch, menu and shop inside one test process, then checks the
 * outcome in memory and through a second process. SetUp() and TearDown() clear the singletons and
 * statics that outlive a test. The order is launch(), then openShop(), and only then do shop() and
 * cellAt() find something. probe() starts another process on the same writable path and readBack()
 * parses what it prints, so a value read there has reached the saved store. The store's Java side
 * is reached by static JNI calls and by script keys.
 */
#include "ShopRunTest.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "StoreWriteRefusal.h"
#include "TestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/JniHelper.h"
#include "engine/scene/Label.h"
#include "engine/ui/TableView.h"
#include "frame/AppDelegate.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "frame/Toast.h"
#include "screens/GiftCoinDialog.h"
#include "screens/MenuScreen.h"
#include "screens/ShopPurchase.h"
#include "screens/ShopScreen.h"
#include "services/IAHelper.h"
#include "widgets/MenuItemLabelEx.h"

namespace shoptest {

namespace {

// JNI looks classes up by this slash-separated name.
constexpr const char* kBilling = "com/android/vending/billing/helper/BillingHelper";

// Single quotes keep the shell from splitting or expanding an argument, so the argument must hold
// no single quote itself.
std::string quoted(const std::string& arg) { return "'" + arg + "'"; }

// A new process of the game starts with none of this in memory.
void forgetPurchaseState()
{
    // These statics live as long as the process, so they would carry over into the next test or a
    // simulated relaunch.
    IAHelper::mDelegate = nullptr;
    ShopPurchase::getInstance()->resetForTests();
    IAHelper::dropHeldAnswersForTests();
    // Only the static pointer is dropped; nothing is deleted here.
    GiftCoinDialog::mInstance = nullptr;
    Toast::mIsShowing = false;
    Toast::mListWait4Show.clear();
    engine::JniHelper::callStaticVoidMethod(kBilling, "resetCounts", "()V");
}

} // namespace

void PrintTo(const Saved& s, std::ostream* os) { *os << "coins=" << s.coins << " pending=" << s.pending; }

void ShopRunTest::SetUp()
{
    // The base fixture goes first because forgetPurchaseState() and scriptSet() already need the
    // Java side.
    BridgeJvmTest::SetUp();
    AppManager::destroyInstanceForTests();
    forgetPurchaseState();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Kept so that TearDown() can put the search paths back for the tests that follow.
    _savedPaths = files->getSearchPaths();
    files->setSearchPaths({testenv::binaryDir() + "assets/"});
    engine::Device::setLanguageCodeOverride("en");
    engine::AudioRecorder::setEnabled(true);
    engine::AudioRecorder::clear();
    scriptSet("BillingHelper.ledger", ledgerPath());
    // The remote configuration's promoted games would have the menu download their pictures from the internet.
    scriptSet("FIRDatabaseHelper.config.linkMoreGame", "");
}

void ShopRunTest::TearDown()
{
    // The scene and the manager go before the purchase state and the store they use, and the base
    // fixture goes last because forgetPurchaseState() still calls Java.
    engine::Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    forgetPurchaseState();
    engine::UserDefault::purgeForTests();
    engine::AudioRecorder::setEnabled(false);
    engine::AudioRecorder::clear();
    engine::Device::setLanguageCodeOverride("");
    engine::FileUtils::getInstance()->setSearchPaths(_savedPaths);
    BridgeJvmTest::TearDown();
}

void ShopRunTest::launch()
{
    // Offsets and label positions in the tests are written for this size: an offset of -1200 moves
    // a strip by one view width.
    _view = engine::GLViewEGL::create("shop-run", 1200, 720);
    ASSERT_NE(_view, nullptr) << "no headless GL context";
    engine::Director::getInstance()->setOpenGLView(_view);
    AppDelegate::createInstance();
    ASSERT_TRUE(AppDelegate::getInstance()->applicationDidFinishLaunching());
}

void ShopRunTest::launchToMenu()
{
    launch();
    // A frame is 1/60 s, so this runs a little over a second, after which the menu must be on top.
    step(65);
    ASSERT_NE(dynamic_cast<MenuScreen*>(AppManager::getInstance()->getCurrentScreen()), nullptr);
}

void ShopRunTest::relaunch()
{
    // Everything held in memory goes before the new launch, including the store's instance, so the
    // next getInstance() has to read the saved values again.
    engine::Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    engine::UserDefault::purgeForTests();
    restart();
    forgetPurchaseState();
    // Recorded audio and bridge calls are cleared too, so later checks see those of the new launch
    // alone.
    engine::AudioRecorder::clear();
    clearCalls();
    launchToMenu();
}

void ShopRunTest::openShop()
{
    auto* menu = dynamic_cast<MenuScreen*>(AppManager::getInstance()->getCurrentScreen());
    ASSERT_NE(menu, nullptr);
    menu->shop();
    // The new screen is looked for after one frame has run.
    step(1);
    ASSERT_NE(shop(), nullptr);
}

void ShopRunTest::step(int frames)
{
    for (int i = 0; i < frames; ++i) frame();
}

// Null whenever another screen is on top, for example after the shop's back().
ShopScreen* ShopRunTest::shop() { return dynamic_cast<ShopScreen*>(AppManager::getInstance()->getCurrentScreen()); }

// Null if the cell, its menu or the button is missing, so callers assert on the result before they
// use it.
MenuItemLabelEx* ShopRunTest::buttonOfCell(engine::TableViewCell* cell)
{
    engine::Node* menu = cell ? cell->getChildByTag(ShopScreen::kTagCellMenu) : nullptr;
    return menu ? dynamic_cast<MenuItemLabelEx*>(menu->getChildByTag(ShopScreen::kTagButton)) : nullptr;
}

// A cell scrolled out of view gives null, which the recycling tests rely on.
engine::TableViewCell* ShopRunTest::cellAt(long idx)
{
    ShopScreen* s = shop();
    return s && s->getTable() ? s->getTable()->cellAtIndex(idx) : nullptr;
}

// Looks at direct children of the current layer and compares the whole text. Equal labels are all
// returned, so the size tells how many are shown.
std::vector<engine::Label*> ShopRunTest::labelsOnLayer(const std::string& text)
{
    std::vector<engine::Label*> found;
    BaseScreen* screen = AppManager::getInstance()->getCurrentScreen();
    if (!screen || !screen->getLayer()) return found;
    for (engine::Node* child : screen->getLayer()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            if (label->getString() == text) found.push_back(label);
    return found;
}

std::vector<std::string> ShopRunTest::audioCalls(const std::string& name)
{
    std::vector<std::string> out;
    for (const auto& call : engine::AudioRecorder::calls())
        if (call.name == name) out.push_back(call.toString());
    return out;
}

// The balance in memory; readBack() gives the saved one.
int ShopRunTest::coins() { return AppManager::getInstance()->getCoin(); }

ProbeRun ShopRunTest::probe(const std::vector<std::string>& args, bool java,
                            const std::vector<std::string>& jvmOptions) const
{
    // exec: the shell becomes the probe, so a kill of the probe is seen as its own end.
    std::string command = "exec " + quoted(SHOP_PROBE) + " --store " +
                          quoted(engine::FileUtils::getInstance()->getWritablePath()) + " --assets " +
                          quoted(testenv::binaryDir() + "assets/");
    if (java) {
        command += " --jar " + quoted(RUNGUN_DESKTOP_JAR);
        for (const std::string& option : jvmOptions) command += " --jvm " + quoted(option);
    }
    // The steps come last, after the options, and run in the order given.
    for (const std::string& arg : args) command += " " + quoted(arg);
    command += " 2>/dev/null";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // The result then keeps its defaults: no output, not killed, exit code -1.
    if (!pipe) return run;
    char buffer[512];
    // Only the probe's own lines: the libraries print banners of their own.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        const std::string line = buffer;
        // rfind() with position 0 matches at the start of the line only.
        if (line.rfind("called ", 0) == 0 || line.rfind("coins=", 0) == 0 || line.rfind("probe-error", 0) == 0)
            run.out += line;
    }
    const int status = pclose(pipe);
    // Thanks to exec the signal shows in the status itself. A killed probe keeps exit code -1,
    // since WIFEXITED is false for it.
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

Saved ShopRunTest::readBack() const
{
    // Without java no JVM is started, so the probe just reads what is saved.
    const ProbeRun run = probe({"print"});
    Saved saved;
    // The last balance line counts: "coins=800 pending=0" gives {800, 0}. With no such line the
    // test fails and the fields stay -1.
    const size_t at = run.out.rfind("coins=");
    if (at == std::string::npos || std::sscanf(run.out.c_str() + at, "coins=%d pending=%d", &saved.coins,
                                               &saved.pending) != 2)
        ADD_FAILURE() << "the probe printed: " << run.out;
    return saved;
}

std::string ShopRunTest::ledgerPath() const
{
    // It lies under the writable path, which probe() hands on as the store.
    return engine::FileUtils::getInstance()->getWritablePath() + "store-ledger.txt";
}

std::string ShopRunTest::ledgerText() const
{
    // A ledger that does not exist reads as empty text, the same as one that owes nothing.
    std::ifstream in(ledgerPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Toasts on screen are children of the manager and waiting ones sit in a static list; the shown
// ones come first.
std::vector<std::string> ShopRunTest::toasts()
{
    std::vector<std::string> texts;
    for (engine::Node* child : AppManager::getInstance()->getChildren())
        if (auto* toast = dynamic_cast<Toast*>(child)) texts.push_back(toast->getText());
    for (Toast* waiting : Toast::mListWait4Show) texts.push_back(waiting->getText());
    return texts;
}

void ShopRunTest::failWrites(const std::string& pattern)
{
    std::string error;
    ASSERT_TRUE(testenv::refuseStoreWrites(engine::UserDefault::getInstance()->getFilePath(), pattern, &error))
        << error;
}

void ShopRunTest::healWrites()
{
    std::string error;
    ASSERT_TRUE(testenv::healStoreWrites(engine::UserDefault::getInstance()->getFilePath(), &error)) << error;
}

int ShopRunTest::connectStore()
{
    return engine::JniHelper::callStaticIntMethod(kBilling, "connect", "()I").value;
}

// The signature stands for two ints and two strings, in the order of the parameters. If it does
// not match the Java method, the lookup fails and the status is not Ok.
void ShopRunTest::answerFromJava(int type, int result, const std::string& first, const std::string& second)
{
    ASSERT_EQ(engine::JniHelper::callStaticVoidMethod(kBilling, "onPurchase", "(IILjava/lang/String;Ljava/lang/String;)V",
                                                      type, result, first, second),
              engine::JniCallStatus::Ok);
}

} // namespace shoptest
