/*
 * Moves upright capsules through a scene by sweeping them, and keeps a kinematic actor at each
 * capsule's place. Controller methods cast themselves to ControllerImpl, which holds the state;
 * Move builds a short-lived ControllerMove that sweeps up, sideways and down on a local position,
 * filtering through ControllerMoveFilter and gathering hits. Only when an attempt is accepted is
 * that position stored, the actor placed and the hits reported. The manager's list links actors
 * back to controllers, so a sweep can tell another capsule from an ordinary shape. A manager's
 * scene and physics object are borrowed, while its controllers and their actors are its own to
 * release.
 */
#include "Shims/PhysicsKit/Controller.h"

#include <algorithm>
#include <cmath>

#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Internal/Kit.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Shims/PhysicsKit/Shape.h"

namespace physkit
{
namespace detail
{
namespace
{
// Bounds the work of one Slide in corners where each new direction runs into another surface.
constexpr int kMaxSlideIterations = 8;
// Motion shorter than this is no motion.
constexpr float kMinimumMotion = 1e-6f;
// A sweep that starts touching a surface counts it only when the motion goes into it by more than this.
constexpr float kTouchingTolerance = 1e-3f;

// Poses in the scene are floats, so the double position is narrowed only where it is handed over.
// Far from the origin this rounds the pose but not the stored position.
Vec3 ToVec3(const ExtendedVec3& v)
{
    return Vec3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// Adds in double, so many small moves far from the origin do not get lost to rounding.
ExtendedVec3 Offset(const ExtendedVec3& p, const Vec3& d)
{
    return ExtendedVec3(p.x + d.x, p.y + d.y, p.z + d.z);
}

// How far `to` lies from `from` along the direction.
float Along(const ExtendedVec3& to, const ExtendedVec3& from, const Vec3& direction)
{
    // The subtraction is done in double before narrowing. Near 1,000,000 floats are 0.0625 apart,
    // so a move of 0.01 would vanish if the positions were narrowed first. The direction must have
    // unit length for the result to be a distance.
    return static_cast<float>((to.x - from.x) * direction.x + (to.y - from.y) * direction.y +
                              (to.z - from.z) * direction.z);
}

// The rotation that lays the kit's capsule axis (x) along the up direction.
Quat UprightRotation(const Vec3& up)
{
    // The quaternion is the cross product of x and up with 1 + x·up as its w, then normalised;
    // this needs a unit up. For up (0, 1, 0) the axis is (0, 0, 1) and w is 1, which gives (0, 0,
    // 0.707, 0.707), a quarter turn about z.
    const Vec3 x(1, 0, 0);
    const float w = 1.0f + x.Dot(up);
    // With up close to -x the cross product and w both go to zero and leave no axis to normalise,
    // so a half turn about z is used.
    if (w < 1e-6f)
        return Quat(0, 0, 1, 0);
    const Vec3 axis = x.Cross(up);
    const float length = std::sqrt(axis.Dot(axis) + w * w);
    return Quat(axis.x / length, axis.y / length, axis.z / length, w / length);
}
} // namespace

class ControllerManagerImpl;

// The state behind every Controller that CreateController hands out, which is what makes the
// static casts in Controller's methods valid. Controller has no virtual destructor, so an object
// must be deleted as this type.
class ControllerImpl final : public Controller
{
public:
    ControllerManagerImpl* manager = nullptr;
    // Released by Controller::Release, before the controller itself is deleted.
    RigidDynamic* actor = nullptr;
    // Belongs to the actor and goes when the actor is released.
    Shape* shape = nullptr;
    // The capsule's centre and the authority on where it is; the actor's pose is a float copy,
    // refreshed by PlaceActor.
    ExtendedVec3 position;
    // Unit length: Move and Walkable use dot products with it as distances and cosines.
    Vec3 up{0, 1, 0};
    // Derived once from `up` by UprightRotation; sweeps and the actor share it.
    Quat upright;
    // A cosine, so a larger value means a gentler limit.
    float slopeLimit = 0;
    float contactOffset = 0;
    float stepOffset = 0;
    float radius = 0;
    float height = 0;
    UserControllerHitReport* report = nullptr;

