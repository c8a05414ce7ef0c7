/*
 * Gives scripts a transform's position, rotation, scale and hierarchy by forwarding to named
 * engine natives. Structs cross by address: a read passes a zeroed local for the native to fill,
 * and a write passes the address of the by-value parameter. Euler angles, axis directions,
 * Translate and Rotate are worked out here from those forwarded properties. Shorter overloads fill
 * in defaults and end in a fuller one. A child enumerator walks the children by index, asking its
 * transform for the count and the child, and the closing blocks register the types for scripts.
 */
#include "ScriptingAPI/Core/Transform.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// The native returns nothing and writes the struct through the second pointer.
template <class T> using TransformGetter = Binding::InternalCall<void(Transform*, T*)>;
template <class T> using TransformSetter = Binding::InternalCall<void(Transform*, const T*)>;
using TransformConversion = Binding::InternalCall<void(Transform*, const Vector3*, Vector3*)>;

// Each name carries its parameter types, with & marking one passed by reference. The text and the
// C++ signature beside it describe the same native, so a change to one needs the other checked.
const TransformGetter<Vector3>
    s_TransformGetPosition("VantoEngine.Transform::INTERNAL_get_position(VantoEngine.Vector3&)");
const TransformSetter<Vector3>
    s_TransformSetPosition("VantoEngine.Transform::INTERNAL_set_position(VantoEngine.Vector3&)");
const TransformGetter<Vector3>
    s_TransformGetLocalPosition("VantoEngine.Transform::INTERNAL_get_localPosition(VantoEngine.Vector3&)");
const TransformSetter<Vector3>
    s_TransformSetLocalPosition("VantoEngine.Transform::INTERNAL_set_localPosition(VantoEngine.Vector3&)");
// The INTERNAL_CALL_ names list the transform itself as the first parameter, unlike the
// INTERNAL_get_ and INTERNAL_set_ names, where it is implied.
const Binding::InternalCall<void(Transform*, const Vector3*, bool, Vector3*, Vector3*)>
    s_TransformSetPositionBetweenReads("VantoEngine.Transform::INTERNAL_CALL_SetPositionBetweenReads("
                                       "VantoEngine.Transform,VantoEngine.Vector3&,System.Boolean,"
                                       "VantoEngine.Vector3&,VantoEngine.Vector3&)");
const TransformGetter<Quaternion>
    s_TransformGetRotation("VantoEngine.Transform::INTERNAL_get_rotation(VantoEngine.Quaternion&)");
const TransformSetter<Quaternion>
    s_TransformSetRotation("VantoEngine.Transform::INTERNAL_set_rotation(VantoEngine.Quaternion&)");
const TransformGetter<Quaternion>
    s_TransformGetLocalRotation("VantoEngine.Transform::INTERNAL_get_localRotation(VantoEngine.Quaternion&)");
const TransformSetter<Quaternion>
    s_TransformSetLocalRotation("VantoEngine.Transform::INTERNAL_set_localRotation(VantoEngine.Quaternion&)");
const TransformGetter<Vector3>
    s_TransformGetLocalScale("VantoEngine.Transform::INTERNAL_get_localScale(VantoEngine.Vector3&)");
const TransformSetter<Vector3>
    s_TransformSetLocalScale("VantoEngine.Transform::INTERNAL_set_localScale(VantoEngine.Vector3&)");
const TransformGetter<Matrix4x4>
    s_TransformGetWorldToLocal("VantoEngine.Transform::INTERNAL_get_worldToLocalMatrix(VantoEngine.Matrix4x4&)");
const TransformGetter<Matrix4x4>
    s_TransformGetLocalToWorld("VantoEngine.Transform::INTERNAL_get_localToWorldMatrix(VantoEngine.Matrix4x4&)");
const TransformGetter<Vector3>
    s_TransformGetLossyScale("VantoEngine.Transform::INTERNAL_get_lossyScale(VantoEngine.Vector3&)");

const Binding::InternalCall<Transform*(Transform*)> s_TransformGetParent("VantoEngine.Transform::get_parentInternal()");
// Two natives set a parent: this one serves the parent property, and the one with the Boolean
// serves SetParent.
const Binding::InternalCall<void(Transform*, Transform*)>
    s_TransformSetParent("VantoEngine.Transform::set_parentInternal(VantoEngine.Transform)");
