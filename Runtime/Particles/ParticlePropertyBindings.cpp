/*
 * Lets float animation curves read and write particle system fields that are named by the CRC32
 * hash of an attribute string. Constant tables pair each name with a value kind and a function
 * returning the field's address, and ParticleSystemPropertyBinding merges them with the other
 * modules' bindings into one list sorted by hash. MatchAttribute turns text into a hash, BindCurve
 * turns the hash into a position in that list, and ReadFloat and WriteFloat use the position to
 * reach the module and row without searching again. A position is only meaningful while the list
 * keeps its order, which is settled in the constructor.
 */
#include "Runtime/Particles/ParticlePropertyBindings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
// The address arrives as void*, so the compiler cannot check T against the field. The row's kind
// picks T in the switches below, and a row whose kind does not fit its field would compile and
// then read or write the wrong bytes.
template <class T> T& BoundField(ParticleSystem& system, const ParticleBoundValue& row)
{
    return *static_cast<T*>(row.address(system));
}

// Signed order, as the animation data the hashes come from compares them.
bool BindingHashLess(const PropertyBindingEntry& entry, uint32_t hash)
{
    // Must order hashes exactly as the sort in the constructor does, or the binary search misses
    // entries. Signed order puts 0x80000000 before 1, because it counts as -2147483648; unsigned
    // order would put it after.
    return static_cast<int32_t>(entry.nameHash) < static_cast<int32_t>(hash);
}

// The modules' tables, in the order their entries join the list.
const ParticleBoundValue kEmissionBindings[] = {
    {"EmissionModule.rateOverTime.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().rateOverTime; }},
    {"EmissionModule.rateOverDistance.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().rateOverDistance; }},
    {"EmissionModule.cnt0", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstCount[0]; }},
    {"EmissionModule.cnt1", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstCount[1]; }},
    {"EmissionModule.cnt2", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstCount[2]; }},
    {"EmissionModule.cnt3", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstCount[3]; }},
    {"EmissionModule.cntmax0", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstCountMax[0]; }},
    {"EmissionModule.cntmax1", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstCountMax[1]; }},
    {"EmissionModule.cntmax2", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstCountMax[2]; }},
    {"EmissionModule.cntmax3", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstCountMax[3]; }},
    {"EmissionModule.time0", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstTime[0]; }},
    {"EmissionModule.time1", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstTime[1]; }},
    {"EmissionModule.time2", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstTime[2]; }},
    {"EmissionModule.time3", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstTime[3]; }},
    {"EmissionModule.m_BurstCount", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetEmissionModule().burstCountInUse; }},
};

// The first three are the system's own settings, written without waiting for the jobs.
const ParticleBoundValue kInitialBindings[] = {
    {"looping", kParticleBoundBool, [](ParticleSystem& s) -> void* { return &s.GetSettings().looping; }, false},
    {"simulationSpeed", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetSettings().simulationSpeed; }, false},
    {"startDelay", kParticleBoundScalar, [](ParticleSystem& s) -> void* { return &s.GetSettings().startDelay; }, false},
    {"InitialModule.startLifetime.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startLifetime; }},
    {"InitialModule.startSpeed.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startSpeed; }},
    {"InitialModule.startSize.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startSize; }},
    {"InitialModule.startSizeY.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startSizeY; }},
    {"InitialModule.startSizeZ.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startSizeZ; }},
    {"InitialModule.startRotationX.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startRotationX; }},
    {"InitialModule.startRotationY.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startRotationY; }},
    {"InitialModule.startRotation.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startRotation; }},
    {"InitialModule.startColor.minColor.r", kParticleBoundColorChannel,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startColor.minColor.r; }},
    {"InitialModule.startColor.minColor.g", kParticleBoundColorChannel,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startColor.minColor.g; }},
    {"InitialModule.startColor.minColor.b", kParticleBoundColorChannel,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startColor.minColor.b; }},
    {"InitialModule.startColor.minColor.a", kParticleBoundColorChannel,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startColor.minColor.a; }},
    {"InitialModule.startColor.maxColor.r", kParticleBoundColorChannel,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startColor.maxColor.r; }},
    {"InitialModule.startColor.maxColor.g", kParticleBoundColorChannel,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startColor.maxColor.g; }},
    {"InitialModule.startColor.maxColor.b", kParticleBoundColorChannel,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startColor.maxColor.b; }},
    {"InitialModule.startColor.maxColor.a", kParticleBoundColorChannel,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().startColor.maxColor.a; }},
    {"InitialModule.randomizeRotationDirection", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().randomizeRotationDirection; }},
    {"InitialModule.gravityModifier.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInitialModule().gravityModifier; }},
};

