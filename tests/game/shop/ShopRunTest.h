#pragma once

#include <string>
#include <vector>

#include "BridgeJvmTest.h"
#include "engine/base/Vec2.h"

namespace engine {
class GLViewEGL;
class Label;
class Node;
class TableViewCell;
} // namespace engine

class MenuItemLabelEx;
class ShopScreen;

namespace shoptest {

/// What a probe process printed and how it ended.
struct ProbeRun {
    std::string out;
    bool killed = false; // ended by SIGKILL
    int exitCode = -1;   // when it exited
};

/// The saved balance and pending pack as another process reads them.
struct Saved {
    int coins = -1;
    int pending = -1;
    bool operator==(const Saved& o) const { return coins == o.coins && pending == o.pending; }
};
void PrintTo(const Saved& s, std::ostream* os);

// The game launched as the desktop launcher does it, on a headless GL view of the design size, with the real JVM
// answering on the calling thread unless a test scripts a thread; audio calls are recorded over the real mixer.
class ShopRunTest : public bridgetest::BridgeJvmTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void launch();
    void launchToMenu();
    /// The process ends and starts again on the same device: only the saved store (and the store's ledger) is kept.
    void relaunch();
    /// The menu's shop button; the shop is then the top screen.
    void openShop();

    static void step(int frames);
    static ShopScreen* shop();
    static MenuItemLabelEx* buttonOfCell(engine::TableViewCell* cell);
    static engine::TableViewCell* cellAt(long idx);
    static std::vector<engine::Label*> labelsOnLayer(const std::string& text);
    static std::vector<std::string> audioCalls(const std::string& name);
    static int coins();

    /// Runs the probe on this test's store with `args`; with `java` it starts its own JVM with `jvmOptions`.
    ProbeRun probe(const std::vector<std::string>& args, bool java = false,
                   const std::vector<std::string>& jvmOptions = {}) const;
    /// The saved balance and pending pack, read by a second process.
    Saved readBack() const;
    /// The file the desktop store keeps its owed answers in, for this test.
    std::string ledgerPath() const;
    /// Its text: one owed answer a line.
    std::string ledgerText() const;
    /// The texts of the toasts shown or waiting.
    static std::vector<std::string> toasts();
    /// From now on every write of a key LIKE `pattern` to this test's store fails, as a store whose disk refuses
    /// writes; healWrites() ends it.
    static void failWrites(const std::string& pattern);
    static void healWrites();

    /// The native answer entry point, called through the JVM as the store's Java side calls it.
    /// The store's connection at a launch: it delivers the answers it still owes; returns how many.
    static int connectStore();
    static void answerFromJava(int type, int result, const std::string& first, const std::string& second);

    engine::GLViewEGL* _view = nullptr;
    std::vector<std::string> _savedPaths;
};

} // namespace shoptest
