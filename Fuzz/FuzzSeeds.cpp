// Writes the seed corpus of every fuzz target with the engine's own writers:
//   vanto_fuzz_seeds OUTPUT_FOLDER
// creates OUTPUT_FOLDER/<target>/ with small valid inputs (serialized files of every format generation,
// scenes of healthy and repairable hierarchies, the stored form of every producible class, JSON documents).
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Fuzz/TessellatorFuzzInput.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Events/ScenarioEventSaveState.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationTemplate.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Computer/BlocBuildingBehaviour.h"
#include "Game/Rules/Computer/ComputerBlocBehaviour.h"
#include "Game/Rules/Computer/ItemActionBehaviour.h"
#include "Game/Rules/Computer/ItemPlanner.h"
#include "Game/Rules/Computer/NationControllerBuilder.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Computer/PeaceNegotiationBehaviour.h"
#include "Game/Rules/Computer/RateBehaviour.h"
#include "Game/Rules/Computer/WarConductBehaviour.h"
#include "Game/Rules/Computer/WarDeclarationPlanner.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Missions/MissionManager.h"
#include "Game/Rules/Notifications/ActiveTemplateIds.h"
#include "Game/Rules/Objectives/ObjectiveState.h"
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/ProgramTaskSaveData.h"
#include "Game/Rules/Projects/NationProject.h"
#include "Game/Rules/Provinces/ProvinceLevelRecords.h"
#include "Game/Rules/Ranking/RankingSaveData.h"
#include "Game/Rules/Separatism/SeparatismSaveData.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "Runtime/Analytics/PersistentValues.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/AssetBundles/TestData/BundleTestSupport.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/JpegCodec.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/Compression.h"
#include "Runtime/Files/Archive/TestData/ArchiveTestBuilder.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferRecorder.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/CubemapArray.h"
#include "Runtime/Graphics/LightProbeTestSupport.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceOutputCache.h"
#include "Runtime/Shaders/ProgramBlob.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/SerializedShaderState.h"
#include "Runtime/Shaders/SerializedSubProgram.h"
#include "Shims/AudioKit/SoundBank.h"
#include "Shims/AudioKit/TestData/SoundBytes.h"
#include "Shims/NetKit/DataTable.h"
#include "Shims/NetKit/Internal/PeerMessages.h"
#include "Shims/NetKit/Plugins.h"
#include "Shims/NetKit/RemoteCalls.h"
#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/Foundation.h"
#include "Shims/PhysicsKit/Streams.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Tools/Serialize/AnimationClipWriter.h"
#include "Tools/Serialize/AnimationCurveWriter.h"
#include "Tools/Serialize/AnimatorControllerWriter.h"
#include "Tools/Serialize/AudioMixerWriter.h"
#include "Tools/Serialize/ClipBindingWriter.h"
#include "Tools/Serialize/ColliderWriter.h"
#include "Tools/Serialize/ConnectSettingsWriter.h"
#include "Tools/Serialize/GIDataWriter.h"
#include "Tools/Serialize/GraphicsSettingsWriter.h"
#include "Tools/Serialize/MaterialWriter.h"
#include "Tools/Serialize/MeshWriter.h"
#include "Tools/Serialize/MuscleClipWriter.h"
#include "Tools/Serialize/NavMeshDataWriter.h"
#include "Tools/Serialize/NavMeshTileWriter.h"
#include "Tools/Serialize/NavigationSettingsWriter.h"
#include "Tools/Serialize/NetworkManagerWriter.h"
#include "Tools/Serialize/ParticleSystemRendererWriter.h"
#include "Tools/Serialize/ParticleSystemWriter.h"
#include "Tools/Serialize/Physics2DSettingsWriter.h"
#include "Tools/Serialize/PhysicsManagerWriter.h"
#include "Tools/Serialize/RendererWriter.h"
#include "Tools/Serialize/SerializedFileWriter.h"
#include "Tools/Serialize/ShaderVariantCollectionWriter.h"
#include "Tools/Serialize/TerrainDataWriter.h"
#include "Tools/ShaderBaker/ProgramBlobWriter.h"
#include "Tools/ShaderBaker/ShaderAssetWriter.h"
#include "Tools/ShaderBaker/ShaderRecordWriter.h"

