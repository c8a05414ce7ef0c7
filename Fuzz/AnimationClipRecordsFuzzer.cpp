// Reads the input's bytes as a stored AnimationClip (its flags, named curves, compressed rotation curves, the
// muscle clip with its blobs, the binding constant and the events) through the chosen reading kind, then
// asks what its users ask: the range after a load, the muscle-clip queries, the curves' values, the
// bindings' curve ranges, the muscle clip sampled forward and back, the root's motion between two of
// its samples, the human pose it gives and its start, stop and reference values, the common value layout of the
// clip played twice, and the clip played by a legacy component under every wrap mode. Writes it back, compressed
// and stripped. The first input byte chooses the kind (bits 0-1: 0 the
// stream reader, 1 the byte-swapping one, 2 the type-tree-checked reader over the running layout, 3 the same with
// swapped bytes; bit 2 the omission of compressed rotation curves; bit 3 the layout of a compressed clip for the
// checked reader).
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Kinetra/ClipRootMotion.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/ClipValues.h"
#include "Runtime/Animation/Kinetra/HumanPoseFromClip.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

namespace
{
constexpr size_t kInputHeaderSize = 1;

template <typename Reader> void ReadClipStream(const dynamic_array<uint8_t>& bytes, uint32_t flags, AnimationClip& clip)
{
    MemoryCacheReader cache(bytes);
    Reader reader(flags, kMemSerialization);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    if constexpr (std::is_same_v<Reader, StreamReader>)
        clip.TransferRead(reader);
    else
        clip.TransferSwappedRead(reader);
    reader.GetCachedReader().End();
}

void ReadClipChecked(const dynamic_array<uint8_t>& bytes, uint32_t flags, bool compressedLayout, AnimationClip& clip)
{
    TypeTree tree(kMemTypeTree);
    {
        AnimationClip layout(kMemSerialization);
        layout.m_Compressed = compressedLayout;
        GenerateTypeTree(layout, tree, flags & AnimationClip::kOmitCompressedRotationCurves);
    }
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(flags, kMemSerialization, cache, 0, bytes.size(), tree.Root());
    (void)reader.ReadObject(clip);
}

// Sampling trusts the stored curve counts: only counts the clip's own arrays could hold are sampled, as a
// clip the engine built always has.
bool CountsFitTheData(const kinetra::Clip& clip)
{
    const kinetra::DenseClip& dense = clip.m_DenseClip;
    return clip.m_StreamedClip.curveCount <= clip.m_StreamedClip.dataSize &&
           dense.m_CurveCount <= dense.m_SampleArraySize;
}

// The start, stop and reference values an additive or loop-blended clip reads, one float value per curve (as
// many as a binding can name).
void ReadDeltaValues(const kinetra::ClipMuscleConstant& muscle, uint32_t curveCount,
                     kinetra::memory::Allocator& allocator)
{
    const uint32_t count = curveCount < 4096 ? curveCount : 4096;
    kinetra::ValueArrayConstant* layout = kinetra::CreateValueArrayConstant(kinetra::kFloatType, count, allocator);
    kinetra::ValueArray* arrays[3] = {};
    kinetra::ValueArrayMask* mask = nullptr;
    dynamic_array<int16_t> curves(kMemAnimation);
    for (uint32_t i = 0; i < count; ++i)
        curves.push_back(int16_t(i));
    if (layout != nullptr)
    {
        for (kinetra::ValueArray*& values : arrays)
            values = kinetra::CreateValueArray(layout, allocator);
        mask = kinetra::CreateValueArrayMask(layout, allocator);
    }
    if (arrays[0] != nullptr && arrays[1] != nullptr && arrays[2] != nullptr && mask != nullptr)
    {
        kinetra::ClipValueBinding binding;
        binding.m_FloatIndex = curves.data();
        kinetra::ClipBoundValuesMask(binding, *mask);
        kinetra::ClipDeltaValuesToValueArrays(muscle, binding, *mask, *arrays[0], *arrays[1], *arrays[2]);
    }
    kinetra::DestroyValueArrayMask(mask, allocator);
    for (kinetra::ValueArray* values : arrays)
        kinetra::DestroyValueArray(values, allocator);
    kinetra::DestroyValueArrayConstant(layout, allocator);
}

void SampleMuscleClip(const AnimationClip& clip)
{
    const kinetra::ClipMuscleConstant* muscle = clip.GetMuscleClip();
    const kinetra::Clip* curves = muscle != nullptr ? muscle->m_Clip.Get() : nullptr;
    if (curves == nullptr || !CountsFitTheData(*curves))
        return;
    kinetra::memory::KinetraAllocator heap(kMemAnimation);
    kinetra::ClipOutput* output = kinetra::CreateClipOutput(*curves, heap);
    kinetra::ClipOutput* previous = kinetra::CreateClipOutput(*curves, heap);
    kinetra::StreamedClipCache* cache = kinetra::CreateStreamedClipCache(*curves, heap);
    if (output != nullptr && previous != nullptr && cache != nullptr)
    {
        for (const float time : {-1.5f, 0.0f, 0.5f, 0.5f, 7.25f, 0.25f, 1e30f})
            kinetra::SampleClip(*curves, time, *cache, *output);
        // The root's motion between two samples, as a clip evaluated with root motion reports it.
        kinetra::SampleClip(*curves, 0.0f, *cache, *previous);
        kinetra::SampleClip(*curves, 0.5f, *cache, *output);
        kinetra::ClipTimeInput time;
        time.m_PreviousTime = 0.9f;
        time.m_CurrentTime = 1.4f;
        kinetra::RootMotionOutput motion;
        for (const bool human : {false, true})
            kinetra::ComputeClipRootMotion(*muscle, time, previous->m_Values, output->m_Values, output->m_Count, motion,
                                           human);
        // And the human pose a human rig takes from it, with the start and reference poses of additive use.
        kinetra::HumanPose pose;
        kinetra::ClipHumanPose(*muscle, time, output->m_Values, output->m_Count, motion, pose);
        kinetra::HumanPoseFromStartValues(*muscle, pose);
        kinetra::HumanPoseFromValues(*muscle, muscle->m_ValueArrayReferencePose.Get(),
                                     muscle->m_ValueArrayReferencePoseCount, pose);
        kinetra::HumanPose reference;
        kinetra::ClipAdditiveReferencePose(*muscle, time, pose, reference);
        ReadDeltaValues(*muscle, output->m_Count, heap);
    }
    kinetra::DestroyStreamedClipCache(cache, heap);
    kinetra::DestroyClipOutput(previous, heap);
    kinetra::DestroyClipOutput(output, heap);
}

// A legacy component plays the clip as a stored legacy clip: its state steps over the stored range and events
// under each wrap mode (an unknown one too), forwards and backwards, and blends the stored curves onto a root
// with a child for each of the first curves' paths.
void PlayAsLegacy(AnimationClip& clip)
{
    const bool legacy = clip.m_Legacy;
    clip.m_Legacy = true;
    GameObject& root = CreateGameObject("Root", {"Transform"});
    const auto addChild = [&](const EngineString& path)
    {
        if (!path.empty() && path.find('/') == EngineString::npos &&
            root.QueryTransform()->Find(path.c_str()) == nullptr)
            static_cast<void>(
                CreateGameObject(path.c_str(), {"Transform"}).QueryTransform()->SetParent(root.QueryTransform()));
    };
    for (size_t i = 0; i < clip.m_PositionCurves.size() && i < 4; ++i)
        addChild(clip.m_PositionCurves[i].path);
    for (size_t i = 0; i < clip.m_FloatCurves.size() && i < 4; ++i)
        addChild(clip.m_FloatCurves[i].path);
    Animation* animation = VANTO_NEW(Animation, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(animation);
    animation->m_PlayAutomatically = false;
    animation->m_Animations = {PPtr<AnimationClip>(&clip)};
    root.AttachComponent(*animation);
    double now = 0.0;
    for (const int32_t wrapMode : {0, 1, 2, 4, 8, 3})
    {
        AnimationState* state = animation->GetStateAtIndex(0);
        if (state == nullptr)
            break;
        state->SetWrapMode(wrapMode);
        animation->CrossFadeState(*state, 0, true, 0.3f);
        for (const double step : {0.1, 0.4, 2.25, 1e6})
            animation->UpdateAnimation(now += step);
        state->SetSpeed(-1.0f);
        animation->UpdateAnimation(now += 0.75);
        animation->Sample();
        state->Stop();
    }
    DestroyGameObjectHierarchy(root);
    clip.m_Legacy = legacy;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kInputHeaderSize)
        return 0;
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data + kInputHeaderSize, data + size);
    const uint32_t flags = (data[0] & 4) != 0 ? AnimationClip::kOmitCompressedRotationCurves : 0;
    // A heap object with an identifier, so that a legacy component can refer to it.
    AnimationClip& clip = *VANTO_NEW(AnimationClip, kMemSerialization)(kMemSerialization);
    Object::AssignNewInstanceID(&clip);
    switch (data[0] & 3)
    {
    case 0:
        ReadClipStream<StreamReader>(bytes, flags, clip);
        break;
    case 1:
        ReadClipStream<SwappedStreamReader>(bytes, flags | TransferFlags::SwapEndianness, clip);
        break;
    default:
        ReadClipChecked(bytes, flags | ((data[0] & 1) != 0 ? TransferFlags::SwapEndianness : 0), (data[0] & 8) != 0,
                        clip);
        break;
    }

