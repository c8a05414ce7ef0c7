/*
 * Turns the user's list of child systems into a grouped array with a count per kind, and asks for
 * the particles that birth children emit along their parents' lives. GetSubEmitters works from the
 * serialized entries, resolving references as it goes. Update never touches those entries: it
 * reads the birth count and child snapshots from the play state's sub-emitter frame, which must be
 * filled before it runs. Emission progress is kept per parent particle in the store for as many
 * children as it has accumulators.
 */
#include "Runtime/Particles/Modules/SubModule.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSubEmitters.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// Holds the instance identifier beside the system so that sorting and the search for repeats
// compare plain integers.
struct UsableEntry
{
    ParticleSystem* system;
    int32_t type;
    int32_t properties;
    int32_t instanceID;
};

// Gives null when the reference does not resolve, the system has no game object, or that object is
// inactive.
ParticleSystem* ResolveActive(const SubEmitterData& entry)
{
    ParticleSystem* system = entry.emitter.Resolve();
    if (system == nullptr)
        return nullptr;
    const GameObject* gameObject = system->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() ? system : nullptr;
}

float BirthPhase(float x)
{
    return x - std::floor(x);
}
} // namespace

template <class TransferFunction> void SubEmitterData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(emitter, "emitter");
    transfer.Transfer(type, "type");
    transfer.Transfer(properties, "properties");
}

void SubModule::Reset()
{
    enabled = false;
    if (subEmitters.empty())
        subEmitters.push_back(SubEmitterData());
    else
        subEmitters.resize_initialized(1, SubEmitterData());
}

// Only warns: the entry stays in the list and still counts in GetSubEmittersCount, while
// GetSubEmitters passes over it.
void SubModule::CheckConsistency() const
{
    for (const SubEmitterData& entry : subEmitters)
        if (entry.type < 0)
            WarningString(Format("A sub-emitter of type %d is ignored: the types are birth 0, collision 1 and death 2",
                                 entry.type)
                              .c_str());
}

template <class TransferFunction> void SubModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferEnabled(transfer);
    transfer.TransferSTLStyleArray(subEmitters, "subEmitters");
    // The old layout is handled for this reader alone; for other transfer kinds the block is
    // dropped at compile time.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Once three pairs of fixed references, birth, collision and death.
        if (transfer.IsVersionAtMost(1))
        {
            static const char* const kOldNames[6] = {"subEmitterBirth",      "subEmitterBirth1", "subEmitterCollision",
                                                     "subEmitterCollision1", "subEmitterDeath",  "subEmitterDeath1"};
            subEmitters.clear();
            // The pair index doubles as the sub-emitter type, so the names must stay in the order
            // of ParticleSubEmitterKind. Pair 1 reads names 2 and 3 and adds its references as
            // collisions; unset references add nothing.
            for (int pair = 0; pair < 3; ++pair)
            {
                PPtr<ParticleSystem> references[2];
                transfer.Transfer(references[0], kOldNames[2 * pair]);
                transfer.Transfer(references[1], kOldNames[2 * pair + 1]);
                for (const PPtr<ParticleSystem>& reference : references)
                    if (reference.GetInstanceID() != 0)
                        subEmitters.push_back(SubEmitterData{reference, pair, 0});
            }
            if (subEmitters.empty())
                subEmitters.push_back(SubEmitterData());
        }
    }
}
VANTO_PARTICLE_TRANSFER_KINDS(SubModule);

// An upper bound for sizing the arrays given to GetSubEmitters: inactive, repeated and, in longer
// lists, unresolved entries are still counted.
size_t SubModule::GetSubEmittersCount() const
{
    if (subEmitters.size() == 1 && subEmitters[0].emitter.Resolve() == nullptr)
        return 0;
    return subEmitters.size();
}

