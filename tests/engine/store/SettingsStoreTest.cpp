/*
 * Runs the settings store against real SQLite files and checks that values persist and that
 * trouble with a file neither loses data nor stops the session. Most tests write through one
 * store, close it and open another on the same path, because only a second store proves what
 * reached the disk. Files that are damaged or not the store's own are expected to be moved aside
 * and replaced. Files that are locked, linked or barred by permissions must stay where they are
 * while the store works from memory. Saved, Notice, Recovered and the log tell these outcomes
 * apart.
 */
#include "engine/store/SettingsStore.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "support/TempFolder.hpp"

namespace spn {
namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts each file moved aside once: SQLite's -wal and -shm companions may be moved with it and
// would otherwise add to the total. The order of the result is whatever the directory gives.
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(std::string(kSettingsFileName) + ".corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The connection is closed before returning, so a store opened next does not meet this one's
// locks. A failed ASSERT leaves only this function, and the calling test goes on.
void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Many tests provoke log lines on purpose, so stderr is kept quiet while they run.
    void SetUp() override { LogToStderr(false); }
    void TearDown() override { LogToStderr(true); }

    test::TempFolder temp;
    // Built from temp.path, so it must stay declared after temp.
    std::filesystem::path file = temp.path / kSettingsFileName;
};

TEST_F(SettingsStoreTest, ReadsWritesAndKeepsIntegersByExactKey) {
    {
        // The inner block closes this store before the next one opens. The values read after that
        // come from the file and not from memory.
        auto store = SettingsStore::Open(file);
        EXPECT_EQ(store->GetInt("Activity"), 0);  // never written
        store->SetInt("Player", 1);
        EXPECT_EQ(store->GetInt("player"), 0);  // case matters
        store->SetInt("player", 0);
        store->SetInt("reward", 500);
        store->SetInt("reward", 1000);  // overwrite
        store->SetInt("low", INT_MIN);
        store->SetInt("high", INT_MAX);
        store->SetInt("", -7);
        EXPECT_EQ(store->GetInt("reward"), 1000);
    }
    auto reopened = SettingsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("Player"), 1);
    EXPECT_EQ(reopened->GetInt("player"), 0);
    EXPECT_EQ(reopened->GetInt("PLAYER"), 0);
    EXPECT_EQ(reopened->GetInt("reward"), 1000);
    EXPECT_EQ(reopened->GetInt("low"), INT_MIN);
    EXPECT_EQ(reopened->GetInt("high"), INT_MAX);
    EXPECT_EQ(reopened->GetInt(""), -7);
    EXPECT_EQ(reopened->GetInt("Activity"), 0);
}

TEST_F(SettingsStoreTest, KeysAreBoundNotSpliced) {
    auto store = SettingsStore::Open(file);
    const std::string hostile = "x'); DROP TABLE prefs; --";
    store->SetInt(hostile, 3);
    store->SetInt("plain", 4);
    // Had the key been pasted into the SQL, the text would have ended the statement and dropped
    // the table. Reading both values back shows that it was stored as an ordinary key and that the
    // table is still there.
    EXPECT_EQ(store->GetInt(hostile), 3);
    EXPECT_EQ(store->GetInt("plain"), 4);
}

TEST_F(SettingsStoreTest, ValueOutsideIntRangeReadsTheNearestInt) {
    // Both numbers are too large for a 32-bit int. Simply cutting 1099511627776 down to its low 32
    // bits would give 0, which reads like a key never written, so the store is expected to clamp
    // instead.
    RunSql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                 "INSERT INTO prefs VALUES('big', 1099511627776), ('small', -1099511627776);");
    auto store = SettingsStore::Open(file);
    EXPECT_TRUE(AsideFiles(temp.path).empty());  // a file of our own schema is kept
    EXPECT_EQ(store->GetInt("big"), INT_MAX);
    EXPECT_EQ(store->GetInt("small"), INT_MIN);
}

struct UnreadableCase {
    const char* label;
    void (*make)(const std::filesystem::path& file);
};

