// 1,000 steps (one iteration; items are steps) of the three-state controller (idle, a 1D blend of three clips, stop)
// with its transitions firing over and over, through the state-machine evaluation and its layer's playables, beside a
// hand-written switch over the same states, timings and blend: what a user would write for one fixed machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/StateMachineFixtureTestSupport.h"

namespace
{
constexpr int kSteps = 1000;
constexpr float kDelta = 0.05f;

// "Go" and "Rest" held set: idle leaves for the blend at once (a quarter second), the blend for stop at 0.75
// and stop for idle in the next step.
void BM_StateMachineSteps(benchmark::State& state)
{
    StateMachineRig rig(ThreeStateController({}));
    rig.Float("Speed") = 1.5f;
    int64_t transitions = 0;
    for (auto _ : state)
    {
        for (int step = 0; step < kSteps; ++step)
        {
            rig.Bool("Go") = true;
            rig.Bool("Rest") = true;
            const bool wasRunning = rig.Memory().m_InTransition;
            rig.Step(kDelta);
            transitions += !wasRunning && rig.Memory().m_InTransition ? 1 : 0;
        }
        benchmark::DoNotOptimize(rig.StateMachinePlayable().GetInputWeight(0));
    }
    state.counters["transitions"] = benchmark::Counter(double(transitions) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_StateMachineSteps)->Unit(benchmark::kMicrosecond);

// The same machine written out: the current and next state with their normalised times, the transition's
// progress, and the weights of the three leaves and the two slots.
struct HandWrittenMachine
{
    enum StateId
    {
        kIdle,
        kMove,
        kStop,
    };
    int current = kIdle;
    int next = -1;
    float time = 0.0f;
    float nextTime = 0.0f;
    float progress = 0.0f;
    float duration = 0.0f;
    float leafWeights[3] = {};
    float slotWeights[2] = {1.0f, 0.0f};

    static void Blend(float x, float* weights)
    {
        x = std::clamp(x, 0.0f, 2.0f);
        weights[0] = std::max(0.0f, 1.0f - x);
        weights[1] = 1.0f - std::fabs(x - 1.0f);
        weights[2] = std::max(0.0f, x - 1.0f);
    }
    void Start(int to, float blend, float offset)
    {
        next = to;
        nextTime = offset;
        progress = 0.0f;
        duration = blend;
    }
    void Step(float delta, bool go, bool rest, float speed)
    {
        const float previous = time;
        time += delta;
        if (next < 0)
        {
            if (current == kIdle && go)
                Start(kMove, 0.25f, 0.0f);
            else if (current == kMove && previous - std::trunc(previous) < 0.75f &&
                     time - std::trunc(previous) >= 0.75f)
                Start(kStop, 0.0f, time - std::trunc(previous) - 0.75f);
            else if (current == kStop && rest)
                Start(kIdle, 0.25f, 0.0f);
        }
        else
        {
            nextTime += delta;
            progress += delta / duration;
        }
        if (next >= 0 && (duration == 0.0f || progress >= 1.0f))
        {
            current = next;
            time = nextTime;
            next = -1;
        }
        if (current == kMove || next == kMove)
            Blend(speed, leafWeights);
        slotWeights[1] = next >= 0 ? std::min(progress, 1.0f) : 0.0f;
        slotWeights[0] = 1.0f - slotWeights[1];
    }
};

void BM_HandWrittenSwitch(benchmark::State& state)
{
    HandWrittenMachine machine;
    for (auto _ : state)
    {
        for (int step = 0; step < kSteps; ++step)
        {
            benchmark::DoNotOptimize(machine);
            machine.Step(kDelta, true, true, 1.5f);
        }
        benchmark::DoNotOptimize(machine.slotWeights[0]);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_HandWrittenSwitch)->Unit(benchmark::kMicrosecond);
} // namespace
