// Putting the human poses of 50 hand-built humanoid rigs onto their skeletons, as a frame of 50 humanoid
// characters does, beside copying the same number of local rotations worked out beforehand into the same
// poses: what a game would do with baked skeleton animation instead of muscle-driven poses.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanRigTestSupport.h"
#include "Runtime/Animation/Kinetra/HumanSkeletonPose.h"
#include "Runtime/Animation/Kinetra/Math.h"

namespace
{
using namespace kinetra;

constexpr int kRigs = 50;

struct Crowd
{
    Crowd()
    {
        for (int i = 0; i < kRigs; ++i)
        {
            rigs.push_back(std::make_unique<HumanRig>());
            HumanPose pose;
            const float phase = 0.13f * float(i);
            for (int m = 0; m < kHumanDoFCount; ++m)
                pose.m_DoFArray[m] = 0.6f * std::sin(phase + 0.37f * float(m));
            for (int f = 0; f < kHandDoFCount; ++f)
                pose.m_LeftHandPose.m_DoFArray[f] = 0.4f * std::cos(phase + float(f));
            pose.m_RootX.t = {float(i), 0.95f, 0.0f};
            pose.m_RootX.q = math::QuatNormalize({0.0f, std::sin(phase), 0.0f, 1.0f});
            poses.push_back(pose);
            works.emplace_back();
            // The rotations the pose puts on the skeleton, for the plain copy.
            HumanRig& rig = *rigs.back();
            HumanPoseToSkeletonPose(*rig.human, pose, nullptr, xform(), works.back(), *rig.local, *rig.global);
            std::vector<float4> rotations;
            for (uint32_t n = 0; n < rig.local->m_Count; ++n)
                rotations.push_back(rig.local->m_X[n].q);
            baked.push_back(rotations);
        }
    }

    std::vector<std::unique_ptr<HumanRig>> rigs;
    std::vector<HumanPose> poses;
    std::vector<HumanPose> works;
    std::vector<std::vector<float4>> baked;
};

void BM_HumanPoseToSkeletonPose(benchmark::State& state)
{
    Crowd crowd;
    for (auto _ : state)
    {
        for (int i = 0; i < kRigs; ++i)
        {
            HumanRig& rig = *crowd.rigs[i];
            HumanPoseToSkeletonPose(*rig.human, crowd.poses[i], nullptr, xform(), crowd.works[i], *rig.local,
                                    *rig.global);
            benchmark::DoNotOptimize(rig.local->m_X[0]);
        }
    }
    state.counters["rigs"] = kRigs;
    state.counters["nodes"] = double(crowd.rigs[0]->skeleton->m_Count);
}
BENCHMARK(BM_HumanPoseToSkeletonPose)->Unit(benchmark::kMicrosecond);

void BM_CopyPrecomputedLocalRotations(benchmark::State& state)
{
    Crowd crowd;
    for (auto _ : state)
    {
        for (int i = 0; i < kRigs; ++i)
        {
            SkeletonPose& local = *crowd.rigs[i]->local;
            const std::vector<float4>& rotations = crowd.baked[i];
            for (uint32_t n = 0; n < local.m_Count; ++n)
                local.m_X[n].q = rotations[n];
            benchmark::DoNotOptimize(local.m_X[0]);
        }
        benchmark::ClobberMemory();
    }
    state.counters["rigs"] = kRigs;
}
BENCHMARK(BM_CopyPrecomputedLocalRotations)->Unit(benchmark::kMicrosecond);
} // namespace
