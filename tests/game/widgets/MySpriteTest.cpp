/*
 * Tests how pictures get from pack records or plain files to images, textures, sprites and frames.
 * The pack tests write a small pack into a private folder, load it through Res, and then ask for
 * pictures on two routes: a direct decode, as the worker does it, and the main-thread lookup,
 * which fills the texture cache. The remaining tests use the real assets for frame cutting,
 * nine-slices, background loading, circle clipping and opacity. Res, FileUtils and TextureCache
 * are shared, so a test that depends on a fresh load empties the cache first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "PackWriter.h"
#include "TestEnv.h"
#include "WidgetTestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "res/Res.h"
#include "res/ResDefault.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"
#include "widgets/NodeEx.h"

using namespace engine;
using packwriter::Bytes;

namespace {

// A file that cannot be opened gives an empty result instead of an error, so callers check the
// size before they use the bytes.
Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces an existing file but creates no folders, so the folder has to exist before the call.
void writeBytes(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

/// A private asset root holding a pack of our own: record i describes image id i.
class MySpritePackTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // root_ is joined to names without a slash, so the path must end in one.
        root_ = testenv::makeTempDir("mysprite");
        FileUtils::getInstance()->createDirectory(root_ + "datar");
        // The private folder becomes the sole search path, so a picture missing from it cannot be
        // picked up from the real assets.
        FileUtils::getInstance()->setSearchPaths({root_});
        // A texture cached by an earlier test would answer the lookup, and the pack would not be
        // read.
        TextureCache::getInstance()->removeAllTextures();
    }

    /// Writes a pack where the listed ids hold the given stored bytes; every other id is a plain asset.
    void writePack(const std::vector<std::pair<int, std::pair<uint8_t, Bytes>>>& entries, uint32_t sizeBump = 0)
    {
        // One record per image id, with the id as its position. Ids that are not listed get a name
        // but no data, which sends them to the plain asset.
        std::vector<packwriter::ImageRecord> records(ResDefault::IMG_COUNT);
        Bytes data;
        for (int id = 0; id < ResDefault::IMG_COUNT; ++id) records[static_cast<size_t>(id)].name = ResDefault::R_Img[id];
        for (const auto& e : entries) {
            packwriter::ImageRecord& rec = records[static_cast<size_t>(e.first)];
            rec.key = static_cast<uint8_t>(e.first);
            rec.type = e.second.first;
            rec.path = "datar/pictures.dat";
            // The offset is taken before the bytes are appended: the first picture starts at 0,
            // the second at the length of the first.
            rec.offset = static_cast<uint32_t>(data.size());
            // The bump enlarges only the claimed size, not the stored bytes, so a record can be
            // made to reach past its data file.
            rec.size = static_cast<uint32_t>(e.second.second.size()) + sizeBump;
            const Bytes stored = packwriter::blankHeader(e.second.second, rec.type);
            data.insert(data.end(), stored.begin(), stored.end());
        }
        writeBytes(root_ + "datar/dat1534689.dat", packwriter::writeImagePack(records));
        writeBytes(root_ + "datar/pictures.dat", data);
        // Comes last because loading reads the pack just written. Lookups before this would still
        // see the earlier records.
        Res::initRes(0);
    }

    /// Decodes an id the way the background worker does, without touching the texture cache.
    Image* decodeLikeWorker(int id)
    {
        // The request is made without a callback, since the decode runs right here on the calling
        // thread.
        Object4Load* request = Object4Load::create(id, nullptr);
        if (!MySprite::getInstance()->loadTexttureAsync(request)) return nullptr;
        // The request holds the image, so an extra reference keeps it alive after the request is
        // gone. The caller must release() what it gets; a failed decode returns null and needs no
        // release.
        request->image->retain();
        return request->image;
    }

    std::string root_;
};

TEST_F(MySpritePackTest, BlankedPngAndJpegHeadersAreRestored)
{
    const Bytes png = readBytes(assetsDir() + "Menu/logo.png");
    const Bytes jpeg = readBytes(assetsDir() + "Menu/menugame.jpg");
    ASSERT_GT(png.size(), 16u);
    ASSERT_GT(jpeg.size(), 22u);
    // Type 1 marks the PNG and type 2 the JPEG, and the loader needs the right one to rebuild the
    // blanked start. No plain copies lie in the private folder, so a picture can come only from
    // the pack.
    writePack({{139, {1, png}}, {140, {2, jpeg}}});

    for (const auto& c : {std::make_pair(139, &png), std::make_pair(140, &jpeg)}) {
        // The untouched file is decoded as the reference for size and pixels.
        Image plain;
        ASSERT_TRUE(plain.initWithImageData(c.second->data(), c.second->size()));
        Image* restored = decodeLikeWorker(c.first);
        ASSERT_NE(restored, nullptr) << "id " << c.first;
        EXPECT_EQ(restored->getWidth(), plain.getWidth());
        EXPECT_EQ(restored->getHeight(), plain.getHeight());
        EXPECT_TRUE(std::equal(restored->getData(), restored->getData() + restored->getDataLen(), plain.getData()));
        restored->release();

        // The direct decode above left the cache alone, so this lookup still has to read the pack
        // itself.
        Texture2D* texture = MySprite::getTexttureCacle(c.first);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), plain.getWidth());
        EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(ResDefault::R_Img[c.first]), texture)
            << "the texture is cached under the asset name";
    }
}

TEST_F(MySpritePackTest, SecondLookupReadsNoFile)
{
    writePack({{139, {1, readBytes(assetsDir() + "Menu/logo.png")}}});
    Texture2D* first = MySprite::getTexttureCacle(139);
    ASSERT_NE(first, nullptr);
    // With the data file gone, the same pointer can come only from the cache.
    FileUtils::getInstance()->removeFile(root_ + "datar/pictures.dat");
    EXPECT_EQ(MySprite::getTexttureCacle(139), first);
}

TEST_F(MySpritePackTest, PlainAssetsBrokenRecordsAndMissingDataFilesTable)
{
    // The last two rows differ on purpose-built records: one reaching past its data file falls
    // back to the plain asset, while one whose data file is missing gives no picture, even though
    // its plain asset is there.
    struct Case {
        const char* what;
        int id;
        const char* dataFile; // where the record points; null: size-0 record
        uint32_t sizeBump;    // bytes claimed past the stored picture (past the whole data file: 16 MiB)
        bool made;            // on the main thread and by the background worker alike
        const char* logged;
    };
    const Case cases[] = {
        {"size 0: the plain asset", 139, nullptr, 0, true, nullptr},
        {"a record past the end of its data file is refused: the plain asset", 134, "datar/pictures.dat", 16u << 20,
         true, "lie outside"},
        {"a missing data file: no picture", 135, "datar/gone.dat", 0, false, "data file datar/gone.dat is missing"},
    };
    std::vector<packwriter::ImageRecord> records(ResDefault::IMG_COUNT);
    for (int id = 0; id < ResDefault::IMG_COUNT; ++id) records[static_cast<size_t>(id)].name = ResDefault::R_Img[id];
    Bytes data;
    FileUtils::getInstance()->createDirectory(root_ + "Menu");
    for (const Case& c : cases) {
        const Bytes picture = readBytes(assetsDir() + ResDefault::R_Img[c.id]);
        ASSERT_FALSE(picture.empty()) << c.what;
        writeBytes(root_ + ResDefault::R_Img[c.id], picture); // the plain asset is always there
        // The record keeps size 0, which is what this row is about.
        if (!c.dataFile) continue;
        packwriter::ImageRecord& rec = records[static_cast<size_t>(c.id)];
        rec.type = 1;
        rec.path = c.dataFile;
        // The third row's bytes go into pictures.dat as well, although its record names another
        // file, so the missing file is the one thing wrong with it.
        rec.offset = static_cast<uint32_t>(data.size());
        rec.size = static_cast<uint32_t>(picture.size()) + c.sizeBump;
        const Bytes stored = packwriter::blankHeader(picture, 1);
        data.insert(data.end(), stored.begin(), stored.end());
    }
    writeBytes(root_ + "datar/dat1534689.dat", packwriter::writeImagePack(records));
    writeBytes(root_ + "datar/pictures.dat", data);
    Res::initRes(0);

    for (const Case& c : cases) {
        // A new capture per row keeps one row's message from satisfying the next.
        LogCapture log;
        // The worker's route goes first because it leaves the cache empty; the lookup after it
        // then has to load the picture for itself.
        Image* decoded = decodeLikeWorker(c.id);
        EXPECT_EQ(decoded != nullptr, c.made) << "worker: " << c.what;
        if (decoded) decoded->release();
        EXPECT_EQ(MySprite::getTexttureCacle(c.id) != nullptr, c.made) << c.what;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        }
    }
}

TEST_F(MySpritePackTest, MissingPicturesGiveAVisiblePlaceholder)
{
    // An empty pack in an empty folder: each id has a record, but neither stored bytes nor a plain
    // asset.
    writePack({});
    LogCapture log;
    EXPECT_EQ(MySprite::getTexttureCacle(5), nullptr);
    EXPECT_EQ(MySprite::getTexttureCacle(-1), nullptr);
    // An id past the end is answered with null just like a negative one, without reading beyond
    // the tables.
    EXPECT_EQ(MySprite::getTexttureCacle(180), nullptr);
    EXPECT_TRUE(log.contains("image id -1 is outside"));

    Sprite* sprite = MySprite::create(5);
    ASSERT_NE(sprite, nullptr);
    // create() does not hand back null for a missing picture but a 64 x 64 sprite, so callers can
    // go on using the result.
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    EXPECT_TRUE(log.contains("image id 5"));
    EXPECT_NE(MySprite::create(7, Rect(0, 0, 10, 10)), nullptr);
    EXPECT_NE(MySprite::createSpriteFrame(7, Rect(0, 0, 10, 10)), nullptr);

    Sprite* target = Sprite::create();
    MySprite::setTexture(target, 5);
    // setTexture() has no such placeholder: the target is left without a texture and with size 0.
    EXPECT_EQ(target->getTexture(), nullptr);
    EXPECT_EQ(target->getContentSize(), Size(0, 0));
}

TEST_F(WidgetTest, MakersCutFramesAndNineSlices)
{
    // The arguments are id, rows, columns, frame width and frame height. Frames run row by row, so
    // with three columns index 3 is the first frame of the second row, at y = 40.
    Vector<SpriteFrame*> frames = Util::getlistFrame(99, 2, 3, 50, 40);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames.at(3)->getRect(), Rect(0, 40, 50, 40));
    // This variant takes the size of the whole sheet and divides it: 567 / 7 = 81 and 246 / 2 =
    // 123. Index 8 is row 1, column 1, hence the corner at (81, 123).
    EXPECT_EQ(Util::getlistFrame1(99, 2, 7, 567, 246).at(8)->getRect(), Rect(81, 123, 81, 123));

    Sprite* whole = MySprite::create(139);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(600, 200));
    Scale9Sprite* nine = MySprite::createUiScale(Rect(50, 50, 290, 184), 37);
    ASSERT_NE(nine, nullptr);
    nine->setContentSize(Size(600, 400));
    EXPECT_EQ(nine->getContentSize(), Size(600, 400));

    Sprite* swapped = MySprite::create(136);
    MySprite::setTexture(swapped, 137);
    EXPECT_EQ(swapped->getTexture(), MySprite::getTexttureCacle(137));
    // The rect has to follow the new picture, otherwise the sprite would go on showing the old
    // cut-out.
    EXPECT_EQ(swapped->getTextureRect(), Rect(Vec2(), MySprite::getTexttureCacle(137)->getContentSize()));
}

TEST_F(WidgetTest, BackgroundLoaderCallsBackOnTheMainThread)
{
    // A cached picture would call back at once, so the cache is emptied to force the way through
    // the worker.
    TextureCache::getInstance()->removeAllTextures();
    const std::thread::id mainThread = std::this_thread::get_id();
    Texture2D* got = nullptr;
    bool called = false;
    bool onMain = false;
    // The callback writes to locals by reference, so the test has to wait for it before those
    // locals go away.
    MySprite::getTexttureAsync(138, [&](Texture2D* texture) {
        called = true;
        got = texture;
        onMain = std::this_thread::get_id() == mainThread;
    });
    EXPECT_FALSE(called) << "not cached: the worker decodes first";
    // The answer is delivered while step() runs the main loop, so the wait must keep stepping. It
    // gives up after 500 rounds of at least 2 ms, about a second.
    for (int i = 0; i < 500 && !called; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(onMain);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("Menu/icon_upgrade.png"), got);

    bool immediate = false;
    MySprite::getTexttureAsync(138, [&](Texture2D* texture) { immediate = texture == got; });
    EXPECT_TRUE(immediate) << "a cached picture calls back before the request returns";

    bool failed = false;
    bool failedCalled = false;
    // An id that cannot be loaded must still call back, with null, or a caller waiting for its
    // picture would hang.
    MySprite::getTexttureAsync(-3, [&](Texture2D* texture) {
        failedCalled = true;
        failed = texture == nullptr;
    });
    for (int i = 0; i < 500 && !failedCalled; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    EXPECT_TRUE(failed);
}

TEST_F(WidgetTest, BackgroundRequestForAPictureCachedMeanwhileGetsTheCachedTexture)
{
    TextureCache::getInstance()->removeAllTextures();
    Texture2D* got = nullptr;
    bool called = false;
    MySprite::getTexttureAsync(138, [&](Texture2D* texture) {
        called = true;
        got = texture;
    });
    // Loaded in the foreground before the worker's answer reaches the main thread.
    Texture2D* cached = MySprite::getTexttureCacle(138);
    ASSERT_NE(cached, nullptr);
    // No step() has run since the request, so the foreground texture is in the cache before the
    // worker's answer arrives. That answer must then hand out the cached texture and drop its own
    // decode.
    for (int i = 0; i < 500 && !called; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        step();
    }
    ASSERT_TRUE(called);
    EXPECT_EQ(got, cached) << "a second texture was made for a cached picture";
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("Menu/icon_upgrade.png"), cached);
}

TEST_F(WidgetTest, CircleImageClipsThePictureScaledIntoTheCircle)
{
    Sprite* sprite = MySprite::create(139); // 600 x 200
    ASSERT_NE(sprite, nullptr);
    ClippingNode* circle = Util::createCircleImage(sprite, 50.f);
    ASSERT_NE(circle, nullptr);
    // Radius 50 gives a 100 x 100 node. The 600 x 200 picture is scaled by 100 / 600 to 100 x 33.3
    // and centred at (50, 50), so it fits inside without being distorted.
    EXPECT_EQ(circle->getContentSize(), Size(100, 100));
    EXPECT_EQ(circle->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The sprite is made a child of the clipping node, so it must not have another parent when it
    // is passed in.
    EXPECT_EQ(sprite->getParent(), circle);
    EXPECT_FLOAT_EQ(sprite->getScale(), 100.f / 600.f) << "the longer side fits the diameter";
    EXPECT_EQ(sprite->getPosition(), Vec2(50, 50));
    ASSERT_NE(circle->getStencil(), nullptr);
    // A zero radius or a null sprite gives null, which callers have to check before adding the
    // result.
    EXPECT_EQ(Util::createCircleImage(MySprite::create(139), 0.f), nullptr);
    EXPECT_EQ(Util::createCircleImage(static_cast<Sprite*>(nullptr), 10.f), nullptr);
}

TEST_F(WidgetTest, NodeExHandsItsOpacityToItsChildren)
{
    NodeEx* node = NodeEx::create();
    Node* a = Node::create();
    Node* b = Node::create();
    node->addChild(a);
    node->addChild(b);
    // Both children are added before the opacity is set; the test makes no statement about
    // children added later.
    node->setOpacity(128);
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(a->getOpacity(), 128);
    EXPECT_EQ(b->getOpacity(), 128);
    EXPECT_EQ(static_cast<Node*>(node)->getOpacity(), 128) << "a plain-node caller reads the same value";
    // The node's own displayed opacity stays full: the fade reaches the screen through the value
    // written to the children, not through this node.
    EXPECT_EQ(static_cast<Node*>(node)->getDisplayedOpacity(), 255);
}

} // namespace
