/*
 * Checks image decoding and the texture cache with PNG and JPEG files made at run time: valid,
 * misnamed, damaged and too large. The fixture puts a temporary folder at the front of the search
 * path, so tests load by bare name, and it restores the shared state afterwards. An asynchronous
 * load takes two steps here: waitForQueue() lets the worker finish decoding, then a mainLoop()
 * call delivers the callbacks on the main thread. Damaged files run through one table-driven test
 * that tries direct, cached and sprite loading.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "GLSceneFixture.h"
#include "TestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

// Binary mode keeps newline translation from altering the image bytes. The stream closes on
// return, so the file is complete when a loader opens it.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Images written into a fresh asset folder that FileUtils searches first.
class ImageLoadTest : public GLSceneTest {
protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        dir_ = testenv::makeTempDir(std::string("render_") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // FileUtils is shared by the whole process, so the old list is saved before the new folder
        // is added and put back in TearDown.
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(dir_, true);
    }
    void TearDown() override
    {
        // The order matters: the worker finishes, a frame delivers what it produced, and only then
        // is the cache emptied. Emptying it earlier would let a late completion add its texture
        // again.
        TextureCache::getInstance()->waitForQueue();
        Director::getInstance()->mainLoop(1.f / 60.f); // deliver any completion still queued
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        // The base class goes last because the frame above still needs the Director and the scene
        // it set up.
        GLSceneTest::TearDown();
    }
    std::string dir_;
    std::vector<std::string> savedPaths_;
};

TEST_F(ImageLoadTest, JpegUnderPngNameDecodesByMagicBytes)
{
    writeFile(dir_ + "photo.png", encodeJpeg(32, 16, Color4B(200, 40, 40, 255)));
    Texture2D* texture = TextureCache::getInstance()->addImage("photo.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 32);
    EXPECT_EQ(texture->getPixelsHigh(), 16);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("photo.png"), texture);

    Sprite* sprite = Sprite::create("photo.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), texture); // cached under the name as given
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    sprite->setPosition(Vec2(600, 360));
    scene_->addChild(sprite);
    frame();
    // JPEG is lossy, so the tolerance is 8 instead of the default 3.
    EXPECT_TRUE(near(pixel(600, 360), Color4B(200, 40, 40, 255), 8));
}

TEST_F(ImageLoadTest, PngUnderJpgNameDecodesToo)
{
    const std::vector<uint8_t> png = encodePng(4, 4, [](int, int) { return kGreen; });
    EXPECT_EQ(Image::sniffFormat(png.data(), png.size()), Image::Format::Png);
    writeFile(dir_ + "really_png.jpg", png);
    Image image;
    ASSERT_TRUE(image.initWithImageFile("really_png.jpg"));
    EXPECT_EQ(image.getFileFormat(), Image::Format::Png);
    ASSERT_EQ(image.getDataLen(), 4u * 4u * 4u);
    // Index 1 is the green channel of the first RGBA pixel.
    EXPECT_EQ(image.getData()[1], 255);
}

// Keeps the first `keep` bytes, or the whole input when it is shorter. The vector is a copy, so
// the caller's picture stays intact.
std::vector<uint8_t> truncated(std::vector<uint8_t> bytes, size_t keep)
{
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// Noise does not compress: the PNG's pixel data spans many bytes, so cutting it loses rows.
Color4B noise(int x, int y)
{
    // Unsigned products wrap in a defined way, so the same picture comes out on each run. Pixel
    // (1, 0) gives 73856093, whose low three bytes are the colour (93, 244, 102).
    const unsigned v = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    return Color4B(static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16), 255);
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table. An empty input gives 0.
uint32_t crc32Of(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores integers with the highest byte first: 1024 becomes 00 00 04 00.
void putBig32(std::vector<uint8_t>* out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// Signature, a valid IHDR for an RGBA picture of the given size, then a kilobyte of pixel data that is nothing.
std::vector<uint8_t> pngHeaderOnly(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The chunk type is collected together with the data because the checksum covers both, but not
    // the length in front of them.
    std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
    putBig32(&chunk, width);
    putBig32(&chunk, height);
    // Bit depth 8 and colour type 6 (RGBA), then zero for the compression, filter and interlace
    // methods.
    for (uint8_t b : {8, 6, 0, 0, 0}) chunk.push_back(b);
    // The length counts data only: 4 + 4 + 5 = 13 bytes, without the four letters of the type.
    putBig32(&png, 13);
    png.insert(png.end(), chunk.begin(), chunk.end());
    // A correct checksum leaves the size as the reason to refuse this header.
    putBig32(&png, crc32Of(chunk.data(), chunk.size()));
    putBig32(&png, 1024);
    for (uint8_t b : {'I', 'D', 'A', 'T'}) png.push_back(b);
    // Adds 1024 zero bytes as the chunk's data and four more in place of its checksum.
    png.resize(png.size() + 1024 + 4, 0);
    return png;
}

std::vector<uint8_t> bogusHuffmanJpeg()
{
    // A start-of-image marker, then a Huffman table marker with length 0x13 = 19: two length
    // bytes, one table id and the sixteen counts added next.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    // Sixteen counts of 255 announce 4080 codes, while byte-sized symbols allow at most 256.
    jpeg.insert(jpeg.end(), 16, 0xFF);
    jpeg.resize(jpeg.size() + 2048, 0x11);
    return jpeg;
}

// One unusable file. The bytes come from a function, so a picture is built when its test runs and
// not while the table is initialised.
struct BadImageCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    const char* logged; // part of the logged reason
};

void PrintTo(const BadImageCase& c, std::ostream* os) { *os << c.name; }

// The rows range from no bytes at all to headers that parse but ask for too much. TooWide uses
// 4097, one past the largest accepted side, to pin the exact edge.
const BadImageCase kBadImages[] = {
    {"Empty", [] { return std::vector<uint8_t>(); }, "not a PNG or JPEG"},
    {"TextFile", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; },
     "not a PNG or JPEG"},
    {"SignatureOnly", [] { return truncated(encodePng(64, 64, noise), 8); }, "PNG"},
    {"TruncatedPng", [] { auto png = encodePng(64, 64, noise); return truncated(png, png.size() / 2); }, "PNG"},
    {"CorruptPngData",
     [] {
         auto png = encodePng(64, 64, noise);
         // Starts past the 33 bytes of signature and IHDR, so the header still reads as valid, and
         // leaves the last 20 bytes alone. XOR with a non-zero value changes each byte it touches.
         for (size_t i = 60; i < png.size() - 20; ++i) png[i] = static_cast<uint8_t>(png[i] ^ 0x5A);
         return png;
     },
     "PNG"},
    {"TruncatedJpegHeader", [] { return truncated(encodeJpeg(64, 64, kRed), 40); }, "JPEG"},
    {"TooWide", [] { return encodePng(4097, 1, [](int, int) { return kRed; }); }, "outside 1..4096"},
    // A 1 KB file whose header asks for 8192 x 8192 (256 MB of pixels): refused before any allocation.
    {"HugePngHeader", [] { return pngHeaderOnly(8192, 8192); }, "outside 1..4096"},
    {"TruncatedJpegData", [] { auto jpeg = encodeJpeg(256, 256, kRed); return truncated(jpeg, jpeg.size() * 2 / 3); },
     "JPEG decode failed"},
    // Huffman counts adding up to far more codes than a table holds.
    {"BogusJpegHuffmanTable", [] { return bogusHuffmanJpeg(); }, "JPEG decode failed"},
};

class BadImageTest : public ImageLoadTest, public ::testing::WithParamInterface<BadImageCase> {};

TEST_P(BadImageTest, GivesNullAndLogsTheName)
{
    const BadImageCase& c = GetParam();
    // JPEG cases get a .png name as well, since the decoder goes by content. The distinct name is
    // also what the log is searched for.
    const std::string name = std::string("bad_") + c.name + ".png";
    writeFile(dir_ + name, c.bytes());
    LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageFile(name));
    // A failed load must leave the image without pixels, so a caller cannot pick up half a
    // picture.
    EXPECT_EQ(image.getDataLen(), 0u);
    EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr);
    EXPECT_EQ(Sprite::create(name), nullptr);
    // The failure must not leave an entry under this key.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(name), nullptr);
    EXPECT_TRUE(log.contains(name)) << c.name;
    EXPECT_TRUE(log.contains(c.logged)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BadImageTest, ::testing::ValuesIn(kBadImages),
                         [](const ::testing::TestParamInfo<BadImageCase>& p) { return p.param.name; });

TEST_F(ImageLoadTest, MissingFileIsLoggedNotFatal)
{
    LogCapture log;
    EXPECT_EQ(TextureCache::getInstance()->addImage("nowhere/missing.png"), nullptr);
    EXPECT_TRUE(log.contains("nowhere/missing.png"));
}

TEST_F(ImageLoadTest, AsyncLoadCallsBackOnTheMainThreadAfterAFrame)
{
    writeFile(dir_ + "async.png", encodePng(16, 8, [](int, int) { return kBlue; }));
    // Taken before the request so that the callback's thread can be compared with it.
    const std::thread::id mainThread = std::this_thread::get_id();
    int calls = 0;
    Texture2D* got = nullptr;
    std::thread::id calledOn;
    TextureCache::getInstance()->addImageAsync("async.png", [&](Texture2D* texture) {
        ++calls;
        got = texture;
        calledOn = std::this_thread::get_id();
    });
    // This waits for the decoding only. Without it the frame below could run before the worker is
    // done and deliver nothing.
    TextureCache::getInstance()->waitForQueue();
    EXPECT_EQ(calls, 0) << "decoded on the worker; the upload waits for the main thread";
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("async.png"), nullptr);
    Director::getInstance()->mainLoop(1.f / 60.f);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(calledOn, mainThread);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getPixelsWide(), 16);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("async.png"), got);

    // Cached now: the callback comes at once with the same texture.
    Texture2D* again = nullptr;
    TextureCache::getInstance()->addImageAsync("async.png", [&](Texture2D* texture) { again = texture; });
    EXPECT_EQ(again, got);
}

TEST_F(ImageLoadTest, AsyncFailuresCallBackWithNullInRequestOrder)
{
    // The first 100 bytes keep the signature and header but only a small part of the noise, so
    // decoding starts and then fails.
    writeFile(dir_ + "broken.png", truncated(encodePng(32, 32, noise), 100));
    writeFile(dir_ + "fine.png", encodePng(2, 2, [](int, int) { return kRed; }));
    LogCapture log;
    std::vector<std::string> order;
    std::vector<Texture2D*> results;
    // A missing file, a damaged one and a good one: the failures must keep their place in the
    // queue and not overtake or drop the load behind them.
    for (const char* name : {"missing_async.png", "broken.png", "fine.png"}) {
        // name is captured by value because the callbacks run in mainLoop(), after the loop
        // variable is gone. The two vectors outlive that call, so references are enough.
        TextureCache::getInstance()->addImageAsync(name, [&order, &results, name](Texture2D* texture) {
            order.push_back(name);
            results.push_back(texture);
        });
    }
    TextureCache::getInstance()->waitForQueue();
    Director::getInstance()->mainLoop(1.f / 60.f);
    // A fatal check, because the indexing below needs three results; each callback adds one entry
    // to both vectors.
    ASSERT_EQ(order, (std::vector<std::string>{"missing_async.png", "broken.png", "fine.png"}));
    EXPECT_EQ(results[0], nullptr);
    EXPECT_EQ(results[1], nullptr);
    EXPECT_NE(results[2], nullptr);
    EXPECT_TRUE(log.contains("missing_async.png"));
    EXPECT_TRUE(log.contains("broken.png"));
}

TEST_F(ImageLoadTest, PendingCompletionDroppedByAResetIsHarmless)
{
    // Run under the sanitizers, this shows the decoded image of a dropped completion is freed.
    writeFile(dir_ + "dropped.png", encodePng(8, 8, noise));
    bool called = false;
    TextureCache::getInstance()->addImageAsync("dropped.png", [&](Texture2D*) { called = true; });
    TextureCache::getInstance()->waitForQueue();
    // The reset falls between the end of decoding and the frame that would have delivered the
    // result. The callback must then stay silent and the cache must stay empty.
    Director::getInstance()->resetForTests();
    Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_FALSE(called);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("dropped.png"), nullptr);
}

TEST_F(ImageLoadTest, DecodingRunsOnManyThreadsAtOnce)
{
    const std::vector<uint8_t> png = encodePng(48, 48, noise);
    const std::vector<uint8_t> bad = truncated(png, png.size() / 3);
    std::vector<std::thread> threads;
    // One counter per thread, so the threads write to separate ints and need no lock.
    std::vector<int> ok(8, 0);
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while threads are running. The rest
        // is shared by reference and stays valid until the joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                Image image;
                // Good and cut pictures alternate, and neighbouring threads start on opposite
                // ones. Over 20 rounds each thread decodes 10 good files, which is the count
                // expected at the end; thread 0 gets them at i = 1, 3, ... 19.
                const std::vector<uint8_t>& bytes = (i + t) % 2 ? png : bad;
                if (image.initWithImageData(bytes.data(), bytes.size(), "threaded")) ++ok[static_cast<size_t>(t)];
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(ok[static_cast<size_t>(t)], 10);
}

TEST_F(ImageLoadTest, RemoveTextureForgetsTheKey)
{
    writeFile(dir_ + "gone.png", encodePng(2, 2, [](int, int) { return kRed; }));
    Texture2D* texture = TextureCache::getInstance()->addImage("gone.png");
    ASSERT_NE(texture, nullptr);
    // This reference keeps the texture alive once the cache drops its own, so the count can still
    // be read. A count of 1 afterwards means only the test holds it.
    texture->retain();
    TextureCache::getInstance()->removeTexture(texture);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("gone.png"), nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
    // The file is still on disk, so the name loads again after removal. The second removal goes by
    // key to cover the other way out of the cache.
    ASSERT_NE(TextureCache::getInstance()->addImage("gone.png"), nullptr);
    TextureCache::getInstance()->removeTextureForKey("gone.png");
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("gone.png"), nullptr);
}

TEST_F(ImageLoadTest, ScreenshotIsTopRowFirst)
{
    Sprite* marker = Sprite::createWithTexture(solidTexture(100, 50, kRed));
    // With the anchor at its top-left corner, the sprite covers x from 0 to 100 and y from 670 to
    // 720.
    marker->setAnchorPoint(Vec2(0, 1));
    marker->setPosition(Vec2(0, 720)); // the top-left corner of the screen
    scene_->addChild(marker);
    frame();
    const std::string path = dir_ + "shot.png";
    ASSERT_TRUE(view_->saveScreenshot(path));
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(path));
    ASSERT_EQ(shot.getWidth(), WIDTH);
    ASSERT_EQ(shot.getHeight(), HEIGHT);
    // The first bytes of the decoded file are the top-left pixel. In a picture saved upside down
    // the marker would be in the last row, and both colour checks would fail.
    const uint8_t* topLeft = shot.getData();
    EXPECT_TRUE(near(Color4B(topLeft[0], topLeft[1], topLeft[2], topLeft[3]), kRed));
    // Skips 719 rows of 1200 * 4 bytes to reach the first pixel of the last row.
    const uint8_t* bottomLeft = shot.getData() + static_cast<size_t>(HEIGHT - 1) * WIDTH * 4;
    EXPECT_TRUE(near(Color4B(bottomLeft[0], bottomLeft[1], bottomLeft[2], bottomLeft[3]), kBlack));
}

} // namespace

namespace {

TEST(ImageDecodeLimits, SideAndPixelCountAreCheckedPerCaller)
{
    const auto red = [](int, int) { return kRed; };
    // 2049 is one past the side allowed by NETWORK_LIMITS but well inside the default limit, so
    // the same bytes pass or fail by the caller's choice alone.
    const std::vector<uint8_t> wide = encodePng(2049, 1, red);
    LogCapture log;
    Image image;
    EXPECT_TRUE(image.initWithImageData(wide.data(), wide.size(), "wide"));
    // The same Image is used again on purpose: the refused call must also clear the pixels left by
    // the successful one before it.
    EXPECT_FALSE(image.initWithImageData(wide.data(), wide.size(), "wide", Image::NETWORK_LIMITS));
    EXPECT_EQ(image.getDataLen(), 0u);
    EXPECT_TRUE(log.contains("'wide': size 2049 x 1 outside 1..2048"));

    // Side at most 64 and at most 1000 pixels in total. A 40 x 40 picture passes the side check
    // but has 1600 pixels, while 40 x 25 hits the total exactly and is accepted.
    const Image::DecodeLimits small{64, 1000};
    const std::vector<uint8_t> square = encodePng(40, 40, red);
    const std::vector<uint8_t> strip = encodePng(40, 25, red);
    // The JPEG has the same size as the square PNG, so the pixel limit is shown to hold for both
    // formats.
    const std::vector<uint8_t> photo = encodeJpeg(40, 40, kRed);
    EXPECT_FALSE(image.initWithImageData(square.data(), square.size(), "square", small)) << "1600 pixels";
    EXPECT_FALSE(image.initWithImageData(photo.data(), photo.size(), "photo", small)) << "1600 pixels";
    EXPECT_TRUE(log.contains("over 1000 pixels"));
    ASSERT_TRUE(image.initWithImageData(strip.data(), strip.size(), "strip", small)) << "exactly 1000 pixels";
    EXPECT_EQ(image.getWidth() * image.getHeight(), 1000);
}

} // namespace
