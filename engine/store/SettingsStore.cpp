#include "engine/store/SettingsStore.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/log/Log.hpp"
#include "engine/store/DataFolder.hpp"
#include "engine/store/MoveAside.hpp"
#include "engine/store/SqliteHandles.hpp"
#include "engine/store/StoreRecovery.hpp"

namespace spn {
namespace {

// Compared letter for letter with what the file holds: any other schema is not ours.
constexpr const char* kCreatePrefs = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kPrefsIndex = "sqlite_autoindex_prefs_1";
constexpr const char* kMemory = ":memory:";
// Writes happen inside a frame: another process holding the lock costs a short
// wait, and the write is kept in memory, never seconds of frozen game.
constexpr int kBusyTimeoutMs = 50;
// The files SQLite keeps beside a database; they belong to it when it moves aside.
const std::vector<std::string_view> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// Why a file cannot serve as the store. Only Damage lets the file be moved aside:
// the others say nothing about its contents.
enum class Fault { Damage, Locked, Denied, Other };
struct Problem {
    std::string reason;
    Fault fault;
};

Problem SqliteProblem(sqlite3* db, int rc) {
    std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA: return {reason, Fault::Damage};
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return {reason, Fault::Locked};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH: return {reason, Fault::Denied};
    default: return {reason, Fault::Other};
    }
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
    if (objects != expected) throw Problem{"its tables are not those of a settings store", Fault::Damage};
    return false;
}

enum class Mode { ReadWrite, ReadOnly, Immutable };

// A read-only file in a folder that takes no new files cannot be read through
// SQLite's shared-memory index: read as it lies, without locks.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (char ch : std::filesystem::absolute(file).string()) {
        if (ch == '%' || ch == '?' || ch == '#') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(ch));
        } else {
            uri += ch;
        }
    }
    return uri + "?immutable=1";
}

// Opens file as the store, or throws Problem. Reads only until the file is known to
// be ours, so a file that is refused is moved aside byte for byte. A read-only
// connection to a file with no schema yet has nothing to give: Denied.
Db Connect(const std::filesystem::path& file, Mode mode) {
    sqlite3* raw = nullptr;
    const bool writable = mode == Mode::ReadWrite;
    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI;
    const std::string name = mode == Mode::Immutable ? ImmutableUri(file) : file.string();
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) throw SqliteProblem(db.get(), rc);
    // SQLite falls back to reading a file it may not write; that is no store to write to.
    if (writable && sqlite3_db_readonly(db.get(), "main") == 1) {
        throw Problem{"attempt to write a readonly database", Fault::Denied};
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // The full check: the quick one passes a file cut short, whose last page then
    // reads as nothing and takes no writes. The store is small, so it costs little.
    std::string check = Run(db.get(), "PRAGMA integrity_check");
    if (check != "ok") throw Problem{"integrity check failed: " + check, Fault::Damage};
    bool fresh = CheckSchema(db.get());
    if (!writable) {
        if (fresh) throw Problem{"it cannot be written and holds no settings yet", Fault::Denied};
        return db;
    }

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

std::string InMemoryNotice(const std::string& why) {
    return "Progress cannot be saved (" + why + "); this session's progress is kept until the game closes.";
}

void Upsert(sqlite3* db, sqlite3_stmt* upsert, std::string_view key, int64_t value) {
    BindKey(upsert, key);
    sqlite3_bind_int64(upsert, 2, value);
    int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    if (rc != SQLITE_DONE) throw SqliteProblem(db, rc);
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    auto make = [&file](Db db, Access access, std::string notice) {
        auto store = std::unique_ptr<SettingsStore>(new SettingsStore(file, db.release(), access, std::move(notice)));
        if (!store->notice.empty()) LogWarning("settings store " + file.string() + ": " + store->notice);
        return store;
    };
    if (file == kMemory) return make(Connect(file, Mode::ReadWrite), Access::ReadWrite, "");

    std::error_code error;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, error));
    if (int err = PreparePrivateFile(file); err != 0) {
        const std::string why = err == ELOOP ? "the file is a symbolic link, which is not followed"
                                : existed    ? std::string("the file cannot be read: ") + std::strerror(err)
                                             : std::string("the file cannot be created: ") + std::strerror(err);
        return make(nullptr, Access::None, InMemoryNotice(why));
    }
    try {
        return make(Connect(file, Mode::ReadWrite), Access::ReadWrite, "");
    } catch (const Problem& problem) {
        if (problem.fault == Fault::Locked) {
            return make(nullptr, Access::None, InMemoryNotice("another program holds the file locked: " + problem.reason));
        }
        if (problem.fault != Fault::Damage) {
            const std::string notice = InMemoryNotice("the file cannot be written: " + problem.reason);
            for (Mode mode : {Mode::ReadOnly, Mode::Immutable}) {
                try {
                    return make(Connect(file, mode), Access::ReadOnly, notice);
                } catch (const Problem&) {
                }
            }
            return make(nullptr, Access::None, InMemoryNotice("the file cannot be opened: " + problem.reason));
        }
        if (!existed) return make(nullptr, Access::None, InMemoryNotice("a new file cannot be made: " + problem.reason));
        return Recover(file, problem.reason);
    }
}

