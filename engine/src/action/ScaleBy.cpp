#include "engine/action/ScaleBy.h"

#include "engine/base/Log.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    auto* scale = new ScaleBy();
    scale->initWithDuration(duration, factorX, factorY);
    scale->autorelease();
    return scale;
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    _endX = _startX * _argX;
    _endY = _startY * _argY;
}

FiniteTimeAction* ScaleBy::reverse() const
{
    if (_argX == 0.f || _argY == 0.f) {
        ENGINE_LOGW("action", "scale-by (tag %d) with a zero factor has no reverse", _tag);
        return nullptr;
    }
    return create(_duration, 1.f / _argX, 1.f / _argY);
}

} // namespace engine
