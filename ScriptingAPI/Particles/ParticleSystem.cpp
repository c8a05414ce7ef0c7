/*
 * Forwards particle system calls to the engine and carries Play, Stop, Simulate and IsAlive
 * through a hierarchy of systems. Those four wrap a static step function in an IteratorDelegate
 * and give it to IterateParticleSystems, which steps the system itself and then, if asked, its
 * descendants through IterateParticleSystemsRecursive. A step ends in an Internal_ method that
 * makes the engine call for one system. Stop and Simulate carry their arguments in a closure
 * object, while Play and IsAlive need none and reuse delegates kept in static fields. The module
 * structs hold a pointer to their system and forward to the engine through it.
 */
#include "ScriptingAPI/Particles/ParticleSystem.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
using Particle = ParticleSystem::Particle;
using MinMaxCurve = ParticleSystem::MinMaxCurve;
using IteratorDelegate = ParticleSystem::IteratorDelegate;

namespace
{
// A macro rather than a constant, so that the compiler can join it with the literal after it into
// one signature string. It is undefined again after the last entry.
#define VANTO_PARTICLES "VantoEngine.ParticleSystem"

// Each entry pairs a C++ function type with the text of a managed signature, and the two have to
// describe the same call. The system is the first C++ parameter throughout; the text omits it for
// instance methods such as get_maxParticles() and lists it for static ones such as Internal_Play.
const Binding::InternalCall<int32_t(ParticleSystem*)> s_ParticleSystemGetMaxParticles(VANTO_PARTICLES
                                                                                      "::get_maxParticles()");
const Binding::InternalCall<ParticleSystemSimulationSpace(ParticleSystem*)>
    s_ParticleSystemGetSimulationSpace(VANTO_PARTICLES "::get_simulationSpace()");
const Binding::InternalCall<ParticleSystemScalingMode(ParticleSystem*)>
    s_ParticleSystemGetScalingMode(VANTO_PARTICLES "::get_scalingMode()");
const Binding::InternalCall<void(ParticleSystem*, ParticleSystemScalingMode)>
    s_ParticleSystemSetScalingMode(VANTO_PARTICLES "::set_scalingMode(VantoEngine.ParticleSystemScalingMode)");
// The slash in the signature separates a nested type from the type that encloses it, as in
// ParticleSystem/Particle.
const Binding::InternalCall<int32_t(ParticleSystem*, scriptrt::TypedArray<Particle>*)>
    s_ParticleSystemGetParticles(VANTO_PARTICLES "::GetParticles(VantoEngine.ParticleSystem/Particle[])");
const Binding::InternalCall<bool(ParticleSystem*, float, bool, bool)> s_ParticleSystemSimulate(
    VANTO_PARTICLES "::Internal_Simulate(VantoEngine.ParticleSystem,System.Single,System.Boolean,System.Boolean)");
const Binding::InternalCall<bool(ParticleSystem*)> s_ParticleSystemPlay(VANTO_PARTICLES
                                                                        "::Internal_Play(VantoEngine.ParticleSystem)");
const Binding::InternalCall<bool(ParticleSystem*, ParticleSystemStopBehavior)>
    s_ParticleSystemStop(VANTO_PARTICLES
                         "::Internal_Stop(VantoEngine.ParticleSystem,VantoEngine.ParticleSystemStopBehavior)");
const Binding::InternalCall<bool(ParticleSystem*)>
    s_ParticleSystemIsAlive(VANTO_PARTICLES "::Internal_IsAlive(VantoEngine.ParticleSystem)");
const Binding::InternalCall<void(ParticleSystem*, bool)>
    s_EmissionSetEnabled(VANTO_PARTICLES "/EmissionModule::SetEnabled(VantoEngine.ParticleSystem,System.Boolean)");
// The curve is a struct passed by address, which the signature text marks with '&'. The setter
// takes a pointer to const and the getter a writable one that receives the result.
const Binding::InternalCall<void(ParticleSystem*, const MinMaxCurve*)>
    s_EmissionSetRateOverTime(VANTO_PARTICLES "/EmissionModule::SetRateOverTime(VantoEngine.ParticleSystem,"
                                              "VantoEngine.ParticleSystem/MinMaxCurve&)");
const Binding::InternalCall<void(ParticleSystem*, MinMaxCurve*)>
    s_EmissionGetRateOverTime(VANTO_PARTICLES "/EmissionModule::GetRateOverTime(VantoEngine.ParticleSystem,"
                                              "VantoEngine.ParticleSystem/MinMaxCurve&)");
const Binding::InternalCall<void(ParticleSystem*, float)>
    s_ShapeSetRadius(VANTO_PARTICLES "/ShapeModule::SetRadius(VantoEngine.ParticleSystem,System.Single)");
// Extends the outer prefix with the module's name, so it has to be defined while VANTO_PARTICLES
// still is and is undefined before it.
#define VANTO_SHEET VANTO_PARTICLES "/TextureSheetAnimationModule::"
const Binding::InternalCall<bool(ParticleSystem*)> s_SheetGetEnabled(VANTO_SHEET
                                                                     "GetEnabled(VantoEngine.ParticleSystem)");
const Binding::InternalCall<int32_t(ParticleSystem*)> s_SheetGetNumTilesX(VANTO_SHEET
                                                                          "GetNumTilesX(VantoEngine.ParticleSystem)");
const Binding::InternalCall<int32_t(ParticleSystem*)> s_SheetGetNumTilesY(VANTO_SHEET
                                                                          "GetNumTilesY(VantoEngine.ParticleSystem)");
const Binding::InternalCall<ParticleSystemAnimationType(ParticleSystem*)>
    s_SheetGetAnimationType(VANTO_SHEET "GetAnimationType(VantoEngine.ParticleSystem)");
const Binding::InternalCall<float(ParticleSystem*)> s_SheetGetCycleCount(VANTO_SHEET
                                                                         "GetCycleCount(VantoEngine.ParticleSystem)");
const Binding::InternalCall<int32_t(ParticleSystem*)> s_SheetGetRowIndex(VANTO_SHEET
                                                                         "GetRowIndex(VantoEngine.ParticleSystem)");
const Binding::InternalCall<float(ParticleSystem*, const Particle*)> s_ParticleGetCurrentSize(
    VANTO_PARTICLES "/Particle::GetCurrentSize(VantoEngine.ParticleSystem,VantoEngine.ParticleSystem/Particle&)");
// The colour comes back through the last pointer instead of a return value, unlike the current
// size above it.
const Binding::InternalCall<void(ParticleSystem*, const Particle*, Color32*)>
    s_ParticleGetCurrentColor(VANTO_PARTICLES "/Particle::INTERNAL_CALL_GetCurrentColor(VantoEngine.ParticleSystem,"
                                              "VantoEngine.ParticleSystem/Particle&,VantoEngine.Color32&)");
#undef VANTO_SHEET
#undef VANTO_PARTICLES

// The arguments a Stop or Simulate walk captures, one object per call.
class ParticleStopClosure final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ParticleStopClosure)
public:
    ParticleSystemStopBehavior stopBehavior{};
};
class ParticleSimulateClosure final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ParticleSimulateClosure)
public:
    float t = 0.0f;
    bool restart = false;
    bool fixedTimeStep = false;
};