namespace
{
std::string s_Output;
int s_Written = 0;
bool s_Failed = false;

void Seed(const char* target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string folder = s_Output + "/" + target;
    mkdir(folder.c_str(), 0755);
    if (!WriteWholeFile(folder + "/" + name, bytes.data(), bytes.size()))
    {
        std::fprintf(stderr, "vanto_fuzz_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
        s_Failed = true;
    }
    ++s_Written;
}

// A war seed must read whole as the target reads it: a seed that a changed layout stops would hold every
// mutation at that record.
void WarSeed(const std::string& name, const std::vector<uint8_t>& bytes)
{
    Game::BinaryReader reader(bytes);
    if (Game::WarManager::ReadSaveData(reader, nullptr) == nullptr || reader.Remaining() != 0)
    {
        std::fprintf(stderr, "vanto_fuzz_seeds: the war seed %s does not read whole\n", name.c_str());
        s_Failed = true;
    }
    Seed("war_record", name, bytes);
}

struct FreeObject
{
    void operator()(Object* object) const { DestroyAndFreeObject(object); }
};
using ObjectPtr = std::unique_ptr<Object, FreeObject>;

ObjectPtr Produce(int32_t classID)
{
    return ObjectPtr(
        Object::Produce(GetTypeRegistry().FindTypeByPersistentID(classID), 0, kMemBaseObject, kCreateObjectDefault));
}

// Every class a stored object can name and the engine can produce, in identifier order.
std::vector<int32_t> ProducibleClasses()
{
    dynamic_array<int32_t> all(kMemDefault);
    GetTypeRegistry().FindAllDerivedClassIDs(TypeOf::Object.persistentTypeID, all, true);
    std::vector<int32_t> result;
    for (int32_t classID : all)
    {
        if (Produce(classID) != nullptr)
            result.push_back(classID);
    }
    return result;
}

std::vector<uint8_t> StoredForm(Object& object, bool bigEndian)
{
    SerializedFileWriter writer(17, bigEndian);
    SerializedFileWriter::Type type;
    type.classID = object.GetType()->persistentTypeID;
    const dynamic_array<uint8_t>& data = writer.AddObject(1, writer.AddType(type), object).data;
    return std::vector<uint8_t>(data.begin(), data.end());
}

// A serialized file of the given generation holding one default object of each class.
std::vector<uint8_t> SerializedFileOf(const std::vector<int32_t>& classes, int version, bool bigEndian, bool typeTrees)
{
    std::vector<ObjectPtr> objects;
    std::vector<std::unique_ptr<TypeTree>> trees;
    SerializedFileWriter writer(version, bigEndian);
    writer.SetEngineVersion(kEngineVersionText);
    writer.SetHasTypeTrees(typeTrees);
    int64_t pathID = 1;
    for (int32_t classID : classes)
    {
        ObjectPtr object = Produce(classID);
        if (object == nullptr)
            continue;
        SerializedFileWriter::Type type;
        type.classID = classID;
        if (typeTrees)
        {
            trees.push_back(std::make_unique<TypeTree>(kMemDefault));
            GenerateTypeTree(*object, *trees.back(), 0);
            type.tree = trees.back().get();
        }
        writer.AddObject(pathID++, writer.AddType(type), *object);
        objects.push_back(std::move(object));
    }
    dynamic_array<uint8_t> bytes(kMemDefault);
    writer.Write(bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Stored forms of the scene classes, as the object model stores them; references are (file 0, local id).
class Stored
{
public:
    template <class T> Stored& Put(T value)
    {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    Stored& Reference(int64_t localIdentifier) { return Put<int32_t>(0).Put<int64_t>(localIdentifier); }
    Stored& Name(const char* name)
    {
        Put(static_cast<int32_t>(std::strlen(name)));
        bytes.insert(bytes.end(), name, name + std::strlen(name));
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

FuzzSceneObject GameObjectRecord(int64_t id, std::initializer_list<int64_t> components, const char* name)
{
    Stored stored;
    stored.Put<int32_t>(static_cast<int32_t>(components.size()));
    for (int64_t component : components)
        stored.Reference(component);
    stored.Put<uint32_t>(0).Name(name).Put<uint16_t>(0).Put<uint8_t>(1);
    return {id, TypeOf::GameObject.persistentTypeID, stored.bytes};
}

FuzzSceneObject TransformRecord(int64_t id, int64_t gameObject, std::initializer_list<int64_t> children, int64_t father)
{
    Stored stored;
    stored.Reference(gameObject);
    for (float value : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 3.0f, 1.0f, 1.0f, 1.0f})
        stored.Put(value);
    stored.Put<int32_t>(static_cast<int32_t>(children.size()));
    for (int64_t child : children)
        stored.Reference(child);
    stored.Reference(father);
    return {id, TypeOf::Transform.persistentTypeID, stored.bytes};
}

FuzzSceneObject ComponentRecord(int64_t id, int32_t classID, int64_t gameObject, std::vector<uint8_t> bytes = {})
{
    Stored reference;
    reference.Reference(gameObject);
    // A component's stored form starts with its game object reference.
    if (bytes.size() >= reference.bytes.size())
        std::memcpy(bytes.data(), reference.bytes.data(), reference.bytes.size());
    else
        bytes = reference.bytes;
    return {id, classID, bytes};
}

// A lens flare with elements of every flag, so the reader meets a filled element array; both byte orders, with
// and without its type tree.
void WriteFlareSeeds()
{
    ObjectPtr object = Produce(TypeOf::Flare.persistentTypeID);
    auto& flare = static_cast<Flare&>(*object);
    flare.SetTextureLayout(4);
    flare.SetUseFog(false);
    for (int i = 0; i < 3; ++i)
    {
        FlareElement element;
        element.m_ImageIndex = uint32_t(i);
        element.m_Position = 0.5f * float(i);
        element.m_UseLightColor = i != 1;
        element.m_Rotate = i == 1;
        element.m_Zoom = i == 2;
        element.m_Fade = i != 2;
        flare.GetElements().push_back(element);
    }
    for (const bool bigEndian : {false, true})
    {
        TypeTree tree(kMemDefault);
        GenerateTypeTree(flare, tree, 0);
        for (const bool typeTrees : {false, true})
        {
            SerializedFileWriter writer(17, bigEndian);
            writer.SetEngineVersion(kEngineVersionText);
            writer.SetHasTypeTrees(typeTrees);
            SerializedFileWriter::Type type;
            type.classID = TypeOf::Flare.persistentTypeID;
            type.tree = typeTrees ? &tree : nullptr;
            writer.AddObject(1, writer.AddType(type), flare);
            dynamic_array<uint8_t> bytes(kMemDefault);
            writer.Write(bytes);
            Seed("serialized_file",
                 std::string("flare_elements") + (bigEndian ? "_big" : "_little") + (typeTrees ? "_trees" : ""),
                 std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
    }
}

// The notification banner's controller in a file with and without its type tree, so that the checked reader
// of the blob starts from a filled one when a mutation makes the stored tree differ.
void WriteAnimatorControllerFileSeeds()
{
    ObjectPtr object = Produce(TypeOf::AnimatorController.persistentTypeID);
    TypeTree tree(kMemDefault);
    GenerateTypeTree(*object, tree, 0);
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> controller(kMemTempAlloc);
        WriteAnimatorController(NotificationBannerController({0, 5}, {0, 6}), bigEndian, controller);
        for (const bool typeTrees : {false, true})
        {
            SerializedFileWriter writer(17, bigEndian);
            writer.SetEngineVersion(kEngineVersionText);
            writer.SetHasTypeTrees(typeTrees);
            SerializedFileWriter::Type type;
            type.classID = TypeOf::AnimatorController.persistentTypeID;
            type.tree = typeTrees ? &tree : nullptr;
            writer.AddObject(1, writer.AddType(type), controller.data(), controller.size());
            dynamic_array<uint8_t> bytes(kMemDefault);
            writer.Write(bytes);
            Seed("serialized_file",
                 std::string("animator_controller") + (bigEndian ? "_big" : "_little") + (typeTrees ? "_trees" : ""),
                 std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
    }
}

void WriteSerializedFileSeeds(const std::vector<int32_t>& classes)
{
    const std::vector<int32_t> mixed = {TypeOf::TextAsset.persistentTypeID, TypeOf::GameObject.persistentTypeID,
                                        TypeOf::Transform.persistentTypeID, TypeOf::PreloadData.persistentTypeID};
    struct Generation
    {
        int version;
        bool bigEndian;
        bool typeTrees;
    };
    // Blob trees (17, 15, 10), recursive trees (11, 9, 5), metadata at the end (8, 5), no trees, both orders.
    const Generation generations[] = {{17, false, false}, {17, false, true}, {17, true, true},
                                      {15, false, true},  {11, true, true},  {10, false, true},
                                      {9, false, true},   {8, false, true},  {5, true, true}};
    for (const Generation& generation : generations)
    {
        Seed("serialized_file",
             "mixed_v" + std::to_string(generation.version) + (generation.bigEndian ? "_big" : "_little") +
                 (generation.typeTrees ? "_trees" : ""),
             SerializedFileOf(mixed, generation.version, generation.bigEndian, generation.typeTrees));
    }
    for (int32_t classID : classes)
        Seed("serialized_file", "class_" + std::to_string(classID), SerializedFileOf({classID}, 17, false, true));
    WriteFlareSeeds();
    WriteAnimatorControllerFileSeeds();
}

// The object alone in a serialized file, in both byte orders, with and without type trees.
void SeedObjectFiles(const std::string& name, Object& object)
{
    for (bool bigEndian : {false, true})
    {
        for (bool typeTrees : {false, true})
        {
            TypeTree tree(kMemDefault);
            SerializedFileWriter writer(17, bigEndian);
            writer.SetEngineVersion(kEngineVersionText);
            writer.SetHasTypeTrees(typeTrees);
            SerializedFileWriter::Type type;
            type.classID = object.GetType()->persistentTypeID;
            if (typeTrees)
            {
                GenerateTypeTree(object, tree, 0);
                type.tree = &tree;
            }
            writer.AddObject(1, writer.AddType(type), object);
            dynamic_array<uint8_t> bytes(kMemDefault);
            writer.Write(bytes);
            Seed("serialized_file", name + (bigEndian ? "_big" : "_little") + (typeTrees ? "_trees" : ""),
                 std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
    }
}

// Light probes over a tetrahedralised cube (inner and outer cells).
void WriteLightProbesSeeds()
{
    ObjectPtr object = Produce(TypeOf::LightProbes.persistentTypeID);
    LightProbes& probes = static_cast<LightProbes&>(*object);
    ProbeSetGenerator::Build(probes.GetData(), 1, 2.0f, Vector3f(-1, -1, -1));
    probes.m_BakedCoefficients.resize_initialized(static_cast<size_t>(probes.GetData().GetProbeCount()), {});
    probes.m_BakedLightOcclusion.resize_initialized(static_cast<size_t>(probes.GetData().GetProbeCount()), {0, 0.5f});
    probes.GetData().m_ProbeSets.push_back({Hash128{}, 0, 9});
    probes.GetData().m_NonTetrahedralizedProbeSetIndexMap.push_back({Hash128{}, 0});
    SeedObjectFiles("light_probes", probes);
}

// Lightmap settings whose GI mapping has two systems on two atlases, the second a 1 x 2 terrain.
void WriteLightmapSettingsSeeds()
{
    ObjectPtr object = Produce(TypeOf::LightmapSettings.persistentTypeID);
    GISceneMapping& mapping = static_cast<LightmapSettings&>(*object).GetGISceneMapping();
    for (int32_t system = 0; system < 3; ++system)
    {
        mapping.m_Renderers.push_back({PPtr<Object>(), Vector4f(1, 1, 0, 0), system, Hash128{}});
        GISystemInformation information;
        information.rendererIndex = static_cast<uint32_t>(system);
        information.rendererSize = 1;
        information.atlasIndex = system == 0 ? 0 : 1;
        information.inputSystemHash.bytes[0] = static_cast<uint8_t>(system + 1);
        mapping.m_Systems.push_back(information);
    }
    mapping.m_SystemAtlases.push_back({64, Hash128{}, 0});
    mapping.m_SystemAtlases.push_back({64, Hash128{}, 1});
    mapping.m_TerrainChunks.push_back({1, 1, 2});
    SeedObjectFiles("lightmap_settings", *object);
}

// Meshes at every compression level, raw and packed: as serialized files (with and without type trees,
// both byte orders) and as the bare stream the target also reads. Odd first bytes select raw reading there.
void WriteMeshSeeds()
{
    for (int level = 0; level <= kMaxMeshCompression; ++level)
    {
        ObjectPtr object = Produce(TypeOf::Mesh.persistentTypeID);
        Mesh& mesh = static_cast<Mesh&>(*object);
        MakePrimitiveMesh(mesh, level == 2 ? PrimitiveMeshKind::Plane : PrimitiveMeshKind::Cube);
        std::vector<BoneInfluence> skin(mesh.GetVertexCount());
        for (uint32_t v = 0; v < skin.size(); ++v)
        {
            skin[v].weight[0] = 0.6f;
            skin[v].weight[1] = 0.3f;
            skin[v].weight[2] = 0.1f;
            skin[v].boneIndex[1] = int32_t(v % 4);
        }
        mesh.SetSkin(skin.data(), mesh.GetVertexCount());
        mesh.SetMeshCompression(level);
        const std::string name = "mesh_level" + std::to_string(level);
        for (bool raw : {false, true})
        {
            dynamic_array<uint8_t> stream(kMemDefault);
            WriteMesh(mesh, raw, stream);
            Seed("serialized_file", name + (raw ? "_raw_stream" : "_stream"),
                 std::vector<uint8_t>(stream.begin(), stream.end()));
        }
        for (bool bigEndian : {false, true})
        {
            for (bool typeTrees : {false, true})
            {
                TypeTree tree(kMemDefault);
                SerializedFileWriter writer(17, bigEndian);
                writer.SetEngineVersion(kEngineVersionText);
                writer.SetHasTypeTrees(typeTrees);
                SerializedFileWriter::Type type;
                type.classID = TypeOf::Mesh.persistentTypeID;
                if (typeTrees)
                {
                    GenerateTypeTree(mesh, tree, 0);
                    type.tree = &tree;
                }
                writer.AddObject(1, writer.AddType(type), mesh);
                dynamic_array<uint8_t> bytes(kMemDefault);
                writer.Write(bytes);
                Seed("serialized_file", name + (bigEndian ? "_big" : "_little") + (typeTrees ? "_trees" : ""),
                     std::vector<uint8_t>(bytes.begin(), bytes.end()));
            }
        }
    }
}

void WriteSceneSeeds(const std::vector<int32_t>& classes)
{
    const int32_t component = TypeOf::Component.persistentTypeID;
    Seed("scene_load", "hierarchy",
         EncodeFuzzScene({GameObjectRecord(1, {2, 3}, "Root"), TransformRecord(2, 1, {5}, 0),
                          ComponentRecord(3, component, 1), GameObjectRecord(4, {5}, "Child"),
                          TransformRecord(5, 4, {7}, 2), GameObjectRecord(6, {7}, "Grandchild"),
                          TransformRecord(7, 6, {}, 5)}));
    // What load repairs: a duplicate entry and no transform; another object's component; a transform after
    // a plain component.
    Seed("scene_load", "repairs",
         EncodeFuzzScene({GameObjectRecord(1, {2, 3}, "Root"), TransformRecord(2, 1, {}, 0),
                          ComponentRecord(3, component, 1), GameObjectRecord(6, {7, 7}, "Broken"),
                          ComponentRecord(7, component, 6), GameObjectRecord(8, {3, 10, 9}, "Thief"),
                          TransformRecord(9, 8, {}, 0), ComponentRecord(10, component, 8)}));
    // Object 1 of the shared-assets file as its preload list, naming a hierarchy of the same file.
    Stored preload;
    preload.Name("").Put<int32_t>(2).Reference(2).Reference(3).Put<int32_t>(0);
    Seed("scene_load", "preload",
         EncodeFuzzScene({{1, TypeOf::PreloadData.persistentTypeID, preload.bytes},
                          GameObjectRecord(2, {3}, "Loaded"),
                          TransformRecord(3, 2, {}, 0)}));
    // Particle systems as damaged files store them: counts of millions, a prewarm of days in world space, and
    // custom vertex streams with an empty mask.
    const auto particleScene = [](const ParticleSystemRecord& effect, const ParticleSystemRendererRecord& look)
    {
        dynamic_array<uint8_t> system(kMemTempAlloc);
        WriteParticleSystem(effect, system);
        dynamic_array<uint8_t> renderer(kMemTempAlloc);
        WriteParticleSystemRenderer(look, false, renderer);
        return EncodeFuzzScene({GameObjectRecord(1, {2, 3, 4}, "Effect"), TransformRecord(2, 1, {}, 0),
                                ComponentRecord(3, TypeOf::ParticleSystem.persistentTypeID, 1,
                                                std::vector<uint8_t>(system.begin(), system.end())),
                                ComponentRecord(4, TypeOf::ParticleSystemRenderer.persistentTypeID, 1,
                                                std::vector<uint8_t>(renderer.begin(), renderer.end()))});
    };
    ParticleSystemRecord flood;
    flood.maxParticles = 20000000;
    flood.bursts = {{0.0f, 20000000}};
    ParticleSystemRendererRecord noStreams;
    noStreams.useCustomVertexStreams = true;
    noStreams.vertexStreamMask = 0;
    Seed("scene_load", "particles_flood", particleScene(flood, noStreams));
    ParticleSystemRecord prewarmed;
    prewarmed.worldSpace = true;
    prewarmed.prewarm = true;
    prewarmed.lengthInSec = prewarmed.startLifetime = 100000.0f;
    prewarmed.rateOverTime = 1.2e33f;
    Seed("scene_load", "particles_prewarm", particleScene(prewarmed, ParticleSystemRendererRecord()));
    // A system emitting from the triangles of a cube stored beside it.
    {
        ParticleSystemRecord fromMesh;
        fromMesh.shapeType = ShapeModule::kMeshShape;
        fromMesh.shapePlacement = kMeshPlacementTriangle;
        fromMesh.shapeMesh.pathID = 5;
        fromMesh.bursts = {{0.0f, 50}};
        std::vector<uint8_t> scene = particleScene(fromMesh, ParticleSystemRendererRecord());
        ObjectPtr object = Produce(TypeOf::Mesh.persistentTypeID);
        MakePrimitiveMesh(static_cast<Mesh&>(*object), PrimitiveMeshKind::Cube);
        dynamic_array<uint8_t> cube(kMemTempAlloc);
        WriteMesh(static_cast<Mesh&>(*object), false, cube);
        const std::vector<uint8_t> cubeRecord =
            EncodeFuzzScene({{5, TypeOf::Mesh.persistentTypeID, std::vector<uint8_t>(cube.begin(), cube.end())}});
        scene.insert(scene.end(), cubeRecord.begin(), cubeRecord.end());
        Seed("scene_load", "particles_mesh_shape", scene);
    }
    // The notification banner's controller, stored beside an animator that plays it.
    {
        dynamic_array<uint8_t> controller(kMemTempAlloc);
        WriteAnimatorController(NotificationBannerController({0, 5}, {0, 6}), false, controller);
        AnimatorRecord record;
        record.controller = {0, 4};
        dynamic_array<uint8_t> animator(kMemTempAlloc);
        WriteAnimator(record, false, animator);
        Seed("scene_load", "animator_controller",
             EncodeFuzzScene({GameObjectRecord(1, {2, 3}, "Banner"),
                              TransformRecord(2, 1, {}, 0),
                              ComponentRecord(3, TypeOf::Animator.persistentTypeID, 1,
                                              std::vector<uint8_t>(animator.begin(), animator.end())),
                              {4, TypeOf::AnimatorController.persistentTypeID,
                               std::vector<uint8_t>(controller.begin(), controller.end())}}));
    }
    // A terrain data of 33 x 33 heights on a slope, without texture layers, details or trees.
    {
        const TerrainDataRecord terrain = TerrainDataRecord::FromFormula(
            "Slope", [](int x, int z) { return 500 * x + 200 * z; }, 2.0f, 100.0f);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTerrainData(terrain, false, bytes);
        Seed("scene_load", "terrain_data",
             EncodeFuzzScene(
                 {{5, TypeOf::TerrainData.persistentTypeID, std::vector<uint8_t>(bytes.begin(), bytes.end())}}));
    }
    Seed("scene_load", "lone_objects",
         EncodeFuzzScene({GameObjectRecord(1, {}, "Empty"), TransformRecord(2, 0, {}, 0)}));
    // Every producible component on a game object of its own, in its default stored form.
    for (int32_t classID : classes)
    {
        const TypeRecord* type = GetTypeRegistry().FindTypeByPersistentID(classID);
        if (!type->IsDerivedFrom(&TypeOf::Component) || type == &TypeOf::Transform)
            continue;
        ObjectPtr object = Produce(classID);
        Seed("scene_load", "component_" + std::to_string(classID),
             EncodeFuzzScene({GameObjectRecord(1, {2, 3}, "Holder"), TransformRecord(2, 1, {}, 0),
                              ComponentRecord(3, classID, 1, StoredForm(*object, false))}));
    }
}

void WriteStreamSeeds(const std::vector<int32_t>& classes)
{
    for (int32_t classID : classes)
    {
        ObjectPtr object = Produce(classID);
        for (bool bigEndian : {false, true})
        {
            std::vector<uint8_t> input = {static_cast<uint8_t>(classID & 0xFF), static_cast<uint8_t>(classID >> 8),
                                          static_cast<uint8_t>(bigEndian ? 1 : 0)};
            const std::vector<uint8_t> stored = StoredForm(*object, bigEndian);
            input.insert(input.end(), stored.begin(), stored.end());
            Seed("stream_reader", "class_" + std::to_string(classID) + (bigEndian ? "_big" : "_little"), input);
        }
    }
    // A mesh renderer with materials and a static batch range, as the tools write it.
    MeshRendererRecord renderer;
    renderer.renderer.materials.push_back({0, 5});
    renderer.renderer.materials.push_back({1, 6});
    renderer.renderer.staticBatchSubMeshCount = 2;
    renderer.renderer.sortingOrder = -7;
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    WriteMeshRenderer(renderer, false, stored);
    std::vector<uint8_t> input = {23, 0, 0};
    input.insert(input.end(), stored.begin(), stored.end());
    Seed("stream_reader", "mesh_renderer_materials", input);
    // The notification banner's controller in both byte orders, so that the blob reader starts from a filled blob.
    for (bool bigEndian : {false, true})
    {
        const int32_t controllerClass = TypeOf::AnimatorController.persistentTypeID;
        dynamic_array<uint8_t> controller(kMemTempAlloc);
        WriteAnimatorController(NotificationBannerController({0, 5}, {0, 6}), bigEndian, controller);
        std::vector<uint8_t> controllerInput = {static_cast<uint8_t>(controllerClass & 0xFF),
                                                static_cast<uint8_t>(controllerClass >> 8),
                                                static_cast<uint8_t>(bigEndian ? 1 : 0)};
        controllerInput.insert(controllerInput.end(), controller.begin(), controller.end());
        Seed("stream_reader", std::string("animator_controller_") + (bigEndian ? "big" : "little"), controllerInput);
    }
    // A flipped, tinted sprite renderer with its default material, as the tools write it.
    SpriteRendererRecord spriteRenderer;
    spriteRenderer.renderer.materials.push_back({0, 7});
    spriteRenderer.sprite = {0, 8};
    spriteRenderer.color[1] = 0.5f;
    spriteRenderer.flipX = true;
    dynamic_array<uint8_t> spriteStored(kMemTempAlloc);
    WriteSpriteRenderer(spriteRenderer, false, spriteStored);
    std::vector<uint8_t> spriteInput = {static_cast<uint8_t>(TypeOf::SpriteRenderer.persistentTypeID), 0, 0};
    spriteInput.insert(spriteInput.end(), spriteStored.begin(), spriteStored.end());
    Seed("stream_reader", "sprite_renderer_flipped", spriteInput);
    // A particle effect as the data tool writes it: a burst from a sphere, drawn with custom vertex streams.
    ParticleSystemRecord effect;
    effect.bursts = {{0.0f, 40}, {0.5f, 8}};
    effect.shapeType = 0;
    dynamic_array<uint8_t> effectStored(kMemTempAlloc);
    WriteParticleSystem(effect, effectStored);
    std::vector<uint8_t> effectInput = {static_cast<uint8_t>(TypeOf::ParticleSystem.persistentTypeID & 0xFF),
                                        static_cast<uint8_t>(TypeOf::ParticleSystem.persistentTypeID >> 8), 0};
    effectInput.insert(effectInput.end(), effectStored.begin(), effectStored.end());
    Seed("stream_reader", "particle_system_burst", effectInput);
    ParticleSystemRendererRecord effectRenderer;
    effectRenderer.renderer.materials.push_back({0, 9});
    effectRenderer.renderer.materials.push_back({});
    effectRenderer.useCustomVertexStreams = true;
    effectRenderer.vertexStreamMask = 0x3FFF;
    effectRenderer.pivot[2] = 1.0f;
    dynamic_array<uint8_t> effectRendererStored(kMemTempAlloc);
    WriteParticleSystemRenderer(effectRenderer, false, effectRendererStored);
    std::vector<uint8_t> effectRendererInput = {static_cast<uint8_t>(TypeOf::ParticleSystemRenderer.persistentTypeID),
                                                0, 0};
    effectRendererInput.insert(effectRendererInput.end(), effectRendererStored.begin(), effectRendererStored.end());
    Seed("stream_reader", "particle_renderer_streams", effectRendererInput);

    // A shader-variant collection with two shaders' variants, and graphics settings preloading it, as the data tool
    // writes them.
    const auto seedRecord = [](int32_t classID, const char* name, const dynamic_array<uint8_t>& bytes)
    {
        std::vector<uint8_t> record = {static_cast<uint8_t>(classID & 0xFF), static_cast<uint8_t>(classID >> 8), 0};
        record.insert(record.end(), bytes.begin(), bytes.end());
        Seed("stream_reader", name, record);
    };
    ShaderVariantCollectionRecord collection;
    collection.name = "Preloaded";
    collection.shaders = {{{0, 5}, {{"DIRECTIONAL SHADOWS_SCREEN", 4}, {"", 5}}}, {{1, 9}, {{"POINT", 13}}}};
    dynamic_array<uint8_t> collectionBytes(kMemTempAlloc);
    WriteShaderVariantCollection(collection, false, collectionBytes);
    seedRecord(TypeOf::ShaderVariantCollection.persistentTypeID, "shader_variant_collection", collectionBytes);
    GraphicsSettingsRecord graphics;
    graphics.preloadedShaders = {{0, 2}, {0, 3}};
    graphics.spritesDefaultMaterial = {1, 12500};
    graphics.depthNormals.mode = 0;
    graphics.tiers[2] = {3, true};
    dynamic_array<uint8_t> graphicsBytes(kMemTempAlloc);
    WriteGraphicsSettings(graphics, false, graphicsBytes);
    seedRecord(TypeOf::GraphicsSettings.persistentTypeID, "graphics_settings_preloading", graphicsBytes);
    // A mixer of a master and a music group with a duck fed by a send, two snapshots and an exposed volume.
    AudioMixerRecord desk;
    desk.name = "Desk";
    desk.constant.groups = {{"Master", -1, 0, 1, false, false, false, {1, 0, 0, 0}},
                            {"Music", 0, 2, 3, false, true, false, {2, 0, 0, 0}}};
    MixerEffectRecord deskDuck;
    deskDuck.type = -5;
    deskDuck.group = 1;
    deskDuck.parameterIndices = {4, 5};
    MixerEffectRecord deskSend;
    deskSend.type = -3;
    deskSend.sendTarget = 0;
    deskSend.wetMixLevelIndex = 6;
    desk.constant.effects = {deskDuck, deskSend};
    desk.constant.numSideChainBuffers = 1;
    desk.constant.snapshots = {{"Normal", {0, 1, 0, 1, -10, 2, 0}, {}, {}, {}},
                               {"Quiet", {0, 1, -20, 1, -10, 2, -80}, {1}, {2}, {}}};
    desk.constant.pluginEffectNames = {"Duck Volume"};
    desk.constant.exposed = {{"MusicVolume", 2}};
    dynamic_array<uint8_t> deskBytes(kMemTempAlloc);
    WriteAudioMixer(desk, false, deskBytes);
    seedRecord(TypeOf::AudioMixer.persistentTypeID, "audio_mixer_desk", deskBytes);

    // Physics settings with a matrix shorter than the layers, and one collider of each kind.
    PhysicsManagerRecord physics;
    physics.defaultSolverIterations = 300;
    physics.layerCollisionMatrix.assign(5, 0x0F0F0F0Fu);
    dynamic_array<uint8_t> physicsBytes(kMemTempAlloc);
    WritePhysicsManager(physics, false, physicsBytes);
    seedRecord(TypeOf::PhysicsManager.persistentTypeID, "physics_manager_short_matrix", physicsBytes);
    BoxColliderRecord box;
    box.collider.isTrigger = true;
    box.size = {-1.0f, 2.0f, 0.0f};
    dynamic_array<uint8_t> boxBytes(kMemTempAlloc);
    WriteBoxCollider(box, false, boxBytes);
    seedRecord(TypeOf::BoxCollider.persistentTypeID, "box_collider_negative_size", boxBytes);
    SphereColliderRecord sphere;
    sphere.radius = -2.0f;
    dynamic_array<uint8_t> sphereBytes(kMemTempAlloc);
    WriteSphereCollider(sphere, false, sphereBytes);
    seedRecord(TypeOf::SphereCollider.persistentTypeID, "sphere_collider", sphereBytes);
    CapsuleColliderRecord capsule;
    capsule.direction = 7;
    dynamic_array<uint8_t> capsuleBytes(kMemTempAlloc);
    WriteCapsuleCollider(capsule, false, capsuleBytes);
    seedRecord(TypeOf::CapsuleCollider.persistentTypeID, "capsule_collider_odd_axis", capsuleBytes);

    // The settings of the modules the game does not run: a short 2D matrix, more areas than the table holds with
    // the old first name, a repeated asset GUID.
    Physics2DSettingsRecord physics2D;
    physics2D.velocityIterations = -3;
    physics2D.layerCollisionMatrix.assign(4, 0x00FF00FFu);
    dynamic_array<uint8_t> physics2DBytes(kMemTempAlloc);
    WritePhysics2DSettings(physics2D, false, physics2DBytes);
    seedRecord(TypeOf::Physics2DSettings.persistentTypeID, "physics2d_settings_short_matrix", physics2DBytes);
    NavMeshProjectSettingsRecord areas;
    areas.areas.resize(40, {"Extra", 3.0f});
    areas.areas[0].name = "Default";
    dynamic_array<uint8_t> areaBytes(kMemTempAlloc);
    WriteNavMeshProjectSettings(areas, false, areaBytes);
    seedRecord(TypeOf::NavMeshProjectSettings.persistentTypeID, "navmesh_project_settings_40_areas", areaBytes);
    // A terrain data whose stored levels disagree with its size: the grid is rebuilt from the levels.
    TerrainDataRecord terrain = TerrainDataRecord::FromFormula(
        "Bump", [](int x, int z) { return x == 17 && z == 17 ? 32766 : 0; }, 1.0f, 50.0f);
    dynamic_array<uint8_t> terrainBytes(kMemTempAlloc);
    WriteTerrainData(terrain, false, terrainBytes);
    seedRecord(TypeOf::TerrainData.persistentTypeID, "terrain_data_33", terrainBytes);
    terrain.levels = 7;
    dynamic_array<uint8_t> resizedBytes(kMemTempAlloc);
    WriteTerrainData(terrain, false, resizedBytes);
    seedRecord(TypeOf::TerrainData.persistentTypeID, "terrain_data_levels_disagree", resizedBytes);
    NetworkManagerRecord network;
    network.assetToPrefab = {{{2, 0, 0, 0}, {0, 3}}, {{1, 0, 0, 0}, {0, 4}}, {{2, 0, 0, 0}, {0, 5}}};
    dynamic_array<uint8_t> networkBytes(kMemTempAlloc);
    WriteNetworkManager(network, false, networkBytes);
    seedRecord(TypeOf::NetworkManager.persistentTypeID, "network_manager_repeated_guid", networkBytes);
    // Cloud-service settings with every text and switch set.
    ConnectSettingsRecord connect;
    connect.enabled = true;
    connect.testEventUrl = "https://events.example/";
    connect.crashReporting.eventUrl = "https://crash.example/";
    connect.analytics.enabled = true;
    connect.ads.enabledPlatforms = 6;
    connect.ads.iosGameId = "12345";
    dynamic_array<uint8_t> connectBytes(kMemTempAlloc);
    WriteConnectSettings(connect, false, connectBytes);
    seedRecord(TypeOf::VantoConnectSettings.persistentTypeID, "connect_settings", connectBytes);
}

void WriteJSONSeeds()
{
    const char* documents[] = {
        ("{\"flag\":true,\"tiny\":-3,\"byteFlag\":true,\"small\":-300,\"smallUnsigned\":65535,\"number\":-7,"
         "\"count\":4000000000,\"big\":-9007199254740993,\"bigUnsigned\":18446744073709551615,"
         "\"hash\":\"0123456789abcdef\",\"ratio\":0.1,\"precise\":2.2250738585072014e-308,"
         "\"name\":\"Ship\\u00e9\",\"offset\":{\"x\":1,\"y\":2.5,\"z\":-3e10},\"values\":[1,\"2\",3.5,true,null],"
         "\"tags\":[\"a\",\"\"],\"elements\":[{\"serializedVersion\":2,\"id\":1,\"label\":\"one\","
         "\"position\":{\"x\":1},\"weights\":[0.5,1e-45]},{\"id\":2}],\"points\":[{\"x\":3},{\"z\":1}],"
         "\"grid\":[[1,2],[],[3]],\"skipped\":9}"),
        ("{\"serializedVersion\":3,\"values\":{\"a\":1},\"elements\":5,\"name\":12,\"ratio\":\"NaN\","
         "\"precise\":\"-Infinity\",\"hash\":\"0g\"}"),
        "{\"grid\":[[[[[[1]]]]]],\"tags\":[[\"x\"]],\"offset\":[1,2,3]}",
        "{}",
    };
    int index = 0;
    for (const char* document : documents)
    {
        for (uint8_t mode : {0, 1, 2, 4})
        {
            std::vector<uint8_t> input = {mode};
            input.insert(input.end(), document, document + std::strlen(document));
            Seed("json_read", "document_" + std::to_string(index) + "_mode" + std::to_string(mode), input);
        }
        ++index;
    }
}
// Archives of every layout the writer produces, over data that compresses and data that does not.
void WriteArchiveSeeds()
{
    std::vector<uint8_t> data(20000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i < data.size() / 2 ? i / 64 : i * 2654435761u >> 24);
    const std::string scratch = FuzzScratchPath("archive-seed");
    const std::pair<const char*, uint32_t> kinds[] = {{"raw", kStoreRaw}, {"lz4", kStoreLz4}};
    for (const auto& [name, compression] : kinds)
    {
        for (bool streamed : {false, true})
        {
            ArchiveWriter writer;
            // The writer streams only uncompressed blocks.
            if (!writer.Initialize(scratch.c_str()) || !writer.BeginBlock(streamed, compression, 1, 8192))
                continue;
            bool written = writer.AddData(data.data(), data.size());
            written = written && writer.AddNode("folder/first", 4, 0, 12000) &&
                      writer.AddNode("second", 0, 12000, data.size() - 12000);
            uint32_t crc = 0;
            if (!written || !writer.Finalize(crc))
                continue;
            std::FILE* file = std::fopen(scratch.c_str(), "rb");
            if (file == nullptr)
                continue;
            std::vector<uint8_t> bytes;
            uint8_t chunk[4096];
            for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
                bytes.insert(bytes.end(), chunk, chunk + got);
            std::fclose(file);
            Seed("archive", std::string(name) + (streamed ? "_streamed" : "_blocks"), bytes);
        }
    }
    // Layouts the writer does not produce, over more than the converter's 32 KiB ring block so that
    // streams are read while still arriving.
    using namespace archive_test;
    const Bytes mixed = Compressible(70000, 3);
    const std::vector<Node> nodes = {{"first", 0, 30000, 4}, {"second", 30000, 40000, 0}};
    Seed("archive", "lzma_front", BuildFS(mixed, 32768, kStoreLzma, false, nodes));
    Seed("archive", "lz4_info_at_end", BuildFS(mixed, 16384, kStoreLz4, false, nodes, kStoreLz4, true));
    Seed("archive", "lzma_streamed", BuildFS(mixed, 70000, kStoreLzma, true, nodes));
    const Bytes payload = LegacyPayload({{"level0", Compressible(40000, 4)}, {"data.bin", Bytes(data)}});
    Seed("archive", "legacy_web", BuildLegacy(true, payload));
    Seed("archive", "legacy_raw", BuildLegacy(false, payload));
}

// Response heads as servers send them, and a few shapes the readers must refuse.
void WriteBundleSeeds()
{
    const std::string scratch = FuzzScratchPath("bundle-seed");
    bundle_test::BundleContents assets;
    assets.keys = {"assets/a.prefab", "assets/b.prefab"};
    bundle_test::BundleContents scenes;
    scenes.streamedScene = true;
    scenes.keys = {"Assets/Scenes/Level1.vanto"};
    const struct
    {
        const char* name;
        const bundle_test::BundleContents* contents;
        uint32_t compression;
    } kinds[] = {
        {"assets_lz4", &assets, kStoreLz4}, {"assets_raw", &assets, kStoreRaw}, {"scenes", &scenes, kStoreLz4}};
    for (const auto& kind : kinds)
    {
        if (!bundle_test::WriteBundleArchive(scratch, std::string("CAB-") + kind.name,
                                             bundle_test::MakeBundleFile(*kind.contents), kind.compression, 16384))
            continue;
        const bundle_test::ByteVector bytes = bundle_test::ReadWholeFile(scratch);
        Seed("bundle", kind.name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
}

void WriteHttpHeadSeeds()
{
    const char* heads[][2] = {
        {"ok", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello"},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: /next?a=1\r\nContent-Length: 0\r\n\r\n"},
        {"continue", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nSet-Cookie: a\r\nset-cookie: b\r\n\r\n"},
        {"challenge", "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\nX-Empty:\r\n\r\n"},
        {"folded", "HTTP/1.1 200 OK\r\nX-A: one\r\n two\r\n\r\n"},
        {"bare_lf", "HTTP/2 204\nStatus: HTTP/1.1 204 No Content\nServer: test\n\n"},
    };
    for (const auto& [name, text] : heads)
        Seed("http_head", name, std::vector<uint8_t>(text, text + std::strlen(text)));
}
// Input scripts: every step kind, comments and blank lines, and a line that is no step.
void WriteInputScriptSeeds()
{
    const char* scripts[][2] = {
        {"steps", "# steps\nwait-day 2 300\ntap HudCanvas/TimeBar/Fast\ndrag Map -40 12.5 6\nkey F1\n\n"
                  "wait-frames 3\nwait-shown MainCanvas/PopupWindow/Root 30\nscreenshot end.png\n"},
        {"crlf", "key Space\r\nwait-frames 0\r\n"},
        {"refused", "wait-frames 1\ndrag A x 2 3\n"},
    };
    for (const auto& [name, text] : scripts)
        Seed("input_script", name, std::vector<uint8_t>(text, text + std::strlen(text)));
}
// Property lists in the shapes an embedded provisioning profile and other writers give them.
void WritePropertyListXmlSeeds()
{
    const char* documents[][2] = {
        {"profile",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Vanto//DTD PLIST 1.0//EN\" \"http://example.com/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n"
         "\t<key>Name</key>\n\t<string>Game &amp; Profile</string>\n"
         "\t<key>CreationDate</key>\n\t<date>2024-02-29T12:30:15Z</date>\n"
         "\t<key>DeveloperCertificates</key>\n\t<array>\n\t\t<data>\n\t\tMIIFxDCCBKygAwIBAgIQ\n\t\t</data>\n\t</"
         "array>\n"
         "\t<key>Entitlements</key>\n\t<dict>\n\t\t<key>get-task-allow</key>\n\t\t<true/>\n\t</dict>\n"
         "\t<key>ProvisionedDevices</key>\n\t<array>\n\t\t<string>00008030-001A</string>\n\t</array>\n"
         "\t<key>ProvisionsAllDevices</key>\n\t<false/>\n"
         "\t<key>TimeToLive</key>\n\t<integer>365</integer>\n"
         "\t<key>Version</key>\n\t<real>1.5e0</real>\n"
         "</dict>\n</plist>\n"},
        {"text_forms", "<plist><array><string>&#x20AC;&#65;<![CDATA[<a>]]><!-- c --><?p i?>\r\n</string><string/>"
                       "<data/><integer>-0x7f</integer><real>-inf</real><dict/></array></plist>"},
        {"bare_value", "<dict><key>a</key><array><array><dict><key/><false/></dict></array></array></dict>"},
    };
    for (const auto& [name, text] : documents)
        Seed("plist_xml", name, std::vector<uint8_t>(text, text + std::strlen(text)));
}

// Text tables: the value column byte, the first row byte (1 reads from line 0), then the file.
void WriteTextTableSeeds()
{
    using namespace std::string_view_literals;
    const std::pair<const char*, std::string_view> tables[] = {
        {"header", "\x01\x02"
                   "key\ttext\nmodule.score\tScore\ndef.coast\tK\xC3\xBC"
                   "ste\n"sv},
        {"columns", "\x02\x01"
                    "k\tyes\tja\n  spaced  \t\"quoted\"\t\n\n\tno key\nshort\n"sv},
        {"crlf", "\x01\x01"
                 "a\tA\r\nb\tB\r\r\nc\tC\r"sv},
        {"refused", "\x00\x00"
                    "a\tA\n"sv},
    };
    for (const auto& [name, text] : tables)
        Seed("text_table", name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Date conditions of scenario data: each operator, leading zeros, an impossible date, too few parts.
void WriteDateConditionSeeds()
{
    const std::pair<const char*, const char*> texts[] = {
        {"equal", "equal-2000-3-15"},      {"after", "after-1999-12-31"}, {"zeros", "from-02000-003-015"},
        {"impossible", "until-2000-2-30"}, {"parts", "before-2000-3"},    {"operator", "sometime-2000-1-1"},
    };
    for (const auto& [name, text] : texts)
        Seed("date_condition", name, std::vector<uint8_t>(text, text + std::strlen(text)));
}

// Image headers a remote texture reads: a PNG's header chunk, a JPEG's frame after an application segment,
// a JPEG whose scan comes before any frame, and a PNG cut inside its header.
void WriteImageHeaderSeeds()
{
    const std::pair<const char*, std::vector<uint8_t>> headers[] = {
        {"png", {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                 'R',  0,   0,   0x10, 0,    0,    0,    0x10, 0, 8, 6, 0,  0,   0}},
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0, 64, 0, 32, 3, 1, 0x22, 0}},
        {"jpeg_scan_first", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}},
        {"png_cut", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H'}},
    };
    for (const auto& [name, bytes] : headers)
        Seed("image_header", name, bytes);
}

// Navigation tiles: a square of polygons around a hole with border edges on all four sides, the same
// without the trailing node, a tile without polygons, and the first tile cut short.
void WriteNavMeshTileSeeds()
{
    NavMeshTileRecord ring;
    ring.tileSize = 10.0f;
    const float lines[4] = {0.0f, 3.0f, 7.0f, 10.0f};
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (i == 1 && j == 1)
                continue;
            NavMeshTilePolygon polygon;
            polygon.vertices = {{lines[i], 0, lines[j]},
                                {lines[i], 0, lines[j + 1]},
                                {lines[i + 1], 0.5f, lines[j + 1]},
                                {lines[i + 1], 0.5f, lines[j]}};
            polygon.area = static_cast<uint8_t>(i + j);
            ring.polygons.push_back(polygon);
        }
    }
    NavMeshTileRecord exact = ring;
    exact.trailingNode = false;
    NavMeshTileRecord empty;
    empty.x = -3;
    empty.y = 7;
    const std::pair<const char*, const NavMeshTileRecord*> tiles[] = {
        {"ring", &ring}, {"ring_exact_tree", &exact}, {"empty", &empty}};
    for (const auto& [name, tile] : tiles)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteNavMeshTile(*tile, bytes);
        Seed("nav_mesh_tile", name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (tile == &ring)
            Seed("nav_mesh_tile", "ring_cut", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    }

    // Stored navigation data: the ring, a tile left out, the ring again at another cell, a height-mesh tile
    // of one triangle under its one node and a link across; the same cut short.
    NavMeshDataRecord record;
    record.name = "seed";
    dynamic_array<uint8_t> ringBytes(kMemTest);
    WriteNavMeshTile(ring, ringBytes);
    NavMeshTileRecord moved = ring;
    moved.x = 1;
    for (NavMeshTilePolygon& polygon : moved.polygons)
    {
        for (auto& vertex : polygon.vertices)
            vertex[0] += 10.0f;
    }
    dynamic_array<uint8_t> movedBytes(kMemTest);
    WriteNavMeshTile(moved, movedBytes);
    record.tiles = {{ringBytes.begin(), ringBytes.end()}, {}, {movedBytes.begin(), movedBytes.end()}};
    HeightMeshTileRecord ground;
    ground.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}};
    ground.indices = {0, 1, 2};
    ground.nodes = {{{0, 0, 0}, {10, 0, 10}, 0, 1}};
    ground.centre = {5, 0, 5};
    ground.extents = {5, 0, 5};
    record.heightMesh = {ground};
    NavMeshLinkRecord link;
    link.start = {1.5f, 0.0f, 1.5f};
    link.end = {18.5f, 0.5f, 8.5f};
    link.area = 2;
    record.links = {link};
    dynamic_array<uint8_t> dataBytes(kMemTest);
    WriteNavMeshData(record, false, dataBytes);
    Seed("nav_mesh_data", "two_tiles_and_a_link", std::vector<uint8_t>(dataBytes.begin(), dataBytes.end()));
    Seed("nav_mesh_data", "cut", std::vector<uint8_t>(dataBytes.begin(), dataBytes.begin() + dataBytes.size() / 2));
}

// One system's and one probe set's GI files as the tools write them, and the workspace cut inside its last block.
void WriteGIDataSeeds()
{
    GISystemFilesRecord system;
    system.hash.bytes[0] = 0xAB;
    system.guid.bytes[0] = 0x11;
    GIProbeSetFilesRecord probeSet;
    probeSet.guid.bytes[0] = 0x22;
    const GIFileTag systemTags[] = {kGIInputWorkspace, kGIVisibilityData, kGIRadSystemCore,
                                    kGIRGBXTexture,    kGIEcmMap,         kGIMaterialData};
    for (GIFileTag tag : systemTags)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteGISystemFile(tag, system, bytes);
        Seed("gi_data", GetGIFileTagName(tag), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        if (tag == kGIInputWorkspace)
            Seed("gi_data", "iws_cut", std::vector<uint8_t>(bytes.begin(), bytes.end() - 10));
    }
    for (GIFileTag tag : {kGIRadProbeSetCore, kGIProbePositions})
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteGIProbeSetFile(tag, probeSet, bytes);
        Seed("gi_data", GetGIFileTagName(tag), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
}

// The cloud layer's outside bytes: a configuration document, an archived block's "e" file, the persistent
// values as they are saved, an older analytics values file and a response's header text.
void WriteCloudRecordSeeds()
{
    const auto seed = [](const char* name, uint8_t mode, const std::string& text)
    {
        std::vector<uint8_t> bytes{mode};
        bytes.insert(bytes.end(), text.begin(), text.end());
        Seed("cloud_records", name, bytes);
    };
    seed("config", 0,
         R"({"connect":{"enabled":"TRUE","protocol_version":1,"events_end_point":"https://a.invalid",)"
         R"("session":{"resume_timeout_in_sec":"900","dispatch_retry_in_sec":[0,-5,30],)"
         R"("grouping":{"max_num_in_queue":2,"max_timeout_in_sec":5}}}})");
    // A read buffer of 8 bytes, so lines cross pieces; the last line has no line feed.
    seed("archive", 1, std::string(1, '\x07') + "(5){\"a\":1}\n{\"b\":2}\n(2)\n{\"c\":3}\nunfinished");
    VantoEngine::Analytics::PersistentValues values;
    values.configEtag = "\"etag\"";
    values.appInstalled = true;
    values.customEventTime = 1700000000000;
    EngineString text;
    VantoEngine::Analytics::WritePersistentValuesToText(values, text);
    seed("values", 2, text.c_str());
    seed("legacy", 3, R"({"userid":"0123abcd","sessionid":5})");
    seed("response_headers", 4, "HTTP/1.1 304 Not Modified\r\nETag: \"a\"\r\nX-Bad:1\r\nContent-Length: 0\r\n");
    seed("prefs", 0, R"({"prefs":{"a":1,"b":2.5,"c":true,"d":"x","a":2,"e":4294967296,"f":null,"g":[1]}})");
}

// Requests to the developer console: a command with arguments, a file, a download, a climb out of the
// folder, another method, and a head without its end.
void WriteConsoleRequestSeeds()
{
    const std::pair<const char*, const char*> texts[] = {
        {"command", "GET /command/inspect?Main%20Camera HTTP/1.1\r\nHost: localhost\r\n\r\n"},
        {"file", "GET /files/sub/data.json HTTP/1.1\r\n\r\n"},
        {"download", "GET /files/a.txt?download HTTP/1.0\n\n"},
        {"climb", "GET /files/%2e%2e/etc/passwd HTTP/1.1\r\n\r\n"},
        {"method", "POST /command/list HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"},
        {"open", "GET /files/a.txt HTTP/1.1\r\nHost: x\r\n"},
    };
    for (const auto& [name, text] : texts)
        Seed("console_request", name, std::vector<uint8_t>(text, text + std::strlen(text)));
}

// World descriptions as bases of a generated world: one with every part the world goes into (a database,
// a scenario with a player and its goals, a scene flow's map with an extent and a view, a language entry),
// and one without a map.
void WriteWorldDescriptionSeeds()
{
    const std::pair<const char*, const char*> descriptions[] = {
        {"whole",
         R"({"textAssets": [{"name": "English", "file": "English.tsv"}], "gameObjects": [
  {"name": "Flow", "components": [{"script": "Game.SceneFlow", "fields": {"startPrefab": {"gameObject": "Map"}}}]},
  {"name": "English", "components": [{"script": "Game.LanguageEntry", "fields": {"tables": []}}]},
  {"name": "Prefabs", "active": false, "children": [
    {"name": "Definitions", "components": [{"script": "Game.DefinitionDatabase", "fields": {"provinces": []}}]},
    {"name": "Scenario", "components": [{"script": "Game.ScenarioDefinition", "fields": {
      "playerNationKeys": ["a"], "nationDefinitions": [{"key": "a", "goalSetKey": "g",
        "goalSets": [{"gameObject": "Goals", "component": "Game.ScenarioGoals"}]}]}}]},
    {"name": "Map", "children": [
      {"name": "Extent", "components": [{"script": "Game.MapExtent", "fields": {"eastEdge": {"gameObject": "East"}}}],
       "children": [{"name": "East", "position": [1, 0, 0]}]},
      {"name": "View", "components": [{"script": "Game.ProvinceView", "fields": {"key": "x"}}]}]}]}]})"},
        {"no_map", R"({"gameObjects": [{"name": "D", "components": [{"script": "Game.DefinitionDatabase",
          "fields": {}}, {"script": "Game.ScenarioDefinition", "fields": {}}]}]})"},
    };
    for (const auto& [name, text] : descriptions)
        Seed("world_description", name, std::vector<uint8_t>(text, text + std::strlen(text)));
}

// The data tool's descriptions: one scene, a list of scenes with the description's objects in the one
// "scene" names, an asset bundle, resources and a texture whose pixels stream from a resource file.
void WriteDataDescriptionSeeds()
{
    const std::pair<const char*, const char*> descriptions[] = {
        {"one_scene", R"({"scene": "Assets/Scenes/A.vanto", "tags": ["Player"],
          "textAssets": [{"name": "T", "text": "a\tb\n"}],
          "gameObjects": [{"name": "Root", "position": [1, 2, 3], "children": [{"name": "Leaf", "active": false}]}]})"},
        {"scenes", R"({"gameObjects": [{"name": "Designer"}],
          "scenes": [{"name": "Menu", "objects": [{"name": "Title"}]}, {"name": "Sample", "build": []}]})"},
        {"asset_bundle", R"({"assetBundles": [{"file": "Data/Content/content.bundle", "mainObject": "Main",
          "gameObjects": [{"name": "Main", "children": [{"name": "Part"}]}, {"name": "Prefab", "active": false}]}]})"},
        {"resources", R"({"resources": [{"path": "Items/Sample", "script": "Game.Table", "fields": {"slots": 3}},
          {"path": "items/other", "script": "Game.Table"}]})"},
        {"streamed_texture", R"({"textures": [{"name": "Big", "readable": false, "size": [128, 128],
          "filterMode": "point", "pixels": [["ff0000ff", "00ff00ff"]]}]})"},
        {"splash_logos", R"({"showSplashScreen": true, "splashLogos": [{"sprite": "Logo", "duration": 3}],
          "textures": [{"name": "Logo", "pixels": [["e0b040ff"]]}], "sprites": [{"name": "Logo", "texture": "Logo"}]})"},
    };
    for (const auto& [name, text] : descriptions)
        Seed("data_description", name, std::vector<uint8_t>(text, text + std::strlen(text)));
}

