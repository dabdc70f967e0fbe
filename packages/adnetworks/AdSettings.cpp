/*
 * Turns the ads part of a parsed settings file into AdSettings, one entry at a time.
 * ReadAdSettings walks the root and the "networks" object, and a local Reader checks each value
 * before storing it. A bad entry is warned about and counted, and reading goes on with the next
 * one, so a file can be applied in part.
 */
#include "packages/adnetworks/AdSettings.hpp"

#include <limits>
#include <optional>

#include <fmt/format.h>

#include "engine/log/Log.hpp"
#include "engine/reflect/JsonSource.hpp"
#include "packages/adnetworks/AdNetworkProfile.hpp"

namespace spn {

namespace {

// Matches the whole name, case included; an unknown key gives nullopt, which the callers turn into
// a warning.
template <class E>
std::optional<E> FindByKey(std::string_view key) {
    for (const auto& entry : EnumNames(E{}))
        if (entry.name == key) return entry.value;
    return std::nullopt;
}

// Joins the accepted names with commas, so that a warning about an unknown key can show what would
// have worked.
template <class E>
std::string KeyList() {
    std::string out;
    for (const auto& entry : EnumNames(E{})) out += (out.empty() ? "" : ", ") + std::string(entry.name);
    return out;
}

// Carries the source, needed to place each message in the file, and the running count of refused
// entries. Its methods write to their output only after the value has passed the checks.
class Reader {
public:
    explicit Reader(const JsonSource& source) : source_(source) {}

    int problems = 0;

    void Warn(const Json& at, std::string_view reason) {
        LogWarning(source_.Message(&at, reason));
        ++problems;
    }

    // A number of seconds, not negative.
    void Seconds(const Json& value, std::string_view name, float& out) {
        if (!value.is_number())
            return Warn(value, fmt::format("\"{}\" expects seconds, got {}", name, DescribeJson(value)));
        const double seconds = value.get<double>();
        if (seconds < 0.0) return Warn(value, fmt::format("\"{}\" cannot be negative ({})", name, seconds));
        // Checked before the cast, since converting a double beyond the float range is undefined
        // behaviour. A value of 1e39 is refused here, while 0.5 passes.
        if (seconds > std::numeric_limits<float>::max())
            return Warn(value, fmt::format("\"{}\" does not fit a float (up to 3.4e38 s), got {}", name, seconds));
        out = static_cast<float>(seconds);
    }

    void Network(AdNetworkKind network, const Json& entry, AdNetworkSettings& out) {
        if (!entry.is_object())
            return Warn(entry, fmt::format("the {} expects an object, got {}", Describe(network), DescribeJson(entry)));
        const AdNetworkProfile profile = ProfileOf(network);
        for (const auto& [key, value] : entry.items()) {
            // Handled before the kind lookup, because it shares the object with the ad kinds but
            // is not one of them.
            if (key == "loadSeconds") {
                Seconds(value, key, out.loadSeconds);
                continue;
            }
            const std::optional<AdKind> kind = FindByKey<AdKind>(key);
            if (!kind) {
                Warn(value,
                     fmt::format("\"{}\" is not a setting of an ad network (loadSeconds, {})", key, KeyList<AdKind>()));
            } else if (!profile.Offers(*kind)) {
                // The checks form one chain, so an entry adds at most one problem: a kind the
                // network does not serve is reported as such even if its value has the wrong type
                // as well.
                Warn(value, fmt::format("the {} serves no {}", Describe(network), Describe(*kind)));
            } else if (!value.is_boolean()) {
                Warn(value, fmt::format("\"{}\" expects true (loads fill) or false (they fail), got {}", key,
                                        DescribeJson(value)));
            } else {
                out.fills[Index(*kind)] = value.get<bool>();
            }
        }
    }

private:
    const JsonSource& source_;
};

}  // namespace

int ReadAdSettings(const JsonSource& source, AdSettings& settings) {
    Reader reader(source);
    const Json& root = source.root;
    if (!root.is_object()) {
        reader.Warn(root, fmt::format("expects an object, got {}", DescribeJson(root)));
        return reader.problems;
    }
    // An absent key is no problem; the current value stays.
    if (auto it = root.find("testAdSeconds"); it != root.end())
        reader.Seconds(*it, "testAdSeconds", settings.testAdSeconds);
    if (auto it = root.find("networks"); it != root.end()) {
        if (!it->is_object()) {
            reader.Warn(*it, fmt::format("\"networks\" expects an object, got {}", DescribeJson(*it)));
        } else {
            for (const auto& [key, entry] : it->items()) {
                if (const std::optional<AdNetworkKind> network = FindByKey<AdNetworkKind>(key))
                    reader.Network(*network, entry, settings.Of(*network));
                else
                    reader.Warn(entry, fmt::format("\"{}\" is not an ad network ({})", key, KeyList<AdNetworkKind>()));
            }
        }
    }
    // For example, a testAdSeconds of -1 beside a "secondary" entry with loadSeconds 0.5 returns
    // 1: the negative time is refused, and the 0.5 is stored.
    return reader.problems;
}

}  // namespace spn
