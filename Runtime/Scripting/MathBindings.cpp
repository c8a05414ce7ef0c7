// The natives of the scripting API's value types (Vector3, Quaternion, Matrix4x4, Mathf) and of the
// three small classes that own a native structure: AnimationCurve, Gradient and RectOffset. Values
// arrive and leave by pointer.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Math/VectorFunctions.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// The managed Keyframe is copied whole into the engine's keys.
static_assert(sizeof(Keyframe) == 16);
// Gradient_SetColorKeys copies a script's color keys straight out of the managed array. A native
// size other than the managed one would make each key after the first be read at the wrong offset.
static_assert(sizeof(GradientColorKey) == 20);

// Keeps blend factors and gradient times within 0 to 1, so -3 acts as 0 and 7 acts as 1, and no
// binding that uses it extrapolates.
float Clamp01(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

// ---- Vector3, Quaternion, Matrix4x4, Mathf ---------------------------------------------------------

void Vector3_Slerp(const Vector3f* a, const Vector3f* b, float t, Vector3f* out)
{
    *out = Vector3Slerp(*a, *b, Clamp01(t));
}

// An entry is looked up as the registrar's class name, "::" and the entry name, here
// VantoEngine.Vector3::INTERNAL_CALL_Slerp. The cast to const void* drops the signature, so a
// caller using another parameter list is not caught by the compiler.
const InternalCallEntry kVector3Calls[] = {
    {"INTERNAL_CALL_Slerp", reinterpret_cast<const void*>(&Vector3_Slerp)},
};
const InternalCallRegistrar s_Vector3Calls("VantoEngine.Vector3", kVector3Calls);

void Quaternion_AngleAxis(float angle, const Vector3f* axis, Quaternionf* out)
{
    // The axis need not be of unit length: its length is measured here and divided out below.
    const float length = Magnitude(*axis);
    // Also keeps the division by length further down away from zero; an axis this short has no
    // usable direction, so the angle is ignored.
    if (length <= 1e-6f)
    {
        *out = Quaternionf::identity();
        return;
    }
    // Degrees to half the angle in radians: 90 / 360 * 2 * pi * 0.5 is pi / 4, about 0.785.
    const float halfAngle = angle / 360.0f * 2.0f * static_cast<float>(M_PI) * 0.5f;
    // One factor both normalises the axis and applies the sine. For 90 degrees about (0, 0, 4) it
    // is 0.7071 / 4 = 0.1768, which gives z = 0.7071 beside w = 0.7071.
    const Vector3f scaled = *axis * (std::sin(halfAngle) / length);
    *out = Quaternionf(scaled.x, scaled.y, scaled.z, std::cos(halfAngle));
}

void Quaternion_LookRotation(const Vector3f* forward, const Vector3f* up, Quaternionf* out)
{
    // The identity is also the answer for a zero forward vector, where neither branch below writes
    // a rotation.
    Quaternionf result = Quaternionf::identity();
    // A false return is split by the length of forward: a usable length goes to the fallback
    // rotation, anything else is logged.
    if (!LookRotationToQuaternion(*forward, *up, result))
    {
        const float length = Magnitude(*forward);
        if (length > 1e-5f)
        {
            // Forward parallel to up: any rotation that turns +z onto forward.
            Matrix3x3f rotation;
            // Up plays no part here, so the roll about forward is whatever the shortest turn
            // gives. Dividing by length is sound because it is above 1e-5; (0, 5, 0) becomes (0,
            // 1, 0) and yields -90 degrees about x.
            FromToRotation(Vector3f(0.0f, 0.0f, 1.0f), *forward / length, rotation);
            MatrixToQuaternion(rotation, result);
        }
        else
            ReportLogMessage("Look rotation viewing vector is zero", 0, "", 0, kLogModeLog, 0, 0, 0);
    }
    *out = result;
}

void Quaternion_Slerp(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* out)
{
    *out = QuaternionSlerp(*a, *b, Clamp01(t));
}

void Quaternion_Lerp(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* out)
{
    *out = Nlerp(*a, *b, Clamp01(t));
}

// Only the conjugate: scripts pass unit quaternions.
void Quaternion_Inverse(const Quaternionf* q, Quaternionf* out)
{
    *out = Conjugate(*q);
}

// Normalising first lets a script pass a scaled quaternion and still get the angles of the
// rotation it stands for. The rotation order has to stay the one Quaternion_FromEulerRad uses, or
// angles would not survive a round trip.
void Quaternion_ToEulerRad(const Quaternionf* q, Vector3f* out)
{
    *out = QuaternionToEuler(NormalizeSafe(*q), kOrderZXY);
}

void Quaternion_FromEulerRad(const Vector3f* euler, Quaternionf* out)
{
    *out = EulerToQuaternion(*euler, kOrderZXY);
}

// In the tables here, INTERNAL_CALL_ starts the names of natives that take or return a value type
// by pointer; natives dealing only in objects, arrays, integers and floats are listed under the
// plain name.
const InternalCallEntry kQuaternionCalls[] = {
    {"INTERNAL_CALL_AngleAxis", reinterpret_cast<const void*>(&Quaternion_AngleAxis)},
    {"INTERNAL_CALL_LookRotation", reinterpret_cast<const void*>(&Quaternion_LookRotation)},
    {"INTERNAL_CALL_Slerp", reinterpret_cast<const void*>(&Quaternion_Slerp)},
    {"INTERNAL_CALL_Lerp", reinterpret_cast<const void*>(&Quaternion_Lerp)},
    {"INTERNAL_CALL_Inverse", reinterpret_cast<const void*>(&Quaternion_Inverse)},
    {"INTERNAL_CALL_Internal_ToEulerRad", reinterpret_cast<const void*>(&Quaternion_ToEulerRad)},
    {"INTERNAL_CALL_Internal_FromEulerRad", reinterpret_cast<const void*>(&Quaternion_FromEulerRad)},
};
const InternalCallRegistrar s_QuaternionCalls("VantoEngine.Quaternion", kQuaternionCalls);

// A singular matrix gives sixteen zeros.
void Matrix4x4_Inverse(const Matrix4x4f* m, Matrix4x4f* out)
{
    // Working on a copy leaves the caller's matrix unchanged and lets out point to the same matrix
    // as m.
    Matrix4x4f copy = *m;
    // The returned status is dropped because the contents of the copy already tell the caller how
    // it went.
    static_cast<void>(copy.Invert(copy));
    *out = copy;
}

void Matrix4x4_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale, Matrix4x4f* out)
{
    // Scale acts first, then rotation, then translation. With scale (2, 3, 4) and 90 degrees about
    // z, the first column becomes (0, 2, 0).
    out->SetTRS(*position, *rotation, *scale);
}

