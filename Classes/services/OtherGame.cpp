#include "services/OtherGame.h"

#include <vector>

#include "engine/base/Log.h"
#include "services/AdvHelper.h"
#include "utils/StringUtil.h"

OtherGame* OtherGame::mInstance = nullptr;

OtherGame* OtherGame::getInstance()
{
    if (!mInstance) mInstance = new OtherGame();
    return mInstance;
}

void OtherGame::getListOtherGame()
{
    const std::string text = AdvHelper::getLinkMoreGame();
    mList.clear();
    const std::vector<std::string> entries = StringUtil::split(text, ';');
    if (entries.size() <= 2) return;
    for (const std::string& entry : entries) mList.pushBack(OtherGameModel::create(entry));
}

int OtherGame::getSize() const { return static_cast<int>(mList.size()); }

OtherGameModel* OtherGame::getGame(int index) const
{
    if (index < 0 || index >= getSize()) {
        ENGINE_LOGW("OtherGame", "no promoted game at index %d of %d", index, getSize());
        return nullptr;
    }
    return mList.at(static_cast<size_t>(index));
}

std::string OtherGame::getName(int index) const
{
    const OtherGameModel* game = getGame(index);
    return game ? game->name : std::string();
}

std::string OtherGame::getLinkApp(int index) const
{
    const OtherGameModel* game = getGame(index);
    return game ? game->linkApp : std::string();
}

std::string OtherGame::getLinkImage(int index) const
{
    const OtherGameModel* game = getGame(index);
    return game ? game->linkImage : std::string();
}