// A step without arguments takes the system alone, so its delegate has no closure and can be
// reused by later calls.
bool ParticlePlayStep(ParticleSystem* system)
{
    return ParticleSystem::Internal_Play(system);
}
bool ParticleIsAliveStep(ParticleSystem* system)
{
    return ParticleSystem::Internal_IsAlive(system);
}
// The runtime passes the delegate's closure as the first argument. The cast is unchecked, so this
// step may be bound just to a ParticleStopClosure, as Stop does.
bool ParticleStopStep(scriptrt::ManagedObject* closure, ParticleSystem* system)
{
    return ParticleSystem::Internal_Stop(system, static_cast<ParticleStopClosure*>(closure)->stopBehavior);
}
// Bound to a ParticleSimulateClosure by Simulate; the same unchecked cast applies. The arguments
// are read again for each system and stay unchanged during the walk, so the whole hierarchy
// advances by the same time.
bool ParticleSimulateStep(scriptrt::ManagedObject* closure, ParticleSystem* system)
{
    const auto* arguments = static_cast<ParticleSimulateClosure*>(closure);
    return ParticleSystem::Internal_Simulate(system, arguments->t, arguments->restart, arguments->fixedTimeStep);
}

// The step function is a template argument, so its signature is known at compile time. Without a
// closure it takes just the system; with one it takes the closure first. Both forms become the
// same IteratorDelegate type, which lets the walk treat them alike.
template <auto Step> IteratorDelegate* ParticleStepDelegate(scriptrt::ManagedObject* closure = nullptr)
{
    return static_cast<IteratorDelegate*>(
        scriptrt::DelegateFromFunction<Step>(IteratorDelegate::StaticClass(), closure));
}

