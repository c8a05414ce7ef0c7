// One frame of 200 legacy Animation components, each playing two looping clips at weight 0.5 on one layer; both
// clips drive the cube's position and scale. The reference evaluates the same four curves per cube, blends them
// by the same weights and writes the results through the transform's setters. Items per second is cubes per
// second.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"

namespace
{
constexpr int kLegacyCubes = 200;
constexpr double kFrame = 1.0 / 60.0;

// Builds a straight line over one second. Both tangents equal the difference between the end
// values, which makes the cubic between the keys linear: from 0 to 2, the value at 0.25 is 0.5.
Vector3Curve Line(const Vector3f& from, const Vector3f& to)
{
    Vector3Curve curve;
    const Vector3f slope = to - from;
    const KeyframeTpl<Vector3f> keys[] = {KeyframeTpl<Vector3f>(0.0f, from, slope, slope),
                                          KeyframeTpl<Vector3f>(1.0f, to, slope, slope)};
    curve.curve.Assign(keys, keys + 2);
    return curve;
}

// Sets up what both benchmarks share and owns it until the destructor runs. The order is fixed:
// classes and message handling first, then the clips, then the cubes whose components refer to
// them.
struct LegacyScene
{
    LegacyScene()
    {
        EnsureGameObjectClassesInitialized();
        // Initialized only when absent, because a scene is created each time a benchmark function
        // runs.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        handler.ResolveCallbacks();
        for (int c = 0; c < 2; ++c)
        {
            AnimationClip* clip = VANTO_NEW(AnimationClip, kMemBaseObject)(kMemBaseObject);
            Object::AssignNewInstanceID(clip);
            clip->SetName(c == 0 ? "Move" : "Pulse");
            clip->m_Legacy = true;
            clip->m_WrapMode = 2;
            // Move takes x from 0 to 1 and scale x from 1 to 2; Pulse takes them from 0 to 2 and
            // from 1 to 3. At equal weights and time 0.5 the blend is position 0.75 and scale
            // 1.75.
            clip->m_PositionCurves.push_back(Line(Vector3f(0, 0, 0), Vector3f(float(c + 1), 0, 0)));
            clip->m_ScaleCurves.push_back(Line(Vector3f(1, 1, 1), Vector3f(float(c + 2), 1, 1)));
            clip->AwakeFromLoad(0);
            clips.push_back(clip);
        }
        for (int i = 0; i < kLegacyCubes; ++i)
        {
            GameObject& cube = CreateGameObject("Cube", {"Transform"});
            cubes.push_back(cube.QueryTransform());
            Animation* animation = VANTO_NEW(Animation, kMemBaseObject)(kMemBaseObject);
            Object::AssignNewInstanceID(animation);
            // Automatic play is off, so the loop below decides which states run and at what
            // weight.
            animation->m_PlayAutomatically = false;
            animation->m_Animations = {PPtr<AnimationClip>(clips[0]), PPtr<AnimationClip>(clips[1])};
            cube.AttachComponent(*animation);
            for (const char* name : {"Move", "Pulse"})
            {
                // The result is dereferenced directly, so these names must match those given to
                // the clips above.
                AnimationState& state = *animation->GetState(name);
                state.SetEnabled(true, 0.0);
                state.SetWeight(0.5f);
            }
            animations.push_back(animation);
        }
    }
    // The cubes go before the clips, because their Animation components refer to them, and the
    // message handler is cleaned up last.
    ~LegacyScene()
    {
        for (Transform* cube : cubes)
            DestroyGameObjectHierarchy(cube->GetGameObject());
        for (AnimationClip* clip : clips)
            DestroyObjectWithChecks(clip);
        GetMessageHandler().Cleanup();
    }

    std::vector<AnimationClip*> clips;
    std::vector<Transform*> cubes;
    std::vector<Animation*> animations;
};

void BM_LegacyAnimationTwoWeightedStates(benchmark::State& state)
{
    LegacyScene scene;
    double now = 0.0;
    for (auto _ : state)
    {
        now += kFrame;
        for (Animation* animation : scene.animations)
            animation->UpdateAnimation(now);
    }
    // Checks after timing that the clips took effect. Both animate the same two properties, so two
    // bound curves are expected and not four, and a scale above 1 shows that values reached the
    // transform.
    if (scene.animations[0]->GetBoundCurves().size() != 2 || scene.cubes[0]->GetLocalScale().x <= 1.0f)
        state.SkipWithError("the legacy curves did not drive the cubes");
    state.SetItemsProcessed(state.iterations() * kLegacyCubes);
}
BENCHMARK(BM_LegacyAnimationTwoWeightedStates)->Unit(benchmark::kMicrosecond);

void BM_LegacyAnimationCurvesThroughTransformSetters(benchmark::State& state)
{
    LegacyScene scene;
    const AnimationClip& move = *scene.clips[0];
    const AnimationClip& pulse = *scene.clips[1];
    double now = 0.0;
    for (auto _ : state)
    {
        now += kFrame;
        // Keeps the fraction of the second, which loops the one-second curves: 1.25 becomes 0.25.
        const float time = float(now - static_cast<double>(static_cast<int64_t>(now)));
        for (Transform* cube : scene.cubes)
        {
            // Evaluated anew for every cube although the result is the same, so the work per cube
            // matches what each component has to do.
            const Vector3f position = move.m_PositionCurves[0].curve.EvaluateClamp(time) * 0.5f +
                                      pulse.m_PositionCurves[0].curve.EvaluateClamp(time) * 0.5f;
            const Vector3f scale = move.m_ScaleCurves[0].curve.EvaluateClamp(time) * 0.5f +
                                   pulse.m_ScaleCurves[0].curve.EvaluateClamp(time) * 0.5f;
            // Only the transforms are touched here; the scene's Animation components exist but are
            // not updated.
            cube->SetLocalPosition(position);
            cube->SetLocalScale(scale);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLegacyCubes);
}
BENCHMARK(BM_LegacyAnimationCurvesThroughTransformSetters)->Unit(benchmark::kMicrosecond);
} // namespace
