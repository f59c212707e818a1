#pragma once

#include <string>

#include "engine/base/Ref.h"

class FBDelegate;
class FBInviteFriendDelegate;
class FBLikeDelegate;
class FBSendScoreDelegate;
class FBgetScoreDelegate;

/// Bridge to the social network's Java helper "com/games/helper/fb/FBHelper". A process-wide singleton made on
/// first use and kept until the process ends. Requests register a delegate of their kind (not owned, never cleared
/// by the bridge: replace it before destroying it); answers arrive on Java threads and act on the main thread at
/// the next frame. Two saved keys: "listidfbinvited" (ids invited so far, joined by ',') and "maxscorep".
class FBHelper : public engine::Ref {
public:
    static FBHelper* getInstance();

    bool isLogin();
    /// A null delegate does nothing at all.
    void login(FBDelegate* delegate);
    void appInvite(FBInviteFriendDelegate* delegate);
    void gameInvite(FBInviteFriendDelegate* delegate);
    void gameChallenge(const std::string& first, const std::string& second, int number);
    /// A null delegate does nothing at all.
    void getScores(FBgetScoreDelegate* delegate);
    void submitScore(int score, FBSendScoreDelegate* delegate);
    void likeFB(bool like, const std::string& url, FBLikeDelegate* delegate);
    void logEvent(const std::string& name);
    void logViewContent(const std::string& a, const std::string& b, const std::string& c);
    void logPurchased(int amount, const std::string& a, const std::string& b);
    /// The Java helper offers no achievement call: the text is dropped.
    void submitAchievement(const std::string& achievement);

    // Answer handlers (main thread).
    void onLogin(int status, const std::string& s1, const std::string& s2, const std::string& s3,
                 const std::string& s4);
    /// `ids` joined by '|'. New ids (whole-field compare with the saved list; duplicates and ids holding ','
    /// skipped) are saved and handed to the invite delegate; without one nothing happens.
    void onGameInvite(const std::string& ids);
    void onGetScores(int status, const std::string& json);
    void onSubmitScore(int score);
    void onLikeFB(bool liked);
    void onAppInvite(bool) {}

    bool isLoginPending() const { return mLoginPending; }
    /// Test harness only: every delegate slot empty and no login pending, as in a new process.
    void resetForTests();

private:
    FBHelper() = default;
    static FBHelper* mInstance;

    FBLikeDelegate* mLikeDelegate = nullptr;
    FBgetScoreDelegate* mScoreDelegate = nullptr;
    FBDelegate* mLoginDelegate = nullptr;
    FBSendScoreDelegate* mSendScoreDelegate = nullptr;
    FBInviteFriendDelegate* mInviteDelegate = nullptr;
    bool mLoginPending = false;
};
