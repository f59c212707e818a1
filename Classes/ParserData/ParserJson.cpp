/*
 * Turns JSON answers into plain values in two stages: parse checks the depth and runs rapidjson,
 * then the member readers look up each field and check its kind. A missing or mistyped field
 * therefore gives a fallback instead of tripping rapidjson's type assertions. Strings are copied
 * out, because the document that owns them ends with the reader.
 */
#include "ParserData/ParserJson.h"

#include <cstring>

#include "ParserData/AnswerNesting.h"
#include "engine/base/Log.h"
#include "engine/data/JsonNesting.h"
#include "services/ScoreModel.h"

namespace {

/// An integer member that fits in an int, else `fallback`.
int intMember(const rapidjson::Value& object, const char* name, int fallback)
{
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(name);
    // IsInt is false for 3.0, "3" and 3000000000, so all of these give the fallback.
    if (it == object.MemberEnd() || !it->value.IsInt()) return fallback;
    return it->value.GetInt();
}

const rapidjson::Value* objectMember(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsObject()) return nullptr;
    // Points into the parsed document, so it is valid only while that document lives unchanged.
    return &it->value;
}

} // namespace

bool ParserJson::parse(rapidjson::Document* document, const char* text, size_t length)
{
    if (!engine::jsonNestingWithin(text, length, MAX_ANSWER_DEPTH)) {
        ENGINE_LOGE("ParserJson", "JSON nested deeper than %d levels; not parsed", MAX_ANSWER_DEPTH);
        return false;
    }
    document->Parse(text, length);
    return !document->HasParseError();
}

bool ParserJson::parse(rapidjson::Document* document, const char* text)
{
    // strlen must not get null; the empty text takes its place and fails as a parse error.
    if (!text) text = "";
    return parse(document, text, std::strlen(text));
}

std::string ParserJson::getString(const rapidjson::Value& value)
{
    if (!value.IsString()) return "";
    return std::string(value.GetString(), value.GetStringLength());
}

std::string ParserJson::getString(const rapidjson::Value& object, const char* member)
{
    if (!object.IsObject()) return "";
    auto it = object.FindMember(member);
    if (it == object.MemberEnd()) return "";
    return getString(it->value);
}

engine::Vector<ScoreModel*> ParserJson::getListScore(const char* text)
{
    engine::Vector<ScoreModel*> list;
    rapidjson::Document document;
    if (!parse(&document, text)) {
        ENGINE_LOGE("ParserJson", "Parse Err");
        return list;
    }
    if (!document.IsArray()) return list;
    for (const rapidjson::Value& element : document.GetArray()) {
        ScoreModel* model = ScoreModel::create();
        // Each element adds a model before its fields are read, so list positions match the array;
        // an element that is not an object still adds one, with score 0.
        list.pushBack(model);
        model->score = intMember(element, "score", 0);
        if (const rapidjson::Value* user = objectMember(element, "user")) {
            model->name = getString(*user, "name");
            model->id = getString(*user, "id");
        }
    }
    return list;
}

int ParserJson::getStatusSendCard(const char* text)
{
    rapidjson::Document document;
    if (!parse(&document, text)) {
        ENGINE_LOGE("ParserJson", "Parse Err");
        return -1;
    }
    return intMember(document, "status", -1);
}