TEST_F(SettingsStoreTest, UnreadableFileIsKeptAsideReportedAndReplaced) {
    const UnreadableCase cases[] = {
        {"garbage bytes",
         [](const std::filesystem::path& f) {
             std::ofstream(f, std::ios::binary) << std::string(5000, '\x5a') << "not a database";
         }},
        {"another table",
         [](const std::filesystem::path& f) { RunSql(f, "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
        {"keys without case",
         [](const std::filesystem::path& f) {
             // The columns are the right ones, but NOCASE would make "Player" and "player" the
             // same key. The store promises exact keys, so this table has to be rejected too.
             RunSql(f, "CREATE TABLE prefs(key TEXT COLLATE NOCASE PRIMARY KEY, value INTEGER NOT NULL);");
         }},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempFolder folder;
        std::filesystem::path store = folder.path / kSettingsFileName;
        c.make(store);
        // Both rounds are compared with these bytes, so make must produce an identical file each
        // time.
        const std::string bytes = ReadBytes(store);

        // Twice in a row: the second file must not take the first one's place.
        for (size_t round = 1; round <= 2; ++round) {
            if (round == 2) {
                // The first round left a good store at this path. It has to go before a bad file
                // is put in its place.
                std::filesystem::remove(store);
                c.make(store);
            }
            // A new capture for each round lets the count of 1 below apply to this opening alone.
            LogCapture capture;
            auto opened = SettingsStore::Open(store);
            ASSERT_NE(opened, nullptr);
            EXPECT_TRUE(opened->Recovered());
            EXPECT_EQ(opened->GetInt("Activity"), 0);
            opened->SetInt("Activity", 2);
            EXPECT_EQ(opened->GetInt("Activity"), 2);

            std::vector<std::filesystem::path> aside = AsideFiles(folder.path);
            // One file is kept after the first round and two after the second. Comparing the
            // contents of each shows that the earlier one was not overwritten.
            ASSERT_EQ(aside.size(), round);
            for (const std::filesystem::path& kept : aside) EXPECT_EQ(ReadBytes(kept), bytes) << kept;
            ASSERT_EQ(capture.Count(), 1u);
            const std::string line = capture.Lines()[0];
            // The space matters: a kept file's path begins with the store's path followed by
            // ".corrupt-", so a search without it would be satisfied by the kept file's name
            // alone.
            EXPECT_NE(line.find(store.string() + " "), std::string::npos) << line;
            bool namesAside = false;
            // The listing has no fixed order, so in round 2 it is not known which of the two files
            // is the newer. A mention of either is accepted.
            for (const std::filesystem::path& kept : aside) namesAside |= line.find(kept.string()) != std::string::npos;
            EXPECT_TRUE(namesAside) << line;
        }
        auto reopened = SettingsStore::Open(store);
        EXPECT_EQ(reopened->GetInt("Activity"), 2);
        // The replacement is a valid store, so opening it again finds the saved value and has
        // nothing to recover.
        EXPECT_FALSE(reopened->Recovered());
    }
}

constexpr int kManyKeys = 2000;

std::string KeyOf(int i) { return "key" + std::to_string(i); }

// One transaction, in the store's own schema: key<i> = i + 1.
void WriteManyKeys(const std::filesystem::path& file) {
    // Opening and closing a store creates the table with the store's own schema. RunSql then adds
    // the rows, and closing the last connection brings the write-ahead log into the main file,
    // where the damage functions look for them.
    SettingsStore::Open(file).reset();
    // The rows run from key0 = 1 to key1999 = 2000. No value is 0, so a 0 read back later can only
    // mean a lost row.
    RunSql(file, ("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
                  std::to_string(kManyKeys) + ") INSERT INTO prefs SELECT 'key' || i, i + 1 FROM n")
                     .c_str());
}

struct DamageCase {
    const char* label;
    void (*damage)(const std::filesystem::path& file);
    // Null when the damage is not expected to lose anything.
    const char* lostKey;  // a key on a lost page
    int mostLost;  // a table page holds some 250 of these rows
};

TEST_F(SettingsStoreTest, DamagedStoreKeepsEveryRowThatCanStillBeRead) {
    const DamageCase cases[] = {
        {"the pages that hold key1000 overwritten",
         [](const std::filesystem::path& f) {
             std::string bytes = ReadBytes(f);
             // The key may stand on more than one page, such as a table page and an index page, so
             // each page found is overwritten. Dividing and multiplying by 4096 rounds down to the
             // start of the page: offset 10000 gives 2 * 4096 = 8192. The replacement keeps the
             // file's length, so later offsets stay valid.
             for (size_t at = bytes.find("key1000"); at != std::string::npos; at = bytes.find("key1000", at + 1)) {
                 const size_t page = at / 4096 * 4096;
                 bytes.replace(page, 4096, std::string(4096, '\x5a'));
             }
             std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
         },
         "key1000", 300},
        {"cut short by one byte",
         [](const std::filesystem::path& f) {
             // The file's size is no longer a whole number of pages, yet mostLost is 0: all 2000
             // rows must come through.
             std::filesystem::resize_file(f, std::filesystem::file_size(f) - 1);
         },
         nullptr, 0},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempFolder folder;
        std::filesystem::path store = folder.path / kSettingsFileName;
        WriteManyKeys(store);
        c.damage(store);
        const std::string bytes = ReadBytes(store);

        LogCapture capture;
        auto opened = SettingsStore::Open(store);
        std::vector<std::filesystem::path> aside = AsideFiles(folder.path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        int kept = 0;
        for (int i = 0; i < kManyKeys; ++i) {
            const int value = opened->GetInt(KeyOf(i));
            // A row may be lost but must not come back with another row's value: key5 may read 0
            // or 6 and nothing else.
            EXPECT_TRUE(value == 0 || value == i + 1) << KeyOf(i) << " = " << value;
            kept += value == i + 1;
        }
        // For the overwritten pages this demands at least 2000 - 300 = 1700 rows, and for the
        // shortened file all 2000.
        EXPECT_GE(kept, kManyKeys - c.mostLost);
        if (c.lostKey) {
            EXPECT_EQ(opened->GetInt(c.lostKey), 0);
        }
        ASSERT_EQ(capture.Count(), 1u);
        // The number told to the player must equal the number counted here, so a report that is
        // off by one fails.
        EXPECT_NE(capture.Lines()[0].find("with the " + std::to_string(kept) + " settings"), std::string::npos)
            << capture.Lines()[0];
        EXPECT_TRUE(opened->Saved());
        opened->SetInt("Activity", 3);
        // Closes the store first, so the next line reads what was saved. That store is a temporary
        // and is closed again before the folder is listed.
        opened.reset();
        EXPECT_EQ(SettingsStore::Open(store)->GetInt("Activity"), 3);
        EXPECT_EQ(AsideFiles(folder.path).size(), 1u);  // the fresh store passes its check
    }
}

TEST_F(SettingsStoreTest, LockedStoreIsNeverMovedAsideAndKeepsWritesUntilItCanSaveThem) {
    RunSql(file, "");
    SettingsStore::Open(file)->SetInt("reward", 500);

    // Another program writing: this one's writes wait briefly, then stay in memory.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without changing anything, so the store can still read
    // but its writes are held off until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto store = SettingsStore::Open(file);
        EXPECT_EQ(store->GetInt("reward"), 500);  // WAL lets readers past a writer
        LogCapture capture;
        store->SetInt("reward", 700);
        store->SetInt("Activity", 2);
        EXPECT_EQ(capture.Count(), 1u);  // told once, not per write
        EXPECT_FALSE(store->Saved());
        EXPECT_NE(store->Notice().find("Progress cannot be saved"), std::string::npos);
        // The unsaved value is already visible in this session, although the file still holds 500.
        EXPECT_EQ(store->GetInt("reward"), 700);

        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        // Writing Player also brings the waiting reward and Activity to the file. The next block
        // checks all three through a new store.
        store->SetInt("Player", 1);  // the next write saves everything kept
        EXPECT_TRUE(store->Saved());
    }
    {
        auto store = SettingsStore::Open(file);
        EXPECT_EQ(store->GetInt("reward"), 700);
        EXPECT_EQ(store->GetInt("Activity"), 2);
        EXPECT_EQ(store->GetInt("Player"), 1);
    }

    // Held exclusively, so nothing can be read: the session runs from memory, the file stays.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT; BEGIN EXCLUSIVE",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        auto store = SettingsStore::Open(file);
        EXPECT_FALSE(store->Saved());
        // This write stays in memory and ends with the session. The last check of the test
        // therefore expects 700, the value saved before the exclusive lock, and not 1.
        store->SetInt("reward", 1);
        EXPECT_EQ(store->GetInt("reward"), 1);
    }
    // Closing the other connection gives up its lock, without which the final Open could not read
    // the file.
    sqlite3_close(other);
    EXPECT_TRUE(AsideFiles(temp.path).empty());
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("reward"), 700);
}

TEST_F(SettingsStoreTest, SymlinkedStoreIsNotFollowed) {
    const std::filesystem::path target = temp.path / "elsewhere.sqlite";
    SettingsStore::Open(target)->SetInt("reward", 500);
    // Taken once the temporary store has closed, so the bytes are final and any later difference
    // comes from the store opened through the link.
    const std::string bytes = ReadBytes(target);
    std::filesystem::create_symlink(target, file);

    auto store = SettingsStore::Open(file);
    // A store that followed the link would read 500 here. This one starts empty and keeps its
    // writes in memory.
    EXPECT_EQ(store->GetInt("reward"), 0);
    store->SetInt("reward", 9);
    EXPECT_EQ(store->GetInt("reward"), 9);
    EXPECT_FALSE(store->Saved());
    EXPECT_NE(store->Notice().find("symbolic link"), std::string::npos) << store->Notice();
    // Closed before the comparison, so anything written on closing would show up in the target's
    // bytes as well.
    store.reset();
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadBytes(target), bytes);
    EXPECT_TRUE(AsideFiles(temp.path).empty());
}

