/*
 * Parses the arguments, answers --help or hands over to RunApp, and returns the exit code; usage
 * errors go to stderr, help to stdout.
 */
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/App.hpp"
#include "app/AppOptions.hpp"
#include "engine/automation/ScriptParser.hpp"
#include "platform/host/WindowHost.hpp"

int main(int argc, char** argv) {
    // The views point into argv, which lasts as long as main.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const spn::AppOptionsResult parsed = spn::ParseAppOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "spannerfield: %s\nRun spannerfield --help for the flags.\n", parsed.error.c_str());
        return spn::kExitUsage;
    }
    // Comes after the error check, so --help beside a bad flag still reports the error.
    if (parsed.options.help) {
        std::fputs(spn::AppUsage().c_str(), stdout);
        std::fputs("\nScript commands (one a line, # comments, \"quotes\" for words with spaces):\n", stdout);
        std::fputs(spn::ScriptCommandSummary().c_str(), stdout);
        return spn::kExitSuccess;
    }
    return spn::RunApp(parsed.options, SPN_ASSET_DIR, spn::MakeWindowHost);
}
