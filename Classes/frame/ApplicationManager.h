#pragma once

#include <string>

#include "engine/base/Vector.h"
#include "engine/scene/Scene.h"

class BaseDialog;
class BaseScreen;
class BaseLayer;
class MyTexture;

/// The scene that carries the whole user interface: a stack of screens (only the top one has a layer in
/// the scene, at z-order 0), a stack of dialogs (z-order 1000) over a dim overlay (z-order 999, tag 7658),
/// the input focus, and a 0.01 s update handed to the current screen. Also the optional slide switches and
/// a most-recent-first list of downloaded picture textures.
///
/// Ownership: both stacks retain their entries; an entry the stacks drop is autoreleased, so it lives to the
/// end of the frame and a screen or dialog may finish or dismiss itself from its own code. Main thread only.
class ApplicationManager : public engine::Scene {
public:
    static constexpr int kTagDimOverlay = 7658;
    static constexpr int kZOrderScreen = 0;
    static constexpr int kZOrderDimOverlay = 999;
    static constexpr int kZOrderDialog = 1000;

    ~ApplicationManager() override;

    /// The current screen's onUpdate(dt), if there is a current screen.
    void update(float dt) override;

    /// Push and show at once.
    void switchScreen(BaseScreen* screen);
    /// Push with the slide.
    void switchScreenWithAni(BaseScreen* screen);
    /// Push; aniType -1 shows at once, otherwise the layers slide; onCreate runs when callOnCreate.
    void switchScreenWithAni(BaseScreen* screen, int aniType, bool callOnCreate);
    /// Brings a screen to the top: pushed when absent, re-pushed without onCreate when below.
    void bringScreen(BaseScreen* screen);
    /// Pops the top screen and rebuilds the one below.
    void finishCurrentScreen();
    /// The current screen: disabled, then popped. A lower one: onDestroy, then dropped. Absent: nothing.
    void finishScreen(BaseScreen* screen);
    /// finishScreen on every screen below the top, from the one just below the top down.
    void finishOtherCurr();
    /// Drops a screen below the top without any callback. The current screen is refused (logged): its layer
    /// and the focus would be left pointing at a screen about to be freed.
    void removeScreen(BaseScreen* screen);

    /// Pushes a dialog; `dim` adds the overlay when none is there.
    virtual void addDialog(BaseDialog* dialog, bool dim);
    /// Removes a dialog from the scene and the stack; removing the top hands the focus down.
    virtual void removeDialog(BaseDialog* dialog);
    /// removeDialog of the scene's child with `tag` when it is a dialog and the dialog stack is not empty.
    virtual void removeDialogByTag(int tag);
    bool isShowpop() const { return !mListDialog.empty(); }

    /// The back key at scene level: closes a cancellable top dialog that has the focus, or pops the top
    /// screen when it is armed and not the bottom one.
    void onBackPress();
    void finishApp();
    void onShowHintExit();
    void addtrans();
    void removeTrans();

    void endAniHide(engine::Node* layer);
    void endAniShow(BaseScreen* screen);
    void endAniFinish();

    /// Records a downloaded picture at the front of the list (an older entry of the same id is dropped).
    void addListRemove(int id, const std::string& url);
    /// Removes every listed texture from the texture cache and empties the list.
    void clearListRemove();
    /// Keeps the 50 most recent entries; older textures leave the texture cache.
    void removeOldUnuser();
    /// The picture cache file of `url`, as the picture queue names it.
    static std::string pictureCachePath(const std::string& url);

    BaseScreen* getCurrentScreen() const { return mCurrentScreen; }
    engine::Node* getFocus() const { return mFocus; }
    const engine::Vector<BaseScreen*>& getScreens() const { return mListScreen; }
    const engine::Vector<BaseDialog*>& getDialogs() const { return mListDialog; }
    const engine::Vector<MyTexture*>& getTextures() const { return mListTexture; }
    /// Calls of update() so far; the launcher reports it.
    unsigned long getUpdateCount() const { return mUpdateCount; }

protected:
    ApplicationManager();

    BaseScreen* mCurrentScreen = nullptr;
    engine::Vector<BaseDialog*> mListDialog;
    engine::Vector<BaseScreen*> mListScreen;
    engine::Vector<BaseScreen*> mListHiding;
    engine::Vector<BaseScreen*> mListFinishing;
    engine::Node* mFocus = nullptr;
    engine::Vector<MyTexture*> mListTexture;

private:
    /// Remove with clean-up; the layer's exit runs the screen's onDesTroyLayer.
    void removeLayer(BaseLayer* layer);
    /// Frees, at the next frame, the textures only the cache still holds (those of a screen that went).
    static void releaseUnusedTextures();
    template <typename T>
    static void dropLater(engine::Vector<T*>& list, size_t index);
    void stopPictureQueue();

    unsigned long mUpdateCount = 0;
};