// Raises on a failed allocation, so callers can fill in the result without a null test.
template <class T> T* ParticleClosure()
{
    auto* closure = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    if (closure == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory walking particle systems.");
    return closure;
}

// Runs the delegate on one system. The call returns its bool boxed in an object, so the result is
// unboxed to a pointer and read through it. The null test matters because the Iterate methods are
// registered for scripts as well and take the delegate as an argument.
bool ParticleStep(IteratorDelegate* iterator, ParticleSystem* system)
{
    if (iterator == nullptr)
        RaiseNullReference();
    return *static_cast<bool*>(scriptrt::ObjectUnbox(scriptrt::DelegateCall(iterator, system)));
}
} // namespace

// Made by the first Play and the first IsAlive call with a bool argument and kept from then on;
// neither depends on a particular system.
ParticleSystem::IteratorDelegate* ParticleSystem::s_PlayDelegate = nullptr;
ParticleSystem::IteratorDelegate* ParticleSystem::s_IsAliveDelegate = nullptr;

int32_t ParticleSystem::get_maxParticles()
{
    return s_ParticleSystemGetMaxParticles(this);
}

ParticleSystemSimulationSpace ParticleSystem::get_simulationSpace()
{
    return s_ParticleSystemGetSimulationSpace(this);
}

ParticleSystemScalingMode ParticleSystem::get_scalingMode()
{
    return s_ParticleSystemGetScalingMode(this);
}

void ParticleSystem::set_scalingMode(ParticleSystemScalingMode value)
{
    s_ParticleSystemSetScalingMode(this, value);
}

// The module is a small value holding just this pointer. Copies of it refer to the same system,
// and a change made through one is made in the engine, not in the copy.
ParticleSystem::EmissionModule ParticleSystem::get_emission()
{
    return EmissionModule{this};
}

ParticleSystem::ShapeModule ParticleSystem::get_shape()
{
    return ShapeModule{this};
}

ParticleSystem::TextureSheetAnimationModule ParticleSystem::get_textureSheetAnimation()
{
    return TextureSheetAnimationModule{this};
}

// The caller supplies the array, which the engine call receives as it is; the int32 is handed back
// unchanged.
int32_t ParticleSystem::GetParticles(scriptrt::TypedArray<Particle>* particles)
{
    return s_ParticleSystemGetParticles(this, particles);
}

// Without an argument the children are included, as with the parameterless Stop and IsAlive.
void ParticleSystem::Play()
{
    Play(true);
}

// The walk's bool result is dropped here, but it still steers the walk: a child whose step returns
// true ends the visit to the remaining descendants.
void ParticleSystem::Play(bool withChildren)
{
    if (s_PlayDelegate == nullptr)
        s_PlayDelegate = ParticleStepDelegate<&ParticlePlayStep>();
    IterateParticleSystems(withChildren, s_PlayDelegate);
}

void ParticleSystem::Stop()
{
    Stop(true, kDefaultStopBehavior);
}

// The behaviour is stored before the delegate is made and run, because the step reads it from the
// closure for each system it visits. Unlike Play, this makes a new closure and a new delegate on
// each call.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior)
{
    auto* closure = ParticleClosure<ParticleStopClosure>();
    closure->stopBehavior = stopBehavior;
    IterateParticleSystems(withChildren, ParticleStepDelegate<&ParticleStopStep>(closure));
}

// Leaves out the last argument and simulates with a fixed time step.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart)
{
    Simulate(t, withChildren, restart, true);
}

