#pragma once

#include "engine/base/Vector.h"

class ScoreModel;

/// Told the friends' scores (a leaderboard), in answer order.
class FBgetScoreDelegate {
public:
    virtual ~FBgetScoreDelegate() = default;
    virtual void onGetLeaderboard(engine::Vector<ScoreModel*> scores) { (void)scores; }
};
