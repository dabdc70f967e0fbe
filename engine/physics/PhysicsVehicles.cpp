// Vehicles: Bullet's raycast vehicle on a dynamic body, its wheels cast against the colliders
// as the scene's own ray casts are, and the wheel models placed after each step.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsPose.hpp"
#include "engine/physics/PhysicsSlots.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastVehicle.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace spn {

namespace {

// Bullet's own cap (6000 N) would let a heavy car sink through its springs.
constexpr float kMaxSuspensionForce = 1e6f;
// Given in the chassis's own frame, so the suspension tilts with the car.
const btVector3 kWheelDown(0.0f, -1.0f, 0.0f);
// With forward +Z and up +Y, this axle makes positive engine force drive towards +Z.
const btVector3 kWheelAxle(-1.0f, 0.0f, 0.0f);

}  // namespace

// Casts the wheels' rays past the car's own body and triggers, onto the ground layers.
struct PhysicsWorld::WheelRaycaster final : btVehicleRaycaster {
    // Keeps references only, so the world, the body and the vehicle must outlive it; DropVehicle
    // ends it before the body goes.
    WheelRaycaster(PhysicsWorld& w, const btCollisionObject& body, const RaycastVehicle& v)
        : world(w), chassis(body), vehicle(v) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const glm::vec3 start = ToGlm(from);
        const glm::vec3 along = ToGlm(to) - start;
        const float length = glm::length(along);
        RaycastHit hit;
        // Written as a negation so that a NaN length is refused along with zero, which also
        // protects the division below. Null tells Bullet that the wheel hangs in the air.
        if (!(length > 0.0f) || !world.RaycastIgnoring(start, along, hit, length, vehicle.groundMask, &chassis))
            return nullptr;
        result.m_hitPointInWorld = ToBullet(hit.point);
        result.m_hitNormalInWorld = ToBullet(hit.normal);
        // Bullet wants the hit as a share of the ray: a hit at 0.6 on a ray 0.8 long gives 0.75.
        result.m_distFraction = hit.distance / length;
        return hit.collider.Get();  // any non-null answer: the vehicle only asks whether it hit
    }

    PhysicsWorld& world;
    const btCollisionObject& chassis;
    const RaycastVehicle& vehicle;
};

// Registers the vehicle only; SyncVehicles builds the simulated part once a usable body exists.
// Adding it twice changes nothing.
void PhysicsWorld::AddVehicle(RaycastVehicle& vehicle) {
    if (vehicle.slot_) return;
    auto slot = std::make_unique<VehicleSlot>();
    slot->vehicle = &vehicle;
    vehicle.slot_ = slot.get();
    vehicles_.push_back(std::move(slot));
}

void PhysicsWorld::RemoveVehicle(RaycastVehicle& vehicle) {
    VehicleSlot* raw = vehicle.slot_;
    if (!raw) return;
    vehicle.slot_ = nullptr;
    // Must come before the slot is erased, because the dynamics world holds a plain pointer to the
    // slot's action.
    DropVehicle(*raw);
    std::erase_if(vehicles_, [&](const auto& v) { return v.get() == raw; });
}

// Takes the simulated part down but keeps the slot, so the next SyncVehicles can build it anew.
// The order matters: the world lets go of the action first, then the vehicle goes, then the
// raycaster it points to. Harmless when nothing is built.
void PhysicsWorld::DropVehicle(VehicleSlot& v) {
    if (v.simulated) dynamics_->removeAction(v.simulated.get());
    v.simulated.reset();
    v.raycaster.reset();
    v.chassis = nullptr;
    v.wheelCount = 0;
    v.wheelsOnGround = 0;
    v.wheelOf.clear();
    v.restRotation.clear();
}

// RemoveBody calls this before it lets the body go, since the simulated vehicle refers to its
// chassis throughout its life.
void PhysicsWorld::DropVehiclesOn(const btRigidBody* chassis) {
    for (auto& v : vehicles_)
        if (v->chassis == chassis) DropVehicle(*v);
}

// Expects an empty slot, as DropVehicle leaves it, because the wheel lists are appended to.
void PhysicsWorld::BuildVehicle(VehicleSlot& v, btRigidBody& chassis, const BodySlot& body) {
    RaycastVehicle& vehicle = *v.vehicle;
    v.chassis = &chassis;
    // Counts the wheels asked for, including those left out below. Counting only the ones built
    // would make SyncVehicles see a difference and rebuild at every step.
    v.wheelCount = vehicle.wheels.size();
    v.raycaster = std::make_unique<WheelRaycaster>(*this, chassis, vehicle);
    btRaycastVehicle::btVehicleTuning tuning;
    v.simulated = std::make_unique<btRaycastVehicle>(tuning, &chassis, v.raycaster.get());
    // Axis numbers for right, up and forward: x, y and z.
    v.simulated->setCoordinateSystem(0, 1, 2);
    // A parked car asleep would not notice the driver pressing the pedal.
    chassis.setActivationState(DISABLE_DEACTIVATION);
    const Transform& root = vehicle.transform();
    for (size_t i = 0; i < vehicle.wheels.size(); ++i) {
        const VehicleWheel& wheel = vehicle.wheels[i];
        const Transform* model = wheel.wheel.Get();
        // The vehicle's own transform is refused too: PlaceWheels would otherwise move the whole
        // car to where a wheel is.
        if (!model || model == &root || !model->IsChildOf(root)) {
            LogWarning(root.Path() + ": wheel " + std::to_string(i) +
                       " needs a model below the vehicle; it is left out");
            continue;
        }
        glm::vec3 position;
        glm::quat rotation;
        // The pose is taken relative to the vehicle as the model stands at this moment, and its
        // rotation is kept as the wheel's rest rotation.
        RelativePose(root, *model, position, rotation);
        // Bullet's body frame is centred on the mass; the spring hangs above the wheel's place.
        const glm::vec3 hardPoint = position - body.centerOfMass + glm::vec3(0.0f, vehicle.suspensionRestLength, 0.0f);
        v.simulated->addWheel(ToBullet(hardPoint), kWheelDown, kWheelAxle, vehicle.suspensionRestLength, wheel.radius,
                              tuning, wheel.steered);
        // Maps Bullet's wheel numbers to the vehicle's: if wheel 1 of four is left out, this holds
        // 0, 2, 3. It must grow in step with restRotation and addWheel.
        v.wheelOf.push_back(i);
        v.restRotation.push_back(rotation);
    }
    dynamics_->addAction(v.simulated.get());
}

