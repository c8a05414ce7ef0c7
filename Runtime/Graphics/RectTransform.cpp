/*
 * Lays out a rectangle inside its parent's rectangle from anchors, anchored position, size delta
 * and pivot, and keeps the transform's local x and y in step with it. Setters store a value and
 * call UpdateRectTransform, which runs ApplyLayout, sends notifications and carries size changes
 * down to the children. In the other direction, OnTransformChanged turns an outside move back into
 * an anchored position. The rectangle is cached relative to the pivot and rebuilt on demand when
 * marked dirty. Class set-up registers the message callback, the hooks that Transform uses and the
 * animation binding for local z.
 */
#include "Runtime/Graphics/RectTransform.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/IAnimationBinding.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// The second flag marks a move made by the layout itself. OnTransformChanged ignores such moves,
// which would otherwise be fed back into the anchored position.
constexpr int32_t kRectLayoutPositionFlags = kPositionChanged | kLoadingOrRectTransformChanged;
constexpr int32_t kRectTransformBindingKind = 28;
constexpr const char kLocalPositionZ[] = "m_LocalPosition.z";

// Null until another module sets it; ResetFromContext then falls back to a size of 1 by 1.
SpriteLayoutQuery s_SpriteLayoutQuery = nullptr;

// Treats floats as equal when they are at most 10 representable steps apart, so the tolerance
// grows with the value. 1.0f and the next float above it have bit patterns one apart and match.
bool FloatsWithinUlps(float a, float b)
{
    int32_t ia;
    int32_t ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Across the sign, only +0 and -0 can be equal.
    if ((ia < 0) != (ib < 0))
        return a == b;
    // Same sign: the magnitudes' bit patterns are ordered like the values.
    const int64_t difference = static_cast<int64_t>(ia & 0x7fffffff) - static_cast<int64_t>(ib & 0x7fffffff);
    return (difference < 0 ? -difference : difference) <= 10;
}

// An exact comparison, unlike the tolerant one in the setters: the smallest change of the
// rectangle must reach the children.
bool RectsDiffer(const Rectf& a, const Rectf& b)
{
    return a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height;
}

// Matches the exact type only and accepts null, so callers can pass a parent or target without
// testing it first.
RectTransform* AsRectTransform(Object* object)
{
    return object != nullptr && object->GetType() == &TypeOf::RectTransform ? static_cast<RectTransform*>(object)
                                                                            : nullptr;
}

void RectTransformOnTransformChanged(Object* receiver, int, const MessageData& data)
{
    static_cast<RectTransform*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

// This and the next two functions adapt the hook signatures to RectTransform. The casts are
// unchecked, so the transform passed in must be a RectTransform.
void HookGetWorldPose(Transform& transform, Vector3f& world, float size[2])
{
    Vector2f rectSize;
    static_cast<RectTransform&>(transform).GetWorldPoseForReparent(world, rectSize);
    size[0] = rectSize.x;
    size[1] = rectSize.y;
}

void HookSetWorldPose(Transform& transform, const Vector3f& world, const float size[2], bool notify)
{
    static_cast<RectTransform&>(transform).SetWorldPoseAfterReparent(world, Vector2f(size[0], size[1]), notify);
}

void HookSetAnchoredPositionRaw(Transform& transform, float x, float y)
{
    static_cast<RectTransform&>(transform).SetAnchoredPositionRaw(Vector2f(x, y));
}

// Has static storage because InitializeClass hands out its address.
const RectTransformHooks kHooks = {&HookGetWorldPose, &HookSetWorldPose, &HookSetAnchoredPositionRaw};

// Animates the local z only: x and y belong to the layout.
class RectTransformPropertyBinding final : public IAnimationBinding
{
public:
    float ReadFloat(const BoundCurve& curve) const override
    {
        RectTransform* rect = AsRectTransform(curve.targetObject);
        return rect != nullptr ? rect->GetLocalPosition().z : 0.0f;
    }
    void WriteFloat(const BoundCurve& curve, float value) const override
    {
        RectTransform* rect = AsRectTransform(curve.targetObject);
        if (rect == nullptr)
            return;
        const Vector3f position = rect->GetLocalPosition();
        // An unchanged z skips the awake call, and with it the script call that AwakeFromLoad
        // makes.
        if (position.z == value)
            return;
        // x and y are written back as read, so the layout's result stays in place.
        rect->SetLocalPositionWithoutNotification(Vector3f(position.x, position.y, value));
        rect->AwakeFromLoad(kAnimationAwakeFromLoad);
    }
    void WriteReference(const BoundCurve&, int32_t) const override {}
    int32_t ReadReference(const BoundCurve&) const override { return 0; }
    // Accepts the one float attribute by its exact name and stores its hash, which BindCurve later
    // compares.
    bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override
    {
        if (isPPtrCurve || attribute == nullptr || std::strcmp(attribute, kLocalPositionZ) != 0)
            return false;
        binding.attribute = LocalZAttribute();
        return true;
    }
    int32_t BindCurve(Object*, const GenericBinding& binding, int32_t&) const override
    {
        return binding.attribute == LocalZAttribute() ? kAnimatedFloatValueType : -1;
    }

private:
    // The hash leaves out the terminating null, hence the size minus 1.
    static uint32_t LocalZAttribute() { return CRC32(kLocalPositionZ, sizeof(kLocalPositionZ) - 1); }
};

RectTransformPropertyBinding* s_PropertyBinding = nullptr;

// Compares addresses without reading the object, so it can be called after the object may have
// been destroyed; the ID must be fetched beforehand. An ID of 0 cannot be looked up and counts as
// still present.
bool RectStillRegistered(const Object& object, int32_t instanceID)
{
    return instanceID == 0 || FindObjectInRegistry(instanceID) == &object;
}
} // namespace