// Shader text: a symbol line, then a program text with nested and look-alike conditionals; and a property
// sheet's stream form as the engine writes it.
void WriteShaderTextSeeds()
{
    const char* texts[][2] = {
        {"stages", "VERTEX\n#version 100\n#ifdef VERTEX\nattribute vec4 p;\n#if A\nx\n#else\ny\n#endif\n#endif\n"
                   "#ifdef VERTEXLIT\nz\n#endif\n#ifdef FRAGMENT\nvoid main(){}\n#endif\n"},
        {"unterminated", "F\n#ifdef F\n#ifndef G\n#endif"},
    };
    for (const auto& [name, text] : texts)
        Seed("shader_text", name, std::vector<uint8_t>(text, text + std::strlen(text)));

    ShaderPropertySheet sheet(kMemTest);
    sheet.SetFloat(FastPropertyName("_Glossiness"), 0, 0.5f);
    sheet.SetVector(FastPropertyName("_Color"), {1, 0.5f, 0.25f, 1}, kShaderPropFlagSRGB);
    sheet.SetTexture2DByID(FastPropertyName("_MainTex"), 3, 16, 16, 1.0f / 16, 1.0f / 16);
    const float weights[3] = {1, 2, 3};
    sheet.SetArrayProperty(FastPropertyName("_Weights"), kShaderPropFloat, weights, sizeof(float), 3);
    sheet.SetBuffer(FastPropertyName("_Lights"), 7, 0);
    sheet.ComputeHash();
    std::vector<uint8_t> bytes(sheet.GetSerializedSize());
    sheet.WriteSerialized(bytes.data());
    Seed("shader_text", "sheet", bytes);
}

