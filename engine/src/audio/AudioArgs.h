#pragma once

#include <string>

#include "engine/audio/AudioRecorder.h"
#include "engine/base/StringUtils.h"

namespace engine {
namespace audioargs {

// Text forms of call arguments for AudioRecorder: numbers via %g so 0.5 reads "0.5", not "0.500000".
inline std::string num(double value) { return StringUtils::format("%g", value); }
inline std::string num(int value) { return std::to_string(value); }
inline std::string num(unsigned int value) { return std::to_string(value); }
inline std::string flag(bool value) { return value ? "true" : "false"; }

} // namespace audioargs
} // namespace engine

// Builds the argument list only when recording is on.
#define ENGINE_AUDIO_RECORD(name, ...)                                                                   \
    do {                                                                                                 \
        if (::engine::AudioRecorder::isEnabled()) ::engine::AudioRecorder::record(name, {__VA_ARGS__});  \
    } while (0)