bool CompareApproximatelyUlps(const Vector2f& a, const Vector2f& b)
{
    return FloatsWithinUlps(a.x, b.x) && FloatsWithinUlps(a.y, b.y);
}

void SetSpriteLayoutQuery(SpriteLayoutQuery query)
{
    s_SpriteLayoutQuery = query;
}

IAnimationBinding* GetRectTransformPropertyBinding()
{
    return s_PropertyBinding;
}

RectTransform::RectTransform(MemLabelIdentifier label) : Transform(label) {}

RectTransform::~RectTransform() = default;

const TypeRecord* RectTransform::GetType() const
{
    return &TypeOf::RectTransform;
}

void RectTransform::Reset()
{
    Transform::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
    m_RectDirty = true;
}

// Takes size and pivot from a sprite renderer on the same game object. A sprite 200 pixels wide at
// 100 pixels per unit gives a width of 2, and a left bound of -1 then gives a pivot x of 0.5.
void RectTransform::ResetFromContext()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    Vanto::Component* spriteRenderer = gameObject->QueryComponentByType(&TypeOf::SpriteRenderer);
    if (spriteRenderer == nullptr)
        return;
    SpriteLayoutInfo sprite;
    if (s_SpriteLayoutQuery == nullptr || !s_SpriteLayoutQuery(*spriteRenderer, sprite))
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    const Vector2f size(sprite.rectWidth / sprite.pixelsToUnits, sprite.rectHeight / sprite.pixelsToUnits);
    SetSizeDelta(size);
    // The pivot is a fraction of the size, so a zero side would mean dividing by zero.
    if (size.x == 0.0f || size.y == 0.0f)
        return;
    SetPivot(Vector2f(-sprite.boundsMin.x / size.x, -sprite.boundsMin.y / size.y));
}

void RectTransform::AwakeFromLoad(int32_t awakeMode)
{
    Transform::AwakeFromLoad(awakeMode);
    constexpr int32_t kLoadModes = 0x1 | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad;
    // The load, creation and activation modes skip the layout here; after a read, the dirty flag
    // makes GetRect compute it when first asked.
    if ((awakeMode & kLoadModes) == 0)
        UpdateRectTransform(true);
    InvokeReapplyDrivenProperties();
}

void RectTransform::Deactivate(DeactivateOperation operation)
{
    // Sent only when this component alone is being destroyed, and only while there is still a
    // hierarchy to receive it.
    if (operation == kWillDestroySingleComponentDeactivate && GetHierarchy() != nullptr)
        SendMessageToHierarchy(kOnRectTransformRemoved, MessageData());
    InvokeReapplyDrivenProperties();
}

