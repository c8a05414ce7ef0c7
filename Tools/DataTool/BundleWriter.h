#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Game/UI/Authoring/SceneBuildEntry.h"
#include "Tools/Serialize/AnimatorControllerWriter.h"

// The description's scene made in the running engine instead of written, so that tests and benchmarks
// play a description in process: the game objects with their names, transforms and script components
// (their fields set as BundleWriter::Write sets them) and the text assets they name; cameras, lights,
// the other drawing components, audio sources and clips (a field naming a clip reads as none) and the
// scene builders' screens are left out. Made asleep; Activate wakes them as a scene load wakes what it
// read. Destroying it destroys what it made.
class LiveScene
{
public:
    LiveScene();
    ~LiveScene();
    LiveScene(const LiveScene&) = delete;
    LiveScene& operator=(const LiveScene&) = delete;

    void Activate();

private:
    friend class BundleWriter;
    struct Parts;
    std::unique_ptr<Parts> m_Parts;
};

// Writes a complete bundle folder for the player from a small JSON description, with the engine's
// own classes and writers: Info.json, Data/globalgamemanagers, Data/globalgamemanagers.assets (its
// preload data), Data/level<i> and Data/sharedassets<i>.assets for each scene i of the build settings
// (the scene and its preload data and assets), and the empty Data/Managed and Data/Raw folders. The
// engine's classes must be registered first (InitializeEngine).
//
// The description (every member optional):
//   { "productName": "Sample", "companyName": "Vanto", "bundleIdentifier": "org.vanto.sample",
//     "bundleVersion": "1.0", "scene": "Assets/Scenes/Sample.vanto",
//     "time": { "fixedTimestep": 0.02, "maximumTimestep": 0.3333, "timeScale": 1 },
//     "tags": [ "Player" ], "showSplashScreen": false,
//     "splashLogos": [ { "sprite": "Flag", "duration": 3 } ],
//     "assemblies": [ { "name": "Game.dll", "library": "libgame.so" } ],
//     "textAssets": [ { "name": "English", "file": "Text/English.tsv" }, { "name": "Extra", "text": "a\tb\n" } ],
//     "textures": [ { "name": "Checker", "filterMode": "point", "wrapMode": "clamp",
//                     "pixels": [ [ "ffffffff", "203070ff" ], [ "203070ff", "ffffffff" ] ] } ],
//     "launchImages": [ { "name": "LaunchImage-700", "pixels": [ [ "203070ff" ] ], "size": [8, 6] } ],
//     "sprites": [ { "name": "Flag", "texture": "Checker", "rect": [0, 0, 2, 2], "pivot": [0.5, 0.5],
//                    "pixelsPerUnit": 100, "border": [0, 0, 0, 0], "extrude": 0, "meshType": "tight" } ],
//     "materials": [ { "name": "Ground", "shader": "Legacy Shaders/Diffuse", "color": [0.35, 0.6, 0.3, 1] } ],
//     "animationClips": [ { "name": "Rise", "wrapMode": 0, "sampleRate": 60,
//                           "floatCurves": [ { "path": "Banner", "attribute": "m_SizeDelta.y", "classID": 224,
//                                              "keys": [ [0, 0], [0.25, 48, 0, 0] ] } ],
//                           "events": [ { "time": 0.25, "function": "OnRisen", "data": "" } ] } ],
//     "terrains": [ { "name": "Hills", "sampleSpacing": 2, "height": 8, "hills": 2, "layers": [ "Moss", "Sand" ],
//                     "alphamap": "HillsControl" } ],
//     "treeWinds": [ { "name": "Breeze", "gustChance": 10 } ],
//     "renderSettings": { "ambientMode": "flat", "ambientSkyColor": [0.3, 0.3, 0.35], "ambientIntensity": 1 },
//     "preloadedShaders": [ { "name": "Preloaded",
//                             "variants": [ { "shader": "Legacy Shaders/Diffuse", "passType": "ForwardBase",
//                                             "keywords": [ "DIRECTIONAL" ] } ] } ],
//     "gameObjects": [ { "name": "World", "active": true, "position": [0, 0, 0], "rotation": [10, 0, 0],
//                        "scale": [1, 1, 1],
//                        "components": [ { "script": "Game.Mover", "enabled": true,
//                                          "fields": { "speed": 2.5, "label": "x", "values": [1, 2],
//                                                      "target": { "gameObject": "Other" },
//                                                      "receiver": { "gameObject": "Other",
//                                                                    "component": "Game.Receiver" },
//                                                      "table": { "textAsset": "English" },
//                                                      "prefabs": [ { "gameObject": "Template" } ] } } ],
//                        "camera": { "depth": 0, "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//                                    "orthographic": false, "orthographicSize": 5,
//                                    "backgroundColor": [0.25, 0.35, 0.55], "renderingPath": "forward",
//                                    "cullingMask": 4294967295 },
//                        "guiLayer": true,
//                        "light": { "type": "directional", "color": [1, 0.95, 0.85], "intensity": 1, "range": 10,
//                                   "spotAngle": 30 },
//                        "meshRenderer": { "mesh": "Cube.fbx", "materials": [ "Ground" ] },
//                        "guiTexture": { "texture": "Checker", "color": [0.5, 0.5, 0.5, 0.5],
//                                        "pixelInset": [-16, -16, 32, 32], "border": [0, 0, 0, 0] },
//                        "terrain": "Hills",
//                        "tree": "Breeze",
//                        "collider": { "type": "box", "size": [1, 1, 1], "center": [0, 0, 0], "radius": 0.5,
//                                      "height": 1, "direction": "y", "isTrigger": false },
//                        "children": [ ... ] } ] },
//     "scenes": [ { "name": "Menu", "objects": [ ... ] }, { "name": "Sample", "build": [] } ],
//     "assetBundles": [ { "file": "Data/Content/content.bundle", "mainObject": "ContentManifest",
//                         "gameObjects": [ ... ] } ],
//     "resources": [ { "path": "Items/Sample", "script": "Game.ItemTable", "fields": { "slots": 3 } } ] }
// Without "scenes" the bundle has one scene, "scene", holding "gameObjects". With it, the build settings list its
// scenes in order (the player starts in the first), each at "<name>.vanto" in the folder of "scene"; the entry
// named as "scene" is that scene, holding "gameObjects" and then its own "objects". "build" names the scene
// builders that fill a scene while the bundle is written: they come from the "authoring" library (a path
// relative to the assembly folder, opened after the assemblies, never copied into the bundle), whose entry
// point runs them and checks what they made. They run once the scene's described objects exist (asleep) and may
// add to them (the map builder draws the scene flow's map) and draw with the described materials. Their objects are
// written into the level after the described ones, with every object they reach that no file holds: the scripts their
// components made beside the description's in globalgamemanagers.assets, sprites and textures into the scene's assets;
// their references into the built-in resources stay references there. A reference that would be written as null stops
// the tool. Assembly libraries (paths relative to the assembly folder) are copied into Data/Managed as "<name without
// .dll>.so" and opened through the scripting manager as the player opens them; the scripts' fields are set through the
// managed JSON transfer and written with the behaviours' own stream transfer. A field reference names a game object by
// name, and optionally one of its components ("Transform" or a script of that object), or a text asset by name; a list
// or array of references is a JSON array of them, and references may also stand inside records of a field (an event
// field's stored listeners are such records, written by WriteStoredListeners of Tools/Serialize). Text assets
// (the file's bytes, relative paths from the description's folder, or the given text) are written to the scene's
// assets, sharedassets0.assets. An inactive object (with its children) stays asleep in the scene: the game keeps its
// prefabs there and instantiates them. The start-up splash screen is off unless the description turns it on: a bundle
// made for testing should show its first scene at once.
//
// Asset bundles: each of "assetBundles" is an archive at "file" (relative to the bundle folder, never outside it)
// holding one serialized file: the bundle's table, one script asset per script its objects use, and its game objects
// with their transforms and script components (fields as in a scene; references reach only the bundle's own
// objects). The root object named "mainObject" is the bundle's main asset, found by that name; every object is in
// its preload run, so loading it loads the prefabs it names. The drawing and physics components are left out.
//
// Resources: each of "resources" is a scriptable object of the script's class (which must derive from
// VantoEngine.ScriptableObject), its fields set as a component's are, written to Data/resources.assets and listed
// under its "path" in the resource table of globalgamemanagers, where VantoEngine.Resources.Load finds it (paths
// compare without regard to ASCII case, each path once). An asset outlives every scene, so its fields refer to no
// game object. A live scene makes them too and lists them in the running engine's resource table (one it installs
// while it lives when the engine has none).
//
// Drawing: "rotation" is Euler angles in degrees (z, then x, then y). A camera with "backgroundColor" (0..1 RGB)
// clears to it instead of the skybox; "renderingPath" is "graphicsSettings" (the default), "vertexLit", "forward",
// "deferredLighting" or "deferredShading". "guiLayer" adds a GUI layer, which draws the GUI textures over that
// camera's image. "light" adds a light ("spot", "directional" or "point", colour 0..1 RGB). "meshRenderer" adds a
// mesh filter on a built-in mesh ("Cube.fbx", "Plane.fbx", "Quad.fbx") and a mesh renderer with the named materials.
// "guiTexture" adds a GUI texture on a named texture: the game object's position and scale give its rectangle as
// fractions of the screen, "pixelInset" (x, y, width, height) offsets it in pixels, "border" (left, right, top,
// bottom) gives nine-slice borders in texels, "color" tints it (0.5 shows the texture as it is). Textures are
// uncompressed RGBA, one "rrggbbaa" string a texel, rows top first, at most 256 × 256, with "filterMode" "point",
// "bilinear" (the default) or "trilinear" and "wrapMode" "repeat" (the default) or "clamp". Materials name a
// built-in shader ("Legacy Shaders/Diffuse" by default) and set its "_Color". Sprites cut a rectangle (x, y, width,
// height in texels from the bottom row; the whole texture by default) out of a named texture, with their pivot
// (0..1 across the rectangle), scale, nine-slice "border" (left, bottom, right, top) and "meshType" "fullRect" or
// "tight" (the default): their meshes are made by the engine as a sprite made at run time gets them, a tight one
// from the texels' alpha, grown by "extrude" (0..32) pixels. Textures, sprites and materials are written
// to sharedassets0.assets; "renderSettings" (the scene's render settings: "ambientMode" "skybox", "trilight" or
// "flat", the ambient sky colour and intensity) to level0 beside the scene. These components are written from the
// records of Tools/Serialize, with the classes' own stored layouts. Each of the "preloadedShaders" is a shader-variant
// collection of globalgamemanagers.assets that the graphics settings warm up at graphics start-up: variants of built-in
// shaders by name, a pass type by light-mode name ("Always" by default) and keyword names. The graphics settings name
// the built-in resources' default sprite material.
//
// Terrains: each of "terrains" is a terrain data of 33 × 33 heights, written to the scene's assets: samples
// "sampleSpacing" apart along x and z, rising to "height" in "hills" × "hills" rounded hills (0 gives a flat one)
// from a floor at a quarter of it. "terrain" adds a terrain drawing the named terrain data to the game object with
// the built-in legacy diffuse splat shaders.
// "layers" (at most four) names the textures of its texture layers, one tile over 8 × 8 samples, and "alphamap" a
// square texture of "textures" whose R, G, B and A weigh layers 0 to 3 across the terrain (its columns along x, its
// rows along z); layers without an alphamap get one at load, all on the first layer.
// Tree winds: each of "treeWinds" is a wind asset of the scene's assets with the default wind and "gustChance"
// (percent per update, 0..100); "tree" adds a tree component animated by the named one to the game object.
//
// Physics: globalgamemanagers holds the default physics settings, and those of the modules the game does not run
// (2D physics, navigation areas, legacy networking); level0 holds the scene's navigation settings, without data.
// "collider" adds a 3D collider to the game object: a "box" (the default; "size" and "center"), a "sphere" ("radius"
// and "center") or a "capsule" ("radius", "height", "direction" "x", "y" (the default) or "z", and "center"), in the
// game object's local space, a trigger when "isTrigger" is true. Scene queries find the colliders by the game objects'
// layers; a live scene leaves them out with the drawing components.
class BundleWriter
{
public:
    // Damage that start-up must notice, for reproducing each of its failures.
    struct Faults
    {
        bool omitGlobalGameManagers = false; // no Data/globalgamemanagers at all
        std::vector<int> omittedManagers;    // indices written as missing
        std::vector<int> wrongClassManagers; // indices holding an object of another manager class
        bool omitPreloadData = false;        // globalgamemanagers.assets without its preload data
        std::string buildSettingsVersion;    // non-empty: the version stored in the build settings
    };

