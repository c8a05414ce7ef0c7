/*
 * Checks when a script's OnRenderImage method enters and leaves the filter lists of a camera on
 * the same game object. Managed test classes are registered under one assembly name, and the
 * fixture enters the two attribute classes declared here in the engine's common class table. The
 * tests build a behaviour and a camera, change activation, enabling or lifetime, and read the
 * camera's after-opaque and after-everything lists. Two tests go on to call a filter's callback
 * directly, with no rendering involved. Scripts report what ran through one shared call log, which
 * the fixture empties before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/ImageFilters.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// A script with OnRenderImage as its camera's image filter: filed when it is enabled beside a camera, or when a
// camera joins it, left out when disabled, ordered by its attributes, and called through the filter.
namespace novabehaviourimageeffecttests
{
constexpr const char* kAssembly = "NovaBehaviourImageEffectTests.dll";
using scriptrt::ManagedObject;
using Calls = std::vector<std::string>;

// Kept at namespace scope because the script classes write to it and know nothing of the fixture.
Calls s_EffectCalls;

// Root of the managed classes that have a native object. A script uses Native() to get from its
// managed instance back to the behaviour it belongs to.
class EffectEngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EffectEngineObject)
public:
    void* cachedPtr = nullptr;
    // The cast is unchecked, so this may be called only on an instance whose native object is a
    // NovaBehaviour.
    NovaBehaviour* Native() { return static_cast<NovaBehaviour*>(ScriptingObjectToNativePtr(this)); }
};
// Declares an empty managed class and registers it without members. Base has to be declared before
// it is used here, so EffectTexture must come before EffectRenderTexture.
#define IMAGEEFFECT_ENGINE_CLASS(Type, Name, Base)                                                                     \
    class Type : public Base                                                                                           \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Type)                                                                                   \
    };                                                                                                                 \
    SCRIPTRT_CLASS(Type, kAssembly, "VantoEngine", Name, Base) {}
SCRIPTRT_CLASS(EffectEngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    // The managed name is given as a string, so renaming the C++ member does not change what the
    // runtime sees.
    c.AddField("m_CachedPtr", &EffectEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
IMAGEEFFECT_ENGINE_CLASS(EffectNovaBehaviour, "NovaBehaviour", EffectEngineObject)
IMAGEEFFECT_ENGINE_CLASS(EffectTexture, "Texture", EffectEngineObject)
IMAGEEFFECT_ENGINE_CLASS(EffectRenderTexture, "RenderTexture", EffectTexture)
IMAGEEFFECT_ENGINE_CLASS(EffectOpaqueAttribute, "ImageEffectOpaque", ManagedObject)
IMAGEEFFECT_ENGINE_CLASS(EffectToLDRAttribute, "ImageEffectTransformsToLDR", ManagedObject)
#undef IMAGEEFFECT_ENGINE_CLASS

class Effect : public EffectNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Effect)
public:
    void Start() { s_EffectCalls.push_back("Start"); }
    // Records only whether each texture was null, so two null arguments give "OnRenderImage null
    // null".
    void OnRenderImage(EffectRenderTexture* source, EffectRenderTexture* destination)
    {
        s_EffectCalls.push_back(std::string("OnRenderImage ") + (source != nullptr ? "source" : "null") + " " +
                                (destination != nullptr ? "destination" : "null"));
    }
};
SCRIPTRT_CLASS(Effect, kAssembly, "Game", "Effect", EffectNovaBehaviour)
{
    c.AddMethod<&Effect::Start>("Start");
    // Registered without attributes, so its filter belongs in the after-everything list with both
    // flags 0.
    c.AddMethod<&Effect::OnRenderImage>("OnRenderImage");
}
// Runs after the opaque geometry and brings the image to low dynamic range.
class OpaqueEffect : public EffectNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(OpaqueEffect)
public:
    void OnRenderImage(EffectRenderTexture*, EffectRenderTexture*) {}
};
SCRIPTRT_CLASS(OpaqueEffect, kAssembly, "Game", "OpaqueEffect", EffectNovaBehaviour)
{
    // Taken by reference, so that the attributes pushed below land on the registered method and
    // not on a copy.
    auto& method = c.AddMethod<&OpaqueEffect::OnRenderImage>("OnRenderImage");
    method.attributes.push_back(EffectOpaqueAttribute::StaticClass());
    method.attributes.push_back(EffectToLDRAttribute::StaticClass());
}
// Destroys itself from its own filter call.
class SelfDestroyingEffect : public EffectNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SelfDestroyingEffect)
public:
    // Runs from inside the filter's callback when Start is still pending there, so the behaviour
    // dies while its own callback is on the stack.
    void Start() { DestroyObjectWithChecks(Native()); }
    // An entry from here would mean the callback went on to the script after Start had destroyed
    // the behaviour.
    void OnRenderImage(EffectRenderTexture*, EffectRenderTexture*) { s_EffectCalls.push_back("OnRenderImage"); }
};
SCRIPTRT_CLASS(SelfDestroyingEffect, kAssembly, "Game", "SelfDestroyingEffect", EffectNovaBehaviour)
{
    c.AddMethod<&SelfDestroyingEffect::Start>("Start");
    c.AddMethod<&SelfDestroyingEffect::OnRenderImage>("OnRenderImage");
}

class NovaBehaviourImageEffectTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    NovaBehaviourImageEffectTest() : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldMessages) {}

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        CommonScriptingClasses* classes = MakeCommonClassesQuietly();
        // These must be the same class objects that OpaqueEffect's method carries, or its tags
        // would not be recognised.
        classes->imageEffectOpaque = EffectOpaqueAttribute::StaticClass();
        classes->imageEffectTransformsToLDR = EffectToLDRAttribute::StaticClass();
        s_EffectCalls.clear();
    }

    // Reports a failure with EXPECT and the engine's error text, because gtest's ASSERT macros
    // work only in functions that return void.
    static Camera& AddCamera(GameObject& gameObject)
    {
        EngineString error;
        auto* camera = static_cast<Camera*>(AddComponentInternal(gameObject, 20, &error));
        EXPECT_NE(nullptr, camera) << error.c_str();
        return *camera;
    }
    // Sums both lists, so 0 means filed in neither and 1 means filed exactly once, whichever list
    // it is in.
    static size_t FilterCount(Camera& camera)
    {
        return camera.GetImageFilters().GetAfterOpaque().size() + camera.GetImageFilters().GetAfterEverything().size();
    }
};

// Takes the filter through each way in and out: activation, disabling, enabling again and
// destruction give counts of 1, 0, 1 and 0.
TEST_F(NovaBehaviourImageEffectTest, EnablingBesideACameraFilesTheFilterAndDisablingTakesItOut)
{
    // Without the second argument the game object starts inactive, so the camera can be added
    // before the behaviour is enabled.
    NovaBehaviour& effect = Make(Effect::StaticClass());
    Camera& camera = AddCamera(effect.GetGameObject());
    effect.GetGameObject().Activate();
    // ASSERT and not EXPECT, because the next line indexes the first element.
    ASSERT_EQ(1u, camera.GetImageFilters().GetAfterEverything().size());
    // Refers to an entry in the camera's own list, so it must not be used once SetEnabled(false)
    // below has taken that entry out.
    const ImageFilter& filter = camera.GetImageFilters().GetAfterEverything()[0];
    EXPECT_EQ(&effect, filter.behaviour);
    EXPECT_EQ(0, filter.afterOpaque);
    EXPECT_EQ(0, filter.transformsToLDR);

    effect.SetEnabled(false);
    EXPECT_EQ(0u, FilterCount(camera));
    effect.SetEnabled(true);
    EXPECT_EQ(1u, FilterCount(camera));
    DestroyObjectWithChecks(&effect);
    EXPECT_EQ(0u, FilterCount(camera));
}

TEST_F(NovaBehaviourImageEffectTest, TheMethodsAttributesPlaceTheFilterAfterOpaqueAndMarkItLowDynamicRange)
{
    NovaBehaviour& effect = Make(OpaqueEffect::StaticClass());
    Camera& camera = AddCamera(effect.GetGameObject());
    effect.GetGameObject().Activate();
    // Being found in this list already shows the placement, so only the low dynamic range flag is
    // read from the entry.
    ASSERT_EQ(1u, camera.GetImageFilters().GetAfterOpaque().size());
    EXPECT_EQ(1, camera.GetImageFilters().GetAfterOpaque()[0].transformsToLDR);
    EXPECT_TRUE(camera.GetImageFilters().GetAfterEverything().empty());
}

TEST_F(NovaBehaviourImageEffectTest, ACameraJoiningAnEnabledEffectTakesItsFilter)
{
    NovaBehaviour& effect = Make(Effect::StaticClass(), true);
    // The effect must already be registered here. Otherwise the count below would not show that
    // the camera's arrival filed the filter.
    ASSERT_TRUE(effect.IsAddedToManager());
    Camera& camera = AddCamera(effect.GetGameObject());
    EXPECT_EQ(1u, FilterCount(camera));
    // The camera's own awake for a clone files it once, not twice.
    camera.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(1u, FilterCount(camera));
}

TEST_F(NovaBehaviourImageEffectTest, ACameraJoiningAnInactiveEffectWaitsForItsActivation)
{
    NovaBehaviour& effect = Make(Effect::StaticClass());
    Camera& camera = AddCamera(effect.GetGameObject());
    // The camera's awake is another occasion to file the effect, and it too must pass over one
    // that is still inactive.
    camera.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(0u, FilterCount(camera)) << "not registered while its game object is inactive";
    effect.GetGameObject().Activate();
    EXPECT_EQ(1u, FilterCount(camera));
}

// Builds one object with the effect added before the camera and one the other way round. The first
// is then destroyed whole, the second camera first.
TEST_F(NovaBehaviourImageEffectTest, CameraAndEffectGoTogetherInEitherOrder)
{
    NovaBehaviour& effectFirst = Make(Effect::StaticClass());
    AddCamera(effectFirst.GetGameObject());
    GameObject& cameraFirst = CreateGameObjectWithHideFlags("CameraFirst", false, 0, {"Transform"});
    Track(cameraFirst);
    Camera& camera = AddCamera(cameraFirst);
    EngineString error;
    auto* effectSecond = static_cast<NovaBehaviour*>(AddComponentInternal(cameraFirst, 114, &error));
    ASSERT_NE(nullptr, effectSecond) << error.c_str();
    // A component added by class ID has no script yet. It is set while the object is inactive, so
    // that activation finds the class in place.
    effectSecond->SetScriptClass(Effect::StaticClass());
    effectFirst.GetGameObject().Activate();
    cameraFirst.Activate();
    EXPECT_EQ(1u, FilterCount(camera));

    DestroyGameObjectHierarchy(effectFirst.GetGameObject());
    // Leaves the second effect enabled with its camera gone, which is the state the next line has
    // to cope with.
    DestroyObjectWithChecks(&camera);
    effectSecond->SetEnabled(false); // no camera left to leave
    DestroyGameObjectHierarchy(cameraFirst);
    // Filing and removing a filter must not call into the script, so even Start has not run.
    EXPECT_TRUE(s_EffectCalls.empty());
}

TEST_F(NovaBehaviourImageEffectTest, WithoutACameraNothingIsFiledAndADisabledEffectStaysOut)
{
    NovaBehaviour& effect = Make(Effect::StaticClass(), true);
    effect.SetEnabled(false);
    effect.SetEnabled(true); // no camera: nothing to file with
    // Ends disabled, so the camera that joins next must find nothing to file.
    effect.SetEnabled(false);
    Camera& camera = AddCamera(effect.GetGameObject());
    EXPECT_EQ(0u, FilterCount(camera));
}

TEST_F(NovaBehaviourImageEffectTest, TheFilterRunsAPendingStartThenOnRenderImageWithTheTwoTextures)
{
    NovaBehaviour& effect = Make(Effect::StaticClass());
    Camera& camera = AddCamera(effect.GetGameObject());
    effect.GetGameObject().Activate();
    const ImageFilter filter = camera.GetImageFilters().GetAfterEverything()[0];
    // Nothing has updated the behaviour since activation, so Start is still pending and this first
    // call runs it. The second call goes straight to OnRenderImage.
    filter.callback(filter.behaviour, nullptr, nullptr);
    filter.callback(filter.behaviour, nullptr, nullptr);
    EXPECT_EQ((Calls{"Start", "OnRenderImage null null", "OnRenderImage null null"}), s_EffectCalls);
}

TEST_F(NovaBehaviourImageEffectTest, AnEffectDestroyedByItsOwnStartIsNotCalledAndLeavesTheCamera)
{
    NovaBehaviour& effect = Make(SelfDestroyingEffect::StaticClass());
    Camera& camera = AddCamera(effect.GetGameObject());
    effect.GetGameObject().Activate();
    // Copied by value because the callback destroys the effect, which takes its entry out of the
    // camera's list during the call.
    const ImageFilter filter = camera.GetImageFilters().GetAfterEverything()[0];
    filter.callback(filter.behaviour, nullptr, nullptr);
    // Start logs nothing in this class, so an empty log shows only that OnRenderImage was not
    // reached. The count below shows that the behaviour was destroyed.
    EXPECT_TRUE(s_EffectCalls.empty());
    EXPECT_EQ(0u, FilterCount(camera));
}
} // namespace novabehaviourimageeffecttests
