// Its own executable: the resource model here has never been initialised, as in a caller that runs the
// sound unpacker directly without startLosdzSound() or initRes().
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "PackWriter.h"
#include "TestEnv.h"
#include "engine/data/FileUtils.h"
#include "res/Res.h"

namespace {

// An ofstream makes no directories, so the target's folder has to exist before this is called; the
// test creates assets/datar first.
void writeBytes(const std::string& path, const packwriter::Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

TEST(LoadSoundWithoutStart, WritesUnderTheWritablePathNotTheWorkingDirectory)
{
    // The paths below are joined without a separator, so this result has to end in a slash.
    const std::string root = testenv::makeTempDir("res_fresh");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(root + "assets/datar");
    files->createDirectory(root + "cwd");
    files->setSearchPaths({root + "assets/"});
    files->setWritablePath(root + "writable/");
    writeBytes(root + "assets/datar/s.dat", {'a', 'b', 'c'});
    // The pack's one entry ties sound/c.wav to datar/s.dat, the three-byte file written just
    // above.
    writeBytes(root + "assets/datar/dat246s1.dat",
        packwriter::writeSoundPack({{4, "sound/c.wav", 3, {{0, "datar/s.dat"}}}}));
    // With a null buffer getcwd allocates the result itself, hence the free() further down.
    char* saved = getcwd(nullptr, 0);
    // From here a relative write would land in cwd/sound/c.wav, the path the last expectation
    // rules out.
    ASSERT_EQ(chdir((root + "cwd").c_str()), 0);

    Res::getInstance()->loadSound();

    ASSERT_EQ(chdir(saved), 0);
    free(saved);
    EXPECT_TRUE(Res::getInstance()->isLoadSoundDone());
    EXPECT_TRUE(files->isFileExist(root + "writable/sound/c.wav"));
    EXPECT_FALSE(files->isFileExist(root + "cwd/sound/c.wav"));
}

} // namespace
