/*
 * Holds the engine's table of types and feeds it to a TypeRegistry. Each type has one global
 * TypeRecord whose address stands for it throughout: table rows use it to name the type and its
 * base, and implementation lookup uses it as the key. RegisterObjectType handles the root by
 * itself, while RegisterAllTypes walks the pseudo types first and then the classes. For each
 * class, the static row is merged with whatever FindClassImplementation returns at that moment, so
 * an implementation has to be findable before RegisterAllTypes runs for its factory, size and
 * callbacks to be included.
 */
#include "Runtime/Objects/RegisteredTypes.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/Object.h"

namespace TypeOf
{
// Each record is used by address, so it must stay a single global object: a copy would have
// another address and match neither the base pointers nor the implementation lookup. The order of
// definitions here doesn't set the order of registration, which follows the tables below;
// NavMeshData, for example, is defined before RenderSettings but its row comes after. A new class
// needs both a record here and a row in kClasses.
TypeRecord Object;
TypeRecord EditorExtension;
TypeRecord Component;
TypeRecord Behaviour;
TypeRecord Animation;
TypeRecord AudioBehaviour;
TypeRecord AudioListener;
TypeRecord AudioSource;
TypeRecord AudioFilter;
TypeRecord AudioChorusFilter;
TypeRecord AudioDistortionFilter;
TypeRecord AudioEchoFilter;
TypeRecord AudioHighPassFilter;
TypeRecord AudioLowPassFilter;
TypeRecord AudioReverbFilter;
TypeRecord Camera;
TypeRecord Canvas;
TypeRecord CanvasGroup;
TypeRecord Collider2D;
TypeRecord BoxCollider2D;
TypeRecord DirectorPlayer;
TypeRecord Animator;
TypeRecord FlareLayer;
TypeRecord GUIElement;
TypeRecord GUIText;
TypeRecord GUITexture;
TypeRecord GUILayer;
TypeRecord Light;
TypeRecord NovaBehaviour;
TypeRecord NavMeshAgent;
TypeRecord NetworkView;
TypeRecord Projector;
TypeRecord Skybox;
TypeRecord Terrain;
TypeRecord CanvasRenderer;
TypeRecord Collider;
TypeRecord BoxCollider;
TypeRecord CapsuleCollider;
TypeRecord CharacterController;
TypeRecord MeshCollider;
TypeRecord SphereCollider;
TypeRecord TerrainCollider;
TypeRecord Joint;
TypeRecord SpringJoint;
TypeRecord MeshFilter;
TypeRecord ParticleSystem;
TypeRecord Renderer;
TypeRecord MeshRenderer;
TypeRecord ParticleSystemRenderer;
TypeRecord SpriteRenderer;
TypeRecord TrailRenderer;
TypeRecord Rigidbody;
TypeRecord Rigidbody2D;
TypeRecord TextMesh;
TypeRecord Transform;
TypeRecord RectTransform;
TypeRecord GameObject;
TypeRecord NamedObject;
TypeRecord AssetBundle;
TypeRecord AudioMixer;
TypeRecord AudioMixerGroup;
TypeRecord AudioMixerSnapshot;
TypeRecord Font;
TypeRecord LightProbes;
TypeRecord Material;
TypeRecord ProceduralMaterial;
TypeRecord Mesh;
TypeRecord Motion;
TypeRecord AnimationClip;
TypeRecord PreloadData;
TypeRecord RuntimeAnimatorController;
TypeRecord AnimatorController;
TypeRecord SampleClip;
TypeRecord AudioClip;
TypeRecord Shader;
TypeRecord ShaderVariantCollection;
TypeRecord Sprite;
TypeRecord TerrainData;
TypeRecord TextAsset;
TypeRecord CGProgram;
TypeRecord NovaScript;
TypeRecord Texture;
TypeRecord RenderTexture;
TypeRecord Texture2D;
TypeRecord Cubemap;
TypeRecord Texture2DArray;
TypeRecord Texture3D;
TypeRecord ProceduralTexture;
TypeRecord GameManager;
TypeRecord GlobalGameManager;
TypeRecord AudioManager;
TypeRecord BuildSettings;
TypeRecord CloudWebServicesManager;
TypeRecord DelayedCallManager;
TypeRecord GraphicsSettings;
TypeRecord InputManager;
TypeRecord MasterServerInterface;
TypeRecord NovaManager;
TypeRecord NavMeshProjectSettings;
TypeRecord NetworkManager;
TypeRecord Physics2DSettings;
TypeRecord PhysicsManager;
TypeRecord PlayerSettings;
TypeRecord QualitySettings;
TypeRecord ResourceManager;
TypeRecord RuntimeInitializeOnLoadManager;
TypeRecord ScriptMapper;
TypeRecord TagManager;
TypeRecord TimeManager;
TypeRecord VantoAnalyticsManager;
TypeRecord VantoConnectSettings;
TypeRecord LevelGameManager;
TypeRecord LightmapSettings;
TypeRecord NavMeshSettings;
TypeRecord NavMeshData;
TypeRecord RenderSettings;
TypeRecord Flare;
TypeRecord SkinnedMeshRenderer;
TypeRecord Avatar;

// The records from here to Void belong to kPseudoTypes and go through RegisterPseudoType, so they
// have no base, factory, size or class flags.
TypeRecord Int;
TypeRecord Bool;
TypeRecord Float;
TypeRecord NovaObject;
TypeRecord Collision;
TypeRecord Vector3f;
TypeRecord RootMotionData;
TypeRecord Collision2D;
TypeRecord AudioMixerLiveUpdateFloat;
TypeRecord AudioMixerLiveUpdateBool;
TypeRecord Polygon2D;
TypeRecord Void;
// From here on the records are ordinary classes again, with rows at the end of kClasses.
TypeRecord WindZone;
TypeRecord Tree;
TypeRecord SpeedTreeWindAsset;
TypeRecord NavMeshObstacle;
TypeRecord OffMeshLink;
TypeRecord LODGroup;
TypeRecord BillboardAsset;
TypeRecord BillboardRenderer;
} // namespace TypeOf

