/*
 * Registers the mesh reference as the component's one field.
 */
#include "engine/render/MeshFilter.hpp"

#include "engine/reflect/Registry.hpp"

SPN_REGISTER_COMPONENT(spn::MeshFilter,
                       [](spn::TypeBuilder<spn::MeshFilter>& t) { t.Field("mesh", &spn::MeshFilter::mesh); })
