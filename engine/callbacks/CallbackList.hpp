#pragma once
#include <memory>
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
template <class... Args>
class CallbackList {
public:
    using Entry = Callback<Args...>;

    CallbackList() = default;
    // A list of these entries, in this order.
    explicit CallbackList(std::vector<Entry> entries)
        : entries_(entries.empty() ? nullptr : std::make_shared<const std::vector<Entry>>(std::move(entries))) {}

    // A new list with the callback appended; the same callback may appear more than once.
    [[nodiscard]] CallbackList Add(const Entry& callback) const {
        auto entries =
            entries_ ? std::make_shared<std::vector<Entry>>(*entries_) : std::make_shared<std::vector<Entry>>();
        entries->push_back(callback);
        return CallbackList(std::move(entries));
    }
    template <class T, class M>
    [[nodiscard]] CallbackList Add(T* target, M method) const {
        return Add(Entry(target, method));
    }

    // A new list without the last entry equal to the callback; this list itself when there is none.
    [[nodiscard]] CallbackList Remove(const Entry& callback) const {
        if (!entries_) return *this;
        for (size_t i = entries_->size(); i-- > 0;) {
            if (!((*entries_)[i] == callback)) continue;
            if (entries_->size() == 1) return CallbackList();
            auto entries = std::make_shared<std::vector<Entry>>(*entries_);
            entries->erase(entries->begin() + static_cast<std::ptrdiff_t>(i));
            return CallbackList(std::move(entries));
        }
        return *this;
    }
    template <class T, class M>
    [[nodiscard]] CallbackList Remove(T* target, M method) const {
        return Remove(Entry(target, method));
    }

    // Calls every entry once, in order, on the entries as they were when the call began.
    void Invoke(Args... args) const {
        // The list's owner may go during the call (a scene load from a callback): hold the entries.
        const std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return !entries_; }
    size_t size() const { return entries_ ? entries_->size() : 0; }
    bool Contains(const Entry& callback) const {
        if (!entries_) return false;
        for (const Entry& entry : *entries_)
            if (entry == callback) return true;
        return false;
    }
    // The same entries, in the same order.
    bool operator==(const CallbackList& other) const {
        if (entries_ == other.entries_) return true;
        return size() == other.size() && size() > 0 && *entries_ == *other.entries_;
    }

private:
    explicit CallbackList(std::shared_ptr<const std::vector<Entry>> entries) : entries_(std::move(entries)) {}

    std::shared_ptr<const std::vector<Entry>> entries_;  // null when empty
};

}  // namespace spn