// The phone GPU texture upload: a 2D RGBA8 chain, a cube of ETC2, an ASTC level decoded for lack of the feature,
// a converted RGB24 array and a 3D half-float texture, each with the bytes its levels read.
void WriteMetalTextureUploadSeeds()
{
    struct Shape
    {
        const char* name;
        uint8_t kind, format, width, height, depth, mips, flags;
        size_t bytes;
    } shapes[] = {
        {"rgba8_chain", 0, 4, 15, 15, 0, 4, 0, 15 * 15 * 4 * 2}, {"etc2_cube", 2, 45, 15, 15, 0, 3, 0, 6 * 256},
        {"astc_decoded", 0, 54, 15, 15, 0, 1, 0, 256},           {"rgb24_array", 3, 3, 7, 7, 2, 1, 0, 3 * 8 * 8 * 3},
        {"half_3d", 1, 17, 3, 3, 3, 2, 0, 4 * 4 * 4 * 8 * 2},    {"cube_array", 4, 4, 3, 3, 5, 1, 2, 6 * 4 * 4 * 4 * 2},
    };
    for (const Shape& shape : shapes)
    {
        std::vector<uint8_t> input = {shape.kind,  shape.format, shape.width, shape.height,
                                      shape.depth, shape.mips,   0,           shape.flags};
        for (size_t i = 0; i < shape.bytes; ++i)
            input.push_back(static_cast<uint8_t>(i * 29 + shape.format));
        Seed("metal_texture_upload", shape.name, input);
    }
}

// The texture-decode target: each decodable format at a block-aligned and an odd size, over patterned
// block bytes (a narrow destination when the first block byte is odd).
void WriteTextureDecodeSeeds()
{
    for (uint8_t format = 0; format < 13; ++format)
        for (const auto& [width, height] : {std::pair<uint8_t, uint8_t>{15, 15}, std::pair<uint8_t, uint8_t>{5, 12}})
        {
            std::vector<uint8_t> input = {format, width, height};
            for (int i = 0; i < 16 * 16 * 2; ++i)
                input.push_back(static_cast<uint8_t>(i * 37 + format));
            Seed("texture_decode", "format" + std::to_string(format) + "_" + std::to_string(width + 1), input);
        }
}

// The image-file target: PNGs with and without alpha and JPEGs of two qualities, written by the engine's
// encoders, and one input that is neither.
// The font files the fonts of a device carry: the default font's face, a bold one, and cut copies.
// The text-layout target: markup of every tag kind, broken markup, wrapping, tabs and line breaks, each
// behind its settings header.
void WriteTextLayoutSeeds()
{
    const struct
    {
        const char* name;
        std::vector<uint8_t> header;
        std::u16string text;
    } seeds[] = {
        {"bold", {1, 0, 0, 255, 4, 15}, u"<b>Word</b> and <i>more</i>"},
        {"colours", {0, 0x41, 60, 255, 4, 15}, u"<color=#f00>red</color> <color='blue'>b</color> <color=x>?</color>"},
        {"sizes", {1, 0x12, 80, 40, 4, 31}, u"<size=0>a</size><size=30>B</size>\nnext line"},
        {"quad", {5, 0x84, 0, 255, 4, 15}, u"<quad material=2 x=0.5 y=0 width=2 height=1>V<material=9>m</material>"},
        {"broken", {0, 3, 30, 20, 0, 15}, u"<b>unclosed <i>crossed</b></i> </x> <width=3>"},
        {"wrap", {9, 0x21, 24, 30, 2, 15}, u"a long wordthatdoesnotfit\tand\ttabs\nend \u00e9\u4e2d"},
    };
    for (const auto& seed : seeds)
    {
        std::vector<uint8_t> input = seed.header;
        for (const char16_t unit : seed.text)
        {
            input.push_back(static_cast<uint8_t>(unit & 0xFF));
            input.push_back(static_cast<uint8_t>(unit >> 8));
        }
        Seed("text_layout", seed.name, input);
    }
}

void WriteFontFaceSeeds()
{
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
    {
        const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
        std::vector<uint8_t> bytes;
        if (FILE* handle = std::fopen(path.c_str(), "rb"))
        {
            uint8_t buffer[65536];
            size_t read = 0;
            while ((read = std::fread(buffer, 1, sizeof(buffer), handle)) > 0)
                bytes.insert(bytes.end(), buffer, buffer + read);
            std::fclose(handle);
        }
        if (bytes.empty())
            continue;
        Seed("font_face", file, bytes);
        Seed("font_face", std::string("cut_") + file,
             std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 3));
    }
    Seed("font_face", "not_a_font", {0, 1, 0, 0, 0, 9, 0x80, 0, 3, 0});
}

void WriteImageFileSeeds()
{
    std::vector<uint8_t> pixels(24 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + i / 96);
    struct Case
    {
        const char* name;
        int format, kind, quality;
    };
    const Case cases[] = {{"rgb.png", kTexFormatRGB24, 0, 0},
                          {"rgba.png", kTexFormatRGBA32, 0, 0},
                          {"q90.jpg", kTexFormatRGB24, 1, 90},
                          {"q20.jpg", kTexFormatRGBA32, 1, 20}};
    for (const Case& c : cases)
    {
        const ImageReference view(24, 16, 24 * GetBytesPerPixelOfFormat(c.format), c.format, pixels.data());
        dynamic_array<uint8_t> file(kMemTempAlloc);
        const bool written = c.kind == 0 ? EncodeImageToPNG(view, file) : EncodeImageToJPG(view, file, c.quality);
        if (!written)
        {
            std::fprintf(stderr, "vanto_fuzz_seeds: could not encode %s\n", c.name);
            s_Failed = true;
            continue;
        }
        Seed("image_file", c.name, std::vector<uint8_t>(file.data(), file.data() + file.size()));
    }
    Seed("image_file", "neither", {'B', 'M', 0, 1, 2, 3});
}

// The texture-layout target: a small mipmapped texture of each kind with patterned texels (a 2D texture of two
// images among them), in the stored form of both byte orders, for the readers that take that order.
void WriteTextureLayoutSeeds()
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.supports2DArrayTextures = true;
    caps.supportsCubeArrayTextures = true;
    caps.maxTextureSize = 16;
    caps.maxTextureArraySlices = 12;
    for (uint8_t kind : {0, 1, 2, 3, 5})
    {
        ObjectPtr texture;
        uint8_t* texels = nullptr;
        uint32_t size = 0;
        if (kind == 5)
        {
            // Two mipmapped images: a mutated image count or size meets bytes that hold exactly these.
            auto* plain = static_cast<Texture2D*>(
                Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemBaseObject)(kMemBaseObject)));
            texture.reset(plain);
            if (plain->InitTexture(4, 4, 4, Texture2D::kMipMaps, 2))
            {
                texels = plain->GetImage()->GetBytes();
                size = static_cast<uint32_t>(plain->GetImage()->GetByteCount());
            }
        }
        else if (kind == 0)
        {
            auto* volume = static_cast<Texture3D*>(
                Object::AssignNewInstanceID(VANTO_NEW(Texture3D, kMemBaseObject)(kMemBaseObject)));
            texture.reset(volume);
            if (volume->InitTexture(4, 2, 2, 4, true))
            {
                texels = volume->GetData();
                size = volume->GetDataSize();
            }
        }
        else if (kind == 1)
        {
            auto* slices = static_cast<Texture2DArray*>(
                Object::AssignNewInstanceID(VANTO_NEW(Texture2DArray, kMemBaseObject)(kMemBaseObject)));
            texture.reset(slices);
            if (slices->InitTexture(4, 4, 3, 4, true))
            {
                texels = slices->GetData();
                size = slices->GetDataSize();
            }
        }
        else if (kind == 2)
        {
            auto* cubes = static_cast<CubemapArray*>(
                Object::AssignNewInstanceID(VANTO_NEW(CubemapArray, kMemBaseObject)(kMemBaseObject)));
            texture.reset(cubes);
            if (cubes->InitTexture(2, 2, 2, 4, true))
            {
                texels = cubes->GetData();
                size = cubes->GetDataSize();
            }
        }
        else
        {
            auto* cube =
                static_cast<Cubemap*>(Object::AssignNewInstanceID(VANTO_NEW(Cubemap, kMemBaseObject)(kMemBaseObject)));
            texture.reset(cube);
            // Three source references: the list keeps its stored length, not the six a new cube has.
            cube->GetSourceTextures().resize(3);
            if (cube->InitTexture(4, 4, 4, Texture2D::kMipMaps))
            {
                texels = cube->GetImage()->GetBytes();
                size = static_cast<uint32_t>(cube->GetImage()->GetByteCount());
            }
        }
        if (texels == nullptr)
        {
            std::fprintf(stderr, "vanto_fuzz_seeds: cannot create texture kind %d\n", kind);
            s_Failed = true;
            continue;
        }
        for (uint32_t i = 0; i < size; ++i)
            texels[i] = static_cast<uint8_t>(i * 29 + kind);
        for (uint8_t reader = 0; reader < 4; ++reader)
        {
            const bool bigEndian = reader == 1 || reader == 3;
            std::vector<uint8_t> input = {kind, reader};
            const std::vector<uint8_t> stored = StoredForm(*texture, bigEndian);
            input.insert(input.end(), stored.begin(), stored.end());
            Seed("texture_layout", "kind" + std::to_string(kind) + "_reader" + std::to_string(reader), input);
        }
    }
    // A multi-sampled render texture with a depth buffer and mip maps.
    ObjectPtr target(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemBaseObject)(kMemBaseObject)));
    auto& description = static_cast<RenderTexture&>(*target);
    description.SetWidth(64);
    description.SetHeight(32);
    description.SetAntiAliasing(4);
    description.SetDepthFormat(1);
    description.SetMipMap(true);
    for (uint8_t reader = 0; reader < 4; ++reader)
    {
        std::vector<uint8_t> input = {4, reader};
        const std::vector<uint8_t> stored = StoredForm(*target, reader == 1 || reader == 3);
        input.insert(input.end(), stored.begin(), stored.end());
        Seed("texture_layout", "kind4_reader" + std::to_string(reader), input);
    }
}

