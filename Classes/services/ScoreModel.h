#pragma once

#include <string>

#include "engine/base/Ref.h"

/// One entry of a leaderboard answer: a friend's id, name and score.
class ScoreModel : public engine::Ref {
public:
    /// A new autoreleased entry with empty strings and score 0.
    static ScoreModel* create();

    std::string id;
    std::string name;
    int score = 0;

private:
    ScoreModel() = default;
};
