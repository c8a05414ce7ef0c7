/*
 * Drives a kit capsule controller through the scene and keeps the transform, velocity and
 * collision flags in step with it. Create builds the controller from the fields and adopts the
 * shape the kit made for it. Move sweeps the capsule through the filters below, gathers hits in
 * one report shared by all controllers, sends them as messages once the sweep is over, and then
 * writes the new position to the transform. ApplyAnimatorMove combines root motion with falling
 * and goes through Move. The userData pointers set in Create are how the callbacks find their way
 * back to the collider.
 */
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Animation/AnimatorMoveData.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Physics/PhysicsGuards.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/PhysicsScriptingClasses.h"
#include "Runtime/Physics/ShapeFilterData.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Controller.h"
#include "Shims/PhysicsKit/Shape.h"

namespace
{
// Data at version 1 or below gets its slope limit reduced in Transfer.
constexpr int kCharacterControllerVersion = 2;
constexpr float kMinimumCapsuleSize = 1e-5f;
constexpr float kPi = 3.1415927f;

// One hit a move ran into, delivered once the move is over.
struct ControllerHitRecord
{
    // An instance ID rather than a pointer, because a receiver of an earlier hit may destroy this
    // collider before the record is delivered.
    int32_t collider = 0;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

// Collects the hits of the running move for the controllers whose game objects handle
// "OnControllerColliderHit".
class ControllerHitReport final : public physkit::UserControllerHitReport
{
public:
    void OnShapeHit(const physkit::ControllerShapeHit& hit) override
    {
        // A hit without a shape has no collider, and Record drops it.
        Record(hit, static_cast<const Collider*>(hit.shape != nullptr ? hit.shape->userData : nullptr));
    }
    void OnControllerHit(const physkit::ControllersHit& hit) override
    {
        // Create stores the CharacterController as userData, and that is itself a collider, so
        // another controller is reported like any other hit.
        Record(hit, static_cast<const Collider*>(hit.other->userData));
    }
    void OnObstacleHit(const physkit::ControllerObstacleHit&) override {}

    // Filled while the kit moves a controller and emptied by CharacterController::Move before it
    // sends the first message.
    dynamic_array<ControllerHitRecord> records{kMemPhysics};

private:
    void Record(const physkit::ControllerHit& hit, const Collider* collider)
    {
        const auto* self = static_cast<const CharacterController*>(hit.controller->userData);
        const GameObject* gameObject = self != nullptr ? self->GetGameObjectPtr() : nullptr;
        // With no handler on the moving game object nothing is recorded, so Move has no messages
        // to send.
        if (gameObject == nullptr || collider == nullptr || !gameObject->WillHandleMessage(kOnControllerColliderHit))
            return;
        ControllerHitRecord record;
        record.collider = collider->GetInstanceID();
        // The kit keeps positions in double precision; the record narrows them to float.
        record.point = Vector3f(static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y),
                                static_cast<float>(hit.worldPos.z));
        record.normal = FromKit(hit.worldNormal);
        record.moveDirection = FromKit(hit.dir);
        record.moveLength = hit.length;
        records.push_back(record);
    }
};

ControllerHitReport s_ControllerHitReport;

bool LayersCollide(uint32_t layerA, uint32_t layerB)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a physics manager there is no collision matrix, and layers count as colliding.
    return manager == nullptr || !manager->GetIgnoreCollision(static_cast<int>(layerA), static_cast<int>(layerB));
}

// Controllers against controllers: their layers must collide.
class ControllerFilterCallback final : public physkit::ControllerFilterCallback
{
public:
    bool Filter(const physkit::Controller& a, const physkit::Controller& b) override
    {
        const auto* first = static_cast<const CharacterController*>(a.userData);
        const auto* second = static_cast<const CharacterController*>(b.userData);
        // A controller without an owner or a shape has no layer to test, so the pair is let
        // through to collide.
        if (first == nullptr || second == nullptr || first->GetShape() == nullptr || second->GetShape() == nullptr)
            return true;
        return LayersCollide(first->GetShape()->GetQueryFilterData().word0 & ShapeFilterData::kLayerBits,
                             second->GetShape()->GetQueryFilterData().word0 & ShapeFilterData::kLayerBits);
    }
};

