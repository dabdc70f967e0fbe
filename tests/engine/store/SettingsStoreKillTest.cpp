#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/store/SettingsStore.hpp"
#include "support/TempFolder.hpp"

namespace spn {
namespace {

// A process killed in the middle of a run of writes loses nothing it was told had been written:
// every write is durable before SetInt returns.
TEST(SettingsStoreKill, AStoreKilledMidWritesHoldsEveryWriteMade) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.path / "settings.sqlite";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        auto store = SettingsStore::Open(file);
        for (int i = 0; i < 10000; ++i) {
            store->SetInt("key" + std::to_string(i), i + 1);
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(0);
    }
    close(pipeFds[1]);
    int last = -1;
    // Kill it a good way into the run, right after a write was reported done.
    for (int got; last < 150 && read(pipeFds[0], &got, sizeof got) == sizeof got;) last = got;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (int got; read(pipeFds[0], &got, sizeof got) == sizeof got;) last = got;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it could be killed";
    ASSERT_GE(last, 150);

    auto reopened = SettingsStore::Open(file);
    ASSERT_NE(reopened, nullptr);
    for (int i = 0; i <= last; ++i) ASSERT_EQ(reopened->GetInt("key" + std::to_string(i)), i + 1) << "key" << i;
}

}  // namespace
}  // namespace spn