const InternalCallEntry kMatrix4x4Calls[] = {
    {"INTERNAL_CALL_Inverse", reinterpret_cast<const void*>(&Matrix4x4_Inverse)},
    {"INTERNAL_CALL_TRS", reinterpret_cast<const void*>(&Matrix4x4_TRS)},
};
const InternalCallRegistrar s_Matrix4x4Calls("VantoEngine.Matrix4x4", kMatrix4x4Calls);

// 0, negative values and values above 2^31 give 0; a power of two gives itself.
int32_t Mathf_NextPowerOfTwo(int32_t value)
{
    // Subtracting one first is what lets an exact power map to itself: 1024 becomes 1023, fills to
    // 1023 and returns as 1024. Zero wraps to all ones, which the unsigned type makes well
    // defined.
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    // The five shifts copy the highest set bit into all the lower ones. For 5 the start value is 4
    // (binary 100), which fills to 7 (binary 111), and adding one gives 8.
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    // For 0 and for -3 the bits are all ones by now, so this addition wraps to 0.
    return static_cast<int32_t>(v + 1u);
}

const InternalCallEntry kMathfCalls[] = {
    {"NextPowerOfTwo", reinterpret_cast<const void*>(&Mathf_NextPowerOfTwo)},
};
const InternalCallRegistrar s_MathfCalls("VantoEngine.Mathf", kMathfCalls);

