/*
 * Keeps a list of audio calls, with their arguments as text, that can be read back later.
 * Recording starts switched off, and the atomic flag lets callers test it without taking the mutex
 * that guards the list. The list grows until clear(); switching recording off keeps what is there.
 */
#include "engine/audio/AudioRecorder.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {
struct RecorderState {
    std::mutex mutex;
    std::atomic<bool> enabled{false};
    std::vector<AudioRecorder::Call> calls;
};

RecorderState& state()
{
    static auto* s = new RecorderState();
    return *s;
}
} // namespace

// Joins with bare commas, as in play2d(a.wav,false,0.5).
std::string AudioRecorder::Call::toString() const
{
    std::string out = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ",";
        out += args[i];
    }
    return out + ")";
}

void AudioRecorder::setEnabled(bool enabled) { state().enabled.store(enabled); }

bool AudioRecorder::isEnabled() { return state().enabled.load(); }

// Returns a copy made under the lock, so later calls do not change it.
std::vector<AudioRecorder::Call> AudioRecorder::calls()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().calls;
}

std::vector<std::string> AudioRecorder::names()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    std::vector<std::string> out;
    out.reserve(state().calls.size());
    for (const Call& call : state().calls) out.push_back(call.name);
    return out;
}

void AudioRecorder::clear()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().calls.clear();
}

void AudioRecorder::record(const char* name, std::vector<std::string> args)
{
    // Tested here too, for callers that do not come through the macro.
    if (!isEnabled()) return;
    std::lock_guard<std::mutex> lock(state().mutex);
    state().calls.push_back(Call{name, std::move(args)});
}

} // namespace engine
