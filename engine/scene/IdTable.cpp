/*
 * Maps ids to object indices by hashing with linear probing: slots_ refers into entries_, which
 * keeps the ids in the order added. Insert and Find both go through Probe, which needs a table
 * with free slots; Insert grows it in time and Find returns early on an empty one. Slot counts are
 * powers of two, so hash & mask picks a slot.
 */
#include "engine/scene/IdTable.hpp"

#include <functional>

namespace spn {

namespace {

uint64_t HashOf(std::string_view id) { return std::hash<std::string_view>{}(id); }

}  // namespace

void IdTable::Reserve(size_t ids) {
    entries_.reserve(ids);
    size_t slots = 16;
    while (slots < ids * 2) slots *= 2;  // at most half full
    if (slots > slots_.size()) Grow(slots);
}

void IdTable::Grow(size_t slots) {
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(slots, 0);
    const size_t mask = slots - 1;
    for (const uint64_t slot : old) {
        if (slot == 0) continue;
        const Entry& e = entries_[static_cast<uint32_t>(slot) - 1];
        // The slot holds just the hash's upper half, while the place comes from the lower bits, so
        // the id is hashed again.
        size_t at = HashOf(e.id) & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

size_t IdTable::Probe(std::string_view id, uint64_t hash, bool& found) const {
    const size_t mask = slots_.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> 32);
    size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
        const uint64_t slot = slots_[at];
        if (slot == 0) break;
        if (static_cast<uint32_t>(slot >> 32) == tag && entries_[static_cast<uint32_t>(slot) - 1].id == id) {
            found = true;
            return at;
        }
    }
    found = false;
    return at;
}

int IdTable::Insert(std::string_view id, int object) {
    // Growing comes before Probe, whose result is a place in the current slots_. With 16 slots the
    // ninth id gives 18 > 16 and doubles them to 32.
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow(slots_.empty() ? 16 : slots_.size() * 2);
    const uint64_t hash = HashOf(id);
    bool found;
    const size_t at = Probe(id, hash, found);
    if (found) return entries_[static_cast<uint32_t>(slots_[at]) - 1].object;
    entries_.push_back({id, object});
    // The size after the push is the index + 1, so a used slot is never 0.
    slots_[at] = (hash >> 32) << 32 | entries_.size();
    return -1;
}

int IdTable::Find(std::string_view id) const {
    if (slots_.empty()) return -1;
    bool found;
    const size_t at = Probe(id, HashOf(id), found);
    return found ? entries_[static_cast<uint32_t>(slots_[at]) - 1].object : -1;
}

}  // namespace spn
