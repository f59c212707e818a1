#include <rapidjson/document.h>

#include "ParserData/ParserJson.h"
#include "engine/base/Log.h"
#include "services/IAVN.h"

namespace {

const char* const TAG = "IAVN";

int intMember(const rapidjson::Value& object, const char* name, int fallback)
{
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

bool parse(rapidjson::Document* document, const char* text)
{
    if (!ParserJson::parse(document, text)) {
        ENGINE_LOGE(TAG, "Parse Err");
        return false;
    }
    return true;
}

/// "status", "amount", "message" and the id member of a status answer. A root that is no object, or a status
/// that is missing or not an integer, reads as unreadable (-2), as text that does not parse does.
ResultCheck readResult(const char* text, const char* idMember)
{
    ResultCheck result;
    rapidjson::Document document;
    if (!parse(&document, text) || !document.IsObject()) return result;
    auto status = document.FindMember("status");
    if (status == document.MemberEnd() || !status->value.IsInt()) return result;
    result.status = status->value.GetInt();
    result.amount = intMember(document, "amount", 0);
    result.message = ParserJson::getString(document, "message");
    result.sessionid = ParserJson::getString(document, idMember);
    return result;
}

} // namespace

std::vector<Syntax> IAVN::getListSyntax(const char* text)
{
    std::vector<Syntax> list;
    rapidjson::Document document;
    if (!parse(&document, text) || !document.IsObject()) return list;
    auto it = document.FindMember("list");
    if (it == document.MemberEnd() || !it->value.IsArray()) return list;
    for (const rapidjson::Value& element : it->value.GetArray()) {
        Syntax syntax;
        syntax.syntax = ParserJson::getString(element, "syntax");
        syntax.headnumber = intMember(element, "headnumber", 0);
        list.push_back(syntax);
    }
    return list;
}

ResultCheck IAVN::getStatusBuy(const char* text) { return readResult(text, "sessionid"); }

ResultCheck IAVN::getStatusReg(const char* text)
{
    ResultCheck result = readResult(text, "sessionid");
    if (result.status == -2) return result;
    rapidjson::Document document;
    document.Parse(text);
    result.phonenumber = ParserJson::getString(document, "phonenumber");
    return result;
}

ResultCheck IAVN::getStatussendPlusBuy(const char* text) { return readResult(text, "tranid"); }

int IAVN::getStatusSendCard(const char* text)
{
    bool readable = false;
    const int status = readCardStatus(text, &readable);
    return readable ? status : -1;
}

int IAVN::readCardStatus(const char* text, bool* readable)
{
    rapidjson::Document document;
    *readable = false;
    if (!parse(&document, text) || !document.IsObject()) return -1;
    auto it = document.FindMember("status");
    if (it == document.MemberEnd() || !it->value.IsInt()) return -1;
    *readable = true;
    return it->value.GetInt();
}
