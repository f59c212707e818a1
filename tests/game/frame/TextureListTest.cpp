/*
 * Checks the app's picture list: how entries are ordered and replaced, how a web address becomes a
 * cache path, and how the list is trimmed to 50 and emptied.
 */
#include <string>

#include "FrameTestEnv.h"
#include "frame/AppManager.h"
#include "frame/MyTexture.h"

namespace {

using TextureListTest = FrameTest;

TEST_F(TextureListTest, NewestFirstOneEntryPerIdAndTheCachePathOfTheUrl)
{
    app_->addListRemove(1, "http://pics/a.png");
    app_->addListRemove(2, "http://pics/b.png");
    app_->addListRemove(1, "???"); // base64 "Pz8/": the '/' is written as '_', which base64 never holds

    const auto& list = app_->getTextures();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(0)->mId, 1);
    EXPECT_EQ(list.at(0)->mPath, writable_ + "cacle_img/Pz8_.png");
    EXPECT_EQ(list.at(1)->mId, 2);
    EXPECT_EQ(list.at(1)->mPath, writable_ + "cacle_img/aHR0cDovL3BpY3MvYi5wbmc=.png");

    app_->clearListRemove();
    EXPECT_TRUE(app_->getTextures().empty());
}

TEST_F(TextureListTest, RemoveOldUnuserKeepsTheFiftyMostRecent)
{
    // Ids 0 to 52 make 53 entries, three more than the list keeps after a trim.
    for (int id = 0; id < 53; ++id) app_->addListRemove(id, "http://pics/" + std::to_string(id));
    app_->removeOldUnuser();
    const auto& list = app_->getTextures();
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list.at(0)->mId, 52);
    EXPECT_EQ(list.at(49)->mId, 3) << "ids 0, 1 and 2 were the oldest";
    // A second trim, at exactly 50 entries, must take nothing more.
    app_->removeOldUnuser();
    EXPECT_EQ(app_->getTextures().size(), 50u);
}

} // namespace