// Runs before each step, after SyncStructure, so that it sees the current bodies. It rebuilds
// where needed, then hands the vehicle's settings and controls to Bullet.
void PhysicsWorld::SyncVehicles(float seconds) {
    for (auto& vp : vehicles_) {
        VehicleSlot& v = *vp;
        RaycastVehicle& vehicle = *v.vehicle;
        const Rigidbody* rb = vehicle.gameObject().GetComponent<Rigidbody>();
        BodySlot* body = rb ? rb->slot_ : nullptr;
        // A kinematic body counts as no chassis, so switching a car to kinematic drops its
        // simulated vehicle.
        btRigidBody* chassis = body && !body->kinematic ? body->body.get() : nullptr;
        if (chassis != v.chassis || vehicle.wheels.size() != v.wheelCount) {
            DropVehicle(v);
            if (chassis) BuildVehicle(v, *chassis, *body);
        }
        if (!v.simulated) {
            // Warned about once, not at every step; the flag clears when the vehicle works again.
            if (!v.reported)
                LogWarning(vehicle.transform().Path() +
                           ": a RaycastVehicle needs a dynamic Rigidbody with colliders on its own object");
            v.reported = true;
            continue;
        }
        v.reported = false;
        // Counts only wheels that were built, so a wheel left out takes no share of the engine
        // force: 3000 over two powered wheels is 1500 each. The division below happens only for a
        // powered wheel, so the count is then at least 1.
        const auto powered = static_cast<float>(
            std::count_if(v.wheelOf.begin(), v.wheelOf.end(), [&](size_t i) { return vehicle.wheels[i].powered; }));
        // A brake of 1200 over four wheels in a 0.02 second step comes to 6 per wheel. With no
        // wheels the loop does not run, so nothing is divided by zero.
        const auto count = static_cast<float>(v.wheelOf.size());
        for (int i = 0; i < v.simulated->getNumWheels(); ++i) {
            // The index stays in range because a changed number of wheels has led to a rebuild
            // above.
            const VehicleWheel& wheel = vehicle.wheels[v.wheelOf[static_cast<size_t>(i)]];
            btWheelInfo& info = v.simulated->getWheelInfo(i);
            // Copied at every step, so changes made while driving take effect without a rebuild.
            info.m_suspensionRestLength1 = vehicle.suspensionRestLength;
            info.m_wheelsRadius = wheel.radius;
            info.m_suspensionStiffness = vehicle.suspensionStiffness;
            info.m_wheelsDampingCompression = vehicle.suspensionCompression;
            info.m_wheelsDampingRelaxation = vehicle.suspensionRelaxation;
            info.m_frictionSlip = vehicle.frictionSlip;
            info.m_rollInfluence = vehicle.rollInfluence;
            info.m_maxSuspensionForce = kMaxSuspensionForce;
            v.simulated->applyEngineForce(wheel.powered ? vehicle.engineForce() / powered : 0.0f, i);
            // Bullet takes the brake as the impulse a wheel may spend in this step.
            v.simulated->setBrake(std::max(vehicle.brake(), 0.0f) / count * seconds, i);
            // Steering is set in degrees, while Bullet takes radians.
            v.simulated->setSteeringValue(wheel.steered ? glm::radians(vehicle.steering()) : 0.0f, i);
        }
    }
}

// Called by Simulate after the step, when the wheels' ray results are fresh.
void PhysicsWorld::PlaceWheels() {
    for (auto& vp : vehicles_) {
        VehicleSlot& v = *vp;
        if (!v.simulated) continue;
        const RaycastVehicle& vehicle = *v.vehicle;
        v.wheelsOnGround = 0;
        for (int i = 0; i < v.simulated->getNumWheels(); ++i) {
            const size_t index = static_cast<size_t>(i);
            // Counted first: placing a wheel anew forgets what the step found under it.
            if (v.simulated->getWheelInfo(i).m_raycastInfo.m_isInContact) ++v.wheelsOnGround;
            // A model may have been destroyed since the build; its wheel still carries the car and
            // is still counted above.
            Transform* model = vehicle.wheels[v.wheelOf[index]].wheel.Get();
            if (!model) continue;
            // With true, Bullet takes the chassis pose from the body's motion state if it has one.
            v.simulated->updateWheelTransform(i, true);
            const btTransform& placed = v.simulated->getWheelInfo(i).m_worldTransform;
            // The rest rotation stands on the right, so it is applied first and the wheel's
            // steering and spin turn the model from there. Normalizing keeps rounding errors out
            // of the transform.
            model->SetPositionAndRotation(ToGlm(placed.getOrigin()),
                                          glm::normalize(ToGlm(placed.getRotation()) * v.restRotation[index]));
        }
    }
}

}  // namespace spn