ControllerFilterCallback s_ControllerFilterCallback;

// The moving controller passes through its own shape, colliders on its own transform or below it, and
// layers the collision matrix keeps apart.
class ControllerContactFilter final : public physkit::QueryFilterCallback
{
public:
    explicit ControllerContactFilter(const CharacterController& controller) : m_Controller(controller) {}

    physkit::QueryHitType PreFilter(const physkit::FilterData& filterData, const physkit::Shape* shape,
                                    const physkit::RigidActor*, physkit::HitFlags&) override
    {
        // The capsule starts inside its own shape, so that shape has to be ignored before anything
        // else is asked.
        if (shape == m_Controller.GetShape())
            return physkit::QueryHitType::kNone;
        if (shape == nullptr)
            return physkit::QueryHitType::kBlock;
        const uint32_t otherLayer = shape->GetQueryFilterData().word0 & ShapeFilterData::kLayerBits;
        // `filterData` is what Move passed in, the moving shape's own query data, so its layer
        // bits are the controller's layer. This cheap test comes before the walk up the hierarchy.
        if (!LayersCollide(filterData.word0 & ShapeFilterData::kLayerBits, otherLayer))
            return physkit::QueryHitType::kNone;
        const auto* collider = static_cast<const Collider*>(shape->userData);
        const Transform* own = m_Controller.GetGameObject().QueryTransform();
        // Climbs from the hit collider to the root. A collider on a hand below an arm below the
        // controller reaches `own` and is passed through, while one on a parent of the controller
        // does not and blocks.
        if (collider != nullptr && collider->GetGameObjectPtr() != nullptr)
            for (const Transform* t = collider->GetGameObject().QueryTransform(); t != nullptr; t = t->GetParent())
                if (t == own)
                    return physkit::QueryHitType::kNone;
        return physkit::QueryHitType::kBlock;
    }
    physkit::QueryHitType PostFilter(const physkit::FilterData&, const physkit::QueryHit&) override
    {
        // Move requests the pre-filter alone, so PreFilter is where hits are decided.
        return physkit::QueryHitType::kBlock;
    }

private:
    // A reference is enough, since the filter is a local variable of the controller's own Move.
    const CharacterController& m_Controller;
};

// The engine's "ControllerColliderHit": its fields in the order the class declares them.
ScriptingObject* CreateControllerColliderHit(CharacterController& controller, Collider* collider,
                                             const ControllerHitRecord& record)
{
    ScriptingClass* klass = GetPhysicsScriptingClasses()->controllerColliderHit;
    ScriptingObject* hit = klass != nullptr ? CreateScriptingObject(klass) : nullptr;
    if (hit == nullptr)
        return nullptr;
    // Copies raw bytes to the field's offset, so the C++ type must have exactly the size of the
    // scripting field. A name the class does not have is skipped.
    const auto store = [&](const char* name, const auto& value)
    {
        if (const ScriptingField* field = ScriptingClassGetFieldByName(klass, name))
            std::memcpy(reinterpret_cast<uint8_t*>(hit) + ScriptingFieldGetOffset(field), &value, sizeof(value));
    };
    store("m_Controller", GetOrCreateScriptingWrapper(&controller));
    store("m_Collider", GetOrCreateScriptingWrapper(collider));
    store("m_Point", record.point);
    store("m_Normal", record.normal);
    store("m_MoveDirection", record.moveDirection);
    store("m_MoveLength", record.moveLength);
    // The explicit int32_t fixes the copy at four bytes.
    store("m_Push", int32_t{0});
    return hit;
}

