/*
 * Turns ids into asset names through range-checked tables and triggers the reading of the packs.
 * initRes sets the language, tables and writable path before it loads anything. Image and sound
 * names come straight from the default tables and work without initRes, while getString follows
 * the chosen language.
 */
#include "res/Res.h"

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "res/ResDefault.h"
#include "res/Res_vn.h"

namespace {
const char* kTag = "Res";

std::string rowOf(const std::string* table, int count, int id, const char* what)
{
    // A missing table is logged with the same message as a bad id.
    if (!table || id < 0 || id >= count) {
        ENGINE_LOGE(kTag, "%s id %d is outside 0..%d", what, id, count - 1);
        return "";
    }
    return table[id];
}
} // namespace

Res* Res::getInstance()
{
    // Never destroyed: the sound unpacker may still run while the process exits.
    static Res* instance = new Res();
    return instance;
}

void Res::initRes(int language)
{
    Res* res = getInstance();
    res->mLang = language;
    res->mImg = ResDefault::R_Img;
    res->mSound = ResDefault::R_Sound;
    res->mString = language == 1 ? Res_vn::R_String : ResDefault::R_String;
    res->mWritablePath = engine::FileUtils::getInstance()->getWritablePath();
    res->loadZipString();
    res->loadZip();
}

std::string Res::getSound(int id)
{
    return rowOf(ResDefault::R_Sound, ResDefault::SOUND_COUNT, id, "sound");
}

std::string Res::getFullPathSound(int id) { return getSound(id); }

std::string Res::getImg(int id) { return rowOf(ResDefault::R_Img, ResDefault::IMG_COUNT, id, "image"); }

std::string Res::getString(int id)
{
    Res* res = getInstance();
    const std::string* table = res->mString ? res->mString : ResDefault::R_String;
    // Both languages are checked against the default table's count, so the Vietnamese table needs
    // at least as many rows.
    return rowOf(table, ResDefault::STRING_COUNT, id, "string");
}

int Res::findIdx(const std::string& name) const
{
    for (int id = 0; id < ResDefault::IMG_COUNT; ++id)
        if (ResDefault::R_Img[id] == name) return id;
    return -1;
}

const DataResZip* Res::getImageRecord(int id) const
{
    if (id < 0 || static_cast<size_t>(id) >= mListImg.size()) return nullptr;
    // The list keeps ownership, so the pointer is valid only until its record is removed or
    // replaced.
    return mListImg[static_cast<size_t>(id)].get();
}

void Res::loadZip() { loadZipFromBinary(); }
