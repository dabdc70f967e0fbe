#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace spn {

// The object ids of one scope of a document, each to its object's index. Ids are views: of the
// files' own characters, or of strings the document keeps, which outlive the table. Open
// addressing over a flat array, so adding an id allocates nothing once reserved.
class IdTable {
public:
    struct Entry {
        std::string_view id;
        int object;
    };

    void Reserve(size_t ids);
    // Adds id for object; when id is there already, leaves it and returns the object it names.
    // Returns -1 when it was added.
    int Insert(std::string_view id, int object);
    // The object id names, or -1.
    int Find(std::string_view id) const;
    size_t size() const { return entries_.size(); }
    // In the order they were added.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    // 0 when free, else the entry's index + 1; the upper half holds the hash's top bits.
    std::vector<uint64_t> slots_;
    std::vector<Entry> entries_;
    void Grow(size_t slots);
    size_t Probe(std::string_view id, uint64_t hash, bool& found) const;
};

}  // namespace spn
