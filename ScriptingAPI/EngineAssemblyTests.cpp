// The engine's view of "VantoEngine.dll": the classes and entry points it looks up by name are the
// API's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"
#include "ScriptingAPI/Audio/AudioSettings.h"
#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Core/SetupCoroutine.h"
#include "ScriptingAPI/Core/VantoException.h"
#include "ScriptingAPI/Director/AnimationPlayable.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Gradient.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Networking/BitStream.h"
#include "ScriptingAPI/Networking/NetworkRecords.h"
#include "ScriptingAPI/Networking/WWW.h"
#include "ScriptingAPI/Platform/GameCenterPlatform.h"
#include "ScriptingAPI/Platform/JavaHandles.h"
#include "ScriptingAPI/Platform/iOSNotifications.h"
#include "ScriptingAPI/Scenes/AsyncOperation.h"
#include "ScriptingAPI/Scenes/Resources.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace
{
scriptrt::Enumerator EngineAssemblyOneStep()
{
    co_yield nullptr;
}

TEST(EngineAssemblyTest, CommonScriptingClassesFindTheApisClasses)
{
    scriptrt::Initialize();
    ScriptingImage* engine = scriptrt::OpenAssembly("VantoEngine.dll");
    ASSERT_NE(nullptr, engine);
    SetLoadedScriptingImages(&engine, 1);
    CommonScriptingClasses::Destroy();
    {
        LogCapture unresolved;
        CommonScriptingClasses::Create();
        // What is reported is exactly what stays unresolved.
        std::vector<std::string> reported;
        for (const LogCapture::Message& message : unresolved.Messages())
            reported.push_back(message.text);
        std::vector<std::string> expected;
        for (const std::string& entry : scriptingapitests::UnresolvedRequiredCommonEntries())
        {
            const size_t method = entry.find("::");
            const std::string className = entry.substr(0, method);
            expected.push_back(method == std::string::npos ? "Unable to find type [VantoEngine.dll]" + className
                                                           : "Unable to find method " + entry.substr(method + 2) +
                                                                 " in [VantoEngine.dll]" + className);
        }
        EXPECT_EQ(expected, reported);
        // The player logs this table's build at every start: a missing class reads as a fault there.
        EXPECT_TRUE(reported.empty()) << ::testing::PrintToString(reported);
    }
    scriptingapitests::ExpectOnlyUndefinedCommonEntriesUnresolved();
    const CommonScriptingClasses* table = GetCommonScriptingClasses();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(VantoEngine::Object::StaticClass(), table->object);
    EXPECT_EQ(VantoEngine::Component::StaticClass(), table->component);
    EXPECT_EQ(VantoEngine::NovaBehaviour::StaticClass(), table->novaBehaviour);
    EXPECT_EQ(VantoEngine::Coroutine::StaticClass(), table->coroutine);
    EXPECT_EQ(VantoEngine::SetupCoroutine::StaticClass(), table->setupCoroutine);
    EXPECT_EQ(VantoEngine::WaitForSeconds::StaticClass(), table->waitForSeconds);
    EXPECT_EQ(VantoEngine::WaitForFixedUpdate::StaticClass(), table->waitForFixedUpdate);
    EXPECT_EQ(VantoEngine::WaitForEndOfFrame::StaticClass(), table->waitForEndOfFrame);
    EXPECT_EQ(VantoEngine::Vector3::StaticClass(), table->vector3);
    EXPECT_EQ(VantoEngine::Quaternion::StaticClass(), table->quaternion);
    EXPECT_EQ(VantoEngine::Matrix4x4::StaticClass(), table->matrix4x4);
    EXPECT_EQ(VantoEngine::AnimationCurve::StaticClass(), table->animationCurve);
    EXPECT_EQ(VantoEngine::Keyframe::StaticClass(), table->keyframe);
    EXPECT_EQ(VantoEngine::LayerMask::StaticClass(), table->layerMask);
    EXPECT_EQ(VantoEngine::Rect::StaticClass(), table->rect);
    EXPECT_EQ(VantoEngine::AssemblyIsEditorAssembly::StaticClass(), table->assemblyIsEditorAssembly);
    EXPECT_EQ(VantoEngine::DefaultExecutionOrder::StaticClass(), table->defaultExecutionOrder);
    EXPECT_EQ(VantoEngine::HideInInspector::StaticClass(), table->hideInInspector);
    EXPECT_EQ(VantoEngine::ImageEffectOpaque::StaticClass(), table->imageEffectOpaque);
    EXPECT_EQ(VantoEngine::ImageEffectTransformsToLDR::StaticClass(), table->imageEffectTransformsToLDR);
    for (const ScriptingMethod* query :
         {&table->attributeHelperEngineCheckIsEditorScript, &table->attributeHelperEngineGetDefaultExecutionOrderFor,
          &table->attributeHelperEngineGetParentTypeDisallowingMultipleInclusion,
          &table->attributeHelperEngineGetRequiredComponents})
    {
        ASSERT_FALSE(query->IsNull());
        EXPECT_EQ(1u, query->method->parameters.size());
    }
    EXPECT_EQ(VantoEngine::VantoException::StaticClass(), table->vantoException);
    EXPECT_EQ(VantoEngine::SerializeField::StaticClass(), table->serializeField);
    EXPECT_EQ(VantoEngine::RPC::StaticClass(), table->rpc);
    EXPECT_EQ(VantoEngine::FormerlySerializedAsAttribute::StaticClass(), table->formerlySerializedAsAttribute);
    EXPECT_EQ(VantoEngine::PreferBinarySerialization::StaticClass(), table->preferBinarySerialization);
    EXPECT_EQ(VantoEngine::Gradient::StaticClass(), table->gradient);
    EXPECT_EQ(VantoEngine::GradientColorKey::StaticClass(), table->gradientColorKey);
    EXPECT_FALSE(table->rectTransformSendReapplyDrivenProperties.IsNull());
    for (const ScriptingMethod* entry :
         {&table->unhandledExceptionHandlerRegisterUECatcher, &table->cullingGroupSendEvents,
          &table->displayRecreateDisplayList, &table->displayFireDisplaysUpdated})
        EXPECT_FALSE(entry->IsNull());
    EXPECT_EQ(VantoEngine::Camera::StaticClass(), table->camera);
    EXPECT_EQ(VantoEngine::RenderTexture::StaticClass(), table->renderTexture);
    for (const ScriptingMethod* fire :
         {&table->cameraFireOnPreCull, &table->cameraFireOnPreRender, &table->cameraFireOnPostRender})
    {
        ASSERT_FALSE(fire->IsNull());
        EXPECT_EQ(VantoEngine::Camera::StaticClass(), fire->method->klass);
        EXPECT_EQ(1u, fire->method->parameters.size());
    }
    EXPECT_EQ(VantoEngine::AsyncOperation::StaticClass(), table->asyncOperation);
    EXPECT_EQ(VantoEngine::AssetBundleCreateRequest::StaticClass(), table->assetBundleCreateRequest);
    EXPECT_EQ(VantoEngine::AssetBundleRequest::StaticClass(), table->assetBundleRequest);
    EXPECT_EQ(VantoEngine::ResourceRequest::StaticClass(), table->resourceRequest);
    EXPECT_EQ(VantoEngine::ScriptableObject::StaticClass(), table->scriptableObject);
    EXPECT_EQ(VantoEngine::ISerializationCallbackReceiver::StaticClass(), table->iSerializationCallbackReceiver);
    EXPECT_FALSE(table->iSerializationCallbackReceiverOnAfterDeserialize.IsNull());
    EXPECT_EQ(VantoEngine::SceneManagement::SceneManager::StaticClass(), table->sceneManager);
    for (const ScriptingMethod* entry :
         {&table->sceneManagerInternalSceneLoaded, &table->sceneManagerInternalSceneUnloaded,
          &table->sceneManagerInternalActiveSceneChanged})
        EXPECT_FALSE(entry->IsNull());
    ASSERT_FALSE(table->setupCoroutineInvokeMoveNext.IsNull());
    EXPECT_EQ("InvokeMoveNext", table->setupCoroutineInvokeMoveNext.method->name);
    EXPECT_EQ(2u, table->setupCoroutineInvokeMoveNext.method->parameters.size());
    ASSERT_FALSE(table->setupCoroutineInvokeMember.IsNull());
    EXPECT_EQ(3u, table->setupCoroutineInvokeMember.method->parameters.size());
    ASSERT_FALSE(table->audioSettingsInvokeOnAudioConfigurationChanged.IsNull());
    EXPECT_EQ(VantoEngine::AudioSettings::StaticClass(),
              table->audioSettingsInvokeOnAudioConfigurationChanged.method->klass);
    EXPECT_EQ(VantoEngine::Experimental::Director::GenericMixerPlayable::StaticClass(), table->genericMixerPlayable);
    EXPECT_EQ(VantoEngine::Experimental::Director::Playable::StaticClass(), table->playable);
    EXPECT_EQ(VantoEngine::Animator::StaticClass(), table->animator);
    EXPECT_EQ(VantoEngine::WWW::StaticClass(), table->www);
    EXPECT_EQ(VantoEngine::BitStream::StaticClass(), table->bitStream);
    EXPECT_EQ(VantoEngine::NetworkMessageInfo::StaticClass(), table->networkMessageInfo);
    EXPECT_EQ(VantoEngine::NetworkPlayer::StaticClass(), table->networkPlayer);
    EXPECT_EQ(VantoEngine::NetworkViewID::StaticClass(), table->networkViewID);
    EXPECT_EQ(VantoEngine::AndroidJNIHelperInternal::StaticClass(), table->androidJNIHelperPrivate);
    EXPECT_EQ(VantoEngine::AndroidJNIHelper::StaticClass(), table->androidJNIHelper);
    EXPECT_EQ(VantoEngine::HostData::StaticClass(), table->hostData);
    EXPECT_EQ(VantoEngine::Experimental::Director::ScriptPlayable::StaticClass(), table->scriptPlayable);
    EXPECT_EQ(VantoEngine::iOS::LocalNotification::StaticClass(), table->localNotification);
    EXPECT_EQ(VantoEngine::iOS::RemoteNotification::StaticClass(), table->remoteNotification);
    EXPECT_EQ(VantoEngine::StateMachineBehaviour::StaticClass(), table->stateMachineBehaviour);
    {
        namespace GameCenter = VantoEngine::SocialPlatforms::GameCenter;
        EXPECT_EQ(GameCenter::GameCenterPlatform::StaticClass(), table->gameCenterPlatform);
        EXPECT_EQ(GameCenter::GcAchievementData::StaticClass(), table->gcAchievementData);
        EXPECT_EQ(GameCenter::GcAchievementDescriptionData::StaticClass(), table->gcAchievementDescriptionData);
        EXPECT_EQ(GameCenter::GcScoreData::StaticClass(), table->gcScoreData);
        EXPECT_EQ(GameCenter::GcUserProfileData::StaticClass(), table->gcUserProfileData);
        for (const ScriptingMethod* entry : {&table->gameCenterPlatformAchievementCallbackWrapper,
                                             &table->gameCenterPlatformAuthenticateCallbackWrapper,
                                             &table->gameCenterPlatformClearAchievementDescriptions,
                                             &table->gameCenterPlatformClearFriends,
                                             &table->gameCenterPlatformClearUsers,
                                             &table->gameCenterPlatformLeaderboardCallbackWrapper,
                                             &table->gameCenterPlatformPopulateLocalUser,
                                             &table->gameCenterPlatformProgressCallbackWrapper,
                                             &table->gameCenterPlatformSafeSetUserImage,
                                             &table->gameCenterPlatformScoreCallbackWrapper,
                                             &table->gameCenterPlatformScoreLoaderCallbackWrapper,
                                             &table->gameCenterPlatformSetAchievementDescription,
                                             &table->gameCenterPlatformSetAchievementDescriptionImage,
                                             &table->gameCenterPlatformSetFriendImage,
                                             &table->gameCenterPlatformSetFriends,
                                             &table->gameCenterPlatformSetUser,
                                             &table->gameCenterPlatformSetUserImage,
                                             &table->gameCenterPlatformTriggerAchievementDescriptionCallback,
                                             &table->gameCenterPlatformTriggerFriendsCallbackWrapper,
                                             &table->gameCenterPlatformTriggerResetAchievementCallback,
                                             &table->gameCenterPlatformTriggerUsersCallbackWrapper})
        {
            ASSERT_FALSE(entry->IsNull());
            EXPECT_EQ(GameCenter::GameCenterPlatform::StaticClass(), entry->method->klass);
        }
    }

    CommonScriptingClasses::Destroy();
    UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
    ClearLoadedScriptingAssemblies();
}

// The engine steps a coroutine through the API's entry point as it calls it: the enumerator and the
// address of a result byte, through the runtime's invoke.
TEST(EngineAssemblyTest, InvokeMoveNextThroughTheRuntimesInvoke)
{
    scriptrt::Initialize();
    const scriptrt::Method* moveNext =
        scriptrt::ClassGetMethodFromName(VantoEngine::SetupCoroutine::StaticClass(), "InvokeMoveNext", 2);
    ASSERT_NE(nullptr, moveNext);
    scriptrt::ManagedObject* enumerator = EngineAssemblyOneStep();
    scriptrt::ManagedObject* exception = nullptr;
    uint8_t result = 0xAA;
    void* address = &result;
    void* arguments[] = {enumerator, &address};
    scriptrt::RuntimeInvoke(moveNext, nullptr, arguments, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(1, result);
    scriptrt::RuntimeInvoke(moveNext, nullptr, arguments, &exception);
    EXPECT_EQ(0, result);

    void* zero = nullptr;
    void* zeroArguments[] = {enumerator, &zero};
    scriptrt::RuntimeInvoke(moveNext, nullptr, zeroArguments, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("ArgumentException", scriptrt::ObjectGetClass(exception)->name);
}
} // namespace
