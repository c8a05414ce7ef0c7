#include "Runtime/Scripting/CommonScriptingClasses.h"

#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"

namespace
{
const CommonScriptingEntry kEntries[] = {
    {kCommonOptionalClass, "VantoEngine", "_AndroidJNIHelper", nullptr,
     &CommonScriptingClasses::androidJNIHelperPrivate, nullptr},
    {kCommonOptionalClass, "VantoEngine", "AndroidJNIHelper", nullptr, &CommonScriptingClasses::androidJNIHelper,
     nullptr},
    {kCommonRequiredClass, "VantoEngine", "AnimationCurve", nullptr, &CommonScriptingClasses::animationCurve, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Animator", nullptr, &CommonScriptingClasses::animator, nullptr},
    {kCommonRequiredMethod, "VantoEngine", "Application", "CallLogCallback", nullptr,
     &CommonScriptingClasses::applicationCallLogCallback},
    {kCommonRequiredClass, "VantoEngine", "AssemblyIsEditorAssembly", nullptr,
     &CommonScriptingClasses::assemblyIsEditorAssembly, nullptr},
    {kCommonRequiredClass, "VantoEngine", "AssetBundleCreateRequest", nullptr,
     &CommonScriptingClasses::assetBundleCreateRequest, nullptr},
    {kCommonRequiredClass, "VantoEngine", "AssetBundleRequest", nullptr, &CommonScriptingClasses::assetBundleRequest,
     nullptr},
    {kCommonRequiredClass, "VantoEngine", "AsyncOperation", nullptr, &CommonScriptingClasses::asyncOperation, nullptr},
    {kCommonRequiredMethod, "VantoEngine", "AttributeHelperEngine", "CheckIsEditorScript", nullptr,
     &CommonScriptingClasses::attributeHelperEngineCheckIsEditorScript},
    {kCommonRequiredMethod, "VantoEngine", "AttributeHelperEngine", "GetDefaultExecutionOrderFor", nullptr,
     &CommonScriptingClasses::attributeHelperEngineGetDefaultExecutionOrderFor},
    {kCommonRequiredMethod, "VantoEngine", "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion",
     nullptr, &CommonScriptingClasses::attributeHelperEngineGetParentTypeDisallowingMultipleInclusion},
    {kCommonRequiredMethod, "VantoEngine", "AttributeHelperEngine", "GetRequiredComponents", nullptr,
     &CommonScriptingClasses::attributeHelperEngineGetRequiredComponents},
    {kCommonRequiredMethod, "VantoEngine", "AudioSettings", "InvokeOnAudioConfigurationChanged", nullptr,
     &CommonScriptingClasses::audioSettingsInvokeOnAudioConfigurationChanged},
    {kCommonRequiredClass, "VantoEngine", "BitStream", nullptr, &CommonScriptingClasses::bitStream, nullptr},
    {kCommonOptionalClass, "VantoEngine", "BoneWeight", nullptr, &CommonScriptingClasses::boneWeight, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Bounds", nullptr, &CommonScriptingClasses::bounds, nullptr},
    {kCommonOptionalClass, "VantoEngine", "CacheIndex", nullptr, &CommonScriptingClasses::cacheIndex, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Camera", nullptr, &CommonScriptingClasses::camera, nullptr},
    {kCommonRequiredMethod, "VantoEngine", "Camera", "FireOnPostRender", nullptr,
     &CommonScriptingClasses::cameraFireOnPostRender},
    {kCommonRequiredMethod, "VantoEngine", "Camera", "FireOnPreCull", nullptr,
     &CommonScriptingClasses::cameraFireOnPreCull},
    {kCommonRequiredMethod, "VantoEngine", "Camera", "FireOnPreRender", nullptr,
     &CommonScriptingClasses::cameraFireOnPreRender},
    {kCommonOptionalClass, "VantoEngine", "Color", nullptr, &CommonScriptingClasses::color, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Color32", nullptr, &CommonScriptingClasses::color32, nullptr},
    {kCommonRequiredClass, "VantoEngine", "Component", nullptr, &CommonScriptingClasses::component, nullptr},
    {kCommonRequiredClass, "VantoEngine", "Coroutine", nullptr, &CommonScriptingClasses::coroutine, nullptr},
    {kCommonRequiredMethod, "VantoEngine", "CullingGroup", "SendEvents", nullptr,
     &CommonScriptingClasses::cullingGroupSendEvents},
    {kCommonOptionalClass, "VantoEngine", "DefaultExecutionOrder", nullptr,
     &CommonScriptingClasses::defaultExecutionOrder, nullptr},
    {kCommonOptionalClass, "VantoEngine", "DiagnosticSwitch", nullptr, &CommonScriptingClasses::diagnosticSwitch,
     nullptr},
    {kCommonOptionalMethod, "VantoEngine", "DiagnosticSwitch", "AppendDiagnosticSwitchToList", nullptr,
     &CommonScriptingClasses::diagnosticSwitchAppendDiagnosticSwitchToList},
    {kCommonOptionalClass, "VantoEngine", "Display", nullptr, &CommonScriptingClasses::display, nullptr},
    {kCommonRequiredMethod, "VantoEngine", "Display", "FireDisplaysUpdated", nullptr,
     &CommonScriptingClasses::displayFireDisplaysUpdated},
    {kCommonRequiredMethod, "VantoEngine", "Display", "RecreateDisplayList", nullptr,
     &CommonScriptingClasses::displayRecreateDisplayList},
    {kCommonOptionalMethod, "VantoEngine", "EnumInfo", "CreateEnumInfoFromNativeEnum", nullptr,
     &CommonScriptingClasses::enumInfoCreateEnumInfoFromNativeEnum},
    {kCommonRequiredClass, "VantoEngine.Experimental.Director", "GenericMixerPlayable", nullptr,
     &CommonScriptingClasses::genericMixerPlayable, nullptr},
    {kCommonOptionalClass, "VantoEngine.Experimental.Director", "Playable", nullptr, &CommonScriptingClasses::playable,
     nullptr},
    {kCommonRequiredClass, "VantoEngine.Experimental.Director", "ScriptPlayable", nullptr,
     &CommonScriptingClasses::scriptPlayable, nullptr},
    {kCommonRequiredClass, "VantoEngine", "Gradient", nullptr, &CommonScriptingClasses::gradient, nullptr},
    {kCommonOptionalClass, "VantoEngine", "GradientAlphaKey", nullptr, &CommonScriptingClasses::gradientAlphaKey,
     nullptr},
    {kCommonOptionalClass, "VantoEngine", "GradientColorKey", nullptr, &CommonScriptingClasses::gradientColorKey,
     nullptr},
    {kCommonOptionalClass, "VantoEngine", "HideInInspector", nullptr, &CommonScriptingClasses::hideInInspector,
     nullptr},
    {kCommonRequiredClass, "VantoEngine", "HostData", nullptr, &CommonScriptingClasses::hostData, nullptr},
    {kCommonOptionalClass, "VantoEngine", "ImageEffectOpaque", nullptr, &CommonScriptingClasses::imageEffectOpaque,
     nullptr},
    {kCommonOptionalClass, "VantoEngine", "ImageEffectTransformsToLDR", nullptr,
     &CommonScriptingClasses::imageEffectTransformsToLDR, nullptr},
    {kCommonRequiredClass, "VantoEngine.iOS", "LocalNotification", nullptr, &CommonScriptingClasses::localNotification,
     nullptr},
    {kCommonOptionalClass, "VantoEngine.iOS", "OnDemandResourcesRequest", nullptr,
     &CommonScriptingClasses::onDemandResourcesRequest, nullptr},
    {kCommonRequiredClass, "VantoEngine.iOS", "RemoteNotification", nullptr,
     &CommonScriptingClasses::remoteNotification, nullptr},
    {kCommonRequiredClass, "VantoEngine", "ISerializationCallbackReceiver", nullptr,
     &CommonScriptingClasses::iSerializationCallbackReceiver, nullptr},
    {kCommonOptionalMethod, "VantoEngine", "ISerializationCallbackReceiver", "OnAfterDeserialize", nullptr,
     &CommonScriptingClasses::iSerializationCallbackReceiverOnAfterDeserialize},
    {kCommonOptionalMethod, "VantoEngine", "ISerializationCallbackReceiver", "OnBeforeSerialize", nullptr,
     &CommonScriptingClasses::iSerializationCallbackReceiverOnBeforeSerialize},
    {kCommonRequiredClass, "VantoEngine", "Keyframe", nullptr, &CommonScriptingClasses::keyframe, nullptr},
    {kCommonOptionalClass, "VantoEngine", "LayerMask", nullptr, &CommonScriptingClasses::layerMask, nullptr},
    {kCommonOptionalClass, "VantoEngine", "LightmapData", nullptr, &CommonScriptingClasses::lightmapData, nullptr},
    {kCommonOptionalClass, "VantoEngine", "LOD", nullptr, &CommonScriptingClasses::lod, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Matrix4x4", nullptr, &CommonScriptingClasses::matrix4x4, nullptr},
    {kCommonRequiredClass, "VantoEngine", "NovaBehaviour", nullptr, &CommonScriptingClasses::novaBehaviour, nullptr},
    {kCommonRequiredClass, "VantoEngine", "NetworkMessageInfo", nullptr, &CommonScriptingClasses::networkMessageInfo,
     nullptr},
    {kCommonRequiredClass, "VantoEngine", "NetworkPlayer", nullptr, &CommonScriptingClasses::networkPlayer, nullptr},
    {kCommonRequiredClass, "VantoEngine", "NetworkViewID", nullptr, &CommonScriptingClasses::networkViewID, nullptr},
    {kCommonRequiredClass, "VantoEngine", "Object", nullptr, &CommonScriptingClasses::object, nullptr},
    {kCommonRequiredClass, "VantoEngine", "PreferBinarySerialization", nullptr,
     &CommonScriptingClasses::preferBinarySerialization, nullptr},
    {kCommonOptionalClass, "VantoEngine", "ProceduralPropertyDescription", nullptr,
     &CommonScriptingClasses::proceduralPropertyDescription, nullptr},
    {kCommonOptionalClass, "VantoEngine.Profiling", "Sampler", nullptr, &CommonScriptingClasses::sampler, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Quaternion", nullptr, &CommonScriptingClasses::quaternion, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Rect", nullptr, &CommonScriptingClasses::rect, nullptr},
    {kCommonOptionalClass, "VantoEngine", "RectOffset", nullptr, &CommonScriptingClasses::rectOffset, nullptr},
    {kCommonRequiredMethod, "VantoEngine", "RectTransform", "SendReapplyDrivenProperties", nullptr,
     &CommonScriptingClasses::rectTransformSendReapplyDrivenProperties},
    {kCommonOptionalClass, "VantoEngine.Rendering", "CommandBuffer", nullptr, &CommonScriptingClasses::commandBuffer,
     nullptr},
    {kCommonOptionalClass, "VantoEngine.Rendering", "GraphicsDeviceType", nullptr,
     &CommonScriptingClasses::graphicsDeviceType, nullptr},
    {kCommonOptionalClass, "VantoEngine.Rendering", "ReflectionProbeBlendInfo", nullptr,
     &CommonScriptingClasses::reflectionProbeBlendInfo, nullptr},
    {kCommonOptionalClass, "VantoEngine.Rendering", "SphericalHarmonicsL2", nullptr,
     &CommonScriptingClasses::sphericalHarmonicsL2, nullptr},
    {kCommonOptionalClass, "VantoEngine", "RenderTexture", nullptr, &CommonScriptingClasses::renderTexture, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Resolution", nullptr, &CommonScriptingClasses::resolution, nullptr},
    {kCommonRequiredClass, "VantoEngine", "ResourceRequest", nullptr, &CommonScriptingClasses::resourceRequest,
     nullptr},
    {kCommonRequiredClass, "VantoEngine", "RPC", nullptr, &CommonScriptingClasses::rpc, nullptr},
    {kCommonRequiredClass, "VantoEngine.SceneManagement", "SceneManager", nullptr,
     &CommonScriptingClasses::sceneManager, nullptr},
    {kCommonRequiredMethod, "VantoEngine.SceneManagement", "SceneManager", "Internal_ActiveSceneChanged", nullptr,
     &CommonScriptingClasses::sceneManagerInternalActiveSceneChanged},
    {kCommonRequiredMethod, "VantoEngine.SceneManagement", "SceneManager", "Internal_SceneLoaded", nullptr,
     &CommonScriptingClasses::sceneManagerInternalSceneLoaded},
    {kCommonRequiredMethod, "VantoEngine.SceneManagement", "SceneManager", "Internal_SceneUnloaded", nullptr,
     &CommonScriptingClasses::sceneManagerInternalSceneUnloaded},
    {kCommonRequiredClass, "VantoEngine", "ScriptableObject", nullptr, &CommonScriptingClasses::scriptableObject,
     nullptr},
    {kCommonRequiredMethod, "VantoEngine", "SendMouseEvents", "DoSendMouseEvents", nullptr,
     &CommonScriptingClasses::sendMouseEventsDoSendMouseEvents},
    {kCommonRequiredMethod, "VantoEngine", "SendMouseEvents", "SetMouseMoved", nullptr,
     &CommonScriptingClasses::sendMouseEventsSetMouseMoved},
    {kCommonRequiredClass, "VantoEngine.Serialization", "FormerlySerializedAsAttribute", nullptr,
     &CommonScriptingClasses::formerlySerializedAsAttribute, nullptr},
    {kCommonRequiredClass, "VantoEngine", "SerializeField", nullptr, &CommonScriptingClasses::serializeField, nullptr},
    {kCommonRequiredClass, "VantoEngine", "SerializePrivateVariables", nullptr,
     &CommonScriptingClasses::serializePrivateVariables, nullptr},
    {kCommonRequiredClass, "VantoEngine", "SetupCoroutine", nullptr, &CommonScriptingClasses::setupCoroutine, nullptr},
    {kCommonRequiredMethod, "VantoEngine", "SetupCoroutine", "InvokeMember", nullptr,
     &CommonScriptingClasses::setupCoroutineInvokeMember},
    {kCommonRequiredMethod, "VantoEngine", "SetupCoroutine", "InvokeMoveNext", nullptr,
     &CommonScriptingClasses::setupCoroutineInvokeMoveNext},
    {kCommonRequiredClass, "VantoEngine", "SharedBetweenAnimatorsAttribute", nullptr,
     &CommonScriptingClasses::sharedBetweenAnimatorsAttribute, nullptr},
    {kCommonRequiredClass, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", nullptr,
     &CommonScriptingClasses::gameCenterPlatform, nullptr},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "AchievementCallbackWrapper", nullptr, &CommonScriptingClasses::gameCenterPlatformAchievementCallbackWrapper},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "AuthenticateCallbackWrapper", nullptr, &CommonScriptingClasses::gameCenterPlatformAuthenticateCallbackWrapper},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "ClearAchievementDescriptions", nullptr, &CommonScriptingClasses::gameCenterPlatformClearAchievementDescriptions},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ClearFriends", nullptr,
     &CommonScriptingClasses::gameCenterPlatformClearFriends},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ClearUsers", nullptr,
     &CommonScriptingClasses::gameCenterPlatformClearUsers},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "LeaderboardCallbackWrapper", nullptr, &CommonScriptingClasses::gameCenterPlatformLeaderboardCallbackWrapper},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "PopulateLocalUser",
     nullptr, &CommonScriptingClasses::gameCenterPlatformPopulateLocalUser},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ProgressCallbackWrapper",
     nullptr, &CommonScriptingClasses::gameCenterPlatformProgressCallbackWrapper},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SafeSetUserImage", nullptr,
     &CommonScriptingClasses::gameCenterPlatformSafeSetUserImage},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "ScoreCallbackWrapper",
     nullptr, &CommonScriptingClasses::gameCenterPlatformScoreCallbackWrapper},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "ScoreLoaderCallbackWrapper", nullptr, &CommonScriptingClasses::gameCenterPlatformScoreLoaderCallbackWrapper},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetAchievementDescription",
     nullptr, &CommonScriptingClasses::gameCenterPlatformSetAchievementDescription},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "SetAchievementDescriptionImage", nullptr,
     &CommonScriptingClasses::gameCenterPlatformSetAchievementDescriptionImage},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetFriendImage", nullptr,
     &CommonScriptingClasses::gameCenterPlatformSetFriendImage},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetFriends", nullptr,
     &CommonScriptingClasses::gameCenterPlatformSetFriends},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetUser", nullptr,
     &CommonScriptingClasses::gameCenterPlatformSetUser},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", "SetUserImage", nullptr,
     &CommonScriptingClasses::gameCenterPlatformSetUserImage},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "TriggerAchievementDescriptionCallback", nullptr,
     &CommonScriptingClasses::gameCenterPlatformTriggerAchievementDescriptionCallback},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "TriggerFriendsCallbackWrapper", nullptr,
     &CommonScriptingClasses::gameCenterPlatformTriggerFriendsCallbackWrapper},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "TriggerResetAchievementCallback", nullptr,
     &CommonScriptingClasses::gameCenterPlatformTriggerResetAchievementCallback},
    {kCommonRequiredMethod, "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
     "TriggerUsersCallbackWrapper", nullptr, &CommonScriptingClasses::gameCenterPlatformTriggerUsersCallbackWrapper},
    {kCommonRequiredClass, "VantoEngine.SocialPlatforms.GameCenter", "GcAchievementData", nullptr,
     &CommonScriptingClasses::gcAchievementData, nullptr},
    {kCommonRequiredClass, "VantoEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", nullptr,
     &CommonScriptingClasses::gcAchievementDescriptionData, nullptr},
    {kCommonRequiredClass, "VantoEngine.SocialPlatforms.GameCenter", "GcScoreData", nullptr,
     &CommonScriptingClasses::gcScoreData, nullptr},
    {kCommonRequiredClass, "VantoEngine.SocialPlatforms.GameCenter", "GcUserProfileData", nullptr,
     &CommonScriptingClasses::gcUserProfileData, nullptr},
    {kCommonRequiredMethod, "VantoEngine", "StackTraceUtility", "ExtractStackTrace", nullptr,
     &CommonScriptingClasses::stackTraceUtilityExtractStackTrace},
    {kCommonRequiredMethod, "VantoEngine", "StackTraceUtility", "PostprocessStacktrace", nullptr,
     &CommonScriptingClasses::stackTraceUtilityPostprocessStacktrace},
    {kCommonRequiredMethod, "VantoEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal", nullptr,
     &CommonScriptingClasses::stackTraceUtilityExtractStringFromExceptionInternal},
    {kCommonRequiredMethod, "VantoEngine", "StackTraceUtility", "SetProjectFolder", nullptr,
     &CommonScriptingClasses::stackTraceUtilitySetProjectFolder},
    {kCommonRequiredClass, "VantoEngine", "StateMachineBehaviour", nullptr,
     &CommonScriptingClasses::stateMachineBehaviour, nullptr},
    {kCommonRequiredMethod, "VantoEngine", "UnhandledExceptionHandler", "RegisterUECatcher", nullptr,
     &CommonScriptingClasses::unhandledExceptionHandlerRegisterUECatcher},
    {kCommonRequiredClass, "VantoEngine", "VantoException", nullptr, &CommonScriptingClasses::vantoException, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Vector2", nullptr, &CommonScriptingClasses::vector2, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Vector3", nullptr, &CommonScriptingClasses::vector3, nullptr},
    {kCommonOptionalClass, "VantoEngine", "Vector4", nullptr, &CommonScriptingClasses::vector4, nullptr},
    {kCommonRequiredClass, "VantoEngine", "WaitForEndOfFrame", nullptr, &CommonScriptingClasses::waitForEndOfFrame,
     nullptr},
    {kCommonRequiredClass, "VantoEngine", "WaitForFixedUpdate", nullptr, &CommonScriptingClasses::waitForFixedUpdate,
     nullptr},
    {kCommonRequiredClass, "VantoEngine", "WaitForSeconds", nullptr, &CommonScriptingClasses::waitForSeconds, nullptr},
    {kCommonOptionalClass, "VantoEngine", "WWW", nullptr, &CommonScriptingClasses::www, nullptr},
};
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 129);

