#pragma once

namespace spn {

class Object;

// Where the references of a copy of live objects point: an object or component inside the
// copied tree maps to its copy, anything else to itself.
class CopyRemap {
public:
    virtual ~CopyRemap() = default;
    virtual Object* Map(Object* original) const = 0;
};

}  // namespace spn
