#include "Runtime/Particles/Modules/ForceModule.h"

#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
constexpr uint32_t kForceSalt = 0x12460F3Bu;

const ParticleBoundValue kForceBindings[] = {
    {"ForceModule.x.scalar", kParticleBoundScalar, [](ParticleSystem& s) -> void* { return &s.GetForceModule().x; }},
    {"ForceModule.y.scalar", kParticleBoundScalar, [](ParticleSystem& s) -> void* { return &s.GetForceModule().y; }},
    {"ForceModule.z.scalar", kParticleBoundScalar, [](ParticleSystem& s) -> void* { return &s.GetForceModule().z; }},
    {"ForceModule.randomizePerFrame", kParticleBoundBool,
     [](ParticleSystem& s) -> void* { return &s.GetForceModule().randomizePerFrame; }},
};
ParticleModuleBindingTable s_ForceModuleBindings(kForceBindings);
} // namespace

IParticleSystemModulePropertyBindings& GetForceModuleBindings()
{
    return s_ForceModuleBindings;
}

void ForceModule::Reset()
{
    inWorldSpace = false;
    randomizePerFrame = false;
    for (MinMaxCurve* curve : {&x, &y, &z})
    {
        curve->scalar = 0.0f;
        curve->PrepareCurves();
    }
}

template <class TransferFunction> void ForceModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}
VANTO_PARTICLE_TRANSFER_KINDS(ForceModule);

void ForceModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                         ParticleStore& store, size_t first, size_t end, const float laneSteps[4])
{
    const Matrix4x4f* conversion = ParticleSpaceConversion(settings, state, inWorldSpace);
    const size_t groupEnd = ParticleGroupEnd(first, end);
    const uint32_t* seeds = store.randomSeed.data();
    float* vx = store.velocityX.data();
    float* vy = store.velocityY.data();
    float* vz = store.velocityZ.data();
    WithCurveVariant(ChooseCurveVariant(x, y, z),
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t group = first; group < groupEnd; group += 4)
                         {
                             float frame[3][4];
                             if (randomizePerFrame)
                                 for (float* draw : frame)
                                     random.GetFloats(draw);
                             for (size_t lane = 0; lane < 4; ++lane)
                             {
                                 const size_t i = group + lane;
                                 float r[3] = {0.0f, 0.0f, 0.0f};
                                 if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                                 {
                                     if (randomizePerFrame)
                                         for (int axis = 0; axis < 3; ++axis)
                                             r[axis] = frame[axis][lane];
                                     else
                                         ParticleRandom01x3(seeds[i], kForceSalt, r);
                                 }
                                 const float t = ParticleAgeTime(store, i);
                                 Vector3f force(EvaluateCurveVariant<V>(x, t, r[0]),
                                                EvaluateCurveVariant<V>(y, t, r[1]),
                                                EvaluateCurveVariant<V>(z, t, r[2]));
                                 if (conversion != nullptr)
                                     force = conversion->MultiplyVector3(force);
                                 const float dt = laneSteps[lane];
                                 vx[i] += force.x * dt;
                                 vy[i] += force.y * dt;
                                 vz[i] += force.z * dt;
                             }
                         }
                     });
}
