// The level tool: writes the shipped TMX maps from their readable sources and the tileset picture, and
// checks level files against the authoring rules.
//
// usage: rungun_levels build SOURCE.lvl OUT.tmx
//        rungun_levels tiles OUT.png
//        rungun_levels check LEVEL.tmx...
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "LevelSource.h"
#include "LevelValidator.h"
#include "TmxWriter.h"

namespace {
int usage(const char* self)
{
    std::fprintf(stderr, "usage: %s build SOURCE.lvl OUT.tmx | tiles OUT.png | check LEVEL.tmx...\n", self);
    return 2;
}

int build(const std::string& sourcePath, const std::string& outPath)
{
    std::ifstream in(sourcePath);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", sourcePath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    levels::Level level;
    std::string error;
    if (!levels::parseLevelSource(text.str(), &level, &error)) {
        std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), error.c_str());
        return 1;
    }
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out << levels::writeTmx(level);
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", outPath.c_str());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return usage(argv[0]);
    const std::string command = argv[1];
    if (command == "build" && argc == 4) return build(argv[2], argv[3]);
    if (command == "tiles" && argc == 3) return levels::writeTilesetPicture(argv[2]) ? 0 : 1;
    if (command == "check") {
        int failed = 0;
        for (int i = 2; i < argc; ++i) {
            const std::vector<std::string> problems = levels::validateLevelFile(argv[i]);
            for (const std::string& p : problems) std::printf("%s: %s\n", argv[i], p.c_str());
            if (!problems.empty()) ++failed;
        }
        return failed ? 1 : 0;
    }
    return usage(argv[0]);
}
