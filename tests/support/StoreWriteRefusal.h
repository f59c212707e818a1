#pragma once

#include <string>

namespace testenv {

/// A store whose disk refuses writes, made real: SQLite triggers, created through a second connection to the store
/// file at `databasePath`, abort every insert, update and delete of a key LIKE `keyPattern` ("%" for every key).
/// The game's own connection meets them at its next statement. The file must already be a store; false (with the
/// reason in `error`) when the triggers could not be made or dropped.
bool refuseStoreWrites(const std::string& databasePath, const std::string& keyPattern, std::string* error);
/// Drops the triggers again: writes work as before.
bool healStoreWrites(const std::string& databasePath, std::string* error);

} // namespace testenv