// Program blobs as the baker writes them: an entry with every table filled and an OpenGL ES entry with
// empty lists, alone and in one blob; and stored sub-program and pass-state records.
void WriteShaderBlobSeeds()
{
    BlobSubProgramDesc full;
    full.gpuProgramType = 5;
    full.keywords = {"FOG_EXP2", "SEED_KEYWORD"};
    full.code = {'v', 'o', 'i', 'd'};
    full.sourceMask = 3;
    full.channels = {{0, 0}, {1, 2}};
    full.constantBuffers = {{"$Globals", 32, {{"_Color", 0, 1, 4, 0, 0, 0}, {"_M", 0, 4, 4, 1, 0, 16}}},
                            {"PerDraw", 16, {{"_Tint", 0, 1, 4, 0, 0, 0}, {"_Bones", 0, 4, 4, 1, 8, 32}}}};
    full.bindings = {{"_MainTex", kBlobBindingTexture, 0, 770},
                     {"PerDraw", kBlobBindingConstantBuffer, 1, 0},
                     {"_Data", kBlobBindingBuffer, 2, 0},
                     {"_Out", kBlobBindingUAV, 3, 1}};
    BlobSubProgramDesc gles;
    gles.gpuProgramType = 4;
    gles.code = {'#', 'v', 'e', 'r', 's', 'i', 'o', 'n', ' ', '1', '0', '0'};
    const std::vector<uint8_t> fullEntry = WriteBlobSubProgramEntry(full);
    const std::vector<uint8_t> glesEntry = WriteBlobSubProgramEntry(gles);
    Seed("shader_blob", "entry_full", fullEntry);
    Seed("shader_blob", "entry_gles", glesEntry);
    Seed("shader_blob", "blob", WriteProgramBlob({fullEntry, glesEntry}));
    // The phone GPU API's program: source offset, entry name with its zero, source text.
    const std::string gpuName = std::string("vmain") + '\0';
    const std::string gpuSource = "vertex float4 vmain(uint id [[vertex_id]]) { return float4(0); }\n";
    std::vector<uint8_t> gpuProgram = {uint8_t(4 + gpuName.size()), 0, 0, 0};
    gpuProgram.insert(gpuProgram.end(), gpuName.begin(), gpuName.end());
    gpuProgram.insert(gpuProgram.end(), gpuSource.begin(), gpuSource.end());
    Seed("shader_blob", "gpu_program", gpuProgram);

    SerializedSubProgram record;
    record.m_BlobIndex = 0;
    record.m_KeywordIndices = {0, 1, 2};
    record.m_VectorParams.emplace_back().m_NameIndex = 3;
    // An array: its stored size is what sizes the parameter blocks.
    record.m_VectorParams.back().m_ArraySize = 4;
    record.m_MatrixParams.emplace_back().m_ArraySize = 2;
    record.m_TextureParams.emplace_back().m_NameIndex = 4;
    record.m_ConstantBuffers.emplace_back().m_VectorParams.emplace_back();
    Seed("shader_blob", "subprogram_record", WriteSerializedSubProgram(record));

    SerializedShaderState state;
    state.m_Name = "FORWARD";
    state.culling.name = FastPropertyName("_Cull");
    state.lighting = true;
    Seed("shader_blob", "state_record", WriteSerializedShaderState(state));

    SerializedShader parsed;
    parsed.m_Name = "Seed/Shader";
    SerializedPass& pass = parsed.m_SubShaders.emplace_back().m_Passes.emplace_back();
    pass.m_State = state;
    pass.m_Programs.m_ProgramMask = 1u << 1;
    pass.m_Programs.m_Programs[1].m_SubPrograms.push_back(record);
    const std::vector<uint8_t> programBlob = WriteProgramBlob({glesEntry});
    Seed("shader_blob", "shader_asset",
         WriteShaderAsset("Seed", parsed, CompressShaderPlatformEntries({{5, programBlob}, {9, programBlob}}), true));

    MaterialRecord material;
    material.name = "Seed/Material";
    material.shaderKeywords = "SEED_A SEED_B";
    material.tags["RenderType"] = "Opaque";
    material.tags["Queue"] = "Geometry";
    material.texEnvs["_MainTex"].scale[0] = 2;
    material.floats["_Glossiness"] = 0.5f;
    material.colors["_Color"] = {1, 0.5f, 0.25f, 1};
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteMaterial(material, bigEndian, bytes);
        Seed("shader_blob", bigEndian ? "material_big_endian" : "material",
             std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
}

// The managed-fields target: all-zero data is a valid object (empty strings, no elements), one per reader;
// a second per reader starts with a short string.
void WriteManagedFieldSeeds()
{
    for (uint8_t kind : {0, 1, 2})
    {
        std::vector<uint8_t> input(1 + 512, 0);
        input[0] = kind;
        Seed("managed_fields", "zeros_kind" + std::to_string(kind), input);
        const uint8_t text[] = {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0};
        std::copy(std::begin(text), std::end(text), input.begin() + 1 + 16);
        Seed("managed_fields", "text_kind" + std::to_string(kind), input);
    }
}
// Little-endian values and short texts (one length byte below 128, then the bytes) as the game's
// binary writer lays them out.
void AppendSeedInt(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

void AppendSeedFloat(std::vector<uint8_t>& bytes, float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    AppendSeedInt(bytes, bits);
}

void AppendSeedText(std::vector<uint8_t>& bytes, const std::string& text)
{
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The relations target: three pair records (indices, rebel flags, factor 0, critical day, twelve factors, the
// bloc contact, three factors, the twenty factors) and the pact day; the same without the pact day.
// The bloc target: one set-up bloc of three members, one bloc founded in play, with no projects and
// with two (running, revoked).
void WriteDiplomacySeeds()
{
    std::vector<uint8_t> relations;
    AppendSeedInt(relations, 3);
    for (const auto& [a, b] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}})
    {
        AppendSeedInt(relations, a);
        AppendSeedInt(relations, b);
        AppendSeedInt(relations, 0);
        AppendSeedFloat(relations, 2.5f);
        AppendSeedInt(relations, 40);
        for (int i = 0; i < 12; ++i)
            AppendSeedFloat(relations, static_cast<float>(i));
        relations.push_back(1);
        for (int i = 0; i < 3; ++i)
            AppendSeedFloat(relations, -1.0f);
        for (int i = 0; i < 20; ++i)
            AppendSeedFloat(relations, 0.5f * static_cast<float>(i));
    }
    std::vector<uint8_t> withoutPactDay = relations;
    AppendSeedInt(relations, 120);
    Seed("relations_record", "three_pairs", relations);
    Seed("relations_record", "three_pairs_no_pact_day", withoutPactDay);

    std::vector<uint8_t> blocs;
    AppendSeedInt(blocs, 2);
    AppendSeedText(blocs, "west");
    AppendSeedInt(blocs, 1);
    AppendSeedInt(blocs, 3);
    for (int32_t member : {1, 0, 2})
        AppendSeedInt(blocs, member);
    AppendSeedText(blocs, "Western League");
    AppendSeedText(blocs, "");
    AppendSeedInt(blocs, 4);
    AppendSeedInt(blocs, 1);
    AppendSeedInt(blocs, 4);
    AppendSeedText(blocs, "");
    std::vector<uint8_t> withProjects = blocs;
    AppendSeedInt(blocs, 0);
    Seed("bloc_record", "two_blocs", blocs);
    // The same blocs with two catalogue projects: one running, one revoked and cooling down.
    AppendSeedInt(withProjects, 2);
    for (const auto& [id, state] : {std::pair{"roads", 1}, std::pair{"ports", 3}})
    {
        AppendSeedText(withProjects, id);
        AppendSeedInt(withProjects, state);
        withProjects.push_back(state == 1 ? 0 : 1);
        AppendSeedInt(withProjects, 40);
        AppendSeedInt(withProjects, 25);
    }
    Seed("bloc_record", "two_blocs_two_projects", withProjects);

    // Wars: none with one truce; one war between nations 0 and 2 without a front, whose attacker side
    // demands a term and offers it to the player (the queued offer).
    std::vector<uint8_t> peace;
    AppendSeedInt(peace, 0);
    AppendSeedInt(peace, 1);
    for (int32_t value : {0, 2, 30, 42})
        AppendSeedInt(peace, value);
    AppendSeedInt(peace, 0);
    AppendSeedInt(peace, 0); // no province campaigns
    AppendSeedInt(peace, 0); // no offers
    WarSeed("one_truce", peace);
    // A side's negotiation: the demanded and the offered terms, the total cost, the term, cession and release
    // points of both sides, the four worths, the proposal state and two flags, the next proposal day and the
    // four amounts.
    const auto appendNegotiation = [](std::vector<uint8_t>& bytes, bool demands)
    {
        AppendSeedInt(bytes, demands ? 1 : 0);
        if (demands)
            AppendSeedInt(bytes, 2);
        AppendSeedInt(bytes, 0);
        AppendSeedInt(bytes, 0x41200000); // total cost 10.0
        for (int32_t point = 0; point < 6; ++point)
            AppendSeedInt(bytes, point);
        for (int32_t worth = 0; worth < 4; ++worth)
            AppendSeedInt(bytes, 0);
        AppendSeedInt(bytes, demands ? 1 : 0); // proposed
        bytes.push_back(0);
        bytes.push_back(0);
        AppendSeedInt(bytes, 40); // next proposal day
        for (int32_t amount = 0; amount < 4; ++amount)
            AppendSeedInt(bytes, amount);
    };
    std::vector<uint8_t> war;
    AppendSeedInt(war, 1);
    for (uint8_t flag : {0, 1, 0})
        war.push_back(flag);
    AppendSeedInt(war, 0x40000000); // front distance 2.0
    for (uint8_t flag : {0, 0, 0})
        war.push_back(flag);
    AppendSeedInt(war, 12); // start day
    war.push_back(0);       // no secession record
    war.push_back(0);
    AppendSeedInt(war, 0);
    war.push_back(0);
    AppendSeedInt(war, 2);
    war.push_back(0); // no front
    AppendSeedInt(war, 0);
    AppendSeedInt(war, 0);
    war.insert(war.end(), 2 * 28, 0); // two side records with empty lists
    war.push_back(0);                 // no selected war options
    war.push_back(0);
    AppendSeedInt(war, 0);
    AppendSeedInt(war, 0);
    AppendSeedInt(war, 0); // no province campaigns
    appendNegotiation(war, true);
    appendNegotiation(war, false);
    AppendSeedInt(war, 1); // one offer: the war's attacker side
    AppendSeedInt(war, 0);
    war.push_back(1);
    WarSeed("one_war", war);
    // The same war with a front of two empty sides, the second marked reinforced (the marks follow the
    // front's record).
    const size_t frontFlag = 4 + 3 + 4 + 3 + 4 + 1 + 1 + 4 + 1 + 4;
    Game::BinaryWriter front;
    front.WriteBool(true);
    for (int32_t value : {0, 0, 1}) // balance, its adjustment, the running state
        front.WriteInt32(value);
    front.WriteText(scriptrt::StringNew(""));
    front.WriteBool(true); // the first side attacks
    for (int32_t role : {0, 1})
    {
        front.WriteInt32(-1);
        front.WriteBool(false);
        front.WriteBool(false); // no side action
        front.WriteInt32(role);
        for (int flag = 0; flag < 3; ++flag)
            front.WriteBool(false);
        front.WriteInt32(0);    // no force entries
        front.WriteInt32(0);    // no transfers
        front.WriteBool(false); // no running operation
        front.WriteInt32(0);    // none completed
    }
    // The transfer delay, extra preparation, mobilisation end, start day, battlefield interval and days, the
    // two war costs, the last tick day, no outcome shown, the last operation day, the stalemate's reference
    // balance and day, a stalemate since day 75; then the two marks.
    for (int32_t value : {5, 0, 20, 12, 30, 0, 0, 0, 12})
        front.WriteInt32(value);
    front.WriteBool(false);
    front.WriteInt32(0);
    front.WriteInt32(0);
    front.WriteInt32(15);
    front.WriteBool(true);
    front.WriteInt32(75);
    front.WriteBool(false);
    front.WriteBool(true);
    std::vector<uint8_t> fronted(war.begin(), war.begin() + frontFlag);
    fronted.insert(fronted.end(), front.Bytes().begin(), front.Bytes().end());
    fronted.insert(fronted.end(), war.begin() + frontFlag + 1, war.end());
    WarSeed("war_with_a_reinforced_front", fronted);
    // The same war with a secession record naming the chain "north" and the province "p3" (after the
    // war count, six flags, the distance and the start day).
    const size_t secessionFlag = 4 + 3 + 4 + 3 + 4;
    std::vector<uint8_t> seceding(war.begin(), war.begin() + secessionFlag);
    seceding.push_back(1);
    AppendSeedText(seceding, "north");
    AppendSeedText(seceding, "p3");
    seceding.insert(seceding.end(), war.begin() + secessionFlag + 1, war.end());
    WarSeed("secession_war", seceding);
    // The secession war with both sides' selected options ("raid" 1, 2 and "levy" -3, 0) after the
    // side records.
    const size_t optionFlags = secessionFlag + 1 + 6 + 3 + 1 + 4 + 1 + 4 + 1 + 2 * 4 + 2 * 28;
    std::vector<uint8_t> choosing(seceding.begin(), seceding.begin() + optionFlags);
    for (const auto& [key, first, second] : {std::tuple{"raid", 1, 2}, std::tuple{"levy", -3, 0}})
    {
        choosing.push_back(1);
        AppendSeedText(choosing, key);
        AppendSeedInt(choosing, first);
        AppendSeedInt(choosing, second);
    }
    choosing.insert(choosing.end(), seceding.begin() + optionFlags + 2, seceding.end());
    WarSeed("secession_war_with_options", choosing);

    // The council: two members, a resolution in force under a repeal vote by nation 1 (saved in force and
    // again as an open vote), a lobby bonus, the cooldowns; and the record of a game without a council.
    std::vector<uint8_t> council;
    AppendSeedInt(council, 40); // term days left
    AppendSeedInt(council, 12); // proposal countdown
    AppendSeedInt(council, 2);
    AppendSeedInt(council, 0);
    AppendSeedInt(council, 10001); // a rebel nation's key
    const auto resolution = [](std::vector<uint8_t>& bytes)
    {
        AppendSeedText(bytes, "embargo");
        AppendSeedInt(bytes, 0);
        bytes.push_back(1);
        bytes.push_back(1);
        AppendSeedInt(bytes, 10001);
        AppendSeedInt(bytes, 7);
        AppendSeedInt(bytes, 30);
        for (const std::vector<int32_t>& keys : {std::vector<int32_t>{2}, std::vector<int32_t>{2}, {10001}})
        {
            AppendSeedInt(bytes, static_cast<int32_t>(keys.size()));
            for (int32_t key : keys)
                AppendSeedInt(bytes, key);
        }
        AppendSeedInt(bytes, 1);
        AppendSeedInt(bytes, 0);
        AppendSeedFloat(bytes, 10.0f);
    };
    AppendSeedInt(council, 1);
    resolution(council);
    AppendSeedInt(council, 1);
    resolution(council);
    AppendSeedInt(council, 2);
    for (int32_t value : {0, 0, 10001, 4})
        AppendSeedInt(council, value);
    AppendSeedInt(council, 90); // lobby cooldown
    Seed("council_record", "repeal_vote_open", council);
    Seed("council_record", "no_council", std::vector<uint8_t>{0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0,
                                                              0, 0, 0, 0, 0,    0,    0,    0,    0, 0, 0, 0, 0, 0});

    // The ranking periods: a set in force for 180 more days held by nations 0 and 3, another drawn next,
    // one left and two used in the cycle; and the record before any set came into force.
    std::vector<uint8_t> ranking;
    AppendSeedInt(ranking, 120); // days to the period's end
    AppendSeedInt(ranking, 0);   // reserved
    ranking.push_back(1);
    AppendSeedText(ranking, "silver");
    AppendSeedInt(ranking, 0);
    ranking.push_back(1);
    AppendSeedText(ranking, "gold");
    AppendSeedInt(ranking, 180);
    AppendSeedInt(ranking, 2);
    for (int32_t value : {0, 0, 3, 1})
        AppendSeedInt(ranking, value);
    AppendSeedInt(ranking, 1);
    AppendSeedText(ranking, "bronze");
    AppendSeedInt(ranking, 2);
    AppendSeedText(ranking, "gold");
    AppendSeedText(ranking, "silver");
    Seed("ranking_record", "set_in_force", ranking);
    std::vector<uint8_t> announced;
    AppendSeedInt(announced, 300);
    AppendSeedInt(announced, 0);
    announced.push_back(1);
    AppendSeedText(announced, "gold");
    AppendSeedInt(announced, 0);
    announced.push_back(0);
    AppendSeedInt(announced, 1);
    AppendSeedText(announced, "silver");
    AppendSeedInt(announced, 1);
    AppendSeedText(announced, "gold");
    Seed("ranking_record", "nothing_in_force", announced);

    // The contests: one running with two entries (one on cooldown), one finished whose rewards last four
    // more days for its first two places; and a game without contests.
    const auto contest = [](std::vector<uint8_t>& bytes, const char* id, bool finished, int32_t daysLeft,
                            std::initializer_list<std::array<int32_t, 4>> entries,
                            std::initializer_list<int32_t> rewarded)
    {
        AppendSeedText(bytes, id);
        bytes.push_back(finished ? 1 : 0);
        AppendSeedInt(bytes, daysLeft);
        AppendSeedInt(bytes, finished ? 40 : 0); // finish day
        AppendSeedInt(bytes, 30);                // start day
        AppendSeedInt(bytes, static_cast<int32_t>(entries.size()));
        for (const std::array<int32_t, 4>& entry : entries)
            for (int32_t value : entry)
                AppendSeedInt(bytes, value);
        AppendSeedInt(bytes, static_cast<int32_t>(rewarded.size()));
        for (int32_t index : rewarded)
            AppendSeedInt(bytes, index);
    };
    std::vector<uint8_t> contests;
    AppendSeedInt(contests, 1);
    contest(contests, "fair", false, 3, {{0, 2, 0, 1}, {3, 1, 0, 0}}, {});
    AppendSeedInt(contests, 1);
    contest(contests, "fair", true, 4, {{1, 3, 1, 0}, {2, 3, 1, 0}, {0, 1, 2, 0}}, {1, 2, 0});
    Seed("contest_record", "running_and_finished", contests);
    Seed("contest_record", "none", std::vector<uint8_t>(8, 0));

    // The item target (first byte even: an order, odd: an item state): an active order toward nation 2
    // with a province and one running effect that added 5 to an integer; an idle one without target;
    // a completed item state with one effect record and one without.
    auto appendApplied = [](std::vector<uint8_t>& bytes)
    {
        AppendSeedInt(bytes, 2); // an integer change
        AppendSeedInt(bytes, 0); // 5.0 as a double: low word, then high word
        AppendSeedInt(bytes, 0x40140000);
    };
    std::vector<uint8_t> order = {0};
    AppendSeedText(order, "action40");
    order.push_back(0);
    AppendSeedInt(order, 40);
    order.push_back(1);
    AppendSeedInt(order, 2);
    order.push_back(1);
    AppendSeedText(order, "p3");
    for (int32_t value : {12, 20, 24, 2, -1})
        AppendSeedInt(order, value);
    order.push_back(0);
    AppendSeedInt(order, 10);
    AppendSeedInt(order, 0);
    AppendSeedInt(order, 1);
    order.push_back(1);
    appendApplied(order);
    Seed("item_record", "active_order", order);
    std::vector<uint8_t> idle = {2};
    AppendSeedText(idle, "road");
    idle.push_back(1);
    AppendSeedInt(idle, 0);
    idle.push_back(0);
    idle.push_back(0);
    for (int32_t value : {3, 0, 0, 1, -1})
        AppendSeedInt(idle, value);
    idle.push_back(0);
    AppendSeedInt(idle, 1);
    AppendSeedInt(idle, 0);
    AppendSeedInt(idle, 0);
    Seed("item_record", "preparing_item_order", idle);
    std::vector<uint8_t> state = {1};
    AppendSeedText(state, "road");
    for (int32_t value : {2, 4, 1, 2})
        AppendSeedInt(state, value);
    state.push_back(1);
    appendApplied(state);
    state.push_back(0);
    Seed("item_record", "completed_item_state", state);

    // The event target (first byte even: the events' saved state, odd: a stage): nothing saved; one
    // pool entry, a pending start for nation 1 with one target and a running event with one action
    // value; a stage with one action on each side.
    std::vector<uint8_t> noEvents = {0};
    for (int i = 0; i < 9; ++i)
        AppendSeedInt(noEvents, 0);
    Seed("event_record", "no_events", noEvents);
    std::vector<uint8_t> events = {0};
    AppendSeedInt(events, 1);
    AppendSeedText(events, "event.harvest");
    AppendSeedInt(events, 4);
    events.push_back(1);
    for (int i = 0; i < 4; ++i)
        AppendSeedInt(events, 0);
    AppendSeedInt(events, 0); // queue
    AppendSeedInt(events, 1); // pending
    AppendSeedText(events, "event.harvest");
    AppendSeedInt(events, 1);
    AppendSeedInt(events, 3);
    AppendSeedInt(events, 1);
    events.push_back(1);
    AppendSeedInt(events, 2);
    AppendSeedInt(events, 0); // one-shot definitions
    AppendSeedInt(events, 1); // running events
    AppendSeedText(events, "event.harvest");
    for (int32_t value : {0, 11, 31})
        AppendSeedInt(events, value);
    events.push_back(1);
    AppendSeedInt(events, 1);
    events.push_back(0);
    AppendSeedInt(events, 0);
    AppendSeedInt(events, 1);
    AppendSeedFloat(events, 50.0f);
    AppendSeedInt(events, 1);
    AppendSeedInt(events, -1);
    AppendSeedInt(events, 6);
    AppendSeedText(events, "");
    Seed("event_record", "running_event", events);
    std::vector<uint8_t> stage = {1};
    for (int32_t value : {0, 1, 2, 20})
        AppendSeedInt(stage, value);
    AppendSeedText(stage, "");
    AppendSeedText(stage, "event.harvest.stage0");
    for (int side = 0; side < 2; ++side)
    {
        AppendSeedInt(stage, 1);
        // An action adding 50 to the cash, reversed at the end.
        for (int32_t value : {6, 0})
            AppendSeedInt(stage, value);
        AppendSeedText(stage, "Value");
        AppendSeedInt(stage, 0);
        AppendSeedFloat(stage, 50.0f);
        AppendSeedFloat(stage, 50.0f);
        AppendSeedText(stage, "");
        stage.push_back(0);
        AppendSeedText(stage, "");
        stage.push_back(0);
        stage.push_back(side == 1 ? 1 : 0);
        for (int32_t value : {1, 0, 0})
            AppendSeedInt(stage, value);
        stage.push_back(0);
        AppendSeedFloat(stage, 0.0f);
        AppendSeedFloat(stage, 1.0f);
        AppendSeedInt(stage, 0);
    }
    // A hook stage: it starts the works and opens the fair without its panel.
    AppendSeedInt(stage, 1);
    AppendSeedInt(stage, 2);
    AppendSeedText(stage, "StartProgram:program.works");
    AppendSeedFloat(stage, 0.0f);
    AppendSeedText(stage, "StartContest:contest.fair");
    AppendSeedFloat(stage, 0.0f);
    Seed("event_record", "two_sided_stage", stage);
}

// Record 2's nations as the game's snapshot writer writes them: three main nations with default modules
// and a definition key each (the first the player's, with its second option chosen), no rebel nations.
std::vector<uint8_t> SaveSeedNations()
{
    Game::BinaryWriter writer;
    writer.WriteInt32(3); // main nations
    writer.WriteInt32(3); // their counter
    for (int32_t i = 0; i < 3; ++i)
    {
        Game::NationTemplate* snapshot = Game::NationTemplate::New();
        snapshot->nationIndex = i;
        snapshot->isPlayer = i == 0;
        snapshot->activeOptionIndex = i == 0 ? 1 : -1;
        snapshot->setupKey = scriptrt::StringNew(i == 1 ? "setup.north" : "");
        snapshot->definition->key = scriptrt::StringNew(("n" + std::to_string(i)).c_str());
        snapshot->flagName = scriptrt::StringNew("");
        snapshot->WriteTo(writer);
    }
    writer.WriteInt32(0); // rebel nations
    writer.WriteInt32(0); // their counter
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// The end of record 2 as the controllers' builder writes it: nation 1 with a bloc rule mid-period and
// an item planner on its second pair (a candidate in its first list and taken from it), nation 2 with a
// rule that keeps no state, a war declaration rule with a chosen plan, a war conduct rule mid-review,
// a peace negotiation rule following two wars, an item action rule past its countdown with one action
// resting, and a bloc-building rule whose candidates a rebel nation ends.
std::vector<uint8_t> SaveSeedControllers()
{
    Game::ControllerState* first = Game::ControllerState::New(1);
    Game::NationRuleState* bloc = Game::NationRuleState::New(Game::ComputerBlocBehaviour::kKind);
    bloc->numbers = {12, 30};
    first->rules.push_back(bloc);
    Game::NationRuleState* planner = Game::NationRuleState::New(Game::ItemPlanner::kKind);
    planner->numbers = {1, -40};
    planner->fractions = {0.5f};
    Game::ItemPlannerCandidate* roads = Game::ItemPlannerCandidate::New(scriptrt::StringNew("roads"));
    roads->fourthFlag = true;
    for (int32_t list = 0; list < 6; ++list)
    {
        planner->candidateLists.push_back(Game::NationRuleState::CandidateList::New());
        if (list == 0 || list == 3)
            planner->candidateLists.back()->Add(roads);
    }
    first->rules.push_back(planner);
    Game::ControllerState* second = Game::ControllerState::New(2);
    second->rules.push_back(Game::NationRuleState::New(Game::RateBehaviour::kKind));
    Game::NationRuleState* declaration = Game::NationRuleState::New(Game::WarDeclarationPlanner::kKind);
    declaration->numbers = {-12, 19, 1, 2};
    second->rules.push_back(declaration);
    Game::NationRuleState* conduct = Game::NationRuleState::New(Game::WarConductBehaviour::kKind);
    conduct->numbers = {100, 27, 4, -1};
    second->rules.push_back(conduct);
    Game::NationRuleState* negotiation = Game::NationRuleState::New(Game::PeaceNegotiationBehaviour::kKind);
    negotiation->numbers = {0, 41, 3, 44};
    second->rules.push_back(negotiation);
    Game::NationRuleState* items = Game::NationRuleState::New(Game::ItemActionBehaviour::kKind);
    items->numbers = {-3, 0, 40, 0};
    second->rules.push_back(items);
    Game::NationRuleState* building = Game::NationRuleState::New(Game::BlocBuildingBehaviour::kKind);
    building->numbers = {2, 0, -1};
    second->rules.push_back(building);
    Game::BinaryWriter writer;
    Game::NationControllerBuilder::WriteStates(writer, {first, second});
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// A saved-game seed is written sealed and must read whole, with the missions option on as the target has
// it: a seed that a record's changed layout stops would hold every mutation at that record.
void SaveFileSeed(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> sealed = bytes;
    const int32_t mask = Game::DebugOptions::GetMask();
    Game::DebugOptions::SetMask(Game::MissionManager::kOption);
    const Game::SaveParseResult parsed = Game::SaveGameFile::Seal(sealed)
                                             ? Game::SaveGameFile::Parse(sealed, nullptr, nullptr)
                                             : Game::SaveParseResult{};
    Game::DebugOptions::SetMask(mask);
    if (parsed.contents == nullptr)
    {
        std::fprintf(stderr, "vanto_fuzz_seeds: the saved-game seed %s does not read: %s\n", name.c_str(),
                     parsed.error.empty() ? "it cannot be sealed" : parsed.error.c_str());
        s_Failed = true;
    }
    Seed("save_file", name, sealed);
}

// The save-file target: a whole saved game of a scenario without nations (header, tutorials, clock, registry,
// blocs, the empty records of the owners still to come, relations), the same with two template alerts
// showing, the same with a template alert and a bloc project's alert, the same with two hand-overs and a relation
// record, one with three nations' snapshots, the same with two of them controlled, and one cut short.
void WriteSaveFileSeeds()
{
    std::vector<uint8_t> header;
    header.push_back(0);
    for (const char* text : {"sample", "scenario.sample", "nation.aster", "1 March 1900", "23:59:58 2017-12-31"})
        AppendSeedText(header, text);
    for (int32_t value : {31, 12, 2017, 23, 59, 58})
        AppendSeedInt(header, value);
    header.push_back(0);
    // This format's mark, the UTC offset and the checksum, which the target seals in.
    for (int32_t value : {Game::SaveGameFile::kFormatMark, 0, 0})
        AppendSeedInt(header, value);
    // The tutorials' block: on, three entries with their flags (seen; none; a guide the player closed).
    header.push_back(1);
    AppendSeedInt(header, 3);
    AppendSeedText(header, "intro");
    header.push_back(1);
    AppendSeedText(header, "war.hint");
    header.push_back(0);
    AppendSeedText(header, "war");
    header.push_back(2);
    const std::vector<uint8_t> noNations(16, 0); // no main nations, no rebel nations, their counters
    // Record 15 is there only with missions (header value 1).
    const auto body =
        [&header, &noNations](const std::vector<std::pair<int32_t, int32_t>>& transfers, bool relation,
                              const std::vector<uint8_t>& nations, const std::vector<const char*>& templateAlerts = {},
                              const std::vector<uint8_t>& controllers = std::vector<uint8_t>(4, 0),
                              const std::vector<uint8_t>& objectives = {}, const std::vector<uint8_t>& missions = {},
                              const char* blocProjectAlert = nullptr)
    {
        std::vector<uint8_t> bytes = header;
        bytes[0] = missions.empty() ? 0 : 1;
        for (int32_t value : {59, 2, 1, 3, 1900, 1}) // day, months, day of month, month, year, speed
            AppendSeedInt(bytes, value);
        AppendSeedInt(bytes, 0); // the player's index
        AppendSeedText(bytes, "sample");
        bytes.insert(bytes.end(), nations.begin(), nations.end());
        AppendSeedInt(bytes, static_cast<int32_t>(transfers.size()));
        for (const auto& [from, to] : transfers)
        {
            AppendSeedInt(bytes, from);
            AppendSeedInt(bytes, to);
            AppendSeedText(bytes, "p3");
        }
        AppendSeedInt(bytes, 0);              // the map anchor
        AppendSeedInt(bytes, 0);              // the world cycle's ranking
        AppendSeedInt(bytes, 0);              // the registry's own ranking
        bytes.insert(bytes.end(), {0, 1, 0}); // ranking dirty, changed, first ranking pending
        // The views' capital links: none without nations, else three (linked, linked, cut off).
        AppendSeedInt(bytes, nations.size() > noNations.size() ? 3 : 0);
        if (nations.size() > noNations.size())
            bytes.insert(bytes.end(), {1, 1, 0});
        bytes.insert(bytes.end(), controllers.begin(), controllers.end());
        // Records 3 to 14 as their owners write them without content, but for the player's goal set (8) and
        // the template and bloc project alerts showing (13) when given.
        const auto write = [&bytes](const auto& records)
        {
            Game::BinaryWriter writer;
            records(writer);
            bytes.insert(bytes.end(), writer.Bytes().begin(), writer.Bytes().end());
        };
        write(
            [](Game::BinaryWriter& writer)
            {
                Game::BlocManagerSaveData::New()->Write(writer);
                Game::SecessionSaveData::WriteAll(writer, Game::GameList<Game::SecessionChain*>());
                Game::ResolutionManager::WriteEmptySave(writer);
                Game::WarManagerSaveData::New()->WriteTo(writer);
                Game::RankingSaveData::WriteEmpty(writer);
            });
        if (objectives.empty())
            write(Game::ObjectiveState::WriteEmpty);
        else
            bytes.insert(bytes.end(), objectives.begin(), objectives.end());
        write(
            [&templateAlerts, blocProjectAlert](Game::BinaryWriter& writer)
            {
                Game::ContestSaveState::New()->Write(writer);
                Game::ScenarioEventSaveState::New()->WriteTo(writer);
                Game::WorldMeter::WriteEmptyState(writer);
                writer.WriteBool(false); // record 12: no flag lists
                writer.WriteInt32(0);
                Game::ActiveTemplateIds* alerts = Game::ActiveTemplateIds::New();
                for (const char* id : templateAlerts)
                    alerts->ids->Add(scriptrt::StringNew(id));
                if (blocProjectAlert != nullptr)
                    alerts->blocProjectAlert = scriptrt::StringNew(blocProjectAlert);
                alerts->Write(writer);
                Game::SeparatismSaveData::Write(writer, nullptr);
                Game::ProvinceLevelRecords::Write(writer, nullptr); // record 14's end: no province levels
            });
        bytes.insert(bytes.end(), missions.begin(), missions.end());
        AppendSeedInt(bytes, relation ? 1 : 0);
        if (relation)
        {
            for (int32_t value : {0, 1, 0})
                AppendSeedInt(bytes, value);
            AppendSeedFloat(bytes, 2.5f);
            AppendSeedInt(bytes, 40);
            for (int i = 0; i < 12 + 3 + 20; ++i)
                AppendSeedFloat(bytes, 0.25f * static_cast<float>(i));
            bytes.insert(bytes.end() - (3 + 20) * 4, 1); // the bloc contact after the twelve
        }
        for (int32_t value : {120, 0, 0, 0}) // the pact day, the row and column cursors, no critical positions
            AppendSeedInt(bytes, value);
        AppendSeedInt(bytes, 0);                    // no national projects
        for (int32_t word : {0x2545F491, 7, 99, 1}) // record 18: the engine generator's four words
            AppendSeedInt(bytes, word);
        for (int32_t count : {0, 0, 0}) // record 19: no programs, no tasks under way, none waiting
            AppendSeedInt(bytes, count);
        bytes.push_back(0);      // no drop question
        AppendSeedInt(bytes, 0); // the day it was asked
        // Record 20: the day's wait under way and one interval group's, started.
        write(
            [](Game::BinaryWriter& writer)
            {
                Game::ClockWaitsRecord waits;
                waits.day = Game::FrameCountedWait(0.5, 0.25);
                waits.groups.push_back({1, true, Game::FrameCountedWait(1.0, 0.5)});
                Game::GameClock::WriteWaitsRecord(writer, waits);
            });
        return bytes;
    };
    SaveFileSeed("no_nations", body({}, false, noNations));
    SaveFileSeed("template_alerts", body({}, false, noNations, {"war", "famine"}));
    SaveFileSeed("bloc_project_alert",
                 body({}, false, noNations, {"war"}, std::vector<uint8_t>(4, 0), {}, {}, "roads"));
    const std::vector<uint8_t> handed = body({{0, 1}, {3, -1}}, true, noNations);
    SaveFileSeed("hand_overs_and_a_relation", handed);
    SaveFileSeed("three_nations", body({{0, 1}, {2, -1}}, true, SaveSeedNations()));
    SaveFileSeed("three_nations_controlled",
                 body({{0, 1}, {2, -1}}, true, SaveSeedNations(), {}, SaveSeedControllers()));
    Seed("save_file", "cut_short", std::vector<uint8_t>(handed.begin(), handed.begin() + 150));

    // The player's goal set after the objectives (one open goal, one more available), and two mission
    // slots: one running with its chosen mission, one idle.
    Game::ObjectiveState* goals = Game::ObjectiveState::New();
    goals->hasSet = true;
    goals->playerNationIndex = 0;
    goals->setName = scriptrt::StringNew("goals.aster");
    goals->setFlag = true;
    Game::ScenarioObjective* goal = Game::ScenarioObjective::New();
    goal->identifier = scriptrt::StringNew("goal.treasury");
    goal->started = true;
    goal->earliestStartDay = 400;
    goal->completionConditions->Add(Game::TargetedModuleCondition::New());
    goals->setEntriesA.push_back(goal);
    goals->setEntriesB.push_back(goal);
    Game::BinaryWriter objectives;
    goals->Write(objectives);
    std::vector<uint8_t> missions;
    AppendSeedInt(missions, 2);
    AppendSeedText(missions, "a");
    for (int32_t value : {7, 0, 0, 90, 1})
        AppendSeedInt(missions, value);
    AppendSeedText(missions, "m1");
    Game::BinaryWriter chosen;
    goal->WriteState(chosen);
    missions.insert(missions.end(), chosen.Bytes().begin(), chosen.Bytes().end());
    AppendSeedInt(missions, 1);
    AppendSeedText(missions, "m2");
    AppendSeedText(missions, "b");
    for (int32_t value : {0, 0, 0, 0, 0})
        AppendSeedInt(missions, value);
    AppendSeedText(missions, "");
    AppendSeedInt(missions, 0);
    SaveFileSeed("goals_and_missions",
                 body({}, false, noNations, {}, std::vector<uint8_t>(4, 0),
                      std::vector<uint8_t>(objectives.Bytes().begin(), objectives.Bytes().end()), missions));
}

// The objective manager's record: empty, with active and pooled objectives carrying parameters and
// progress values, and with a nation set.
void WriteObjectiveRecordSeeds()
{
    const auto bytesOf = [](const Game::ObjectiveState& state)
    {
        Game::BinaryWriter writer;
        state.Write(writer);
        return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
    };
    Game::ObjectiveState* state = Game::ObjectiveState::New();
    Seed("objective_record", "empty", bytesOf(*state));
    Game::ScenarioObjective* objective = Game::ScenarioObjective::New();
    objective->identifier = scriptrt::StringNew("conquest");
    objective->earliestStartDay = 130;
    objective->started = true;
    objective->textParameters.push_back(Game::ObjectiveTextParameter::New(6, scriptrt::StringNew("aster"), 0.0f));
    objective->textParameters.push_back(Game::ObjectiveTextParameter::New(0, nullptr, 0.25f));
    objective->startConditions->Add(Game::TargetedModuleCondition::New());
    objective->completionConditions->Add(Game::TargetedModuleCondition::New());
    (*objective->completionConditions)[0]->progressValue = 12.5f;
    state->news = true;
    state->activeEntries.push_back(objective);
    state->candidateEntries.push_back(objective);
    Seed("objective_record", "active_and_pooled", bytesOf(*state));
    state->hasSet = true;
    state->playerNationIndex = 2;
    state->setName = scriptrt::StringNew("aster.goals");
    state->setEntriesB.push_back(objective);
    Seed("objective_record", "with_a_set", bytesOf(*state));
}
// The national projects' record: none, and two projects, one with a nation building and one that
// completed with two contributions.
void WriteProjectRecordSeeds()
{
    const auto state = [](int32_t doneCount, int32_t totalAmount, bool completed,
                          std::initializer_list<Game::ProjectProgressEntry> records)
    {
        Game::NationProjectState* made = Game::NationProjectState::New();
        made->doneCount = doneCount;
        made->totalAmount = totalAmount;
        made->completed = completed;
        made->records.assign(records.begin(), records.end());
        return made;
    };
    const auto bytesOf = [](std::initializer_list<const Game::NationProjectState*> states)
    {
        Game::BinaryWriter writer;
        writer.WriteInt32(static_cast<int32_t>(states.size()));
        for (const Game::NationProjectState* each : states)
            each->Write(writer);
        return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
    };
    Seed("project_record", "none", bytesOf({}));
    Seed("project_record", "running_and_completed",
         bytesOf({state(1, 0, false, {{1, 0, 1, 12}}), state(2, 2, true, {{0, 1, 1, 0}, {3, 1, 1, 0}})}));
}

// The programs' and task cycle's record: none, and two programs, one running with a task under way that
// an open drop question is about and a done task, one waiting.
void WriteProgramTaskRecordSeeds()
{
    const auto bytesOf = [](const Game::ProgramTaskSaveData& data)
    {
        Game::BinaryWriter writer;
        data.Write(writer);
        return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
    };
    Game::ProgramTaskSaveData* data = Game::ProgramTaskSaveData::New();
    Seed("program_task_record", "none", bytesOf(*data));
    for (const char* key : {"program.works", "program.waits"})
    {
        Game::ProgramTaskSaveEntry* entry = Game::ProgramTaskSaveEntry::New();
        entry->key = scriptrt::StringNew(key);
        entry->state = 1;
        entry->progress = 42.5f;
        entry->nextTaskDay = 120;
        data->programs.push_back(entry);
    }
    data->programs[0]->doneTasks.push_back(scriptrt::StringNew("program.works.task.0"));
    data->assignments.push_back(scriptrt::StringNew("program.works"));
    data->assignments.push_back(scriptrt::StringNew("program.works.task.1"));
    data->waiting.push_back(scriptrt::StringNew("program.waits"));
    data->dropProgram = scriptrt::StringNew("program.works");
    data->dropAskedDay = 118;
    Seed("program_task_record", "a_task_under_way_and_a_question", bytesOf(*data));
}
} // namespace

// Clips written by the tools' writers in either byte order (plain, compressed, and compressed without its
// compressed curves), for the native and the swapping reading kinds.
void WriteClipRecordsSeeds()
{
    AnimationCurveQuaternionf rotation;
    std::vector<KeyframeQuaternionf> rotationKeys(3);
    for (size_t i = 0; i < rotationKeys.size(); ++i)
    {
        rotationKeys[i].time = 0.5f * float(i);
        rotationKeys[i].value.y = 0.2f * float(i);
        rotationKeys[i].outSlope.x = 0.1f;
    }
    rotation.Assign(rotationKeys.data(), rotationKeys.data() + rotationKeys.size());
    QuaternionCurve rotationCurve;
    rotationCurve.path = "Root/Arm";
    rotationCurve.curve = rotation;
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(rotationCurve);
    const CompressedRotationCurveRecord compressedRecord = CompressedRotationCurveRecordOf(compressed);

    AnimationCurveVector3f position;
    const KeyframeVector3f positionKeys[] = {
        KeyframeVector3f(0.0f, Vector3f(), Vector3f(), Vector3f()),
        KeyframeVector3f(1.0f, Vector3f(1.0f, 2.0f, 3.0f), Vector3f(), Vector3f())};
    position.Assign(positionKeys, positionKeys + 2);
    AnimationCurve volume;
    const Keyframe volumeKeys[] = {Keyframe(0.0f, 1.0f), Keyframe(2.0f, 0.0f)};
    volume.Assign(volumeKeys, volumeKeys + 2);
    const AnimatedPropertyRecord property{"Speaker", "m_Volume", 82, {}};

    ClipMuscleConstantRecord muscle;
    muscle.clip.streamedData = StreamedClipWords({{0.0f, {{0, 0, 0, 1, 2}}}, {1.0f, {}}});
    muscle.clip.streamedCurveCount = 1;
    muscle.clip.denseFrameCount = 2;
    muscle.clip.denseCurveCount = 1;
    muscle.clip.denseSampleRate = 30.0f;
    muscle.clip.denseSamples = {0.0f, 1.0f};
    muscle.clip.constants = {4.0f};
    muscle.clip.binding = {{1, kinetra::kFloatType, 0}, {2, kinetra::kFloatType, 1}, {3, kinetra::kFloatType, 2}};
    muscle.valueArrayDelta = {{0.0f, 1.0f}, {0.0f, 2.0f}, {4.0f, 4.0f}};
    muscle.indexArray[20] = 0;

    std::vector<AnimationEventRecord> events(2);
    events[0].time = 0.25f;
    events[0].functionName = "Step";
    events[1].time = 0.75f;
    events[1].data = "right";

    AnimationClipRecord clip;
    clip.name = "Wave";
    clip.rotationCurves.push_back({rotationCurve.path, rotation});
    clip.compressedRotationCurves.push_back(compressedRecord);
    clip.positionCurves.push_back({"Root", position});
    clip.floatCurves.push_back({property, volume});
    clip.pptrCurves.push_back({property, {{0.0f, {3, 0}}, {0.5f, {4, 0}}}});
    clip.muscleClipSize = 4096;
    clip.muscleClip = muscle;
    clip.genericBindings = {{7, 2, {}, 4, 0, 0}, {8, 14, {}, 95, 8, 0}};
    clip.pptrCurveMapping = {{3, 0}};
    clip.events = events;
    AnimationClipRecord compressedClip = clip;
    compressedClip.compressed = true;
    compressedClip.legacy = true;
    AnimationClipRecord strippedClip = compressedClip;
    strippedClip.rotationCurves.clear();
    strippedClip.storesCompressedRotationCurves = false;

    for (const bool bigEndian : {false, true})
    {
        // The rotation curves alone, as the serialized-file target also reads its bytes: the curve, then one
        // whose values were cut short, which decodes without keys.
        CompressedRotationCurveRecord shortValues = compressedRecord;
        shortValues.valueData.resize(4);
        dynamic_array<uint8_t> curves(kMemTempAlloc);
        WriteRecordCount(2, bigEndian, curves);
        WriteCompressedRotationCurve(compressedRecord, bigEndian, curves);
        WriteCompressedRotationCurve(shortValues, bigEndian, curves);
        Seed("serialized_file", std::string("rotation_curves") + (bigEndian ? "_big" : "_little"),
             std::vector<uint8_t>(curves.begin(), curves.end()));
        struct ClipSeed
        {
            const char* name;
            const AnimationClipRecord* record;
            uint8_t kindBits; // 4 omits compressed curves, 8 reads with a compressed clip's layout
        };
        const ClipSeed clipSeeds[] = {
            {"plain", &clip, 0}, {"compressed", &compressedClip, 8}, {"stripped", &strippedClip, 4 | 8}};
        for (const ClipSeed& clipSeed : clipSeeds)
        {
            dynamic_array<uint8_t> out(kMemTempAlloc);
            WriteAnimationClip(*clipSeed.record, bigEndian, out);
            for (const uint8_t kind : {uint8_t(0), uint8_t(2)})
            {
                std::vector<uint8_t> input(1, static_cast<uint8_t>(kind | clipSeed.kindBits | (bigEndian ? 1 : 0)));
                input.insert(input.end(), out.begin(), out.end());
                Seed("animation_clip_records",
                     std::string(clipSeed.name) + (kind == 0 ? "_stream" : "_checked") +
                         (bigEndian ? "_big" : "_little"),
                     input);
            }
        }
    }
}

// Command buffer streams as the recorder writes them: global properties and temporaries, targets and a blit, a
// clear, and one cut short inside its last command.
// The banner's controller, and one whose second state blends three clips by a float and leaves by exit time
// or, from any state, on a bool; the parameters' bytes come after the controller.
void WriteAnimatorControllerStepsSeeds()
{
    AnimatorControllerDescription blend;
    blend.name = "Blend";
    blend.parameters = {{"Speed", kinetra::kFloatType, 0.5f, 0, false},
                        {"Go", kinetra::kTriggerType, 0.0f, 0, false},
                        {"Rest", kinetra::kBoolType, 0.0f, 0, false}};
    AnimatorStateDescription idle;
    idle.name = "Idle";
    idle.clips = {0};
    idle.durations = {1.0f};
    idle.loop = true;
    AnimatorTransitionDescription go;
    go.destination = "Move";
    go.conditions = {{kinetra::kConditionModeIf, "Go", 0.0f}};
    go.interruptionSource = kinetra::kInterruptionDestinationThenSource;
    idle.transitions = {go};
    AnimatorStateDescription move;
    move.name = "Move";
    move.clips = {1, 2, 3};
    move.thresholds = {0.0f, 1.0f, 2.0f};
    move.blendParameter = "Speed";
    move.durations = {1.0f, 1.0f, 1.0f};
    move.loop = true;
    AnimatorTransitionDescription back;
    back.destination = "Idle";
    back.hasExitTime = true;
    back.exitTime = 0.75f;
    back.duration = 0.0f;
    move.transitions = {back};
    AnimatorLayerDescription layer;
    layer.name = "Base Layer";
    layer.defaultWeight = 1.0f;
    layer.states = {idle, move};
    AnimatorTransitionDescription rest;
    rest.destination = "Idle";
    rest.conditions = {{kinetra::kConditionModeIf, "Rest", 0.0f}};
    layer.anyStateTransitions = {rest};
    blend.layers = {layer};
    blend.clips = {{0, 5}, {0, 6}, {0, 7}, {0, 8}};
    const std::vector<uint8_t> parameters = {0, 0, 0x80, 0x3F, 1, 0, 1, 0, 0, 0xC0, 0x7F, 0, 1};
    for (const bool bigEndian : {false, true})
    {
        for (const AnimatorControllerDescription& description : {NotificationBannerController({0, 5}, {0, 6}), blend})
        {
            dynamic_array<uint8_t> controller(kMemTempAlloc);
            WriteAnimatorController(description, bigEndian, controller);
            std::vector<uint8_t> input(1, bigEndian ? 1 : 0);
            input.insert(input.end(), controller.begin(), controller.end());
            input.insert(input.end(), parameters.begin(), parameters.end());
            Seed("animator_controller_steps", description.name + (bigEndian ? "_big" : "_little"), input);
        }
    }
}

void WriteCommandBufferSeeds()
{
    auto* buffer = VANTO_NEW(RenderingCommandBuffer, kMemTempAlloc)(kMemTempAlloc, "Seed");
    CommandBufferRecorder recorder(*buffer);
    const auto streamBytes = [&]()
    { return std::vector<uint8_t>(buffer->GetStream().begin(), buffer->GetStream().end()); };
    recorder.GetTemporaryTarget(1, 16, 16, 0, 24, 1, 0, 1);
    recorder.SetGlobalFloat(2, 0.5f);
    recorder.SetGlobalVector(3, Vector4f(1, 2, 3, 4));
    const float values[3] = {1, 2, 3};
    recorder.SetGlobalFloatArray(4, values, 3);
    recorder.SetGlobalTexture(5, CommandBufferRecorder::Temporary(1));
    Seed("command_buffer", "globals", streamBytes());
    recorder.SetRenderTarget(CommandBufferRecorder::Temporary(1));
    recorder.ClearTarget(7, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    recorder.Blit(CommandBufferRecorder::Temporary(1), CommandBufferRecorder::Builtin(2), 0, -1);
    recorder.ReleaseTemporaryTarget(1);
    Seed("command_buffer", "targets", streamBytes());
    std::vector<uint8_t> cut = streamBytes();
    cut.resize(cut.size() - 6);
    Seed("command_buffer", "cut_short", cut);
    buffer->Release();
}

// The polygon tessellator's cases: squares both ways round, holes of either orientation under each rule,
// a bow tie, contours meeting at a point, degenerate and collinear contours, convex and concave shapes
// merged into hexagons, and the boundary of two overlapping squares.
void WriteTessellatorSeeds()
{
    const std::vector<float> square = {0, 0, 4, 0, 4, 4, 0, 4};
    const std::vector<float> clockwise = {0, 0, 0, 4, 4, 4, 4, 0};
    const std::vector<float> holeReversed = {1, 1, 1, 3, 3, 3, 3, 1};
    const std::vector<float> holeSameWay = {1, 1, 3, 1, 3, 3, 1, 3};
    Seed("tessellator", "square", EncodeTessellatorFuzzRun(1, 0, 3, {square}));
    Seed("tessellator", "square_clockwise", EncodeTessellatorFuzzRun(1, 0, 3, {clockwise}));
    for (int rule = 0; rule < 5; ++rule)
    {
        Seed("tessellator", "hole_reversed_rule" + std::to_string(rule),
             EncodeTessellatorFuzzRun(rule, 0, 3, {square, holeReversed}));
        Seed("tessellator", "hole_same_way_rule" + std::to_string(rule),
             EncodeTessellatorFuzzRun(rule, 0, 3, {square, holeSameWay}));
    }
    Seed("tessellator", "bow_tie", EncodeTessellatorFuzzRun(1, 0, 3, {{0, 0, 2, 2, 2, 0, 0, 2}}));
    Seed("tessellator", "shared_vertex",
         EncodeTessellatorFuzzRun(1, 0, 3, {{0, 0, 1, 0, 1, 1, 0, 1}, {1, 1, 2, 1, 2, 2, 1, 2}}));
    Seed("tessellator", "degenerate", EncodeTessellatorFuzzRun(1, 0, 3, {{1, 1}, {1, 1, 3, 2}, {0, 0, 2, 0, 2, 0}}));
    Seed("tessellator", "collinear", EncodeTessellatorFuzzRun(1, 0, 3, {{0, 0, 1, 1, 2, 2, 3, 3, 1.5f, 1.5f}}));
    Seed("tessellator", "hexagon",
         EncodeTessellatorFuzzRun(1, 0, 6, {{4, 0, 2, 3.5f, -2, 3.5f, -4, 0, -2, -3.5f, 2, -3.5f}}));
    Seed("tessellator", "comb",
         EncodeTessellatorFuzzRun(1, 1, 6, {{0, 0, 9, 0, 9, 3, 8, 3, 8, 1, 7, 1, 7, 3, 6, 3, 6, 1, 5, 1,
                                             5, 3, 4, 3, 4, 1, 3, 1, 3, 3, 2, 3, 2, 1, 1, 1, 1, 3, 0, 3}}));
    Seed("tessellator", "union_boundary",
         EncodeTessellatorFuzzRun(1, 2, 3, {{0, 0, 2, 0, 2, 2, 0, 2}, {1, 1, 3, 1, 3, 3, 1, 3}}));
}

// The physics kit's cooked meshes: a cube as a triangle mesh and as a hull, each after its kind byte.
void WriteCookedMeshSeeds()
{
    struct SeedAllocator final : physkit::AllocatorCallback
    {
        void* Allocate(size_t size, const char*, const char*, int) override
        {
            return std::aligned_alloc(16, (size + 15) & ~size_t(15));
        }
        void Deallocate(void* block) override { std::free(block); }
    } allocator;
    struct SeedErrors final : physkit::ErrorCallback
    {
        void ReportError(physkit::ErrorCode, const char* message, const char*, int) override
        {
            std::fprintf(stderr, "vanto_fuzz_seeds: physics kit: %s\n", message);
        }
    } errors;
    struct SeedBytes final : physkit::OutputStream
    {
        std::vector<uint8_t> bytes;
        uint32_t Write(const void* source, uint32_t count) override
        {
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + count);
            return count;
        }
    };
    physkit::Foundation* foundation = physkit::CreateFoundation(physkit::kVersion, allocator, errors);
    physkit::Cooking* cooking =
        physkit::CreateCooking(physkit::kVersion, *foundation, physkit::CookingParams(physkit::TolerancesScale()));
    const float corners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                 {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const uint32_t triangles[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                  3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    SeedBytes mesh, hull;
    mesh.bytes.push_back(0);
    hull.bytes.push_back(1);
    physkit::TriangleMeshDesc meshDesc;
    meshDesc.points = {8, sizeof(corners[0]), corners};
    meshDesc.triangles = {12, 3 * sizeof(uint32_t), triangles};
    physkit::ConvexMeshDesc hullDesc;
    hullDesc.points = {8, sizeof(corners[0]), corners};
    hullDesc.flags = physkit::kConvexComputeConvex;
    if (!cooking->CookTriangleMesh(meshDesc, mesh) || !cooking->CookConvexMesh(hullDesc, hull))
        s_Failed = true;
    Seed("cooked_mesh", "cube-triangles", mesh.bytes);
    Seed("cooked_mesh", "cube-hull", hull.bytes);
    cooking->Release();
    foundation->Release();
}

// The audio kit's sound bytes after their mode byte (sample 0, compressed 1, stream 2; bit 8 suggests
// the container): a container of three sub-sounds, a bare WAV and a bare Ogg Vorbis stream.
void WriteAudioSoundSeeds()
{
    auto seed = [](const char* name, uint8_t mode, const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> input = {mode};
        input.insert(input.end(), bytes.begin(), bytes.end());
        Seed("audio_sound", name, input);
    };
    const std::vector<float> sine = audiokit::testing::Sine(440.0, 22050, 2205, 0.5f);
    const std::vector<uint8_t> ogg = audiokit::testing::EncodeVorbis(sine, 22050, 0.2f);
    if (ogg.empty())
        s_Failed = true;
    std::vector<int16_t> pcm(64);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(i * 512);
    seed("bank", 8,
         audiokit::WriteSoundBank(
             {{audiokit::kFormatPCM16, 1, 22050, 64, audiokit::testing::PCM16Bytes(pcm)},
              {audiokit::kFormatPCMFloat, 2, 48000, 16, audiokit::testing::FloatBytes(std::vector<float>(32, 0.25f))},
              {audiokit::kFormatVorbis, 1, 22050, uint32_t(sine.size()), ogg}}));
    seed("wav", 0, audiokit::testing::WavBytes(pcm, 2, 44100));
    seed("ogg-sample", 0, ogg);
    seed("ogg-compressed", 1, ogg);
    seed("ogg-stream", 6, ogg);

    // A download's bytes after their byte of type (bits 0-1: Ogg, WAV, MPEG, raw), stream (4),
    // compressed (8), arrival steps (bits 4-6) and channels (bit 7).
    auto download = [](const char* name, uint8_t mode, const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> input = {mode};
        input.insert(input.end(), bytes.begin(), bytes.end());
        Seed("audio_download", name, input);
    };
    download("ogg-in-steps", 0x30, ogg);
    download("ogg-streamed", 0x04, ogg);
    download("wav-whole", 0x01, audiokit::testing::WavBytes(pcm, 2, 44100));
    download("raw-compressed", 0x2B, audiokit::testing::PCM16Bytes(pcm));
}

// Output cache files of a 4 x 4 image with its mip chain and of a flat 8 x 2 one.
void WriteSubstanceCacheSeeds()
{
    struct Image
    {
        const char* name;
        uint16_t width, height;
        uint8_t mipCount;
        size_t bytes;
    };
    for (const Image image : {Image{"mipped", 4, 4, 0, (16 + 4 + 1) * 4}, Image{"flat", 8, 2, 1, 8 * 2 * 4}})
    {
        std::vector<uint8_t> pixels(image.bytes);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 5 % 7);
        const GeneratedTexture texture{
            pixels.data(), image.width, image.height, 0, image.mipCount, static_cast<uint32_t>(pixels.size())};
        std::vector<uint8_t> file;
        if (!SubstanceOutputCache::EncodeFile(texture, static_cast<uint32_t>(pixels.size()), file))
            s_Failed = true;
        Seed("substance_cache", image.name, file);
    }
}

// Runs of packets for the network manager's dispatch, each behind its 8-bit length: a server's welcome followed
// by an initial state and an update of scene view 1's transform, and a client joining followed by a removal
// request.
void WriteNetworkMessageSeeds()
{
    auto frame = [](std::vector<uint8_t>& run, const NetworkBitStream& packet)
    {
        run.push_back(static_cast<uint8_t>(packet.GetNumberOfBytesUsed()));
        run.insert(run.end(), packet.GetData(), packet.GetData() + packet.GetNumberOfBytesUsed());
    };
    NetworkBitStream welcome;
    welcome.WriteUInt8(kMessageServerWelcome);
    for (uint32_t field : {1u, 0u, 1u, 50u, 2u, 0u, 1u})
        welcome.WriteUInt32(field);
    std::vector<uint8_t> session;
    frame(session, welcome);
    std::vector<uint8_t> reference;
    for (const uint8_t identifier : {kMessageInitialState, kMessageStateUpdate})
    {
        NetworkBitStream state;
        state.WriteUInt8(netkit::kMessageTimestamp);
        state.WriteUInt64(1000);
        state.WriteUInt8(identifier);
        WriteViewIDBits(state, {0, 1, NetworkViewID::kScene});
        std::vector<uint8_t> recorded;
        StatePacker packer(state, false, reference.data(), static_cast<int32_t>(reference.size()), &recorded);
        Vector3f position(1, 2, identifier == kMessageInitialState ? 3.0f : 4.0f);
        Quaternionf rotation;
        Vector3f scale(1, 1, 1);
        packer.SerializeVector3(position, 0.00001f);
        packer.SerializeQuaternion(rotation, 0.0001f);
        packer.SerializeVector3(scale, 0.00001f);
        reference = recorded;
        frame(session, state);
    }
    Seed("network_messages", "welcome-state", session);

    NetworkBitStream join;
    join.WriteUInt8(kMessageClientInitialization);
    join.WriteInt32(kNetworkProtocolVersion);
    NetworkBitStream purge;
    purge.WriteUInt8(kMessagePurgeRequest);
    purge.WriteInt32(-1);
    WriteViewIDBits(purge, {0, 1, NetworkViewID::kScene});
    purge.WriteUInt32(~0u);
    std::vector<uint8_t> joining;
    frame(joining, join);
    frame(joining, purge);
    Seed("network_messages", "join-purge", joining);

    // The master server's messages: a host identifier, a text, a redirect and a host list of one row.
    std::vector<uint8_t> master = {5, 200, 0, 0, 0, 7, 7, 202, 0, 0, 0, 2, 'h', 'i', 13, 201};
    master.insert(master.end(), {0x80, 0xFF, 0xFF, 0xFE, 0x5B, 0xAA, 0x80, 0xFF, 0xFF, 0xFE, 0xC3, 0x55});
    netkit::DataTable hosts;
    for (int column = 0; column < 13; ++column)
    {
        const bool bytes = column == 5 || column == 9 || column == 11 || column == 12;
        hosts.columns.push_back({"c", bytes ? netkit::CellKind::kText : netkit::CellKind::kNumber});
    }
    netkit::DataTableRow row;
    row.cells.assign(13, netkit::DataTableCell{true, 1, {}});
    row.cells[5].bytes = "Game";
    row.cells[9].bytes = std::string("127.0.0.2\0\0\0\0\0\0\0", 16);
    row.cells[11].bytes = "";
    row.cells[12].bytes = "42";
    hosts.rows.push_back(row);
    std::vector<uint8_t> table;
    netkit::SerializeTable(hosts, table);
    master.push_back(static_cast<uint8_t>(table.size() + 1));
    master.push_back(78);
    master.insert(master.end(), table.begin(), table.end());
    Seed("network_messages", "master-server", master);

    // A remote call for scene view 1 to the server: an int, a string, a vector and an int array of two.
    NetworkBitStream call;
    WriteViewIDBits(call, {0, 1, NetworkViewID::kScene});
    call.WriteRightAligned(0, 3);
    call.WriteInt32(12);
    call.WriteString("scout");
    {
        StatePacker packer(call, false);
        Vector3f where(1, 2, 3);
        packer.SerializeVector3(where, 0.0f);
    }
    call.WriteInt32(2);
    call.WriteUInt32(7);
    call.WriteUInt32(8);
    std::vector<uint8_t> rpc = {0x31, 0xD6};
    rpc.insert(rpc.end(), call.GetData(), call.GetData() + call.GetNumberOfBytesUsed());
    Seed("rpc_arguments", "int-string-vector-array", rpc);
}

// The network kit's records after their selector byte: remote calls (0) with and without a time stamp, a
// database table (1) with every kind of cell, and a database update request (4) with a 3-byte header.
void WriteNetKitRecordSeeds()
{
    const uint8_t arguments[5] = {0x00, 0x00, 0x00, 0x2A, 0x80};
    std::vector<uint8_t> stamped{0};
    std::vector<uint8_t> plain{0};
    if (!netkit::EncodeRemoteCall("__RPCNetworkInstantiate", arguments, 33, true, 123456, stamped) ||
        !netkit::EncodeRemoteCall("OnHit", nullptr, 0, false, 0, plain))
        s_Failed = true;
    Seed("netkit_records", "call-stamped", stamped);
    Seed("netkit_records", "call-plain", plain);
    netkit::DataTable table;
    table.columns = {
        {"NAME", netkit::CellKind::kText}, {"PORT", netkit::CellKind::kNumber}, {"ADDR", netkit::CellKind::kBinary}};
    table.rows = {{3, {{true, 0, "host"}, {true, 25000.0, ""}, {false, 0, ""}}}};
    std::vector<uint8_t> tableBytes{1};
    if (!netkit::SerializeTable(table, tableBytes))
        s_Failed = true;
    Seed("netkit_records", "table", tableBytes);
    std::vector<uint8_t> hello{2};
    if (!netkit::WriteHello({0x1122334455667788ull, 5000, "secret"}, hello))
        s_Failed = true;
    Seed("netkit_records", "hello", hello);
    std::vector<uint8_t> welcome{2};
    netkit::WriteWelcome({0, 42, 6000, 0x0100007Fu, 25000}, welcome);
    Seed("netkit_records", "welcome", welcome);
    std::vector<uint8_t> pong{2};
    netkit::WritePong({123456789, 7000}, pong);
    Seed("netkit_records", "pong", pong);
    uint8_t raw[netkit::kRawDatagramBytes];
    netkit::WriteRawDatagram({netkit::kRawPingKind, 1, 8000}, raw);
    std::vector<uint8_t> rawSeed{3};
    rawSeed.insert(rawSeed.end(), raw, raw + sizeof(raw));
    Seed("netkit_records", "raw-ping", rawSeed);
    netkit::DatabaseRequest update;
    update.identifier = netkit::kMessageDatabaseUpdateRow;
    update.header = {0x02, 0x00, 0x00};
    update.tableName = "Racing";
    update.updateMode = 1;
    update.cells = {{"NAME", false, 0, "host"}, {"PORT", true, 25000.0, ""}};
    std::vector<uint8_t> request;
    if (!netkit::EncodeDatabaseRequest(update, request))
        s_Failed = true;
    request.insert(request.begin(), {4, 3});
    Seed("netkit_records", "database-update", request);
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: vanto_fuzz_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    InitializeEngineForFuzzing();
    s_Output = argv[1];
    mkdir(s_Output.c_str(), 0755);
    const std::vector<int32_t> classes = ProducibleClasses();
    WriteSerializedFileSeeds(classes);
    WriteMeshSeeds();
    WriteLightProbesSeeds();
    WriteLightmapSettingsSeeds();
    WriteSceneSeeds(classes);
    WriteStreamSeeds(classes);
    WriteManagedFieldSeeds();
    WriteJSONSeeds();
    WriteArchiveSeeds();
    WriteBundleSeeds();
    WriteHttpHeadSeeds();
    WriteInputScriptSeeds();
    WritePropertyListXmlSeeds();
    WriteTextTableSeeds();
    WriteDateConditionSeeds();
    WriteImageHeaderSeeds();
    WriteConsoleRequestSeeds();
    WriteShaderTextSeeds();
    WriteTextureDecodeSeeds();
    WriteMetalTextureUploadSeeds();
    WriteImageFileSeeds();
    WriteTextureLayoutSeeds();
    WriteShaderBlobSeeds();
    WriteSubstanceCacheSeeds();
    WriteFontFaceSeeds();
    WriteTextLayoutSeeds();
    WriteTessellatorSeeds();
    WriteCommandBufferSeeds();
    WriteDiplomacySeeds();
    WriteSaveFileSeeds();
    WriteWorldDescriptionSeeds();
    WriteDataDescriptionSeeds();
    WriteNavMeshTileSeeds();
    WriteGIDataSeeds();
    WriteCloudRecordSeeds();
    WriteCookedMeshSeeds();
    WriteAudioSoundSeeds();
    WriteNetKitRecordSeeds();
    WriteNetworkMessageSeeds();
    WriteClipRecordsSeeds();
    WriteAnimatorControllerStepsSeeds();
    WriteObjectiveRecordSeeds();
    WriteProjectRecordSeeds();
    WriteProgramTaskRecordSeeds();
    if (s_Failed)
        return 1;
    std::printf("vanto_fuzz_seeds: %d seeds in %s\n", s_Written, s_Output.c_str());
    return 0;
}