    // False with the reason in `error` when the text is not a valid description.
    [[nodiscard]] bool ParseDescription(const std::string& json, std::string& error);
    void SetFaults(const Faults& faults) { m_Faults = faults; }
    // Where relative assembly library paths start (the description's folder by default: the caller's).
    void SetAssemblyFolder(const std::string& folder) { m_AssemblyFolder = folder; }
    // Where relative text asset files start (the caller's folder by default).
    void SetDescriptionFolder(const std::string& folder) { m_DescriptionFolder = folder; }
    // The scene builders to run instead of those of the description's "authoring" library (a program that
    // links the builders itself).
    void SetSceneBuild(Game::Authoring::SceneBuildFunction build) { m_SceneBuild = build; }

    // Writes every file under bundleFolder (created when missing). False with the reason in `error`.
    [[nodiscard]] bool Write(const std::string& bundleFolder, std::string& error);
    // Writes only the description's asset bundles, each at its "file" under `folder` (Write writes them too).
    [[nodiscard]] bool WriteAssetBundles(const std::string& folder, std::string& error);
    // Makes the scene in the running engine, whose scripting manager holds the assemblies' classes
    // already (the libraries are not opened). False with the reason in `error`.
    [[nodiscard]] bool BuildLiveScene(LiveScene& scene, std::string& error);