// A row's position in its table is the index stored in its list entry, so this single row has
// index 0.
const ParticleBoundValue kShapeBindings[] = {
    {"ShapeModule.m_MeshMaterialIndex", kParticleBoundInt,
     [](ParticleSystem& s) -> void* { return &s.GetShapeModule().meshMaterialIndex; }},
};

// collidesWithDynamic and interiorCollisions are both bool fields, but the first is a Flag row and
// the second a Bool row. They are read and written alike; only the value type reported to the
// animation side differs, float for the Flag and bool for the Bool.
const ParticleBoundValue kCollisionBindings[] = {
    {"CollisionModule.m_Dampen.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetCollisionModule().dampen; }},
    {"CollisionModule.m_Bounce.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetCollisionModule().bounce; }},
    {"CollisionModule.m_EnergyLossOnCollision.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetCollisionModule().energyLossOnCollision; }},
    {"CollisionModule.minKillSpeed", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetCollisionModule().minKillSpeed; }},
    {"CollisionModule.maxKillSpeed", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetCollisionModule().maxKillSpeed; }},
    {"CollisionModule.collidesWithDynamic", kParticleBoundFlag,
     [](ParticleSystem& s) -> void* { return &s.GetCollisionModule().collidesWithDynamic; }},
    {"CollisionModule.interiorCollisions", kParticleBoundBool,
     [](ParticleSystem& s) -> void* { return &s.GetCollisionModule().interiorCollisions; }},
    {"CollisionModule.radiusScale", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetCollisionModule().radiusScale; }},
};

const ParticleBoundValue kExternalForcesBindings[] = {
    {"ExternalForcesModule.multiplier", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetExternalForcesModule().multiplier; }},
};

