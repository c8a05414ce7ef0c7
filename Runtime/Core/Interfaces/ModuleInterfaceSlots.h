#pragma once

// Optional modules publish their interface object in a process-wide slot when they start
// and clear it when they shut down; everyone else reads the slot and skips the work while
// it is null. A slot does not own the object: the module that stored it frees it.
// Getters and setters are plain loads and stores, main-thread writes only.

namespace TextRendering
{
class ITextRendering;
}
class IAudio;
class IVRDevice;
class IOcclusionCulling;
class IPhysicsExtension;

TextRendering::ITextRendering* GetITextRendering();
void SetITextRendering(TextRendering::ITextRendering* textRendering);

IAudio* GetIAudio();
void SetIAudio(IAudio* audio);

IVRDevice* GetIVRDevice();
void SetIVRDevice(IVRDevice* device);

// Nothing in this program provides occlusion culling or a 3D-physics extension, so these
// slots have no setter and stay null for the whole run.
IOcclusionCulling* GetIOcclusionCulling();
IPhysicsExtension* GetIPhysicsExtension();
