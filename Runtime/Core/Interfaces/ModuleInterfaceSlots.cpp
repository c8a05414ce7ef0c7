/*
 * Holds one process-wide pointer for each engine module interface, so code can reach a module
 * without linking to its implementation. A setter overwrites the slot and the matching getter
 * returns whatever was stored last, null until then. The slots own nothing: replacing or clearing
 * one destroys no object, so the publisher must keep its object alive while the slot points to it.
 * Access takes no lock.
 */
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"

namespace
{
// Null is a constant initialiser, so the slots are ready before any static object's constructor
// runs, and a pointer published from such a constructor is not reset afterwards.
TextRendering::ITextRendering* s_TextRendering = nullptr;
IAnimation* s_Animation = nullptr;
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IAudio* s_Audio = nullptr;
ICacheEntries* s_CacheEntries = nullptr;
IEnlighten* s_Enlighten = nullptr;
IIMGUI* s_IMGUI = nullptr;
IParticleSystem* s_ParticleSystem = nullptr;
IPhysics* s_Physics = nullptr;
IPhysics2D* s_Physics2D = nullptr;
IProceduralMaterialSystem* s_ProceduralMaterialSystem = nullptr;
IRaycast* s_Raycast = nullptr;
IRenderingFrame* s_RenderingFrame = nullptr;
IScriptWebRequests* s_ScriptWebRequests = nullptr;
ITerrainManager* s_TerrainManager = nullptr;
ITerrainPhysics* s_TerrainPhysics = nullptr;
IVRDevice* s_VRDevice = nullptr;
// The pointer itself is const, here and in the next slot, so neither can be assigned and their
// getters always return null.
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

// A non-null device does not mean that cameras render through it; IsActive answers that.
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

IAnimation* GetIAnimation()
{
    return s_Animation;
}

void SetIAnimation(IAnimation* instance)
{
    s_Animation = instance;
}

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider()
{
    return s_AnimationStateNetworkProvider;
}

void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* instance)
{
    s_AnimationStateNetworkProvider = instance;
}

ICacheEntries* GetICacheEntries()
{
    return s_CacheEntries;
}

void SetICacheEntries(ICacheEntries* entries)
{
    s_CacheEntries = entries;
}

IEnlighten* GetIEnlighten()
{
    return s_Enlighten;
}

void SetIEnlighten(IEnlighten* instance)
{
    s_Enlighten = instance;
}

IIMGUI* GetIIMGUI()
{
    return s_IMGUI;
}

void SetIIMGUI(IIMGUI* instance)
{
    s_IMGUI = instance;
}

IParticleSystem* GetIParticleSystem()
{
    return s_ParticleSystem;
}

void SetIParticleSystem(IParticleSystem* instance)
{
    s_ParticleSystem = instance;
}

IPhysics* GetIPhysics()
{
    return s_Physics;
}

void SetIPhysics(IPhysics* instance)
{
    s_Physics = instance;
}

IPhysics2D* GetIPhysics2D()
{
    return s_Physics2D;
}

void SetIPhysics2D(IPhysics2D* instance)
{
    s_Physics2D = instance;
}

IRaycast* GetIRaycast()
{
    return s_Raycast;
}

// Independent of the IPhysics slot: setting or clearing one leaves the other as it was, so test
// each for null separately.
void SetIRaycast(IRaycast* instance)
{
    s_Raycast = instance;
}

ITerrainManager* GetITerrainManager()
{
    return s_TerrainManager;
}

void SetITerrainManager(ITerrainManager* instance)
{
    s_TerrainManager = instance;
}

ITerrainPhysics* GetITerrainPhysics()
{
    return s_TerrainPhysics;
}

void SetITerrainPhysics(ITerrainPhysics* instance)
{
    s_TerrainPhysics = instance;
}

IProceduralMaterialSystem* GetProceduralMaterialSystem()
{
    return s_ProceduralMaterialSystem;
}

// CountLoad may run on the loading thread while this is a plain write, so change the slot only
// when no load can be reading it.
void SetProceduralMaterialSystem(IProceduralMaterialSystem* system)
{
    s_ProceduralMaterialSystem = system;
}

IRenderingFrame* GetIRenderingFrame()
{
    return s_RenderingFrame;
}

void SetIRenderingFrame(IRenderingFrame* instance)
{
    s_RenderingFrame = instance;
}

IScriptWebRequests* GetIScriptWebRequests()
{
    return s_ScriptWebRequests;
}

void SetIScriptWebRequests(IScriptWebRequests* instance)
{
    s_ScriptWebRequests = instance;
}
