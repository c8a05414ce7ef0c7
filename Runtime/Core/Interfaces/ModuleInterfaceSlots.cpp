#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"

namespace
{
TextRendering::ITextRendering* s_TextRendering = nullptr;
IAudio* s_Audio = nullptr;
IVRDevice* s_VRDevice = nullptr;
IOcclusionCulling* const s_OcclusionCulling = nullptr;
IPhysicsExtension* const s_PhysicsExtension = nullptr;
} // namespace

TextRendering::ITextRendering* GetITextRendering()
{
    return s_TextRendering;
}

void SetITextRendering(TextRendering::ITextRendering* textRendering)
{
    s_TextRendering = textRendering;
}

IAudio* GetIAudio()
{
    return s_Audio;
}

void SetIAudio(IAudio* audio)
{
    s_Audio = audio;
}

IVRDevice* GetIVRDevice()
{
    return s_VRDevice;
}

void SetIVRDevice(IVRDevice* device)
{
    s_VRDevice = device;
}

IOcclusionCulling* GetIOcclusionCulling()
{
    return s_OcclusionCulling;
}

IPhysicsExtension* GetIPhysicsExtension()
{
    return s_PhysicsExtension;
}
