#pragma once

#include "Runtime/Objects/TypeRegistry.h"

// The static record of every native class of the program, filled by its registration.
namespace TypeOf
{
extern TypeRecord Object;
extern TypeRecord EditorExtension;
extern TypeRecord Component;
extern TypeRecord Behaviour;
extern TypeRecord Animation;
extern TypeRecord AudioBehaviour;
extern TypeRecord AudioListener;
extern TypeRecord AudioSource;
extern TypeRecord AudioFilter;
extern TypeRecord AudioChorusFilter;
extern TypeRecord AudioDistortionFilter;
extern TypeRecord AudioEchoFilter;
extern TypeRecord AudioHighPassFilter;
extern TypeRecord AudioLowPassFilter;
extern TypeRecord AudioReverbFilter;
extern TypeRecord Camera;
extern TypeRecord Canvas;
extern TypeRecord CanvasGroup;
extern TypeRecord Collider2D;
extern TypeRecord BoxCollider2D;
extern TypeRecord DirectorPlayer;
extern TypeRecord Animator;
extern TypeRecord FlareLayer;
extern TypeRecord GUIElement;
extern TypeRecord GUIText;
extern TypeRecord GUITexture;
extern TypeRecord GUILayer;
extern TypeRecord Light;
extern TypeRecord NovaBehaviour;
extern TypeRecord NavMeshAgent;
extern TypeRecord NetworkView;
extern TypeRecord Projector;
extern TypeRecord Skybox;
extern TypeRecord Terrain;
extern TypeRecord CanvasRenderer;
extern TypeRecord Collider;
extern TypeRecord BoxCollider;
extern TypeRecord CapsuleCollider;
extern TypeRecord CharacterController;
extern TypeRecord MeshCollider;
extern TypeRecord SphereCollider;
extern TypeRecord TerrainCollider;
extern TypeRecord Joint;
extern TypeRecord SpringJoint;
extern TypeRecord MeshFilter;
extern TypeRecord ParticleSystem;
extern TypeRecord Renderer;
extern TypeRecord MeshRenderer;
extern TypeRecord ParticleSystemRenderer;
extern TypeRecord SpriteRenderer;
extern TypeRecord TrailRenderer;
extern TypeRecord Rigidbody;
extern TypeRecord Rigidbody2D;
extern TypeRecord TextMesh;
extern TypeRecord Transform;
extern TypeRecord RectTransform;
extern TypeRecord GameObject;
extern TypeRecord NamedObject;
extern TypeRecord AssetBundle;
extern TypeRecord AudioMixer;
extern TypeRecord AudioMixerGroup;
extern TypeRecord AudioMixerSnapshot;
extern TypeRecord Font;
extern TypeRecord LightProbes;
extern TypeRecord Material;
extern TypeRecord ProceduralMaterial;
extern TypeRecord Mesh;
extern TypeRecord Motion;
extern TypeRecord AnimationClip;
extern TypeRecord PreloadData;
extern TypeRecord RuntimeAnimatorController;
extern TypeRecord AnimatorController;
extern TypeRecord SampleClip;
extern TypeRecord AudioClip;
extern TypeRecord Shader;
extern TypeRecord ShaderVariantCollection;
extern TypeRecord Sprite;
extern TypeRecord TerrainData;
extern TypeRecord TextAsset;
extern TypeRecord CGProgram;
extern TypeRecord NovaScript;
extern TypeRecord Texture;
extern TypeRecord RenderTexture;
extern TypeRecord Texture2D;
extern TypeRecord Cubemap;
extern TypeRecord Texture2DArray;
extern TypeRecord Texture3D;
extern TypeRecord ProceduralTexture;
extern TypeRecord GameManager;
extern TypeRecord GlobalGameManager;
extern TypeRecord AudioManager;
extern TypeRecord BuildSettings;
extern TypeRecord CloudWebServicesManager;
extern TypeRecord DelayedCallManager;
extern TypeRecord GraphicsSettings;
extern TypeRecord InputManager;
extern TypeRecord MasterServerInterface;
extern TypeRecord NovaManager;
extern TypeRecord NavMeshProjectSettings;
extern TypeRecord NetworkManager;
extern TypeRecord Physics2DSettings;
extern TypeRecord PhysicsManager;
extern TypeRecord PlayerSettings;
extern TypeRecord QualitySettings;
extern TypeRecord ResourceManager;
extern TypeRecord RuntimeInitializeOnLoadManager;
extern TypeRecord ScriptMapper;
extern TypeRecord TagManager;
extern TypeRecord TimeManager;
extern TypeRecord VantoAnalyticsManager;
extern TypeRecord VantoConnectSettings;
extern TypeRecord LevelGameManager;
extern TypeRecord LightmapSettings;
extern TypeRecord NavMeshSettings;
extern TypeRecord RenderSettings;
extern TypeRecord Flare;
extern TypeRecord SkinnedMeshRenderer;
extern TypeRecord Avatar;

// Pseudo types: the argument types of messages, without base, factory or size.
extern TypeRecord Int;
extern TypeRecord Bool;
extern TypeRecord Float;
extern TypeRecord NovaObject;
extern TypeRecord Collision;
extern TypeRecord Vector3f;
extern TypeRecord RootMotionData;
extern TypeRecord Collision2D;
extern TypeRecord AudioMixerLiveUpdateFloat;
extern TypeRecord AudioMixerLiveUpdateBool;
extern TypeRecord Polygon2D;
extern TypeRecord Void;
} // namespace TypeOf

// Registers Object; the object unit does this when it creates the type registry.
void RegisterObjectType(TypeRegistry& registry);
// Registers the pseudo types, then every class but Object. Start-up runs it once, before
// TypeRegistry::InitializeAllTypes.
void RegisterAllTypes(TypeRegistry& registry);
