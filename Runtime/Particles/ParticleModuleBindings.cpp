// The natives of the module accessors of VantoEngine.ParticleSystem that the game's effects use: the
// emission switch and rate, the shape radius and the texture-sheet settings. Setters wait for the frame's particle jobs
// and mark the system as changed by a script, so that it is simulated in full from then on.
#include <algorithm>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObject.h"

namespace
{
// ParticleSystem.MinMaxCurve as scripts hold it.
struct ScriptingMinMaxCurve
{
    // The field order and widths are shared with the managed struct, because natives receive a raw
    // pointer to it; the two sides have to change together.
    int32_t mode;
    float curveMultiplier;
    ScriptingObject* curveMin;
    ScriptingObject* curveMax;
    float constantMin;
    float constantMax;
};
// With 8-byte pointers the fields add up to 4 + 4 + 8 + 8 + 4 + 4 = 32 with no padding, so an
// added or reordered field that changes the size stops the build. Other pointer sizes skip the
// check.
static_assert(sizeof(void*) != 8 || sizeof(ScriptingMinMaxCurve) == 32);

// Turns the script's system object into the native system, raising when there is none. Setters
// pass true for sync, so that the wait is over before they write to a module.
ParticleSystem& ModuleOwner(ScriptingObject* system, bool sync)
{
    // Two cases raise here: no object at all, and an object whose native pointer is null. Both are
    // tested before the dereference at the end.
    if (system == nullptr || ScriptingObjectToNativePtr(system) == nullptr)
        RaiseNullException("Do not create your own module instances, get them from a ParticleSystem instance");
    if (sync)
        ParticleSystem::SyncJobs(true);
    return *static_cast<ParticleSystem*>(ScriptingObjectToNativePtr(system));
}

// A flat curve: one key carrying the value, with the other key fields as Keyframe's constructor
// leaves them.
AnimationCurve OneKeyCurve(float value)
{
    AnimationCurve curve;
    Keyframe key;
    key.value = value;
    curve.AssignUnordered(&key, &key + 1);
    return curve;
}

// Copies the curve behind a managed object. A null object, or one with no native curve, gives a
// flat 1, so that the multiplier alone sets the result.
AnimationCurve CopyOrOneKey(ScriptingObject* managed)
{
    const auto* native =
        managed != nullptr ? static_cast<const AnimationCurve*>(GetScriptingWrapperPointer(managed)) : nullptr;
    return native != nullptr ? *native : OneKeyCurve(1.0f);
}

// A mode the engine does not know would be stored as a state that nothing evaluates: it is refused, and the
// stored curve stays as it was.
void MinMaxCurveFromScripting(const ScriptingMinMaxCurve& in, MinMaxCurve& out)
{
    // The test runs before anything in out is written, and it relies on the four modes being the
    // consecutive values 0 to 3.
    if (in.mode < kMinMaxCurveConstant || in.mode > kMinMaxCurveTwoConstants)
        RaiseArgumentException("Unknown MinMaxCurve mode %d: the modes are 0 (constant), 1 (curve), 2 (two curves) "
                               "and 3 (two constants)",
                               in.mode);
    out.minMaxState = static_cast<MinMaxCurveState>(in.mode);
    switch (in.mode)
    {
    case kMinMaxCurveTwoCurves:
        out.minCurve = CopyOrOneKey(in.curveMin);
        out.maxCurve = CopyOrOneKey(in.curveMax);
        out.scalar = in.curveMultiplier;
        break;
    case kMinMaxCurveCurve:
        out.minCurve = OneKeyCurve(1.0f);
        out.maxCurve = CopyOrOneKey(in.curveMax);
        out.scalar = in.curveMultiplier;
        break;
    // A single constant travels in constantMax and constantMin is ignored. The value goes into the
    // scalar, over curves that are flat at 1.
    case kMinMaxCurveConstant:
        out.minCurve = OneKeyCurve(1.0f);
        out.maxCurve = OneKeyCurve(1.0f);
        out.scalar = in.constantMax;
        break;
    case kMinMaxCurveTwoConstants:
    {
        // Two constants are stored as flat curves times a common scale. For 2 and 8 the scale is 8
        // and the keys are 0.25 and 1. The 0.001 floor keeps the division defined when neither
        // constant is positive: 0 and 0 give keys of 0.
        const float scale = std::max({in.constantMin, in.constantMax, 0.001f});
        out.minCurve = OneKeyCurve(in.constantMin / scale);
        out.maxCurve = OneKeyCurve(in.constantMax / scale);
        out.scalar = scale;
        break;
    }
    }
    // Runs after the switch, when the curves and the scalar of the chosen mode are final.
    out.PrepareCurves();
}

// The managed curve gets its own native copy, so a script that edits it does not change the
// module; the edit counts only once the script sets the curve again.
ScriptingObject* NewManagedCurve(const AnimationCurve& curve)
{
    ScriptingObject* managed = CreateScriptingObject(GetCommonScriptingClasses()->animationCurve);
    SetScriptingWrapperPointer(managed, VANTO_NEW(AnimationCurve, kMemScriptManager)(curve));
    return managed;
}

// A curve without keys reads as 0, which keeps GetKey(0) from being called on an empty curve.
float FirstCurveKey(const AnimationCurve& curve)
{
    return curve.GetKeyCount() != 0 ? curve.GetKey(0).value : 0.0f;
}

// Fills only the fields that the stored mode uses; the others keep what the caller had in them.
void MinMaxCurveToScripting(const MinMaxCurve& in, ScriptingMinMaxCurve& out)
{
    out.mode = in.minMaxState;
    switch (in.minMaxState)
    {
    case kMinMaxCurveTwoConstants:
        // Undoes the scaling of the setter: keys 0.25 and 1 with scalar 8 give back 2 and 8.
        out.constantMin = FirstCurveKey(in.minCurve) * in.scalar;
        out.constantMax = FirstCurveKey(in.maxCurve) * in.scalar;
        break;
    case kMinMaxCurveConstant:
        out.constantMin = 0.0f;
        out.constantMax = in.scalar;
        break;
    case kMinMaxCurveTwoCurves:
        // Two curves differ from one only by the minimum curve, so the multiplier and the maximum
        // are left to the next case.
        out.curveMin = NewManagedCurve(in.minCurve);
        [[fallthrough]];
    case kMinMaxCurveCurve:
        out.curveMultiplier = in.scalar;
        out.curveMax = NewManagedCurve(in.maxCurve);
        break;
    // For a state outside the four modes the script gets the mode number alone.
    default:
        break;
    }
}

void Emission_SetEnabled(ScriptingObject* system, bool value)
{
    ParticleSystem& owner = ModuleOwner(system, true);
    owner.GetEmissionModule().enabled = value;
    owner.GetPlayState().needsFullSimulation = true;
}

void Emission_SetRateOverTime(ScriptingObject* system, const ScriptingMinMaxCurve* value)
{
    ParticleSystem& owner = ModuleOwner(system, true);
    // The conversion may raise on a bad mode, so the system is marked only once the new rate is
    // stored.
    MinMaxCurveFromScripting(*value, owner.GetEmissionModule().rateOverTime);
    owner.GetPlayState().needsFullSimulation = true;
}

// Does not wait for the jobs, as nothing is written, but a missing system still raises here,
// unlike in the texture-sheet getters.
void Emission_GetRateOverTime(ScriptingObject* system, ScriptingMinMaxCurve* value)
{
    MinMaxCurveToScripting(ModuleOwner(system, false).GetEmissionModule().rateOverTime, *value);
}

void Shape_SetRadius(ScriptingObject* system, float value)
{
    ParticleSystem& owner = ModuleOwner(system, true);
    owner.GetShapeModule().radius = value;
    owner.GetPlayState().needsFullSimulation = true;
}

// The texture-sheet getters read settings only the main thread writes, so they do not wait for the jobs, and a
// missing system reads as zeros rather than raising.
UVModule* SheetOf(ScriptingObject* system)
{
    // A missing object and an object without a native system both end as a null module, which each
    // getter below turns into false or zero.
    auto* owner = system != nullptr ? static_cast<ParticleSystem*>(ScriptingObjectToNativePtr(system)) : nullptr;
    return owner != nullptr ? &owner->GetUVModule() : nullptr;
}

bool Sheet_GetEnabled(ScriptingObject* system)
{
    const UVModule* sheet = SheetOf(system);
    return sheet != nullptr && sheet->enabled;
}

int32_t Sheet_GetNumTilesX(ScriptingObject* system)
{
    const UVModule* sheet = SheetOf(system);
    return sheet != nullptr ? sheet->tilesX : 0;
}

int32_t Sheet_GetNumTilesY(ScriptingObject* system)
{
    const UVModule* sheet = SheetOf(system);
    return sheet != nullptr ? sheet->tilesY : 0;
}

int32_t Sheet_GetAnimationType(ScriptingObject* system)
{
    const UVModule* sheet = SheetOf(system);
    return sheet != nullptr ? sheet->animationType : 0;
}

// The API declares the cycle count a float, as the module stores it.
float Sheet_GetCycleCount(ScriptingObject* system)
{
    const UVModule* sheet = SheetOf(system);
    return sheet != nullptr ? sheet->cycles : 0.0f;
}

int32_t Sheet_GetRowIndex(ScriptingObject* system)
{
    const UVModule* sheet = SheetOf(system);
    return sheet != nullptr ? sheet->rowIndex : 0;
}

// The casts drop the signatures, so the compiler cannot compare a native with its managed
// declaration: a change to a parameter or return type has to be made on both sides.
const InternalCallEntry kEmissionModuleCalls[] = {
    {"SetEnabled", reinterpret_cast<const void*>(&Emission_SetEnabled)},
    {"SetRateOverTime", reinterpret_cast<const void*>(&Emission_SetRateOverTime)},
    {"GetRateOverTime", reinterpret_cast<const void*>(&Emission_GetRateOverTime)},
};
// A namespace-scope object, so the table is handed over during static initialisation. The table is
// defined above it because objects of one translation unit are initialised in order.
const InternalCallRegistrar s_EmissionModuleCalls("VantoEngine.ParticleSystem/EmissionModule", kEmissionModuleCalls);

const InternalCallEntry kShapeModuleCalls[] = {
    {"SetRadius", reinterpret_cast<const void*>(&Shape_SetRadius)},
};
const InternalCallRegistrar s_ShapeModuleCalls("VantoEngine.ParticleSystem/ShapeModule", kShapeModuleCalls);

const InternalCallEntry kTextureSheetModuleCalls[] = {
    {"GetEnabled", reinterpret_cast<const void*>(&Sheet_GetEnabled)},
    {"GetNumTilesX", reinterpret_cast<const void*>(&Sheet_GetNumTilesX)},
    {"GetNumTilesY", reinterpret_cast<const void*>(&Sheet_GetNumTilesY)},
    {"GetAnimationType", reinterpret_cast<const void*>(&Sheet_GetAnimationType)},
    {"GetCycleCount", reinterpret_cast<const void*>(&Sheet_GetCycleCount)},
    {"GetRowIndex", reinterpret_cast<const void*>(&Sheet_GetRowIndex)},
};
const InternalCallRegistrar s_TextureSheetModuleCalls("VantoEngine.ParticleSystem/TextureSheetAnimationModule",
                                                      kTextureSheetModuleCalls);
} // namespace
