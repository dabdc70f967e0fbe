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
//
// Invoking reads one compact array of calls and nothing of the targets' life tokens: the first
// invoke after some object of the targets' world went swaps the calls of gone targets for a
// no-op (one pass over the log), and only a walk during which an object goes looks at each
// entry's token for the rest of the way. A list over targets of more than one world, or of
// none, looks at every entry's token.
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
        const uint32_t version = store_->version + 1;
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
        // Entries whose targets went before now are skipped by their calls themselves; one
        // whose target goes during the walk is caught by the count of tokens gone moving.
        store->SkipExpired();
        const bool checkAll = store->checkAll;
        const uint64_t* expiries = store->expiries;
        const uint64_t seen = store->seen;
        Visit(store->calls, store->removedAt, end_, version_, end_ != size_, [&](const Call& call, uint32_t i) {
            if ((checkAll || (expiries && *expiries != seen)) && !At(store->slots, i).entry.IsLive()) return;
            call.thunk(call.target, call.code, args...);
        });
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    bool Contains(const Entry& callback) const {
        bool found = false;
        VisitEntries([&](const Entry& entry) { found = found || entry == callback; });
        return found;
    }
    // The same entries, in the same order.
    bool operator==(const CallbackList& other) const {
        if (size_ != other.size_) return false;
        if (store_ == other.store_ && version_ == other.version_) return true;
        std::vector<const Entry*> mine;
        VisitEntries([&](const Entry& entry) { mine.push_back(&entry); });
        size_t i = 0;
        bool same = true;
        other.VisitEntries([&](const Entry& entry) { same = same && *mine[i++] == entry; });
        return same;
    }

private:
    static constexpr uint32_t kNever = std::numeric_limits<uint32_t>::max();
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    static constexpr uint32_t kFirstChunk = 16;
    static constexpr uint32_t kCompactAbove = 64;

    // What invoking an entry reads, kept apart from the rest of it so that a walk over a long
    // list reads one compact array. An entry whose target went calls Skip instead.
    struct Call {
        typename Entry::Thunk thunk;
        void* target;
        const unsigned char* code;  // in the entry's slot, which never moves
    };
    static void Skip(void*, const unsigned char*, Args...) {}
    struct Slot {
        Entry entry;
        uint32_t older = kNone;  // the slot before it equal by hash, while it is in the newest list
    };
    // A log in chunks: chunk c holds [ChunkStart(c), ChunkStart(c + 1)) and never grows past
    // that, so nothing in it moves while a list over it is invoked.
    static uint32_t ChunkStart(size_t c) { return c == 0 ? 0 : kFirstChunk << (c - 1); }
    template <class T>
    using Chunks = std::vector<std::vector<T>>;
    template <class T>
    static T& At(Chunks<T>& chunks, uint32_t i) {
        const auto c = static_cast<size_t>(std::bit_width(i / kFirstChunk));
        return chunks[c][i - ChunkStart(c)];
    }

    // The log: every entry ever added, in order, each marked with the version that removed it.
    struct Store {
        Chunks<Slot> slots;
        Chunks<Call> calls;           // one per slot
        Chunks<uint32_t> removedAt;  // one per slot: the first version without it
        uint32_t count = 0;
        uint32_t version = 0;  // of the newest list over the log
        // Per hash, the newest slot that is in the newest list; the rest through `older`.
        std::unordered_map<size_t, uint32_t> newest;
        // The world count of tokens gone that every entry watching a target's life shares,
        // null while there is none; `checkAll` when some entry has another or none, and each
        // call then looks at its target's life. Every entry whose target went before the count
        // stood at `seen` calls Skip.
        const uint64_t* expiries = nullptr;
        uint64_t seen = 0;
        bool checkAll = false;

        void Append(Entry entry) {
            if (count == ChunkStart(slots.size())) {
                const uint32_t capacity = ChunkStart(slots.size() + 1) - ChunkStart(slots.size());
                slots.emplace_back().reserve(capacity);
                calls.emplace_back().reserve(capacity);
                removedAt.emplace_back().reserve(capacity);
            }
            const auto [at, fresh] = newest.try_emplace(entry.Hash(), count);
            const Entry& e = slots.back().emplace_back(Slot{std::move(entry), fresh ? kNone : at->second}).entry;
            calls.back().push_back(Call{e.IsLive() ? e.thunk_ : &Skip, e.target_, e.code_});
            removedAt.back().push_back(kNever);
            at->second = count++;
            if (!e.watchesLife_ || !e.IsLive()) return;
            if (!expiries && e.expiries_) {
                expiries = e.expiries_;
                seen = *expiries;
            }
            checkAll = checkAll || !e.expiries_ || e.expiries_ != expiries;
        }
        // Brings `seen` up to the count, skipping the entries whose targets went meanwhile.
        void SkipExpired() {
            if (!expiries || *expiries == seen) return;
            seen = *expiries;
            for (uint32_t i = 0; i < count; ++i)
                if (!At(slots, i).entry.IsLive()) At(calls, i).thunk = &Skip;
        }
        // Marks the last entry of the newest list equal to `callback` removed from `version` on.
        bool RemoveNewest(const Entry& callback, uint32_t version) {
            const auto at = newest.find(callback.Hash());
            if (at == newest.end()) return false;
            for (uint32_t i = at->second, newer = kNone; i != kNone; newer = i, i = At(slots, i).older) {
                Slot& slot = At(slots, i);
                if (!(slot.entry == callback)) continue;
                if (newer != kNone)
                    At(slots, newer).older = slot.older;
                else if (slot.older != kNone)
                    at->second = slot.older;
                else
                    newest.erase(at);
                At(removedAt, i) = version;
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
    // Whether this is the newest list over its log (or an empty one), which may extend it. A
    // log whose versions ran out is copied like an older list's.
    bool Newest() const { return !store_ || (store_->version == version_ && version_ < kNever - 1); }
    CallbackList Copy() const {
        CallbackList copy = Fresh();
        VisitEntries([&](const Entry& entry) { copy.store_->Append(entry); });
        copy.end_ = copy.size_ = size_;
        return copy;
    }
    // The calls of one version of a log, in order, with their indices; `anyRemoved` when the
    // version lacks some of the slots before its end. Static, so that it reads nothing of the
    // list it was called for (an entry may destroy that list's owner).
    template <class F>
    static void Visit(const Chunks<Call>& calls, const Chunks<uint32_t>& removedAt, uint32_t end, uint32_t version,
                      bool anyRemoved, F&& visit) {
        for (size_t chunk = 0; ChunkStart(chunk) < end; ++chunk) {
            // Looked up again per chunk: an entry that adds to the log may move the chunk lists.
            const Call* at = calls[chunk].data();
            const uint32_t* removed = removedAt[chunk].data();
            const uint32_t first = ChunkStart(chunk), n = std::min(end, ChunkStart(chunk + 1)) - first;
            if (!anyRemoved)
                for (uint32_t i = 0; i < n; ++i) visit(at[i], first + i);
            else
                for (uint32_t i = 0; i < n; ++i)
                    if (removed[i] > version) visit(at[i], first + i);
        }
    }
    template <class F>
    void VisitEntries(F&& visit) const {
        if (!store_) return;
        Visit(store_->calls, store_->removedAt, end_, version_, end_ != size_,
              [&](const Call&, uint32_t i) { visit(At(store_->slots, i).entry); });
    }

    std::shared_ptr<Store> store_;  // null when empty
    uint32_t version_ = 0;
    uint32_t end_ = 0;   // the slots [0, end_) of the log were added by this version
    uint32_t size_ = 0;  // how many of those it still holds
};

}  // namespace spn
