/*
 * Turns script text into steps sorted by frame, plus an optional starting store. load reads a file
 * and hands its text to parse, which passes each line with its number, counted from 1, to
 * parseLine. The first bad line ends the parse with no script at all. Helpers below parse return
 * false on failure, the message is built in fail, and load puts the path in front of it.
 */
#include "InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "utils/StringUtil.h"

namespace harness {

namespace {

// Frames beyond this cannot be reached by any run the harness allows (a day at 60 frames a second).
constexpr long kMaxFrame = 60L * 60 * 60 * 24;

// Matches the whole word, case included; on no match *out keeps its old value.
bool parseButton(const std::string& word, Button* out)
{
    static const struct {
        const char* name;
        Button button;
    } kNames[] = {{"left", Button::Left},   {"right", Button::Right}, {"jump", Button::Jump},
                  {"shoot", Button::Shoot}, {"auto", Button::AutoShoot}, {"pause", Button::Pause},
                  {"buy", Button::Buy},     {"video", Button::Video}, {"back", Button::Back},
                  {"continue", Button::Continue}};
    for (const auto& entry : kNames) {
        if (word == entry.name) {
            *out = entry.button;
            return true;
        }
    }
    return false;
}

// Always returns false, so a caller can record the message and leave in one return statement.
bool fail(std::string* error, int line, const std::string& why)
{
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// A whole decimal number within [low, high].
bool parseBounded(const std::string& text, long low, long high, int* out)
{
    // Callers pass bounds of at most 1000000000, so an accepted value fits an int and the cast
    // loses nothing.
    long long value = 0;
    if (!StringUtil::parseInteger(text, low, high, &value)) return false;
    *out = static_cast<int>(value);
    return true;
}

bool parseStore(std::istringstream& in, int number, std::optional<StoreStart>* store, std::string* error)
{
    // A second store line is refused even when it repeats the same values.
    if (store->has_value()) return fail(error, number, "a second store line");
    const char* const usage = "expected 'store coins <n> lives <0-3> weapons <F> <L> <M> <A> <R> <B>'";
    // Filled locally and copied out only after the last check, so a line that fails halfway leaves
    // the script's store unset.
    StoreStart start;
    std::string word, value, extra;
    if (!(in >> word >> value) || word != "coins" || !parseBounded(value, 0, 1000000000L, &start.coins))
        return fail(error, number, usage);
    if (!(in >> word >> value) || word != "lives" || !parseBounded(value, 0, 3, &start.lives))
        return fail(error, number, usage);
    if (!(in >> word) || word != "weapons") return fail(error, number, usage);
    // Takes exactly six levels: a missing one fails here, a seventh is caught as extra text below.
    for (int& level : start.weapons) {
        if (!(in >> value) || !parseBounded(value, 1, 4, &level)) return fail(error, number, usage);
    }
    if (in >> extra) return fail(error, number, "unexpected '" + extra + "'");
    *store = start;
    return true;
}

bool parseLine(const std::string& raw, int number, InputScript* script, std::string* error)
{
    // Without a '#', find gives npos and substr keeps the whole line.
    const std::string text = raw.substr(0, raw.find('#'));
    std::istringstream in(text);
    std::string frameText, action, button, extra;
    if (!(in >> frameText)) return true; // blank or comment only
    // Must come before the frame is parsed, since this line starts with a word and not a number.
    if (frameText == "store") return parseStore(in, number, &script->store, error);
    std::vector<ScriptStep>* steps = &script->steps;
    if (!(in >> action >> button)) return fail(error, number, "expected '<frame> press|release|tap <button>'");
    std::string statusText;
    // The status is read for answer alone, so in "10 press left 5" the 5 is left over and rejected
    // as unexpected.
    if (action == "answer" && !(in >> statusText)) return fail(error, number, "expected 'answer video <status>'");
    if (in >> extra) return fail(error, number, "unexpected '" + extra + "'");

    long long frame = 0;
    if (!StringUtil::parseInteger(frameText, 0, kMaxFrame, &frame))
        return fail(error, number, "bad frame '" + frameText + "'");
    ScriptStep step;
    step.frame = static_cast<long>(frame);
    if (action == "answer") {
        if (button != "video") return fail(error, number, "only the video is answered, not '" + button + "'");
        if (!parseBounded(statusText, 0, 100, &step.status))
            return fail(error, number, "bad status '" + statusText + "'");
        step.kind = StepKind::AnswerVideo;
        steps->push_back(step);
        return true;
    }
    if (action != "press" && action != "release" && action != "tap")
        return fail(error, number, "expected press or release (or tap, answer), got '" + action + "'");
    if (!parseButton(button, &step.button)) return fail(error, number, "unknown button '" + button + "'");
    step.press = action != "release";
    step.kind = step.press ? StepKind::Press : StepKind::Release;
    steps->push_back(step);
    // "12 tap jump" adds two steps at frame 12, the press pushed above and then this release.
    if (action == "tap") {
        step.press = false;
        step.kind = StepKind::Release;
        steps->push_back(step);
    }
    return true;
}

} // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error)
{
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        if (!parseLine(line, ++number, &script, error)) return std::nullopt;
    }
    // Lines may come in any frame order. Stability keeps a tap's press before its release: "10
    // press left" then "5 tap jump" gives press jump, release jump, press left.
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error)
{
    // A directory opens as a stream that reads nothing: it would pass for an empty script.
    struct stat info {};
    // A failed stat is not reported here; the open below decides whether the path can be read.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        if (error) *error = "cannot read '" + path + "': it is a directory";
        return std::nullopt;
    }
    std::ifstream file(path);
    if (!file) {
        if (error) *error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string why;
    // The message goes to a local string first, so the path can be added and a null error stays
    // allowed.
    std::optional<InputScript> script = parse(text.str(), &why);
    if (!script && error) *error = path + ": " + why;
    return script;
}

bool InputScript::answersVideo() const
{
    for (const ScriptStep& step : steps)
        if (step.kind == StepKind::AnswerVideo) return true;
    return false;
}

// Writes the form parseStore reads; the defaults give "store coins 0 lives 0 weapons 1 1 1 1 1 1".
std::string StoreStart::toLine() const
{
    std::ostringstream line;
    line << "store coins " << coins << " lives " << lives << " weapons";
    for (int level : weapons) line << ' ' << level;
    return line.str();
}

// These words must match the table in parseButton, so that a printed name can be used in a script.
const char* buttonName(Button button)
{
    switch (button) {
    case Button::Left: return "left";
    case Button::Right: return "right";
    case Button::Jump: return "jump";
    case Button::Shoot: return "shoot";
    case Button::AutoShoot: return "auto";
    case Button::Pause: return "pause";
    case Button::Buy: return "buy";
    case Button::Video: return "video";
    case Button::Back: return "back";
    case Button::Continue: return "continue";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

} // namespace harness
