// Sub-emitters: the snapshots of the children a parent's job reads, the emit requests it writes, and their execution
// on the children after the jobs.
#include "Runtime/Particles/ParticleSubEmitters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Carries emissions from a parent system to its children in three stages that share the
// ParticleSubEmitterFrame in the parent's play state. Collection copies each child's settings into
// snapshots, the parent's simulation turns particle births, collisions and deaths into requests,
// and processing replays those requests on the children that are still active. A request names its
// snapshot by index and the snapshot names its child by instance identifier, so requests must be
// processed before the next collection clears the frame. Positions and velocities in requests are
// in world space, whatever space the parent or child simulates in.
constexpr float kMinimumFixedStep = 0.0001f;

// The live, active particle system of an instance identifier; none for anything else.
ParticleSystem* FindActiveSystem(int32_t instanceID)
{
    Object* object = FindObjectInRegistry(instanceID);
    if (object == nullptr || !object->GetType()->IsDerivedFrom(&TypeOf::ParticleSystem))
        return nullptr;
    auto* system = static_cast<ParticleSystem*>(object);
    const GameObject* gameObject = system->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() ? system : nullptr;
}

// Copies field by field, so a field added to EmissionModule has to be added here too, or the job
// would run with its default value. The burst count is clamped to the array size because readers
// of the copy use it to decide which burst slots are valid.
void CopyEmission(const EmissionModule& from, EmissionModule& to)
{
    to.enabled = from.enabled;
    to.rateOverTime = from.rateOverTime;
    to.rateOverDistance = from.rateOverDistance;
    std::copy(std::begin(from.burstTime), std::end(from.burstTime), to.burstTime);
    std::copy(std::begin(from.burstCount), std::end(from.burstCount), to.burstCount);
    std::copy(std::begin(from.burstCountMax), std::end(from.burstCountMax), to.burstCountMax);
    to.burstCountInUse = std::clamp(from.burstCountInUse, 0, EmissionModule::kMaxBursts);
}

// The particles of one collision or death: the child's first burst, drawn from the emission's generator.
int64_t FirstBurstCount(const EmissionModule& emission, ParticleEmissionState& state)
{
    if (emission.burstCountInUse == 0)
        return 0;
    const int64_t a = emission.burstCount[0];
    const int64_t b = emission.burstCountMax[0];
    if (b >= a)
        return a + static_cast<int64_t>(state.random.Get() % static_cast<uint64_t>(b - a + 1));
    if (b < a - 1)
        return a - static_cast<int64_t>(state.random.Get() % static_cast<uint64_t>(a - b - 1));
    return a;
}
} // namespace

// Runs at the start of each collection and from the destructor. The snapshots hold plain pointers,
// so the emission copies must be deleted before the array is dropped. With the capacity back at
// zero, any request is refused until a new capacity is set.
void ParticleSubEmitterFrame::Clear()
{
    for (ParticleSubEmitterSnapshot& snapshot : snapshots)
        VantoDelete(snapshot.emission, kMemParticles);
    snapshots.clear_dealloc();
    requests.clear_dealloc();
    std::fill(std::begin(counts), std::end(counts), 0);
    requestCapacity = 0;
}

