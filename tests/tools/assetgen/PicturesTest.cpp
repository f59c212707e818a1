// The generated pictures carry no text: text is the one thing whose pixels depend on the font, so every picture
// of the default run is painted with two different faces (and with none) and must come out the same. The names
// switch, which paints text on purpose, must change them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageCatalog.h"
#include "ImagePainter.h"
#include "TestEnv.h"

using namespace assetgen;

namespace {

std::string font(const char* file) { return testenv::binaryDir() + "assets/fonts/" + file; }

bool blank(const Canvas& c)
{
    for (size_t i = 3; i < c.pixels().size(); i += 4)
        if (c.pixels()[i] != 0) return false;
    return true;
}

class PicturesTest : public ::testing::Test {
protected:
    // Two faces of different shapes and widths: a sans and a wide bold one.
    TextPainter sans_{font("UTM Helve.ttf")};
    TextPainter bold_{font("UTM BanqueB.ttf")};
    TextPainter none_{""};

    void SetUp() override
    {
        ASSERT_TRUE(sans_.ok()) << font("UTM Helve.ttf");
        ASSERT_TRUE(bold_.ok()) << font("UTM BanqueB.ttf");
    }
};

TEST_F(PicturesTest, TheDefaultRunPaintsTheSamePicturesWhateverTheFontThatIsNoText)
{
    ASSERT_EQ(imageCatalog().size(), 180u);
    for (const ImageSpec& item : imageCatalog()) {
        SCOPED_TRACE(item.path);
        const Canvas withSans = paintImage(item, sans_, false);
        EXPECT_EQ(withSans.width(), item.width);
        EXPECT_EQ(withSans.height(), item.height);
        EXPECT_TRUE(withSans.pixels() == paintImage(item, bold_, false).pixels()) << "text in another face";
        EXPECT_TRUE(withSans.pixels() == paintImage(item, none_, false).pixels()) << "text needs a face";
        if (item.style != Style::Clear) {
            EXPECT_FALSE(blank(withSans)) << "an empty picture";
        }
    }
}

TEST_F(PicturesTest, TheNamesSwitchWritesEachPicturesNameOnIt)
{
    for (const ImageSpec& item : imageCatalog()) {
        // A name needs room: below 48 pixels across no name fits at a readable size.
        if (item.width < 48 || item.height < 16) continue;
        SCOPED_TRACE(item.path);
        const Canvas named = paintImage(item, sans_, true);
        EXPECT_FALSE(named.pixels() == paintImage(item, sans_, false).pixels()) << "no name painted";
        EXPECT_FALSE(named.pixels() == paintImage(item, bold_, true).pixels()) << "the name is not text";
    }
}

} // namespace
