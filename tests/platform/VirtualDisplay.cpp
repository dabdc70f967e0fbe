/*
 * Starts the running test again in a child process under xvfb-run, waits for it and returns its
 * exit status and output. An environment variable set on the child's command line tells the two
 * processes apart: the child finds it and returns at once to draw, the parent does not and reports
 * the child's result.
 */
#include "tests/platform/VirtualDisplay.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

namespace spn::test {

namespace {

constexpr const char* kChildVariable = "SPN_ON_VIRTUAL_DISPLAY";

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    // Empty entries in PATH are passed over, and a program counts only if this process may execute
    // it.
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

VirtualDisplayRun RunOnVirtualDisplay() {
    VirtualDisplayRun run;
    // This check has to come first: without it the child would start a child of its own, and so
    // on. Any value counts, even an empty one.
    if (std::getenv(kChildVariable) != nullptr) {
        run.inChild = true;
        return run;
    }
    if (!OnPath("xvfb-run")) {
        run.skipped = true;
        return run;
    }
    // GoogleTest has a current test only while one is running, so this function must be called
    // from a test body.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Each run asks for a free display number from its own starting point, so parallel tests
    // rarely race for one. GL and X keep allocations to the end of a process: no leak report.
    const int firstDisplay = 100 + static_cast<int>(getpid() % 800);
    const std::string command = std::string("env ") + kChildVariable + "=1 ASAN_OPTIONS=detect_leaks=0 " +
                                "xvfb-run -a -n " + std::to_string(firstDisplay) + " -s '-screen 0 1280x720x24' '" +
                                self + "' --gtest_filter='" + filter + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        run.status = -1;
        run.output = "cannot start: " + command;
        return run;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    // The pipe has been read to its end by now, so the child cannot be stuck writing to a full
    // pipe while pclose waits for it.
    const int status = pclose(pipe);
    // An end by signal has no exit code and becomes -1, which fails the caller's comparison with
    // 0.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace spn::test
