#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "services/OtherGameModel.h"

/// The promoted games shown by the menu's strip, rebuilt from AdvHelper::getLinkMoreGame() each time the menu is
/// built. A process-wide singleton made on first use; its list retains its entries and releases them on rebuild.
/// Index accessors answer null or "" for an index outside the list.
class OtherGame : public engine::Ref {
public:
    static OtherGame* getInstance();

    /// Entries separated by ';'; two or fewer entries give an empty list (the strip shows three at a time).
    void getListOtherGame();
    int getSize() const;
    OtherGameModel* getGame(int index) const;
    std::string getName(int index) const;
    std::string getLinkApp(int index) const;
    std::string getLinkImage(int index) const;

private:
    OtherGame() = default;
    static OtherGame* mInstance;

    engine::Vector<OtherGameModel*> mList;
};