    // Built afresh from radius and height, so a sweep uses their current values. The geometry
    // takes half the cylinder's height: 1.4 becomes 0.7.
    CapsuleGeometry Geometry() const { return CapsuleGeometry(radius, height * 0.5f); }
    void PlaceActor() { actor->SetGlobalPose(Transform(ToVec3(position), upright)); }
    // For unit vectors the dot product is the cosine of the slope. With a limit of 0.707 a 30
    // degree slope (0.866) is walkable and a 60 degree one (0.5) is not.
    bool Walkable(const Vec3& normal) const { return normal.Dot(up) >= slopeLimit; }
};

class ControllerManagerImpl final : public ControllerManager
{
public:
    Physics* physics = nullptr;
    Scene* scene = nullptr;
    // Owned, in order of creation. Controller::Release takes entries out, so indices given to
    // GetController shift down after a release.
    KitVector<ControllerImpl*> controllers;

    // Compares addresses only and never reads the actor. Null means the actor is no controller of
    // this manager.
    ControllerImpl* Find(const RigidActor* actor) const
    {
        for (ControllerImpl* controller : controllers)
            if (controller->actor == actor)
                return controller;
        return nullptr;
    }
};

namespace
{
// Passes over the moving controller's own actor, triggers and controllers the controller filter keeps
// apart, then asks the caller's filter; a surface the capsule starts touching counts only when the
// motion goes into it.
class ControllerMoveFilter final : public QueryFilterCallback
{
public:
    ControllerMoveFilter(ControllerImpl& self, const ControllerFilters& filters) : m_Self(self), m_Filters(filters) {}
    // Must be called before each sweep, since PostFilter judges touching surfaces against the
    // direction of that sweep.
    void SetDirection(const Vec3& direction) { m_Direction = direction; }

    QueryHitType PreFilter(const FilterData& filterData, const Shape* shape, const RigidActor* actor,
                           HitFlags& queryFlags) override
    {
        // The capsule starts inside its own actor's shape, so without this test its sweeps would
        // meet itself.
        if (actor == m_Self.actor || (shape->GetFlags() & kTriggerShape) != 0)
            return QueryHitType::kNone;
        // Without a controller filter, capsules block each other. One that the filter lets collide
        // still goes on to the caller's prefilter.
        if (const ControllerImpl* other = m_Self.manager->Find(actor);
            other != nullptr && m_Filters.controllerFilter != nullptr &&
            !m_Filters.controllerFilter->Filter(m_Self, *other))
            return QueryHitType::kNone;
        if (m_Filters.filterCallback != nullptr && (m_Filters.queryFlags & kQueryPrefilter) != 0)
            return m_Filters.filterCallback->PreFilter(filterData, shape, actor, queryFlags);
        return QueryHitType::kBlock;
    }

    QueryHitType PostFilter(const FilterData& filterData, const QueryHit& hit) override
    {
        // The cast holds because this filter is only ever passed to Scene::Sweep.
        const auto& sweep = static_cast<const SweepHit&>(hit);
        // A capsule touching the ground and moving sideways has normal·direction = 0, above
        // -0.001, so the ground is passed over and does not pin it. Moving straight down gives -1,
        // and the ground blocks.
        if (sweep.distance <= 0 && sweep.normal.Dot(m_Direction) > -kTouchingTolerance)
            return QueryHitType::kNone;
        if (m_Filters.filterCallback != nullptr && (m_Filters.queryFlags & kQueryPostfilter) != 0)
            return m_Filters.filterCallback->PostFilter(filterData, hit);
        return QueryHitType::kBlock;
    }

private:
    ControllerImpl& m_Self;
    // Kept by reference, so the caller's filters must last as long as the move.
    const ControllerFilters& m_Filters;
    Vec3 m_Direction;
};

// One move's sweeps and what they ran into.
class ControllerMove
{
public:
    // Of the caller's query flags only the static and dynamic bits reach the scene. Both filter
    // bits are always set so that ControllerMoveFilter is asked; it then checks the caller's own
    // bits before calling the caller's callback.
    ControllerMove(ControllerImpl& controller, const ControllerFilters& filters, const Vec3& displacement)
        : m_Controller(controller), m_Filter(controller, filters), m_Displacement(displacement),
          m_QueryFilter(filters.filterData != nullptr ? *filters.filterData : FilterData(),
                        static_cast<QueryFlags>((filters.queryFlags & (kQueryStatic | kQueryDynamic)) |
                                                kQueryPrefilter | kQueryPostfilter))
    {
    }