const Binding::InternalCall<void(Transform*, Transform*, bool)>
    s_TransformSetParentFlag("VantoEngine.Transform::SetParent(VantoEngine.Transform,System.Boolean)");
const Binding::InternalCall<Transform*(Transform*)> s_TransformGetRoot("VantoEngine.Transform::get_root()");
const Binding::InternalCall<int32_t(Transform*)> s_TransformGetChildCount("VantoEngine.Transform::get_childCount()");
const Binding::InternalCall<Transform*(Transform*, int32_t)>
    s_TransformGetChild("VantoEngine.Transform::GetChild(System.Int32)");
const Binding::InternalCall<void(Transform*)> s_TransformDetachChildren("VantoEngine.Transform::DetachChildren()");
const Binding::InternalCall<void(Transform*)>
    s_TransformSetAsFirstSibling("VantoEngine.Transform::SetAsFirstSibling()");
const Binding::InternalCall<void(Transform*)> s_TransformSetAsLastSibling("VantoEngine.Transform::SetAsLastSibling()");
const Binding::InternalCall<void(Transform*, int32_t)>
    s_TransformSetSiblingIndex("VantoEngine.Transform::SetSiblingIndex(System.Int32)");
const Binding::InternalCall<int32_t(Transform*)> s_TransformGetSiblingIndex("VantoEngine.Transform::GetSiblingIndex()");
const Binding::InternalCall<Transform*(Transform*, scriptrt::String*)>
    s_TransformFind("VantoEngine.Transform::Find(System.String)");
const Binding::InternalCall<bool(Transform*, Transform*)>
    s_TransformIsChildOf("VantoEngine.Transform::IsChildOf(VantoEngine.Transform)");
const Binding::InternalCall<bool(Transform*)> s_TransformGetHasChanged("VantoEngine.Transform::get_hasChanged()");
const Binding::InternalCall<void(Transform*, bool)>
    s_TransformSetHasChanged("VantoEngine.Transform::set_hasChanged(System.Boolean)");

const Binding::InternalCall<void(Transform*, const Vector3*, const Vector3*)> s_TransformLookAt(
    "VantoEngine.Transform::INTERNAL_CALL_LookAt(VantoEngine.Transform,VantoEngine.Vector3&,VantoEngine.Vector3&)");
const TransformConversion
    s_TransformTransformDirection("VantoEngine.Transform::INTERNAL_CALL_TransformDirection("
                                  "VantoEngine.Transform,VantoEngine.Vector3&,VantoEngine.Vector3&)");
const TransformConversion
    s_TransformInverseTransformDirection("VantoEngine.Transform::INTERNAL_CALL_InverseTransformDirection("
                                         "VantoEngine.Transform,VantoEngine.Vector3&,VantoEngine.Vector3&)");
const TransformConversion s_TransformTransformPoint("VantoEngine.Transform::INTERNAL_CALL_TransformPoint("
                                                    "VantoEngine.Transform,VantoEngine.Vector3&,VantoEngine.Vector3&)");
const TransformConversion
    s_TransformInverseTransformPoint("VantoEngine.Transform::INTERNAL_CALL_InverseTransformPoint("
                                     "VantoEngine.Transform,VantoEngine.Vector3&,VantoEngine.Vector3&)");

// Shared by the vector, quaternion and matrix getters; T follows from the stub, so a getter cannot
// pair a stub with the wrong struct type.
template <class T> T TransformRead(const TransformGetter<T>& stub, Transform* self)
{
    // Zeroed first, so the result is defined even if the native writes nothing.
    T value{};
    stub(self, &value);
    return value;
}

// Runs a vector through one of the four direction and point natives. The input is a copy, so the
// caller's vector stays untouched even though the native gets an address.
Vector3 TransformConvert(const TransformConversion& stub, Transform* self, Vector3 input)
{
    Vector3 result{};
    stub(self, &input, &result);
    return result;
}
} // namespace

Vector3 Transform::get_position()
{
    return TransformRead(s_TransformGetPosition, this);
}

