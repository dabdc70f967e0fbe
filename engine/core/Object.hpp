#pragma once
#include <memory>
#include <string>

namespace spn {

// Base of everything a scene holds (objects and their components). It carries the
// life token that weak references watch: when the object is destroyed the token
// goes, and every Ref to it reads as empty.
class Object {
public:
    Object() : life_(std::make_shared<Object*>(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::weak_ptr<Object*>& LifeToken() const { return life_weak_; }
    // Called by the world when destruction takes effect: references go empty at once,
    // even while the memory lives on until the end of the frame's teardown.
    void ExpireReferences() { life_.reset(); }
    bool IsLive() const { return life_ != nullptr; }

private:
    std::shared_ptr<Object*> life_;
    std::weak_ptr<Object*> life_weak_{life_};
};

}  // namespace spn
