// The from-entries of looks, positions, scales and rotations: the object is put into the start state at
// once and a tween brings it back to the state it had. A face-from turns the object to its target at
// once (about one axis when "axis" names it) and rotates it back; a translate-from along a path starts
// on the path's first point and, unless the path already ends there, ends where the object stood.

#include <string_view>

#include "Game/Model/Base/Checked.h"
#include "Game/Tween/PathSpline.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenEntrySteps.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::GameObject;
using VantoEngine::Transform;
using VantoEngine::Vector3;

Transform* FromEntryTransform(GameObject* target)
{
    if (target == nullptr)
        VantoEngine::RaiseNullReference();
    return target->get_transform();
}

bool FromEntryLocal(scriptrt::Hashtable* table)
{
    return TweenArguments::ReadBool(table, TweenKey::Local, kTweenDefaults.useLocal);
}

// How one from-entry reads and writes its property.
struct FromProperty
{
    TweenKey key;
    Vector3 (*present)(Transform*, bool local);
    Vector3 (*ofTransform)(Transform*);
    void (*write)(Transform*, bool local, const Vector3&);
};

// The start: the key's value (a transform exactly gives ofTransform, a 3-vector itself, anything else
// the present value), or the present value with each single component given.
Vector3 FromStartValue(scriptrt::Hashtable* table, const FromProperty& property, const Vector3& present)
{
    Vector3 start = present;
    ReadTweenEnd(table, property.key, start, property.ofTransform);
    return start;
}

// The table is the normalised one.
void StartFromEntry(GameObject* target, scriptrt::Hashtable* table, const FromProperty& property, bool hasLocalFlag,
                    const char* type)
{
    Transform* transform = FromEntryTransform(target);
    const bool local = hasLocalFlag && FromEntryLocal(table);
    const Vector3 present = property.present(transform, local);
    property.write(transform, local, FromStartValue(table, property, present));
    TweenArguments::StoreVector3(table, property.key, present);
    LaunchTweenEntry(target, table, type, "to");
}

const FromProperty kFromPosition{
    TweenKey::Position,
    [](Transform* transform, bool local) { return local ? transform->get_localPosition() : transform->get_position(); },
    [](Transform* transform) { return transform->get_position(); },
    [](Transform* transform, bool local, const Vector3& value)
    {
        if (local)
            transform->set_localPosition(value);
        else
            transform->set_position(value);
    },
};

const FromProperty kFromScale{
    TweenKey::Scale,
    [](Transform* transform, bool) { return transform->get_localScale(); },
    [](Transform* transform) { return transform->get_localScale(); },
    [](Transform* transform, bool, const Vector3& value) { transform->set_localScale(value); },
};

const FromProperty kFromRotation{
    TweenKey::Rotation,
    [](Transform* transform, bool local)
    { return local ? transform->get_localEulerAngles() : transform->get_eulerAngles(); },
    [](Transform* transform) { return transform->get_eulerAngles(); },
    [](Transform* transform, bool local, const Vector3& value)
    {
        if (local)
            transform->set_localEulerAngles(value);
        else
            transform->set_eulerAngles(value);
    },
};

// The path's points as a new array: a copy of 3-vectors, or the world positions of transforms.
scriptrt::TypedArray<Vector3>* FromPathPoints(scriptrt::Hashtable* table)
{
    scriptrt::ManagedObject* value = TweenArguments::Find(table, TweenKey::Path);
    if (value != nullptr && scriptrt::ObjectGetClass(value) == scriptrt::ClassFor<scriptrt::TypedArray<Vector3>*>())
    {
        auto* given = static_cast<scriptrt::TypedArray<Vector3>*>(value);
        auto* copy = scriptrt::NewArray<Vector3>(given->Length());
        for (size_t i = 0; i < given->Length(); ++i)
            (*copy)[i] = (*given)[i];
        return copy;
    }
    scriptrt::Class* transforms = scriptrt::ClassFor<scriptrt::TypedArray<Transform*>*>();
    if (value != nullptr && scriptrt::ObjectGetClass(value) != transforms)
        TweenArguments::RaiseWrongKind(TweenKey::Path, transforms, value);
    return PathPositions(static_cast<scriptrt::TypedArray<Transform*>*>(value));
}

