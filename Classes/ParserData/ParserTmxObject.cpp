// One level object's entries to an ObjectGame record.
#include <cmath>
#include <cstdlib>

#include "ParserData/ParserTmx.h"
#include "engine/base/Log.h"
#include "engine/data/TMXObjectGroup.h"
#include "utils/GameConstants.h"
#include "utils/StringUtil.h"

namespace {
constexpr const char* kTag = "ParserTmx";

/// "0" and "false" are false, any other text (also empty text) true; a missing entry false.
bool readBool(const engine::TMXObject& object, const std::string& key)
{
    auto it = object.values.find(key);
    if (it == object.values.end()) return false;
    return it->second != "0" && it->second != "false";
}

/// A leg "x,y" in tiles into `leg`; empty text leaves it. A text without its second field is read with
/// that field 0, and logged: the level is not valid but the run goes on.
void readLeg(const engine::TMXObject& object, const std::string& key, const std::string& source, engine::Vec2& leg)
{
    const std::string& text = object.get(key);
    if (text.empty()) return;
    const std::vector<std::string> fields = StringUtil::split(text, ',');
    const int x = fields.empty() ? 0 : ParserTmx::toInt(fields[0]);
    int y = 0;
    if (fields.size() >= 2) {
        y = ParserTmx::toInt(fields[1]);
    } else {
        ENGINE_LOGW(kTag, "%s: %s \"%s\" is '%s', not \"x,y\"; its missing field reads as 0", source.c_str(),
                    ParserTmx::describe(object).c_str(), key.c_str(), text.c_str());
    }
    leg = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}
} // namespace

ObjectGame* ParserTmx::readObject(const engine::TMXObject& object, const std::string& source)
{
    ObjectGame* record = ObjectGame::create();
    const int type = toInt(object.get("type"));
    record->setType(type);
    record->setSize(toInt(object.get("width")), toInt(object.get("height")));
    record->setInitPosition(toInt(object.get("x")), toInt(object.get("y")));
    if (type <= OBJECT_SPRING) return record;

    actionGame action;
    record->setSubType(toInt(object.get("subType")));
    if (type == OBJECT_TRAP) {
        const float angle = std::strtof(object.get("rotation").c_str(), nullptr);
        record->setAngle(std::isfinite(angle) ? angle : 0.f);
    }
    if (type == OBJECT_ENEMY) record->setLife(toInt(object.get("life")));
    if (const int typeAction = toInt(object.get("typeAction"))) action.typeAction = typeAction;
    action.isWait = readBool(object, "isWait");
    if (const int speed = toInt(object.get("speed"))) action.speed = speed;
    readLeg(object, "beginPos", source, action.beginPos);
    readLeg(object, "midPos", source, action.midPos);
    readLeg(object, "endPos", source, action.endPos);
    record->setActionGame(action);
    return record;
}
