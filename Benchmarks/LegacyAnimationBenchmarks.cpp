// One frame of 200 legacy Animation components, each playing two looping clips at weight 0.5 on one layer; both
// clips drive the cube's position and scale. Two references do the same work per cube: the same four curves
// evaluated, blended by the same weights and written through the transform's setters; and the generic path
// the animator takes, the same channels as compiled clips sampled into its value arrays, mixed by the same
// weights and written through its bindings of the cube. Items per second is cubes per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorControllerBindings.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/ClipValues.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
constexpr int kLegacyCubes = 200;
constexpr double kFrame = 1.0 / 60.0;

Vector3Curve Line(const Vector3f& from, const Vector3f& to)
{
    Vector3Curve curve;
    const Vector3f slope = to - from;
    const KeyframeTpl<Vector3f> keys[] = {KeyframeTpl<Vector3f>(0.0f, from, slope, slope),
                                          KeyframeTpl<Vector3f>(1.0f, to, slope, slope)};
    curve.curve.Assign(keys, keys + 2);
    return curve;
}

struct LegacyScene
{
    LegacyScene()
    {
        EnsureGameObjectClassesInitialized();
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
            animation->m_PlayAutomatically = false;
            animation->m_Animations = {PPtr<AnimationClip>(clips[0]), PPtr<AnimationClip>(clips[1])};
            cube.AttachComponent(*animation);
            for (const char* name : {"Move", "Pulse"})
            {
                AnimationState& state = *animation->GetState(name);
                state.SetEnabled(true, 0.0);
                state.SetWeight(0.5f);
            }
            animations.push_back(animation);
        }
    }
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
        const float time = float(now - static_cast<double>(static_cast<int64_t>(now)));
        for (Transform* cube : scene.cubes)
        {
            const Vector3f position = move.m_PositionCurves[0].curve.EvaluateClamp(time) * 0.5f +
                                      pulse.m_PositionCurves[0].curve.EvaluateClamp(time) * 0.5f;
            const Vector3f scale = move.m_ScaleCurves[0].curve.EvaluateClamp(time) * 0.5f +
                                   pulse.m_ScaleCurves[0].curve.EvaluateClamp(time) * 0.5f;
            cube->SetLocalPosition(position);
            cube->SetLocalScale(scale);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLegacyCubes);
}
BENCHMARK(BM_LegacyAnimationCurvesThroughTransformSetters)->Unit(benchmark::kMicrosecond);

// The generic side: per cube an animator's bindings of its position and scale, and per clip its sample.
struct GenericScene
{
    static constexpr int kFrames = 61;

    GenericScene()
    {
        for (int c = 0; c < 2; ++c)
        {
            AnimationClipRecord record;
            record.muscleClipSize = 1 << 16;
            record.muscleClip.stopTime = 1.0f;
            record.muscleClip.loopTime = true;
            ClipRecord& curves = record.muscleClip.clip;
            curves.denseFrameCount = kFrames;
            curves.denseCurveCount = 6;
            curves.denseSampleRate = float(kFrames - 1);
            for (int f = 0; f < kFrames; ++f)
            {
                const float u = float(f) / float(kFrames - 1);
                const float channels[6] = {u * float(c + 1), 0.0f, 0.0f, 1.0f + u * float(c + 1), 1.0f, 1.0f};
                curves.denseSamples.insert(curves.denseSamples.end(), channels, channels + 6);
            }
            for (const uint32_t attribute : {kBindTransformPosition, kBindTransformScale})
            {
                GenericBindingRecord binding;
                binding.attribute = attribute;
                binding.classID = kTransformClassID;
                record.genericBindings.push_back(binding);
            }
            dynamic_array<uint8_t> bytes(kMemAnimation);
            WriteAnimationClip(record, false, bytes);
            ReadObjectBytes(clips[c], bytes);
            clips[c].AwakeFromLoad(0);
        }
        AnimationClip* const sources[2] = {&clips[0], &clips[1]};
        set = BuildAnimationSetBindings(sources, 2, 1, nullptr, heap);
        const kinetra::ValueArrayConstant* layout = set->clipSet->m_ValuesConstant;
        for (int c = 0; c < 2; ++c)
        {
            const kinetra::Clip& clip = *clips[c].GetMuscleClip()->m_Clip;
            samples[c] = kinetra::CreateClipOutput(clip, heap);
            caches[c] = kinetra::CreateStreamedClipCache(clip, heap);
            values[c] = kinetra::CreateValueArray(layout, heap);
            masks[c] = kinetra::CreateValueArrayMask(layout, heap);
        }
        mixed = kinetra::CreateValueArray(layout, heap);
        defaults = kinetra::CreateValueArray(layout, heap);
        started = kinetra::CreateValueArrayMask(layout, heap);
        weights = kinetra::CreateValueArrayWeight(layout, heap);
        for (Transform* cube : legacy.cubes)
            animators.push_back(BindGenericWithHierarchy(*set, *cube, nullptr, nullptr, false, heap));
    }
    ~GenericScene()
    {
        for (AnimatorGenericBindings* bound : animators)
            DestroyAnimatorGenericBindings(bound, heap);
        kinetra::DestroyValueArrayWeight(weights, heap);
        kinetra::DestroyValueArrayMask(started, heap);
        kinetra::DestroyValueArray(defaults, heap);
        kinetra::DestroyValueArray(mixed, heap);
        for (int c = 0; c < 2; ++c)
        {
            kinetra::DestroyValueArrayMask(masks[c], heap);
            kinetra::DestroyValueArray(values[c], heap);
            kinetra::DestroyStreamedClipCache(caches[c], heap);
            kinetra::DestroyClipOutput(samples[c], heap);
        }
        ReleaseAnimationSetBindings(set, heap);
    }

