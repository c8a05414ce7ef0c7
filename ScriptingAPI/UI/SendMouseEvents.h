#pragma once

// VantoEngine.SendMouseEvents: turns the pointer (mouse button 0 and the mouse position) into messages
// to the scene objects under it, found through every camera for three kinds of target: GUI elements
// (through each camera's GUI layer), 3D colliders and 2D colliders. Behaviours receive the messages by
// name, so a script reacts to the pointer by implementing a method of one of these names.

#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class SendMouseEvents final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SendMouseEvents)
public:
    // The messages, sent without argument and without requiring a receiver. The game's behaviours
    // implement methods of these names.
    static constexpr const char* kMouseDownMessage = "OnMouseDown";             // pressed over it this frame
    static constexpr const char* kMouseDragMessage = "OnMouseDrag";             // each held frame after a press on it
    static constexpr const char* kMouseUpAsButtonMessage = "OnMouseUpAsButton"; // released over what was pressed
    static constexpr const char* kMouseUpMessage = "OnMouseUp";                 // released, wherever the pointer is
    static constexpr const char* kMouseEnterMessage = "OnMouseEnter";           // the hit differs from last frame's
    static constexpr const char* kMouseOverMessage = "OnMouseOver";             // every frame over it
    static constexpr const char* kMouseExitMessage = "OnMouseExit";             // last frame's hit, now left

    // The slots of each hit array: the three kinds of target.
    static constexpr int32_t kGUIElementSlot = 0, kColliderSlot = 1, kCollider2DSlot = 2, kSlotCount = 3;

    // What is under the pointer and through which camera. Set when both are alive engine objects.
    struct HitInfo
    {
        SCRIPTRT_MANAGED_CLASS(HitInfo)
        GameObject* target = nullptr;
        Camera* camera = nullptr;

        void SendMessage(scriptrt::String* name);
        // Same target and camera by engine-object equality: two dead objects compare equal to null.
        static bool Compare(HitInfo lhs, HitInfo rhs);
        static bool op_Implicit(HitInfo hit);
    };

    // Called by the frame loop once per frame (with 1) when scripts use mouse events; a non-zero
    // argument ignores cameras that render into a texture.
    static void DoSendMouseEvents(int32_t skipRTCameras);
    // Called by the immediate-mode GUI when a pass used the mouse: the next dispatch hits nothing.
    static void SetMouseMoved();
    static void SendEvents(int32_t slot, HitInfo hit);

    // Fields the class registers, made by the class initialiser (on first use).
    static bool s_MouseUsed;
    static scriptrt::TypedArray<HitInfo>* s_LastHit;
    static scriptrt::TypedArray<HitInfo>* s_MouseDownHit;
    static scriptrt::TypedArray<HitInfo>* s_CurrentHit;
    static scriptrt::TypedArray<Camera*>* s_Cameras;

private:
    static void EnsureStatics();
};
} // namespace VantoEngine
