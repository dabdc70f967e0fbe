/*
 * Registers an effector's target and its two weights as named fields for the reflection system.
 */
#include "packages/ik/IKEffector.hpp"

#include "engine/reflect/RefCodec.hpp"

namespace spn {

void IKEffector::Describe(RecordBuilder<IKEffector>& r) {
    r.Field("target", &IKEffector::target);
    r.Field("positionWeight", &IKEffector::positionWeight);
    r.Field("rotationWeight", &IKEffector::rotationWeight);
}

}  // namespace spn