    // The animator's frame for one cube: both clips sampled and turned into values, mixed, written back.
    void Animate(AnimatorGenericBindings& bound, Transform& cube, float time)
    {
        kinetra::ClearValueArrayMask(*started);
        for (int c = 0; c < 2; ++c)
        {
            const kinetra::Clip& clip = *clips[c].GetMuscleClip()->m_Clip;
            kinetra::SampleClip(clip, time, *caches[c], *samples[c]);
            kinetra::ClipValuesToValueArray(*defaults, *samples[c], set->clipSet->m_Clips[c].m_Binding,
                                            uint32_t(GetAnimationSetMappingStride()), *values[c], *masks[c], false);
            kinetra::AccumulateValues(*mixed, *weights, *started, *values[c], *masks[c], 0.5f);
        }
        kinetra::FinishAccumulation(*mixed, *started, *weights, defaults);
        WriteRootTransformBinding(bound, *mixed, cube, false);
    }

    LegacyScene legacy;
    kinetra::memory::KinetraAllocator heap{kMemAnimation};
    AnimationClip clips[2]{AnimationClip(kMemAnimation), AnimationClip(kMemAnimation)};
    AnimationSetBindings* set = nullptr;
    kinetra::ClipOutput* samples[2] = {};
    kinetra::StreamedClipCache* caches[2] = {};
    kinetra::ValueArray* values[2] = {};
    kinetra::ValueArrayMask* masks[2] = {};
    kinetra::ValueArray* mixed = nullptr;
    kinetra::ValueArray* defaults = nullptr;
    kinetra::ValueArrayMask* started = nullptr;
    kinetra::ValueArrayWeight* weights = nullptr;
    std::vector<AnimatorGenericBindings*> animators;
};

void BM_LegacyAnimationSameChannelsThroughGenericBindings(benchmark::State& state)
{
    GenericScene scene;
    for (const AnimatorGenericBindings* bound : scene.animators)
        if (bound == nullptr || !HasRootTransformBinding(*bound, true))
        {
            state.SkipWithError("the cubes' channels did not bind");
            return;
        }
    double now = 0.0;
    float time = 0.0f;
    for (auto _ : state)
    {
        now += kFrame;
        time = float(now - static_cast<double>(static_cast<int64_t>(now)));
        for (size_t i = 0; i < scene.animators.size(); ++i)
            scene.Animate(*scene.animators[i], *scene.legacy.cubes[i], time);
    }
    // Half of each clip: x runs at 1.5 units per second, the scale from 1 at the same rate.
    const Transform& cube = *scene.legacy.cubes[0];
    if (std::fabs(cube.GetLocalPosition().x - 1.5f * time) > 1e-3f ||
        std::fabs(cube.GetLocalScale().x - (1.0f + 1.5f * time)) > 1e-3f)
        state.SkipWithError("the generic path did not drive the cubes");
    state.SetItemsProcessed(state.iterations() * kLegacyCubes);
}
BENCHMARK(BM_LegacyAnimationSameChannelsThroughGenericBindings)->Unit(benchmark::kMicrosecond);
} // namespace