void CharacterControllerOnAnimatorMove(Object* receiver, int, const MessageData& data)
{
    // The message carries a pointer, so ApplyAnimatorMove can mark the sender's own data as
    // handled. A message without data is ignored.
    if (auto* move = data.GetData<AnimatorMoveData*>())
        static_cast<CharacterController*>(receiver)->ApplyAnimatorMove(*move);
}
} // namespace

CharacterController::CharacterController(MemLabelIdentifier label) : Collider(label) {}

CharacterController::~CharacterController() = default;

const TypeRecord* CharacterController::GetType() const
{
    return &TypeOf::CharacterController;
}

void CharacterController::InitializeClass()
{
    // Ties the animator's move message to this type, with RootMotionData as the expected payload
    // type.
    GetMessageHandler().RegisterMessageCallback(&TypeOf::CharacterController, kOnAnimatorMoveBuiltin,
                                                &CharacterControllerOnAnimatorMove, &TypeOf::RootMotionData);
}

void CharacterController::Reset()
{
    Collider::Reset();
    m_MinMoveDistance = 0.001f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = Vector3f::zero;
}

void CharacterController::ResetFromContext()
{
    Collider::ResetFromContext();
    AABB bounds;
    if (GetRendererLocalAABB(GetGameObject(), bounds))
    {
        // Measured from the transform's origin to the far side of the bounds, as m_Center is left
        // alone. A centre of (0, 1, 0) with extents (0.5, 1, 0.4) gives radius 0.5 and height 4.
        m_Radius = std::max(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.z + bounds.m_Extent.z);
        m_Height = 2.0f * (bounds.m_Center.y + bounds.m_Extent.y);
    }
    else
    {
        m_Radius = 0.5f;
        m_Height = 2.0f;
    }
    // The fields are written directly here, so an existing controller has to be resized by hand.
    ApplyScaledSize();
}

