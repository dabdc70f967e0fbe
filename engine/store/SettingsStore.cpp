#include "engine/store/SettingsStore.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/log/Log.hpp"
#include "engine/store/MoveAside.hpp"

namespace spn {
namespace {

// Compared letter for letter with what the file holds: any other schema is not ours.
constexpr const char* kCreatePrefs = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kPrefsIndex = "sqlite_autoindex_prefs_1";
constexpr int kBusyTimeoutMs = 2000;
// The files SQLite keeps beside a database; they belong to it when it moves aside.
const std::vector<std::string_view> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Why a file cannot serve as the store. fileAtFault is false for failures that say
// nothing about the file itself (locked by another process, out of memory): such a
// file must stay where it is.
struct Problem {
    std::string reason;
    bool fileAtFault;
};

Problem SqliteProblem(sqlite3* db, int rc) {
    int primary = rc & 0xff;
    bool transient = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
                     primary == SQLITE_INTERRUPT;
    return Problem{db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), !transient};
}

Stmt Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) throw SqliteProblem(db, rc);
    return Stmt(stmt);
}

// Runs a statement to its end and returns the first column of its first row, if any.
std::string Run(sqlite3* db, const char* sql) {
    Stmt stmt = Prepare(db, sql);
    std::string first;
    bool firstRow = true;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (firstRow && sqlite3_column_count(stmt.get()) > 0) {
            const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
            if (text != nullptr) first = reinterpret_cast<const char*>(text);
        }
        firstRow = false;
    }
    if (rc != SQLITE_DONE) throw SqliteProblem(db, rc);
    return first;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// True for a database with no schema at all (new or empty file), which becomes the store.
bool CheckSchema(sqlite3* db) {
    Stmt stmt = Prepare(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY type DESC");
    std::vector<std::string> objects;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        objects.push_back(ColumnText(stmt.get(), 0) + " " + ColumnText(stmt.get(), 1) + " " +
                          ColumnText(stmt.get(), 2));
    }
    if (rc != SQLITE_DONE) throw SqliteProblem(db, rc);
    if (objects.empty()) return true;
    const std::vector<std::string> expected = {std::string("table prefs ") + kCreatePrefs,
                                               std::string("index ") + kPrefsIndex + " "};
    if (objects != expected) throw Problem{"its tables are not those of a settings store", true};
    return false;
}

// Opens file as the store, or throws Problem. Reads only until the file is known to
// be ours, so a file that is refused is moved aside byte for byte.
Db Connect(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) throw SqliteProblem(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    std::string check = Run(db.get(), "PRAGMA quick_check");
    if (check != "ok") throw Problem{"integrity check failed: " + check, true};
    bool fresh = CheckSchema(db.get());

    // WAL with FULL sync: each commit reaches the disk before it returns, at one
    // sync per write. Falling back to the rollback journal keeps that promise too.
    try {
        Run(db.get(), "PRAGMA journal_mode=WAL");
    } catch (const Problem& problem) {
        LogWarning("settings store " + file.string() + " keeps its rollback journal: " + problem.reason);
    }
    Run(db.get(), "PRAGMA synchronous=FULL");
    if (fresh) Run(db.get(), kCreatePrefs);
    return db;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // A null pointer would bind SQL NULL, which is not the empty key.
    const char* text = key.data() != nullptr ? key.data() : "";
    sqlite3_bind_text64(stmt, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    auto attempt = [&file] {
        Db db = Connect(file);
        Stmt select = Prepare(db.get(), "SELECT value FROM prefs WHERE key = ?1");
        Stmt upsert = Prepare(db.get(),
                              "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        return std::unique_ptr<SettingsStore>(
            new SettingsStore(file, db.release(), select.release(), upsert.release()));
    };

    std::error_code error;
    bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, error));
    try {
        return attempt();
    } catch (const Problem& problem) {
        if (!existed || !problem.fileAtFault) {
            throw std::runtime_error("cannot open settings store " + file.string() + ": " + problem.reason);
        }
        std::filesystem::path aside = MoveAside(file, kCompanionSuffixes);
        LogError("settings store " + file.string() + " could not be read (" + problem.reason + "); moved it to " +
                 aside.string() + " and started a fresh store");
    }
    try {
        return attempt();
    } catch (const Problem& problem) {
        throw std::runtime_error("cannot create settings store " + file.string() + ": " + problem.reason);
    }
}

SettingsStore::SettingsStore(std::filesystem::path file, sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert)
    : file(std::move(file)), db(db), select(select), upsert(upsert) {}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(select);
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
}

int SettingsStore::GetInt(std::string_view key) const {
    std::lock_guard lock(mutex);
    BindKey(select, key);
    int result = 0;
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
        // A value put in by hand may not fit; the nearest int is the honest reading.
        result = static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(select, 0), INT_MIN, INT_MAX));
    } else if (rc != SQLITE_DONE) {
        LogError("cannot read setting \"" + std::string(key) + "\" from " + file.string() + ": " + sqlite3_errmsg(db));
    }
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    return result;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex);
    BindKey(upsert, key);
    sqlite3_bind_int(upsert, 2, value);
    int rc = sqlite3_step(upsert);
    if (rc != SQLITE_DONE) {
        LogError("cannot save setting \"" + std::string(key) + "\" = " + std::to_string(value) + " in " +
                 file.string() + ": " + sqlite3_errmsg(db));
    }
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
}

}  // namespace spn
