#include "engine/render/MeshFilter.hpp"