const ParticleBoundValue kLightsBindings[] = {
    {"LightsModule.ratio", kParticleBoundFloat, [](ParticleSystem& s) -> void* { return &s.GetLightsModule().ratio; }},
    {"LightsModule.randomDistribution", kParticleBoundBool,
     [](ParticleSystem& s) -> void* { return &s.GetLightsModule().randomDistribution; }},
    {"LightsModule.useParticleColor", kParticleBoundBool,
     [](ParticleSystem& s) -> void* { return &s.GetLightsModule().useParticleColor; }},
    {"LightsModule.sizeAffectsRange", kParticleBoundBool,
     [](ParticleSystem& s) -> void* { return &s.GetLightsModule().sizeAffectsRange; }},
    {"LightsModule.alphaAffectsIntensity", kParticleBoundBool,
     [](ParticleSystem& s) -> void* { return &s.GetLightsModule().alphaAffectsIntensity; }},
    {"LightsModule.rangeCurve.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetLightsModule().rangeCurve; }},
    {"LightsModule.intensityCurve.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetLightsModule().intensityCurve; }},
};

// Scalar rows point at the whole MinMaxCurve, not at its scalar member, although the name ends in
// .scalar, because a write also has to call PrepareCurves on the curve.
const ParticleBoundValue kNoiseBindings[] = {
    {"NoiseModule.strength.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().strength; }},
    {"NoiseModule.strengthY.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().strengthY; }},
    {"NoiseModule.strengthZ.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().strengthZ; }},
    {"NoiseModule.frequency", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().frequency; }},
    {"NoiseModule.damping", kParticleBoundBool, [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().damping; }},
    {"NoiseModule.octaveMultiplier", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().octaveMultiplier; }},
    {"NoiseModule.octaveScale", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().octaveScale; }},
    {"NoiseModule.scrollSpeed.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().scrollSpeed; }},
    {"NoiseModule.remap.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().remap; }},
    {"NoiseModule.remapY.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().remapY; }},
    {"NoiseModule.remapZ.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetNoiseModule().remapZ; }},
};

const ParticleBoundValue kTriggerBindings[] = {
    {"TriggerModule.radiusScale", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetTriggerModule().radiusScale; }},
};

// One table object per module serves all particle systems, as the system is passed in with each
// call. List entries keep pointers to these objects, so they have to outlive every list; at
// namespace scope they last as long as the program.
ParticleModuleBindingTable s_EmissionModuleBindings(kEmissionBindings);
ParticleModuleBindingTable s_InitialModuleBindings(kInitialBindings);
ParticleModuleBindingTable s_ShapeModuleBindings(kShapeBindings);
ParticleModuleBindingTable s_CollisionModuleBindings(kCollisionBindings);
ParticleModuleBindingTable s_ExternalForcesModuleBindings(kExternalForcesBindings);
ParticleModuleBindingTable s_LightsModuleBindings(kLightsBindings);
ParticleModuleBindingTable s_NoiseModuleBindings(kNoiseBindings);
ParticleModuleBindingTable s_TriggerModuleBindings(kTriggerBindings);

// Out of the integer range (or not a number) nothing sensible is stored: the value is kept.
bool FitsInteger(float value)
{
    // 2147483520 is the largest float below 2^31, where neighbouring floats are 128 apart. The
    // bound itself is refused, so every accepted value converts to int32_t without overflow, which
    // would be undefined behaviour. NaN and the infinities fail isfinite.
    return std::isfinite(value) && std::fabs(value) < 2147483520.0f;
}
} // namespace

// The index has meaning only to the bindings object stored beside it, which gets it back in
// GetFloatValue and SetFloatValue. The pointer is stored as given, so the object must stay alive
// as long as the list is used.
void AddPropertyBinding(dynamic_array<PropertyBindingEntry>& list, uint32_t nameHash,
                        IParticleSystemModulePropertyBindings* bindings, int32_t valueType, int32_t index)
{
    list.push_back(PropertyBindingEntry{nameHash, bindings, valueType, index});
}

void ParticleModuleBindingTable::AddBindings(dynamic_array<PropertyBindingEntry>& list)
{
    // The entry remembers the row number, so sorting the list later does no harm.
    // EmissionModule.cnt0 is row 2 of its table, and index 2 leads back to burstCount[0] wherever
    // its entry ends up. Only Bool rows report the bool type; flags, integers and colour channels
    // all travel as floats.
    for (size_t i = 0; i < m_Count; ++i)
        AddPropertyBinding(list, CRC32OfText(m_Rows[i].name), this,
                           m_Rows[i].kind == kParticleBoundBool ? kParticleBoolValueType : kParticleFloatValueType,
                           static_cast<int32_t>(i));
}

// Turns whatever the row points at into a float, the counterpart of SetFloatValue. It makes no
// SyncJobs call, whatever the row's writeWaitsForJobs says.
float ParticleModuleBindingTable::GetFloatValue(ParticleSystem& system, int32_t index)
{
    // Valid indices run from 0 to m_Count - 1; anything else reads as 0, which a caller cannot
    // tell from a field that holds 0.
    if (index < 0 || static_cast<size_t>(index) >= m_Count)
        return 0.0f;
    const ParticleBoundValue& row = m_Rows[index];
    switch (row.kind)
    {
    case kParticleBoundScalar:
        // Only the multiplier is animated; the curve's mode and keys do not show in the value.
        return BoundField<MinMaxCurve>(system, row).scalar;
    case kParticleBoundBool:
    case kParticleBoundFlag:
        return BoundField<bool>(system, row) ? 1.0f : 0.0f;
    case kParticleBoundInt:
        // Exact up to 16777216 in magnitude; beyond that a float cannot hold every integer, so
        // 16777217 reads as 16777216.
        return static_cast<float>(BoundField<int32_t>(system, row));
    case kParticleBoundColorChannel:
        // Channels are given as raw bytes from 0 to 255, not scaled to 0 to 1, and SetFloatValue
        // expects the same scale.
        return static_cast<float>(BoundField<uint8_t>(system, row));
    default:
        return BoundField<float>(system, row);
    }
}

void ParticleModuleBindingTable::SetFloatValue(ParticleSystem& system, int32_t index, float value)
{
    // Leaves before the job wait, so a bad index costs no synchronisation.
    if (index < 0 || static_cast<size_t>(index) >= m_Count)
        return;
    const ParticleBoundValue& row = m_Rows[index];
    // The wait has to come before the field is touched, since running jobs may be using the
    // module's data. It depends on the row alone, so a value that FitsInteger then refuses has
    // still waited.
    if (row.writeWaitsForJobs)
        ParticleSystem::SyncJobs(true);
    switch (row.kind)
    {
    case kParticleBoundScalar:
    {
        MinMaxCurve& curve = BoundField<MinMaxCurve>(system, row);
        curve.scalar = value;
        // Has to follow the assignment, so that whatever the curve prepares is worked out from the
        // new scalar and not the old one.
        curve.PrepareCurves();
        break;
    }
    case kParticleBoundBool:
    case kParticleBoundFlag:
        // Anything but zero counts as true: 0.1 and -1 set the field, and so does NaN, which
        // compares unequal to 0. Negative zero clears it.
        BoundField<bool>(system, row) = value != 0.0f;
        break;
    case kParticleBoundInt:
        // The cast drops the fraction towards zero, so 2.9 stores 2 and -2.9 stores -2. An
        // interpolated curve therefore reaches a whole number only when it gets there, not
        // halfway.
        if (FitsInteger(value))
            BoundField<int32_t>(system, row) = static_cast<int32_t>(value);
        break;
    case kParticleBoundColorChannel:
        // Channels wrap instead of clamping, as only the low eight bits are kept: 255 stores 255,
        // 256 stores 0, 300 stores 44 and -1 stores 255.
        if (FitsInteger(value))
            BoundField<uint8_t>(system, row) = static_cast<uint8_t>(static_cast<int32_t>(value) & 0xFF);
        break;
    default:
        // Floats go in unchecked, including NaN and the infinities.
        BoundField<float>(system, row) = value;
        break;
    }
}

// Collects every module's entries first and sorts once at the end. The casts in the list are
// needed because a braced list must have a single element type, and the tables defined here are of
// a derived type while the other modules' bindings come as interface pointers. Where two names
// share a hash, the module order decides which one is found.
ParticleSystemPropertyBinding::ParticleSystemPropertyBinding() : m_Entries(kMemParticles)
{
    // Module order of the list: ClampVelocity, Collision, ColorBySpeed, Color, ExternalForces, Emission, Force,
    // InheritVelocity, Initial, Lights, Noise, RotationBySpeed, Rotation, Shape, SizeBySpeed, Size, Trail, Trigger,
    // UV, Velocity.
    for (IParticleSystemModulePropertyBindings* bindings :
         {&GetClampVelocityModuleBindings(),
          static_cast<IParticleSystemModulePropertyBindings*>(&s_CollisionModuleBindings),
          &GetColorBySpeedModuleBindings(),
          &GetColorModuleBindings(),
          static_cast<IParticleSystemModulePropertyBindings*>(&s_ExternalForcesModuleBindings),
          static_cast<IParticleSystemModulePropertyBindings*>(&s_EmissionModuleBindings),
          &GetForceModuleBindings(),
          &GetInheritVelocityModuleBindings(),
          static_cast<IParticleSystemModulePropertyBindings*>(&s_InitialModuleBindings),
          static_cast<IParticleSystemModulePropertyBindings*>(&s_LightsModuleBindings),
          static_cast<IParticleSystemModulePropertyBindings*>(&s_NoiseModuleBindings),
          &GetRotationBySpeedModuleBindings(),
          &GetRotationModuleBindings(),
          static_cast<IParticleSystemModulePropertyBindings*>(&s_ShapeModuleBindings),
          &GetSizeBySpeedModuleBindings(),
          &GetSizeModuleBindings(),
          &GetTrailModuleBindings(),
          static_cast<IParticleSystemModulePropertyBindings*>(&s_TriggerModuleBindings),
          &GetUVModuleBindings(),
          &GetVelocityModuleBindings()})
        bindings->AddBindings(m_Entries);
    // The sort is stable, so entries with equal hashes keep the order in which they were added,
    // and Find, which returns the first of them, picks the earlier module. The comparison has to
    // match BindingHashLess.
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
                     [](const PropertyBindingEntry& a, const PropertyBindingEntry& b)
                     { return static_cast<int32_t>(a.nameHash) < static_cast<int32_t>(b.nameHash); });
}

const PropertyBindingEntry* ParticleSystemPropertyBinding::Find(uint32_t nameHash) const
{
    // lower_bound gives the first entry not below the hash, which may be a larger neighbour or the
    // end of the list, so the hash still has to be compared before the entry counts as found.
    const PropertyBindingEntry* found =
        std::lower_bound(m_Entries.begin(), m_Entries.end(), nameHash, &BindingHashLess);
    return found != m_Entries.end() && found->nameHash == nameHash ? found : nullptr;
}

// Expects customBindIndex to be the position BindCurve handed out. A curve without a target, or
// with an index that is negative or past the end, gives null, and both callers treat that as
// unbound. The target's type is not tested here.
const PropertyBindingEntry* ParticleSystemPropertyBinding::BoundEntry(const BoundCurve& curve) const
{
    const auto index = static_cast<size_t>(curve.customBindIndex);
    return curve.targetObject != nullptr && curve.customBindIndex >= 0 && index < m_Entries.size() ? &m_Entries[index]
                                                                                                   : nullptr;
}

// Two indices are at work: customBindIndex selects the list entry, and that entry's own index
// selects the row inside its module. The cast to ParticleSystem relies on BindCurve having
// accepted only that type. An unbound curve reads as 0.
float ParticleSystemPropertyBinding::ReadFloat(const BoundCurve& curve) const
{
    const PropertyBindingEntry* entry = BoundEntry(curve);
    return entry != nullptr
               ? entry->bindings->GetFloatValue(*static_cast<ParticleSystem*>(curve.targetObject), entry->index)
               : 0.0f;
}

// A curve with no entry is skipped silently, so callers get no sign that the value went nowhere.
void ParticleSystemPropertyBinding::WriteFloat(const BoundCurve& curve, float value) const
{
    if (const PropertyBindingEntry* entry = BoundEntry(curve))
        entry->bindings->SetFloatValue(*static_cast<ParticleSystem*>(curve.targetObject), entry->index, value);
}

bool ParticleSystemPropertyBinding::MatchAttribute(const char* attribute, bool isPPtrCurve,
                                                   GenericBinding& binding) const
{
    // Here binding is left untouched, unlike the case of an unknown name further down, where the
    // hash is still written.
    if (isPPtrCurve || attribute == nullptr)
        return false;
    const uint32_t hash = CRC32OfText(attribute);
    // The key is kept even when nothing answers to it, so that the unbound curve still names its attribute.
    binding.attribute = hash;
    const PropertyBindingEntry* entry = Find(hash);
    // A value type of -1 counts as no match because BindCurve uses -1 to report that a curve could
    // not be bound.
    return entry != nullptr && entry->valueType != -1;
}

// Returns the value type, or -1 when nothing was bound. On failure propertyIndex keeps its
// previous content, so the caller has to look at the result before using it.
int32_t ParticleSystemPropertyBinding::BindCurve(Object* target, const GenericBinding& binding,
                                                 int32_t& propertyIndex) const
{
    if (binding.isPPtrCurve != 0)
        return -1;
    const PropertyBindingEntry* entry = Find(binding.attribute);
    // The type has to be exactly ParticleSystem, as descriptors are compared by address and a
    // derived type would be refused. ReadFloat and WriteFloat cast the target without a test of
    // their own and depend on this one.
    if (entry == nullptr || target == nullptr || target->GetType() != &TypeOf::ParticleSystem)
        return -1;
    // This is the position in the sorted list, not the entry's row index. An entry at position 7
    // whose row index is 2 yields 7, and BoundEntry later uses that 7 to find the entry again.
    propertyIndex = static_cast<int32_t>(entry - m_Entries.begin());
    return entry->valueType;
}