    struct ScriptComponentDescription
    {
        std::string script; // "Namespace.Class"
        bool enabled = true;
        std::string fields; // the "fields" object as JSON text ("{}" when absent)
    };

    // A camera component; members left out keep the camera's defaults.
    struct CameraDescription
    {
        float depth = 0.0f;
        float fieldOfView = 60.0f;
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000.0f;
        bool orthographic = false;
        float orthographicSize = 5.0f;
        // Given: the camera clears to this colour (linear 0..1 RGB, alpha 0) instead of the skybox.
        std::optional<std::array<float, 3>> backgroundColor;
        int32_t renderingPath = -1; // -1: the graphics settings' path
        // The layers the camera draws; 0 makes a camera that only clears.
        uint32_t cullingMask = 0xFFFFFFFFu;
    };

    struct LightDescription
    {
        int32_t type = 2; // point
        std::array<float, 3> color{1.0f, 1.0f, 1.0f};
        float intensity = 1.0f;
        float range = 10.0f;
        float spotAngle = 30.0f;
    };

    // A mesh filter on a built-in mesh and a mesh renderer drawing it with the named materials.
    struct MeshRendererDescription
    {
        std::string mesh; // a built-in mesh resource ("Cube.fbx")
        std::vector<std::string> materials;
    };

