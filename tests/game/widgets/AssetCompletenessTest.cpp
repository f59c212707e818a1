/*
 * Checks the real assets against what the game code expects of them: pictures, sounds, string
 * packs and fonts must load, and chosen pictures must have the sizes that layouts, frame cuts and
 * shots rely on. The loops walk the ids of ResDefault through the game's own loaders, so a wrong
 * pack record shows up as well as a bad picture or sound. The tests that switch the language or
 * the writable path change state shared through Res and FileUtils, and load language 0 again
 * before they end.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestEnv.h"
#include "WidgetTestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "res/Res.h"
#include "res/ResDefault.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {

// A least size in pixels. An id without an entry in the map below only has to decode. Image 99,
// for example, needs 567 x 246 to hold 7 x 2 frames of 81 x 123.
struct MinSize {
    int width;
    int height;
};

// Sizes the gameplay and the layouts rely on (at least these).
const std::map<int, MinSize> kMinimumSizes = {
    {99, {567, 246}},  {113, {113 * 7, 123 * 2}}, {114, {156 * 7, 123}}, {115, {125 * 7, 110}},
    {116, {135 * 7, 140}}, {117, {75 * 7, 150}},   {118, {71 * 5, 55}},   {75, {160 * 8, 160}},
    {78, {50 * 6, 50}},  {107, {50 * 6, 50}},     {105, {92 * 4, 108}},  {95, {160 * 4, 90}},
    {106, {80 * 4, 60}}, {3, {395 * 5, 350}},     {4, {407 * 5, 380}},   {1, {240, 424}},
    {2, {240, 355}},     {5, {175, 95}},          {8, {150 * 4, 150}},   {11, {240, 1}},
    {25, {100, 900}},    {36, {360, 360}},        {37, {564, 360}},      {23, {26, 26}},
    {21, {8, 8}},        {27, {21, 21}},          {28, {21, 21}},      {7, {100, 100}},
};

TEST_F(WidgetTest, EveryImageResolvesThroughThePackAndDecodes)
{
    Res* res = Res::getInstance();
    // The loop uses one id for both the pack records and the name table, so their lengths must
    // agree before it starts.
    ASSERT_EQ(res->getImageRecordCount(), static_cast<size_t>(ResDefault::IMG_COUNT));
    int fromPack = 0;
    for (int id = 0; id < ResDefault::IMG_COUNT; ++id) {
        const DataResZip* rec = res->getImageRecord(id);
        ASSERT_NE(rec, nullptr) << id;
        // Records are found by position, not by name: a record inserted or left out would shift
        // each later id to the wrong picture.
        EXPECT_EQ(rec->name, ResDefault::R_Img[id]);
        // Size 0 marks a picture that is not stored in the pack and is read as a plain asset.
        if (rec->size > 0) ++fromPack;
        Texture2D* texture = MySprite::getTexttureCacle(id);
        ASSERT_NE(texture, nullptr) << ResDefault::R_Img[id];
        const auto min = kMinimumSizes.find(id);
        if (min != kMinimumSizes.end()) {
            EXPECT_GE(texture->getPixelsWide(), min->second.width) << ResDefault::R_Img[id];
            EXPECT_GE(texture->getPixelsHigh(), min->second.height) << ResDefault::R_Img[id];
        }
    }
    // Plain assets would satisfy the loop on their own, so this count is what shows that the pack
    // is really in use.
    EXPECT_GT(fromPack, 100) << "most pictures come from the pack";
}

TEST_F(WidgetTest, ScreenPicturesHaveTheSizesLayoutsNeed)
{
    // These must match the 1200 x 720 design size exactly, not just reach it.
    for (int id : {39, 42, 44, 46, 48, 50, 52, 130, 140, 160, 170}) {
        Texture2D* t = MySprite::getTexttureCacle(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getContentSize(), Size(1200, 720)) << ResDefault::R_Img[id];
    }
    for (int id : {43, 45, 47, 49, 51, 53}) EXPECT_GE(MySprite::getTexttureCacle(id)->getPixelsWide(), 1250);
    // With equal sizes, one picture of a pair can replace the other without changing the size of
    // its node.
    for (auto pair : {std::make_pair(136, 137), std::make_pair(162, 168)})
        EXPECT_EQ(MySprite::getTexttureCacle(pair.first)->getContentSize(),
                  MySprite::getTexttureCacle(pair.second)->getContentSize());
    // Picture 154 is the reference for 155 to 159, so checking its sides against 400 covers all
    // six.
    const Size map1 = MySprite::getTexttureCacle(154)->getContentSize();
    for (int id = 155; id <= 159; ++id) EXPECT_EQ(MySprite::getTexttureCacle(id)->getContentSize(), map1);
    EXPECT_LE(map1.width, 400);
    EXPECT_LE(map1.height, 400);
    // The tolerance accepts heights from 72 to 80 pixels.
    for (int id : {54, 56, 149, 150}) EXPECT_NEAR(MySprite::getTexttureCacle(id)->getPixelsHigh(), 76, 4);
}

TEST_F(WidgetTest, BulletsCoverTheirTravelPerFrame)
{
    // Smallest scale a shot is drawn at and its fastest flight (distance / time of its flight, per frame at
    // 60 frames a second); the shot may also be shrunk by the aspect correction, down to 0.75 on the
    // widest phones.
    struct Shot {
        // travel is the distance covered in one frame. For id 67 it is 715 / 0.6 / 60, about 19.9,
        // so with scale 0.64 and the 0.75 factor the picture must be at least 41.4 wide.
        int id;
        float scale;
        float travel;
    };
    const Shot shots[] = {
        {67, 0.64f, 715.f / 0.6f / 60.f},  {68, 0.64f, 467.5f / 0.5f / 60.f}, {69, 1.f, 385.f / 0.5f / 60.f},
        {70, 0.64f, 770.f / 0.5f / 60.f},  {71, 1.f, 550.f / 0.65f / 60.f},   {72, 1.f, 632.5f / 0.7f / 60.f},
        {74, 1.f, 600.f / 1.3f / 60.f},    {7, 1.f, 1000.f / 1.4f / 60.f},    {6, 1.f, 1500.f / 1.6f / 60.f},
        {13, 1.f, 1200.f / 1.4f / 60.f},   {16, 1.f, 1000.f / 1.4f / 60.f},   {17, 1.f, 1000.f / 1.f / 60.f},
        {18, 1.f, 1000.f / 1.5f / 60.f},
    };
    for (const Shot& s : shots) {
        Texture2D* t = MySprite::getTexttureCacle(s.id);
        ASSERT_NE(t, nullptr) << s.id;
        // A shot narrower than its step would leave a gap between where it is drawn in one frame
        // and in the next.
        EXPECT_GE(t->getContentSize().width * s.scale * 0.75f, s.travel) << ResDefault::R_Img[s.id];
    }
}

TEST_F(WidgetTest, EverySoundDecodesThroughTheMixer)
{
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    for (int id = 0; id < ResDefault::SOUND_COUNT; ++id) {
        const std::string file = Res::getSound(id);
        // Ids 0 and 1 are loaded as background music, the rest as effects, so each sound goes
        // through the loader for its kind.
        if (id <= 1)
            EXPECT_TRUE(audio->preloadBackgroundMusic(file)) << file;
        else
            EXPECT_TRUE(audio->preloadEffect(file)) << file;
    }
}

TEST_F(WidgetTest, SoundPackUnpacksToTheSoundFiles)
{
    FileUtils* files = FileUtils::getInstance();
    // The writable path belongs to the shared FileUtils, so it is kept here and put back once
    // unpacking is over.
    const std::string savedWritable = files->getWritablePath();
    const std::string target = testenv::makeTempDir("soundpack");
    files->setWritablePath(target);
    Res::initRes(0); // the unpacker writes under the writable path taken here
    Res* res = Res::getInstance();
    ASSERT_TRUE(res->startLosdzSound());
    // The unpacked files may be incomplete until this returns, so the path switch and the
    // comparisons below have to come after it.
    res->waitSoundUnpacker();
    files->setWritablePath(savedWritable);
    Res::initRes(0);
    EXPECT_TRUE(res->isLoadSoundDone());
    ASSERT_EQ(res->getSoundRecords().size(), static_cast<size_t>(ResDefault::SOUND_COUNT));
    size_t split = 0;
    for (const auto& rec : res->getSoundRecords()) split += rec->files.size() > 1 ? 1 : 0;
    // A sound stored in several parts has to be joined again. Without such a record the comparison
    // below would not exercise that step.
    EXPECT_GT(split, 0u) << "the pack holds multi-part records";
    for (int id = 0; id < ResDefault::SOUND_COUNT; ++id) {
        std::vector<uint8_t> original, unpacked;
        ASSERT_TRUE(files->getContents(assetsDir() + Res::getSound(id), &original));
        // Sizes and bytes must both match the plain asset, so a lost, doubled or misplaced part
        // fails here.
        ASSERT_TRUE(files->getContents(target + "/" + Res::getSound(id), &unpacked)) << Res::getSound(id);
        EXPECT_TRUE(unpacked == original) << Res::getSound(id);
    }
}

TEST_F(WidgetTest, BothStringPacksFillEveryRow)
{
    for (int language : {0, 1}) {
        // The capture starts before initRes() so that it sees messages from reading the pack, and
        // a new one per language ties a complaint to its pack.
        engine::LogCapture log;
        Res::initRes(language);
        for (int id = 0; id < ResDefault::STRING_COUNT; ++id)
            EXPECT_FALSE(Res::getString(id).empty()) << "language " << language << " row " << id;
        EXPECT_FALSE(log.contains("string pack")) << "language " << language << ": the pack reads cleanly";
    }
    // The loop ended with language 1, so this row shows that language 1 is the Vietnamese pack.
    EXPECT_EQ(Res::getString(0), "Thông báo");
    Res::initRes(0);
}

TEST_F(WidgetTest, EveryFontRendersVietnamese)
{
    for (const char* font : {"fonts/UTM Helve.ttf", "fonts/UTM BanqueB.ttf", "fonts/Dimbo_Regular.ttf", "fonts/arial.ttf"}) {
        Label* label = Label::createWithTTF("Thông báo", font, 30);
        ASSERT_NE(label, nullptr) << font;
        // Only the measured size is checked, not the shape of the letters: nine characters at size
        // 30 must take up more than 60 x 20.
        EXPECT_GT(label->getContentSize().width, 60) << font;
        EXPECT_GT(label->getContentSize().height, 20) << font;
    }
}

} // namespace
