#pragma once

#include <string>

/// Readers of XML text on rapidxml. Each parses a private copy; nothing throws.
class ParserXml {
public:
    /// The first element's direct text read like atoi; -1 when there is no element or the text does not parse.
    static int getUserId(const char* text);
    /// The base64 text decoded, with every "<p>", "</p>" and "<br />" taken out.
    static std::string parDesVideo(const std::string& text);
};
