#include "services/GameHelper.h"

#include <jni.h>

#include <cctype>
#include <vector>

#include "engine/base/Log.h"
#include "services/BridgeCall.h"
#include "services/SendSMSDelegate.h"

namespace {
constexpr const char* kTag = "GameHelper";
constexpr const char* kGame = "com/games/helper/game/GameHelper";
constexpr const char* kGG = "com/games/helper/game/GGHelper";

std::string lowered(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

SendSMSDelegate* GameHelper::mDelegate = nullptr;

bool GameHelper::isOpenableLink(const std::string& url)
{
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon + 3 >= url.size()) return false;
    const std::string scheme = lowered(url.substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    for (size_t i = colon + 3; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

void GameHelper::openWeb(const std::string& url)
{
    if (!isOpenableLink(url)) {
        ENGINE_LOGW(kTag, "openWeb: refused link '%s' (only http, https and store links open)", url.c_str());
        return;
    }
    BridgeCall::callVoid(kGame, "openWeb", "(Ljava/lang/String;)V", "openWeb", url);
}

void GameHelper::gotoStore(const std::string& link)
{
    BridgeCall::callVoid(kGame, "gotoStore", "(Ljava/lang/String;)V", "gotoStore", link);
}

void GameHelper::rate() { BridgeCall::callVoid(kGame, "rate", "()V", "linkToStore"); }

void GameHelper::sendSms(const std::string& number, const std::string& text, SendSMSDelegate* delegate)
{
    mDelegate = delegate;
    BridgeCall::callVoid(kGame, "sendSms", "(Ljava/lang/String;Ljava/lang/String;)V", "sendSms", number, text);
}

void GameHelper::callPhone(const std::string& number)
{
    BridgeCall::callVoid(kGame, "callPhone", "(Ljava/lang/String;)V", "callPhone", number);
}

void GameHelper::shareApp(const std::string&, const std::string&)
{
    BridgeCall::callVoid(kGame, "shareApp", "()V", "share");
}

void GameHelper::shareImg(const std::string& first, const std::string& second)
{
    BridgeCall::callVoid(kGame, "shareImg", "(Ljava/lang/String;Ljava/lang/String;)V", "shareImg", first, second);
}

void GameHelper::submitScore(int score, const std::string& board)
{
    BridgeCall::callVoid(kGG, "submitScore", "(ILjava/lang/String;)V", "submitScoreGG", score, board);
}

void GameHelper::showLeaderBoard(const std::string& board)
{
    BridgeCall::callVoid(kGG, "showLeaderBoard", "(Ljava/lang/String;)V", "showLeaderBoard", board);
}

bool GameHelper::checkInstallStep1(const std::string& scheme)
{
    return BridgeCall::callBool(kGame, "checkInstallStep1", "(Ljava/lang/String;)Z", "checkInstallStep1", scheme);
}

bool GameHelper::checkInstallStep2(const std::string& scheme)
{
    return BridgeCall::callBool(kGame, "checkInstallStep2", "(Ljava/lang/String;)Z", "checkInstallStep2", scheme);
}

void GameHelper::reSizeImg(const unsigned char* data, int length, const std::string& path, int width, int height)
{
    std::vector<uint8_t> bytes;
    if (data && length > 0) bytes.assign(data, data + length);
    if (length < 0) ENGINE_LOGW(kTag, "reSizeImg: negative length %d for '%s' sent as 0", length, path.c_str());
    const int sent = static_cast<int>(bytes.size());
    BridgeCall::callVoid(kGame, "reSizeImg", "([BILjava/lang/String;II)V", "reSizeImg", bytes, sent, path, width,
                         height);
}

void GameHelper::reSizeImg(const std::string& path, int width, int height)
{
    BridgeCall::callVoid(kGame, "reSizeImg", "(Ljava/lang/String;II)V", "reSizeImg", path, width, height);
}

void GameHelper::onChangeNetwork(int) {}

void GameHelper::onSendSms(int result)
{
    if (mDelegate) mDelegate->onSendSMS(result);
}

void GameHelper::clearDelegate(SendSMSDelegate* delegate)
{
    if (delegate && mDelegate == delegate) mDelegate = nullptr;
}

extern "C" {

JNIEXPORT void JNICALL Java_com_games_helper_game_GameHelper_onSendSms(JNIEnv*, jclass, jint result)
{
    ENGINE_LOGI(kTag, "Adv: _onSendSms0");
    const int r = result;
    BridgeCall::toMainThread([r] { GameHelper::onSendSms(r); });
}

JNIEXPORT void JNICALL Java_com_games_helper_game_GameHelper_setTimeSubmit(JNIEnv*, jclass, jlong)
{
    ENGINE_LOGI(kTag, "Adv: _setTimeSubmit");
}

JNIEXPORT void JNICALL Java_com_games_helper_game_GameHelper_onChangeNetwork(JNIEnv*, jclass, jint state)
{
    ENGINE_LOGI(kTag, "METHOD_GAME: onChangeNetwork");
    const int s = state;
    BridgeCall::toMainThread([s] { GameHelper::onChangeNetwork(s); });
}

} // extern "C"
