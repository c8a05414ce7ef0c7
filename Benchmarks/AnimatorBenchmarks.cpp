// One frame of 100 notification banners: each an animator on its own hud playing the banner controller
// (shown, so the height blends up), evaluated and written by a manual update. The reference evaluates the
// same curve (0 to 48 over a second, the shown clip's) in a plain loop and sets the height of 100 rects
// through the rect transform's setter. Items per second is banners per second. The animators' batch runs
// on the main thread, so the worker count changes nothing yet.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Tools/Serialize/AnimationClipWriter.h"
#include "Tools/Serialize/AnimatorControllerWriter.h"

namespace
{
// Both benchmarks build and count this many banners, so their items per second compare directly.
constexpr int kBanners = 100;
constexpr float kFrameTime = 1.0f / 60.0f;

// Fills a clip record, serializes it and reads the bytes into a new clip, so the clip takes the
// load path instead of having its fields set by hand. The caller owns the result.
AnimationClip* HeightClip(float from, float to)
{
    AnimationClipRecord record;
    record.muscleClipSize = 4096;
    record.muscleClip.stopTime = 1.0f;
    record.muscleClip.clip.denseFrameCount = 2;
    record.muscleClip.clip.denseCurveCount = 1;
    record.muscleClip.clip.denseSampleRate = 1.0f;
    // One value per frame and curve, here 2 x 1. At one sample per second they fall at 0 s and 1
    // s, which matches the stop time; from 0 to 48 the line passes 12 at 0.25 s.
    record.muscleClip.clip.denseSamples = {from, to};
    GenericBindingRecord height;
    // Hash of the child's name below the object that carries the animator. It must match the name
    // given to the banner rect in BannerScene, or the curve finds no target.
    height.path = CRC32OfText("Banner");
    height.classID = 224;
    height.attribute = CRC32OfText("m_SizeDelta.y");
    record.genericBindings = {height};
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteAnimationClip(record, false, bytes);
    auto* clip =
        static_cast<AnimationClip*>(Object::Produce(&TypeOf::AnimationClip, 0, kMemAnimation, kCreateObjectDefault));
    // The produced clip has no content until the bytes are read, so the awake call has to come
    // after.
    ReadObjectBytes(*clip, bytes);
    clip->AwakeFromLoad(0);
    return clip;
}

// The cast holds because the object is created with a RectTransform as its transform. With a null
// parent the rect stays a root.
RectTransform& MakeRect(const char* name, Transform* parent)
{
    GameObject& gameObject = CreateGameObject(name, {"RectTransform"});
    auto& rect = static_cast<RectTransform&>(*gameObject.QueryTransform());
    if (parent != nullptr)
        static_cast<void>(rect.SetParent(parent, kLocalPositionStays));
    return rect;
}

// Sets up and tears down global class state along with its objects, so scenes must follow one
// another and not overlap. Without animation it builds the same rects but attaches no animators.
struct BannerScene
{
    explicit BannerScene(bool animated)
    {
        EnsureGameObjectClassesInitialized();
        // The destructor leaves the dispatch in place, so a later scene in the same process finds
        // it and must not initialize it again.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        RectTransform::InitializeClass();
        handler.ResolveCallbacks();
        hidden = HeightClip(0.0f, 0.0f);
        shown = HeightClip(0.0f, 48.0f);
        controller = static_cast<AnimatorController*>(
            Object::Produce(&TypeOf::AnimatorController, 0, kMemAnimation, kCreateObjectDefault));
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        // The controller refers to the clips by instance ID, so both must exist before it is
        // written.
        WriteAnimatorController(NotificationBannerController({hidden->GetInstanceID(), 0}, {shown->GetInstanceID(), 0}),
                                false, bytes);
        ReadObjectBytes(*controller, bytes);
        controller->AwakeFromLoad(0);
        for (int b = 0; b < kBanners; ++b)
        {
            RectTransform& hud = MakeRect("Hud", nullptr);
            huds.push_back(&hud);
            banners.push_back(&MakeRect("Banner", &hud));
            if (!animated)
                continue;
            auto* animator =
                static_cast<Animator*>(Object::Produce(&TypeOf::Animator, 0, kMemAnimation, kCreateObjectDefault));
            hud.GetGameObject().AttachComponent(*animator);
            animator->SetController(PPtr<RuntimeAnimatorController>(controller->GetInstanceID()));
            // Set before the first update, so that the updates can leave the hidden state for the
            // shown one.
            animator->SetTrigger(CRC32OfText("Show"));
            animators.push_back(animator);
        }
    }
    ~BannerScene()
    {
        // Destroying a hud's hierarchy takes its banner and animator along, so the other two
        // vectors own nothing. The huds go before the controller and clips their animators use,
        // and the class cleanup comes last.
        for (RectTransform* hud : huds)
            DestroyGameObjectHierarchy(hud->GetGameObject());
        DestroyAndFreeObject(controller);
        DestroyAndFreeObject(hidden);
        DestroyAndFreeObject(shown);
        RectTransform::CleanupClass();
        GetMessageHandler().Cleanup();
    }

    AnimationClip* hidden = nullptr;
    AnimationClip* shown = nullptr;
    AnimatorController* controller = nullptr;
    std::vector<RectTransform*> huds;
    std::vector<RectTransform*> banners;
    std::vector<Animator*> animators;
};

void BM_AnimatorBannerFrame(benchmark::State& state)
{
    BannerScene scene(true);
    // Ten steps, about 0.17 s, move only the first banner, enough to prove that the trigger,
    // binding and clip work together before anything is timed.
    for (int frame = 0; frame < 10; ++frame)
        scene.animators[0]->ManualUpdate(kFrameTime);
    if (scene.banners[0]->GetSizeDelta().y == 0.0f)
    {
        state.SkipWithError("the banner's height did not move");
        return;
    }
    for (auto _ : state)
        for (Animator* animator : scene.animators)
            animator->ManualUpdate(kFrameTime);
    state.SetItemsProcessed(state.iterations() * kBanners);
}
BENCHMARK(BM_AnimatorBannerFrame)->Unit(benchmark::kMicrosecond);

// What a game would write without an animator: the shown clip's line, sampled at each banner's own time.
void BM_PlainBannerHeightLoop(benchmark::State& state)
{
    BannerScene scene(false);
    std::vector<float> times(kBanners, 0.0f);
    for (auto _ : state)
    {
        for (int b = 0; b < kBanners; ++b)
        {
            // Wraps at the clip's one-second length, so the time stays below 1 and the height
            // below 48: 0.99 s plus a frame becomes about 0.007 s.
            times[b] = std::fmod(times[b] + kFrameTime, 1.0f);
            const float height = 0.0f + (48.0f - 0.0f) * times[b];
            RectTransform& banner = *scene.banners[b];
            // The width is read back and kept, since the clip's curve drives only the height.
            banner.SetSizeDelta(Vector2f(banner.GetSizeDelta().x, height));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBanners);
}
BENCHMARK(BM_PlainBannerHeightLoop)->Unit(benchmark::kMicrosecond);
} // namespace
