#include "engine/store/SettingsStore.hpp"

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "support/TempFolder.hpp"

namespace spn {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(std::string(kSettingsFileName) + ".corrupt-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { LogToStderr(false); }
    void TearDown() override { LogToStderr(true); }

    test::TempFolder temp;
    std::filesystem::path file = temp.path / kSettingsFileName;
};

TEST_F(SettingsStoreTest, ReadsWritesAndKeepsIntegersByExactKey) {
    {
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
    EXPECT_EQ(store->GetInt(hostile), 3);
    EXPECT_EQ(store->GetInt("plain"), 4);
}

TEST_F(SettingsStoreTest, ValueOutsideIntRangeReadsTheNearestInt) {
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
             RunSql(f, "CREATE TABLE prefs(key TEXT COLLATE NOCASE PRIMARY KEY, value INTEGER NOT NULL);");
         }},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempFolder folder;
        std::filesystem::path store = folder.path / kSettingsFileName;
        c.make(store);
        const std::string bytes = ReadBytes(store);

        // Twice in a row: the second file must not take the first one's place.
        for (size_t round = 1; round <= 2; ++round) {
            if (round == 2) {
                std::filesystem::remove(store);
                c.make(store);
            }
            LogCapture capture;
            auto opened = SettingsStore::Open(store);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->GetInt("Activity"), 0);
            opened->SetInt("Activity", 2);
            EXPECT_EQ(opened->GetInt("Activity"), 2);

            std::vector<std::filesystem::path> aside = AsideFiles(folder.path);
            ASSERT_EQ(aside.size(), round);
            for (const std::filesystem::path& kept : aside) EXPECT_EQ(ReadBytes(kept), bytes) << kept;
            ASSERT_EQ(capture.Count(), 1u);
            const std::string line = capture.Lines()[0];
            EXPECT_NE(line.find(store.string() + " "), std::string::npos) << line;
            bool namesAside = false;
            for (const std::filesystem::path& kept : aside) namesAside |= line.find(kept.string()) != std::string::npos;
            EXPECT_TRUE(namesAside) << line;
        }
        EXPECT_EQ(SettingsStore::Open(store)->GetInt("Activity"), 2);
    }
}

TEST_F(SettingsStoreTest, FolderThatCannotHoldAStoreIsAnError) {
    std::filesystem::path missing = temp.path / "no-such-folder" / kSettingsFileName;
    try {
        SettingsStore::Open(missing);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace spn