namespace
{
// Abstract classes other than Object answer a production request with null.
Object* ProduceAbstract(MemLabelIdentifier, ObjectCreationMode)
{
    // Both arguments are ignored. The function exists so that an abstract class can carry a
    // non-null factory pointer whose result is null, which differs from a concrete class without
    // an implementation, where the factory pointer itself is null.
    return nullptr;
}

// Bits for ClassEntry::flags, tested with a mask and turned into two separate booleans in
// RegisterAllTypes. A further flag needs the next free bit, 4, so that it can be combined with the
// others.
enum ClassFlags : uint32_t
{
    // Zero means that no bit is set, so this value can't be tested with a mask; a class is
    // concrete when the kAbstract bit is absent. A sealed class such as Camera is therefore
    // concrete too, although its row doesn't say kConcrete.
    kConcrete = 0,
    // Besides setting the abstract boolean, this bit makes FactoryOf fall back to ProduceAbstract
    // when no implementation supplies a factory.
    kAbstract = 1,
    // Only reported to the registry as a boolean; it has no effect on which factory or size is
    // chosen here.
    kSealed = 2,
};

// Classes whose behaviour lives in later units register only their identity here; their
// factories, sizes and class callbacks join when those units exist.
struct ClassEntry
{
    // Identity of the class, and the key for finding its implementation. Non-const, unlike base,
    // because it is handed on as the record being registered.
    TypeRecord* type;
    // Direct parent only; the full ancestry comes from following the rows, as in Camera to
    // Behaviour to Component to EditorExtension to Object.
    const TypeRecord* base;
    // Written out by hand rather than derived from the record, so renaming a record leaves this
    // string unchanged. Both strings are literals and live as long as the program.
    const char* className;
    const char* classNamespace;
    // Numeric identity, independent of the row's position: EditorExtension has 18 and comes before
    // Component with 2. Values must stay unique across this table, the pseudo types and Object,
    // which takes 0.
    int32_t persistentTypeID;
    // A combination of ClassFlags bits.
    uint32_t flags;
};

// Rows run from base to derived: each base other than Object has its own row above the first row
// that names it, for example Texture, then Texture2D, then Cubemap. Since rows are registered from
// top to bottom, a new class belongs below its base. Object has no row, because RegisterObjectType
// registers it. The contents are only addresses, literals and constants, so the table is filled
// before any dynamic initialisation runs.
const ClassEntry kClasses[] = {
    {&TypeOf::EditorExtension, &TypeOf::Object, "EditorExtension", "", 18, kAbstract},
    {&TypeOf::Component, &TypeOf::EditorExtension, "Component", "Vanto", 2, kConcrete},
    {&TypeOf::Behaviour, &TypeOf::Component, "Behaviour", "", 8, kAbstract},
    {&TypeOf::Animation, &TypeOf::Behaviour, "Animation", "", 111, kSealed},
    {&TypeOf::AudioBehaviour, &TypeOf::Behaviour, "AudioBehaviour", "", 180, kAbstract},
    {&TypeOf::AudioListener, &TypeOf::AudioBehaviour, "AudioListener", "", 81, kConcrete},
    {&TypeOf::AudioSource, &TypeOf::AudioBehaviour, "AudioSource", "", 82, kConcrete},
    {&TypeOf::AudioFilter, &TypeOf::Behaviour, "AudioFilter", "", 181, kAbstract},
    {&TypeOf::AudioChorusFilter, &TypeOf::AudioFilter, "AudioChorusFilter", "", 166, kConcrete},
    {&TypeOf::AudioDistortionFilter, &TypeOf::AudioFilter, "AudioDistortionFilter", "", 170, kConcrete},
    {&TypeOf::AudioEchoFilter, &TypeOf::AudioFilter, "AudioEchoFilter", "", 168, kConcrete},
    {&TypeOf::AudioHighPassFilter, &TypeOf::AudioFilter, "AudioHighPassFilter", "", 165, kConcrete},
    {&TypeOf::AudioLowPassFilter, &TypeOf::AudioFilter, "AudioLowPassFilter", "", 169, kConcrete},
    {&TypeOf::AudioReverbFilter, &TypeOf::AudioFilter, "AudioReverbFilter", "", 164, kConcrete},
    {&TypeOf::Camera, &TypeOf::Behaviour, "Camera", "", 20, kSealed},
    {&TypeOf::Canvas, &TypeOf::Behaviour, "Canvas", "UI", 223, kSealed},
    {&TypeOf::CanvasGroup, &TypeOf::Behaviour, "CanvasGroup", "UI", 225, kSealed},
    {&TypeOf::Collider2D, &TypeOf::Behaviour, "Collider2D", "", 53, kAbstract},
    {&TypeOf::BoxCollider2D, &TypeOf::Collider2D, "BoxCollider2D", "", 61, kSealed},
    {&TypeOf::DirectorPlayer, &TypeOf::Behaviour, "DirectorPlayer", "", 320, kAbstract},
    {&TypeOf::Animator, &TypeOf::DirectorPlayer, "Animator", "", 95, kConcrete},
    {&TypeOf::FlareLayer, &TypeOf::Behaviour, "FlareLayer", "", 124, kConcrete},
    {&TypeOf::GUIElement, &TypeOf::Behaviour, "GUIElement", "", 133, kAbstract},
    {&TypeOf::GUIText, &TypeOf::GUIElement, "GUIText", "TextRenderingPrivate", 132, kConcrete},
    {&TypeOf::GUITexture, &TypeOf::GUIElement, "GUITexture", "", 131, kConcrete},
    {&TypeOf::GUILayer, &TypeOf::Behaviour, "GUILayer", "", 92, kConcrete},
    {&TypeOf::Light, &TypeOf::Behaviour, "Light", "", 108, kSealed},
    {&TypeOf::NovaBehaviour, &TypeOf::Behaviour, "NovaBehaviour", "", 114, kSealed},
    {&TypeOf::NavMeshAgent, &TypeOf::Behaviour, "NavMeshAgent", "", 195, kConcrete},
    {&TypeOf::NetworkView, &TypeOf::Behaviour, "NetworkView", "", 148, kConcrete},
    {&TypeOf::Projector, &TypeOf::Behaviour, "Projector", "", 119, kConcrete},
    {&TypeOf::Skybox, &TypeOf::Behaviour, "Skybox", "", 45, kConcrete},
    {&TypeOf::Terrain, &TypeOf::Behaviour, "Terrain", "", 218, kConcrete},
    {&TypeOf::CanvasRenderer, &TypeOf::Component, "CanvasRenderer", "UI", 222, kSealed},
    {&TypeOf::Collider, &TypeOf::Component, "Collider", "", 56, kAbstract},
    {&TypeOf::BoxCollider, &TypeOf::Collider, "BoxCollider", "", 65, kSealed},
    {&TypeOf::CapsuleCollider, &TypeOf::Collider, "CapsuleCollider", "", 136, kSealed},
    {&TypeOf::CharacterController, &TypeOf::Collider, "CharacterController", "", 143, kSealed},
    {&TypeOf::MeshCollider, &TypeOf::Collider, "MeshCollider", "", 64, kSealed},
    {&TypeOf::SphereCollider, &TypeOf::Collider, "SphereCollider", "", 135, kSealed},
    {&TypeOf::TerrainCollider, &TypeOf::Collider, "TerrainCollider", "", 154, kConcrete},
    {&TypeOf::Joint, &TypeOf::Component, "Joint", "Vanto", 57, kAbstract},
    {&TypeOf::SpringJoint, &TypeOf::Joint, "SpringJoint", "Vanto", 145, kSealed},
    {&TypeOf::MeshFilter, &TypeOf::Component, "MeshFilter", "", 33, kConcrete},
    {&TypeOf::ParticleSystem, &TypeOf::Component, "ParticleSystem", "", 198, kSealed},
    {&TypeOf::Renderer, &TypeOf::Component, "Renderer", "", 25, kAbstract},
    {&TypeOf::MeshRenderer, &TypeOf::Renderer, "MeshRenderer", "", 23, kSealed},
    {&TypeOf::ParticleSystemRenderer, &TypeOf::Renderer, "ParticleSystemRenderer", "", 199, kSealed},
    {&TypeOf::SpriteRenderer, &TypeOf::Renderer, "SpriteRenderer", "", 212, kSealed},
    {&TypeOf::TrailRenderer, &TypeOf::Renderer, "TrailRenderer", "", 96, kConcrete},
    {&TypeOf::Rigidbody, &TypeOf::Component, "Rigidbody", "", 54, kSealed},
    {&TypeOf::Rigidbody2D, &TypeOf::Component, "Rigidbody2D", "", 50, kSealed},
    {&TypeOf::TextMesh, &TypeOf::Component, "TextMesh", "TextRenderingPrivate", 102, kConcrete},
    {&TypeOf::Transform, &TypeOf::Component, "Transform", "", 4, kConcrete},
    {&TypeOf::RectTransform, &TypeOf::Transform, "RectTransform", "UI", 224, kSealed},
    {&TypeOf::GameObject, &TypeOf::EditorExtension, "GameObject", "", 1, kConcrete},
    {&TypeOf::NamedObject, &TypeOf::EditorExtension, "NamedObject", "", 130, kAbstract},
    {&TypeOf::AssetBundle, &TypeOf::NamedObject, "AssetBundle", "", 142, kConcrete},
    {&TypeOf::AudioMixer, &TypeOf::NamedObject, "AudioMixer", "", 240, kConcrete},
    {&TypeOf::AudioMixerGroup, &TypeOf::NamedObject, "AudioMixerGroup", "", 273, kConcrete},
    {&TypeOf::AudioMixerSnapshot, &TypeOf::NamedObject, "AudioMixerSnapshot", "", 272, kConcrete},
    {&TypeOf::Font, &TypeOf::NamedObject, "Font", "TextRendering", 128, kConcrete},
    {&TypeOf::LightProbes, &TypeOf::NamedObject, "LightProbes", "", 258, kConcrete},
    {&TypeOf::Material, &TypeOf::NamedObject, "Material", "", 21, kConcrete},
    {&TypeOf::ProceduralMaterial, &TypeOf::Material, "ProceduralMaterial", "", 185, kSealed},
    {&TypeOf::Mesh, &TypeOf::NamedObject, "Mesh", "", 43, kConcrete},
    {&TypeOf::Motion, &TypeOf::NamedObject, "Motion", "", 207, kAbstract},
    {&TypeOf::AnimationClip, &TypeOf::Motion, "AnimationClip", "", 74, kConcrete},
    {&TypeOf::PreloadData, &TypeOf::NamedObject, "PreloadData", "", 150, kConcrete},
    {&TypeOf::RuntimeAnimatorController, &TypeOf::NamedObject, "RuntimeAnimatorController", "", 93, kAbstract},
    {&TypeOf::AnimatorController, &TypeOf::RuntimeAnimatorController, "AnimatorController", "", 91, kConcrete},
    {&TypeOf::SampleClip, &TypeOf::NamedObject, "SampleClip", "", 271, kConcrete},
    {&TypeOf::AudioClip, &TypeOf::SampleClip, "AudioClip", "", 83, kConcrete},
    {&TypeOf::Shader, &TypeOf::NamedObject, "Shader", "", 48, kConcrete},
    {&TypeOf::ShaderVariantCollection, &TypeOf::NamedObject, "ShaderVariantCollection", "", 230, kConcrete},
    {&TypeOf::Sprite, &TypeOf::NamedObject, "Sprite", "", 213, kConcrete},
    {&TypeOf::TerrainData, &TypeOf::NamedObject, "TerrainData", "", 156, kConcrete},
    {&TypeOf::TextAsset, &TypeOf::NamedObject, "TextAsset", "", 49, kConcrete},
    {&TypeOf::CGProgram, &TypeOf::TextAsset, "CGProgram", "", 109, kConcrete},
    {&TypeOf::NovaScript, &TypeOf::TextAsset, "NovaScript", "", 115, kConcrete},
    {&TypeOf::Texture, &TypeOf::NamedObject, "Texture", "", 27, kAbstract},
    {&TypeOf::RenderTexture, &TypeOf::Texture, "RenderTexture", "", 84, kConcrete},
    {&TypeOf::Texture2D, &TypeOf::Texture, "Texture2D", "", 28, kConcrete},
    {&TypeOf::Cubemap, &TypeOf::Texture2D, "Cubemap", "", 89, kConcrete},
    {&TypeOf::Texture2DArray, &TypeOf::Texture, "Texture2DArray", "", 187, kConcrete},
    {&TypeOf::Texture3D, &TypeOf::Texture, "Texture3D", "", 117, kConcrete},
    {&TypeOf::ProceduralTexture, &TypeOf::Texture, "ProceduralTexture", "", 186, kSealed},
    {&TypeOf::GameManager, &TypeOf::Object, "GameManager", "", 9, kAbstract},
    {&TypeOf::GlobalGameManager, &TypeOf::GameManager, "GlobalGameManager", "", 6, kAbstract},
    {&TypeOf::AudioManager, &TypeOf::GlobalGameManager, "AudioManager", "", 11, kConcrete},
    {&TypeOf::BuildSettings, &TypeOf::GlobalGameManager, "BuildSettings", "", 141, kConcrete},
    {&TypeOf::CloudWebServicesManager, &TypeOf::GlobalGameManager, "CloudWebServicesManager", "", 301, kConcrete},
    {&TypeOf::DelayedCallManager, &TypeOf::GlobalGameManager, "DelayedCallManager", "", 98, kConcrete},
    {&TypeOf::GraphicsSettings, &TypeOf::GlobalGameManager, "GraphicsSettings", "", 30, kConcrete},
    {&TypeOf::InputManager, &TypeOf::GlobalGameManager, "InputManager", "", 13, kConcrete},
    {&TypeOf::MasterServerInterface, &TypeOf::GlobalGameManager, "MasterServerInterface", "", 155, kConcrete},
    {&TypeOf::NovaManager, &TypeOf::GlobalGameManager, "NovaManager", "", 116, kConcrete},
    {&TypeOf::NavMeshProjectSettings, &TypeOf::GlobalGameManager, "NavMeshProjectSettings", "", 126, kConcrete},
    {&TypeOf::NetworkManager, &TypeOf::GlobalGameManager, "NetworkManager", "", 149, kConcrete},
    {&TypeOf::Physics2DSettings, &TypeOf::GlobalGameManager, "Physics2DSettings", "", 19, kConcrete},
    {&TypeOf::PhysicsManager, &TypeOf::GlobalGameManager, "PhysicsManager", "", 55, kConcrete},
    {&TypeOf::PlayerSettings, &TypeOf::GlobalGameManager, "PlayerSettings", "", 129, kConcrete},
    {&TypeOf::QualitySettings, &TypeOf::GlobalGameManager, "QualitySettings", "", 47, kConcrete},
    {&TypeOf::ResourceManager, &TypeOf::GlobalGameManager, "ResourceManager", "", 147, kConcrete},
    {&TypeOf::RuntimeInitializeOnLoadManager, &TypeOf::GlobalGameManager, "RuntimeInitializeOnLoadManager", "", 300,
     kConcrete},
    {&TypeOf::ScriptMapper, &TypeOf::GlobalGameManager, "ScriptMapper", "", 94, kConcrete},
    {&TypeOf::TagManager, &TypeOf::GlobalGameManager, "TagManager", "", 78, kSealed},
    {&TypeOf::TimeManager, &TypeOf::GlobalGameManager, "TimeManager", "", 5, kConcrete},
    {&TypeOf::VantoAnalyticsManager, &TypeOf::GlobalGameManager, "VantoAnalyticsManager", "", 303, kConcrete},
    {&TypeOf::VantoConnectSettings, &TypeOf::GlobalGameManager, "VantoConnectSettings", "", 310, kConcrete},
    {&TypeOf::LevelGameManager, &TypeOf::GameManager, "LevelGameManager", "", 3, kAbstract},
    {&TypeOf::LightmapSettings, &TypeOf::LevelGameManager, "LightmapSettings", "", 157, kConcrete},
    {&TypeOf::NavMeshSettings, &TypeOf::LevelGameManager, "NavMeshSettings", "", 196, kConcrete},
    {&TypeOf::RenderSettings, &TypeOf::LevelGameManager, "RenderSettings", "", 104, kConcrete},
    {&TypeOf::Flare, &TypeOf::NamedObject, "Flare", "", 121, kConcrete},
    {&TypeOf::SkinnedMeshRenderer, &TypeOf::Renderer, "SkinnedMeshRenderer", "", 137, kSealed},
    {&TypeOf::Avatar, &TypeOf::NamedObject, "Avatar", "", 90, kConcrete},
    {&TypeOf::NavMeshData, &TypeOf::NamedObject, "NavMeshData", "", 238, kConcrete},
    {&TypeOf::WindZone, &TypeOf::Behaviour, "WindZone", "", 182, kConcrete},
    {&TypeOf::Tree, &TypeOf::Component, "Tree", "", 193, kSealed},
    {&TypeOf::SpeedTreeWindAsset, &TypeOf::NamedObject, "SpeedTreeWindAsset", "", 194, kSealed},
    {&TypeOf::NavMeshObstacle, &TypeOf::Behaviour, "NavMeshObstacle", "", 208, kConcrete},
    {&TypeOf::OffMeshLink, &TypeOf::Behaviour, "OffMeshLink", "", 191, kConcrete},
    {&TypeOf::LODGroup, &TypeOf::Behaviour, "LODGroup", "", 205, kSealed},
    {&TypeOf::BillboardAsset, &TypeOf::NamedObject, "BillboardAsset", "", 226, kSealed},
    {&TypeOf::BillboardRenderer, &TypeOf::Renderer, "BillboardRenderer", "", 227, kSealed},
};

// A type that has a name and a number but takes no part in the class hierarchy, hence no base and
// no flags.
struct PseudoEntry
{
    TypeRecord* type;
    const char* name;
    // Shares one number space with the class IDs, so it must not collide with a value in kClasses.
    int32_t persistentTypeID;
};

// The IDs run without gaps from 100000 to 100011, well above the highest class ID in kClasses,
// 320. The names of the built-in types use the language's spelling, so the record Int is
// registered as "int" and Void as "void".
const PseudoEntry kPseudoTypes[] = {
    {&TypeOf::Int, "int", 100000},
    {&TypeOf::Bool, "bool", 100001},
    {&TypeOf::Float, "float", 100002},
    {&TypeOf::NovaObject, "NovaObject", 100003},
    {&TypeOf::Collision, "Collision", 100004},
    {&TypeOf::Vector3f, "Vector3f", 100005},
    {&TypeOf::RootMotionData, "RootMotionData", 100006},
    {&TypeOf::Collision2D, "Collision2D", 100007},
    {&TypeOf::AudioMixerLiveUpdateFloat, "AudioMixerLiveUpdateFloat", 100008},
    {&TypeOf::AudioMixerLiveUpdateBool, "AudioMixerLiveUpdateBool", 100009},
    {&TypeOf::Polygon2D, "Polygon2D", 100010},
    {&TypeOf::Void, "void", 100011},
};

// Looks up by record address, not by name or ID. A null result is a normal case, meaning that the
// class has only its table row, and FactoryOf, SizeOf and RegisterAllTypes each handle it.
const ClassImplementation* FindImplementation(const ClassEntry& entry)
{
    return FindClassImplementation(entry.type);
}

// Chooses between three outcomes: the implementation's own factory, ProduceAbstract, or null for a
// class that is concrete but has no factory yet. Whoever uses the stored pointer has to expect
// null.
ObjectFactoryFunction FactoryOf(const ClassEntry& entry)
{
    const ClassImplementation* implementation = FindImplementation(entry);
    // The implementation takes precedence over the flags, so an abstract class that supplies a
    // factory keeps it. An implementation without a factory is treated here like no implementation
    // at all.
    if (implementation != nullptr && implementation->factory != nullptr)
        return implementation->factory;
    // With no factory supplied, Behaviour has flags 1, and 1 & 1 is non-zero, so it gets
    // ProduceAbstract. Camera has flags 2, and 2 & 1 is 0, so it gets null, as does TextAsset with
    // flags 0.
    return (entry.flags & kAbstract) != 0 ? &ProduceAbstract : nullptr;
}

// The table has no size column because the size comes from the implementation. A result of 0
// stands for a class without one and must not be taken as a real object size.
int32_t SizeOf(const ClassEntry& entry)
{
    const ClassImplementation* implementation = FindImplementation(entry);
    return implementation != nullptr ? implementation->size : 0;
}
} // namespace

