#pragma once

// VantoEngine.Transform: position, rotation and scale of a game object in its parent/child hierarchy;
// the state lives in the engine. Enumerating a transform walks its children.

#include <cstdint>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
// VantoEngine.Space, passed as its integer: world axes or the transform's own.
enum class Space : int32_t
{
    World = 0,
    Self = 1,
};

class Transform : public Component, public scriptrt::IEnumerable
{
    SCRIPTRT_MANAGED_CLASS(Transform)
public:
    class ChildEnumerator;

    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    // The world position read, then the position written (the local one when `local`), then the world
    // position read again, in one call into the engine instead of three: what a step that records the
    // pose before and after its move pays each frame.
    void SetPositionBetweenReads(Vector3 value, bool local, Vector3& worldBefore, Vector3& worldAfter);
    Vector3 get_lossyScale();
    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();

    Vector3 get_eulerAngles();
    void set_eulerAngles(Vector3 value);
    Vector3 get_localEulerAngles();
    void set_localEulerAngles(Vector3 value);
    Vector3 get_right();
    Vector3 get_up();
    Vector3 get_forward();
    void set_forward(Vector3 value);

    Transform* get_parent();
    void set_parent(Transform* value);
    void SetParent(Transform* parent);
    void SetParent(Transform* parent, bool worldPositionStays);
    Transform* get_root();
    int32_t get_childCount();
    Transform* GetChild(int32_t index);
    void DetachChildren();
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int32_t index);
    int32_t GetSiblingIndex();
    Transform* Find(scriptrt::String* name);
    Transform* FindChild(scriptrt::String* name);
    bool IsChildOf(Transform* parent);
    bool get_hasChanged();
    void set_hasChanged(bool value);

    void Translate(Vector3 translation, Space relativeTo);
    void Rotate(Vector3 eulerAngles);
    void Rotate(float xAngle, float yAngle, float zAngle);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo);
    void Rotate(Vector3 eulerAngles, Space relativeTo);
    void LookAt(Transform* target);
    void LookAt(Transform* target, Vector3 worldUp);
    void LookAt(Vector3 worldPosition, Vector3 worldUp);

    Vector3 TransformDirection(Vector3 direction);
    Vector3 TransformDirection(float x, float y, float z);
    Vector3 InverseTransformDirection(Vector3 direction);
    Vector3 TransformPoint(Vector3 position);
    Vector3 TransformPoint(float x, float y, float z);
    Vector3 InverseTransformPoint(Vector3 position);

    ChildEnumerator* GetEnumerator();
};

// Walks the children by index, reading the count at every step: children added or removed meanwhile
// move where it ends.
class Transform::ChildEnumerator final : public scriptrt::ManagedObject, public scriptrt::IEnumerator
{
    SCRIPTRT_MANAGED_CLASS(ChildEnumerator)
public:
    static ChildEnumerator* New(Transform* outer);

    bool MoveNext();
    scriptrt::ManagedObject* get_Current();
    void Reset() { currentIndex = -1; }

    Transform* outer = nullptr;
    int32_t currentIndex = -1;
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::Space)
