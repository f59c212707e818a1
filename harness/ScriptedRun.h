#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "InputScript.h"

class PlayScreen;

namespace harness {

struct RunConfig {
    /// Map number 1 to 6 (any value is handed to the map selection as it stands).
    int map = 1;
    /// Seed of the engine's random source, set when the run starts.
    uint32_t seed = 1;
    /// The run ends after this many frames of play at the latest; below 0 it runs until the run ends.
    long maxFrames = 3600;
    /// A loss ends the run when its lose dialog opens, unless the script presses the dialog's buy or video button
    /// somewhere (it continues, as a player does); false lets any script answer the dialog.
    bool stopAtLoseDialog = true;
    /// Test only (no launcher option, nothing in the game's UI): the soldier cannot run out of lives. Every life
    /// it loses (a hit, a fall) is given back before the next frame, so a script reaches every boss however
    /// often the soldier is knocked down; each loss still costs its fall and revive, and the revive point is
    /// kept as in play. Within a boss's waking distance a shield is kept up as well, so the boss's fire does
    /// not knock the soldier down (a revive would take away the weapon it came with).
    bool invulnerable = false;
    /// The switch holds once the run has had this many continues (a script can lose and continue before).
    int invulnerableAfterContinues = 0;
};

/// What a run did. `endState`: "running" (frames ran out), "won", "lost", "left" (the screen ended without
/// a result), "not-started" (no menu to start from, or no play screen).
struct RunReport {
    long frames = 0;
    float playerX = 0.f;
    int lives = 0;
    int coins = 0;
    int chunksCreated = 0;
    int chunksRemoved = 0;
    /// Farthest camera x seen (the camera follows the player once it passes the screen's middle).
    float cameraMaxX = 0.f;
    std::string endState = "not-started";
    /// The state hash after every 60th frame of play.
    std::vector<uint64_t> hashes;

    /// The report as "key value" lines, hashes in hexadecimal.
    std::string toText() const;
};

/// One scripted run of a map on the running game (AppManager is the director's scene and startApp has run).
/// The run waits for the main menu, opens the map selection and starts the map, then counts frames of play
/// from 0 (the level's build). A script's store line sets the saved coins, extra lives and weapon levels
/// first, as the upgrade screen would have left them. Before each frame the script's steps of that frame press and release their
/// buttons through the view's touch path at the buttons' screen points, exactly as fingers would. The wall
/// clock is replaced by one that advances 1/60 s a frame, so nothing of the run depends on real time.
///
/// The caller owns the frame loop: beforeFrame(), then the director's frame, then afterFrame(), until
/// finished(). runHeadless() does that at a fixed dt of 1/60 s.
class ScriptedRun {
public:
    ScriptedRun(const RunConfig& config, InputScript script);
    ~ScriptedRun();
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    void beforeFrame();
    void afterFrame();
    /// Presses or releases a step's button (or answers the video) now, as a step of the script would.
    void applyStep(const ScriptStep& step);
    bool finished() const { return mFinished; }
    const RunReport& report() const { return mReport; }
    /// The run's play screen (held by the run), or null before it started.
    PlayScreen* playScreen() const { return mPlay; }
    /// Frames of play so far.
    long frame() const { return mFrame; }

    /// Hash of the run's state: loop state, chunk, coins, the player's lives and farthest x, the camera,
    /// and the position and velocity of every node of the world layer, depth first.
    static uint64_t stateHash(PlayScreen* play);

    /// The whole run at dt 1/60 s; `menuFrames` bounds the wait for the menu.
    static RunReport runHeadless(const RunConfig& config, const InputScript& script, int menuFrames = 600);

private:
    void startPlay();
    void answerVideo(int status);
    void sample();
    /// The invulnerability switch: gives back the lives lost since the last frame.
    void keepAlive();

    RunConfig mConfig;
    InputScript mScript;
    size_t mNextStep = 0;
    PlayScreen* mPlay = nullptr; // retained while held
    long mFrame = -1;            // -1 until the play screen is pushed
    long mClockFrames = 0;
    bool mFinished = false;
    RunReport mReport;
};

} // namespace harness
