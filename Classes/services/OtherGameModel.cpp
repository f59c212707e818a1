#include "services/OtherGameModel.h"

#include <vector>

#include "utils/StringUtil.h"

OtherGameModel* OtherGameModel::create(const std::string& entryText)
{
    auto* model = new OtherGameModel();
    model->init(entryText);
    model->autorelease();
    return model;
}

bool OtherGameModel::init(const std::string& entryText)
{
    const std::vector<std::string> fields = StringUtil::split(entryText, ',');
    if (fields.size() > 2) {
        name = fields[0];
        linkApp = fields[1];
        linkImage = fields[2];
    }
    return true;
}
