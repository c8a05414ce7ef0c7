#pragma once

// The managed classes and methods of the engine assembly "VantoEngine.dll" that native code calls
// (coroutine stepping, scene and camera callbacks, serialization callbacks, stack traces, mouse
// events, ...), resolved once by name so that no hot path looks a name up. Built on first use and
// again after every managed-domain load, destroyed before every unload; built on the main thread,
// read from any thread afterwards. Callers test an entry before use: a missing name leaves it null.

#include <cstddef>

#include "Runtime/Scripting/ScriptingObject.h"

struct CommonScriptingClasses
{
    // Entries in table order; class entries hold the class, method entries the method with the
    // instance flag of the lookup.
    ScriptingClass* androidJNIHelperPrivate = nullptr;
    ScriptingClass* androidJNIHelper = nullptr;
    ScriptingClass* animationCurve = nullptr;
    ScriptingClass* animator = nullptr;
    ScriptingMethod applicationCallLogCallback;
    ScriptingClass* assemblyIsEditorAssembly = nullptr;
    ScriptingClass* assetBundleCreateRequest = nullptr;
    ScriptingClass* assetBundleRequest = nullptr;
    ScriptingClass* asyncOperation = nullptr;
    ScriptingMethod attributeHelperEngineCheckIsEditorScript;
    ScriptingMethod attributeHelperEngineGetDefaultExecutionOrderFor;
    ScriptingMethod attributeHelperEngineGetParentTypeDisallowingMultipleInclusion;
    ScriptingMethod attributeHelperEngineGetRequiredComponents;
    ScriptingMethod audioSettingsInvokeOnAudioConfigurationChanged;
    ScriptingClass* bitStream = nullptr;
    ScriptingClass* boneWeight = nullptr;
    ScriptingClass* bounds = nullptr;
    ScriptingClass* cacheIndex = nullptr;
    ScriptingClass* camera = nullptr;
    ScriptingMethod cameraFireOnPostRender;
    ScriptingMethod cameraFireOnPreCull;
    ScriptingMethod cameraFireOnPreRender;
    ScriptingClass* color = nullptr;
    ScriptingClass* color32 = nullptr;
    ScriptingClass* component = nullptr;
    ScriptingClass* coroutine = nullptr;
    ScriptingMethod cullingGroupSendEvents;
    ScriptingClass* defaultExecutionOrder = nullptr;
    ScriptingClass* diagnosticSwitch = nullptr;
    ScriptingMethod diagnosticSwitchAppendDiagnosticSwitchToList;
    ScriptingClass* display = nullptr;
    ScriptingMethod displayFireDisplaysUpdated;
    ScriptingMethod displayRecreateDisplayList;
    ScriptingMethod enumInfoCreateEnumInfoFromNativeEnum;
    ScriptingClass* genericMixerPlayable = nullptr;
    ScriptingClass* playable = nullptr;
    ScriptingClass* scriptPlayable = nullptr;
    ScriptingClass* gradient = nullptr;
    ScriptingClass* gradientAlphaKey = nullptr;
    ScriptingClass* gradientColorKey = nullptr;
    ScriptingClass* hideInInspector = nullptr;
    ScriptingClass* hostData = nullptr;
    ScriptingClass* imageEffectOpaque = nullptr;
    ScriptingClass* imageEffectTransformsToLDR = nullptr;
    ScriptingClass* localNotification = nullptr;
    ScriptingClass* onDemandResourcesRequest = nullptr;
    ScriptingClass* remoteNotification = nullptr;
    ScriptingClass* iSerializationCallbackReceiver = nullptr;
    ScriptingMethod iSerializationCallbackReceiverOnAfterDeserialize;
    ScriptingMethod iSerializationCallbackReceiverOnBeforeSerialize;
    ScriptingClass* keyframe = nullptr;
    ScriptingClass* layerMask = nullptr;
    ScriptingClass* lightmapData = nullptr;
    ScriptingClass* lod = nullptr;
    ScriptingClass* matrix4x4 = nullptr;
    ScriptingClass* novaBehaviour = nullptr;
    ScriptingClass* networkMessageInfo = nullptr;
    ScriptingClass* networkPlayer = nullptr;
    ScriptingClass* networkViewID = nullptr;
    ScriptingClass* object = nullptr;
    ScriptingClass* preferBinarySerialization = nullptr;
    ScriptingClass* proceduralPropertyDescription = nullptr;
    ScriptingClass* sampler = nullptr;
    ScriptingClass* quaternion = nullptr;
    ScriptingClass* rect = nullptr;
    ScriptingClass* rectOffset = nullptr;
    ScriptingMethod rectTransformSendReapplyDrivenProperties;
    ScriptingClass* commandBuffer = nullptr;
    ScriptingClass* graphicsDeviceType = nullptr;
    ScriptingClass* reflectionProbeBlendInfo = nullptr;
    ScriptingClass* sphericalHarmonicsL2 = nullptr;
    ScriptingClass* renderTexture = nullptr;
    ScriptingClass* resolution = nullptr;
    ScriptingClass* resourceRequest = nullptr;
    ScriptingClass* rpc = nullptr;
    ScriptingClass* sceneManager = nullptr;
    ScriptingMethod sceneManagerInternalActiveSceneChanged;
    ScriptingMethod sceneManagerInternalSceneLoaded;
    ScriptingMethod sceneManagerInternalSceneUnloaded;
    ScriptingClass* scriptableObject = nullptr;
    ScriptingMethod sendMouseEventsDoSendMouseEvents;
    ScriptingMethod sendMouseEventsSetMouseMoved;
    ScriptingClass* formerlySerializedAsAttribute = nullptr;
    ScriptingClass* serializeField = nullptr;
    ScriptingClass* serializePrivateVariables = nullptr;
    ScriptingClass* setupCoroutine = nullptr;
    ScriptingMethod setupCoroutineInvokeMember;
    ScriptingMethod setupCoroutineInvokeMoveNext;
    ScriptingClass* sharedBetweenAnimatorsAttribute = nullptr;
    ScriptingClass* gameCenterPlatform = nullptr;
    ScriptingMethod gameCenterPlatformAchievementCallbackWrapper;
    ScriptingMethod gameCenterPlatformAuthenticateCallbackWrapper;
    ScriptingMethod gameCenterPlatformClearAchievementDescriptions;
    ScriptingMethod gameCenterPlatformClearFriends;
    ScriptingMethod gameCenterPlatformClearUsers;
    ScriptingMethod gameCenterPlatformLeaderboardCallbackWrapper;
    ScriptingMethod gameCenterPlatformPopulateLocalUser;
    ScriptingMethod gameCenterPlatformProgressCallbackWrapper;
    ScriptingMethod gameCenterPlatformSafeSetUserImage;
    ScriptingMethod gameCenterPlatformScoreCallbackWrapper;
    ScriptingMethod gameCenterPlatformScoreLoaderCallbackWrapper;
    ScriptingMethod gameCenterPlatformSetAchievementDescription;
    ScriptingMethod gameCenterPlatformSetAchievementDescriptionImage;
    ScriptingMethod gameCenterPlatformSetFriendImage;
    ScriptingMethod gameCenterPlatformSetFriends;
    ScriptingMethod gameCenterPlatformSetUser;
    ScriptingMethod gameCenterPlatformSetUserImage;
    ScriptingMethod gameCenterPlatformTriggerAchievementDescriptionCallback;
    ScriptingMethod gameCenterPlatformTriggerFriendsCallbackWrapper;
    ScriptingMethod gameCenterPlatformTriggerResetAchievementCallback;
    ScriptingMethod gameCenterPlatformTriggerUsersCallbackWrapper;
    ScriptingClass* gcAchievementData = nullptr;
    ScriptingClass* gcAchievementDescriptionData = nullptr;
    ScriptingClass* gcScoreData = nullptr;
    ScriptingClass* gcUserProfileData = nullptr;
    ScriptingMethod stackTraceUtilityExtractStackTrace;
    ScriptingMethod stackTraceUtilityPostprocessStacktrace;
    ScriptingMethod stackTraceUtilityExtractStringFromExceptionInternal;
    ScriptingMethod stackTraceUtilitySetProjectFolder;
    ScriptingClass* stateMachineBehaviour = nullptr;
    ScriptingMethod unhandledExceptionHandlerRegisterUECatcher;
    ScriptingClass* vantoException = nullptr;
    ScriptingClass* vector2 = nullptr;
    ScriptingClass* vector3 = nullptr;
    ScriptingClass* vector4 = nullptr;
    ScriptingClass* waitForEndOfFrame = nullptr;
    ScriptingClass* waitForFixedUpdate = nullptr;
    ScriptingClass* waitForSeconds = nullptr;
    ScriptingClass* www = nullptr;

