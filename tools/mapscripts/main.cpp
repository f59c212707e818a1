// rungun_mapscripts --map N [--seed S] [--frames F] [--invulnerable] [--search] [--workers W] [--stand PX]
//                   [--store "coins C lives K weapons F L M A R B"] [--videos] [--dodge-everywhere]
//                   [--hold-zones-from FRAME] [--trace] [--trace-every F] [--assets DIR] [--corrections LIST]
//                   [--keep FILE] --out FILE
// Plays map N headless from the menu with ScriptPolicy and writes the presses it made as a script that
// ScriptedRun replays to the same run (same seed, same frames). Prints the run's report. --search looks for
// corrections to the policy until the run is won on the soldier's own lives (see ScriptSearch). A lost life
// that ends the lives opens the lose dialog, which the policy answers: a rewarded video (--videos: the JVM runs
// the desktop Java side, which answers it), else a continue bought with coins, else the way back. --store sets
// the saved coins, extra lives and weapon levels the run starts with; the script keeps it as its store line.
// The policy dodges the bullets it sees coming in front of the boss (--dodge-everywhere: all along the map;
// --hold-zones-from FRAME: also in the battle zones from that frame on, where it then waits for the enemies ahead
// to fall instead of walking on; a frame, so that corrections found before it still hold).
// --search prints its corrections as it keeps them; --corrections "FRAME:J|S|B:LENGTH,..." plays (or goes on
// searching from) such a list.
// --keep FILE: the search's corrections so far, written after each step and started from when the file exists
// (in place of --corrections); without --search, the run is played with them (to trace a search that goes on).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScriptSearch.h"
#include "TrialRun.h"

int main(int argc, char** argv)
{
    harness::RunConfig config;
    config.maxFrames = 60 * 60 * 5;
    std::string out;
    bool trace = false;
    long traceEvery = 30;
    bool search = false;
    int workers = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    float stand = 550.f;
    std::string assets = RUNGUN_ASSETS_DIR_DEFAULT;
    std::optional<harness::StoreStart> store;
    bool videos = false;
    bool dodgeEverywhere = false;
    std::string keep;
    long zoneFrom = -1;
    // Corrections to start from (a search printed them); the search adds its own to them.
    std::vector<PolicyOverride> overrides;
    // The options that shape the run, for the script's first line.
    std::string command;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--map" && more) config.map = std::atoi(argv[++i]);
        else if (arg == "--seed" && more) config.seed = static_cast<uint32_t>(std::atoi(argv[++i]));
        else if (arg == "--frames" && more) config.maxFrames = std::atol(argv[++i]);
        else if (arg == "--out" && more) out = argv[++i];
        else if (arg == "--assets" && more) assets = argv[++i];
        else if (arg == "--invulnerable") config.invulnerable = true;
        else if (arg == "--search") search = true;
        else if (arg == "--workers" && more) workers = std::atoi(argv[++i]);
        else if (arg == "--trace") trace = true;
        else if (arg == "--trace-every" && more) traceEvery = std::atol(argv[++i]);
        else if (arg == "--stand" && more) stand = static_cast<float>(std::atof(argv[++i]));
        else if (arg == "--videos") videos = true;
        else if (arg == "--dodge-everywhere") dodgeEverywhere = true;
        else if (arg == "--keep" && more) keep = argv[++i];
        else if (arg == "--hold-zones-from" && more) zoneFrom = std::atol(argv[++i]);
        else if (arg == "--corrections" && more) {
            std::string error;
            if (!PolicyOverride::parseList(argv[++i], overrides, error)) {
                std::fprintf(stderr, "--corrections: %s\n", error.c_str());
                return 2;
            }
        }
        else if (arg == "--store" && more) {
            std::string error;
            const std::optional<harness::InputScript> line = harness::InputScript::parse(std::string("store ") + argv[++i], &error);
            if (!line || !line->store) {
                std::fprintf(stderr, "--store: %s\n", error.c_str());
                return 2;
            }
            store = line->store;
        } else {
            std::fprintf(stderr,
                         "usage: %s --map N [--seed S] [--frames F] [--invulnerable] [--search] [--workers W] "
                         "[--stand PX] [--store \"coins C lives K weapons F L M A R B\"] [--videos] [--dodge-everywhere] "
                         "[--hold-zones-from FRAME] [--trace] [--trace-every F] [--assets DIR] [--corrections LIST] "
                         "[--keep FILE] --out FILE\n",
                         argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "--out FILE is needed\n");
        return 2;
    }
    if (workers < 1) workers = 1;
    {
        std::ostringstream line;
        line << "--map " << config.map << " --seed " << config.seed << " --frames " << config.maxFrames
             << (config.invulnerable ? " --invulnerable" : "") << (search ? " --search" : "") << " --stand " << stand;
        if (store) line << " --store \"" << store->toLine().substr(6) << '"';
        if (videos) line << " --videos";
        if (dodgeEverywhere) line << " --dodge-everywhere";
        if (zoneFrom >= 0) line << " --hold-zones-from " << zoneFrom;
        if (!overrides.empty()) line << " --corrections \"" << PolicyOverride::listText(overrides) << '"';
        command = line.str();
    }

    TrialRun trial(config, stand, assets, store, videos, dodgeEverywhere);
    trial.setZoneFrom(zoneFrom);
    if (search) {
        ScriptSearch searcher(trial, workers, 400);
        searcher.setKeepFile(keep);
        if (!searcher.search(overrides)) std::fprintf(stderr, "the search found no won run; the script is the best one tried\n");
    } else if (size_t given = 0; !keep.empty() && !ScriptSearch::readKeep(keep, overrides, given)) {
        std::fprintf(stderr, "--keep %s: no corrections read\n", keep.c_str());
        return 2;
    }
    // The script is made by playing once more in this process with what the search settled on.
    TrialRun last = trial;
    last.setTraceEvery(traceEvery);
    TrialResult result;
    if (!last.run(overrides, trace, result)) return 1;
    std::ofstream file(out);
    file << last.scriptText(command, result);
    std::printf("%s", result.reportText.c_str());
    return result.endState == "won" ? 0 : 3;
}
