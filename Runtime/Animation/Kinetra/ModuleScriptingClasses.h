#pragma once

// The managed classes and methods of "VantoEngine.dll" that the 2D physics, audio and animation modules
// call or create, one table per module. A table is built on first use and whenever the managed domain has
// loaded again, and freed before every unload, so its handles never outlive their classes. A name the
// assembly lacks leaves its entry empty (reported only for the required ones); callers test entries.
// Main thread only.

#include "Runtime/Scripting/ScriptingObject.h"

class Object;

struct Physics2DScriptingClasses
{
    ScriptingClass* collision2D = nullptr;
    ScriptingClass* contactPoint2D = nullptr;
    ScriptingMethod physics2DRaycast;
    ScriptingMethod physics2DGetRayIntersectionAll;
    ScriptingClass* raycastHit2D = nullptr;
};

struct AudioScriptingClasses
{
    ScriptingMethod audioClipInvokePCMReaderCallback;
    ScriptingMethod audioClipInvokePCMSetPositionCallback;
    ScriptingMethod audioSettingsInvokeOnAudioConfigurationChanged;
    ScriptingClass* webCamDevice = nullptr;
};

struct AnimationScriptingClasses
{
    ScriptingClass* animationEvent = nullptr;
    ScriptingClass* animationState = nullptr;
    ScriptingClass* animator = nullptr;
    ScriptingClass* animatorClipInfo = nullptr;
    ScriptingClass* animatorControllerParameter = nullptr;
    ScriptingClass* animatorStateInfo = nullptr;
    ScriptingClass* animatorTransitionInfo = nullptr;
    // VantoEngine.Experimental.Director
    ScriptingClass* animationClipPlayable = nullptr;
    ScriptingClass* animationLayerMixerPlayable = nullptr;
    ScriptingClass* animationMixerPlayable = nullptr;
    ScriptingClass* animationOffsetPlayable = nullptr;
    ScriptingClass* animationPlayable = nullptr;
    ScriptingClass* animatorControllerPlayable = nullptr;
    ScriptingClass* customAnimationPlayable = nullptr;
    ScriptingClass* humanBone = nullptr;
    ScriptingClass* skeletonBone = nullptr;
};

// The module's table, built on first use.
const Physics2DScriptingClasses* GetPhysics2DScriptingClasses();
const AudioScriptingClasses* GetAudioScriptingClasses();
const AnimationScriptingClasses* GetAnimationScriptingClasses();

// Allocate the table, make it the module's, then look every name up in table order.
void InitPhysics2DScriptingClasses();
void InitAudioScriptingClasses();
void InitAnimationScriptingClasses();
// Free the table; the module has none until the next use or domain load.
void ReleasePhysics2DScriptingClasses();
void ReleaseAudioScriptingClasses();
void ReleaseAnimationScriptingClasses();

// The engine object of a scripting object; a null object, or one whose engine object is gone, raises the
// scripting runtime's null-reference exception and does not return.
Object* GetNativeObjectOrThrow(const ScriptingObject* object);