size_t SubModule::GetSubEmitters(ParticleSystem** systems, int32_t* properties, int32_t& birthCount,
                                 int32_t& collisionCount, int32_t& deathCount) const
{
    // Cleared before the early return, and relied on later: a kind with no entries never has its
    // group closed and keeps this 0.
    birthCount = collisionCount = deathCount = 0;
    if (!enabled)
        return 0;
    dynamic_array<UsableEntry> usable(kMemTempAlloc);
    usable.reserve(subEmitters.size());
    for (const SubEmitterData& entry : subEmitters)
        if (entry.type >= 0)
            if (ParticleSystem* system = ResolveActive(entry))
                usable.push_back(UsableEntry{system, entry.type, entry.properties, system->GetInstanceID()});
    // Sorting by type and then identifier puts repeats side by side, so comparing neighbours is
    // enough to find them. A system listed under both birth and death is kept once in each group.
    std::sort(usable.begin(), usable.end(),
              [](const UsableEntry& a, const UsableEntry& b)
              { return a.type != b.type ? a.type < b.type : a.instanceID < b.instanceID; });
    size_t total = 0;
    // Must run before the next group's first entry is written, while total still marks the end of
    // the closing group. Births with identifiers 4, 9 and 9 and a death with 7 write three
    // systems: the birth group closes at 2, and the death group at 3 - 0 - 2 = 1.
    const auto closeGroup = [&](int32_t type)
    {
        const auto written = static_cast<int32_t>(total);
        if (type == kSubEmitterBirth)
            birthCount = written;
        else if (type == kSubEmitterCollision)
            collisionCount = written - birthCount;
        else
            deathCount = written - collisionCount - birthCount;
    };
    for (size_t k = 0; k < usable.size(); ++k)
    {
        const UsableEntry& entry = usable[k];
        if (k > 0)
        {
            const UsableEntry& before = usable[k - 1];
            if (entry.type == before.type && entry.instanceID == before.instanceID)
                continue;
            // Types above death all close as deaths, so only the first change past collision closes a group.
            if (entry.type != before.type && before.type <= kSubEmitterCollision)
                closeGroup(before.type);
        }
        systems[total] = entry.system;
        if (properties != nullptr)
            properties[total] = entry.properties;
        ++total;
    }
    // No change of type follows the last group, so it is closed here; the test keeps back() off an
    // empty array.
    if (!usable.empty())
        closeGroup(usable.back().type);
    return total;
}

void SubModule::Update(const ParticleSystemSettings& settings, ParticleSystemPlayState& state, ParticleStore& store,
                       size_t from, size_t to, const float laneSteps[4]) const
{
    ParticleSubEmitterFrame& frame = state.subEmitters;
    const int32_t births = frame.counts[kSubEmitterBirth];
    to = std::min(to, store.GetCount());
    for (int32_t child = 0; child < births; ++child)
    {
        const ParticleSubEmitterSnapshot& snapshot = frame.snapshots[size_t(child)];
        const float duration = snapshot.lengthInSec;
        const float rates = snapshot.emission->rateOverTime.scalar + snapshot.emission->rateOverDistance.scalar;
        // Children below the accumulator count carry their fraction of a particle from one update
        // to the next; the rest have it worked out anew from the parent's age.
        const bool carried = child < store.emitAccumulatorCount;
        // Lanes are counted from from, not from particle 0: with from at 8, particle 10 steps
        // laneSteps[2].
        for (size_t group = from; group < to; group += 4)
            for (size_t lane = 0; lane < 4 && group + lane < to; ++lane)
            {
                const size_t i = group + lane;
                // The parent's age in seconds past the child's delay is the child's own cycle time.
                const float a = store.age[i] * 0.01f / store.lifetimeRate[i] - snapshot.startDelay;
                // An age of 50 with a lifetimeRate of 0.5 is 1 second; a delay of 0.25 leaves
                // 0.75. Written as a negation so that a NaN age is skipped too.
                if (!(a >= 0.0f && a < duration))
                    continue;
                // A local state for each parent and child, seeded from the system's random state,
                // so one pair's accumulator never leaks into another's.
                ParticleEmissionState emission;
                SeedRandom(emission.random, state.emissionState.random.x);
                // At 1.3 seconds and a summed rate of 2.5, 3.25 particles are due, so an uncarried
                // child starts from 0.25.
                emission.accumulator = carried ? store.emitAccumulator[child][i] : BirthPhase(a * rates);
                WriteSubEmitterRequests(emission, settings, state, store, kSubEmitterBirth, child, i, a,
                                        laneSteps[lane], duration);
                // Stored after the requests are written, so the next update goes on from the
                // accumulator they left.
                if (carried)
                    store.emitAccumulator[child][i] = emission.accumulator;
            }
    }
}