void WriteSubEmitterRequests(ParticleEmissionState& emission, const ParticleSystemSettings& settings,
                             ParticleSystemPlayState& state, const ParticleStore& store, int32_t kind, int32_t entry,
                             size_t i, float t, float d, float T)
{
    ParticleSubEmitterFrame& frame = state.subEmitters;
    const int32_t index = frame.SnapshotIndex(kind, entry);
    if (index < 0 || size_t(index) >= frame.snapshots.size())
        return;
    const ParticleSubEmitterSnapshot& snapshot = frame.snapshots[size_t(index)];

    Vector3f position(store.positionX[i], store.positionY[i], store.positionZ[i]);
    Vector3f velocity(store.velocityX[i] + store.animatedVelocityX[i], store.velocityY[i] + store.animatedVelocityY[i],
                      store.velocityZ[i] + store.animatedVelocityZ[i]);
    // A parent that simulates in its own space has its particle's place and velocity brought to
    // world space here; EmitFromRequest relies on this when it converts them to the child's space.
    if (settings.moveWithTransform != kParticleWorldSpace)
    {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    ParticleEmitRequest request{};
    // A property that is not inherited gets a neutral value: white, size one and no rotation.
    // These are the same values EmitFromRequest puts back into the child's initial module after
    // emitting.
    request.color = (snapshot.properties & kSubEmitterInheritColor) != 0 ? store.color[i] : 0xFFFFFFFFu;
    const float sx = store.sizeX[i];
    const Vector3f size = (snapshot.properties & kSubEmitterInheritSize) == 0 ? Vector3f::one
                          : store.hasSize3D ? Vector3f(sx, store.sizeY[i], store.sizeZ[i])
                                            : Vector3f(sx, sx, sx);
    Vector3f rotation = Vector3f::zero;
    Vector3f axis = Vector3f::zero;
    if ((snapshot.properties & kSubEmitterInheritRotation) != 0)
    {
        const float rz = store.rotationZ[i];
        rotation = store.hasRotation3D ? Vector3f(store.rotationX[i], store.rotationY[i], rz) : Vector3f(rz, rz, rz);
        if (store.hasRotationAxis)
            axis = Vector3f(store.rotationAxisX[i], store.rotationAxisY[i], store.rotationAxisZ[i]);
    }
    for (int k = 0; k < 3; ++k)
    {
        request.position[k] = position[k];
        request.velocity[k] = velocity[k];
        request.size[k] = size[k];
        request.rotation[k] = rotation[k];
        request.rotationAxis[k] = axis[k];
    }
    request.snapshotIndex = index;
    request.step = d;
    request.cycleTime = t;
    request.age = 0.0f;
    // Copies the spacing, accumulator and generator as they stand at the moment of the call, so
    // each request must be appended right after the emission call that produced its count. The
    // capacity test comes before the push, so the array never grows past the room set for the
    // frame.
    const auto append = [&frame, &request, &emission](int64_t count, int64_t spreadCount)
    {
        if (static_cast<int32_t>(frame.requests.size()) >= frame.requestCapacity)
            return;
        request.spacing = emission.spacing;
        request.phase = emission.accumulator;
        const Rand& random = emission.random;
        request.random[0] = random.x;
        request.random[1] = random.y;
        request.random[2] = random.z;
        request.random[3] = random.w;
        request.count = count;
        request.spreadCount = spreadCount;
        frame.requests.push_back(request);
    };

    const EmissionModule& child = *snapshot.emission;
    // Collisions and deaths are single events: they take one burst count and return before the
    // emission over distance and time, so the cycle length T has no effect on them.
    if (kind != kSubEmitterBirth)
    {
        const int64_t count = FirstBurstCount(child, emission);
        if (count > 0)
            append(count, 0);
        return;
    }
    const uint32_t distanceCount = child.EmitOverDistance(emission, velocity, t, d, T);
    if (distanceCount > 0)
        append(distanceCount, distanceCount);
    uint32_t spread = 0;
    // The start of the interval is held at zero for a particle younger than one step: at t = 0.02
    // with d = 0.03 the child emits over 0 to 0.02, not from -0.01.
    const uint32_t timeCount = child.EmitOverTime(emission, spread, std::max(t - d, 0.0f), t, T);
    if (timeCount != 0)
        append(timeCount, spread);
}

void ParticleSystem::CollectSubEmitters()
{
    ParticleSubEmitterFrame& frame = m_PlayState->subEmitters;
    // Cleared before the early returns, so a disabled or empty module leaves no snapshots or
    // requests from the frame before.
    frame.Clear();
    if (!m_SubModule.enabled)
        return;
    const size_t capacity = m_SubModule.GetSubEmittersCount();
    if (capacity == 0)
        return;
    dynamic_array<ParticleSystem*> children(kMemTempAlloc);
    dynamic_array<int32_t> properties(kMemTempAlloc);
    children.resize_uninitialized(capacity);
    properties.resize_uninitialized(capacity);
    int32_t groups[kSubEmitterKindCount] = {};
    const size_t total = m_SubModule.GetSubEmitters(children.data(), properties.data(), groups[kSubEmitterBirth],
                                                    groups[kSubEmitterCollision], groups[kSubEmitterDeath]);
    // The children arrive as one list ordered by kind, and k runs on from one kind to the next.
    // Groups of 2, 0 and 2 give entries 0 and 1 to birth, none to collision, and 2 and 3 to death.
    // The frame's counts grow only for children that are kept, because SnapshotIndex finds the
    // start of a kind from them and a skipped child leaves no gap in the snapshots.
    size_t k = 0;
    for (int32_t kind = 0; kind < kSubEmitterKindCount; ++kind)
        for (const size_t end = std::min(k + size_t(groups[kind]), total); k < end; ++k)
        {
            ParticleSystem* child = children[k];
            // A system never fires itself: it would stop its own emission.
            if (child == this)
                continue;
            ParticleSubEmitterSnapshot snapshot;
            snapshot.emission = VANTO_NEW(EmissionModule, kMemParticles)();
            CopyEmission(child->m_EmissionModule, *snapshot.emission);
            const ParticleSystemSettings& childSettings = *child->m_Settings;
            if (kind == kSubEmitterBirth)
            {
                snapshot.startLifetime = child->GetInitialModule().startLifetime.scalar;
                // A fresh generator seeded from the child's seed gives a random start delay the
                // same value at each collection while the seed stays unchanged; a running
                // generator would move the delay from frame to frame.
                Rand delayRandom;
                SeedRandom(delayRandom, childSettings.randomSeed);
                snapshot.startDelay = childSettings.startDelay.Evaluate(0.0f, delayRandom.GetFloat());
                snapshot.lengthInSec =
                    childSettings.looping ? std::numeric_limits<float>::max() : childSettings.lengthInSec;
            }
            snapshot.properties = static_cast<uint32_t>(properties[k]);
            snapshot.childInstanceID = child->GetInstanceID();
            frame.snapshots.push_back(snapshot);
            ++frame.counts[kind];

            child->EnsureArrays();
            // These writes touch the child itself, unlike the job, which reads only the snapshot.
            // Stopping the child's own emission leaves it to emit from its parents' requests. A
            // child listed under two kinds passes here twice, and the flags end up the same.
            ParticleSystemPlayState& childState = *child->m_PlayState;
            childState.emissionStopped = true;
            childState.needsFullSimulation = true;
            childState.isSubEmitter = true;
            if (child->m_ShapeModule.enabled)
                child->m_ShapeModule.PrepareMeshData(childState.worldToLocal);
        }
    if (frame.counts[kSubEmitterBirth] > 0)
        GetStore().EnsureEmitAccumulators(std::min(frame.counts[kSubEmitterBirth], 2));
}

// Bounds the requests by adding up the particles alive at each step, since each of them may fire
// each sub-emitter. Ten particles, two sub-emitters and one step that emits nothing give g = 10
// and 2 * (10 + 10 + 5) = 50. With emission disabled the loop is skipped and the same system gives
// 30. The product is kept in 64 bits until it is cut to kMaxEmitRequests.
int32_t ParticleSystem::CountEmitRequests(bool useFixedStep, int32_t subEmitterCount, float dt) const
{
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleSystemPlayState& state = *m_PlayState;
    const float speed = std::max(settings.simulationSpeed, 0.0f);
    const float e = ChooseStepSize(useFixedStep, dt) * speed;
    // Written as a negated comparison so that a step that is not a number also returns zero, as
    // does a simulation speed of zero.
    if (!(e >= 0.0001f) || subEmitterCount <= 0)
        return 0;
    // A dry run of the frame's emission on a generator of its own.
    ParticleEmissionState emission = state.emissionState;
    SeedRandom(emission.random, settings.randomSeed);
    int64_t n = static_cast<int64_t>(GetParticleCount());
    int64_t g = 0;
    if (m_EmissionModule.enabled)
    {
        float remaining = state.pendingTime + speed * dt;
        float cycleTime = state.timeInCycle;
        while (int64_t(subEmitterCount) * g < kMaxEmitRequests && e <= remaining)
        {
            const float from = cycleTime;
            cycleTime += e;
            // A looping cycle wraps, so with a length of 5 a step of 0.02 from 4.99 ends near 0.01
            // and the interval passed on starts later than it ends. A cycle that does not loop
            // stays at its length, and later steps cover an empty interval.
            cycleTime = settings.looping ? std::fmod(cycleTime, settings.lengthInSec)
                                         : std::min(cycleTime, settings.lengthInSec);
            uint32_t spread = 0;
            n += m_EmissionModule.EmitOverDistance(emission, state.emitterVelocity, cycleTime, e, settings.lengthInSec);
            n += m_EmissionModule.EmitOverTime(emission, spread, from, cycleTime, settings.lengthInSec);
            g += n;
            remaining -= e;
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(int64_t(subEmitterCount) * (g + n + 5), kMaxEmitRequests));
}

// Reads the particle's arrays by index, so it must run while the dead particle's values are still
// in place. Each entry gets its own generator seeded from the parent's, which is read but not
// advanced, so deaths do not shift the parent's own random sequence.
void ParticleSystem::WriteDeathRequests(size_t particle)
{
    ParticleSystemPlayState& state = *m_PlayState;
    const int32_t deaths = state.subEmitters.counts[kSubEmitterDeath];
    for (int32_t entry = 0; entry < deaths; ++entry)
    {
        ParticleEmissionState emission;
        SeedRandom(emission.random, state.emissionState.random.x);
        WriteSubEmitterRequests(emission, *m_Settings, state, GetStore(), kSubEmitterDeath, entry, particle, 0.0001f,
                                0.0001f, 1.0f);
    }
}

void ParticleSystem::ProcessEmitRequests()
{
    ParticleSubEmitterFrame& frame = m_PlayState->subEmitters;
    for (const ParticleEmitRequest& request : frame.requests)
    {
        const ParticleSubEmitterSnapshot& snapshot = frame.snapshots[size_t(request.snapshotIndex)];
        // A child destroyed or deactivated since the snapshot is skipped.
        if (ParticleSystem* child = FindActiveSystem(snapshot.childInstanceID))
            child->EmitFromRequest(request);
    }
    // Only the requests are emptied, which keeps a second call from emitting them again; the
    // snapshots stay until the next collection.
    frame.requests.clear();
}

void ParticleSystem::EmitFromRequest(const ParticleEmitRequest& request)
{
    if (request.count <= 0)
        return;
    ParticleSystemPlayState& state = *m_PlayState;
    const ParticleSystemSettings& settings = *m_Settings;
    // A child outside the registry had no preparation this frame: its emitter is placed now.
    if (!IsInRegistry())
    {
        UpdateTransformState();
        if (!state.localToWorld.InvertAffine(state.worldToLocal))
            state.worldToLocal = Matrix4x4f::identity;
    }
    Vector3f velocity(request.velocity[0], request.velocity[1], request.velocity[2]);
    const float speed = Magnitude(velocity);
    Matrix3x3f rotation = Matrix3x3f::identity;
    if (speed > 0.00001f)
    {
        const Vector3f direction = velocity / speed;
        // The up vector turns with the direction to stay away from it in the main cases: a
        // direction of (0, 0, 1) gets up (0, 1, 0), and (0, 1, 0) gets (0, 0, 1). Where no
        // rotation can be built from the pair, the identity is used, as it is for a particle
        // almost at rest.
        const float a = std::fabs(direction.z);
        if (!LookRotationToMatrix(direction, Vector3f(0.0f, a, 1.0f - a), rotation))
            rotation = Matrix3x3f::identity;
    }
    Matrix3x3f emitterRotation = Matrix3x3f::identity;
    if (const GameObject* gameObject = GetGameObjectPtr())
        if (const Transform* transform = gameObject->QueryTransform())
            QuaternionToMatrix3x3(transform->GetLocalRotation(), emitterRotation);
    rotation *= emitterRotation;
    Matrix4x4f emission(rotation);
    emission.SetPosition(Vector3f(request.position[0], request.position[1], request.position[2]));
    if (settings.moveWithTransform != kParticleWorldSpace)
    {
        Matrix4x4f inChildSpace;
        MultiplyMatrices3x4(state.worldToLocal, emission, inChildSpace);
        emission = inChildSpace;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    float cycleTime = request.cycleTime;
    // The parent's clock can run past the child's cycle: 7.5 seconds on a looping child of length
    // 5 becomes 2.5.
    if (settings.looping)
        cycleTime = std::fmod(cycleTime, settings.lengthInSec);

    // The inherited values reach the new particles through the child's shared initial module. They
    // must be set before InitializeNewParticles and reset after it, with no return in between, or
    // this parent particle's colour, size and rotation would carry over to the child's later
    // particles.
    InitialModule& initial = GetInitialModule();
    initial.emitColorMultiplier = ColorRGBA32::FromUInt32(request.color);
    initial.emitSizeMultiplier = Vector3f(request.size[0], request.size[1], request.size[2]);
    initial.emitRotationOffset = Vector3f(request.rotation[0], request.rotation[1], request.rotation[2]);
    initial.emitAxisOfRotation = Vector3f(request.rotationAxis[0], request.rotationAxis[1], request.rotationAxis[2]);
    if (m_ShapeModule.enabled)
        m_ShapeModule.PrepareMeshData(m_PlayState->worldToLocal);
    size_t reserved = static_cast<size_t>(std::min<int64_t>(request.count, std::numeric_limits<int32_t>::max()));
    size_t oldCount = 0;
    const size_t first = ReserveParticles(reserved, oldCount);
    ParticleStore& store = GetStore();
    size_t emitted = 0;
    // When no room is granted, emitted stays zero and the resize below cuts the store back to
    // first.
    if (reserved > 0)
    {
        const ParticleEmitterMotion motion{request.spacing, request.phase, velocity, true};
        emitted =
            InitializeNewParticles(first, reserved, static_cast<uint32_t>(std::max<int64_t>(request.spreadCount, 0)),
                                   cycleTime, request.step, 0.0f, emission, motion);
    }
    initial.emitColorMultiplier = ColorRGBA32(255, 255, 255, 255);
    initial.emitSizeMultiplier = Vector3f::one;
    initial.emitRotationOffset = Vector3f::zero;
    initial.emitAxisOfRotation = Vector3f::zero;

    if (first == 0)
    {
        // An empty child plays only while the particles of its parents' requests live.
        if (const GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && gameObject->IsActive())
        {
            if (state.playState != kParticlePlaying)
            {
                state.playState = kParticlePlaying;
                state.emissionStopped = true;
            }
            AddToRegistry();
        }
        state.emissionStopped = true;
        state.stopTime = CurrentParticleTime();
    }
    // The new particles alone (the padding past them dropped) catch up on the time since their event.
    store.Resize(first + emitted);
    const TimeManager* time = GetTimeManagerPtr();
    const float fixedStep = time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
    // Whole fixed steps only: an age of 0.05 with a step of 0.02 runs two steps and leaves 0.01
    // unsimulated. The lower limit on the step keeps a zero step from looping without end, and the
    // loop also stops once none of the new particles is left. Starting at first leaves the child's
    // older particles untouched.
    if (fixedStep > kMinimumFixedStep)
        for (float age = request.age; fixedStep <= age && store.GetCount() > first; age -= fixedStep)
            SimulateParticles(first, nullptr, fixedStep);
    // The count is read again here because new particles may have died while catching up.
    CompactEmitted(store, first, oldCount, store.GetCount() - first);
}

// Follows each chain of children and adds up their longest start lifetimes: a base of 2, a child
// of 3 and a grandchild of 4 give 9. Without a usable child the result is 0, not the base.
// Skipping itself handles a system that lists itself, while two systems that list each other are
// stopped by the depth limit: with lifetimes of 1 and a base of 0 they give 8.
float ParticleSystem::MaxSubEmitterLifetime(float base, int depth) const
{
    if (depth >= kMaxSubEmitterDepth)
        return 0.0f;
    float longest = 0.0f;
    for (const SubEmitterData& entry : m_SubModule.subEmitters)
    {
        Object* object = FindObjectInRegistry(entry.emitter.GetInstanceID());
        if (object == nullptr || object == this || !object->GetType()->IsDerivedFrom(&TypeOf::ParticleSystem))
            continue;
        const auto& child = *static_cast<const ParticleSystem*>(object);
        float low = 0.0f;
        float high = 0.0f;
        child.GetInitialModule().startLifetime.FindMinMax(low, high);
        const float chain = high + base;
        const float further = child.m_SubModule.enabled ? child.MaxSubEmitterLifetime(chain, depth + 1) : 0.0f;
        longest = std::max({longest, chain, further});
    }
    return longest;
}
