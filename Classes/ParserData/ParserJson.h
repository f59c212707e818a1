#pragma once

#include <rapidjson/document.h>

#include "engine/base/Vector.h"

class ScoreModel;

/// Readers of JSON answers. Nothing throws: text that does not parse logs "Parse Err".
class ParserJson {
public:
    /// Parses `length` bytes of `text` into `document`. False when the text does not parse, or nests deeper
    /// than MAX_ANSWER_DEPTH (logged, and never handed to rapidjson, whose parser recurses). Every reader of
    /// outside JSON parses through it.
    static bool parse(rapidjson::Document* document, const char* text, size_t length);
    /// The same for a C string; null reads as "".
    static bool parse(rapidjson::Document* document, const char* text);
    /// The value's text when it is a string; "" for null, absent members and every other kind.
    static std::string getString(const rapidjson::Value& value);
    /// A member's text as getString, "" when `object` is not an object or has no such member.
    static std::string getString(const rapidjson::Value& object, const char* member);
    /// One ScoreModel per element of a root array ("score", "user"."name", "user"."id"); empty otherwise.
    static engine::Vector<ScoreModel*> getListScore(const char* text);
    /// The integer member "status" of the root object; -1 on a parse error or a missing or mistyped status.
    static int getStatusSendCard(const char* text);
};