// ---- AnimationCurve ------------------------------------------------------------------------------

void AnimationCurve_Init(ScriptingObject* self, ScriptingArray* keys)
{
    auto* curve = VANTO_NEW(AnimationCurve, kMemScriptManager)();
    // Stored before the keys are read, so the managed object owns the curve from here on and
    // Cleanup can free it even if a later step raises.
    SetScriptingWrapperPointer(self, curve);
    const size_t count = GetScriptingArrayLength(keys);
    // An empty array leaves first null, and null plus zero is still a valid empty range for the
    // call below.
    const Keyframe* first = count != 0 ? GetScriptingArrayStart<Keyframe>(keys) : nullptr;
    // Scripts may pass keys in any order; the curve sorts them by time and drops those with a
    // non-finite value. Times 2, 0, 5 (value NaN) and 1 end up as the three keys 0, 1 and 2.
    curve->AssignUnordered(first, first + count);
}

void AnimationCurve_Cleanup(ScriptingObject* self)
{
    auto* curve = static_cast<AnimationCurve*>(GetScriptingWrapperPointer(self));
    if (curve == nullptr)
        return;
    // Cleared before the delete, so a repeated Cleanup stops at the null test above and a later
    // use raises instead of reading freed memory.
    SetScriptingWrapperPointer(self, nullptr);
    // The label must be the one Init allocated with.
    VantoDelete(curve, kMemScriptManager);
}

float AnimationCurve_Evaluate(ScriptingObject* self, float time)
{
    // RequireNativeStructure raises a NullReferenceException when the object holds no curve, so
    // the result can be dereferenced directly.
    return RequireNativeStructure<AnimationCurve>(self)->Evaluate(time);
}

