/*
 * Looks up managed classes and methods by name and keeps their handles in one table per module,
 * each held by a file-level pointer that is null while no table exists. A getter returns the
 * standing table, or runs the module's init function, which allocates, publishes and fills it, and
 * then registers init and release so that domain reloads drive the same two functions. Release
 * frees the table and nulls the pointer, so the next getter call builds again. Nothing here takes
 * a lock, so getters, init and release must run on one thread.
 */
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"

#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"

namespace
{
constexpr const char kAssembly[] = "VantoEngine.dll";
constexpr const char kDirectorNamespace[] = "VantoEngine.Experimental.Director";

Physics2DScriptingClasses* s_Physics2DClasses = nullptr;
AudioScriptingClasses* s_AudioClasses = nullptr;
AnimationScriptingClasses* s_AnimationClasses = nullptr;

ScriptingClass* Find(const char* name, const char* nameSpace = kEngineNamespace)
{
    return FindScriptingClass(kAssembly, nameSpace, name);
}
// Choosing this over Find decides whether a missing class is reported; in both cases the init
// functions store the result without testing it.
ScriptingClass* Require(const char* name, const char* nameSpace = kEngineNamespace)
{
    return RequireScriptingClass(kAssembly, nameSpace, name);
}
// The namespace is fixed, so a method of a class in kDirectorNamespace cannot be looked up through
// this helper.
ScriptingMethod RequireMethod(const char* className, const char* method)
{
    return RequireScriptingMethod(kAssembly, kEngineNamespace, className, method);
}

// Takes the pointer by reference so that the module's own global is cleared, not a copy; GetTable
// would otherwise hand out the freed table.
template <class Table> void FreeTable(Table*& global)
{
    VantoDelete(global, kMemScriptManager);
    global = nullptr;
}
// Made zeroed and published before the lookups, as a reload expects of the global. A table still there (a
// domain loaded with no unload before it) goes first: its handles belong to the old domain.
template <class Table> Table* NewTable(Table*& global)
{
    FreeTable(global);
    global = new (NewWithLabel(sizeof(Table), kMemScriptManager, 16, "", __LINE__)) Table();
    return global;
}

// Built here, the table is rebuilt after every domain load and freed before every unload.
template <class Table> const Table* GetTable(Table*& global, void (*init)(), void (*release)())
{
    if (global != nullptr)
        return global;
    init();
    // Reached only when no table stood, so further getter calls do not register again while one
    // exists. The callbacks take no arguments, so the global is their only link to the table.
    RegisterScriptingReloadCallbacks(init, release);
    return global;
}
} // namespace

void InitPhysics2DScriptingClasses()
{
    Physics2DScriptingClasses* table = NewTable(s_Physics2DClasses);
    table->collision2D = Require("Collision2D");
    table->contactPoint2D = Find("ContactPoint2D");
    table->physics2DRaycast = RequireMethod("Physics2D", "Raycast");
    table->physics2DGetRayIntersectionAll = RequireMethod("Physics2D", "GetRayIntersectionAll");
    table->raycastHit2D = Find("RaycastHit2D");
}

void InitAudioScriptingClasses()
{
    AudioScriptingClasses* table = NewTable(s_AudioClasses);
    table->audioClipInvokePCMReaderCallback = RequireMethod("AudioClip", "InvokePCMReaderCallback_Internal");
    table->audioClipInvokePCMSetPositionCallback = RequireMethod("AudioClip", "InvokePCMSetPositionCallback_Internal");
    table->audioSettingsInvokeOnAudioConfigurationChanged =
        RequireMethod("AudioSettings", "InvokeOnAudioConfigurationChanged");
    table->webCamDevice = Find("WebCamDevice");
}

void InitAnimationScriptingClasses()
{
    AnimationScriptingClasses* table = NewTable(s_AnimationClasses);
    table->animationEvent = Require("AnimationEvent");
    table->animationState = Find("AnimationState");
    table->animator = Find("Animator");
    table->animatorClipInfo = Find("AnimatorClipInfo");
    table->animatorControllerParameter = Find("AnimatorControllerParameter");
    table->animatorStateInfo = Require("AnimatorStateInfo");
    table->animatorTransitionInfo = Require("AnimatorTransitionInfo");
    // The seven playable lookups pass their namespace explicitly; with the default argument they
    // would be searched for in kEngineNamespace.
    table->animationClipPlayable = Find("AnimationClipPlayable", kDirectorNamespace);
    table->animationLayerMixerPlayable = Find("AnimationLayerMixerPlayable", kDirectorNamespace);
    table->animationMixerPlayable = Find("AnimationMixerPlayable", kDirectorNamespace);
    table->animationOffsetPlayable = Find("AnimationOffsetPlayable", kDirectorNamespace);
    table->animationPlayable = Find("AnimationPlayable", kDirectorNamespace);
    table->animatorControllerPlayable = Find("AnimatorControllerPlayable", kDirectorNamespace);
    table->customAnimationPlayable = Require("CustomAnimationPlayable", kDirectorNamespace);
    // These two use the default kEngineNamespace again.
    table->humanBone = Require("HumanBone");
    table->skeletonBone = Require("SkeletonBone");
}

void ReleasePhysics2DScriptingClasses()
{
    FreeTable(s_Physics2DClasses);
}

void ReleaseAudioScriptingClasses()
{
    FreeTable(s_AudioClasses);
}

void ReleaseAnimationScriptingClasses()
{
    FreeTable(s_AnimationClasses);
}

// The pointer lasts until the next release or rebuild, which frees the table, so fetch it again
// after a domain reload instead of keeping it. The same holds for the two getters below.
const Physics2DScriptingClasses* GetPhysics2DScriptingClasses()
{
    return GetTable(s_Physics2DClasses, &InitPhysics2DScriptingClasses, &ReleasePhysics2DScriptingClasses);
}

const AudioScriptingClasses* GetAudioScriptingClasses()
{
    return GetTable(s_AudioClasses, &InitAudioScriptingClasses, &ReleaseAudioScriptingClasses);
}

const AnimationScriptingClasses* GetAnimationScriptingClasses()
{
    return GetTable(s_AnimationClasses, &InitAnimationScriptingClasses, &ReleaseAnimationScriptingClasses);
}

Object* GetNativeObjectOrThrow(const ScriptingObject* object)
{
    return RequireNativeObject<Object>(object);
}
