// The automation script parser: each input is a script.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "RunningScene.hpp"
#include "engine/automation/ScriptParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static spn::fuzz::RunningScene running;
    const spn::ParsedScript parsed = spn::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), "input.script");
    if (parsed.errors.size() > 101) std::abort();  // the cap holds
    running.ExpectUntouched();
    return 0;
}