// The three engine arguments travel in the closure, while withChildren is used by the walk itself
// and isn't passed to the engine.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep)
{
    auto* closure = ParticleClosure<ParticleSimulateClosure>();
    closure->t = t;
    closure->restart = restart;
    closure->fixedTimeStep = fixedTimeStep;
    IterateParticleSystems(withChildren, ParticleStepDelegate<&ParticleSimulateStep>(closure));
}

bool ParticleSystem::IsAlive()
{
    return IsAlive(true);
}

// True when this system or a visited descendant reports itself alive. The walk below the children
// can stop at the first one that does, since one is enough to settle the answer.
bool ParticleSystem::IsAlive(bool withChildren)
{
    if (s_IsAliveDelegate == nullptr)
        s_IsAliveDelegate = ParticleStepDelegate<&ParticleIsAliveStep>();
    return IterateParticleSystems(withChildren, s_IsAliveDelegate);
}

// Steps this system first, then its descendants, and returns whether any visited step returned
// true. The |= doesn't short-circuit: even when this system answers true, the children are still
// walked. That matters for Play and Stop, which are run for their effect and not for the answer.
bool ParticleSystem::IterateParticleSystems(bool withChildren, IteratorDelegate* iterator)
{
    bool result = ParticleStep(iterator, this);
    if (withChildren)
        result |= IterateParticleSystemsRecursive(get_transform(), iterator);
    return result;
}

// Depth-first walk over the children of a transform, stepping a child before its own children, and
// ending at the first step that returns true. With children A, B and C where A's branch gives
// false and B gives true, B's children and C are not visited and the result is true. The transform
// itself isn't stepped; the caller has done that. A transform without children gives false.
bool ParticleSystem::IterateParticleSystemsRecursive(Transform* transform, IteratorDelegate* iterator)
{
    if (transform == nullptr)
        RaiseNullReference();
    // The count is read once, so a step must not add or remove children of this transform while
    // the loop runs.
    const int32_t childCount = transform->get_childCount();
    for (int32_t i = 0; i < childCount; ++i)
    {
        Transform* child = transform->GetChild(i);
        if (child == nullptr)
            RaiseNullReference();
        GameObject* gameObject = child->get_gameObject();
        if (gameObject == nullptr)
            RaiseNullReference();
        auto* system = gameObject->GetComponent<ParticleSystem>();
        // The namespace has to be spelled out, because inside this class the plain name finds the
        // member IsAlive instead. A child without a live particle system is skipped together with
        // everything below it, so a system under a plain grouping object isn't reached.
        if (!VantoEngine::IsAlive(system))
            continue;
        // The order of the operands is the visiting order, and || is what skips the child's own
        // children once its step has returned true. A true result from deeper down is passed up
        // through each level and ends the whole walk.
        if (ParticleStep(iterator, system) || IterateParticleSystemsRecursive(child, iterator))
            return true;
    }
    return false;
}

// The Internal_ methods are static and take the system explicitly, which matches their signature
// texts and lets the step functions call them for whichever system the walk has reached. They act
// on that one system and know nothing of children.
bool ParticleSystem::Internal_Simulate(ParticleSystem* self, float t, bool restart, bool fixedTimeStep)
{
    return s_ParticleSystemSimulate(self, t, restart, fixedTimeStep);
}

bool ParticleSystem::Internal_Play(ParticleSystem* self)
{
    return s_ParticleSystemPlay(self);
}

bool ParticleSystem::Internal_Stop(ParticleSystem* self, ParticleSystemStopBehavior stopBehavior)
{
    return s_ParticleSystemStop(self, stopBehavior);
}

bool ParticleSystem::Internal_IsAlive(ParticleSystem* self)
{
    return s_ParticleSystemIsAlive(self);
}

// Const because the struct itself doesn't change: the value goes to the engine's system. The same
// holds for the other module setters.
void ParticleSystem::EmissionModule::set_enabled(bool value) const
{
    s_EmissionSetEnabled(m_ParticleSystem, value);
}

// The curve is taken by value, so the address passed on is that of a local copy, valid for the
// length of the call.
void ParticleSystem::EmissionModule::set_rateOverTime(MinMaxCurve value) const
{
    s_EmissionSetRateOverTime(m_ParticleSystem, &value);
}