    struct GUITextureDescription
    {
        std::string texture; // a texture of the description by name
        std::array<float, 4> color{0.5f, 0.5f, 0.5f, 0.5f};
        std::array<float, 4> pixelInset{0.0f, 0.0f, 0.0f, 0.0f}; // x, y, width, height
        std::array<int32_t, 4> border{0, 0, 0, 0};               // left, right, top, bottom
    };

    // A 3D collider; the members a kind does not have are ignored.
    struct ColliderDescription
    {
        int32_t type = 0; // 0 box, 1 sphere, 2 capsule
        std::array<float, 3> size{1.0f, 1.0f, 1.0f};
        std::array<float, 3> center{0.0f, 0.0f, 0.0f};
        float radius = 0.5f;
        float height = 1.0f;
        int32_t direction = 1; // 0 x, 1 y, 2 z
        bool isTrigger = false;
    };

    // An audio source playing a clip of the description by name.
    struct AudioSourceDescription
    {
        std::string clip;
        bool playOnAwake = true;
        bool loop = false;
        float volume = 1.0f;
    };

    // A particle effect: a system of constant start values emitting by rate and bursts from a cone or a sphere,
    // drawn as billboards with one material.
    struct ParticleSystemDescription
    {
        std::string material;
        float duration = 5.0f;
        bool looping = true;
        bool playOnAwake = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        std::array<float, 4> startColor{1.0f, 1.0f, 1.0f, 1.0f};
        float gravity = 0.0f;
        int32_t maxParticles = 1000;
        float rate = 10.0f;
        int32_t burst = 0; // particles emitted at once when the cycle starts
        int32_t shape = 4; // 0 sphere, 4 cone
        float radius = 1.0f;
    };

