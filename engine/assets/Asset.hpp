#pragma once
#include <string>

namespace spn {

// Base of the data a scene refers to by path (meshes, materials, clips, controllers...).
// Assets are shared and immutable once loaded, except where a type says otherwise; they
// may be loaded on a background thread, so a loader touches no world.
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;  // as named in scene files, relative to the asset folder
};

}  // namespace spn
