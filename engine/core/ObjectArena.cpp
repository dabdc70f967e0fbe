/*
 * Hands out memory for objects and their life tokens by class, reusing freed blocks before carving
 * new ones from slabs. Slabs go back only when their pool is destroyed. Object pools end with the
 * arena, so objects placed in them must be deleted first, while a token pool stays until its use
 * count reaches zero.
 */
#include "engine/core/ObjectArena.hpp"

#include <algorithm>
#include <new>

namespace spn {

namespace {

constexpr size_t kAlignment = 16;
// A slab holds at least this many blocks, and is at least kSlabBytes.
constexpr size_t kSlabBytes = 64 * 1024;
constexpr size_t kMinBlocksPerSlab = 16;

}  // namespace

// Rounded up to a multiple of 16, so 100 bytes become 112 and each carved block stays aligned.
ObjectPool::ObjectPool(size_t blockBytes)
    : blockBytes_((std::max(blockBytes, sizeof(FreeBlock)) + kAlignment - 1) / kAlignment * kAlignment) {}

void* ObjectPool::Allocate() {
    if (FreeBlock* block = free_) {
        free_ = block->next;
        return block;
    }
    if (next_ == end_) {
        // With 112-byte blocks this gives 585 per slab; with 8192-byte blocks 64 KiB would hold 8,
        // so the minimum of 16 applies.
        const size_t blocks = std::max(kMinBlocksPerSlab, kSlabBytes / blockBytes_);
        // new[] of bytes is aligned for any fundamental type, so every block is too.
        slabs_.push_back(std::make_unique_for_overwrite<std::byte[]>(blocks * blockBytes_));
        next_ = slabs_.back().get();
        end_ = next_ + blocks * blockBytes_;
    }
    void* block = next_;
    next_ += blockBytes_;
    return block;
}

void ObjectPool::Free(void* block) { free_ = new (block) FreeBlock{free_}; }

void* TokenPool::Allocate(size_t bytes) {
    std::lock_guard lock(mutex_);
    ++users_;
    if (!pool_) pool_ = std::make_unique<ObjectPool>(bytes);
    if (bytes > pool_->blockBytes()) return ::operator new(bytes);
    return pool_->Allocate();
}

void TokenPool::Free(void* block, size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        if (bytes > pool_->blockBytes())
            ::operator delete(block);
        else
            pool_->Free(block);
    }
    // The token still counts as a user until here, so the pool cannot go between the two locks.
    Release();
}

void TokenPool::Release() {
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        last = --users_ == 0;
    }
    // Deleted only after the lock is released, since the mutex is a member.
    if (last) delete this;
}

ObjectPool& ObjectArena::PoolFor(const std::type_info& type, size_t blockBytes) {
    Recent<ObjectPool>& recent = recentPools_[RecentSlot(type)];
    // Classes can share a slot, so the address must match before its pool is used.
    if (recent.type == &type) return *recent.pool;
    auto& pool = pools_[type];
    if (!pool) pool = std::make_unique<ObjectPool>(blockBytes);
    recent = {&type, pool.get()};
    return *pool;
}

ObjectArena::~ObjectArena() {
    for (auto& [type, pool] : tokens_) pool->Release();
}

void ObjectArena::GiveToken(Object& object) {
    if (object.life_ || !object.IsLive()) return;
    const std::type_info& type = typeid(object);
    Recent<TokenPool>& recent = recentTokens_[RecentSlot(type)];
    if (recent.type != &type) {
        TokenPool*& found = tokens_[type];
        if (!found) found = new TokenPool(expiries_);
        recent = {&type, found};
    }
    TokenPool* pool = recent.pool;
    object.life_ = std::allocate_shared<Object*>(TokenAllocator<Object*>(pool), &object);
    object.expiry_ = reinterpret_cast<uintptr_t>(pool->expiries());
}

}  // namespace spn