// The engine call fills the local curve through the pointer and the filled copy is returned.
// Changing that copy has no effect on the system until it is passed to set_rateOverTime.
MinMaxCurve ParticleSystem::EmissionModule::get_rateOverTime() const
{
    MinMaxCurve value;
    s_EmissionGetRateOverTime(m_ParticleSystem, &value);
    return value;
}

void ParticleSystem::ShapeModule::set_radius(float value) const
{
    s_ShapeSetRadius(m_ParticleSystem, value);
}

bool ParticleSystem::TextureSheetAnimationModule::get_enabled() const
{
    return s_SheetGetEnabled(m_ParticleSystem);
}

int32_t ParticleSystem::TextureSheetAnimationModule::get_numTilesX() const
{
    return s_SheetGetNumTilesX(m_ParticleSystem);
}

int32_t ParticleSystem::TextureSheetAnimationModule::get_numTilesY() const
{
    return s_SheetGetNumTilesY(m_ParticleSystem);
}

ParticleSystemAnimationType ParticleSystem::TextureSheetAnimationModule::get_animation() const
{
    return s_SheetGetAnimationType(m_ParticleSystem);
}

float ParticleSystem::TextureSheetAnimationModule::get_cycleCount() const
{
    return s_SheetGetCycleCount(m_ParticleSystem);
}

int32_t ParticleSystem::TextureSheetAnimationModule::get_rowIndex() const
{
    return s_SheetGetRowIndex(m_ParticleSystem);
}

// A particle holds no reference to its system, so the caller names it. The engine gets a pointer
// to this particle value as it stands, which may be a copy taken earlier by GetParticles.
float Particle::GetCurrentSize(ParticleSystem* system) const
{
    return s_ParticleGetCurrentSize(system, this);
}

// Wraps the pointer-based call so that callers get the colour as an ordinary return value.
Color32 Particle::GetCurrentColor(ParticleSystem* system) const
{
    Color32 color;
    INTERNAL_CALL_GetCurrentColor(system, this, &color);
    return color;
}

void Particle::INTERNAL_CALL_GetCurrentColor(ParticleSystem* system, const Particle* particle, Color32* color)
{
    s_ParticleGetCurrentColor(system, particle, color);
}

// The closure classes are registered because ParticleClosure allocates them through the runtime by
// their StaticClass.
SCRIPTRT_CLASS(ParticleStopClosure, "VantoEngine.dll", "VantoEngine", "ParticleStopClosure", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddField("stopBehavior", &ParticleStopClosure::stopBehavior);
}

SCRIPTRT_CLASS(ParticleSimulateClosure, "VantoEngine.dll", "VantoEngine", "ParticleSimulateClosure",
               scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddField("t", &ParticleSimulateClosure::t);
    c.AddField("restart", &ParticleSimulateClosure::restart);
    c.AddField("fixedTimeStep", &ParticleSimulateClosure::fixedTimeStep);
}

// The signature names just the system and the bool result. A closure isn't part of it, which is
// why steps with and without one fit the same delegate type.
SCRIPTRT_CLASS(IteratorDelegate, "VantoEngine.dll", "", "IteratorDelegate", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<bool(ParticleSystem*)>::Add(c);
}

