#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.hpp"

namespace spn {

// Blocks of one size, carved in order from large slabs; a freed block goes to the next
// allocation.
class ObjectPool {
public:
    explicit ObjectPool(size_t blockBytes);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Aligned to 16 bytes.
    void* Allocate();
    void Free(void* block);
    size_t blockBytes() const { return blockBytes_; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    size_t blockBytes_;
    std::byte* next_ = nullptr;  // the rest of the newest slab
    std::byte* end_ = nullptr;
    FreeBlock* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
};

// Where the life tokens of a class's objects live. Tokens outlive their objects, and the
// world too while something still watches them: the pool counts its tokens and its arena, and
// the last of them to go deletes it. Tokens may go on any thread.
class TokenPool {
public:
    explicit TokenPool(std::shared_ptr<uint64_t> expiries) : expiries_(std::move(expiries)) {}
    // The arena's count of its objects' tokens that went (Object::ExpiryCount): kept alive by
    // every token pool of the arena, so for as long as any of their tokens is watched.
    uint64_t* expiries() const { return expiries_.get(); }
    void* Allocate(size_t bytes);
    void Free(void* block, size_t bytes);
    // The arena lets go of the pool.
    void Release();

private:
    std::mutex mutex_;
    std::unique_ptr<ObjectPool> pool_;  // of the first size asked for: a token's
    size_t users_ = 1;                  // tokens alive, and the arena until it lets go
    std::shared_ptr<uint64_t> expiries_;
};

// Gives life tokens (shared_ptr control blocks) their memory from a TokenPool; a plain pointer,
// so that each token stays small.
template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenPool* pool;

    explicit TokenAllocator(TokenPool* tokens) : pool(tokens) {}
    template <class U>
    TokenAllocator(const TokenAllocator<U>& other) : pool(other.pool) {}
    T* allocate(size_t n) { return static_cast<T*>(pool->Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { pool->Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TokenAllocator<U>& other) const {
        return pool == other.pool;
    }
};

// Memory for one world's objects and components: a pool per class, and a pool per class for
// their life tokens, so that the components of a class made one after another lie one after
// another (and their tokens too), and a frame's walk over them reads memory in order instead
// of hopping across the heap between objects, transforms and tokens. Used from the world's
// thread only.
class ObjectArena {
public:
    ObjectArena() = default;
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    ~ObjectArena();

    // The pool of objects of class T (each with its header).
    template <class T>
    ObjectPool& PoolFor() {
        return PoolFor(typeid(T), sizeof(T) + Object::kHeaderBytes);
    }
    ObjectPool& PoolFor(const std::type_info& type, size_t blockBytes);
    // Gives an object that has no life token yet one from its class's token pool.
    void GiveToken(Object& object);

private:
    // The pools and token pools of the classes met last, by their type_info's address, so that
    // making many objects of a few classes skips hashing the class names; the maps decide.
    template <class P>
    struct Recent {
        const std::type_info* type = nullptr;
        P* pool = nullptr;
    };
    static constexpr size_t kRecent = 16;
    static size_t RecentSlot(const std::type_info& type) {
        return (reinterpret_cast<uintptr_t>(&type) >> 4) % kRecent;
    }
    std::array<Recent<ObjectPool>, kRecent> recentPools_{};
    std::array<Recent<TokenPool>, kRecent> recentTokens_{};

    std::unordered_map<std::type_index, std::unique_ptr<ObjectPool>> pools_;  // pools never move
    // Each released when the arena goes.
    std::unordered_map<std::type_index, TokenPool*> tokens_;
    std::shared_ptr<uint64_t> expiries_ = std::make_shared<uint64_t>(0);
};

}  // namespace spn
