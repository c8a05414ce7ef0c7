#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/StoredForms.h"

// The named curves an animation clip holds. Paths are transform paths relative to the animated root; a
// float or object-reference property is named by its attribute, the persistent class identifier of the
// component that holds it and, for a scripted behaviour, its script. Stored curve first, then the names.

// The behaviour's script a float or object-reference curve names, as stored data refers to it.
using CurveScriptReference = PPtr<NovaScriptReference>;

// The clip's lists of named curves.
template <typename Curve> using AnimationClipCurveList = std::vector<Curve, stl_allocator<Curve, kMemAnimation>>;

namespace AnimationClipCurvesDetail
{
// Curves hold no references: the remapper does not walk their keys.
template <typename TransferFunction, typename Curve>
void TransferStoredCurve(TransferFunction& transfer, Curve& curve, const char* name)
{
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
        transfer.Transfer(curve, name);
}

template <typename TransferFunction>
void TransferNamePadded(TransferFunction& transfer, EngineString& text, const char* name)
{
    transfer.TransferString(text, name);
    transfer.Align();
}
} // namespace AnimationClipCurvesDetail

// The rotation of the transform at the path.
struct QuaternionCurve
{
    EngineString path;
    AnimationCurveQuaternionf curve;

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        AnimationClipCurvesDetail::TransferStoredCurve(transfer, curve, "curve");
        AnimationClipCurvesDetail::TransferNamePadded(transfer, path, "path");
    }
};

// The Euler rotation, position or scale of the transform at the path.
struct Vector3Curve
{
    EngineString path;
    AnimationCurveVector3f curve;

    static const char* GetTypeString() { return "Vector3Curve"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        AnimationClipCurvesDetail::TransferStoredCurve(transfer, curve, "curve");
        AnimationClipCurvesDetail::TransferNamePadded(transfer, path, "path");
    }
};

struct FloatCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    // The behaviour's script when the component is a scripted behaviour, else null.
    CurveScriptReference script;
    AnimationCurve curve;

    static const char* GetTypeString() { return "FloatCurve"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        AnimationClipCurvesDetail::TransferStoredCurve(transfer, curve, "curve");
        AnimationClipCurvesDetail::TransferNamePadded(transfer, attribute, "attribute");
        AnimationClipCurvesDetail::TransferNamePadded(transfer, path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

// One key of an object-reference curve: from its time on the property holds the object.
struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

struct PPtrCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    CurveScriptReference script;
    dynamic_array<PPtrKeyframe> curve{kMemDynamicArray};

    static const char* GetTypeString() { return "PPtrCurve"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(curve, "curve");
        AnimationClipCurvesDetail::TransferNamePadded(transfer, attribute, "attribute");
        AnimationClipCurvesDetail::TransferNamePadded(transfer, path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};
