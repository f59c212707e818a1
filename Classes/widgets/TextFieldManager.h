#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/ui/IMEDelegate.h"

namespace engine {
class Node;
} // namespace engine
class TextFieldLayer;

/// Routes a screen's touches to its input boxes, opens and closes the keyboard, and slides a root node
/// up (and back) so that the focused box stays above the keyboard. The boxes are children of the root.
/// The root and the boxes are not owned: the screen keeps them alive while the manager is used and
/// calls requestRelease() when done. Main thread only.
class TextFieldManager : public engine::Ref, public engine::IMEDelegate {
public:
    /// Tag of the root's slide action.
    static constexpr int kSlideTag = 1;

    static TextFieldManager* create(engine::Node* root);
    ~TextFieldManager() override;

    void keyboardWillShow(engine::IMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(engine::IMEKeyboardNotificationInfo& info) override;
    /// `keyboardTop`: the keyboard's top edge in world space; `duration` in seconds.
    virtual void keyboardWillShowWithH(float keyboardTop, float duration);
    virtual void keyboardWillHideWithH(float keyboardTop, float duration);

    /// Null is ignored.
    void addTextField(TextFieldLayer* box);
    /// A touch in world coordinates; true when it was handled (a box hit, or the focus dropped).
    bool onTouch(const engine::Vec2& point);
    void closeKeyboard();
    void disableTouch();
    void enableTouch();
    /// Forgets the boxes and drops the reference the creator held.
    void requestRelease();
    /// The world-space y `y` (at x 0) in `box`'s own space.
    float getDiffY(engine::Node* box, int y);

    int getCurrent() const { return mCurrent; }
    float getKeyboardTop() const { return mKeyboardTop; }

protected:
    explicit TextFieldManager(engine::Node* root);

private:
    void slideRoot(const engine::Vec2& to, float duration);

    engine::Node* mRoot;
    std::vector<TextFieldLayer*> mFields;
    bool mTouchEnabled = true;
    int mCurrent = -1;
    float mKeyboardTop = 0.f;
    engine::Vec2 mHomePosition;
};
