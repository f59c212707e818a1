// The answers of the social network: invites, scores and the entry points the Java helper calls.
#include <jni.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "ParserData/ParserJson.h"
#include "engine/base/Log.h"
#include "engine/data/UserDefault.h"
#include "services/BridgeCall.h"
#include "services/FBHelper.h"
#include "services/FBInviteFriendDelegate.h"
#include "services/FBSendScoreDelegate.h"
#include "services/FBgetScoreDelegate.h"
#include "services/ScoreModel.h"
#include "utils/StringUtil.h"

namespace {

const char* const kTag = "FBHelper";
const char* const kKeyInvited = "listidfbinvited";
const char* const kKeyMaxScore = "maxscorep";

bool contains(const std::vector<std::string>& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

int intMember(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject()) return 0;
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

const rapidjson::Value& member(const rapidjson::Value& object, const char* name)
{
    static const rapidjson::Value kNull;
    if (!object.IsObject()) return kNull;
    auto it = object.FindMember(name);
    return it != object.MemberEnd() ? it->value : kNull;
}

engine::Vector<ScoreModel*> readScores(const std::string& json)
{
    engine::Vector<ScoreModel*> list;
    rapidjson::Document document;
    if (!ParserJson::parse(&document, json.c_str(), json.size())) {
        ENGINE_LOGI(kTag, "onGetScores 0");
        return list;
    }
    ENGINE_LOGI(kTag, "onGetScores 1");
    const rapidjson::Value& data = member(document, "data");
    if (!data.IsArray()) return list;
    for (const rapidjson::Value& element : data.GetArray()) {
        ScoreModel* model = ScoreModel::create();
        list.pushBack(model);
        model->score = intMember(element, "score");
        const rapidjson::Value& user = member(element, "user");
        model->name = ParserJson::getString(user, "name");
        model->id = ParserJson::getString(user, "id");
    }
    return list;
}

} // namespace

void FBHelper::onGameInvite(const std::string& ids)
{
    if (!mInviteDelegate) return;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::string savedText = store->getStringForKey(kKeyInvited, "");
    const std::vector<std::string> saved = StringUtil::split(savedText, ',');
    std::vector<std::string> fresh;
    for (const std::string& id : StringUtil::split(ids, '|')) {
        if (id.empty() || contains(saved, id) || contains(fresh, id)) continue;
        if (id.find(',') != std::string::npos) {
            ENGINE_LOGW(kTag, "an invited id holding ',' is refused");
            continue;
        }
        fresh.push_back(id);
    }
    if (!fresh.empty()) {
        for (const std::string& id : fresh) savedText += (savedText.empty() ? "" : ",") + id;
        store->setStringForKey(kKeyInvited, savedText);
    }
    mInviteDelegate->onInviteFriends(std::move(fresh));
}

void FBHelper::onSubmitScore(int score)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (score > store->getIntegerForKey(kKeyMaxScore, 0)) store->setIntegerForKey(kKeyMaxScore, score);
    if (mSendScoreDelegate) mSendScoreDelegate->onSendScore(score);
}

// Friends' names and ids are theirs: only the number of entries is logged.
void FBHelper::onGetScores(int status, const std::string& json)
{
    if (!mScoreDelegate) return;
    if (status != 1) {
        mScoreDelegate->onGetLeaderboard(engine::Vector<ScoreModel*>());
        return;
    }
    engine::Vector<ScoreModel*> scores = readScores(json);
    ENGINE_LOGI(kTag, "onGetScores: %zu entries", static_cast<size_t>(scores.size()));
    mScoreDelegate->onGetLeaderboard(scores);
}

namespace {

std::string text(JNIEnv* env, jstring value) { return engine::JniHelper::jstring2string(env, value); }

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_games_helper_fb_FBHelper_onLogin(JNIEnv* env, jclass, jint status, jstring s1,
                                                                jstring s2, jstring s3, jstring s4)
{
    ENGINE_LOGI(kTag, "FaceBookCallback: _onLoginFb");
    const int st = status;
    BridgeCall::toMainThread([st, a = text(env, s1), b = text(env, s2), c = text(env, s3), d = text(env, s4)] {
        FBHelper::getInstance()->onLogin(st, a, b, c, d);
    });
}

JNIEXPORT void JNICALL Java_com_games_helper_fb_FBHelper_onGameinvite(JNIEnv* env, jclass, jstring ids)
{
    ENGINE_LOGI(kTag, "FaceBookCallback: onGameinvite");
    BridgeCall::toMainThread([list = text(env, ids)] { FBHelper::getInstance()->onGameInvite(list); });
}

JNIEXPORT void JNICALL Java_com_games_helper_fb_FBHelper_onGameChallenge(JNIEnv* env, jclass, jstring challenge)
{
    ENGINE_LOGI(kTag, "FaceBookCallback: onGameChallenge");
    (void)text(env, challenge);
}

JNIEXPORT void JNICALL Java_com_games_helper_fb_FBHelper_onAppinvite(JNIEnv*, jclass, jboolean sent)
{
    ENGINE_LOGI(kTag, "FaceBookCallback: onAppinvite");
    const bool s = sent == JNI_TRUE;
    BridgeCall::toMainThread([s] { FBHelper::getInstance()->onAppInvite(s); });
}

JNIEXPORT void JNICALL Java_com_games_helper_fb_FBHelper_onLike(JNIEnv*, jclass, jboolean liked)
{
    ENGINE_LOGI(kTag, "FaceBookCallback: onLikeFB");
    const bool l = liked == JNI_TRUE;
    BridgeCall::toMainThread([l] { FBHelper::getInstance()->onLikeFB(l); });
}

JNIEXPORT void JNICALL Java_com_games_helper_fb_FBHelper_onGetScores(JNIEnv* env, jclass, jint status, jstring json)
{
    ENGINE_LOGI(kTag, "FaceBookCallback: _onGetLeaderboard");
    const int st = status;
    BridgeCall::toMainThread([st, answer = text(env, json)] { FBHelper::getInstance()->onGetScores(st, answer); });
}

JNIEXPORT void JNICALL Java_com_games_helper_fb_FBHelper_onSubmitScore(JNIEnv*, jclass, jint score)
{
    ENGINE_LOGI(kTag, "FaceBookCallback: _onSubmitScore");
    const int s = score;
    BridgeCall::toMainThread([s] { FBHelper::getInstance()->onSubmitScore(s); });
}

} // extern "C"
