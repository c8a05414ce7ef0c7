// The natives of VantoEngine.Transform: poses, the parent/child hierarchy and sibling order. Every one
// resolves its self first. Structures arrive and leave by pointer, copied whole.

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
constexpr int32_t kLastSiblingIndex = 2147483647; // clamped to the last place
constexpr float kMinimumLookDistance = 0.00001f;

// Poses are evaluated in the tree's hierarchy block, which a transform not yet awoken may lack.
Transform* Self(ScriptingObject* self)
{
    Transform* transform = RequireNativeObject<Transform>(self);
    transform->EnsureHierarchy();
    return transform;
}

ScriptingObject* WrapperOf(Transform* transform)
{
    return GetOrCreateScriptingWrapper(transform);
}

void Transform_INTERNAL_get_position(ScriptingObject* self, Vector3f* out)
{
    *out = Self(self)->GetPosition();
}

void Transform_INTERNAL_set_position(ScriptingObject* self, const Vector3f* value)
{
    Transform* transform = Self(self);
    transform->SetPosition(*value);
}

void Transform_INTERNAL_get_localPosition(ScriptingObject* self, Vector3f* out)
{
    *out = Self(self)->GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(ScriptingObject* self, const Vector3f* value)
{
    Transform* transform = Self(self);
    transform->SetLocalPosition(*value);
}

// Each step as its own call would take it: the self is resolved again after the write, whose change
// messages may have destroyed the transform.
void Transform_INTERNAL_CALL_SetPositionBetweenReads(ScriptingObject* self, const Vector3f* value, bool local,
                                                     Vector3f* worldBefore, Vector3f* worldAfter)
{
    Transform* transform = Self(self);
    *worldBefore = transform->GetPosition();
    if (local)
        transform->SetLocalPosition(*value);
    else
        transform->SetPosition(*value);
    *worldAfter = Self(self)->GetPosition();
}

void Transform_INTERNAL_get_rotation(ScriptingObject* self, Quaternionf* out)
{
    *out = Self(self)->GetRotation();
}

void Transform_INTERNAL_set_rotation(ScriptingObject* self, const Quaternionf* value)
{
    Transform* transform = Self(self);
    transform->SetRotation(*value);
}

void Transform_INTERNAL_get_localRotation(ScriptingObject* self, Quaternionf* out)
{
    *out = Self(self)->GetLocalRotation();
}

void Transform_INTERNAL_set_localRotation(ScriptingObject* self, const Quaternionf* value)
{
    Transform* transform = Self(self);
    transform->SetLocalRotation(*value);
}

void Transform_INTERNAL_get_localScale(ScriptingObject* self, Vector3f* out)
{
    *out = Self(self)->GetLocalScale();
}

void Transform_INTERNAL_set_localScale(ScriptingObject* self, const Vector3f* value)
{
    Transform* transform = Self(self);
    transform->SetLocalScale(*value);
}

ScriptingObject* Transform_get_parentInternal(ScriptingObject* self)
{
    return WrapperOf(Self(self)->GetParent());
}

// A refusal (cycle, activation in progress) is the engine's to report.
void Transform_set_parentInternal(ScriptingObject* self, ScriptingObject* parent)
{
    Transform* transform = Self(self);
    static_cast<void>(
        transform->SetParent(static_cast<Transform*>(ScriptingObjectToNativePtr(parent)), kWorldPositionStays));
}

void Transform_SetParent(ScriptingObject* self, ScriptingObject* parent, bool worldPositionStays)
{
    Transform* transform = Self(self);
    static_cast<void>(transform->SetParent(static_cast<Transform*>(ScriptingObjectToNativePtr(parent)),
                                           worldPositionStays ? kWorldPositionStays : kLocalPositionStays));
}

void Transform_INTERNAL_get_worldToLocalMatrix(ScriptingObject* self, Matrix4x4f* out)
{
    *out = Self(self)->GetWorldToLocalMatrix();
}

void Transform_INTERNAL_get_localToWorldMatrix(ScriptingObject* self, Matrix4x4f* out)
{
    *out = Self(self)->GetLocalToWorldMatrix();
}

void Transform_INTERNAL_CALL_LookAt(ScriptingObject* self, const Vector3f* worldPosition, const Vector3f* worldUp)
{
    Transform* transform = Self(self);
    const Vector3f up = *worldUp;
    const Vector3f forward = *worldPosition - transform->GetPosition();
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    if (!LookRotationToQuaternion(forward, up, rotation))
    {
        // No length, or parallel to up: turn the z axis onto the direction by the shortest arc.
        const float length = Magnitude(forward);
        if (length <= kMinimumLookDistance)
            return;
        rotation = FromToRotationQuaternion(Vector3f(0.0f, 0.0f, 1.0f), forward / length);
    }
    transform->SetRotation(rotation);
}

void Transform_INTERNAL_CALL_TransformDirection(ScriptingObject* self, const Vector3f* direction, Vector3f* out)
{
    *out = Self(self)->TransformDirection(*direction);
}

void Transform_INTERNAL_CALL_InverseTransformDirection(ScriptingObject* self, const Vector3f* direction, Vector3f* out)
{
    *out = Self(self)->InverseTransformDirection(*direction);
}

void Transform_INTERNAL_CALL_TransformPoint(ScriptingObject* self, const Vector3f* position, Vector3f* out)
{
    *out = Self(self)->TransformPoint(*position);
}

void Transform_INTERNAL_CALL_InverseTransformPoint(ScriptingObject* self, const Vector3f* position, Vector3f* out)
{
    *out = Self(self)->InverseTransformPoint(*position);
}

ScriptingObject* Transform_get_root(ScriptingObject* self)
{
    return WrapperOf(&Self(self)->GetRoot());
}

int32_t Transform_get_childCount(ScriptingObject* self)
{
    return static_cast<int32_t>(Self(self)->GetChildrenCount());
}

// Always the current first child, so children leave in order; a refusal leaves the rest attached.
void Transform_DetachChildren(ScriptingObject* self)
{
    Transform* transform = Self(self);
    while (transform->GetChildrenCount() != 0)
    {
        if (!transform->GetChild(0).SetParent(nullptr, kWorldPositionStays))
            break;
    }
}

void Transform_SetAsFirstSibling(ScriptingObject* self)
{
    Self(self)->SetSiblingIndex(0, true);
}

void Transform_SetAsLastSibling(ScriptingObject* self)
{
    Self(self)->SetSiblingIndex(kLastSiblingIndex, true);
}

void Transform_SetSiblingIndex(ScriptingObject* self, int32_t index)
{
    Self(self)->SetSiblingIndex(index, true);
}

int32_t Transform_GetSiblingIndex(ScriptingObject* self)
{
    return Self(self)->GetSiblingIndex();
}

ScriptingObject* Transform_Find(ScriptingObject* self, ICallString name)
{
    Transform* transform = Self(self);
    const EngineString path = name.ToUTF8();
    return WrapperOf(transform->Find(path.c_str(), path.size(), false));
}

void Transform_INTERNAL_get_lossyScale(ScriptingObject* self, Vector3f* out)
{
    *out = Self(self)->GetLossyScale();
}

bool Transform_IsChildOf(ScriptingObject* self, ScriptingObject* parent)
{
    const Transform* transform = Self(self);
    return transform->IsChildOf(*RequireNativeObject<Transform>(parent));
}

bool Transform_get_hasChanged(ScriptingObject* self)
{
    return Self(self)->GetHasChanged();
}

void Transform_set_hasChanged(ScriptingObject* self, bool value)
{
    Self(self)->SetHasChanged(value);
}

ScriptingObject* Transform_GetChild(ScriptingObject* self, int32_t index)
{
    Transform* transform = Self(self);
    if (index < 0 || static_cast<size_t>(index) >= transform->GetChildrenCount())
        RaiseVantoException("Transform child out of bounds");
    return WrapperOf(&transform->GetChild(static_cast<size_t>(index)));
}

#define OBJBIND_CALL(name, function)                                                                                   \
    {                                                                                                                  \
        name, reinterpret_cast<const void*>(&function)                                                                 \
    }

const InternalCallEntry kTransformCalls[] = {
    OBJBIND_CALL("INTERNAL_get_position", Transform_INTERNAL_get_position),
    OBJBIND_CALL("INTERNAL_set_position", Transform_INTERNAL_set_position),
    OBJBIND_CALL("INTERNAL_get_localPosition", Transform_INTERNAL_get_localPosition),
    OBJBIND_CALL("INTERNAL_set_localPosition", Transform_INTERNAL_set_localPosition),
    OBJBIND_CALL("INTERNAL_CALL_SetPositionBetweenReads", Transform_INTERNAL_CALL_SetPositionBetweenReads),
    OBJBIND_CALL("INTERNAL_get_rotation", Transform_INTERNAL_get_rotation),
    OBJBIND_CALL("INTERNAL_set_rotation", Transform_INTERNAL_set_rotation),
    OBJBIND_CALL("INTERNAL_get_localRotation", Transform_INTERNAL_get_localRotation),
    OBJBIND_CALL("INTERNAL_set_localRotation", Transform_INTERNAL_set_localRotation),
    OBJBIND_CALL("INTERNAL_get_localScale", Transform_INTERNAL_get_localScale),
    OBJBIND_CALL("INTERNAL_set_localScale", Transform_INTERNAL_set_localScale),
    OBJBIND_CALL("get_parentInternal", Transform_get_parentInternal),
    OBJBIND_CALL("set_parentInternal", Transform_set_parentInternal),
    OBJBIND_CALL("SetParent", Transform_SetParent),
    OBJBIND_CALL("INTERNAL_get_worldToLocalMatrix", Transform_INTERNAL_get_worldToLocalMatrix),
    OBJBIND_CALL("INTERNAL_get_localToWorldMatrix", Transform_INTERNAL_get_localToWorldMatrix),
    OBJBIND_CALL("INTERNAL_CALL_LookAt", Transform_INTERNAL_CALL_LookAt),
    OBJBIND_CALL("INTERNAL_CALL_TransformDirection", Transform_INTERNAL_CALL_TransformDirection),
    OBJBIND_CALL("INTERNAL_CALL_InverseTransformDirection", Transform_INTERNAL_CALL_InverseTransformDirection),
    OBJBIND_CALL("INTERNAL_CALL_TransformPoint", Transform_INTERNAL_CALL_TransformPoint),
    OBJBIND_CALL("INTERNAL_CALL_InverseTransformPoint", Transform_INTERNAL_CALL_InverseTransformPoint),
    OBJBIND_CALL("get_root", Transform_get_root),
    OBJBIND_CALL("get_childCount", Transform_get_childCount),
    OBJBIND_CALL("DetachChildren", Transform_DetachChildren),
    OBJBIND_CALL("SetAsFirstSibling", Transform_SetAsFirstSibling),
    OBJBIND_CALL("SetAsLastSibling", Transform_SetAsLastSibling),
    OBJBIND_CALL("SetSiblingIndex", Transform_SetSiblingIndex),
    OBJBIND_CALL("GetSiblingIndex", Transform_GetSiblingIndex),
    OBJBIND_CALL("Find", Transform_Find),
    OBJBIND_CALL("INTERNAL_get_lossyScale", Transform_INTERNAL_get_lossyScale),
    OBJBIND_CALL("IsChildOf", Transform_IsChildOf),
    OBJBIND_CALL("get_hasChanged", Transform_get_hasChanged),
    OBJBIND_CALL("set_hasChanged", Transform_set_hasChanged),
    OBJBIND_CALL("GetChild", Transform_GetChild),
};
const InternalCallRegistrar s_TransformCalls("VantoEngine.Transform", kTransformCalls);
#undef OBJBIND_CALL
} // namespace
