#include "TextInputFixture.h"
#include "engine/scene/Node.h"
#include "widgets/TextFieldLayer.h"
#include "widgets/TextFieldManager.h"

using engine::Node;
using engine::Size;
using engine::Vec2;
using textinput::kFont;
using textinput::TextInputTest;

namespace {

/// A root with a low box (under the 288-point synthetic keyboard) and a high one, and their manager.
class TextFieldManagerTest : public TextInputTest {
protected:
    void SetUp() override
    {
        TextInputTest::SetUp();
        if (HasFatalFailure()) return;
        root_ = Node::create();
        scene_->addChild(root_);
        low_ = TextFieldLayer::create("low", kFont, 24.f, Size(300, 60));
        high_ = TextFieldLayer::create("high", kFont, 24.f, Size(300, 60));
        ASSERT_TRUE(low_ && high_);
        low_->setPosition(Vec2(100, 50));
        high_->setPosition(Vec2(100, 500));
        root_->addChild(low_);
        root_->addChild(high_);
        manager_ = TextFieldManager::create(root_);
        manager_->retain();
        manager_->addTextField(low_);
        manager_->addTextField(nullptr);
        manager_->addTextField(high_);
    }
    void TearDown() override
    {
        if (manager_) manager_->requestRelease();
        TextInputTest::TearDown();
    }
    float rootY() const { return root_->getPositionY(); }

    Node* root_ = nullptr;
    TextFieldLayer* low_ = nullptr;
    TextFieldLayer* high_ = nullptr;
    TextFieldManager* manager_ = nullptr;
};

TEST_F(TextFieldManagerTest, KeepsTheFocusedBoxAboveTheKeyboard)
{
    // The low box is hidden by the keyboard: the root slides up by the overlap, in the keyboard's time.
    EXPECT_TRUE(manager_->onTouch(Vec2(200, 80)));
    EXPECT_EQ(manager_->getCurrent(), 0);
    EXPECT_TRUE(low_->isFocused());
    EXPECT_TRUE(view_->isIMEKeyboardOpen());
    EXPECT_FLOAT_EQ(manager_->getKeyboardTop(), 288.f);
    frames(6);
    EXPECT_GT(rootY(), 0.f);
    EXPECT_LT(rootY(), 238.f);
    frames(20);
    EXPECT_FLOAT_EQ(rootY(), 238.f);

    // A touch outside every box drops the focus and closes the keyboard; the root goes home.
    EXPECT_TRUE(manager_->onTouch(Vec2(900, 650)));
    EXPECT_EQ(manager_->getCurrent(), -1);
    EXPECT_FALSE(low_->isFocused());
    EXPECT_FALSE(high_->isFocused());
    EXPECT_FALSE(view_->isIMEKeyboardOpen());
    frames(20);
    EXPECT_FLOAT_EQ(rootY(), 0.f);
    EXPECT_FLOAT_EQ(manager_->getKeyboardTop(), 288.f); // kept after hiding

    // The high box is above the keyboard: nothing moves.
    EXPECT_TRUE(manager_->onTouch(Vec2(200, 530)));
    EXPECT_EQ(manager_->getCurrent(), 1);
    frames(20);
    EXPECT_FLOAT_EQ(rootY(), 0.f);

    // Moving the focus down to the low box slides the root up with a margin of 50, in 0.15 s.
    EXPECT_TRUE(manager_->onTouch(Vec2(200, 80)));
    EXPECT_EQ(manager_->getCurrent(), 0);
    EXPECT_FALSE(high_->isFocused());
    EXPECT_TRUE(low_->isFocused());
    EXPECT_TRUE(low_->getTextFieldTTF()->isAttachedWithIME());
    frames(12);
    EXPECT_FLOAT_EQ(rootY(), 288.f);

    // And back up to the high box: the root returns home.
    EXPECT_TRUE(manager_->onTouch(Vec2(200, 500 + 288 + 30)));
    EXPECT_EQ(manager_->getCurrent(), 1);
    frames(12);
    EXPECT_FLOAT_EQ(rootY(), 0.f);
}

TEST_F(TextFieldManagerTest, CloseKeyboardAndDisabledTouches)
{
    EXPECT_TRUE(manager_->onTouch(Vec2(200, 80)));
    frames(6);
    ASSERT_GT(rootY(), 0.f);
    manager_->closeKeyboard();
    EXPECT_FLOAT_EQ(rootY(), 0.f); // at once
    EXPECT_EQ(manager_->getCurrent(), -1);
    EXPECT_FALSE(low_->isFocused());
    EXPECT_FALSE(view_->isIMEKeyboardOpen());
    frames(20);
    EXPECT_FLOAT_EQ(rootY(), 0.f);

    manager_->disableTouch();
    EXPECT_FALSE(manager_->onTouch(Vec2(200, 80)));
    EXPECT_FALSE(low_->isFocused());
    manager_->keyboardWillShowWithH(400.f, 0.1f);
    EXPECT_FLOAT_EQ(manager_->getKeyboardTop(), 288.f);
    manager_->enableTouch();
    EXPECT_TRUE(manager_->onTouch(Vec2(200, 80)));
    manager_->keyboardWillHideWithH(0.f, 0.f);
    frames(2);
    EXPECT_FLOAT_EQ(rootY(), 0.f);
}

TEST_F(TextFieldManagerTest, AMissTouchesNoBoxAndIsNotHandled)
{
    EXPECT_FALSE(manager_->onTouch(Vec2(900, 650)));
    EXPECT_FALSE(view_->isIMEKeyboardOpen());
    EXPECT_FLOAT_EQ(manager_->getDiffY(low_, 288), 238.f);
}

} // namespace
