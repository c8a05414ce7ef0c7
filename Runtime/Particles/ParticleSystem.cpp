/*
 * Owns the life of a particle system component: building its state, loading and repairing it,
 * waking and deactivating it, and keeping it in the registry of running systems. Settings and
 * playback state belong to the component alone, while the store and render-side modules sit in a
 * reference-counted block that renderer jobs can share. Waking reseeds the modules, takes the
 * emitter's transform, may start playback, and then joins the registry if there is something to
 * simulate. Code here that changes or frees data an update job may be using waits for the jobs
 * first. The class callbacks create the registry and attach the hooks for frame updates, transform
 * changes and additional lights.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystemRegistry.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleTransfer.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"

namespace
{
constexpr int32_t kParticleSystemVersion = 5;
ParticleSystemPropertyBinding* s_ParticlePropertyBinding = nullptr;

// Returns the first component whose type record is exactly the particle system's, which is enough
// because the class is final. A null game object gives null, so callers can pass an unchecked
// pointer.
ParticleSystem* FindParticleSystemOf(const GameObject* gameObject)
{
    if (gameObject == nullptr)
        return nullptr;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject->GetComponentAtIndex(i);
        if (component.GetType() == &TypeOf::ParticleSystem)
            return static_cast<ParticleSystem*>(&component);
    }
    return nullptr;
}

// Gives the systems of the chain of particle-system children the play-on-awake of the root.
void SpreadPlayOnAwake(Transform& transform, bool playOnAwake)
{
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = transform.GetChild(i);
        ParticleSystem* system = FindParticleSystemOf(child.GetGameObjectPtr());
        // A child without a system ends the chain: its whole subtree is skipped, so systems
        // further down keep their own setting.
        if (system == nullptr)
            continue;
        system->GetSettings().playOnAwake = playOnAwake;
        SpreadPlayOnAwake(child, playOnAwake);
    }
}

void ParticleSystemOnTransformChanged(Object* receiver, int, const MessageData& data)
{
    // The spread below writes settings that a running update job may read, so the jobs finish
    // first. This happens before the flags are tested, so ignored messages wait too.
    ParticleSystem::SyncJobs(false);
    const int32_t flags = data.GetData<int32_t>();
    // Goes on only when this object itself got a new parent. If an ancestor was moved instead, the
    // parent links within this subtree are unchanged.
    if ((flags & (kParentChanged | kChangedThroughAncestor)) != kParentChanged)
        return;
    auto* system = static_cast<ParticleSystem*>(receiver);
    GameObject* gameObject = system->GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    Transform* root = gameObject->QueryTransform();
    ParticleSystem* rootSystem = system;
    // Climbs while the direct parent also has a system, so the topmost one of the unbroken chain
    // decides. With A above B above C, all with systems, moving C under B copies A's setting to B
    // and C. If B had no system, C would be its own root and only systems chained below it would
    // change.
    while (root != nullptr && root->GetParent() != nullptr)
    {
        ParticleSystem* parentSystem = FindParticleSystemOf(root->GetParent()->GetGameObjectPtr());
        if (parentSystem == nullptr)
            break;
        root = root->GetParent();
        rootSystem = parentSystem;
    }
    if (root != nullptr)
        SpreadPlayOnAwake(*root, rootSystem->GetSettings().playOnAwake);
}
// Whether the camera whose lights are culled draws the system's renderer; any system counts without a camera's cull.
bool CameraSeesSystem(const LightCullView& view, const ParticleSystem& system)
{
    const CullResults* results = view.input != nullptr ? view.input->cullResults : nullptr;
    if (results == nullptr)
        return true;
    const Vanto::Component* renderer = system.GetGameObject().QueryComponentByType(&TypeOf::ParticleSystemRenderer);
    if (renderer == nullptr)
        return false;
    // The visible list holds BaseRenderer pointers, so the component is converted through its
    // concrete type before comparing; comparing addresses of different base types would not be
    // reliable.
    const BaseRenderer* drawn = static_cast<const ParticleSystemRenderer*>(renderer);
    BaseRenderer* const* visible = results->kindVisibleLists[kRendererKindParticleSystem];
    return visible != nullptr && std::find(visible, visible + results->kindVisibleCounts[kRendererKindParticleSystem],
                                           drawn) != visible + results->kindVisibleCounts[kRendererKindParticleSystem];
}

// The lights of every playing system with a lights module that the camera sees, after the scene's lights of the
// type.
void SubmitParticleLights(const LightCullView& view, ActiveLights& out, uint64_t& counter, int32_t type)
{
    // The update jobs build the lights: a cull that comes before the frame's wait finishes them first.
    if (ParticleSystem::JobsInFlight())
        ParticleSystem::SyncJobs(false);
    const ParticleSystemRegistry* registry = GetParticleSystemRegistry();
    if (registry == nullptr)
        return;
    // The cheap flag tests come first and the linear search of the visible list last, so it runs
    // only for systems that could add lights. The counter is added to, not set, which keeps what
    // was counted before.
    for (const ParticleSystem* system : registry->systems)
        if (system->GetLightsModule().enabled && !system->GetPlayState().culled && CameraSeesSystem(view, *system))
            counter += system->GetLightsModule().SubmitLights(view, out, type);
}
} // namespace

ParticleSystem::ParticleSystem(MemLabelIdentifier label) : Vanto::Component(label)
{
    m_PlayState = VANTO_NEW(ParticleSystemPlayState, kMemParticles)();
    m_Settings = VANTO_NEW(ParticleSystemSettings, kMemParticles)();
    // Allocated apart from the component because it can outlive it: a renderer job holding a
    // reference may still be reading the store after the system is destroyed.
    m_Shared = VANTO_NEW(ParticleSharedData, kMemParticles)();
}

ParticleSystem::~ParticleSystem()
{
    // A job of this frame may still run on this system.
    if (m_RegistryIndex >= 0)
        SyncJobs(true);
    RemoveFromRegistry();
    ReleaseModules();
}

void ParticleSystem::ReleaseModules()
{
    // A system prepared but never finished still holds its template light's settings.
    if (m_PlayState != nullptr)
        m_LightsModule.EndUpdate(*m_PlayState);
    VantoDelete(m_PlayState, kMemParticles);
    VantoDelete(m_Settings, kMemParticles);
    m_PlayState = nullptr;
    m_Settings = nullptr;
    // Gives up only the component's own reference. If a renderer job still holds one from
    // AcquireShared, the block stays until that job's ReleaseShared drops the last.
    ReleaseShared(m_Shared);
    m_Shared = nullptr;
}

ParticleSharedData* ParticleSystem::AcquireShared()
{
    m_Shared->store.AddReference();
    return m_Shared;
}

void ParticleSystem::ReleaseShared(ParticleSharedData* shared)
{
    if (shared != nullptr && shared->store.ReleaseReference())
        VantoDelete(shared, kMemParticles);
}

const TypeRecord* ParticleSystem::GetType() const
{
    return &TypeOf::ParticleSystem;
}

void ParticleSystem::InitializeClass()
{
    RegisterAllowNameConversion("ParticleSystem", "speed", "simulationSpeed");
    CreateParticleSystemRegistry();
    // The binding is made only when an animation interface exists, and only once: the null test
    // keeps a repeated call from replacing and leaking the first.
    if (IAnimation* animation = GetIAnimation(); animation != nullptr && s_ParticlePropertyBinding == nullptr)
    {
        s_ParticlePropertyBinding = VANTO_NEW(ParticleSystemPropertyBinding, kMemParticles)();
        animation->RegisterBinding(TypeOf::ParticleSystem.persistentTypeID, kParticleSystemBindingKind,
                                   s_ParticlePropertyBinding);
    }
    GetMessageHandler().RegisterMessageCallback(&TypeOf::ParticleSystem, kOnTransformChanged,
                                                &ParticleSystemOnTransformChanged, &TypeOf::Int);
    InstallParticleLoopSlots();
    GetAdditionalLightsCallbacks().Register(&SubmitParticleLights);
}

void ParticleSystem::CleanupClass()
{
    // The loop slots and the lights callback are detached before the registry they work on is
    // destroyed.
    RemoveParticleLoopSlots();
    GetAdditionalLightsCallbacks().Unregister(&SubmitParticleLights);
    DestroyParticleSystemRegistry();
    VantoDelete(s_ParticlePropertyBinding, kMemParticles);
    s_ParticlePropertyBinding = nullptr;
}

// Seeds come from the one generator in the registry, shared by all systems. Without a registry the
// seed is 0.
uint32_t ParticleSystem::DrawRandomSeed()
{
    ParticleSystemRegistry* registry = GetParticleSystemRegistry();
    return registry != nullptr ? registry->seedGenerator.Get() : 0u;
}

// The single list of modules behind Reset, CheckConsistency and Transfer. A new module must be
// added here, or it will be neither reset, repaired nor serialized. The callable has to be
// generic, since each module has its own type.
template <class Function> void ParticleSystem::ForEachModule(Function&& function)
{
    function(m_Shared->initialModule);
    function(m_ShapeModule);
    function(m_EmissionModule);
    function(m_Shared->sizeModule);
    function(m_Shared->rotationModule);
    function(m_Shared->colorModule);
    function(m_Shared->uvModule);
    function(m_VelocityModule);
    function(m_InheritVelocityModule);
    function(m_ForceModule);
    function(m_ExternalForcesModule);
    function(m_ClampVelocityModule);
    function(m_NoiseModule);
    function(m_Shared->sizeBySpeedModule);
    function(m_Shared->rotationBySpeedModule);
    function(m_Shared->colorBySpeedModule);
    function(m_CollisionModule);
    function(m_TriggerModule);
    function(m_SubModule);
    function(m_LightsModule);
    function(m_Shared->trailModule);
}

void ParticleSystem::Reset()
{
    Vanto::Component::Reset();
    m_Settings->Reset();
    // Drawn after the settings are reset, so that the reset cannot overwrite the new seed.
    m_Settings->randomSeed = DrawRandomSeed();
    ForEachModule([](auto& module) { module.Reset(); });
}

void ParticleSystem::CheckConsistency()
{
    Vanto::Component::CheckConsistency();
    m_Settings->CheckConsistency();
    ForEachModule([](auto& module) { module.CheckConsistency(); });
}

template <class TransferFunction> void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Vanto::Component::Transfer(transfer);
    transfer.SetVersion(kParticleSystemVersion);
    bool firstVersion = false;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        firstVersion = transfer.IsVersionAtMost(1);
    // Remembered before the settings are read, so that a changed scaling mode can be noticed
    // afterwards and mark the transform state as stale.
    const int32_t scalingModeBefore = m_Settings->scalingMode;
    // Every pass, writing and remapping too, repairs what it walks: a value a script put out of range
    // is stored repaired the next time, and the live system is repaired with it. Reads and repairs write
    // what this frame's update job may be reading: a playing system's job finishes first.
    if (IsInRegistry() && JobsInFlight())
        SyncJobs(false);
    m_Settings->Transfer(transfer);
    m_Settings->CheckConsistency();
    ForEachModule(
        [&transfer](auto& module)
        {
            transfer.Transfer(module, module.GetTypeString());
            module.CheckConsistency();
        });
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // The first version kept the emitter velocity particles inherit in the initial module.
        const float inherited = GetInitialModule().inheritVelocity;
        // Runs after all modules are read, otherwise reading the inherit-velocity module would
        // overwrite the converted value. A stored 0.5 becomes an enabled module with a constant
        // curve of 0.5; 0 leaves the module as read.
        if (firstVersion && inherited > 0.0f)
        {
            m_InheritVelocityModule.enabled = true;
            m_InheritVelocityModule.curve.SetConstant(inherited);
        }
        ParticleSystemPlayState& state = *m_PlayState;
        state.proceduralCapable = IsProceduralCapable();
        // Not culled and not simulated in closed form before the next fresh Play.
        state.needsFullSimulation = true;
        if (m_Settings->scalingMode != scalingModeBefore)
            state.transformDirty = true;
    }
}
VANTO_IMPLEMENT_TRANSFERS(ParticleSystem);

// Restarts the modules' random state from the stored seed and returns the noise scroll to its
// start, so that a run does not depend on what an earlier one consumed.
void ParticleSystem::ResetModules()
{
    const uint32_t seed = m_Settings->randomSeed;
    GetInitialModule().ResetSeed(seed);
    m_ShapeModule.ResetSeed(seed);
    SeedRandom4(m_ForceModule.random, seed);
    SeedRandom4(m_CollisionModule.random, seed);
    m_NoiseModule.ResetScrollOffset();
    m_LightsModule.ResetRandom(seed);
}

void ParticleSystem::AwakeFromLoad(int32_t awakeMode)
{
    Vanto::Component::AwakeFromLoad(awakeMode);
    if (awakeMode == kParticleAwakeComponentOnly)
        return;
    // Done even for inactive objects: the mesh and the random state are set up before the test
    // that ends the wake-up early.
    m_ShapeModule.ResolveMesh();
    ResetModules();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || awakeMode == 0 || !gameObject->IsActive())
        return;
    UpdateTransformState();
    // A matrix that cannot be inverted, such as one with a zero scale on an axis, falls back to
    // identity so that worldToLocal always holds usable values.
    if (!m_PlayState->localToWorld.InvertAffine(m_PlayState->worldToLocal))
        m_PlayState->worldToLocal = Matrix4x4f::identity;
    m_PlayState->needsFullSimulation = false;
    m_PlayState->keepRotation3D = false;
    m_PlayState->keepSize3D = false;
    if (IsWorldPlaying() && m_Settings->playOnAwake)
        Play(true);
    // Joins only with particles to simulate or playback under way; an idle system stays out of the
    // per-frame work. If it is already registered, the call does nothing.
    if (GetParticleCount() > 0 || IsPlayingConsideringCulling())
        AddToRegistry();
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    Vanto::Component::Deactivate(operation);
    // Waits for geometry jobs as well, because clearing the particles below changes the store they
    // read.
    SyncJobs(true);
    m_PlayState->needsRestart = true;
    m_PlayState->emissionStopped = true;
    m_PlayState->stopTime = CurrentParticleTime();
    StopAndClear();
    RemoveFromRegistry();
}

void ParticleSystem::AddToRegistry()
{
    ParticleSystemRegistry* registry = GetParticleSystemRegistry();
    if (registry == nullptr || m_RegistryIndex >= 0)
        return;
    // Doubles the capacity, from 0 to 1, 2, 4 and so on, so that repeated joins seldom reallocate.
    if (registry->systems.size() == registry->systems.capacity())
        registry->systems.reserve(std::max<size_t>(1, registry->systems.capacity() * 2));
    m_RegistryIndex = static_cast<int32_t>(registry->systems.size());
    registry->systems.push_back(this);
    const int32_t estimate = std::min(EstimateCapacity(), kMaxReservedParticles);
    const int32_t capacity = std::min(GetInitialModule().maxNumParticles, estimate);
    // Rounds up to a multiple of 32: an estimate of 120 with a limit of 100 gives 100, and (100 +
    // 31) with the low five bits cleared is 128. A negative limit counts as 0.
    GetStore().Reserve((static_cast<size_t>(std::max(capacity, 0)) + 31) & ~size_t(31));
}

void ParticleSystem::RemoveFromRegistry()
{
    ParticleSystemRegistry* registry = GetParticleSystemRegistry();
    if (registry == nullptr || m_RegistryIndex < 0)
        return;
    // Fills the gap with the last system instead of shifting the rest, so the registry's order is
    // not stable. Removing A from A, B, C leaves C, B, with C's index now 0.
    ParticleSystem* last = registry->systems.back();
    registry->systems[static_cast<size_t>(m_RegistryIndex)] = last;
    last->m_RegistryIndex = m_RegistryIndex;
    registry->systems.pop_back();
    // Must come last: when this system is itself the last entry, the lines above write its old
    // index back into it.
    m_RegistryIndex = -1;
}

int32_t ParticleSystem::EstimateCapacity() const
{
    float lifetimeLow = 0.0f;
    float lifetimeHigh = 0.0f;
    GetInitialModule().startLifetime.FindMinMax(lifetimeLow, lifetimeHigh);
    float rateLow = 0.0f;
    float rateHigh = 0.0f;
    m_EmissionModule.rateOverTime.FindMinMax(rateLow, rateHigh);
    float distanceLow = 0.0f;
    float distanceHigh = 0.0f;
    m_EmissionModule.rateOverDistance.FindMinMax(distanceLow, distanceHigh);
    const double steady = std::ceil(static_cast<double>(lifetimeLow) * (rateLow + distanceLow));
    int64_t overlap = 0;
    // Bounds the count to the fixed burst arrays, so that an out-of-range value cannot index past
    // them.
    const int32_t bursts = std::clamp(m_EmissionModule.burstCountInUse, 0, EmissionModule::kMaxBursts);
    for (int32_t i = 0; i < bursts; ++i)
    {
        int64_t sum = 0;
        // Adds up the bursts from i onward that start while particles of burst i may still live.
        // With times 0, 1, 5, counts 10, 25, 30 and a longest lifetime of 2, the sums are 35, 25
        // and 30, so the overlap is 35. Testing j == i counts the burst itself even if the
        // lifetime is NaN.
        for (int32_t j = i; j < bursts; ++j)
            if (j == i || m_EmissionModule.burstTime[j] <= m_EmissionModule.burstTime[i] + lifetimeHigh)
                sum += m_EmissionModule.burstCountMax[j];
        overlap = std::max(overlap, sum);
    }
    // Written so that NaN (curves set by scripts are not checked) fails the test and gives 0.
    const double total = steady + static_cast<double>(overlap);
    // Capped while still a double, because converting a value beyond the int32 range is undefined
    // behaviour.
    return total > 0.0 ? static_cast<int32_t>(std::min(total, 2147483647.0)) : 0;
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(ParticleSystem, ParticleSystem, &ParticleSystem::InitializeClass,
                                    &ParticleSystem::CleanupClass);