// The address is that of this call's own copy, which lives until the native returns; the same
// holds for the other struct setters.
void Transform::set_position(Vector3 value)
{
    s_TransformSetPosition(this, &value);
}

Vector3 Transform::get_localPosition()
{
    return TransformRead(s_TransformGetLocalPosition, this);
}

void Transform::set_localPosition(Vector3 value)
{
    s_TransformSetLocalPosition(this, &value);
}

// Writes a position and reports the world position on either side of the write, all in one native
// call instead of three. The flag local goes to the native with the value. It is not among the
// methods registered below, so scripts do not find it by name.
void Transform::SetPositionBetweenReads(Vector3 value, bool local, Vector3& worldBefore, Vector3& worldAfter)
{
    s_TransformSetPositionBetweenReads(this, &value, local, &worldBefore, &worldAfter);
}

Quaternion Transform::get_rotation()
{
    return TransformRead(s_TransformGetRotation, this);
}

void Transform::set_rotation(Quaternion value)
{
    s_TransformSetRotation(this, &value);
}

Quaternion Transform::get_localRotation()
{
    return TransformRead(s_TransformGetLocalRotation, this);
}

void Transform::set_localRotation(Quaternion value)
{
    s_TransformSetLocalRotation(this, &value);
}

Vector3 Transform::get_localScale()
{
    return TransformRead(s_TransformGetLocalScale, this);
}

void Transform::set_localScale(Vector3 value)
{
    s_TransformSetLocalScale(this, &value);
}

Vector3 Transform::get_lossyScale()
{
    return TransformRead(s_TransformGetLossyScale, this);
}

Matrix4x4 Transform::get_worldToLocalMatrix()
{
    return TransformRead(s_TransformGetWorldToLocal, this);
}

Matrix4x4 Transform::get_localToWorldMatrix()
{
    return TransformRead(s_TransformGetLocalToWorld, this);
}

// Angles are not stored; they are derived from the world rotation on each read. Since a setter
// converts to a quaternion first, other angles for the same rotation may come back, and full turns
// are lost.
Vector3 Transform::get_eulerAngles()
{
    return get_rotation().get_eulerAngles();
}

void Transform::set_eulerAngles(Vector3 value)
{
    set_rotation(Quaternion::Euler(value));
}

Vector3 Transform::get_localEulerAngles()
{
    return get_localRotation().get_eulerAngles();
}

// Goes through the local rotation, so the angles are relative to the parent, unlike those of
// set_eulerAngles.
void Transform::set_localEulerAngles(Vector3 value)
{
    set_localRotation(Quaternion::Euler(value));
}

// The world rotation applied to a constant axis; scale plays no part. get_up and get_forward work
// the same way.
Vector3 Transform::get_right()
{
    return get_rotation() * Vector3::get_right();
}

Vector3 Transform::get_up()
{
    return get_rotation() * Vector3::get_up();
}

Vector3 Transform::get_forward()
{
    return get_rotation() * Vector3::get_forward();
}

// Builds the whole rotation from the direction alone, so any roll the transform had about its
// forward axis is not kept.
void Transform::set_forward(Vector3 value)
{
    set_rotation(Quaternion::LookRotation(value));
}

Transform* Transform::get_parent()
{
    return s_TransformGetParent(this);
}

// The warning does not stop the change: the parent is set either way.
void Transform::set_parent(Transform* value)
{
    // An exact class comparison, so a class derived from RectTransform would not get the warning.
    if (GetClass() == RectTransform::StaticClass())
        Debug::LogWarning(scriptrt::StringNew("Parent of a RectTransform is being set with the parent property. "
                                              "Use SetParent with worldPositionStays false to keep its layout."),
                          this);
    s_TransformSetParent(this, value);
}

// Keeps the world position by default; pass false to the other overload to keep the local values
// instead.
void Transform::SetParent(Transform* parent)
{
    SetParent(parent, true);
}

// Gives no RectTransform warning, since the caller states here what should happen to the position.
void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    s_TransformSetParentFlag(this, parent, worldPositionStays);
}

Transform* Transform::get_root()
{
    return s_TransformGetRoot(this);
}

