/*
 * Keeps identifiers as text in one map that successive files add to, and converts to int only on
 * request. Read also notes each file's name, and the getters use those names to tell where a
 * missing key was looked for. Lookups do not fail hard: they log a warning and return an empty
 * string or 0.
 */
#include "packages/adnetworks/BuildIdentifiers.hpp"

#include <charconv>

#include <fmt/format.h>

#include "engine/log/Log.hpp"
#include "engine/reflect/JsonSource.hpp"

namespace spn {

int BuildIdentifiers::Read(const JsonSource& source) {
    // Noted before looking for "identifiers", so that a file without that object is still named in
    // later warnings.
    files_.push_back(source.file);
    auto it = source.root.find("identifiers");
    if (it == source.root.end()) return 0;
    if (!it->is_object()) {
        LogWarning(source.Message(&*it, fmt::format("\"identifiers\" expects an object, got {}", DescribeJson(*it))));
        return 1;
    }
    int problems = 0;
    for (const auto& [key, value] : it->items()) {
        if (value.is_string()) {
            values_[std::string(key)] = value.get<std::string>();
        } else if (value.is_number_integer()) {
            values_[std::string(key)] = value.dump();  // exact, however long
        } else {
            LogWarning(source.Message(
                &value,
                fmt::format("identifier \"{}\" expects a string or a whole number, got {}", key, DescribeJson(value))));
            ++problems;
        }
    }
    return problems;
}

std::string BuildIdentifiers::Sources() const {
    if (files_.empty()) return "no build-settings file was read";
    std::string out;
    // Two files read as "not set in a.json or b.json".
    for (const std::string& file : files_) out += (out.empty() ? "" : " or ") + file;
    return "not set in " + out;
}

std::string BuildIdentifiers::Get(std::string_view key) const {
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    LogWarning(fmt::format("build identifier \"{}\": {}", key, Sources()));
    return {};
}

int BuildIdentifiers::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        LogWarning(fmt::format("build identifier \"{}\": {}", key, Sources()));
        return 0;
    }
    int value = 0;
    const std::string& text = it->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12a" parses as 12 without an error but stops before the "a", while a
    // number too large for int sets the error. Empty text also fails.
    if (error != std::errc() || end != text.data() + text.size()) {
        LogWarning(fmt::format("build identifier \"{}\" is not a whole number: \"{}\"", key, text));
        return 0;
    }
    return value;
}

}  // namespace spn
