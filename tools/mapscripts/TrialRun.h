#pragma once

#include <optional>
#include <string>
#include <vector>

#include "InputScript.h"
#include "ScriptPolicy.h"
#include "ScriptedRun.h"

/// What one headless play of a map by the policy did.
struct TrialResult {
    std::string endState = "not-started";
    long frames = 0;
    /// Frames at which the soldier lost a life, in order.
    std::vector<long> losses;
    /// The presses and releases the policy made, a replayable script.
    std::vector<harness::ScriptStep> made;
    std::string reportText;
};

/// One play of a map from the menu by ScriptPolicy, headless, in this process. The engine and the game are set
/// up once per process: a process runs one trial (the search forks one child per trial).
class TrialRun {
public:
    /// `store`: the saved store the run starts with (as a script's store line sets it); `videos`: the JVM runs
    /// the desktop Java side, so the lose dialog's video can be asked for and answered; `dodgeEverywhere`: the
    /// policy dodges bullets all along the map, not only at the boss.
    TrialRun(const harness::RunConfig& config, float bossStand, std::string assets,
             std::optional<harness::StoreStart> store, bool videos, bool dodgeEverywhere)
        : mConfig(config), mStand(bossStand), mAssets(std::move(assets)), mStore(store), mVideos(videos),
          mDodgeEverywhere(dodgeEverywhere)
    {
    }

    /// See ScriptPolicy::setZoneFrom.
    void setZoneFrom(long frame) { mZoneFrom = frame; }
    /// Frames between two lines of a trace (30 unless set).
    void setTraceEvery(long frames) { mTraceEvery = frames > 0 ? frames : 30; }

    /// `trace` prints the run (the soldier, its weapon, the enemies, the boss and its hit outline, the enemies'
    /// bullets) every few frames; `maxLosses` (0: no bound) ends the run at that many lost lives,
    /// "cut". False when the engine could not be set up.
    bool run(const std::vector<PolicyOverride>& overrides, bool trace, TrialResult& result, size_t maxLosses = 0);

    /// The script file: a header line that says how it was made (`command`: the options that made it), the
    /// store line, then one step a line.
    std::string scriptText(const std::string& command, const TrialResult& result) const;

private:
    bool setUp();

    harness::RunConfig mConfig;
    float mStand;
    std::string mAssets;
    std::optional<harness::StoreStart> mStore;
    bool mVideos;
    bool mDodgeEverywhere;
    long mTraceEvery = 30;
    long mZoneFrom = -1;
};
