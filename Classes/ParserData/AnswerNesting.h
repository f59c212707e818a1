#pragma once

/// How deep a JSON or XML answer from outside may nest (arrays and objects, or elements). Answers nest a few
/// levels; the readers refuse deeper text before their recursive parsers run into it, as for unreadable text.
constexpr int MAX_ANSWER_DEPTH = 64;
