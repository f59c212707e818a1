// Builds the four resource packs and their data files under ASSETS_DIR/datar from the generated assets.
// Output is deterministic. usage: rungun_packgen ASSETS_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../assetgen/ImageCatalog.h"
#include "../assetgen/SoundSynth.h"
#include "PackWriter.h"

namespace fs = std::filesystem;
using packwriter::Bytes;

namespace {
bool readFile(const fs::path& path, Bytes& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const fs::path& path, const Bytes& data)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const std::vector<std::string> kEnglish = {
    "Notice", "Close", "OK", "Cancel", "Play", "Shop", "Upgrade", "More games", "Sound on", "Sound off",
    "Select map", "Locked", "Coins", "Lives", "Buy", "Watch a video for free coins", "Not enough coins",
    "Continue", "You win!", "You lose", "Paused", "Resume", "Quit", "Level", "Max level", "Loading...",
    "No connection, try again later", "Thanks for playing"};
const std::vector<std::string> kVietnamese = {
    "Thông báo", "Đóng", "Đồng ý", "Hủy", "Chơi", "Cửa hàng", "Nâng cấp", "Trò chơi khác", "Bật âm thanh",
    "Tắt âm thanh", "Chọn bản đồ", "Đã khóa", "Xu", "Mạng", "Mua", "Xem video nhận xu miễn phí", "Không đủ xu",
    "Chơi tiếp", "Bạn đã thắng!", "Bạn đã thua", "Tạm dừng", "Tiếp tục", "Thoát", "Màn", "Cấp tối đa",
    "Đang tải...", "Không có kết nối, thử lại sau", "Cảm ơn bạn đã chơi"};

// Which stored form a picture gets: every kind the reader handles appears in the pack.
uint8_t typeFor(const assetgen::ImageSpec& item)
{
    if (endsWith(item.path, ".jpg")) return 2;
    return item.id % 10 == 3 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    int failures = 0;

    if (!writeFile(root / "datar/dats126723.dat", packwriter::writeStringPack(0x5A, kEnglish))) ++failures;
    if (!writeFile(root / "datar/datsvn126723.dat", packwriter::writeStringPack(0xC3, kVietnamese))) ++failures;

    // Pictures: two data files; ids ending in 7 stay plain assets (size 0).
    std::vector<packwriter::ImageRecord> images;
    Bytes data[2];
    const char* dataNames[2] = {"datar/datimg1.dat", "datar/datimg2.dat"};
    for (const assetgen::ImageSpec& item : assetgen::imageCatalog()) {
        packwriter::ImageRecord rec;
        rec.key = static_cast<uint8_t>(item.id * 37);
        rec.name = item.path;
        const int file = item.id < 90 ? 0 : 1;
        rec.path = dataNames[file];
        if (item.id % 10 != 7) {
            Bytes picture;
            if (!readFile(root / item.path, picture)) {
                std::fprintf(stderr, "packgen: missing %s\n", item.path.c_str());
                ++failures;
                continue;
            }
            rec.type = typeFor(item);
            rec.offset = static_cast<uint32_t>(data[file].size());
            rec.size = static_cast<uint32_t>(picture.size());
            const Bytes stored = packwriter::blankHeader(std::move(picture), rec.type);
            data[file].insert(data[file].end(), stored.begin(), stored.end());
        }
        images.push_back(rec);
    }
    if (!writeFile(root / "datar/dat1534689.dat", packwriter::writeImagePack(images))) ++failures;
    for (int i = 0; i < 2; ++i)
        if (!writeFile(root / dataNames[i], data[i])) ++failures;

    // Sounds: the two music files split over three part files each (from offset 8 of each part file);
    // the effects packed one after another into two shared data files.
    std::vector<packwriter::SoundRecord> sounds;
    Bytes shared[2];
    const char* sharedNames[2] = {"datar/datsnd1.dat", "datar/datsnd2.dat"};
    const std::string partHeader = "SNDPART1";
    const auto& catalog = assetgen::soundCatalog();
    for (size_t id = 0; id < catalog.size(); ++id) {
        Bytes sound;
        if (!readFile(root / catalog[id].path, sound)) {
            std::fprintf(stderr, "packgen: missing %s\n", catalog[id].path.c_str());
            ++failures;
            continue;
        }
        packwriter::SoundRecord rec;
        rec.key = static_cast<uint8_t>(200 + id * 3);
        rec.name = catalog[id].path;
        rec.totalSize = static_cast<uint32_t>(sound.size());
        if (id <= 1) {
            const size_t third = sound.size() / 3 + 1;
            for (int part = 0; part < 3; ++part) {
                const size_t begin = std::min(sound.size(), part * third);
                const size_t end = std::min(sound.size(), begin + third);
                Bytes partFile(partHeader.begin(), partHeader.end());
                partFile.insert(partFile.end(), sound.begin() + static_cast<long>(begin), sound.begin() + static_cast<long>(end));
                const std::string partName = "datar/datsnd" + std::to_string(id) + "p" + std::to_string(part) + ".dat";
                if (!writeFile(root / partName, partFile)) ++failures;
                rec.parts.push_back({static_cast<uint32_t>(partHeader.size()), partName});
            }
        } else {
            const int file = id < 11 ? 0 : 1;
            rec.parts.push_back({static_cast<uint32_t>(shared[file].size()), sharedNames[file]});
            shared[file].insert(shared[file].end(), sound.begin(), sound.end());
        }
        sounds.push_back(rec);
    }
    if (!writeFile(root / "datar/dat246s1.dat", packwriter::writeSoundPack(sounds))) ++failures;
    for (int i = 0; i < 2; ++i)
        if (!writeFile(root / sharedNames[i], shared[i])) ++failures;

    return failures == 0 ? 0 : 1;
}