// Calls the scripting side with this object's wrapper. It does nothing when the manager or the
// script method is not available.
void RectTransform::InvokeReapplyDrivenProperties()
{
    if (GetManagerByIndex(ManagerContext::kNovaManager) == nullptr)
        return;
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    if (common == nullptr || common->rectTransformSendReapplyDrivenProperties.IsNull())
        return;
    ScriptingInvocation invocation(common->rectTransformSendReapplyDrivenProperties);
    invocation.arguments.AddObject(GetOrCreateScriptingWrapper(this));
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

// All five setters follow this pattern: a value within the tolerance is dropped, so it causes no
// layout and no messages; otherwise it is stored and laid out at once.
void RectTransform::SetAnchorMin(const Vector2f& value)
{
    if (CompareApproximatelyUlps(m_AnchorMin, value))
        return;
    m_AnchorMin = value;
    UpdateRectTransform(true);
}

void RectTransform::SetAnchorMax(const Vector2f& value)
{
    if (CompareApproximatelyUlps(m_AnchorMax, value))
        return;
    m_AnchorMax = value;
    UpdateRectTransform(true);
}

void RectTransform::SetAnchoredPosition(const Vector2f& value)
{
    if (CompareApproximatelyUlps(m_AnchoredPosition, value))
        return;
    m_AnchoredPosition = value;
    UpdateRectTransform(true);
}

void RectTransform::SetSizeDelta(const Vector2f& value)
{
    if (CompareApproximatelyUlps(m_SizeDelta, value))
        return;
    m_SizeDelta = value;
    UpdateRectTransform(true);
}

void RectTransform::SetPivot(const Vector2f& value)
{
    if (CompareApproximatelyUlps(m_Pivot, value))
        return;
    m_Pivot = value;
    UpdateRectTransform(true);
}

// Rebuilds a stale rectangle without notifying, so a plain query sends no messages from here.
Rectf RectTransform::GetRect()
{
    if (m_RectDirty)
        UpdateRectTransform(false);
    return m_CachedRect;
}

// With a parent rectangle of (-100, -50, 200, 100), both anchors and the pivot at 0.5, a size
// delta of 100 by 100 and an anchored position of (10, 0), the result is (-40, -50, 100, 100).
// With anchors at 0 and 1 the size delta is added to the parent's size: -20 gives a width of 180.
Rectf RectTransform::CalculateRectInParentSpace()
{
    Rectf parentRect;
    // Asking through GetRect refreshes a dirty parent first. A parent of another type leaves the
    // default rectangle in use.
    if (RectTransform* parent = AsRectTransform(GetParent()))
        parentRect = parent->GetRect();
    const float lowX = parentRect.x + parentRect.width * m_AnchorMin.x;
    const float lowY = parentRect.y + parentRect.height * m_AnchorMin.y;
    const float highX = parentRect.x + parentRect.width * m_AnchorMax.x;
    const float highY = parentRect.y + parentRect.height * m_AnchorMax.y;
    return Rectf(lowX + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x,
                 lowY + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y, highX - lowX + m_SizeDelta.x,
                 highY - lowY + m_SizeDelta.y);
}

RectTransform::LayoutResult RectTransform::ApplyLayout()
{
    EnsureHierarchy();
    LayoutResult result;
    const Vector3f local = GetLocalPosition();
    Rectf rect = CalculateRectInParentSpace();
    // The local position is where the pivot falls: -40 + 100 * 0.5 gives x = 10 in the example
    // above. The layout does not own z, so it is kept.
    const Vector3f target(rect.x + rect.width * m_Pivot.x, rect.y + rect.height * m_Pivot.y, local.z);
    if (target.x != local.x || target.y != local.y)
    {
        // Moves silently and reports the change, leaving it to the caller to notify.
        SetLocalPositionWithoutNotification(target);
        result.positionChanged = true;
    }
    rect = CalculateRectInParentSpace();
    // Stored relative to the pivot, so a 100 by 100 rectangle with a centred pivot becomes (-50,
    // -50, 100, 100) and does not change when only the position does.
    const Rectf cached(-rect.width * m_Pivot.x, -rect.height * m_Pivot.y, rect.width, rect.height);
    if (RectsDiffer(cached, m_CachedRect))
    {
        m_CachedRect = cached;
        result.rectChanged = true;
    }
    m_RectDirty = false;
    return result;
}

void RectTransform::UpdateRectTransform(bool notify)
{
    const LayoutResult result = ApplyLayout();
    if (result.positionChanged && notify)
        MarkHierarchyChanged(kRectLayoutPositionFlags);
    // Children are laid out from this rectangle alone, so a mere move need not visit them.
    if (!result.rectChanged)
        return;
    // A child's receivers may destroy the child, or this transform with its whole hierarchy.
    const int32_t instanceID = GetInstanceID();
    const size_t count = GetChildrenCount();
    size_t index = 0;
    // The starting count limits the visits, so children added by receivers cannot prolong the
    // loop; the second test covers children that were removed.
    for (size_t visited = 0; visited < count && index < GetChildrenCount(); ++visited)
    {
        Transform* child = &GetChild(index);
        if (RectTransform* rect = AsRectTransform(child))
        {
            rect->UpdateRectTransform(notify);
            // Once this object is gone, no member may be touched, so the function leaves at once.
            if (!RectStillRegistered(*this, instanceID))
                return;
        }
        // Advances only if the child still holds its slot. If the first of three children was
        // destroyed, the second now sits at index 0 and must be visited there.
        if (index < GetChildrenCount() && &GetChild(index) == child)
            ++index;
    }
    // Sent after the children are laid out, so receivers find them up to date.
    if (notify && GetGameObjectPtr() != nullptr)
        SendMessageAny(kOnRectTransformDimensionsChange, MessageData());
}

void RectTransform::OnTransformChanged(int32_t flags)
{
    // Under a new parent the stored anchors and offsets stand, and the position is worked out
    // again from them.
    if ((flags & kParentChanged) != 0)
    {
        UpdateRectTransform(true);
        return;
    }
    if ((flags & kPositionChanged) == 0 || (flags & (kLoadingOrRectTransformChanged | kSiblingOrderChanged)) != 0)
        return;
    const Vector3f local = GetLocalPosition();
    const Rectf rect = CalculateRectInParentSpace();
    // Adds the distance between the actual position and the one the layout would give: with the
    // layout at x = 10 and the transform moved to 25, the anchored position grows by 15.
    const Vector2f moved(m_AnchoredPosition.x + (local.x - (rect.x + rect.width * m_Pivot.x)),
                         m_AnchoredPosition.y + (local.y - (rect.y + rect.height * m_Pivot.y)));
    SetAnchoredPosition(moved);
}

void RectTransform::GetWorldPoseForReparent(Vector3f& world, Vector2f& size)
{
    if (m_RectDirty)
        UpdateRectTransform(false);
    world = GetPosition();
    size = Vector2f(m_CachedRect.width, m_CachedRect.height);
}

// Restores world position and size under a new parent by adjusting size delta and anchored
// position, leaving anchors and pivot alone.
void RectTransform::SetWorldPoseAfterReparent(const Vector3f& world, const Vector2f& size, bool notify)
{
    const Rectf rect = CalculateRectInParentSpace();
    // If the new parent makes the width 80 where 100 is wanted, the size delta grows by 20.
    m_SizeDelta.x += size.x - rect.width;
    m_SizeDelta.y += size.y - rect.height;
    // The layout must be applied before the position is read, so that the offset is measured from
    // where the new parent and size put the pivot.
    static_cast<void>(ApplyLayout());
    const Vector3f now = GetPosition();
    const Vector3f d(world.x - now.x, world.y - now.y, world.z - now.z);
    const Transform* space = GetParent() != nullptr ? GetParent() : this;
    const Matrix4x4f m = space->GetWorldToLocalMatrix();
    // The offset is a direction, so only the rotation and scale part of the matrix is used and the
    // translation is left out. The resulting z is dropped, as an anchored position has none.
    m_AnchoredPosition.x += m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
    m_AnchoredPosition.y += m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
    UpdateRectTransform(notify);
}

void RectTransform::InitializeClass()
{
    // Lets data that stored the field as m_Position load into m_AnchoredPosition.
    RegisterAllowNameConversion("RectTransform", "m_Position", "m_AnchoredPosition");
    GetMessageHandler().RegisterMessageCallback(&TypeOf::RectTransform, kOnTransformChanged,
                                                &RectTransformOnTransformChanged, &TypeOf::Int);
    SetRectTransformHooks(&kHooks);
    // Without an animation module no binding is created, and its getter returns null.
    if (IAnimation* animation = GetIAnimation())
    {
        s_PropertyBinding = VANTO_NEW(RectTransformPropertyBinding, kMemDefault)();
        animation->RegisterBinding(224, kRectTransformBindingKind, s_PropertyBinding);
    }
}

// Undoes the hooks and frees the binding created in InitializeClass. Clearing the pointer keeps
// the getter from returning a deleted object and lets the class be set up again.
void RectTransform::CleanupClass()
{
    SetRectTransformHooks(nullptr);
    if (s_PropertyBinding != nullptr)
    {
        VantoDelete(s_PropertyBinding, kMemDefault);
        s_PropertyBinding = nullptr;
    }
}

template <class TransferFunction> void RectTransform::Transfer(TransferFunction& transfer)
{
    Transform::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin");
    transfer.Transfer(m_AnchorMax, "m_AnchorMax");
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition");
    transfer.Transfer(m_SizeDelta, "m_SizeDelta");
    transfer.Transfer(m_Pivot, "m_Pivot");
    // The cached rectangle is not stored, so after a read it no longer matches the fields and has
    // to be rebuilt.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_RectDirty = true;
}

VANTO_IMPLEMENT_TRANSFERS(RectTransform);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(RectTransform, RectTransform, &RectTransform::InitializeClass,
                                    &RectTransform::CleanupClass);
