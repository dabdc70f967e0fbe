#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace spn {

// The store's file inside the player's data folder.
inline constexpr const char* kSettingsFileName = "settings.sqlite";

// Integers by case-sensitive key in one SQLite file. A key never written reads 0.
// Every write is its own transaction, synced to disk before SetInt returns.
class SettingsStore {
public:
    // Opens or creates the store. A file that is not a readable settings store is
    // moved aside (see MoveAside), reported through the log and replaced by a fresh
    // store. Throws std::runtime_error naming the file when no store can be had there
    // (the folder is missing or unwritable, or another process keeps it locked).
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A failed read is logged and reads 0.
    int GetInt(std::string_view key) const;
    // A failed write (disk full, read-only file) is logged; the old value stays.
    void SetInt(std::string_view key, int value);

private:
    SettingsStore(std::filesystem::path file, sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert);

    std::filesystem::path file;
    sqlite3* db;
    sqlite3_stmt* select;
    sqlite3_stmt* upsert;
    // The prepared statements are shared state; the lock lets any thread read a setting.
    mutable std::mutex mutex;
};

}  // namespace spn
