#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace spn {

class ObjectPool;

// Base of everything a scene holds (objects and their components). It carries the
// life token that weak references watch: when the object is destroyed the token
// goes, and every Ref to it reads as empty.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A world's objects and components are made in its arena's pool for their class
    // (`new (arena.PoolFor<T>()) T`, ObjectArena.hpp), others on the heap. Each block
    // starts with where it came from, so deleting finds the way back.
    static constexpr size_t kHeaderBytes = 16;
    static void* operator new(size_t bytes);
    static void* operator new(size_t bytes, ObjectPool& pool);
    static void operator delete(void* object);
    static void operator delete(void* object, ObjectPool& pool);  // when a constructor throws

    // What weak references watch: the world gives its objects theirs as they join it (from its
    // token pools, ObjectArena.hpp); any other object gets one the first time it is asked.
    // Empty once the object is destroyed.
    std::weak_ptr<Object*> LifeToken() const;
    // Called by the world when destruction takes effect: references go empty at once,
    // even while the memory lives on until the end of the frame's teardown.
    void ExpireReferences();
    bool IsLive() const { return (expiry_ & kExpired) == 0; }
    // The world's count of its objects' life tokens that went, which this object's token adds
    // to when it goes; null when its token is not the world's. Lives as long as the token does
    // (a weak one too), so a watcher of the token may read it for as long as it holds that.
    const uint64_t* ExpiryCount() const { return reinterpret_cast<const uint64_t*>(expiry_ & ~kExpired); }

private:
    friend class ObjectArena;
    static constexpr uintptr_t kExpired = 1;
    mutable std::shared_ptr<Object*> life_;
    uintptr_t expiry_ = 0;  // the world's count (ExpiryCount), with kExpired once destroyed
};

}  // namespace spn
