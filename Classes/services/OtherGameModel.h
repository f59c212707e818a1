#pragma once

#include <string>

#include "engine/base/Ref.h"

/// One promoted game of the menu's strip, parsed from one entry "name,link,picture URL" of the more-games text.
/// Reference counted; the OtherGame list owns its entries.
class OtherGameModel : public engine::Ref {
public:
    /// A new autoreleased entry filled by init(entryText).
    static OtherGameModel* create(const std::string& entryText);
    /// Fields 1 to 3 of the text split at ','; with fewer than three fields all stay "". Later fields are ignored.
    bool init(const std::string& entryText);

    std::string name;
    std::string linkApp;   // opened when the cell is touched
    std::string linkImage; // picture URL

private:
    OtherGameModel() = default;
};
