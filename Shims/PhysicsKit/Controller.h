#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Filtering.h"
#include "Shims/PhysicsKit/Math.h"
#include "Shims/PhysicsKit/Queries.h"

// Character controllers: upright capsules that callers move by a displacement, without simulating them.
// A move sweeps the capsule through the scene with the kit's own sweeps: up by the step offset, along the
// side motion (sliding along what it hits), then down again; a landing steeper than the slope limit undoes
// the step and the slope stops the capsule like a wall. The capsule keeps its contact offset (skin) away
// from what it touches. Each controller owns a kinematic actor with the capsule shape, which other bodies
// collide with and queries find. Main thread, never while the scene steps.
namespace physkit
{
class Controller;
class Material;
class Physics;
class RigidDynamic;
class Scene;
class Shape;

// A position kept in double precision, as far worlds need.
struct ExtendedVec3
{
    double x = 0, y = 0, z = 0;

    constexpr ExtendedVec3() = default;
    constexpr ExtendedVec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

enum ControllerCollisionFlag : uint8_t
{
    kCollisionSides = 1,
    kCollisionUp = 2,
    kCollisionDown = 4,
};
using ControllerCollisionFlags = uint8_t;

enum class ControllerNonWalkableMode : uint8_t
{
    kPreventClimbing = 0,
};

enum class CapsuleClimbingMode : uint8_t
{
    kEasy = 0,
    kConstrained = 1, // a step never lifts the capsule above the step offset
};

// What a move ran into: a shape, or another controller.
struct ControllerHit
{
    Controller* controller = nullptr; // the moving one
    ExtendedVec3 worldPos;
    Vec3 worldNormal;
    Vec3 dir;         // the move's direction
    float length = 0; // the move's length
};

struct ControllerShapeHit : ControllerHit
{
    Shape* shape = nullptr;
    RigidActor* actor = nullptr;
    uint32_t triangleIndex = 0xFFFFFFFF;
};

struct ControllersHit : ControllerHit
{
    Controller* other = nullptr;
};

struct ControllerObstacleHit : ControllerHit
{
};

// Called from inside Move, once per thing the capsule ran into.
class UserControllerHitReport
{
public:
    virtual ~UserControllerHitReport() = default;
    virtual void OnShapeHit(const ControllerShapeHit& hit) = 0;
    virtual void OnControllerHit(const ControllersHit& hit) = 0;
    virtual void OnObstacleHit(const ControllerObstacleHit& hit) = 0;
};

// Whether two controllers collide (true) or pass through each other.
class ControllerFilterCallback
{
public:
    virtual ~ControllerFilterCallback() = default;
    virtual bool Filter(const Controller& a, const Controller& b) = 0;
};

// How a move filters what its sweeps meet: the filter data and callback go to the scene's sweeps (the
// controller's own actor is always passed over); controllers against controllers ask the controller filter.
struct ControllerFilters
{
    const FilterData* filterData = nullptr;
    QueryFilterCallback* filterCallback = nullptr;
    QueryFlags queryFlags = kQueryStatic | kQueryDynamic | kQueryPrefilter;
    ControllerFilterCallback* controllerFilter = nullptr;
};

struct CapsuleControllerDesc
{
    ExtendedVec3 position; // the capsule's centre
    Vec3 upDirection{0, 1, 0};
    float slopeLimit = 0.707f; // cosine of the steepest walkable slope
    float contactOffset = 0.1f;
    float stepOffset = 0.5f;
    float invisibleWallHeight = 0;
    float maxJumpHeight = 0;
    float density = 10;
    float scaleCoeff = 0.8f;
    float volumeGrowth = 1.5f;
    ControllerNonWalkableMode nonWalkableMode = ControllerNonWalkableMode::kPreventClimbing;
    bool registerDeletionListener = true;
    UserControllerHitReport* reportCallback = nullptr;
    Material* material = nullptr;
    void* userData = nullptr;
    float radius = 0;
    float height = 0; // of the cylinder between the caps
    CapsuleClimbingMode climbingMode = CapsuleClimbingMode::kConstrained;

    // Non-negative coefficients and limits, a positive contact offset, radius and height, a material,
    // growth of at least 1, and a step offset no higher than the whole capsule.
    bool IsValid() const;
};

class Controller
{
public:
    void* userData = nullptr;

    // The collision flags of the move.
    ControllerCollisionFlags Move(const Vec3& displacement, float minDistance, float elapsedTime,
                                  const ControllerFilters& filters);
    ExtendedVec3 GetPosition() const;
    // Puts the capsule there without sweeping.
    void SetPosition(const ExtendedVec3& position);
    RigidDynamic* GetActor() const;
    float GetRadius() const;
    float GetHeight() const;
    void SetRadius(float radius);
    void SetHeight(float height);
    float GetSlopeLimit() const;
    float GetStepOffset() const;
    float GetContactOffset() const;
    // The kit keeps no contact cache between moves; kept for callers that invalidate one.
    void InvalidateCache() {}
    void Release();

protected:
    Controller() = default;
    ~Controller() = default;
};

// The controllers of one scene.
class ControllerManager
{
public:
    // Null for an invalid description.
    [[nodiscard]] Controller* CreateController(const CapsuleControllerDesc& desc);
    uint32_t GetNbControllers() const;
    Controller* GetController(uint32_t index) const;
    Scene& GetScene() const;
    // Releases its controllers too.
    void Release();

protected:
    ControllerManager() = default;
    ~ControllerManager() = default;
};

// The physics object makes the controllers' actors.
[[nodiscard]] ControllerManager* CreateControllerManager(Physics& physics, Scene& scene);
} // namespace physkit
