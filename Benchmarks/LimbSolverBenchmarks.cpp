// Two-bone solves for 1,000 limbs (the arms and legs of 250 hand-built humanoid rigs, each reaching for
// its own target), beside the plain law-of-cosines solve a user would write for the same chains: bend the
// middle joint to the angle the target's distance asks, then aim the top bone, with the library's arc
// cosine and trigonometry and no joint values, weight or degenerate-geometry checks.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Animation/Kinetra/HumanRigTestSupport.h"
#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/LimbSolvers.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"

namespace
{
using namespace kinetra;
using namespace kinetra::math;

constexpr int kRigs = 250;

struct Limb
{
    // Borrowed from Limbs::rigs, whose unique_ptr elements keep each rig at a fixed address while
    // the vector grows.
    HumanRig* rig;
    int32_t top, middle, end;
    // Local transforms at set-up, in the order top, middle, end, from which Reset restores the
    // chain.
    xform entry[3];
    float4 target;
};

struct Limbs
{
    Limbs()
    {
        const BodyBone chains[4][3] = {{kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
                                       {kRightUpperLeg, kRightLowerLeg, kRightFoot},
                                       {kLeftUpperArm, kLeftLowerArm, kLeftHand},
                                       {kRightUpperArm, kRightLowerArm, kRightHand}};
        for (int i = 0; i < kRigs; ++i)
        {
            rigs.push_back(std::make_unique<HumanRig>());
            HumanRig& rig = *rigs.back();
            CopySkeletonPose(*rig.referencePose, *rig.local);
            for (const auto& chain : chains)
            {
                // The bend runs from 0.5 for the first rig to 0.749 for the last, so the rigs
                // differ. PlainLawOfCosines takes its axis from the cross product of the two
                // bones, which has a direction only while the joint is bent.
                const float4 bend{0.0f, 0.0f, 0.5f + 0.001f * float(i), 0.0f};
                SetJointDoF(*rig.skeleton, *rig.local, &bend, rig.Node(chain[1]));
            }
            // Runs after all four joints are bent, because the targets below are measured from
            // global positions.
            LocalToGlobalPose(*rig.skeleton, *rig.local, *rig.global);
            for (const auto& chain : chains)
            {
                Limb limb{&rig, rig.Node(chain[0]), rig.Node(chain[1]), rig.Node(chain[2]), {}, {}};
                for (int k = 0; k < 3; ++k)
                    limb.entry[k] = rig.local->m_X[(&limb.top)[k]];
                const float3 top = rig.global->m_X[limb.top].t;
                const float3 end = rig.global->m_X[limb.end].t;
                // The target lies 80% of the way from top to end, then 0.1 along z. With the end
                // 1.0 straight below the top, that is a distance of sqrt(0.64 + 0.01), about 0.81,
                // so the limb has to fold.
                const float3 p = Add(top, Add(Scale(Sub(end, top), 0.8f), {0.0f, 0.0f, 0.1f}));
                limb.target = {p.x, p.y, p.z, 0.0f};
                limbs.push_back(limb);
            }
        }
    }

    // Every limb back to its entry pose, with its chain current.
    static void Reset(Limb& limb)
    {
        SkeletonPose& local = *limb.rig->local;
        for (int k = 0; k < 3; ++k)
            local.m_X[(&limb.top)[k]] = limb.entry[k];
        ChainLocalToGlobal(*limb.rig->skeleton, local, *limb.rig->global, limb.end, limb.top);
    }

    std::vector<std::unique_ptr<HumanRig>> rigs;
    std::vector<Limb> limbs;
};

// Rotates the middle joint about the normal of the limb's plane until the top-to-end distance
// matches the target's, then swings the whole limb from the top joint onto the target. It needs
// current globals for the chain, which Reset provides.
void PlainLawOfCosines(Limb& limb)
{
    const Skeleton& skeleton = *limb.rig->skeleton;
    SkeletonPose& local = *limb.rig->local;
    SkeletonPose& global = *limb.rig->global;
    const float3 pa = global.m_X[limb.top].t;
    const float3 pb = global.m_X[limb.middle].t;
    const float3 pc = global.m_X[limb.end].t;
    const float3 u = Sub(pb, pa);
    const float3 l = Sub(pc, pb);
    const float3 g = Sub(ToFloat3(limb.target), pa);
    const float lu = Length(u);
    const float ll = Length(l);
    // Angle between the bones at the middle joint when the ends are `across` apart. With both
    // bones 1 long, sqrt(2) gives 90 degrees; 3 gives a cosine of -3.5, clamped to -1, so a target
    // out of reach straightens the limb instead of producing NaN.
    const auto inner = [&](float across)
    { return std::acos(std::fmax(-1.0f, std::fmin(1.0f, (lu * lu + ll * ll - across * across) / (2.0f * lu * ll)))); };
    // A quaternion takes half the rotation angle. Going from 120 to 90 degrees gives 15 here, a 30
    // degree turn that folds the limb further.
    const float half = 0.5f * (inner(Length(Sub(pc, pa))) - inner(Length(g)));
    const float3 axis = Cross(u, l);
    const float3 n = Scale(axis, 1.0f / Length(axis));
    const float s = std::sin(half);
    global.m_X[limb.middle].q =
        QuatNormalize(QuatMul({n.x * s, n.y * s, n.z * s, std::cos(half)}, global.m_X[limb.middle].q));
    // The new global rotation goes back to local first, then the end's global is rebuilt from it;
    // otherwise the aim below would use the end's old position.
    ChainGlobalToLocal(skeleton, global, local, limb.middle, limb.middle);
    ChainLocalToGlobal(skeleton, local, global, limb.end, limb.middle);
    const float4 aim = QuatNormalize(ShortestRotation(Sub(global.m_X[limb.end].t, pa), g));
    global.m_X[limb.top].q = QuatNormalize(QuatMul(aim, global.m_X[limb.top].q));
    // Only the top's local is updated after the aim. The globals of middle and end still predate
    // it, and Reset rebuilds them before the next solve.
    ChainGlobalToLocal(skeleton, global, local, limb.top, limb.top);
}

void BM_SolveTwoBoneLimb(benchmark::State& state)
{
    Limbs limbs;
    for (auto _ : state)
    {
        for (Limb& limb : limbs.limbs)
        {
            // Timed in both benchmarks alike, and needed so that each solve starts from the entry
            // pose and not from one already on target.
            Limbs::Reset(limb);
            SolveTwoBoneLimb(*limb.rig->skeleton, limb.top, limb.middle, limb.end, limb.target, *limb.rig->local,
                             *limb.rig->global, 1.0f);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(limbs.limbs.size()));
}
BENCHMARK(BM_SolveTwoBoneLimb)->Unit(benchmark::kMicrosecond);

void BM_PlainLawOfCosinesLimb(benchmark::State& state)
{
    Limbs limbs;
    for (auto _ : state)
    {
        for (Limb& limb : limbs.limbs)
        {
            Limbs::Reset(limb);
            PlainLawOfCosines(limb);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(limbs.limbs.size()));
}
BENCHMARK(BM_PlainLawOfCosinesLimb)->Unit(benchmark::kMicrosecond);
} // namespace
