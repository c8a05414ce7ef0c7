// One frame's write-back of 100 animators with 20 generic bindings each: the height and width of ten rects
// below each animator, written through the bound fields with one awake per rect. The reference sets the same
// sizes through the rect transform's setter. Items per second is properties written per second; both sides
// alternate between two sizes so that every write changes something.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorControllerBindings.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"

namespace
{
// One iteration writes 100 animators times 10 rects times 2 sizes, so 2000 properties, which is
// also the item count that each iteration adds.
constexpr int kWriteBackAnimators = 100;
constexpr int kWriteBackRects = 10;
constexpr int kWriteBackBindings = 2 * kWriteBackRects;

// Both benchmarks build this same scene, so they change the same rects in the same hierarchy. The
// binding set holds the addresses of members of this object, so a scene must stay where it was
// constructed and not be copied or moved.
struct WriteBackScene
{
    WriteBackScene()
    {
        EnsureGameObjectClassesInitialized();
        // The destructor leaves the dispatch in place, and a scene is constructed more than once
        // in the process, so a later scene finds it already there and must not create it again.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        RectTransform::InitializeClass();
        handler.ResolveCallbacks();

        // One set of bindings for every animator: rect i's height and width.
        clips.m_ValuesConstant = kinetra::CreateValueArrayConstant(kinetra::kFloatType, kWriteBackBindings, heap);
        for (int r = 0; r < kWriteBackRects; ++r)
        {
            const std::string name = "Rect" + std::to_string(r);
            for (int k = 0; k < 2; ++k)
            {
                // Rect r's height sits in slot 2r and its width in slot 2r + 1, so rect 3 owns
                // slots 6 and 7. The reference benchmark picks its sizes by the same numbering.
                GenericBinding& binding = bindings[2 * r + k];
                const char* attribute = k == 0 ? "m_SizeDelta.y" : "m_SizeDelta.x";
                // The hash covers the child's name alone, without the animator's, which is why one
                // set fits all hundred roots. The text must match the names given to the children
                // further down.
                binding.path = CRC32(name.data(), name.size());
                binding.classID = 224;
                binding.attribute = CRC32(attribute, std::strlen(attribute));
                // The id is the hash of the attribute only, so the ten heights share one id and
                // the ten widths another.
                clips.m_ValuesConstant->m_ValueArray[2 * r + k].m_ID = binding.attribute;
            }
        }
        set.floatBindingCount = kWriteBackBindings;
        set.floatBindings = bindings;
        set.clipSet = &clips;

        for (int a = 0; a < kWriteBackAnimators; ++a)
        {
            RectTransform& root = Make("Animator", nullptr);
            roots.push_back(&root);
            for (int r = 0; r < kWriteBackRects; ++r)
                rects.push_back(&Make(("Rect" + std::to_string(r)).c_str(), &root));
            // Binding comes after the ten children exist, because the paths name objects below the
            // root. The result may be null, which the write-back benchmark checks before it starts
            // timing.
            animators.push_back(BindGenericWithHierarchy(set, root, nullptr, nullptr, true, heap));
        }
    }
    // Each hierarchy is destroyed from its root, so the child rects need no step of their own. The
    // memory taken from the heap goes back in this body, before the heap member itself is
    // destroyed.
    ~WriteBackScene()
    {
        for (AnimatorGenericBindings* bound : animators)
            DestroyAnimatorGenericBindings(bound, heap);
        for (RectTransform* root : roots)
            DestroyGameObjectHierarchy(root->GetGameObject());
        kinetra::DestroyValueArrayConstant(clips.m_ValuesConstant, heap);
        RectTransform::CleanupClass();
        GetMessageHandler().Cleanup();
    }

    static RectTransform& Make(const char* name, RectTransform* parent)
    {
        GameObject& gameObject = CreateGameObject(name, {"RectTransform"});
        auto& rect = static_cast<RectTransform&>(*gameObject.QueryTransform());
        if (parent != nullptr)
            static_cast<void>(rect.SetParent(parent, kLocalPositionStays));
        return rect;
    }

    kinetra::memory::KinetraAllocator heap{kMemAnimation};
    GenericBinding bindings[kWriteBackBindings];
    kinetra::AnimationClipSet clips;
    AnimationSetBindings set;
    std::vector<RectTransform*> roots;
    std::vector<RectTransform*> rects;
    std::vector<AnimatorGenericBindings*> animators;
};

// The lowest bit of the frame adds 0 or 1, so slot 7 is 17 on even frames and 18 on odd ones.
float FrameSize(int64_t frame, int value)
{
    return static_cast<float>(10 + value + (frame & 1));
}

void BM_AnimatorGenericBindingsWriteBack(benchmark::State& state)
{
    WriteBackScene scene;
    for (AnimatorGenericBindings* bound : scene.animators)
        if (bound == nullptr || bound->floatBindings[0].targetType == 0)
        {
            state.SkipWithError("the rect fields did not bind");
            return;
        }
    int64_t frame = 0;
    for (auto _ : state)
    {
        for (AnimatorGenericBindings* bound : scene.animators)
        {
            // The values go into the animator's own array, and filling it is part of the measured
            // time.
            kinetra::ValueArray& values = *bound->controllerBindings->values;
            for (int v = 0; v < kWriteBackBindings; ++v)
                values.m_FloatValues[v] = FrameSize(frame, v);
            WriteFloatBindings(*bound, values);
        }
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kWriteBackAnimators * kWriteBackBindings);
}
BENCHMARK(BM_AnimatorGenericBindingsWriteBack)->Unit(benchmark::kMicrosecond);

void BM_RectTransformSettersDirectly(benchmark::State& state)
{
    WriteBackScene scene;
    int64_t frame = 0;
    for (auto _ : state)
    {
        // Rects were appended animator by animator, so rect 4 of animator 3 is at index 34.
        // Vector2f takes the width first, hence slot 2r + 1 before slot 2r. One setter call covers
        // two properties, so 1000 calls count as 2000 items.
        for (int a = 0; a < kWriteBackAnimators; ++a)
            for (int r = 0; r < kWriteBackRects; ++r)
                scene.rects[a * kWriteBackRects + r]->SetSizeDelta(
                    Vector2f(FrameSize(frame, 2 * r + 1), FrameSize(frame, 2 * r)));
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kWriteBackAnimators * kWriteBackBindings);
}
BENCHMARK(BM_RectTransformSettersDirectly)->Unit(benchmark::kMicrosecond);
} // namespace
