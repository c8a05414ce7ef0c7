#pragma once

// The kit's objects behind the public classes. Each public class is the base of one final class
// here, and the public functions cast to it.
#include <atomic>
#include <cstdint>
#include <mutex>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Internal/Kit.h"
#include "Shims/PhysicsKit/Material.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Shape.h"

namespace physkit::detail
{
struct ActorCore;
struct FoundationImpl;
struct JointImpl;
struct SceneImpl;
struct ShapeImpl;

struct PhysicsImpl final : Physics
{
    FoundationImpl* foundation = nullptr;
    TolerancesScale scale;
    bool heightFieldsRegistered = false;
    std::atomic<int32_t> children{0}; // scenes, actors, materials, meshes and height fields alive
    uint32_t nextShapeId = 1;
    KitVector<struct MaterialImpl*> materials;
    // Every joint; the steps walk them under the lock while the caller may change another scene.
    std::mutex jointsMutex;
    KitVector<JointImpl*> joints;
};

PhysicsImpl* CurrentPhysics();

struct MaterialImpl final : Material
{
    PhysicsImpl* physics = nullptr;
    std::atomic<uint32_t> references{1};
    float staticFriction = 0, dynamicFriction = 0, restitution = 0;
    CombineMode frictionCombine = CombineMode::kAverage;
    CombineMode restitutionCombine = CombineMode::kAverage;
};

struct TriangleMeshImpl final : TriangleMesh
{
    PhysicsImpl* physics = nullptr;
    std::atomic<uint32_t> references{1};
    KitVector<Vec3> vertices;
    KitVector<uint32_t> indices;
    KitVector<uint32_t> remap;
    Bounds3 bounds;
    btTriangleIndexVertexArray* meshInterface = nullptr;
    btBvhTriangleMeshShape* bvh = nullptr; // unscaled, shared by the shapes' scaled wrappers

    ~TriangleMeshImpl()
    {
        delete bvh;
        delete meshInterface;
    }
};

struct ConvexMeshImpl final : ConvexMesh
{
    PhysicsImpl* physics = nullptr;
    std::atomic<uint32_t> references{1};
    KitVector<Vec3> vertices;
    KitVector<Polygon> polygons;
    KitVector<uint8_t> indices;
    Bounds3 bounds;
};

struct HeightFieldImpl final : HeightField
{
    PhysicsImpl* physics = nullptr;
    std::atomic<uint32_t> references{1};
    uint32_t rows = 0, columns = 0;
    KitVector<HeightFieldSample> samples;  // row * columns + column
    KitVector<int16_t> columnMajorHeights; // column * rows + row: Bullet's order, rows along its x axis
    float thickness = 0, convexEdgeThreshold = 0;
    int16_t minHeight = 0, maxHeight = 0;
    bool diagonalFromFirstSample = true; // the tessellation flag of the field's cells
};

void Retain(MaterialImpl* material);
void Retain(const Geometry& geometry);
void ReleaseReference(MaterialImpl* material);
void ReleaseReference(const Geometry& geometry);

// What every Bullet collision object the kit makes points back to.
struct ObjectInfo
{
    ActorCore* actor = nullptr;
    ShapeImpl* shape = nullptr; // null: the actor's body, which carries its body shapes
};

struct ShapeImpl final : Shape
{
    ActorCore* actor = nullptr;
    uint32_t id = 0;
    GeometryHolder geometry;
    Transform localPose;
    ShapeFlags flags = 0;
    FilterData simulationFilter, queryFilter;
    KitVector<MaterialImpl*> materials;
    float contactOffset = 0.02f, restOffset = 0.0f;

    // The geometry as Bullet simulates it, in the frame localPose × bulletOffset.
    btCollisionShape* bulletShape = nullptr;
    btTransform bulletOffset = btTransform::getIdentity();
    // Shapes that are not body shapes have a collision object of their own.
    btCollisionObject* ownObject = nullptr;
    ObjectInfo ownInfo;
    int childIndex = -1; // in the body's compound

    // A simulation shape of a convex geometry rides on the actor's body; the rest stand alone.
    bool IsBodyShape() const;
};

struct ActorCore
{
    RigidActor* face = nullptr;
    PhysicsImpl* physics = nullptr;
    SceneImpl* scene = nullptr;
    ActorType type = ActorType::kRigidStatic;
    ActorFlags actorFlags = kActorVisualization;
    Transform staticPose; // statics only; a body's pose lives in Bullet
    KitVector<ShapeImpl*> shapes;
    KitVector<JointImpl*> joints; // the joints that name this actor

    btCollisionObject* body = nullptr; // btRigidBody for dynamic actors
    ObjectInfo bodyInfo;
    btCollisionShape* ownedBodyShape = nullptr; // the compound or empty shape, when the body has one
    Transform bodyFrame;                        // the body's frame in the actor's frame
    int bodyShapeCount = 0;

    // Dynamic actors.
    float mass = 1;
    Vec3 inertia{1, 1, 1};
    float linearDamping = 0, angularDamping = 0.05f;
    float maxAngularVelocity = 7, maxDepenetrationVelocity = 1e32f;
    RigidBodyFlags rigidBodyFlags = 0;
    float sleepThreshold = 0.005f;
    uint32_t positionIterations = 4, velocityIterations = 1;
    bool hasKinematicTarget = false;
    Transform kinematicTarget;
    btTransform poseBeforeStep;
    btVector3 velocityBeforeStep{0, 0, 0};

    bool IsDynamic() const { return type == ActorType::kRigidDynamic; }
    bool IsKinematic() const { return IsDynamic() && (rigidBodyFlags & kRigidBodyKinematic) != 0; }
    btRigidBody* RigidBody() const { return IsDynamic() ? static_cast<btRigidBody*>(body) : nullptr; }
    Transform GlobalPose() const;
    // Places the body and the shapes' own objects for the actor's pose.
    void PlaceBulletObjects(const Transform& pose, bool teleport);
    // Builds the body's collision shape from its body shapes again (after any shape change).
    void RebuildBody();
    void ApplyMassProperties();
    void ApplyDamping(float step);
    void ApplySleepThreshold();
    void ApplyGravityFlag();
    void ApplyCcd();
};

struct StaticActorImpl final : RigidStatic
{
    ActorCore core;
};

struct DynamicActorImpl final : RigidDynamic
{
    ActorCore core;
};

ActorCore& Core(RigidActor* actor);
const ActorCore& Core(const RigidActor* actor);
inline ShapeImpl* Impl(Shape* shape)
{
    return static_cast<ShapeImpl*>(shape);
}
inline const ShapeImpl* Impl(const Shape* shape)
{
    return static_cast<const ShapeImpl*>(shape);
}

// The shape behind a Bullet collision shape (its user pointer), searching up from a child wrapper.
ShapeImpl* ShapeOfBulletShape(const btCollisionShape* shape);

// Bullet's simulation shape for a geometry, with the offset from the kit's shape frame to Bullet's.
btCollisionShape* CreateBulletShape(const Geometry& geometry, btTransform& offset);
void DestroyBulletShape(btCollisionShape* shape);

// The attributes the filter shader sees for a shape.
FilterObjectAttributes AttributesOf(const ShapeImpl& shape);
} // namespace physkit::detail
