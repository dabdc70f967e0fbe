#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/callbacks/Callback.hpp"

namespace spn {

// An immutable ordered list of callbacks, held by value. Add and Remove return new lists and
// leave this one as it is, so a callback that registers or unregisters while the list is
// being invoked changes only the next invocation:
//
//     ticks = ticks.Add(this, &CameraManager::TickUpdate);     // when enabled
//     ticks = ticks.Remove(this, &CameraManager::TickUpdate);  // when disabled
//     ticks.Invoke();                                           // every frame
//
// Copies share their entries; invoking walks the entries the list had when the call began.
// Adding to or removing from the newest list over some entries costs O(1) amortised: the
// lists made from one another share one log of entries, each list a version of it. Changing
// an older version copies what it holds first.
template <class... Args>
class CallbackList {
public:
    using Entry = Callback<Args...>;

    CallbackList() = default;
    // A list of these entries, in this order.
    explicit CallbackList(std::vector<Entry> entries) {
        if (entries.empty()) return;
        *this = Fresh();
        for (Entry& e : entries) store_->Append(std::move(e));
        end_ = size_ = static_cast<uint32_t>(entries.size());
    }

    // A new list with the callback appended; the same callback may appear more than once.
    [[nodiscard]] CallbackList Add(const Entry& callback) const {
        CallbackList next = !store_ ? Fresh() : Newest() ? *this : Copy();
        next.store_->Append(callback);
        next.version_ = ++next.store_->version;
        ++next.end_;
        ++next.size_;
        return next;
    }
    template <class T, class M>
    [[nodiscard]] CallbackList Add(T* target, M method) const {
        return Add(Entry(target, method));
    }

    // A new list without the last entry equal to the callback; this list itself when there is none.
    [[nodiscard]] CallbackList Remove(const Entry& callback) const {
        if (size_ == 0) return *this;
        if (!Newest()) {
            if (!Contains(callback)) return *this;
            return Copy().Remove(callback);
        }
        const uint64_t version = store_->version + 1;
        if (!store_->RemoveNewest(callback, version)) return *this;
        store_->version = version;
        if (size_ == 1) return CallbackList();
        CallbackList next = *this;
        next.version_ = version;
        --next.size_;
        // Once most of the log is removed entries, the newest list moves to a log of its own.
        if (next.end_ - next.size_ > next.size_ && next.end_ > kCompactAbove) return next.Copy();
        return next;
    }
    template <class T, class M>
    [[nodiscard]] CallbackList Remove(T* target, M method) const {
        return Remove(Entry(target, method));
    }

    // Calls every entry once, in order, on the entries as they were when the call began.
    void Invoke(Args... args) const {
        // The list's owner may go during the call (a scene load from a callback): hold the entries.
        const std::shared_ptr<Store> store = store_;
        if (!store) return;
        Visit(store.get(), end_, version_, [&](const Entry& entry) { entry(args...); });
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    bool Contains(const Entry& callback) const {
        bool found = false;
        Visit(store_.get(), end_, version_, [&](const Entry& entry) { found = found || entry == callback; });
        return found;
    }
    // The same entries, in the same order.
    bool operator==(const CallbackList& other) const {
        if (size_ != other.size_) return false;
        if (store_ == other.store_ && version_ == other.version_) return true;
        std::vector<const Entry*> mine;
        Visit(store_.get(), end_, version_, [&](const Entry& entry) { mine.push_back(&entry); });
        size_t i = 0;
        bool same = true;
        Visit(other.store_.get(), other.end_, other.version_, [&](const Entry& entry) { same = same && *mine[i++] == entry; });
        return same;
    }

private:
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    static constexpr uint32_t kFirstChunk = 16;
    static constexpr uint32_t kCompactAbove = 64;

    struct Slot {
        Entry entry;
        uint64_t removedAt = kNever;  // the first version without it
        uint32_t older = kNone;       // the slot before it equal by hash, while it is in
    };
    // The log: every entry ever added, in order, each marked with the version that removed it.
    // Chunk c holds slots [ChunkStart(c), ChunkStart(c + 1)) and never grows past that, so slots
    // stay put while a list over them is invoked.
    static uint32_t ChunkStart(size_t c) { return c == 0 ? 0 : kFirstChunk << (c - 1); }
    struct Store {
        std::vector<std::vector<Slot>> chunks;
        uint32_t count = 0;
        uint64_t version = 0;  // of the newest list over the log
        // Per hash, the newest slot that is in the newest list; the rest through `older`.
        std::unordered_map<size_t, uint32_t> newest;

        Slot& At(uint32_t i) {
            const auto c = static_cast<size_t>(std::bit_width(i / kFirstChunk));
            return chunks[c][i - ChunkStart(c)];
        }
        void Append(Entry entry) {
            if (count == ChunkStart(chunks.size()))
                chunks.emplace_back().reserve(ChunkStart(chunks.size() + 1) - ChunkStart(chunks.size()));
            const size_t hash = entry.Hash();
            const auto [at, fresh] = newest.try_emplace(hash, count);
            chunks.back().push_back(Slot{std::move(entry), kNever, fresh ? kNone : at->second});
            at->second = count++;
        }
        // Marks the last entry of the newest list equal to `callback` removed from `version` on.
        bool RemoveNewest(const Entry& callback, uint64_t version) {
            const auto at = newest.find(callback.Hash());
            if (at == newest.end()) return false;
            for (uint32_t i = at->second, newer = kNone; i != kNone; newer = i, i = At(i).older) {
                Slot& slot = At(i);
                if (!(slot.entry == callback)) continue;
                if (newer != kNone) At(newer).older = slot.older;
                else if (slot.older != kNone) at->second = slot.older;
                else newest.erase(at);
                slot.removedAt = version;
                return true;
            }
            return false;
        }
    };

    static CallbackList Fresh() {
        CallbackList list;
        list.store_ = std::make_shared<Store>();
        return list;
    }
    // Whether this is the newest list over its log (or an empty one), which may extend it.
    bool Newest() const { return !store_ || store_->version == version_; }
    CallbackList Copy() const {
        CallbackList copy = Fresh();
        Visit(store_.get(), end_, version_, [&](const Entry& entry) { copy.store_->Append(entry); });
        copy.end_ = copy.size_ = size_;
        return copy;
    }
    // The entries of one version of a log, in order. Static, so that it reads nothing of the
    // list it was called for (an entry may destroy that list's owner).
    template <class F>
    static void Visit(const Store* store, uint32_t end, uint64_t version, F&& visit) {
        if (!store) return;
        for (size_t chunk = 0; ChunkStart(chunk) < end; ++chunk) {
            // Looked up again per chunk: an entry that adds to the log may move the chunk list.
            const Slot* slots = store->chunks[chunk].data();
            const uint32_t n = std::min(end, ChunkStart(chunk + 1)) - ChunkStart(chunk);
            for (uint32_t i = 0; i < n; ++i)
                if (slots[i].removedAt > version) visit(slots[i].entry);
        }
    }

    std::shared_ptr<Store> store_;  // null when empty
    uint64_t version_ = 0;
    uint32_t end_ = 0;   // the slots [0, end_) of the log were added by this version
    uint32_t size_ = 0;  // how many of those it still holds
};

}  // namespace spn
