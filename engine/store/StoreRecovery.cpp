#include "engine/store/StoreRecovery.hpp"

#include <algorithm>

#include "engine/store/SqliteHandles.hpp"

namespace spn {
namespace {

// Rowids grow by one per new key, so a store holds few; a forged larger rowid must
// not turn the probe into hours.
constexpr int64_t kMaxRowProbe = 100000;

// The largest rowid a query yields before it meets damage.
int64_t LargestRowid(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return 0;
    Stmt stmt(raw);
    int64_t largest = 0;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) largest = std::max<int64_t>(largest, sqlite3_column_int64(stmt.get(), 0));
    return largest;
}

}  // namespace

std::vector<std::pair<std::string, int64_t>> ReadableRows(const std::filesystem::path& damaged) {
    std::vector<std::pair<std::string, int64_t>> rows;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(damaged.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return rows;

    // The table's own scan, its rightmost path and the key index each reach rowids
    // the others may not when a page is lost.
    int64_t upper = std::max({LargestRowid(db.get(), "SELECT max(rowid) FROM prefs"),
                              LargestRowid(db.get(), "SELECT rowid FROM prefs"),
                              LargestRowid(db.get(), "SELECT rowid FROM prefs ORDER BY key")});
    upper = std::min(upper, kMaxRowProbe);

    sqlite3_stmt* lookupRaw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs WHERE rowid = ?1", -1, &lookupRaw, nullptr) !=
        SQLITE_OK) {
        return rows;
    }
    Stmt lookup(lookupRaw);
    for (int64_t rowid = 1; rowid <= upper; ++rowid) {
        sqlite3_bind_int64(lookup.get(), 1, rowid);
        if (sqlite3_step(lookup.get()) == SQLITE_ROW && sqlite3_column_type(lookup.get(), 0) == SQLITE_TEXT &&
            sqlite3_column_type(lookup.get(), 1) == SQLITE_INTEGER) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(lookup.get(), 0));
            rows.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(lookup.get(), 0))),
                              sqlite3_column_int64(lookup.get(), 1));
        }
        sqlite3_reset(lookup.get());
    }
    return rows;
}

}  // namespace spn
