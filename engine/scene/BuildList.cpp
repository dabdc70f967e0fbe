/*
 * Reads the list of scenes from JSON and looks scenes up by name. Read gathers the faults of all
 * entries before giving up, and hands out a list only if it added none. Find then turns a name
 * into a position in that list, trying the exact spelling before it ignores case.
 */
#include "engine/scene/BuildList.hpp"

#include <algorithm>
#include <cctype>

namespace spn {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes no end for `b`. The casts matter
    // because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<BuildList> BuildList::Read(const JsonSource& source, std::vector<std::string>& errors) {
    // The caller's vector may already hold messages, so success means that its size has not grown.
    const size_t before = errors.size();
    const Json& root = source.root;
    const Json* scenes = root.is_object() && root.contains("scenes") ? &root["scenes"] : nullptr;
    if (!scenes || !scenes->is_array()) {
        errors.push_back(source.Message(&root, "a build list is {\"scenes\": [{\"name\", \"file\"}, ...]}"));
        return std::nullopt;
    }
    BuildList list;
    for (const Json& item : *scenes) {
        if (!item.is_object() || !item.contains("name") || !item.contains("file") || !item["name"].is_string() ||
            !item["file"].is_string()) {
            errors.push_back(source.Message(&item, "a scene entry is {\"name\": string, \"file\": string}"));
            continue;
        }
        Entry entry{item["name"].get<std::string>(), item["file"].get<std::string>()};
        if (std::any_of(list.entries_.begin(), list.entries_.end(),
                        [&](const Entry& e) { return e.name == entry.name; }))
            errors.push_back(source.Message(&item["name"], "scene \"" + entry.name + "\" is listed twice"));
        // A repeated name is still appended, but the error just recorded keeps the list from being
        // returned.
        list.entries_.push_back(std::move(entry));
    }
    if (errors.size() != before) return std::nullopt;
    return list;
}

int BuildList::Find(std::string_view name, std::string* why) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    int found = -1;
    std::string candidates;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (SameIgnoringCase(entries_[i].name, name)) {
            candidates += (candidates.empty() ? "\"" : ", \"") + entries_[i].name + "\"";
            // `found` is -1 for no match, an index for one, and -2 for several, where it stays.
            // With "Menu" at 0 and "MENU" at 1, "menu" gives 0, then -2, and both names go into
            // `why`.
            found = found == -1 ? static_cast<int>(i) : -2;
        }
    if (found >= 0) return found;
    if (why)
        *why = found == -2 ? "scene \"" + std::string(name) + "\" could be any of " + candidates
                           : "no scene named \"" + std::string(name) + "\" in the build list";
    return -1;
}

}  // namespace spn