int32_t Transform::get_childCount()
{
    return s_TransformGetChildCount(this);
}

Transform* Transform::GetChild(int32_t index)
{
    return s_TransformGetChild(this, index);
}

void Transform::DetachChildren()
{
    s_TransformDetachChildren(this);
}

void Transform::SetAsFirstSibling()
{
    s_TransformSetAsFirstSibling(this);
}

void Transform::SetAsLastSibling()
{
    s_TransformSetAsLastSibling(this);
}

void Transform::SetSiblingIndex(int32_t index)
{
    s_TransformSetSiblingIndex(this, index);
}

int32_t Transform::GetSiblingIndex()
{
    return s_TransformGetSiblingIndex(this);
}

Transform* Transform::Find(scriptrt::String* name)
{
    return s_TransformFind(this, name);
}

// A second name for Find, with the same result.
Transform* Transform::FindChild(scriptrt::String* name)
{
    return Find(name);
}

bool Transform::IsChildOf(Transform* parent)
{
    return s_TransformIsChildOf(this, parent);
}

bool Transform::get_hasChanged()
{
    return s_TransformGetHasChanged(this);
}

void Transform::set_hasChanged(bool value)
{
    s_TransformSetHasChanged(this, value);
}

// Any space but world reads the translation in the transform's own axes.
void Transform::Translate(Vector3 translation, Space relativeTo)
{
    // Read once before the branch, so both cases add to the same world position.
    const Vector3 position = get_position();
    if (relativeTo == Space::World)
        set_position(position + translation);
    else
        set_position(position + TransformDirection(translation));
}

// Without a space given, the turn is about the transform's own axes.
void Transform::Rotate(Vector3 eulerAngles)
{
    Rotate(eulerAngles, Space::Self);
}

void Transform::Rotate(float xAngle, float yAngle, float zAngle)
{
    Rotate(Vector3{xAngle, yAngle, zAngle}, Space::Self);
}

void Transform::Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
{
    Rotate(Vector3{xAngle, yAngle, zAngle}, relativeTo);
}

// Any space but the own axes is world: the world rotation e becomes r * ((r^-1 * e) * r), grouped so.
void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
{
    const Quaternion e = Quaternion::Euler(eulerAngles);
    // The fallback is the reverse of Translate's: a value that is neither World nor Self turns
    // about the world axes here, but moves along the own axes there.
    if (relativeTo == Space::Self)
    {
        // Multiplying on the right applies the new turn in the transform's own axes. Working on
        // the local rotation keeps the parent out of the calculation.
        set_localRotation(get_localRotation() * e);
        return;
    }
    // For a unit rotation r the full product equals e * r, a turn about the world axes.
    // Multiplying in another grouping can round differently, so shortening it may change the last
    // bits of the result.
    const Quaternion inverseTimesE = Quaternion::Inverse(get_rotation()) * e;
    const Quaternion conjugated = inverseTimesE * get_rotation();
    // The rotation is still the old one here, because nothing is written until this call; all
    // three reads see the same r.
    set_rotation(get_rotation() * conjugated);
}

// Uses the world's up axis, not the transform's own.
void Transform::LookAt(Transform* target)
{
    LookAt(target, Vector3::get_up());
}

void Transform::LookAt(Transform* target, Vector3 worldUp)
{
    // A null or destroyed target leaves the rotation as it was, with no exception raised.
    if (!IsAlive(target))
        return;
    // Takes the target's position at this moment; later movement of the target is not followed.
    LookAt(target->get_position(), worldUp);
}

// The other two overloads end here. Both vectors are in world space.
void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
{
    s_TransformLookAt(this, &worldPosition, &worldUp);
}

Vector3 Transform::TransformDirection(Vector3 direction)
{
    return TransformConvert(s_TransformTransformDirection, this, direction);
}

// Packs the three numbers into a vector and uses the overload above, so both forms give the same
// result.
Vector3 Transform::TransformDirection(float x, float y, float z)
{
    return TransformDirection(Vector3{x, y, z});
}

Vector3 Transform::InverseTransformDirection(Vector3 direction)
{
    return TransformConvert(s_TransformInverseTransformDirection, this, direction);
}

