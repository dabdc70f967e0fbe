#include "engine/core/Object.hpp"

#include <new>

#include "engine/core/ObjectArena.hpp"

namespace spn {

namespace {

// Before each object: the pool it came from, null for the heap.
struct Header {
    ObjectPool* pool;
};
static_assert(Object::kHeaderBytes >= sizeof(Header) && Object::kHeaderBytes % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0);

void* Place(void* block, ObjectPool* pool) {
    new (block) Header{pool};
    return static_cast<std::byte*>(block) + Object::kHeaderBytes;
}

}  // namespace

void* Object::operator new(size_t bytes) { return Place(::operator new(bytes + kHeaderBytes), nullptr); }

void* Object::operator new(size_t bytes, ObjectPool& pool) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer watches heap blocks one by one, which blocks carved from slabs
    // would hide from it: its builds keep every object on the heap.
    (void)pool;
    return operator new(bytes);
#else
    // A pool's blocks are its class's size; the block of a smaller class does not come here.
    if (bytes + kHeaderBytes > pool.blockBytes()) return operator new(bytes);
    return Place(pool.Allocate(), &pool);
#endif
}

void Object::operator delete(void* object) {
    if (!object) return;
    void* block = static_cast<std::byte*>(object) - kHeaderBytes;
    if (ObjectPool* pool = static_cast<Header*>(block)->pool)
        pool->Free(block);
    else
        ::operator delete(block);
}

void Object::operator delete(void* object, ObjectPool&) { operator delete(object); }

Object::~Object() { ExpireReferences(); }

void Object::ExpireReferences() {
    if (life_)
        if (auto* count = reinterpret_cast<uint64_t*>(expiry_ & ~kExpired)) ++*count;
    expiry_ |= kExpired;
    life_.reset();
}

std::weak_ptr<Object*> Object::LifeToken() const {
    if (!IsLive()) return {};
    if (!life_) life_ = std::make_shared<Object*>(const_cast<Object*>(this));
    return life_;
}

}  // namespace spn
