#pragma once

#include <string>
#include <vector>

#include "utils/ItemNotifyModel.h"

/// The notification file: writable path + "/notifyData.dat", records back to back with no header, each a
/// signed 64-bit value, a signed 32-bit text length L and L text bytes, little-endian. A text holds at most
/// kMaxText bytes. Main thread.
class FileOperation {
public:
    static constexpr int kMaxText = 299;

    /// Replaces the file with the records (a text over kMaxText bytes is left out, logged). The records go to a
    /// temporary file that is renamed over the old one, so a crash leaves the old file or the new, never a part.
    static void saveNotify(const std::vector<ItemNotifyModel*>& list);
    /// New records the caller owns, in file order; those with a value <= 0 are left out. Reading stops at the
    /// end, at a record cut short, and at a length below 0 or over kMaxText (logged), keeping what came before.
    static std::vector<ItemNotifyModel*> readNotify();
    static std::string getPath();
};
