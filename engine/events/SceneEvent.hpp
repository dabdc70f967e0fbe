#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/PersistentListener.hpp"
#include "engine/reflect/FieldCodec.hpp"
#include "engine/reflect/OperationBinding.hpp"

namespace spn {

// An event a component fires and a scene wires: persistent listeners from the scene file,
// then run-time listeners added by code. Invoking walks a snapshot taken as it starts:
// listeners added meanwhile wait for the next invocation, removed ones still get this one.
template <class... Args>
class BasicSceneEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        auto next = runtime_ ? std::make_shared<std::vector<Entry>>(*runtime_) : std::make_shared<std::vector<Entry>>();
        next->push_back({nextId_, std::move(listener)});
        runtime_ = std::move(next);
        return nextId_++;
    }
    void RemoveListener(int id) {
        if (!runtime_) return;
        auto next = std::make_shared<std::vector<Entry>>(*runtime_);
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        runtime_ = std::move(next);
    }
    // Run-time listeners only: the scene's wiring stays.
    void RemoveAllListeners() { runtime_.reset(); }
    int RuntimeListenerCount() const { return runtime_ ? static_cast<int>(runtime_->size()) : 0; }
    // Whether the run-time listener AddListener numbered `id` is still there.
    bool HasListener(int id) const {
        return runtime_ && std::any_of(runtime_->begin(), runtime_->end(), [id](const Entry& e) { return e.id == id; });
    }

    PersistentListeners& persistent() { return persistent_; }
    const PersistentListeners& persistent() const { return persistent_; }
    // Wires target's registered operation, as a scene file would: with one constant (or none),
    // or with a constant for each of its parameters.
    bool AddPersistentListener(Ref<Object> target, std::string operation, Argument constant = {}) {
        Arguments constants;
        if (!std::holds_alternative<std::monostate>(constant)) constants.push_back(std::move(constant));
        return AddPersistentListener(std::move(target), std::move(operation), std::move(constants));
    }
    bool AddPersistentListener(Ref<Object> target, std::string operation, Arguments constants) {
        return persistent_.Add(std::move(target), std::move(operation), std::move(constants), DynamicKind());
    }

    void Invoke(Args... args) const {
        const auto runtime = runtime_;  // the snapshot; persistent_ takes its own
        if constexpr (sizeof...(Args) == 0) {
            persistent_.Invoke(nullptr);
        } else {
            const Argument dynamic = ParameterOf<std::remove_cvref_t<Args>...>::To(args...);
            persistent_.Invoke(&dynamic);
        }
        if (runtime)
            for (const Entry& e : *runtime) e.listener(args...);
    }

    static constexpr ArgumentKind DynamicKind() {
        if constexpr (sizeof...(Args) == 0)
            return ArgumentKind::None;
        else
            return ParameterOf<std::remove_cvref_t<Args>...>::kind;
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };

    PersistentListeners persistent_;
    std::shared_ptr<const std::vector<Entry>> runtime_;
    int nextId_ = 1;
};

// The plain event: no argument.
class SceneEvent : public BasicSceneEvent<> {};

// An event that carries a value (a slider's new value) to listeners that take one.
template <class T>
class SceneEventOf : public BasicSceneEvent<T> {};

template <class E>
struct SceneEventCodec {
    static void Read(const Json& j, E& out, LoadContext& ctx) {
        out.persistent().Replace(ReadPersistentListeners(j, ctx, E::DynamicKind()));
    }
    static JsonValue Write(const E& event) { return WritePersistentListeners(event.persistent()); }
    // The scene's wiring, aimed at the copies of targets inside the copied tree; code's own
    // listeners stay with the original.
    static void Copy(const E& from, E& to, const CopyRemap& remap) {
        std::vector<PersistentListener> listeners;
        if (auto list = from.persistent().Snapshot()) listeners = *list;
        for (PersistentListener& l : listeners) {
            l.target.Reset(remap.Map(l.target.Get()));
            for (Argument& constant : l.constants)
                if (auto* ref = std::get_if<Ref<Object>>(&constant)) ref->Reset(remap.Map(ref->Get()));
        }
        to.persistent().Replace(std::move(listeners));
    }
};

template <>
struct FieldCodec<SceneEvent> : SceneEventCodec<SceneEvent> {};
template <class T>
struct FieldCodec<SceneEventOf<T>> : SceneEventCodec<SceneEventOf<T>> {};

}  // namespace spn