// Permissions do not bind root, so these cases run in a child that has given it up.
void AsPlayerWithoutRoot(const std::filesystem::path& folder) {
    if (geteuid() == 0) {
        // The order is needed: only root can give the folder away, and once setuid has run the
        // process may no longer change its group. Exit code 3 tells a failure here from a failed
        // check, which exits with 1.
        if (chown(folder.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0) std::exit(3);
    }
}

struct PermissionCase {
    const char* label;
    bool saved;  // a store with "reward" = 500 is there before
    mode_t fileMode;
    mode_t folderMode;
    // 500 where the file can still be read, 0 where it cannot or does not exist.
    int reads;  // what the player keeps of the saved "reward" of 500
};

TEST_F(SettingsStoreTest, PermissionProblemsAreNotDamage) {
    // Being unable to write does not stop reading: the first two cases still get 500. In all four
    // the store must report itself unsaved, take a new value in memory and move nothing aside.
    const PermissionCase cases[] = {
        {"file read-only", true, 0400, 0700, 500},
        {"folder read-only", true, 0600, 0500, 500},
        {"file unreadable", true, 0000, 0700, 0},
        {"no store, folder read-only", false, 0, 0500, 0},
    };
    // The child opens the store under the restricted modes, checks it and closes it, then gives
    // the folder its rights back before listing it. The parent wants exit code 0 and the notice on
    // stderr, which is why the child turns stderr logging back on.
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case checks itself in the child and reports by its exit code.
        EXPECT_EXIT(
            {
                test::TempFolder folder;
                const std::filesystem::path store = folder.path / kSettingsFileName;
                AsPlayerWithoutRoot(folder.path);
                LogToStderr(true);
                if (c.saved) {
                    // The temporary store closes at the end of this statement, so the 500 is on
                    // disk before the modes are tightened.
                    SettingsStore::Open(store)->SetInt("reward", 500);
                    // The file's mode is set before the folder's, while the folder can still be
                    // searched and written freely.
                    std::filesystem::permissions(store, static_cast<std::filesystem::perms>(c.fileMode));
                }
                std::filesystem::permissions(folder.path, static_cast<std::filesystem::perms>(c.folderMode));
                auto opened = SettingsStore::Open(store);
                bool ok = opened->GetInt("reward") == c.reads && !opened->Saved();
                opened->SetInt("reward", 900);
                ok = ok && opened->GetInt("reward") == 900;
                const std::string notice = opened->Notice();
                opened.reset();
                std::filesystem::permissions(folder.path, std::filesystem::perms::owner_all);
                ok = ok && AsideFiles(folder.path).empty();
                // The file still holds what was saved once it can be used again.
                if (c.saved) std::filesystem::permissions(store, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
                if (c.saved) ok = ok && SettingsStore::Open(store)->GetInt("reward") == 500;
                if (!ok) std::fprintf(stderr, "expected %d: %s\n", c.reads, notice.c_str());
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "Progress cannot be saved");
    }
}

}  // namespace
}  // namespace spn