// A negative index is refused before the curve is looked at, an index past the end after.
AnimationCurve& CurveForIndex(ScriptingObject* self, int32_t index, const char* operation)
{
    // With no curve attached, index -1 therefore raises IndexOutOfRangeException while index 0
    // raises NullReferenceException. The operation name becomes the whole message.
    if (index < 0)
        RaiseIndexOutOfRangeException("%s", operation);
    AnimationCurve& curve = *RequireNativeStructure<AnimationCurve>(self);
    // The key count itself is refused, so a curve of two keys accepts 0 and 1, and an empty curve
    // accepts nothing.
    if (index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", operation);
    return curve;
}

int32_t AnimationCurve_MoveKey(ScriptingObject* self, int32_t index, const Keyframe* key)
{
    // Returns the index the curve reports, so a script should go on with that one rather than with
    // the index it passed.
    return CurveForIndex(self, index, "MoveKey").MoveKey(index, *key);
}

int32_t AnimationCurve_GetLength(ScriptingObject* self)
{
    return RequireNativeStructure<AnimationCurve>(self)->GetKeyCount();
}

void AnimationCurve_GetKey(ScriptingObject* self, int32_t index, Keyframe* out)
{
    *out = CurveForIndex(self, index, "GetKey").GetKey(index);
}

ScriptingArray* AnimationCurve_GetKeys(ScriptingObject* self)
{
    const AnimationCurve& curve = *RequireNativeStructure<AnimationCurve>(self);
    // Looked up before anything is allocated, because the array needs its element class; without
    // it the script receives null instead of an array.
    ScriptingClass* keyframeClass = GetCommonScriptingClasses()->keyframe;
    if (keyframeClass == nullptr)
        return nullptr; // no engine assembly
    const size_t count = static_cast<size_t>(curve.GetKeyCount());
    ScriptingArray* array = CreateScriptingArray(keyframeClass, sizeof(Keyframe), count);
    // An empty curve gives an empty array, not null, and no element address is requested for it.
    if (count != 0)
        std::copy_n(curve.GetKeys().data(), count, GetScriptingArrayStart<Keyframe>(array));
    return array;
}

const InternalCallEntry kAnimationCurveCalls[] = {
    {"Init", reinterpret_cast<const void*>(&AnimationCurve_Init)},
    {"Cleanup", reinterpret_cast<const void*>(&AnimationCurve_Cleanup)},
    {"Evaluate", reinterpret_cast<const void*>(&AnimationCurve_Evaluate)},
    {"INTERNAL_CALL_MoveKey", reinterpret_cast<const void*>(&AnimationCurve_MoveKey)},
    {"get_length", reinterpret_cast<const void*>(&AnimationCurve_GetLength)},
    {"INTERNAL_CALL_GetKey_Internal", reinterpret_cast<const void*>(&AnimationCurve_GetKey)},
    {"GetKeys", reinterpret_cast<const void*>(&AnimationCurve_GetKeys)},
};
const InternalCallRegistrar s_AnimationCurveCalls("VantoEngine.AnimationCurve", kAnimationCurveCalls);

// ---- Gradient ------------------------------------------------------------------------------------

struct ScriptingColor
{
    // Written straight into the caller's storage, so these must stay four consecutive floats in
    // this order.
    float r, g, b, a;
};

void Gradient_Init(ScriptingObject* self)
{
    SetScriptingWrapperPointer(self, VANTO_NEW(Gradient, kMemScriptManager)());
}

void Gradient_Cleanup(ScriptingObject* self)
{
    auto* gradient = static_cast<Gradient*>(GetScriptingWrapperPointer(self));
    if (gradient == nullptr)
        return;
    // Same order as in AnimationCurve_Cleanup: detach first, then delete.
    SetScriptingWrapperPointer(self, nullptr);
    VantoDelete(gradient, kMemScriptManager);
}

void Gradient_Evaluate(ScriptingObject* self, float time, ScriptingColor* out)
{
    // The gradient answers in 8 bits per channel, so each result is a multiple of 1/255; a channel
    // of 128 reads as about 0.502.
    const ColorRGBA32 color = RequireNativeStructure<Gradient>(self)->EvaluateSingle(Clamp01(time));
    *out = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

void Gradient_SetColorKeys(ScriptingObject* self, ScriptingArray* keys)
{
    // Bad input is logged here, not raised, and the gradient keeps the keys it had.
    if (keys == nullptr)
    {
        ErrorString("SetKeys: Invalid input ColorKey array");
        return;
    }
    const size_t count = GetScriptingArrayLength(keys);
    // Has to come before the copy, since the array below has room for exactly kMaxKeys keys. A
    // longer array is refused as a whole, not cut down.
    if (count > static_cast<size_t>(Gradient::kMaxKeys))
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Max number of color keys is %d (given %zu)", Gradient::kMaxKeys,
                      count);
        ErrorString(message);
        return;
    }
    // Entries past count stay unset, which is why the count travels along with the array.
    GradientColorKey copied[Gradient::kMaxKeys];
    std::copy_n(GetScriptingArrayStart<GradientColorKey>(keys), count, copied);
    // The native gradient is looked up last, so on an object without one a null or oversized array
    // is still only logged, and the exception comes just for an acceptable array.
    RequireNativeStructure<Gradient>(self)->SetColorKeys(copied, static_cast<int>(count));
}

const InternalCallEntry kGradientCalls[] = {
    {"Init", reinterpret_cast<const void*>(&Gradient_Init)},
    {"Cleanup", reinterpret_cast<const void*>(&Gradient_Cleanup)},
    {"INTERNAL_CALL_Evaluate", reinterpret_cast<const void*>(&Gradient_Evaluate)},
    {"set_colorKeys", reinterpret_cast<const void*>(&Gradient_SetColorKeys)},
};
const InternalCallRegistrar s_GradientCalls("VantoEngine.Gradient", kGradientCalls);

// ---- RectOffset ----------------------------------------------------------------------------------