void CharacterController::AwakeFromLoad(int32_t awakeMode)
{
    // The settings may have changed under an existing controller; the collider's awake makes a missing one.
    if (m_Controller != nullptr && GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
        Create(nullptr);
    Collider::AwakeFromLoad(awakeMode);
}

// The height returned is that of the cylinder without its caps, and the full height is height + 2
// * radius. Height 2 and radius 0.3 give 1.4 at scale 1; at scale (2, 1, 1) the radius is 0.6 and
// the cylinder 0.8.
void CharacterController::GetScaledRadiusAndHeight(float& radius, float& height) const
{
    const Vector3f scale = GetGameObject().QueryTransform()->GetLossyScale();
    const float r = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    // A capsule shorter than its two caps would give a negative cylinder, so the length is floored
    // and the shape is nearly a sphere.
    height = std::max(std::max(std::fabs(m_Height * scale.y), kMinimumCapsuleSize) - 2.0f * r, kMinimumCapsuleSize);
    radius = std::max(r, kMinimumCapsuleSize);
}

// Run after the kit has refused a description, to log which setting is at fault. It goes on after
// most failures so that several can be reported at once; true means that none of these checks
// explains the refusal.
bool CharacterController::ValidateSettings() const
{
    bool valid = true;
    if (m_SlopeLimit > 90.0f)
    {
        ErrorStringObject("Slope Limit must be smaller than 90 degrees.", GetInstanceID());
        valid = false;
    }
    // A negative slope is worth a warning but does not make the settings invalid.
    if (m_SlopeLimit < 0.0f)
        WarningStringObject("Slope Limit should be positive or zero, clamping to zero.", GetInstanceID());
    if (m_SkinWidth <= 0.0f)
    {
        ErrorStringObject("Skin Width must be positive.", GetInstanceID());
        valid = false;
    }
    if (m_StepOffset <= 0.0f)
    {
        ErrorStringObject("Step Offset must be positive.", GetInstanceID());
        valid = false;
    }
    float radius = 0.0f;
    float height = 0.0f;
    GetScaledRadiusAndHeight(radius, height);
    // The sum is the full scaled height. Height 2 and radius 0.3 at scale 1 give 1.4 + 0.6, so a
    // step offset above 2 fails.
    if (m_StepOffset > height + 2.0f * radius)
    {
        ErrorStringObject("Step Offset must be less or equal to <scaled Height> + <scaled Radius> * 2",
                          GetInstanceID());
        return false;
    }
    return valid;
}

// Makes the controller anew from the current fields and transform, replacing one that exists. The
// rigidbody argument is not used, and a game object is required.
void CharacterController::Create(const Rigidbody*)
{
    PhysicsSDK& sdk = GetPhysicsSDK();
    if (sdk.controllers == nullptr)
        return;
    const Transform& transform = *GetGameObject().QueryTransform();
    const Vector3f position = transform.TransformPoint(m_Center);
    physkit::CapsuleControllerDesc desc;
    desc.position = physkit::ExtendedVec3(position.x, position.y, position.z);
    desc.upDirection = physkit::Vec3(0.0f, 1.0f, 0.0f);
    // The kit takes the limit as a cosine: 45 degrees becomes about 0.707. Rounding can leave the
    // cosine of 90 degrees just below zero, and the floor brings it back to 0.
    desc.slopeLimit = std::max(std::cos(m_SlopeLimit * kPi / 180.0f), 0.0f);
    desc.contactOffset = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.invisibleWallHeight = 0.0f;
    desc.maxJumpHeight = 0.0f;
    desc.density = 10.0f;
    desc.scaleCoeff = 0.8f;
    desc.volumeGrowth = 1.5f;
    desc.registerDeletionListener = true;
    // One report object serves all controllers, which is why Move has to empty it before other
    // code can start a move.
    desc.reportCallback = &s_ControllerHitReport;
    desc.material = sdk.defaultMaterial;
    // The hit report and the controller filter get from a kit controller to its collider through
    // this pointer.
    desc.userData = this;
    GetScaledRadiusAndHeight(desc.radius, desc.height);
    desc.climbingMode = physkit::CapsuleClimbingMode::kConstrained;

    // The old controller goes before the new description is checked, so settings the kit refuses
    // leave no controller at all instead of one with outdated values.
    Cleanup();
    if (!desc.IsValid())
    {
        // The general message is logged just when ValidateSettings found nothing to complain
        // about.
        if (ValidateSettings())
            ErrorStringObject("Uncaught error", GetInstanceID());
        return;
    }
    m_Controller = sdk.controllers->CreateController(desc);
    if (m_Controller == nullptr)
        return;
    physkit::Shape* shape = nullptr;
    m_Controller->GetActor()->GetShapes(&shape, 1);
    // The contact filter and the hit report read the collider from the shape, so this has to be
    // set before the first move.
    shape->userData = this;
    SetOwnedShape(shape);
    // The filters read the layer from the shape's query data, and this shape is new, so its layer
    // has to be put there again.
    RefreshLayerFilter();
    // The collision setting is kept in a field because a rebuilt shape knows nothing of it.
    SetCollisionsSuppressed(!m_DetectCollisions);
    SupportedMessagesDidChange(GetGameObject().GetSupportedMessages());
}

void CharacterController::Cleanup()
{
    // The shape belongs to the controller's actor, so the pointer to it is dropped along with the
    // controller. A second call finds no controller to release.
    if (m_Controller != nullptr)
        m_Controller->Release();
    m_Controller = nullptr;
    SetOwnedShape(nullptr);
}

void CharacterController::ApplyScaledSize()
{
    if (m_Controller == nullptr)
        return;
    float radius = 0.0f;
    float height = 0.0f;
    GetScaledRadiusAndHeight(radius, height);
    // Resizes the existing controller in place, without the rebuild that Create does.
    m_Controller->SetRadius(radius);
    m_Controller->SetHeight(height);
}

void CharacterController::ScaleChanged()
{
    ApplyScaledSize();
}

physkit::GeometryHolder CharacterController::MakeShapeGeometry()
{
    // Never asked: the controller makes its capsule itself.
    return physkit::GeometryHolder();
}

void CharacterController::TransformChanged(uint32_t changeFlags)
{
    if (m_Controller == nullptr)
        return;
    // Rotation is not looked at, because the capsule stands along world y whatever way the
    // transform turns.
    if ((changeFlags & kScaleChanged) != 0)
        ApplyScaledSize();
    if ((changeFlags & kPositionChanged) != 0)
    {
        const Vector3f position = GetGameObject().QueryTransform()->TransformPoint(m_Center);
        // A position set from outside places the controller directly instead of sweeping it there
        // through Move.
        m_Controller->SetPosition(physkit::ExtendedVec3(position.x, position.y, position.z));
        // Falling starts over after such a jump, so speed gathered at the old place is not carried
        // to the new one.
        m_FallSpeed = 0.0f;
    }
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    // The request is refused whatever its value; the flag handed on is false.
    Collider::SetIsTrigger(false);
}

AABB CharacterController::GetBounds() const
{
    if (GetShape() == nullptr)
        return Collider::GetBounds();
    float radius = 0.0f;
    float height = 0.0f;
    GetScaledRadiusAndHeight(radius, height);
    // Half the full height is one cap plus half the cylinder: 0.3 + 0.7 = 1 for the reset values
    // at scale 1. The capsule is upright, so no rotation enters.
    return AABB(GetGameObject().QueryTransform()->TransformPoint(m_Center),
                Vector3f(radius, radius + height * 0.5f, radius));
}

// Sweeps the capsule by a world displacement, tells the game object what it hit, then updates the
// velocity and the transform. Returns the kit's collision flags, or 0 when there is no controller.
uint32_t CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    const physkit::ExtendedVec3 p0 = m_Controller->GetPosition();
    // The kit may hold on to nearby geometry between moves; dropping it makes this move look at
    // the scene as it is now.
    m_Controller->InvalidateCache();
    const physkit::FilterData filterData = GetShape()->GetQueryFilterData();
    ControllerContactFilter contactFilter(*this);
    physkit::ControllerFilters filters;
    filters.filterData = &filterData;
    filters.filterCallback = &contactFilter;
    // The pre-filter flag is what gets contactFilter asked. Without it the capsule would collide
    // with colliders on its own children.
    filters.queryFlags = physkit::kQueryStatic | physkit::kQueryDynamic | physkit::kQueryPrefilter;
    filters.controllerFilter = &s_ControllerFilterCallback;

    const TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetFixedTime() : 0.0;
    // Fixed time since the previous move: 0 for the first one and for a second move within the
    // same fixed step.
    const float elapsed = m_LastMoveTime > 0.0 ? static_cast<float>(now - m_LastMoveTime) : 0.0f;
    m_LastMoveTime = now;
    const uint32_t flags = m_Controller->Move(ToKit(displacement), m_MinMoveDistance, elapsed, filters);

    // Receivers may move controllers again: this move's hits leave the shared report first.
    dynamic_array<ControllerHitRecord> hits(std::move(s_ControllerHitReport.records));
    // What a moved-from container holds is not guaranteed, so the shared report is emptied
    // explicitly.
    s_ControllerHitReport.records.clear();
    {
        const PhysicsCallbacksGuard guard;
        for (const ControllerHitRecord& record : hits)
        {
            // Looked up again for each record, since an earlier receiver may have destroyed the
            // collider. The type check below keeps the cast valid, and null stands for a collider
            // that is gone.
            Object* collider = FindObjectInRegistry(record.collider);
            ScriptingObject* hit = CreateControllerColliderHit(
                *this,
                collider != nullptr && collider->IsDerivedFrom(&TypeOf::Collider) ? static_cast<Collider*>(collider)
                                                                                  : nullptr,
                record);
            MessageData data;
            data.type = &TypeOf::NovaObject;
            data.scriptingObject = hit;
            SendMessageAny(kOnControllerColliderHit, data);
            // A receiver may have taken the controller away. The rest of the move needs it, so
            // flags, velocity and transform then stay as they are.
            if (m_Controller == nullptr)
                return flags;
        }
    }

    m_CollisionFlags = flags;
    // Touching ground ends a fall, so the next one starts from rest. An upward speed is kept.
    if ((flags & physkit::kCollisionDown) != 0 && m_FallSpeed < 0.0f)
        m_FallSpeed = 0.0f;
    // Read after the messages, so it includes moves that receivers made, and the velocity spans
    // all of them. A change of 0.1 at an inverse delta of 60 gives a speed of 6.
    const physkit::ExtendedVec3 p1 = m_Controller->GetPosition();
    const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    m_Velocity =
        Vector3f(static_cast<float>(p1.x - p0.x), static_cast<float>(p1.y - p0.y), static_cast<float>(p1.z - p0.z)) *
        inverseDelta;
    Transform& transform = *GetGameObject().QueryTransform();
    const Vector3f target(static_cast<float>(p1.x), static_cast<float>(p1.y), static_cast<float>(p1.z));
    {
        // Controllers do not react to where a move puts a transform.
        const ClassTransformChangesMuted muted(TypeOf::CharacterController);
        // The controller's position is that of the capsule's centre, so the transform is shifted
        // by how far its own centre is off: position y 0 with its centre at 1 and a target of 1.5
        // gives 0.5. Unmuted, this would return as a position change and TransformChanged would
        // clear m_FallSpeed after every move.
        transform.SetPosition(transform.GetPosition() + target - transform.TransformPoint(m_Center));
    }
    return flags;
}

