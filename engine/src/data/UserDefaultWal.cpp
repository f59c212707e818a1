/*
 * Checks a write-ahead log the way SQLite would replay it: header fields first, then the header
 * checksum, then frame by frame. One running checksum links the header to the frames, so the first
 * mismatch ends the check. The whole file is held in memory while it is inspected.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "UserDefaultWal.h"

namespace engine {
namespace userdefault {

namespace {
// Layout of SQLite's write-ahead log: a 32-byte header, then frames of a 24-byte header and one page.
constexpr size_t kWalHeader = 32;
constexpr size_t kFrameHeader = 24;
constexpr uint32_t kMagicLittle = 0x377f0682;
constexpr uint32_t kMagicBig = 0x377f0683;

// Bytes 37 7f 06 82 give 0x377f0682, whatever the byte order of the machine.
uint32_t bigEndian(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// SQLite's running checksum over 8-byte steps; the magic number says in which byte order words are read.
void checksum(bool bigEndianWords, const unsigned char* data, size_t size, uint32_t* s1, uint32_t* s2)
{
    // s1 and s2 carry over between calls, which is what chains the frames. The second sum uses the
    // already updated first one, and unsigned overflow is meant to wrap.
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint32_t x0 = bigEndian(data + i);
        uint32_t x1 = bigEndian(data + i + 4);
        if (!bigEndianWords) {
            x0 = __builtin_bswap32(x0);
            x1 = __builtin_bswap32(x1);
        }
        *s1 += x0 + *s2;
        *s2 += x1 + *s1;
    }
}

bool readAll(const std::string& path, std::vector<unsigned char>* bytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes->insert(bytes->end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}
} // namespace

WalReport inspectWal(const std::string& walPath)
{
    WalReport report;
    std::vector<unsigned char> wal;
    if (!readAll(walPath, &wal) || wal.empty()) return report;
    // Assumed until proven otherwise: each early return that sets why relies on it, and the two
    // good exits clear it.
    report.damaged = true;
    if (wal.size() < kWalHeader) {
        report.why = "shorter than its header";
        return report;
    }
    const uint32_t magic = bigEndian(wal.data());
    const uint32_t pageSize = bigEndian(wal.data() + 8);
    // A power of two shares no bits with the number below it: 4096 & 4095 is 0, while 5000 & 4999
    // is not.
    const bool pageSizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    if ((magic != kMagicLittle && magic != kMagicBig) || bigEndian(wal.data() + 4) != 3007000 || !pageSizeOk) {
        report.why = "its header is not a write-ahead log header";
        return report;
    }
    const bool bigWords = magic == kMagicBig;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    // The sums are kept afterwards, because they are the starting value for the first frame.
    checksum(bigWords, wal.data(), 24, &s1, &s2);
    if (s1 != bigEndian(wal.data() + 24) || s2 != bigEndian(wal.data() + 28)) {
        report.why = "its header checksum does not match";
        return report;
    }
    const unsigned char* salts = wal.data() + 16;
    const size_t frameSize = kFrameHeader + pageSize;
    size_t offset = kWalHeader;
    // With 4096-byte pages a frame takes 4120 bytes. A log of 8372 bytes has whole frames at 32
    // and 4152; the next would start at 8272 and does not fit, so the log is reported as ending
    // inside frame 3.
    for (; offset + frameSize <= wal.size(); offset += frameSize) {
        const unsigned char* frame = wal.data() + offset;
        // Frames with other salts are left from before the log was last restarted: expected, not damage.
        if (std::equal(salts, salts + 8, frame + 8) == false) {
            report.damaged = false;
            return report;
        }
        checksum(bigWords, frame, 8, &s1, &s2);
        checksum(bigWords, frame + kFrameHeader, pageSize, &s1, &s2);
        if (s1 != bigEndian(frame + 16) || s2 != bigEndian(frame + 20)) {
            report.why = "frame " + std::to_string((offset - kWalHeader) / frameSize + 1) + " is garbled";
            return report;
        }
        ++report.validFrames;
    }
    report.damaged = false;
    if (offset < wal.size()) {
        report.cutShort = true;
        report.why = "ends inside frame " + std::to_string(report.validFrames + 1);
    }
    return report;
}

} // namespace userdefault
} // namespace engine