Vector3 Transform::TransformPoint(Vector3 position)
{
    return TransformConvert(s_TransformTransformPoint, this, position);
}

Vector3 Transform::TransformPoint(float x, float y, float z)
{
    return TransformPoint(Vector3{x, y, z});
}

Vector3 Transform::InverseTransformPoint(Vector3 position)
{
    return TransformConvert(s_TransformInverseTransformPoint, this, position);
}

// Each call makes a fresh enumerator with its own index, so nested loops over the same transform
// do not disturb each other.
Transform::ChildEnumerator* Transform::GetEnumerator()
{
    return ChildEnumerator::New(this);
}

Transform::ChildEnumerator* Transform::ChildEnumerator::New(Transform* outer)
{
    auto* made = static_cast<ChildEnumerator*>(scriptrt::ObjectNew(StaticClass()));
    made->outer = outer;
    // One before the first child, because MoveNext advances before it tests. Starting at 0 would
    // skip the first child.
    made->currentIndex = -1;
    return made;
}

// With two children the calls give true at index 0, true at 1 and false at 2. With none, the first
// call already gives false.
bool Transform::ChildEnumerator::MoveNext()
{
    // An enumerator created without New has no transform; this turns its use into a managed
    // exception.
    if (outer == nullptr)
        RaiseNullReference();
    // Read again on each call, so children added or removed during a loop change where it ends.
    const int32_t count = outer->get_childCount();
    // Advances even past the end, so further calls keep returning false unless enough children
    // have been added.
    ++currentIndex;
    return currentIndex < count;
}

// The index is passed on unchecked: before the first MoveNext it is -1, and after the loop has
// ended it is at or past the child count. Callers should read it only after MoveNext has returned
// true.
scriptrt::ManagedObject* Transform::ChildEnumerator::get_Current()
{
    if (outer == nullptr)
        RaiseNullReference();
    return outer->GetChild(currentIndex);
}

