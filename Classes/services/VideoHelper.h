#pragma once

/// Bridge to the Java video player "com/games/helper/video/VideoHelper". One instance, made on first use; it
/// has no state and its event handlers do nothing.
class VideoHelper {
public:
    static VideoHelper* getInstance();

    static void initVideo();
    static void setVisibleBtClose(bool visible);
    static void setEnableRotate(bool enable);
    static void setFullScreen(bool full);
    static void showProgress(bool show);
    static void showBtClose() {}
    static bool isShowBtClose() { return false; }

    void onClickClose() {}
    void onRotateToland() {}
    void onRotateToport() {}
    void onClickFull(bool) {}

private:
    VideoHelper() = default;
    static VideoHelper* mInstance;
};
