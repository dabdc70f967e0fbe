/*
 * Checks where the player's data folder is placed and that it and its files are closed to other
 * users. The resolving tests control the environment through ScopedEnv and compare paths without
 * touching the disk. The others work in a temporary folder and read back the real mode bits.
 * Environment and umask belong to the whole process, so each test puts back what it changes.
 */
#include "engine/store/DataFolder.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/TempFolder.hpp"

namespace spn {
namespace {

// Sets or unsets an environment variable for one test and puts it back after.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it must outlive this object; the tests pass literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        // The old value is copied before Apply runs, because setenv and unsetenv may invalidate
        // the text getenv returned. If the variable was unset, previous stays empty and the
        // destructor unsets it again.
        if (const char* old = std::getenv(name)) previous = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(previous); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    const char* name;
    std::optional<std::string> previous;
};

struct ResolveCase {
    const char* label;
    std::optional<std::string> flag;
    std::optional<std::string> xdg;
    std::string expected;
};

// The flag is used exactly as given, while the other bases get a folder name added: "/xdg/data"
// becomes "/xdg/data/spannerfield". A relative XDG path such as "rel/data" is passed over in
// favour of HOME.
TEST(DataFolder, ResolvesFlagThenAbsoluteXdgThenHome) {
    const ResolveCase cases[] = {
        {"flag wins over XDG", "/tmp/flagged", "/xdg", "/tmp/flagged"},
        {"absolute XDG", std::nullopt, "/xdg/data", "/xdg/data/spannerfield"},
        {"empty XDG counts as unset", std::nullopt, "", "/home/tester/.local/share/spannerfield"},
        {"relative XDG counts as unset", std::nullopt, "rel/data", "/home/tester/.local/share/spannerfield"},
        {"no XDG", std::nullopt, std::nullopt, "/home/tester/.local/share/spannerfield"},
    };
    ScopedEnv home("HOME", "/home/tester");
    for (const ResolveCase& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(ResolveDataFolder(c.flag), std::filesystem::path(c.expected)) << c.label;
    }
}

TEST(DataFolder, WithoutHomeFallsBackToThePasswordDatabase) {
    ScopedEnv home("HOME", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    std::filesystem::path folder = ResolveDataFolder(std::nullopt);
    // The home folder depends on the machine running the test, so only an absolute path and its
    // last part can be checked.
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(folder.filename(), "spannerfield");
}

TEST(DataFolder, EnsureCreatesAPrivateFolderWithItsParents) {
    test::TempFolder temp;
    std::filesystem::path folder = temp.path / "a" / "b" / "spannerfield";
    mode_t oldMask = umask(0);  // the folder must be 0700 whatever the umask lets through
    EnsureDataFolder(folder);
    umask(oldMask);

    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
    // sticky bits, so a stray special bit fails too.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_NO_THROW(EnsureDataFolder(folder));  // already there

    // An existing folder left open to others is closed; files made in it are private.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    // With nothing masked, the private modes below can come only from the functions under test.
    oldMask = umask(0);
    EnsureDataFolder(folder);
    EXPECT_EQ(PreparePrivateFile(folder / "made"), 0);
    // This file exists with mode 0666 before the call, so it covers tightening an old file,
    // whereas "made" covers creating a new one.
    std::ofstream(folder / "loose") << "x";
    ASSERT_EQ(chmod((folder / "loose").c_str(), 0666), 0);
    EXPECT_EQ(PreparePrivateFile(folder / "loose"), 0);
    umask(oldMask);
    for (const char* name : {"", "made", "loose"}) {
        ASSERT_EQ(stat((folder / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 07777, *name ? 0600u : 0700u) << name;
    }
    std::filesystem::create_symlink(folder / "loose", folder / "link");
    // PreparePrivateFile returns 0 or an errno value. The link's target is an ordinary file it has
    // just accepted, so the refusal is due to the link alone.
    EXPECT_EQ(PreparePrivateFile(folder / "link"), ELOOP);
}

TEST(DataFolder, EnsureReportsAPathThatCannotBeAFolder) {
    test::TempFolder temp;
    std::filesystem::path file = temp.path / "taken";
    std::ofstream(file) << "x";
    // The first path is itself a file and the second has a file as its parent, so neither can
    // become a folder.
    for (const std::filesystem::path& folder : {file, file / "below"}) {
        try {
            EnsureDataFolder(folder);
            ADD_FAILURE() << "no error for " << folder;
        } catch (const std::runtime_error& e) {
            // The message must name the path. Standard filesystem errors derive from
            // runtime_error, so they are caught here as well.
            EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace spn