// Placed on the first point; the path ends at the object's place unless it ends there already.
void StartPathFromEntry(GameObject* target, scriptrt::Hashtable* table, bool local)
{
    Transform* transform = FromEntryTransform(target);
    scriptrt::TypedArray<Vector3>* points = FromPathPoints(table);
    if (points->Length() == 0)
        Checked::RaiseIndexOutOfRange(0, 0);
    if ((*points)[points->Length() - 1] != transform->get_position())
    {
        auto* longer = scriptrt::NewArray<Vector3>(points->Length() + 1);
        for (size_t i = 0; i < points->Length(); ++i)
            (*longer)[i] = (*points)[i];
        (*longer)[points->Length()] = kFromPosition.present(transform, local);
        points = longer;
    }
    kFromPosition.write(transform, local, (*points)[0]);
    TweenArguments::Store(table, TweenKey::Path, points);
    LaunchTweenEntry(target, table, "move", "to");
}

// The look's up direction: "up" when it holds a 3-vector, the default when absent or null.
Vector3 FaceFromUp(scriptrt::Hashtable* table)
{
    if (TweenArguments::Find(table, TweenKey::Up) == nullptr)
        return kTweenDefaults.upVector;
    return TweenArguments::ReadVector3(table, TweenKey::Up);
}

// With "axis" naming x, y or z, only that angle keeps the turn; another text keeps all three.
Vector3 KeepTurnedAxis(scriptrt::Hashtable* table, const Vector3& before, const Vector3& turned)
{
    scriptrt::String* axis = TweenArguments::ReadText(table, TweenKey::Axis);
    if (axis == nullptr)
        return turned;
    const std::u16string_view name(axis->Chars(), static_cast<size_t>(axis->Length()));
    if (name == u"x")
        return {turned.x, before.y, before.z};
    if (name == u"y")
        return {before.x, turned.y, before.z};
    if (name == u"z")
        return {before.x, before.y, turned.z};
    return turned;
}
} // namespace

void TweenEngine::FaceFrom(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = NormalizeArgs(given);
    Transform* transform = FromEntryTransform(target);
    const Vector3 before = transform->get_eulerAngles();
    scriptrt::ManagedObject* look = TweenArguments::Find(table, TweenKey::LookTarget);
    if (look == nullptr)
        VantoEngine::RaiseNullReference();
    const Vector3 up = FaceFromUp(table);
    const scriptrt::Class* kind = scriptrt::ObjectGetClass(look);
    if (kind == Transform::StaticClass())
    {
        if (VantoEngine::IsAlive(static_cast<Transform*>(look)))
            transform->LookAt(static_cast<Transform*>(look), up);
    }
    else if (kind == Vector3::StaticClass())
        transform->LookAt(*static_cast<const Vector3*>(scriptrt::ObjectUnbox(look)), up);
    if (TweenArguments::Contains(table, TweenKey::Axis))
        transform->set_eulerAngles(KeepTurnedAxis(table, before, transform->get_eulerAngles()));
    TweenArguments::StoreVector3(table, TweenKey::Rotation, before);
    LaunchTweenEntry(target, table, "rotate", "to");
}

void TweenEngine::FaceFrom(GameObject* target, Vector3 lookPoint, float time)
{
    FaceFrom(target, TweenArguments::PairTable({TweenKeyString(TweenKey::LookTarget), TweenArguments::Box(lookPoint),
                                                TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}

void TweenEngine::TranslateFrom(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = NormalizeArgs(given);
    if (TweenArguments::Contains(table, TweenKey::Path))
        StartPathFromEntry(target, table, FromEntryLocal(table));
    else
        StartFromEntry(target, table, kFromPosition, true, "move");
}

void TweenEngine::TranslateFrom(GameObject* target, Vector3 position, float time)
{
    TranslateFrom(target, TweenArguments::PairTable({TweenKeyString(TweenKey::Position), TweenArguments::Box(position),
                                                     TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}

void TweenEngine::ResizeFrom(GameObject* target, scriptrt::Hashtable* given)
{
    StartFromEntry(target, NormalizeArgs(given), kFromScale, false, "scale");
}

void TweenEngine::ResizeFrom(GameObject* target, Vector3 scale, float time)
{
    ResizeFrom(target, TweenArguments::PairTable({TweenKeyString(TweenKey::Scale), TweenArguments::Box(scale),
                                                  TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}

void TweenEngine::TurnFrom(GameObject* target, scriptrt::Hashtable* given)
{
    StartFromEntry(target, NormalizeArgs(given), kFromRotation, true, "rotate");
}

void TweenEngine::TurnFrom(GameObject* target, Vector3 angles, float time)
{
    TurnFrom(target, TweenArguments::PairTable({TweenKeyString(TweenKey::Rotation), TweenArguments::Box(angles),
                                                TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}
} // namespace Game