// Separate from RegisterAllTypes, which doesn't call it, although rows such as EditorExtension and
// GameManager name TypeOf::Object as their base. A caller that wants the complete hierarchy needs
// both functions.
void RegisterObjectType(TypeRegistry& registry)
{
    TypeRegistrationDesc desc = {};
    // The values are matched to fields by position, in the same order as in RegisterAllTypes, so a
    // change to the field order has to be made in both places. Object is the root, so its base is
    // null; its factory is null too, even though it is marked abstract, so it doesn't go through
    // ProduceAbstract. Its size is taken directly from the class, without an implementation
    // lookup.
    desc.init = {nullptr, nullptr, "Object", "", 0,    static_cast<int32_t>(sizeof(Object)), kRuntimeTypeIndexUnset, 0,
                 true,    false,   false,    0,  false};
    desc.type = &TypeOf::Object;
    registry.RegisterType(desc);
}

// Registers everything in the two tables. Implementation data is read during this call and placed
// in the descriptors, so an implementation that becomes available later isn't picked up by
// descriptors already registered.
void RegisterAllTypes(TypeRegistry& registry)
{
    // Neither table points to records of the other, so the pseudo types need nothing from the
    // class rows.
    for (const PseudoEntry& entry : kPseudoTypes)
        registry.RegisterPseudoType(entry.persistentTypeID, *entry.type, entry.name, "");
    // Table order is registration order, which is what puts a base ahead of its derived classes.
    for (const ClassEntry& entry : kClasses)
    {
        // Declared inside the loop and emptied for each row, so the callbacks of one class can't
        // carry over to the next class that has no implementation.
        TypeRegistrationDesc desc = {};
        // Positional again: after the size come the unset runtime index and a zero, then the
        // abstract and sealed booleans. RectTransform, with flags 2, gives false and true there.
        // The runtime index is left unset for every row, so the table order isn't recorded as an
        // index here.
        desc.init = {entry.base,
                     FactoryOf(entry),
                     entry.className,
                     entry.classNamespace,
                     entry.persistentTypeID,
                     SizeOf(entry),
                     kRuntimeTypeIndexUnset,
                     0,
                     (entry.flags & kAbstract) != 0,
                     (entry.flags & kSealed) != 0,
                     false,
                     0,
                     false};
        // The same pointer that derived rows use as their base: Component passes
        // &TypeOf::Component here, and Behaviour's row names that address as its parent.
        desc.type = entry.type;
        // Without an implementation the three callbacks keep their empty initial values, and the
        // class is still registered with its identity, base and flags.
        if (const ClassImplementation* implementation = FindImplementation(entry))
        {
            // The callbacks are copied as they are, without the null check that FactoryOf applies
            // to the factory, so an implementation may leave one empty and that emptiness is
            // passed on.
            desc.initializeClass = implementation->initializeClass;
            desc.cleanupClass = implementation->cleanupClass;
            desc.postInitializeClass = implementation->postInitializeClass;
        }
        registry.RegisterType(desc);
    }
}
