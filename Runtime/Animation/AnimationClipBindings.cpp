// The natives of VantoEngine.AnimationClip.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
float AnimationClip_get_length(ScriptingObject* self)
{
    // The cast is unchecked, so self must wrap an AnimationClip. The length is the range's end:
    // keys from 1 to 3 give 3, not 2.
    return static_cast<AnimationClip*>(GetNativeObjectOrThrow(self))->GetLength();
}

// Names here must match the managed declarations.
const InternalCallEntry kAnimationClipCalls[] = {
    {"get_length", reinterpret_cast<const void*>(&AnimationClip_get_length)},
};
const InternalCallRegistrar s_AnimationClipCalls("VantoEngine.AnimationClip", kAnimationClipCalls);
} // namespace