    // Sweeps from the position along the motion; moves the position and returns the hit when there is one.
    bool Sweep(ExtendedVec3& position, const Vec3& motion, SweepHit& hit)
    {
        // The length must be finite, which Move checks beforehand; one near zero would give no
        // usable direction.
        const float length = motion.Magnitude();
        if (length < kMinimumMotion)
            return false;
        const Vec3 direction = motion * (1.0f / length);
        m_Filter.SetDirection(direction);
        SweepBuffer buffer;
        const Transform pose(ToVec3(position), m_Controller.upright);
        // From a place the scene cannot sweep from (a capsule put at a non-finite position) it stays.
        if (!pose.IsValid())
            return false;
        // The contact offset makes the sweep stop short of surfaces by the skin's width.
        m_Controller.manager->scene->Sweep(m_Controller.Geometry(), pose, direction, length, buffer,
                                           kHitDefault | kHitMtd, m_QueryFilter, &m_Filter, m_Controller.contactOffset);
        if (!buffer.hasBlock)
        {
            position = Offset(position, motion);
            return false;
        }
        hit = buffer.block;
        // A hit with a distance below zero must not move the capsule backwards along the motion.
        position = Offset(position, direction * std::max(hit.distance, 0.0f));
        m_Hits.push_back(hit);
        return true;
    }

    // Slides along what the motion meets; surfaces too steep to walk stop it like walls when asked.
    bool Slide(ExtendedVec3& position, Vec3 motion, bool steepAsWalls)
    {
        bool hitSomething = false;
        for (int iteration = 0; iteration < kMaxSlideIterations; ++iteration)
        {
            const float length = motion.Magnitude();
            SweepHit hit;
            const ExtendedVec3 start = position;
            if (!Sweep(position, motion, hit))
                return hitSomething;
            hitSomething = true;
            // Sweep has already turned away lengths below kMinimumMotion, so neither division is
            // by zero.
            const float moved = Along(position, start, motion * (1.0f / length));
            Vec3 remaining = motion * (1.0f - std::clamp(moved / length, 0.0f, 1.0f));
            Vec3 normal = hit.normal;
            if (steepAsWalls && !m_Controller.Walkable(normal))
            {
                // Taking out the upward part turns a slope into a wall, so the slide cannot climb
                // it. A 60 degree normal (-0.866, 0.5, 0) becomes (-1, 0, 0).
                normal = normal - m_Controller.up * normal.Dot(m_Controller.up);
                normal = normal.GetNormalized();
            }
            // Removes the part of the motion that goes into the surface. With (0.38, 0, 0.38) left
            // and a normal of (-1, 0, 0), the next sweep moves (0, 0, 0.38).
            remaining = remaining - normal * remaining.Dot(normal);
            if (remaining.Magnitude() < kMinimumMotion)
                return true;
            motion = remaining;
        }
        // Reached after a hit in every iteration; whatever motion is left is dropped.
        return hitSomething;
    }

    void Report() const
    {
        if (m_Controller.report == nullptr)
            return;
        // The direction and length told to the caller are those of the whole displacement, not of
        // the sweep that made the hit.
        const float length = m_Displacement.Magnitude();
        const Vec3 direction = m_Displacement.GetNormalized();
        // Hits are told in sweep order, one callback for each, so a shape met by two sweeps is
        // told twice.
        for (const SweepHit& hit : m_Hits)
        {
            if (ControllerImpl* other = m_Controller.manager->Find(hit.actor))
            {
                ControllersHit report;
                Fill(report, hit, direction, length);
                report.other = other;
                m_Controller.report->OnControllerHit(report);
                continue;
            }
            ControllerShapeHit report;
            Fill(report, hit, direction, length);
            report.shape = hit.shape;
            report.actor = hit.actor;
            report.triangleIndex = hit.faceIndex;
            m_Controller.report->OnShapeHit(report);
        }
    }

    // Drops the hits of an abandoned attempt, so that only the accepted one is reported.
    void Forget() { m_Hits.clear(); }

private:
    void Fill(ControllerHit& report, const SweepHit& hit, const Vec3& direction, float length) const
    {
        report.controller = &m_Controller;
        report.worldPos = ExtendedVec3(hit.position.x, hit.position.y, hit.position.z);
        report.worldNormal = hit.normal;
        report.dir = direction;
        report.length = length;
    }