CommonScriptingClasses* s_CommonScriptingClasses = nullptr;

void ResolveEntry(CommonScriptingClasses& table, const CommonScriptingEntry& entry)
{
    switch (entry.kind)
    {
    case kCommonOptionalClass:
        table.*entry.classSlot = FindScriptingClass(kCommonScriptingAssembly, entry.nameSpace, entry.className);
        break;
    case kCommonRequiredClass:
        table.*entry.classSlot = RequireScriptingClass(kCommonScriptingAssembly, entry.nameSpace, entry.className);
        break;
    case kCommonOptionalMethod:
        table.*entry.methodSlot =
            FindScriptingMethod(kCommonScriptingAssembly, entry.nameSpace, entry.className, entry.methodName);
        break;
    case kCommonRequiredMethod:
        table.*entry.methodSlot =
            RequireScriptingMethod(kCommonScriptingAssembly, entry.nameSpace, entry.className, entry.methodName);
        break;
    }
}
} // namespace

const CommonScriptingEntry* GetCommonScriptingEntries(size_t& count)
{
    count = sizeof(kEntries) / sizeof(kEntries[0]);
    return kEntries;
}

CommonScriptingClasses* CommonScriptingClasses::GetOrCreate()
{
    if (s_CommonScriptingClasses == nullptr)
    {
        Create();
        RegisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
    }
    return s_CommonScriptingClasses;
}

void CommonScriptingClasses::Create()
{
    // A rebuild without an unload in between replaces the old table.
    Destroy();
    CommonScriptingClasses* table = VANTO_NEW(CommonScriptingClasses, kMemScriptManager)();
    // Lookups made while the table is built already see it.
    s_CommonScriptingClasses = table;
    for (const CommonScriptingEntry& entry : kEntries)
        ResolveEntry(*table, entry);
}

void CommonScriptingClasses::Destroy()
{
    VantoDelete(s_CommonScriptingClasses, kMemScriptManager);
    s_CommonScriptingClasses = nullptr;
}

CommonScriptingClasses* GetCommonScriptingClasses()
{
    return CommonScriptingClasses::GetOrCreate();
}
