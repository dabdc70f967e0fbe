#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace spn {

// The store's file inside the player's data folder.
inline constexpr const char* kSettingsFileName = "settings.sqlite";

// Integers by case-sensitive key in one SQLite file. A key never written reads 0.
// Every write is its own transaction, synced to disk before SetInt returns.
//
// Nothing the player saved is given up for a problem that is not damage: a file that
// cannot be written (read-only, locked by another process, disk full) keeps its values
// readable and this session's writes in memory, retried on the next write; a file that
// cannot be read at all (permissions, a symbolic link, held locked) is left untouched
// and the session runs from memory. Each is logged once, and Saved() turns false.
class SettingsStore {
public:
    // Opens or creates the store (created 0600, never through a symbolic link). A file
    // that fails the integrity check or is not a settings store is moved aside (see
    // MoveAside), every row that can still be read is copied into a fresh store, and
    // both are reported through the log. Never throws for the file's sake; ":memory:"
    // gives a store that lives as long as the object.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A failed read is logged and reads 0.
    int GetInt(std::string_view key) const;
    // A write the file does not take is kept in memory (and read back from there)
    // until a later write gets it to the disk.
    void SetInt(std::string_view key, int value);

    // True while every write so far is on the disk.
    bool Saved() const;
    // Why progress is not being saved, with the file's own reason (the log gets it once; the
    // game tells the player in its own words); empty when it is.
    std::string Notice() const;
    // True when the file was damaged at open: it was moved aside and this store started from
    // the rows that could still be read, so some progress may be gone.
    bool Recovered() const { return recovered; }

private:
    enum class Access { ReadWrite, ReadOnly, None };
    SettingsStore(std::filesystem::path file, sqlite3* db, Access access, std::string notice);

    // Moves a damaged file aside and starts a fresh store holding its readable rows.
    static std::unique_ptr<SettingsStore> Recover(const std::filesystem::path& file, const std::string& reason);

    std::filesystem::path file;
    sqlite3* db;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    Access access;
    // Values this session wrote that the file does not hold yet.
    std::map<std::string, int, std::less<>> unsaved;
    std::string notice;
    bool recovered = false;
    // The prepared statements are shared state; the lock lets any thread read a setting.
    mutable std::mutex mutex;
};

}  // namespace spn