    // A trail left behind the object as it moves, drawn with one material.
    struct TrailRendererDescription
    {
        std::string material;
        float time = 5.0f;  // seconds a point lives
        float width = 1.0f; // the width multiplier
        float minVertexDistance = 0.1f;
        bool autodestruct = false;
    };

    struct GameObjectDescription
    {
        std::string name;
        bool active = true; // an inactive object's behaviours never wake: a prefab kept in the scene
        float position[3] = {0.0f, 0.0f, 0.0f};
        float rotation[3] = {0.0f, 0.0f, 0.0f}; // Euler angles in degrees, applied z, x, then y
        float scale[3] = {1.0f, 1.0f, 1.0f};
        std::vector<ScriptComponentDescription> components;
        std::optional<CameraDescription> camera;
        bool guiLayer = false;
        std::optional<LightDescription> light;
        std::optional<MeshRendererDescription> meshRenderer;
        std::optional<GUITextureDescription> guiTexture;
        std::optional<ColliderDescription> collider;
        std::optional<AudioSourceDescription> audioSource;
        std::optional<ParticleSystemDescription> particleSystem;
        std::optional<TrailRendererDescription> trailRenderer;
        std::string terrain; // a terrain data of "terrains" by name; none when empty
        std::string tree;    // a tree component animated by a wind asset of "treeWinds" by name; none when empty
        std::vector<GameObjectDescription> children;
    };

    // An uncompressed RGBA texture of the scene's assets.
    struct TextureDescription
    {
        std::string name;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> pixels; // bottom row first, 4 bytes a texel
        int32_t filterMode = 1;      // 0 point, 1 bilinear, 2 trilinear
        int32_t wrapMode = 0;        // 0 repeat, 1 clamp
        // A texture scripts need not read: large ones stream from the resource file beside the assets.
        bool readable = true;
    };

    // A logo of the start-up splash: a sprite of the description, written with its texture beside the managers
    // so that it loads before the first scene.
    struct SplashLogoDescription
    {
        std::string sprite;
        float duration = 2.0f; // seconds; shown for at least 2
    };

    // A sprite over a texture of the description; its mesh is made as a run-time sprite's is.
    struct SpriteDescription
    {
        std::string name;
        std::string texture;                                 // a texture of the description by name
        std::optional<std::array<float, 4>> rect;            // x, y, width, height; the whole texture when absent
        std::array<float, 2> pivot{0.5f, 0.5f};              // 0..1 across the rectangle
        float pixelsPerUnit = 100.0f;                        // positive
        std::array<float, 4> border{0.0f, 0.0f, 0.0f, 0.0f}; // left, bottom, right, top
        uint32_t extrude = 0;
        int32_t meshType = 1; // 0 full rectangle, 1 tight
    };

    // A short mono effect of the scene's assets: a sine tone that fades out over its length.
    struct AudioClipDescription
    {
        std::string name;
        float tone = 440.0f;  // Hz
        float seconds = 0.1f; // positive, at most a minute
    };

    // A legacy clip of the scene's assets: float curves of flat or sloped keys and the events it fires.
    struct AnimationClipDescription
    {
        struct Curve
        {
            std::string path;
            std::string attribute;
            int32_t classID = 0;
            std::vector<std::array<float, 4>> keys; // time, value, in slope, out slope
        };
        struct Event
        {
            float time = 0.0f;
            std::string function;
            std::string data;
        };
        std::string name;
        int32_t wrapMode = 0;
        float sampleRate = 60.0f; // positive
        std::vector<Curve> floatCurves;
        std::vector<Event> events; // in time order
    };

    // A terrain data of 33 x 33 heights on hills (see the description above).
    struct TerrainDescription
    {
        std::string name;
        float sampleSpacing = 1.0f;
        float height = 10.0f;
        int32_t hills = 1;
        std::vector<std::string> layers; // textures of "textures" by name, at most four
        std::string alphamap;            // a square texture of "textures" weighing the layers; none when empty
        std::string grass;               // a texture of "textures" drawn as waving grass all over; none when empty
        int32_t grassPerCell = 1;        // grass quads per density cell, 1..16
    };

    // A trees' wind asset: the default wind but for its gusts.
    struct TreeWindDescription
    {
        std::string name;
        float gustChance = 0.0f; // percent per update, 0..100
    };

    struct MaterialDescription
    {
        std::string name;
        std::string shader = "Legacy Shaders/Diffuse"; // a built-in shader by name
        std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    };

