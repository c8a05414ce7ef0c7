#pragma once

// Managed classes of the field-transfer tests: the engine classes the transfers recognise (vectors,
// colours, wrappers, Object, the callback interface and attributes) and game classes using them.
// Registered in ManagedFieldTransferTests.cpp in the assembly kManagedFieldsAssembly.

#include <cstdint>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Scripting/Serialization/ManagedFieldOperations.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace managedfields
{
using scriptrt::ManagedObject;
using scriptrt::String;
template <class T> using Array = scriptrt::TypedArray<T>;
template <class T> using List = scriptrt::List<T>;

constexpr const char* kManagedFieldsAssembly = "ManagedFieldsTests.dll";

// ---- Engine classes ---------------------------------------------------------------------------------
class FieldsEngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsEngineObject)
public:
    void* cachedPtr = nullptr;
};
class FieldsTexture : public FieldsEngineObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsTexture)
};
class FieldsMaterial : public FieldsEngineObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsMaterial)
};
class FieldsNovaBehaviour : public FieldsEngineObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsNovaBehaviour)
public:
    int32_t engineState = 0; // above the stop class: never serialized
};

struct FieldsVector3
{
    SCRIPTRT_MANAGED_CLASS(FieldsVector3)
    float x = 0, y = 0, z = 0;
};
struct FieldsVector2
{
    SCRIPTRT_MANAGED_CLASS(FieldsVector2)
    float x = 0, y = 0;
};
struct FieldsColor32
{
    SCRIPTRT_MANAGED_CLASS(FieldsColor32)
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
struct FieldsMatrix4x4
{
    SCRIPTRT_MANAGED_CLASS(FieldsMatrix4x4)
    float m[16] = {}; // column by column
};
struct FieldsLayerMask
{
    SCRIPTRT_MANAGED_CLASS(FieldsLayerMask)
    uint32_t mask = 0;
};

// Pointer wrappers: the native value right after the header, made by the constructor.
class FieldsCurve : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsCurve)
public:
    AnimationCurve* native = nullptr;
    void Construct();
    void Finalize() override;
};
class FieldsRectOffset : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsRectOffset)
public:
    SerializedRectOffset* native = nullptr;
    void Construct();
    void Finalize() override;
};

struct FieldsCallbackReceiver
{
    SCRIPTRT_MANAGED_CLASS(FieldsCallbackReceiver)
};
class FieldsSerializeField : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsSerializeField)
};
class FieldsSerializePrivateVariables : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsSerializePrivateVariables)
};

// ---- Game classes ---------------------------------------------------------------------------------------
enum class FieldsByteMode : uint8_t
{
    Off = 0,
    On = 200,
};
enum class FieldsLongMode : int64_t
{
    Far = 1,
};
} // namespace managedfields

SCRIPTRT_ENUM_CLASS_OF(managedfields::FieldsByteMode)
SCRIPTRT_ENUM_CLASS_OF(managedfields::FieldsLongMode)

namespace managedfields
{
struct FieldsPoint
{
    SCRIPTRT_MANAGED_CLASS(FieldsPoint)
    int32_t x = 0;
    float y = 0;
};
// A game struct that happens to be called Vector3: a nested object, not the engine's vector.
struct FieldsUserVector3
{
    SCRIPTRT_MANAGED_CLASS(FieldsUserVector3)
    float x = 0, y = 0, z = 0;
};
// Holds a struct inside a struct.
struct FieldsSegment
{
    SCRIPTRT_MANAGED_CLASS(FieldsSegment)
    int32_t id = 0;
    FieldsPoint end;
};

class FieldsInner : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FieldsInner)
public:
    int32_t value = 0;
    String* label = nullptr;
    FieldsTexture* texture = nullptr;
    int32_t constructed = 0; // set by the constructor, not serialized
    void Construct() { constructed = 1; }
};

class FieldsAllKinds : public FieldsNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(FieldsAllKinds)
public:
    bool flagA = false;
    bool flagB = false;
    char16_t letter = 0;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f32 = 0;
    double f64 = 0;
    String* text = nullptr;
    FieldsVector3 position;
    FieldsVector2 offset;
    FieldsColor32 tint;
    FieldsMatrix4x4 matrix;
    FieldsLayerMask mask;
    FieldsByteMode mode = FieldsByteMode::Off;
    FieldsTexture* texture = nullptr;
    FieldsPoint point;
    FieldsUserVector3 userVector;
    FieldsSegment segment;
    FieldsInner* inner = nullptr;
    FieldsCurve* curve = nullptr;
    FieldsRectOffset* margins = nullptr;
    Array<int32_t>* numbers = nullptr;
    Array<uint8_t>* bytes = nullptr;
    Array<bool>* switches = nullptr;
    Array<String*>* names = nullptr;
    List<int32_t>* list = nullptr;
    Array<FieldsVector3>* path = nullptr;
    Array<FieldsPoint>* points = nullptr;
    Array<FieldsInner*>* inners = nullptr;
    Array<FieldsTexture*>* textures = nullptr;
    Array<FieldsCurve*>* curves = nullptr;
    Array<Array<int32_t>*>* jagged = nullptr; // arrays of arrays are not serialized
};
} // namespace managedfields
