// Writes the game's generated assets (pictures and sounds) under an output root. The pictures carry no text;
// --names paints each picture's file name (and each sheet's cell numbers) in the given font, for whoever checks a
// layout by eye. Output is deterministic: the same inputs give byte-identical files.
//
// usage: rungun_assetgen [--names FONT_FILE] OUT_DIR LAME_EXECUTABLE

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "ImageCatalog.h"
#include "ImagePainter.h"
#include "SoundSynth.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {
bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool encodeMp3(const std::string& lame, const std::string& wav, const std::string& mp3, bool music)
{
    // --nores and a fixed bitrate keep the frames independent of timing; the LAME tag holds the
    // encoder delay and padding so a decoder trims them and music loops without a gap.
    const std::string cmd = quoted(lame) + " --quiet --nores -b " + (music ? "128" : "96") + " " + quoted(wav) +
                            " " + quoted(mp3);
    const int status = std::system(cmd.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    std::string namesFont;
    int first = 1;
    if (argc >= 3 && std::string(argv[1]) == "--names") {
        namesFont = argv[2];
        first = 3;
    }
    if (argc - first != 2 || (first == 3 && namesFont.empty())) {
        std::fprintf(stderr, "usage: %s [--names FONT_FILE] OUT_DIR LAME_EXECUTABLE\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[first];
    const std::string lame = argv[first + 1];
    const bool names = !namesFont.empty();
    TextPainter text(namesFont);
    if (names && !text.ok()) return 1;

    int failures = 0;
    for (const ImageSpec& item : imageCatalog()) {
        const fs::path target = out / item.path;
        fs::create_directories(target.parent_path());
        const Canvas canvas = paintImage(item, text, names);
        const bool ok = endsWith(item.path, ".jpg") ? canvas.writeJpeg(target.string(), 90) : canvas.writePng(target.string());
        if (!ok) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", target.c_str());
            ++failures;
        }
    }

    const fs::path scratch = out / ".wav-scratch";
    fs::create_directories(scratch);
    for (const SoundSpec& item : soundCatalog()) {
        const fs::path target = out / item.path;
        fs::create_directories(target.parent_path());
        const std::vector<int16_t> samples = synthesize(item);
        if (endsWith(item.path, ".wav")) {
            if (!writeWav(target.string(), samples)) ++failures;
            continue;
        }
        const fs::path wav = scratch / (target.stem().string() + ".wav");
        if (!writeWav(wav.string(), samples) ||
            !encodeMp3(lame, wav.string(), target.string(), item.kind == SoundSpec::Kind::Music)) {
            std::fprintf(stderr, "assetgen: cannot encode %s\n", target.c_str());
            ++failures;
        }
    }
    fs::remove_all(scratch);
    return failures == 0 ? 0 : 1;
}
