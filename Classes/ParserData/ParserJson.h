#pragma once

#include <rapidjson/document.h>

#include "engine/base/Vector.h"

class ScoreModel;

/// Readers of JSON answers. Nothing throws: text that does not parse logs "Parse Err".
class ParserJson {
public:
    /// The value's text when it is a string; "" for null, absent members and every other kind.
    static std::string getString(const rapidjson::Value& value);
    /// A member's text as getString, "" when `object` is not an object or has no such member.
    static std::string getString(const rapidjson::Value& object, const char* member);
    /// One ScoreModel per element of a root array ("score", "user"."name", "user"."id"); empty otherwise.
    static engine::Vector<ScoreModel*> getListScore(const char* text);
    /// The integer member "status" of the root object; -1 on a parse error or a missing or mistyped status.
    static int getStatusSendCard(const char* text);
};
