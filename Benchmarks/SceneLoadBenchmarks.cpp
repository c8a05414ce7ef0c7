/*
 * Times the making of 10,000 game objects in four ways: a scene load from a loose level file, a
 * scene load from a bundle, a plain read of the file on the main thread, and creation through the
 * factories. The first three write their input to a temporary folder that goes away with
 * SceneFiles. Objects made in one iteration are destroyed while the timer is paused, and the
 * persistent manager drops the file, so the next iteration starts afresh. Both scene loads also
 * check the number of roots and report an error if it is wrong.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/AssetBundles/AssetBundleMountPaths.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
constexpr int kGameObjectCount = 10000;
constexpr int32_t kGameObjectClass = 1;
constexpr int32_t kTransformClass = 4;

class Bytes
{
public:
    // Appends the bytes of value as they lie in memory, so the width follows T: Put<uint8_t>(1)
    // adds one byte, where a plain Put(1) would add four.
    template <class T> Bytes& Put(T value)
    {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        m_Data.insert(m_Data.end(), raw, raw + sizeof(T));
        return *this;
    }
    // A reference takes 12 bytes: a file index of 0, for this same file, and the local identifier.
    // Identifier 0 stands for no object.
    Bytes& Reference(int64_t localIdentifier) { return Put<int32_t>(0).Put<int64_t>(localIdentifier); }
    Bytes& Name(const std::string& name)
    {
        Put(static_cast<int32_t>(name.size()));
        m_Data.insert(m_Data.end(), name.begin(), name.end());
        // Pads with zeros to a multiple of 4, counted from the start of the object. For object7,
        // 20 bytes come before, then 4 of length and 7 of text make 31, so one zero follows.
        while (m_Data.size() % 4 != 0)
            m_Data.push_back(0);
        return *this;
    }
    const std::vector<uint8_t>& Data() const { return m_Data; }

private:
    std::vector<uint8_t> m_Data;
};

// 10,000 root game objects, each with its one component, the transform.
bool WriteScene(const std::string& path)
{
    SerializedFileWriter writer(17, false);
    // The file then carries no description of its fields, so the bytes written below must follow
    // the order and widths that the engine reads for these two classes.
    writer.SetHasTypeTrees(false);
    writer.SetEngineVersion(kEngineVersionText);
    SerializedFileWriter::Type gameObjectType;
    gameObjectType.classID = kGameObjectClass;
    const uint32_t gameObjectIndex = writer.AddType(gameObjectType);
    SerializedFileWriter::Type transformType;
    transformType.classID = kTransformClass;
    const uint32_t transformIndex = writer.AddType(transformType);
    for (int i = 0; i < kGameObjectCount; ++i)
    {
        // Game objects get odd identifiers and their transforms the even one after: i = 3 gives 7
        // and 8. Starting at 1 keeps 0 free for the null reference.
        const int64_t gameObject = 2 * i + 1;
        Bytes go;
        go.Put<int32_t>(1).Reference(gameObject + 1).Put<uint32_t>(0).Name("object" + std::to_string(i));
        go.Put<uint16_t>(0).Put<uint8_t>(1);
        Bytes transform;
        transform.Reference(gameObject);
        // Rotation (0, 0, 0, 1), position (i, 0, 0) and scale (1, 1, 1), the same placement that
        // the factory benchmark sets.
        for (float value : {0.0f, 0.0f, 0.0f, 1.0f, static_cast<float>(i), 0.0f, 0.0f, 1.0f, 1.0f, 1.0f})
            transform.Put(value);
        // No children and no parent, which makes the object a root; the scene benchmarks count on
        // 10,000 roots.
        transform.Put<int32_t>(0).Reference(0);
        writer.AddObject(gameObject, gameObjectIndex, go.Data().data(), go.Data().size());
        writer.AddObject(gameObject + 1, transformIndex, transform.Data().data(), transform.Data().size());
    }
    return writer.WriteToFile(path.c_str());
}

// Owns the temporary folder with the level file and the bundle made from it. A failed write leaves
// ok false, which callers must check before using the paths; the destructor removes the folder
// either way.
struct SceneFiles
{
    SceneFiles()
    {
        EnsureGameObjectClassesInitialized();
        folder = (std::filesystem::temp_directory_path() / ("vanto_sceneload_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        levelPath = folder + "/level0";
        bundlePath = folder + "/scene.bundle";
        if (!WriteScene(levelPath))
            return;
        std::ifstream level(levelPath, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<char> bytes((std::istreambuf_iterator<char>(level)), std::istreambuf_iterator<char>());
        ArchiveWriter writer;
        uint32_t crc = 0;
        ok = writer.Initialize(bundlePath.c_str()) && writer.BeginBlock(false, 2, 1, 131072) &&
             writer.AddData(bytes.data(), bytes.size()) &&
             writer.AddNode("BuildPlayer-Level1", kNodeSerializedFile, 0, bytes.size()) && writer.Finalize(crc);
    }
    ~SceneFiles() { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string levelPath;
    std::string bundlePath;
    bool ok = false;
};

// Destroys what the load made, outside the timing.
void UnloadScene(VantoScene* scene, const std::string& levelFile, bool external)
{
    // The ids are gathered first so that the walk over the roots is finished before destruction
    // begins; each object is then looked up again by id.
    dynamic_array<int32_t> roots(kMemTempAlloc);
    for (Transform& root : scene->GetRoots())
        roots.push_back(root.GetGameObject().GetInstanceID());
    for (int32_t instanceID : roots)
        DestroyObjectWithChecks(FindObjectInRegistry(instanceID));
    GetRuntimeSceneManager().UnloadScene(scene);
    // A loose file is dropped from the persistent manager here, so the next iteration reads it
    // afresh. For an external stream the caller does this itself.
    if (!external)
    {
        GetPersistentManager().UnloadStream(levelFile, true);
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(levelFile));
    }
}

// Loads (loading thread), integrates (main-thread slices) and activates the scene, frame by frame.
VantoScene* LoadAndActivate(const std::string& levelFile, const char* sharedAssets)
{
    LoadSceneOperation* operation = GetRuntimeSceneManager().LoadSceneAsync(
        "Assets/Bench.vanto", levelFile.c_str(), sharedAssets, Hash128(), -1, kLoadSceneAdditive, false);
    VantoScene* scene = operation->GetScene();
    // Calls follow one another without a frame wait, so the time is that of the work and of
    // waiting for the loading thread.
    while (!operation->IsDone())
        GetPreloadManager().UpdatePreloading();
    operation->Release();
    return scene;
}

void BM_LoadSceneFromLooseFiles(benchmark::State& state)
{
    SceneFiles files;
    if (!files.ok)
    {
        state.SkipWithError("scene files not written");
        return;
    }
    bool complete = true;
    for (auto _ : state)
    {
        VantoScene* scene = LoadAndActivate(files.levelPath, "");
        state.PauseTiming();
        // One incomplete load makes complete false for good, and the run is then reported as an
        // error instead of a time.
        complete = complete && scene->GetRootCount() == static_cast<size_t>(kGameObjectCount);
        UnloadScene(scene, files.levelPath, false);
        state.ResumeTiming();
    }
    if (!complete)
        state.SkipWithError("scene incomplete");
    state.SetItemsProcessed(state.iterations() * kGameObjectCount);
}
BENCHMARK(BM_LoadSceneFromLooseFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bundle as its load leaves it: mounted under "archive:/", its level file an external stream.
void BM_LoadSceneFromLz4Bundle(benchmark::State& state)
{
    SceneFiles files;
    if (!files.ok)
    {
        state.SkipWithError("scene files not written");
        return;
    }
    ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
    if (reader->Initialize(files.bundlePath.c_str(), 0) != 0)
    {
        reader->Release();
        state.SkipWithError("bundle not readable");
        return;
    }
    reader->CloseArchiveFile();
    const EngineString node = reader->GetNodes()[0].path;
    reader->SetMountName(GetArchiveMountName(node).c_str());
    static_cast<void>(GetAssetBundleFileSystem()->AddArchive(reader));
    const std::string levelFile(AppendPathName(GetArchiveMountPath(node), node).c_str());
    const std::string sharedAssets = levelFile + ".sharedAssets";
    bool complete = true;

    for (auto _ : state)
    {
        state.PauseTiming();
        // Opened anew in each iteration, as the cleanup at its end unloads the stream; the opening
        // is left out of the time.
        const bool opened = GetPersistentManager().LoadExternalStream(levelFile, levelFile, 0, 0, -1);
        state.ResumeTiming();
        if (!opened)
        {
            complete = false;
            break;
        }
        VantoScene* scene = LoadAndActivate(levelFile, sharedAssets.c_str());
        state.PauseTiming();
        complete = complete && scene->GetRootCount() == static_cast<size_t>(kGameObjectCount);
        UnloadScene(scene, levelFile, true);
        GetPersistentManager().UnloadStream(levelFile, true);
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(levelFile));
        state.ResumeTiming();
    }
    if (!complete)
        state.SkipWithError("scene incomplete");
    state.SetItemsProcessed(state.iterations() * kGameObjectCount);
    GetAssetBundleFileSystem()->RemoveArchive(reader);
    reader->Release();
}
BENCHMARK(BM_LoadSceneFromLz4Bundle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the same file read and awoken synchronously on the main thread, with no loading thread,
// no time slicing and no scene.
void BM_LoadSceneFileOnMainThread(benchmark::State& state)
{
    SceneFiles files;
    if (!files.ok)
    {
        state.SkipWithError("scene files not written");
        return;
    }
    for (auto _ : state)
    {
        const int result = GetPersistentManager().LoadFileCompletely(files.levelPath);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        InstanceIDSet loaded;
        GetPersistentManager().GetInstanceIDsLoadedFromFile(files.levelPath, loaded);
        for (int32_t instanceID : loaded)
        {
            Object* object = FindObjectInRegistry(instanceID);
            // Game objects are destroyed and take their transforms with them, so a transform's id
            // may find nothing by the time it is reached; hence the null test.
            if (object != nullptr && object->IsDerivedFrom(&TypeOf::GameObject))
                DestroyObjectWithChecks(object);
        }
        GetPersistentManager().UnloadStream(files.levelPath, true);
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(files.levelPath));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGameObjectCount);
}
BENCHMARK(BM_LoadSceneFileOnMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();
// Reference: the same 10,000 game objects and transforms made on the main thread through the engine's
// factories, named and placed as the file has them, with no file, no loading thread and no scene load.
void BM_MakeSceneObjectsThroughFactories(benchmark::State& state)
{
    EnsureGameObjectClassesInitialized();
    // Names are built ahead and made is reserved in full, so the loop times object creation
    // without name formatting or growth of the vector.
    std::vector<std::string> names;
    for (int i = 0; i < kGameObjectCount; ++i)
        names.push_back("object" + std::to_string(i));
    std::vector<GameObject*> made;
    made.reserve(kGameObjectCount);
    for (auto _ : state)
    {
        for (int i = 0; i < kGameObjectCount; ++i)
        {
            GameObject& gameObject = CreateGameObject(names[static_cast<size_t>(i)].c_str(), {"Transform"});
            gameObject.QueryTransform()->SetLocalPosition(Vector3f(static_cast<float>(i), 0.0f, 0.0f));
            made.push_back(&gameObject);
        }
        state.PauseTiming();
        for (GameObject* gameObject : made)
            DestroyObjectWithChecks(gameObject);
        made.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGameObjectCount);
}
BENCHMARK(BM_MakeSceneObjectsThroughFactories)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
