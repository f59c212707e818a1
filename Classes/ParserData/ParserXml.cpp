/*
 * Reads two kinds of outside text: a user id held in an XML element, and a base64 description with
 * paragraph tags. The id path checks depth before parsing and turns each failure it detects into
 * -1, while the description path works on plain strings without an XML parser.
 */
#include "ParserData/ParserXml.h"

#include <rapidxml.hpp>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ParserData/AnswerNesting.h"
#include "engine/base/Log.h"
#include "engine/data/XmlNesting.h"
#include "utils/Base64.h"

namespace {

/// Removes every occurrence of `tag`, scanning once from left to right.
void removeAll(std::string* text, const std::string& tag)
{
    // The search resumes where the tag was cut, so adjacent tags both go: "<p><p>a" becomes "a".
    size_t pos = 0;
    while ((pos = text->find(tag, pos)) != std::string::npos) text->erase(pos, tag.size());
}

} // namespace

int ParserXml::getUserId(const char* text)
{
    if (!text) return -1;
    const size_t length = std::strlen(text);
    if (!engine::xmlNestingWithin(text, length, MAX_ANSWER_DEPTH)) {
        ENGINE_LOGE("ParserXml", "XML nested too deep");
        return -1;
    }
    // rapidxml writes into the text it parses and needs the closing zero, hence a writable copy of
    // length + 1 bytes. Node values point into it, so it must outlive their use.
    std::vector<char> copy(text, text + length + 1);
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(copy.data());
    } catch (const rapidxml::parse_error& e) {
        ENGINE_LOGE("ParserXml", "Parse Err: %s", e.what());
        return -1;
    }
    const rapidxml::xml_node<char>* element = document.first_node();
    while (element && element->type() != rapidxml::node_element) element = element->next_sibling();
    if (!element) return -1;
    // An element without leading digits gives 0, not -1.
    return std::atoi(element->value());
}

std::string ParserXml::parDesVideo(const std::string& text)
{
    if (text.empty()) return "";
    std::string decoded = base64_decode(text);
    removeAll(&decoded, "<p>");
    removeAll(&decoded, "</p>");
    removeAll(&decoded, "<br />");
    return decoded;
}
