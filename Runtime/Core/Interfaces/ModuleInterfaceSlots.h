#pragma once

// Optional modules publish their interface object in a process-wide slot when they start
// and clear it when they shut down; everyone else reads the slot and skips the work while
// it is null. A slot does not own the object: the module that stored it frees it.
// Getters and setters are plain loads and stores, main-thread writes only.

namespace TextRendering
{
class ITextRendering;
}
class IAnimation;
class IAnimationStateNetworkProvider;
class IAudio;
class ICacheEntries;
class IEnlighten;
class IIMGUI;
class IParticleSystem;
class IPhysics;
class IPhysics2D;
class IProceduralMaterialSystem;
class IRaycast;
class IRenderingFrame;
class IScriptWebRequests;
class ITerrainManager;
class ITerrainPhysics;
class IVRDevice;
class IOcclusionCulling;
class IPhysicsExtension;

TextRendering::ITextRendering* GetITextRendering();
void SetITextRendering(TextRendering::ITextRendering* textRendering);

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);

IAudio* GetIAudio();
void SetIAudio(IAudio* audio);

ICacheEntries* GetICacheEntries();
void SetICacheEntries(ICacheEntries* entries);

IEnlighten* GetIEnlighten();
void SetIEnlighten(IEnlighten* enlighten);

IIMGUI* GetIIMGUI();
void SetIIMGUI(IIMGUI* imgui);

IParticleSystem* GetIParticleSystem();
void SetIParticleSystem(IParticleSystem* particles);

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);

IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* physics2D);

IProceduralMaterialSystem* GetProceduralMaterialSystem();
void SetProceduralMaterialSystem(IProceduralMaterialSystem* system);

IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);

IRenderingFrame* GetIRenderingFrame();
void SetIRenderingFrame(IRenderingFrame* frame);

IScriptWebRequests* GetIScriptWebRequests();
void SetIScriptWebRequests(IScriptWebRequests* requests);

ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* terrain);

ITerrainPhysics* GetITerrainPhysics();
void SetITerrainPhysics(ITerrainPhysics* terrainPhysics);

IVRDevice* GetIVRDevice();
void SetIVRDevice(IVRDevice* device);

// Nothing in this program provides occlusion culling or a 3D-physics extension, so these
// slots have no setter and stay null for the whole run.
IOcclusionCulling* GetIOcclusionCulling();
IPhysicsExtension* GetIPhysicsExtension();