    clip.AwakeFromLoad(0);
    clip.GetRange();
    clip.IsHumanMotion();
    clip.GetApparentSpeed();
    clip.IsLooping();
    // Stored keys need not be sorted or finite, and stored infinity modes may be anything.
    for (const float time : {-1.5f, 0.5f, 7.25f})
    {
        for (const QuaternionCurve& curve : clip.m_RotationCurves)
            curve.curve.EvaluateClamp(time);
        for (const Vector3Curve& curve : clip.m_PositionCurves)
            curve.curve.EvaluateClamp(time);
        for (const FloatCurve& curve : clip.m_FloatCurves)
            curve.curve.Evaluate(time);
    }
    for (size_t i = 0; i < clip.m_ClipBindingConstant.genericBindings.size(); ++i)
        GetBindingCurveRange(clip.m_ClipBindingConstant, i);
    SampleMuscleClip(clip);
    {
        kinetra::memory::KinetraAllocator heap(kMemAnimation);
        AnimationClip* const twice[] = {&clip, &clip};
        ReleaseAnimationSetBindings(BuildAnimationSetBindings(twice, 2, 1, nullptr, heap), heap);
    }
    PlayAsLegacy(clip);

    for (const bool compressed : {clip.m_Compressed, !clip.m_Compressed})
    {
        clip.m_Compressed = compressed;
        dynamic_array<uint8_t> written(kMemSerialization);
        MemoryCacheWriter cache(written);
        StreamWriter writer(flags);
        writer.GetCachedWriter().InitWrite(cache);
        clip.TransferWrite(writer);
        (void)writer.GetCachedWriter().CompleteWriting();
    }
    DestroyAndFreeObject(&clip);
    return 0;
}