// The namespace is empty here, as for the other types that the ParticleSystem registration below
// attaches as nested classes.
SCRIPTRT_VALUE_TYPE(MinMaxCurve, "VantoEngine.dll", "", "MinMaxCurve")
{
    using Self = MinMaxCurve;
    c.AddField("m_Mode", &Self::m_Mode, scriptrt::kFieldPrivate);
    c.AddField("m_CurveMultiplier", &Self::m_CurveMultiplier, scriptrt::kFieldPrivate);
    c.AddField("m_CurveMin", &Self::m_CurveMin, scriptrt::kFieldPrivate);
    c.AddField("m_CurveMax", &Self::m_CurveMax, scriptrt::kFieldPrivate);
    c.AddField("m_ConstantMin", &Self::m_ConstantMin, scriptrt::kFieldPrivate);
    c.AddField("m_ConstantMax", &Self::m_ConstantMax, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_constant>("get_constant");
    c.AddMethod<&Self::set_constant>("set_constant");
}

// Values of this type cross to the engine whole, as array elements in GetParticles and by address
// in GetCurrentSize, so the stored fields are described along with the accessors.
SCRIPTRT_VALUE_TYPE(Particle, "VantoEngine.dll", "", "Particle")
{
    using Self = Particle;
    c.AddField("m_Position", &Self::m_Position, scriptrt::kFieldPrivate);
    c.AddField("m_Velocity", &Self::m_Velocity, scriptrt::kFieldPrivate);
    c.AddField("m_AnimatedVelocity", &Self::m_AnimatedVelocity, scriptrt::kFieldPrivate);
    c.AddField("m_InitialVelocity", &Self::m_InitialVelocity, scriptrt::kFieldPrivate);
    c.AddField("m_AxisOfRotation", &Self::m_AxisOfRotation, scriptrt::kFieldPrivate);
    c.AddField("m_Rotation", &Self::m_Rotation, scriptrt::kFieldPrivate);
    c.AddField("m_AngularVelocity", &Self::m_AngularVelocity, scriptrt::kFieldPrivate);
    c.AddField("m_StartSize", &Self::m_StartSize, scriptrt::kFieldPrivate);
    c.AddField("m_StartColor", &Self::m_StartColor, scriptrt::kFieldPrivate);
    c.AddField("m_RandomSeed", &Self::m_RandomSeed, scriptrt::kFieldPrivate);
    c.AddField("m_Lifetime", &Self::m_Lifetime, scriptrt::kFieldPrivate);
    c.AddField("m_StartLifetime", &Self::m_StartLifetime, scriptrt::kFieldPrivate);
    c.AddField("m_EmitAccumulator0", &Self::m_EmitAccumulator0, scriptrt::kFieldPrivate);
    c.AddField("m_EmitAccumulator1", &Self::m_EmitAccumulator1, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_position>("get_position");
    c.AddMethod<&Self::get_rotation>("get_rotation");
    c.AddMethod<&Self::get_remainingLifetime>("get_remainingLifetime");
    c.AddMethod<&Self::get_startLifetime>("get_startLifetime");
    c.AddMethod<&Self::GetCurrentSize>("GetCurrentSize");
    c.AddMethod<&Self::GetCurrentColor>("GetCurrentColor");
    c.AddMethod<&Self::INTERNAL_CALL_GetCurrentColor>("INTERNAL_CALL_GetCurrentColor");
}

using EmissionModule = ParticleSystem::EmissionModule;
// The single field is the pointer to the owning system; the module's settings are read and written
// through engine calls and have no storage here.
SCRIPTRT_VALUE_TYPE(EmissionModule, "VantoEngine.dll", "", "EmissionModule")
{
    c.AddField("m_ParticleSystem", &EmissionModule::m_ParticleSystem, scriptrt::kFieldPrivate);
    c.AddMethod<&EmissionModule::set_enabled>("set_enabled");
    c.AddMethod<&EmissionModule::set_rateOverTime>("set_rateOverTime");
    c.AddMethod<&EmissionModule::get_rateOverTime>("get_rateOverTime");
}

using ShapeModule = ParticleSystem::ShapeModule;
SCRIPTRT_VALUE_TYPE(ShapeModule, "VantoEngine.dll", "", "ShapeModule")
{
    c.AddField("m_ParticleSystem", &ShapeModule::m_ParticleSystem, scriptrt::kFieldPrivate);
    c.AddMethod<&ShapeModule::set_radius>("set_radius");
}

using TextureSheetAnimationModule = ParticleSystem::TextureSheetAnimationModule;
// The registered accessors are getters, so scripts can read the sheet settings through this module
// but not change them.
SCRIPTRT_VALUE_TYPE(TextureSheetAnimationModule, "VantoEngine.dll", "", "TextureSheetAnimationModule")
{
    using Self = TextureSheetAnimationModule;
    c.AddField("m_ParticleSystem", &Self::m_ParticleSystem, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_enabled>("get_enabled");
    c.AddMethod<&Self::get_numTilesX>("get_numTilesX");
    c.AddMethod<&Self::get_numTilesY>("get_numTilesY");
    c.AddMethod<&Self::get_animation>("get_animation");
    c.AddMethod<&Self::get_cycleCount>("get_cycleCount");
    c.AddMethod<&Self::get_rowIndex>("get_rowIndex");
}

SCRIPTRT_CLASS(ParticleSystem, "VantoEngine.dll", "VantoEngine", "ParticleSystem", Component)
{
    using Self = ParticleSystem;
    c.Sealed();
    // Ties the value types and the delegate to this class as nested types, matching the
    // ParticleSystem/Particle form in the signature texts. Asking for their StaticClass here makes
    // those classes available before they are attached.
    for (scriptrt::Class* nested :
         {MinMaxCurve::StaticClass(), Particle::StaticClass(), EmissionModule::StaticClass(),
          ShapeModule::StaticClass(), TextureSheetAnimationModule::StaticClass(), IteratorDelegate::StaticClass()})
        c.Nested(nested);
    c.AddStaticField("s_PlayDelegate", &Self::s_PlayDelegate, scriptrt::kFieldPrivate);
    c.AddStaticField("s_IsAliveDelegate", &Self::s_IsAliveDelegate, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_maxParticles>("get_maxParticles");
    c.AddMethod<&Self::get_simulationSpace>("get_simulationSpace");
    c.AddMethod<&Self::get_scalingMode>("get_scalingMode");
    c.AddMethod<&Self::set_scalingMode>("set_scalingMode");
    c.AddMethod<&Self::get_emission>("get_emission");
    c.AddMethod<&Self::get_shape>("get_shape");
    c.AddMethod<&Self::get_textureSheetAnimation>("get_textureSheetAnimation");
    c.AddMethod<&Self::GetParticles>("GetParticles");
    // Play, Stop, Simulate and IsAlive are overloaded, so a cast selects the exact member
    // function; changing a parameter list means changing the cast with it.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Play)>("Play");
    c.AddMethod<static_cast<void (Self::*)(bool)>(&Self::Play)>("Play");
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Stop)>("Stop");
    c.AddMethod<static_cast<void (Self::*)(bool, ParticleSystemStopBehavior)>(&Self::Stop)>("Stop");
    c.AddMethod<static_cast<void (Self::*)(float, bool, bool)>(&Self::Simulate)>("Simulate");
    c.AddMethod<static_cast<void (Self::*)(float, bool, bool, bool)>(&Self::Simulate)>("Simulate");
    c.AddMethod<static_cast<bool (Self::*)()>(&Self::IsAlive)>("IsAlive");
    c.AddMethod<static_cast<bool (Self::*)(bool)>(&Self::IsAlive)>("IsAlive");
    // The walk and the Internal_ methods are registered next to the public calls, so scripts can
    // reach them by name and their null checks have to hold for such callers too.
    c.AddMethod<&Self::IterateParticleSystems>("IterateParticleSystems");
    c.AddMethod<&Self::IterateParticleSystemsRecursive>("IterateParticleSystemsRecursive");
    c.AddMethod<&Self::Internal_Simulate>("Internal_Simulate");
    c.AddMethod<&Self::Internal_Play>("Internal_Play");
    c.AddMethod<&Self::Internal_Stop>("Internal_Stop");
    c.AddMethod<&Self::Internal_IsAlive>("Internal_IsAlive");
}
} // namespace VantoEngine

// These registrations stand outside the namespace, so the first argument spells out the full C++
// type. The empty bodies add no enumerators to the description.
SCRIPTRT_ENUM(VantoEngine::ParticleSystemSimulationSpace, ParticleSystemSimulationSpace, "VantoEngine.dll",
              "VantoEngine", "ParticleSystemSimulationSpace")
{
}
SCRIPTRT_ENUM(VantoEngine::ParticleSystemScalingMode, ParticleSystemScalingMode, "VantoEngine.dll", "VantoEngine",
              "ParticleSystemScalingMode")
{
}
SCRIPTRT_ENUM(VantoEngine::ParticleSystemStopBehavior, ParticleSystemStopBehavior, "VantoEngine.dll", "VantoEngine",
              "ParticleSystemStopBehavior")
{
}
SCRIPTRT_ENUM(VantoEngine::ParticleSystemAnimationType, ParticleSystemAnimationType, "VantoEngine.dll", "VantoEngine",
              "ParticleSystemAnimationType")
{
}
