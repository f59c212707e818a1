/*
 * Resets experience and level to their starting values, also at construction.
 */
#include "frame/PlayerModel.h"

void PlayerModel::initPlayer()
{
    mExp = 0;
    mLevel = 1;
}