    struct RenderSettingsDescription
    {
        int32_t ambientMode = 0; // 0 skybox, 1 trilight, 3 flat
        std::array<float, 3> ambientSkyColor{0.212f, 0.227f, 0.259f};
        float ambientIntensity = 1.0f;
    };

    struct ShaderVariantDescription
    {
        std::string shader;   // a built-in shader by name
        int32_t passType = 0; // a light-mode index
        std::vector<std::string> keywords;
    };

    // A shader-variant collection the graphics settings preload.
    struct ShaderVariantCollectionDescription
    {
        std::string name;
        std::vector<ShaderVariantDescription> variants;
    };

    struct TextAssetDescription
    {
        std::string name; // the asset's name, which references use
        std::string file; // the file whose bytes are the text
        std::string text; // the text itself, when the description gives it instead of a file
    };

    // A scene of the build settings, written as level<i> beside its assets, sharedassets<i>.assets.
    struct SceneDescription
    {
        std::string name;
        std::string path; // "Assets/Scenes/<name>.vanto"
        std::vector<GameObjectDescription> objects;
        std::vector<std::string> builders;
    };

    // An asset bundle file of game objects, with the root object that is its main asset.
    struct AssetBundleDescription
    {
        std::string file; // relative to the bundle folder
        std::string mainObject;
        std::vector<GameObjectDescription> objects;
    };

    // A scriptable object listed in the resource table under its path.
    struct ResourceDescription
    {
        std::string path;
        ScriptComponentDescription object; // its script and fields ("enabled" unused)
    };

    struct AssemblyDescription
    {
        std::string name;    // "Game.dll"
        std::string library; // the shared object to copy; empty: one the program already holds (the UI library's
                             // "VantoEngine.UI.dll")
    };

private:
    struct BuiltSceneObjects;
    // `described`: each scene's described root objects, which its builders may add to; `materials`: its
    // described materials by name, which they may draw with.
    [[nodiscard]] bool RunSceneBuilders(const std::vector<std::vector<int32_t>>& described,
                                        const std::vector<std::vector<std::pair<std::string, int32_t>>>& materials,
                                        std::vector<BuiltSceneObjects>& built, std::string& error);

    std::string m_ProductName = "Vanto Sample";
    std::string m_CompanyName = "Vanto";
    std::string m_BundleIdentifier = "org.vanto.sample";
    std::string m_BundleVersion = "1.0";
    std::string m_ScenePath = "Assets/Scenes/Sample.vanto";
    std::string m_AuthoringLibrary; // relative to the assembly folder
    Game::Authoring::SceneBuildFunction m_SceneBuild = nullptr;
    float m_FixedTimestep = 0.02f;
    float m_MaximumTimestep = 1.0f / 3.0f;
    float m_TimeScale = 1.0f;
    bool m_ShowSplashScreen = false;
    std::vector<std::string> m_Tags;
    std::vector<SceneDescription> m_Scenes{{"Sample", m_ScenePath, {}, {}}}; // in build order, never empty
    size_t m_MainScene = 0; // the scene "scene" names, which a live scene makes
    std::vector<AssemblyDescription> m_Assemblies;
    std::vector<AssetBundleDescription> m_AssetBundles;
    std::vector<TextAssetDescription> m_TextAssets;
    std::vector<ResourceDescription> m_Resources;
    std::vector<TextureDescription> m_Textures;
    // Written as "<name>.png" at the bundle's top, where the splash screen looks for its launch image.
    std::vector<TextureDescription> m_LaunchImages;
    std::vector<SpriteDescription> m_Sprites;
    std::vector<SplashLogoDescription> m_SplashLogos;
    std::vector<MaterialDescription> m_Materials;
    std::vector<TerrainDescription> m_Terrains;
    std::vector<TreeWindDescription> m_TreeWinds;
    std::vector<AudioClipDescription> m_AudioClips;
    std::vector<AnimationClipDescription> m_AnimationClips;
    std::vector<AnimatorControllerDescription> m_AnimatorControllers;
    std::optional<RenderSettingsDescription> m_RenderSettings;
    std::vector<ShaderVariantCollectionDescription> m_PreloadedShaders;
    std::string m_AssemblyFolder;
    std::string m_DescriptionFolder;
    Faults m_Faults;
};