SCRIPTRT_CLASS(Transform, "VantoEngine.dll", "VantoEngine", "Transform", Component)
{
    using Self = Transform;
    // Lets managed code treat a transform as a sequence of its children, with GetEnumerator
    // supplying the walk.
    c.Interface(scriptrt::CoreClass("System.Collections", "IEnumerable"));
    c.Nested(Transform::ChildEnumerator::StaticClass());
    c.AddMethod<&Self::get_position>("get_position");
    c.AddMethod<&Self::set_position>("set_position");
    c.AddMethod<&Self::get_localPosition>("get_localPosition");
    c.AddMethod<&Self::set_localPosition>("set_localPosition");
    c.AddMethod<&Self::get_rotation>("get_rotation");
    c.AddMethod<&Self::set_rotation>("set_rotation");
    c.AddMethod<&Self::get_localRotation>("get_localRotation");
    c.AddMethod<&Self::set_localRotation>("set_localRotation");
    c.AddMethod<&Self::get_localScale>("get_localScale");
    c.AddMethod<&Self::set_localScale>("set_localScale");
    c.AddMethod<&Self::get_lossyScale>("get_lossyScale");
    c.AddMethod<&Self::get_worldToLocalMatrix>("get_worldToLocalMatrix");
    c.AddMethod<&Self::get_localToWorldMatrix>("get_localToWorldMatrix");
    c.AddMethod<&Self::get_eulerAngles>("get_eulerAngles");
    c.AddMethod<&Self::set_eulerAngles>("set_eulerAngles");
    c.AddMethod<&Self::get_localEulerAngles>("get_localEulerAngles");
    c.AddMethod<&Self::set_localEulerAngles>("set_localEulerAngles");
    c.AddMethod<&Self::get_right>("get_right");
    c.AddMethod<&Self::get_up>("get_up");
    c.AddMethod<&Self::get_forward>("get_forward");
    c.AddMethod<&Self::set_forward>("set_forward");
    c.AddMethod<&Self::get_parent>("get_parent");
    c.AddMethod<&Self::set_parent>("set_parent");
    // The cast picks one overload, since the bare name would be ambiguous. Both are registered
    // under the same name and are told apart by their parameters.
    c.AddMethod<static_cast<void (Self::*)(Transform*)>(&Self::SetParent)>("SetParent");
    c.AddMethod<static_cast<void (Self::*)(Transform*, bool)>(&Self::SetParent)>("SetParent");
    c.AddMethod<&Self::get_root>("get_root");
    c.AddMethod<&Self::get_childCount>("get_childCount");
    c.AddMethod<&Self::GetChild>("GetChild");
    c.AddMethod<&Self::DetachChildren>("DetachChildren");
    c.AddMethod<&Self::SetAsFirstSibling>("SetAsFirstSibling");
    c.AddMethod<&Self::SetAsLastSibling>("SetAsLastSibling");
    c.AddMethod<&Self::SetSiblingIndex>("SetSiblingIndex");
    c.AddMethod<&Self::GetSiblingIndex>("GetSiblingIndex");
    c.AddMethod<&Self::Find>("Find");
    c.AddMethod<&Self::FindChild>("FindChild");
    c.AddMethod<&Self::IsChildOf>("IsChildOf");
    c.AddMethod<&Self::get_hasChanged>("get_hasChanged");
    c.AddMethod<&Self::set_hasChanged>("set_hasChanged");
    c.AddMethod<&Self::Translate>("Translate");
    c.AddMethod<static_cast<void (Self::*)(Vector3)>(&Self::Rotate)>("Rotate");
    c.AddMethod<static_cast<void (Self::*)(float, float, float)>(&Self::Rotate)>("Rotate");
    c.AddMethod<static_cast<void (Self::*)(float, float, float, Space)>(&Self::Rotate)>("Rotate");
    c.AddMethod<static_cast<void (Self::*)(Vector3, Space)>(&Self::Rotate)>("Rotate");
    c.AddMethod<static_cast<void (Self::*)(Transform*)>(&Self::LookAt)>("LookAt");
    c.AddMethod<static_cast<void (Self::*)(Transform*, Vector3)>(&Self::LookAt)>("LookAt");
    c.AddMethod<static_cast<void (Self::*)(Vector3, Vector3)>(&Self::LookAt)>("LookAt");
    c.AddMethod<static_cast<Vector3 (Self::*)(Vector3)>(&Self::TransformDirection)>("TransformDirection");
    c.AddMethod<static_cast<Vector3 (Self::*)(float, float, float)>(&Self::TransformDirection)>("TransformDirection");
    c.AddMethod<&Self::InverseTransformDirection>("InverseTransformDirection");
    c.AddMethod<static_cast<Vector3 (Self::*)(Vector3)>(&Self::TransformPoint)>("TransformPoint");
    c.AddMethod<static_cast<Vector3 (Self::*)(float, float, float)>(&Self::TransformPoint)>("TransformPoint");
    c.AddMethod<&Self::InverseTransformPoint>("InverseTransformPoint");
    // Marked virtual because it fulfils the IEnumerable interface declared above; the enumerator's
    // methods are marked so for IEnumerator.
    c.AddMethod<&Self::GetEnumerator>("GetEnumerator", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

static_assert(sizeof(Transform) == sizeof(Component), "the enumerable interface adds nothing to the layout");

using TransformChildEnumerator = Transform::ChildEnumerator;
// The enumerator is registered as a type nested in Transform, matching the Nested call in the
// block above.
SCRIPTRT_NESTED_CLASS(TransformChildEnumerator, "VantoEngine.dll", Transform, "ChildEnumerator",
                      scriptrt::ManagedObject)
{
    using Self = TransformChildEnumerator;
    c.Sealed();
    c.Interface(scriptrt::CoreClass("System.Collections", "IEnumerator"));
    // Both fields are private to scripts, which go through MoveNext and get_Current; New fills
    // them directly from C++.
    c.AddField("outer", &Self::outer, scriptrt::kFieldPrivate);
    c.AddField("currentIndex", &Self::currentIndex, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::MoveNext>("MoveNext", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::get_Current>("get_Current", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::Reset>("Reset", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::Space, Space, "VantoEngine.dll", "VantoEngine", "Space")
{
    // The numbers are written out rather than taken from the C++ enum, so a change to either has
    // to be made in both.
    c.EnumValue("World", 0);
    c.EnumValue("Self", 1);
}
