#pragma once

#include <string>
#include <vector>

#include "TrialRun.h"

/// Looks for a script that wins a map without the keep-alive switch: plays the map with the policy, and at
/// each lost life tries corrections a little before it (a jump, standing still, stepping back) and keeps the
/// one that holds on to the life longest. A life no correction saves is given up, and the next one is worked
/// on. Each trial is a fresh process (forked from this one, which never sets the engine up), `workers` at once.
class ScriptSearch {
public:
    ScriptSearch(const TrialRun& trial, int workers, int maxSteps) : mTrial(trial), mWorkers(workers), mMaxSteps(maxSteps) {}

    /// A file the search writes its corrections and the lives given up to after each step, and starts from when it
    /// exists: a search stopped, or one made again after a change late in the map, goes on from there. The
    /// corrections hold only while the map and the player up to them stay the same (the search replays them).
    void setKeepFile(std::string path) { mKeepFile = std::move(path); }
    /// Reads a keep file; false when there is none or it cannot be read (said on stderr).
    static bool readKeep(const std::string& path, std::vector<PolicyOverride>& overrides, size_t& accepted);

    /// True with `overrides` set when a won run was found.
    bool search(std::vector<PolicyOverride>& overrides);

private:
    /// Plays each set of overrides in a child process, each up to its `maxLosses`-th lost life (0: to its end); a
    /// child that fails gives a "not-started" result.
    std::vector<TrialResult> runAll(const std::vector<std::vector<PolicyOverride>>& sets, size_t maxLosses);
    /// How far a result gets with `accepted` lives given up: the frame of its next loss, past every loss for a win.
    static long reach(const TrialResult& result, size_t accepted);
    void save(const std::vector<PolicyOverride>& overrides, size_t accepted) const;

    TrialRun mTrial;
    int mWorkers;
    int mMaxSteps;
    std::string mKeepFile;
};