    // Builds the table (when none exists) and registers its rebuild around domain reloads.
    static CommonScriptingClasses* GetOrCreate();
    // Allocates the table, makes it the global one, then resolves every name in table order;
    // missing required names are reported as errors.
    static void Create();
    // Frees the table and clears the global.
    static void Destroy();
};

// The table, built on first use.
CommonScriptingClasses* GetCommonScriptingClasses();

// How one entry is looked up.
enum CommonScriptingEntryKind
{
    kCommonOptionalClass,  // FindScriptingClass, nothing reported
    kCommonRequiredClass,  // RequireScriptingClass
    kCommonOptionalMethod, // FindScriptingMethod, any parameter count
    kCommonRequiredMethod, // RequireScriptingMethod, any parameter count
};
struct CommonScriptingEntry
{
    CommonScriptingEntryKind kind;
    const char* nameSpace;
    const char* className;
    const char* methodName; // null for class entries
    ScriptingClass* CommonScriptingClasses::*classSlot;
    ScriptingMethod CommonScriptingClasses::*methodSlot;
};
// The entries in table order, all of the assembly kCommonScriptingAssembly.
const CommonScriptingEntry* GetCommonScriptingEntries(size_t& count);
constexpr const char* kCommonScriptingAssembly = "VantoEngine.dll";
