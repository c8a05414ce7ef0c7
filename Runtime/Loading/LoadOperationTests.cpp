/*
 * Drives the loading path through the real preload manager: an operation is queued, performed on
 * the loading thread and integrated by main-thread steps that the tests call themselves. The
 * fixture writes a small serialized file of PreloadData objects and returns their instance
 * identifiers, which the tests look up in the object registry to see how far integration has come.
 * Two cases put a fake procedural-material module or a fake collector into a global slot and clear
 * it at their end. The last test leaves the manager aside and checks how PreloadData reads its
 * present layout and an older one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/IProceduralMaterialSystem.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Loading/LoadOperation.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "Runtime/Serialize/LoadedFileTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
class LoadOperationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        ASSERT_TRUE(m_Folder.Create("loadoperation"));
    }

    // Operations are drained first: a test that stopped early at an ASSERT may leave a load queued
    // that still reads the file at m_Path.
    void TearDown() override
    {
        GetPreloadManager().WaitForAllOperations();
        ForgetLoadedFile(GetPersistentManager(), m_Path);
    }

    // A file of preload-data objects named "asset<n>", at local identifiers 1..count.
    std::vector<int32_t> WriteAssets(int count)
    {
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        SerializedFileWriter::Type type;
        // All objects share this one type entry, so typeIndex is the same for each AddObject call.
        type.classID = TypeOf::PreloadData.persistentTypeID;
        const uint32_t typeIndex = writer.AddType(type);
        for (int i = 1; i <= count; ++i)
        {
            PreloadData asset(kMemTest);
            asset.SetName(Format("asset%d", i).c_str());
            writer.AddObject(i, typeIndex, asset);
        }
        m_Path = m_Folder.GetPath() + "/assets";
        EXPECT_TRUE(writer.WriteToFile(m_Path.c_str()));
        std::vector<int32_t> instanceIDs;
        // Position n in the result belongs to local identifier n + 1: the first entry is "asset1".
        for (int i = 1; i <= count; ++i)
            instanceIDs.push_back(GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, i));
        return instanceIDs;
    }

    TemporaryFolder m_Folder;
    std::string m_Path;
};

TEST_F(LoadOperationTest, ObjectsLoadOnTheLoadingThreadAndIntegrateOnTheMainThread)
{
    const std::vector<int32_t> instanceIDs = WriteAssets(500);
    // The test keeps the reference it was created with, and QueueOperation adds the manager's own.
    // The operation can therefore still be queried after the manager has released it, up to the
    // Release at the end.
    LoadOperation* operation = VANTO_NEW(LoadOperation, kMemTest)(kMemTest);
    operation->GetInstanceIDs().assign(instanceIDs.data(), instanceIDs.data() + instanceIDs.size());
    EXPECT_EQ(0.0f, operation->GetProgress());
    // Queueing only appends and signals. The thread is launched by a later step, so the check that
    // follows does not race with it.
    GetPreloadManager().QueueOperation(*operation);
    // Nothing is registered before the main thread integrates.
    EXPECT_EQ(nullptr, FindObjectInRegistry(instanceIDs.front()));

    GetPreloadManager().WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1.0f, operation->GetProgress());
    for (size_t i = 0; i < instanceIDs.size(); ++i)
    {
        Object* object = FindObjectInRegistry(instanceIDs[i]);
        ASSERT_NE(nullptr, object) << i;
        EXPECT_EQ(Format("asset%d", static_cast<int>(i + 1)), object->GetName());
    }
    operation->Release();
}

TEST_F(LoadOperationTest, IntegrationStopsAtTheBudgetAndResumesNextFrame)
{
    const std::vector<int32_t> instanceIDs = WriteAssets(50);
    LoadOperation* operation = VANTO_NEW(LoadOperation, kMemTest)(kMemTest);
    operation->GetInstanceIDs().assign(instanceIDs.data(), instanceIDs.data() + instanceIDs.size());
    PreloadManager& manager = GetPreloadManager();
    manager.QueueOperation(*operation);
    // The first step launches the loading thread; the rest only wait for Perform to return. With
    // 0.2 ms per sleep, 100000 rounds give up after at least 20 seconds instead of hanging.
    for (int i = 0; i < 100000 && operation->GetStatus() == PreloadManagerOperation::kQueued; ++i)
    {
        manager.RunPreloadStep(0, 0); // a zero budget integrates nothing
        Thread::Sleep(0.0002);
    }
    ASSERT_EQ(PreloadManagerOperation::kPerformed, operation->GetStatus());
    // Perform has returned by now, so a false result comes from the zero budget and not from a
    // loading thread that is still at work.
    EXPECT_FALSE(manager.RunPreloadStep(0, 0));
    EXPECT_EQ(nullptr, FindObjectInRegistry(instanceIDs.back()));
    // Normal frames follow, each with the 4 ms budget of priority 1, for as many as the objects
    // need.
    while (!operation->IsDone())
        manager.UpdatePreloading();
    EXPECT_NE(nullptr, FindObjectInRegistry(instanceIDs.back()));
    operation->Release();
}

// A module that stays busy for a given number of updates.
class BusyProceduralMaterials final : public IProceduralMaterialSystem
{
public:
    void CountLoad() override { ++loads; }
    bool IsBusy() override { return busyUpdates > 0; }
    // Each update uses up one busy count: from 3 it goes to 2, 1 and 0, and then IsBusy turns
    // false. RunPreloadStep asks IsBusy first, so the count does not drop below zero there.
    void Update(bool stopping) override
    {
        --busyUpdates;
        updates.push_back(stopping);
    }
    void WaitForAll() override {}

    // Atomic because a load counts itself while it performs on the loading thread, and the test
    // reads the number on the main thread.
    std::atomic<int> loads{0};
    int busyUpdates = 0;
    std::vector<bool> updates;
};

// A load counts itself with the module, and is not finished while the module still generates: each
// step gives the module its update first.
TEST_F(LoadOperationTest, ALoadWaitsForTheProceduralMaterialsToFinishGenerating)
{
    BusyProceduralMaterials materials;
    SetProceduralMaterialSystem(&materials);
    const std::vector<int32_t> instanceIDs = WriteAssets(3);
    LoadOperation* operation = VANTO_NEW(LoadOperation, kMemTest)(kMemTest);
    operation->GetInstanceIDs().assign(instanceIDs.data(), instanceIDs.data() + instanceIDs.size());
    PreloadManager& manager = GetPreloadManager();
    manager.QueueOperation(*operation);
    for (int i = 0; i < 100000 && operation->GetStatus() == PreloadManagerOperation::kQueued; ++i)
    {
        manager.RunPreloadStep(0, 0);
        Thread::Sleep(0.0002);
    }
    ASSERT_EQ(PreloadManagerOperation::kPerformed, operation->GetStatus());
    EXPECT_EQ(1, materials.loads.load());
    EXPECT_TRUE(materials.updates.empty()); // never updated while idle

    // Made busy only after Perform, so the wait above left no updates behind. The three steps
    // below take the count from 3 to 2, to 1 and to 0; the load can finish in the third, since the
    // module's update comes before the slice.
    materials.busyUpdates = 3;
    EXPECT_FALSE(manager.RunPreloadStep(0, 1000));
    EXPECT_FALSE(manager.RunPreloadStep(0, 1000));
    EXPECT_FALSE(operation->IsDone());
    EXPECT_NE(nullptr, FindObjectInRegistry(instanceIDs.back())); // the objects are in; the load is not done
    // The stopping flag is passed on to the module's Update, which is why the last recorded entry
    // is true.
    EXPECT_TRUE(manager.RunPreloadStep(PreloadManager::kStepStopping, 1000));
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ((std::vector<bool>{false, false, true}), materials.updates);
    // The slot holds the address of a local object and is read by every later step, so it must be
    // emptied before `materials` goes out of scope.
    SetProceduralMaterialSystem(nullptr);
    operation->Release();
}

// -1 means the collector has not run; afterwards it holds the flag it was given, as 0 or 1.
int s_CollectedFlag = -1;
int s_UnusedAssetsUnloadedHeard = 0;

// Records the order of events: 1 when the collector had already run with a true flag, -1 when this
// callback came before it.
void NoteUnusedAssetsUnloaded()
{
    s_UnusedAssetsUnloadedHeard = s_CollectedFlag == 1 ? 1 : -1;
}

TEST_F(LoadOperationTest, UnusedAssetOperationClosesFilesThenCollectsOnTheMainThread)
{
    SetUnusedAssetCollector([](bool flag) { s_CollectedFlag = flag ? 1 : 0; });
    s_UnusedAssetsUnloadedHeard = 0;
    GetEngineCallbacks().unusedAssetsUnloaded.Register(&NoteUnusedAssetsUnloaded);
    LogCapture log;
    // The new operation needs no QueueOperation call here, as creating it also queues it. The
    // argument 1 should reach the collector as a true flag.
    UnloadUnusedAssetsOperation* operation = CreateUnloadUnusedAssetsOperation(1);
    // False makes the loading thread stop after this operation until the main thread has finished
    // it, so no later load runs during the collection.
    EXPECT_FALSE(operation->CanContinueLoadingBeforeIntegration());
    GetPreloadManager().WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1, s_CollectedFlag);
    EXPECT_EQ(1, s_UnusedAssetsUnloadedHeard) << "told after the collection";
    GetEngineCallbacks().unusedAssetsUnloaded.Unregister(&NoteUnusedAssetsUnloaded);
    EXPECT_EQ(1.0f, operation->GetProgress());
    operation->Release();
    SetUnusedAssetCollector(nullptr);
}

// Preload data as older files stored it: no dependency list.
class OldPreloadData final : public NamedObject
{
public:
    explicit OldPreloadData(MemLabelIdentifier label) : NamedObject(label) {}
    // Reports the record of PreloadData, so the data passes for that class although a different
    // C++ type writes it.
    const TypeRecord* GetType() const override { return &TypeOf::PreloadData; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "PreloadData", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    PreloadData::AssetList assets;

private:
    // Used for both the type tree and the bytes, so the two agree. The field name has to equal the
    // one in PreloadData::Transfer for the asset list to be found.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        NamedObject::Transfer(transfer);
        transfer.TransferSTLStyleArray(assets, "m_Assets");
    }
};

TEST(PreloadDataTest, DependenciesRoundTripAndOlderDataHasNone)
{
    EnsureAllTypesInitialized();
    PreloadData written(kMemTest);
    written.GetAssets().push_back(PPtr<Object>(12));
    written.GetDependencies().push_back("bundle/a");
    written.GetDependencies().push_back("bundle/b");
    PreloadData read(kMemTest);
    ReadObjectBytes(read, WriteObjectBytes(written));
    EXPECT_EQ(written.GetDependencies(), read.GetDependencies());
    ASSERT_EQ(1u, read.GetAssets().size());
    EXPECT_TRUE(read.IgnoresReferencesInUnusedAssetCollection());

    OldPreloadData old(kMemTest);
    old.assets.push_back(PPtr<Object>(3));
    PreloadData fromOld(kMemTest);
    // Filled beforehand so that an empty list afterwards proves the read cleared it, and did not
    // merely leave it untouched.
    fromOld.GetDependencies().push_back("stale");
    ASSERT_TRUE(SafeReadObject(old, fromOld));
    EXPECT_TRUE(fromOld.GetDependencies().empty());
    EXPECT_EQ(3, fromOld.GetAssets().front().GetInstanceID());
}
} // namespace
