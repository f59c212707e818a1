#include "ScriptSearch.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Corrections tried before a loss: how many frames before it (the first row first; the second only when none of
// the first keeps the life), and what.
const std::vector<long> kLeadRows[] = {{8, 18, 30, 50, 90}, {4, 12, 24, 40, 60, 75, 120, 150, 180}};
const PolicyOverride kActions[] = {{0, 'J', 1},  {0, 'S', 15}, {0, 'S', 40}, {0, 'S', 90},
                                   {0, 'B', 12}, {0, 'B', 30}, {0, 'B', 60}};
// A correction counts when it keeps the life at least this many frames longer; one that keeps it this much
// longer ends the step's search early.
constexpr long kGain = 20;
constexpr long kGoodGain = 240;
constexpr long kWon = 1L << 40;

std::string encode(const TrialResult& r)
{
    std::ostringstream out;
    out << r.endState << ' ' << r.frames << ' ' << r.losses.size();
    for (long f : r.losses) out << ' ' << f;
    out << '\n';
    return out.str();
}

TrialResult decode(const std::string& text)
{
    TrialResult r;
    std::istringstream in(text);
    size_t n = 0;
    if (!(in >> r.endState >> r.frames >> n)) return TrialResult{};
    for (size_t i = 0; i < n; ++i) {
        long f = 0;
        if (!(in >> f)) return TrialResult{};
        r.losses.push_back(f);
    }
    return r;
}

} // namespace

long ScriptSearch::reach(const TrialResult& result, size_t accepted)
{
    if (result.endState == "won") return kWon - static_cast<long>(result.losses.size());
    return result.losses.size() > accepted ? result.losses[accepted] : result.frames;
}

std::vector<TrialResult> ScriptSearch::runAll(const std::vector<std::vector<PolicyOverride>>& sets,
                                             size_t maxLosses)
{
    std::vector<TrialResult> results(sets.size());
    struct Child {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::vector<Child> running;
    size_t next = 0;
    auto finish = [&](const Child& child) {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(child.fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
        close(child.fd);
        int status = 0;
        waitpid(child.pid, &status, 0);
        results[child.index] = decode(text);
    };
    while (next < sets.size() || !running.empty()) {
        while (next < sets.size() && static_cast<int>(running.size()) < mWorkers) {
            int fds[2];
            if (pipe(fds) != 0) return results;
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                // The child's own output would drown the search's: only the result goes back, through the pipe.
                if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
                    _exit(1);
                TrialResult result;
                TrialRun trial = mTrial;
                if (trial.run(sets[next], false, result, maxLosses)) {
                    const std::string text = encode(result);
                    if (write(fds[1], text.data(), text.size()) < 0) _exit(1);
                }
                _exit(0);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                return results;
            }
            running.push_back(Child{pid, fds[0], next++});
        }
        // Children end in about the same time; reading the oldest first keeps the order simple.
        finish(running.front());
        running.erase(running.begin());
    }
    return results;
}

bool ScriptSearch::readKeep(const std::string& path, std::vector<PolicyOverride>& overrides, size_t& accepted)
{
    if (path.empty()) return false;
    std::ifstream in(path);
    std::string word;
    size_t given = 0;
    if (!(in >> word >> given) || word != "accepted") return false;
    std::vector<PolicyOverride> read;
    PolicyOverride o;
    while (in >> o.frame >> o.action >> o.length) {
        if (o.frame < 0 || o.length < 1 || (o.action != 'J' && o.action != 'S' && o.action != 'B')) {
            std::fprintf(stderr, "%s: a correction %ld %c %ld is not one the search makes\n", path.c_str(),
                         o.frame, o.action, o.length);
            return false;
        }
        read.push_back(o);
    }
    if (!in.eof()) {
        std::fprintf(stderr, "%s: unreadable after %zu corrections\n", path.c_str(), read.size());
        return false;
    }
    overrides = std::move(read);
    accepted = given;
    return true;
}

void ScriptSearch::save(const std::vector<PolicyOverride>& overrides, size_t accepted) const
{
    if (mKeepFile.empty()) return;
    // Written beside and renamed over the old one: a search stopped while it writes keeps the last whole file.
    const std::string temporary = mKeepFile + ".new";
    {
        std::ofstream out(temporary);
        out << "accepted " << accepted << '\n';
        for (const PolicyOverride& o : overrides) out << o.frame << ' ' << o.action << ' ' << o.length << '\n';
        if (!out.flush()) return;
    }
    std::rename(temporary.c_str(), mKeepFile.c_str());
}

bool ScriptSearch::search(std::vector<PolicyOverride>& overrides)
{
    size_t accepted = 0;
    if (readKeep(mKeepFile, overrides, accepted))
        std::printf("from %s: %zu corrections, %zu lives given up\n", mKeepFile.c_str(), overrides.size(), accepted);
    // Only how far a trial keeps its next life counts: it ends at that loss.
    TrialResult base = runAll({overrides}, accepted + 1).front();
    for (int step = 0; step < mMaxSteps; ++step) {
        if (base.endState == "won") return true;
        if (base.endState == "not-started") return false;
        const long lossAt = reach(base, accepted);
        std::printf("step %d: %zu lives given up, next loss at frame %ld (%s after %ld frames, %zu losses)\n", step,
                    accepted, lossAt, base.endState.c_str(), base.frames, base.losses.size());
        std::fflush(stdout);
        if (base.losses.size() <= accepted) return false;
        bool kept = false;
        std::vector<PolicyOverride> bestSet;
        TrialResult bestResult;
        long bestReach = -1;
        for (const std::vector<long>& leads : kLeadRows) {
            std::vector<std::vector<PolicyOverride>> sets;
            for (long lead : leads) {
                if (lossAt - lead < 61) continue;
                for (PolicyOverride action : kActions) {
                    action.frame = lossAt - lead;
                    std::vector<PolicyOverride> set = overrides;
                    // The newest correction comes first, so it holds where it overlaps an older one.
                    set.insert(set.begin(), action);
                    sets.push_back(set);
                }
            }
            const std::vector<TrialResult> results = runAll(sets, accepted + 1);
            for (size_t i = 0; i < results.size(); ++i) {
                if (reach(results[i], accepted) > bestReach) {
                    bestReach = reach(results[i], accepted);
                    bestSet = sets[i];
                    bestResult = results[i];
                }
            }
            // A correction of the first row that keeps the life well past the loss is taken at once; a smaller
            // gain is weighed against the second row's too.
            if (bestReach >= lossAt + kGoodGain) break;
        }
        if (bestReach >= lossAt + kGain) {
            overrides = bestSet;
            base = bestResult;
            kept = true;
            // The corrections so far, as --corrections takes them: a search stopped here can be played again.
            std::printf("corrections %s\n", PolicyOverride::listText(overrides).c_str());
        }
        if (!kept) {
            ++accepted;
            base = runAll({overrides}, accepted + 1).front();
        }
        save(overrides, accepted);
    }
    return base.endState == "won";
}