struct RectOffsetRecord
{
    // The zero defaults make a freshly initialised object read 0 on each side before any setter
    // runs.
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// Shared by the getters, setters and sums, so they all raise the same NullReferenceException
// before Init and after Cleanup. The reference is valid only until Cleanup deletes the record.
RectOffsetRecord& Offsets(ScriptingObject* self)
{
    return *RequireNativeStructure<RectOffsetRecord>(self);
}

void RectOffset_Init(ScriptingObject* self)
{
    SetScriptingWrapperPointer(self, VANTO_NEW(RectOffsetRecord, kMemScriptManager)());
}

void RectOffset_Cleanup(ScriptingObject* self)
{
    auto* record = static_cast<RectOffsetRecord*>(GetScriptingWrapperPointer(self));
    if (record == nullptr)
        return;
    // Detaching first is what makes a second Cleanup a no-op.
    SetScriptingWrapperPointer(self, nullptr);
    VantoDelete(record, kMemScriptManager);
}

// clang-format off
int32_t RectOffset_GetLeft(ScriptingObject* self) { return Offsets(self).left; }
// The setters store any value, negative ones included.
void RectOffset_SetLeft(ScriptingObject* self, int32_t value) { Offsets(self).left = value; }
int32_t RectOffset_GetRight(ScriptingObject* self) { return Offsets(self).right; }
void RectOffset_SetRight(ScriptingObject* self, int32_t value) { Offsets(self).right = value; }
int32_t RectOffset_GetTop(ScriptingObject* self) { return Offsets(self).top; }
void RectOffset_SetTop(ScriptingObject* self, int32_t value) { Offsets(self).top = value; }
int32_t RectOffset_GetBottom(ScriptingObject* self) { return Offsets(self).bottom; }
void RectOffset_SetBottom(ScriptingObject* self, int32_t value) { Offsets(self).bottom = value; }
// clang-format on

// The sums wrap as a managed integer sum does.
int32_t RectOffsetSum(int32_t a, int32_t b)
{
    // Signed overflow is undefined in C++, so the addition runs on unsigned values: INT32_MAX + 1
    // becomes 0x80000000, which reads back as INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t RectOffset_GetHorizontal(ScriptingObject* self)
{
    const RectOffsetRecord& record = Offsets(self);
    // Computed on each call and stored nowhere, so it cannot drift from the two sides.
    return RectOffsetSum(record.left, record.right);
}

int32_t RectOffset_GetVertical(ScriptingObject* self)
{
    const RectOffsetRecord& record = Offsets(self);
    return RectOffsetSum(record.top, record.bottom);
}

// The two sums have getters only; a script changes them through the four sides.
const InternalCallEntry kRectOffsetCalls[] = {
    {"Init", reinterpret_cast<const void*>(&RectOffset_Init)},
    {"Cleanup", reinterpret_cast<const void*>(&RectOffset_Cleanup)},
    {"get_left", reinterpret_cast<const void*>(&RectOffset_GetLeft)},
    {"set_left", reinterpret_cast<const void*>(&RectOffset_SetLeft)},
    {"get_right", reinterpret_cast<const void*>(&RectOffset_GetRight)},
    {"set_right", reinterpret_cast<const void*>(&RectOffset_SetRight)},
    {"get_top", reinterpret_cast<const void*>(&RectOffset_GetTop)},
    {"set_top", reinterpret_cast<const void*>(&RectOffset_SetTop)},
    {"get_bottom", reinterpret_cast<const void*>(&RectOffset_GetBottom)},
    {"set_bottom", reinterpret_cast<const void*>(&RectOffset_SetBottom)},
    {"get_horizontal", reinterpret_cast<const void*>(&RectOffset_GetHorizontal)},
    {"get_vertical", reinterpret_cast<const void*>(&RectOffset_GetVertical)},
};
const InternalCallRegistrar s_RectOffsetCalls("VantoEngine.RectOffset", kRectOffsetCalls);
} // namespace