void CharacterController::ApplyAnimatorMove(AnimatorMoveData& data)
{
    // A disabled controller leaves `handled` untouched, so the data does not claim that the motion
    // was applied.
    if (!GetEnabled())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Gravity builds up from call to call: -10 at a delta of 0.02 adds -0.2 each time. Move sets
    // the speed back to zero on the ground, otherwise it would keep growing while standing.
    m_FallSpeed += dt * (manager != nullptr ? manager->GetGravity().y : 0.0f);
    const float weight = std::clamp(data.gravityWeight, 0.0f, 1.0f);
    Vector3f displacement = data.deltaPosition;
    // The weight blends falling with the animation's own height change. A fall step of -0.04, an
    // animated step of 0.1 and a weight of 0.25 give -0.01 + 0.075 = 0.065; x and z come from the
    // animation alone.
    displacement.y = dt * m_FallSpeed * weight + data.deltaPosition.y * (1.0f - weight);
    Move(displacement);
    GetGameObject().QueryTransform()->SetRotation(data.rotation);
    data.handled = true;
}

template <class TransferFunction> void CharacterController::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(kCharacterControllerVersion);
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit");
    transfer.Transfer(m_StepOffset, "m_StepOffset");
    transfer.Transfer(m_SkinWidth, "m_SkinWidth");
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
    // Older scenes allowed steeper slopes than their controllers could climb.
    if constexpr (requires { transfer.IsVersionAtMost(1); })
    {
        // A limit of 60 from version 1 becomes 45, while 30 stays 30. The clamp has to follow the
        // transfer of m_SlopeLimit, which would otherwise overwrite it.
        if (transfer.IsVersionAtMost(1))
            m_SlopeLimit = std::min(m_SlopeLimit, 45.0f);
    }
}

VANTO_IMPLEMENT_TRANSFERS(CharacterController);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(CharacterController, CharacterController, &CharacterController::InitializeClass,
                                    nullptr);