    ControllerImpl& m_Controller;
    ControllerMoveFilter m_Filter;
    Vec3 m_Displacement;
    QueryFilterData m_QueryFilter;
    KitVector<SweepHit> m_Hits;
};
} // namespace
} // namespace detail

using namespace detail;

bool CapsuleControllerDesc::IsValid() const
{
    return scaleCoeff >= 0 && volumeGrowth >= 1 && density >= 0 && slopeLimit >= 0 && stepOffset >= 0 &&
           contactOffset > 0 && material != nullptr && radius > 0 && height > 0 && stepOffset <= 2 * radius + height &&
           upDirection.IsFinite() && upDirection.Magnitude() > 0;
}

ControllerCollisionFlags Controller::Move(const Vec3& displacement, float minDistance, float elapsedTime,
                                          const ControllerFilters& filters)
{
    (void)elapsedTime; // nothing here depends on time: no obstacles move between moves
    auto* self = static_cast<ControllerImpl*>(this);
    // A displacement whose length overflows has no direction to sweep along: taken whole, it would pass
    // through everything.
    const float length = displacement.Magnitude();
    if (!displacement.IsFinite() || !std::isfinite(length) || length < minDistance)
        return 0;
    const Vec3& up = self->up;
    // Signed: positive is a rise. (1, -0.1, 1) with up (0, 1, 0) splits into -0.1 and a side
    // motion of (1, 0, 1).
    const float vertical = displacement.Dot(up);
    const Vec3 side = displacement - up * vertical;
    ControllerMove move(*self, filters, displacement);

    // Up by the step offset (when walking) and any upward motion, along the side motion, then down by
    // what went up beyond the upward motion and any downward motion. A landing too steep to walk on
    // undoes the step: the move runs again without it, steep surfaces standing as walls.
    ControllerCollisionFlags flags = 0;
    ExtendedVec3 position = self->position;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const bool stepping = attempt == 0 && side.Magnitude() >= kMinimumMotion && self->stepOffset > 0;
        const float step = stepping ? self->stepOffset : 0.0f;
        flags = 0;
        position = self->position;
        move.Forget();
        SweepHit hit;
        const ExtendedVec3 beforeUp = position;
        const float upward = step + std::max(vertical, 0.0f);
        // A ceiling met only by the step's lift raises no flag, because the caller asked for no
        // upward motion.
        if (move.Sweep(position, up * upward, hit) && vertical > 0)
            flags |= kCollisionUp;
        const float rose = Along(position, beforeUp, up);
        if (move.Slide(position, side, !stepping))
            flags |= kCollisionSides;
        // Uses the height really gained, since a ceiling may have cut the rise short. A step of
        // 0.3 with vertical -0.05 goes down by up to 0.35; with vertical 0.2 and a full rise of
        // 0.5 it goes down by up to 0.3.
        const float downward = std::max(rose - vertical, 0.0f);
        const bool landed = move.Sweep(position, up * -downward, hit);
        // Constrained climbing: the capsule's round bottom may ride over an edge while stepping; a step
        // that ends higher than the step offset allows is no step.
        const float risen = Along(position, self->position, up);
        // Only a stepping attempt can be rejected, and the second attempt never steps, so the loop
        // always ends with an accepted position. The 1e-3 absorbs rounding.
        if (stepping && ((landed && !self->Walkable(hit.normal)) || risen > step + std::max(vertical, 0.0f) + 1e-3f))
            continue;
        if (landed)
            flags |= kCollisionDown;
        break;
    }
    // The position and actor are settled before the callbacks run, so a callback that asks for the
    // position gets the final one.
    self->position = position;
    self->PlaceActor();
    move.Report();
    return flags;
}

ExtendedVec3 Controller::GetPosition() const
{
    return static_cast<const ControllerImpl*>(this)->position;
}

void Controller::SetPosition(const ExtendedVec3& position)
{
    auto* self = static_cast<ControllerImpl*>(this);
    self->position = position;
    self->PlaceActor();
}

RigidDynamic* Controller::GetActor() const
{
    return static_cast<const ControllerImpl*>(this)->actor;
}

float Controller::GetRadius() const
{
    return static_cast<const ControllerImpl*>(this)->radius;
}

float Controller::GetHeight() const
{
    return static_cast<const ControllerImpl*>(this)->height;
}

void Controller::SetRadius(float radius)
{
    auto* self = static_cast<ControllerImpl*>(this);
    // Written as a negated comparison so that NaN is ignored too.
    if (!(radius > 0) || !std::isfinite(radius))
        return;
    // The centre stays where it is, so a larger radius also reaches lower: from 0.3 to 0.4 the
    // bottom drops by 0.1.
    self->radius = radius;
    self->shape->SetGeometry(self->Geometry());
}

void Controller::SetHeight(float height)
{
    auto* self = static_cast<ControllerImpl*>(this);
    if (!(height > 0) || !std::isfinite(height))
        return;
    // The cylinder changes about the fixed centre. Going from 1.4 to 0.8 lifts the bottom by 0.3,
    // so a caller that wants the feet kept in place must lower the position as well.
    self->height = height;
    self->shape->SetGeometry(self->Geometry());
}

float Controller::GetSlopeLimit() const
{
    return static_cast<const ControllerImpl*>(this)->slopeLimit;
}

float Controller::GetStepOffset() const
{
    return static_cast<const ControllerImpl*>(this)->stepOffset;
}

float Controller::GetContactOffset() const
{
    return static_cast<const ControllerImpl*>(this)->contactOffset;
}

void Controller::Release()
{
    auto* self = static_cast<ControllerImpl*>(this);
    auto& list = self->manager->controllers;
    // Leaves the list before the actor is freed, so Find never compares against a dead actor;
    // ControllerManager::Release also relies on the list shrinking here.
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    self->actor->Release();
    Delete(self);
}

Controller* ControllerManager::CreateController(const CapsuleControllerDesc& desc)
{
    auto* self = static_cast<ControllerManagerImpl*>(this);
    if (!desc.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "ControllerManager::CreateController: the description is not valid");
        return nullptr;
    }
    Physics* physics = self->physics;
    auto* controller = PHYSKIT_NEW(ControllerImpl);
    if (controller == nullptr)
        return nullptr;
    controller->manager = self;
    controller->userData = desc.userData;
    controller->position = desc.position;
    // The description may give an up of any non-zero length; UprightRotation and Walkable need a
    // unit one.
    controller->up = desc.upDirection.GetNormalized();
    controller->upright = UprightRotation(controller->up);
    controller->slopeLimit = desc.slopeLimit;
    controller->contactOffset = desc.contactOffset;
    controller->stepOffset = desc.stepOffset;
    controller->radius = desc.radius;
    controller->height = desc.height;
    controller->report = desc.reportCallback;
    controller->actor = physics->CreateRigidDynamic(Transform(ToVec3(desc.position), controller->upright));
    if (controller->actor == nullptr)
    {
        Delete(controller);
        return nullptr;
    }
    // Set before the actor joins the scene, so that no step lets gravity or contacts move it.
    controller->actor->SetRigidBodyFlag(kRigidBodyKinematic, true);
    controller->shape =
        controller->actor->CreateShape(controller->Geometry(), *desc.material, kSimulationShape | kSceneQueryShape);
    if (controller->shape == nullptr)
    {
        // The actor is not in the controller's destructor's care, so each failure after its
        // creation has to release it by hand.
        controller->actor->Release();
        Delete(controller);
        return nullptr;
    }
    // The actor joins the scene and the list only once everything has been made, so a failure
    // above leaves neither with a half-built controller.
    self->scene->AddActor(*controller->actor);
    self->controllers.push_back(controller);
    return controller;
}

uint32_t ControllerManager::GetNbControllers() const
{
    return static_cast<uint32_t>(static_cast<const ControllerManagerImpl*>(this)->controllers.size());
}

Controller* ControllerManager::GetController(uint32_t index) const
{
    const auto& list = static_cast<const ControllerManagerImpl*>(this)->controllers;
    return index < list.size() ? list[index] : nullptr;
}

Scene& ControllerManager::GetScene() const
{
    return *static_cast<const ControllerManagerImpl*>(this)->scene;
}

void ControllerManager::Release()
{
    auto* self = static_cast<ControllerManagerImpl*>(this);
    // Each release takes its controller off the list, which ends the loop.
    while (!self->controllers.empty())
        self->controllers.back()->Release();
    Delete(self);
}

ControllerManager* CreateControllerManager(Physics& physics, Scene& scene)
{
    auto* manager = PHYSKIT_NEW(ControllerManagerImpl);
    if (manager == nullptr)
        return nullptr;
    // Only the addresses are kept, so both objects must outlive the manager.
    manager->physics = &physics;
    manager->scene = &scene;
    return manager;
}
} // namespace physkit
