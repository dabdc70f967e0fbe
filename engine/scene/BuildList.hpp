#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/JsonSource.hpp"

namespace spn {

// The game's scenes in order, by name and file (assets/scenes/scenes.json):
//     {"scenes": [{"name": "Main_Menu", "file": "scenes/Main_Menu.json"}, ...]}
class BuildList {
public:
    struct Entry {
        std::string name;
        std::string file;  // relative to the asset folder
    };

    // Null (with errors as "file:line: reason") when the list is broken.
    static std::optional<BuildList> Read(const JsonSource& source, std::vector<std::string>& errors);

    const std::vector<Entry>& entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }

    // The index of a name: the exact name first, else the one name that matches ignoring
    // case; -1 otherwise, with `why` saying so (none, or which names it could be).
    int Find(std::string_view name, std::string* why = nullptr) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace spn
