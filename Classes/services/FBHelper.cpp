#include "services/FBHelper.h"

#include "services/BridgeCall.h"
#include "services/FBDelegate.h"
#include "services/FBLikeDelegate.h"
#include "services/FBSendScoreDelegate.h"

namespace {

const char* const kFb = "com/games/helper/fb/FBHelper";

} // namespace

FBHelper* FBHelper::mInstance = nullptr;

FBHelper* FBHelper::getInstance()
{
    if (!mInstance) mInstance = new FBHelper();
    return mInstance;
}

bool FBHelper::isLogin() { return BridgeCall::callBool(kFb, "isLogin", "()Z", "isLogin"); }

void FBHelper::login(FBDelegate* delegate)
{
    if (!delegate) return;
    mLoginPending = true;
    mLoginDelegate = delegate;
    BridgeCall::callVoid(kFb, "login", "()V", "login");
}

void FBHelper::appInvite(FBInviteFriendDelegate* delegate)
{
    mInviteDelegate = delegate;
    BridgeCall::callVoid(kFb, "appInvite", "()V", "appInvite");
}

void FBHelper::gameInvite(FBInviteFriendDelegate* delegate)
{
    mInviteDelegate = delegate;
    BridgeCall::callVoid(kFb, "gameInvite", "()V", "gameInvite");
}

void FBHelper::gameChallenge(const std::string& first, const std::string& second, int number)
{
    BridgeCall::callVoid(kFb, "gameChallenge", "(Ljava/lang/String;Ljava/lang/String;I)V", "gameChallenge", first,
                         second, number);
}

void FBHelper::getScores(FBgetScoreDelegate* delegate)
{
    if (!delegate) return;
    mScoreDelegate = delegate;
    BridgeCall::callVoid(kFb, "getScores", "()V", "getScores");
}

void FBHelper::submitScore(int score, FBSendScoreDelegate* delegate)
{
    mSendScoreDelegate = delegate;
    BridgeCall::callVoid(kFb, "submitScore", "(I)V", "submitScore", score);
}

void FBHelper::likeFB(bool like, const std::string& url, FBLikeDelegate* delegate)
{
    mLikeDelegate = delegate;
    BridgeCall::callVoid(kFb, "likeFB", "(ZLjava/lang/String;)V", "likeFB", like, url);
}

void FBHelper::logEvent(const std::string& name)
{
    BridgeCall::callVoid(kFb, "logEvent", "(Ljava/lang/String;)V", "logEvent", name);
}

void FBHelper::logViewContent(const std::string& a, const std::string& b, const std::string& c)
{
    BridgeCall::callVoid(kFb, "logViewContent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                         "logViewContent", a, b, c);
}

void FBHelper::logPurchased(int amount, const std::string& a, const std::string& b)
{
    BridgeCall::callVoid(kFb, "logPurchased", "(ILjava/lang/String;Ljava/lang/String;)V", "logPurchased", amount, a,
                         b);
}

void FBHelper::submitAchievement(const std::string&) {}

void FBHelper::onLogin(int status, const std::string& s1, const std::string& s2, const std::string& s3,
                       const std::string& s4)
{
    mLoginPending = false;
    if (mLoginDelegate) mLoginDelegate->onLoginFb(status, s1, s2, s3, s4);
}

void FBHelper::onLikeFB(bool liked)
{
    if (mLikeDelegate) mLikeDelegate->onLike(liked);
}

void FBHelper::resetForTests()
{
    mLikeDelegate = nullptr;
    mScoreDelegate = nullptr;
    mLoginDelegate = nullptr;
    mSendScoreDelegate = nullptr;
    mInviteDelegate = nullptr;
    mLoginPending = false;
}