std::unique_ptr<SettingsStore> SettingsStore::Recover(const std::filesystem::path& file, const std::string& reason) {
    std::filesystem::path aside;
    try {
        aside = MoveAside(file, kCompanionSuffixes);
    } catch (const std::runtime_error& e) {
        auto store = std::unique_ptr<SettingsStore>(
            new SettingsStore(file, nullptr, Access::None, InMemoryNotice("the damaged file cannot be moved aside")));
        LogError("settings store " + file.string() + " could not be read (" + reason + ") nor kept aside (" +
                 e.what() + "); this session's progress is kept in memory only");
        return store;
    }
    const std::vector<std::pair<std::string, int64_t>> rows = ReadableRows(aside);
    std::unique_ptr<SettingsStore> store;
    try {
        if (int err = PreparePrivateFile(file); err != 0) throw Problem{std::strerror(err), Fault::Other};
        store = std::unique_ptr<SettingsStore>(new SettingsStore(file, Connect(file, Mode::ReadWrite).release(), Access::ReadWrite, ""));
        Run(store->db, "BEGIN IMMEDIATE");
        for (const auto& [key, value] : rows) Upsert(store->db, store->upsert, key, value);
        Run(store->db, "COMMIT");
    } catch (const Problem& problem) {
        store = std::unique_ptr<SettingsStore>(
            new SettingsStore(file, nullptr, Access::None, InMemoryNotice("a fresh file cannot be made: " + problem.reason)));
        for (const auto& [key, value] : rows) {
            store->unsaved[key] = static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
        }
    }
    store->recovered = true;
    LogError("settings store " + file.string() + " could not be read (" + reason + "); moved it to " +
             aside.string() + " and started a fresh store with the " + std::to_string(rows.size()) +
             " settings that could still be read" + (store->notice.empty() ? "" : "; " + store->notice));
    return store;
}

SettingsStore::SettingsStore(std::filesystem::path file, sqlite3* db, Access access, std::string notice)
    : file(std::move(file)), db(db), access(db != nullptr ? access : Access::None), notice(std::move(notice)) {
    if (this->db == nullptr) return;
    select = Prepare(this->db, "SELECT value FROM prefs WHERE key = ?1").release();
    if (this->access == Access::ReadWrite) {
        upsert = Prepare(this->db,
                         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
                     .release();
    }
}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(select);
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
}

int SettingsStore::GetInt(std::string_view key) const {
    std::lock_guard lock(mutex);
    if (auto kept = unsaved.find(key); kept != unsaved.end()) return kept->second;
    if (select == nullptr) return 0;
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
    auto kept = unsaved.find(key);
    if (kept == unsaved.end()) kept = unsaved.emplace(std::string(key), value).first;
    kept->second = value;
    if (upsert == nullptr) return;  // told once at open
    // Everything kept so far goes in one transaction, so the file never holds half of it.
    try {
        Run(db, "BEGIN IMMEDIATE");
        try {
            for (const auto& [k, v] : unsaved) Upsert(db, upsert, k, v);
            Run(db, "COMMIT");
        } catch (const Problem&) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const Problem& problem) {
        if (notice.empty()) {
            notice = InMemoryNotice("the file does not take writes: " + problem.reason);
            LogError("cannot save setting \"" + std::string(key) + "\" = " + std::to_string(value) + " in " +
                     file.string() + ": " + problem.reason + "; kept in memory and saved with the next write that succeeds");
        }
        return;
    }
    unsaved.clear();
    if (!notice.empty()) {
        notice.clear();
        Log("settings store " + file.string() + " takes writes again; everything kept in memory is saved");
    }
}

bool SettingsStore::Saved() const {
    std::lock_guard lock(mutex);
    return notice.empty();
}

std::string SettingsStore::Notice() const {
    std::lock_guard lock(mutex);
    return notice;
}

}  // namespace spn
