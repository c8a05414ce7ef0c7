/*
 * Checks the loading functions by writing small serialized files into a temporary folder, loading
 * them through the persistent manager and then looking at the manager slots, the object registry
 * and the log. Slots, loaded files and type records are global to the process, so a test must
 * leave them as it found them. The fixture therefore swaps object factories in before a test and
 * back afterwards, and it unloads the files whose paths were recorded in it. Managers are stored
 * at local identifier slot + 1 and the preload data at identifier 1, because the loaders look
 * there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Analytics/CloudWebServicesManager.h"
#include "Runtime/Analytics/VantoAnalyticsManager.h"
#include "Runtime/Analytics/VantoConnectSettings.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/GlobalManagers.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Navigation/NavMeshProjectSettings.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Serialize/LoadedFileTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BundleWriter.h"
#include "Tools/Serialize/NavigationSettingsWriter.h"
#include "Tools/Serialize/NetworkManagerWriter.h"
#include "Tools/Serialize/Physics2DSettingsWriter.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
// Managers whose classes have no behaviour yet: they store nothing but answer their class.
template <TypeRecord* Type> class StandInManager : public GlobalGameManager
{
public:
    explicit StandInManager(MemLabelIdentifier label) : GlobalGameManager(label) {}
    // Write takes the class ID of a stored object from this answer, so the file entry carries the
    // class named by the template argument rather than anything about this C++ type.
    const TypeRecord* GetType() const override { return Type; }
};

// Adds no stored fields to those of NamedObject, so a text asset in these tests is no more than
// its name: four zero bytes, an empty name, are a whole object.
class StandInAsset : public NamedObject
{
public:
    explicit StandInAsset(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::TextAsset; }
};

// Has the signature the type records expect of a factory. The label is passed twice because the
// allocation and the object's constructor each take it; the creation mode makes no difference
// here.
template <class T> Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(T, label)(label);
}

struct Factory
{
    // Not const, because SetUp and TearDown overwrite the factory inside the shared type record.
    TypeRecord* type;
    ObjectFactoryFunction factory;
};

// Stand-ins for the classes whose code does not exist yet.
const Factory kFactories[] = {
    {&TypeOf::TextAsset, &Produce<StandInAsset>},
    {&TypeOf::RuntimeInitializeOnLoadManager, &Produce<StandInManager<&TypeOf::RuntimeInitializeOnLoadManager>>},
};

// Spelled out rather than taken from FailedToLoadMessage, so a change to its wording, to a class
// name or to a slot index makes the tests fail. Index 6 belongs to the object stored at local
// identifier 7.
const char* const kFailedToLoadGraphicsSettings =
    "Failed to load GraphicsSettings (internal index #6).\r\nMost likely data file is corrupted, or built with "
    "mismatching\r\neditor and platform support versions.";
const char* const kFailedToLoadInputManager =
    "Failed to load InputManager (internal index #1).\r\nMost likely data file is corrupted, or built with "
    "mismatching\r\neditor and platform support versions.";

// One entry of a file to write. It is a plain pair with no destructor: a test that drops or
// replaces an entry before Write has to delete the object itself.
struct StoredObject
{
    int64_t localIdentifier;
    Object* object; // written in its stream form, then deleted
};

// Keeps the global state of a test in balance: what SetUp installs and what the written files load
// is undone in TearDown, also when an assertion ends the test early.
class GlobalManagersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        InitializeManagerTypes();
        for (const Factory& entry : kFactories)
        {
            // Saved in the order of kFactories, since TearDown pairs the two by index.
            m_PreviousFactories.push_back(entry.type->factory);
            entry.type->factory = entry.factory;
        }
        // Comes last because GoogleTest runs TearDown even after a fatal failure in SetUp, and
        // TearDown reads one saved factory for each entry of kFactories.
        ASSERT_TRUE(m_Folder.Create("globalmanagers"));
    }

    // Destroys what the written files loaded and forgets the files.
    void UnloadWritten()
    {
        for (const std::string& path : m_Paths)
        {
            ForgetLoadedFile(GetPersistentManager(), path);
        }
        // With the list emptied, a test can unload between rounds and write the same paths again,
        // and the call from TearDown then has only the newer paths to deal with.
        m_Paths.clear();
    }

    void TearDown() override
    {
        // Has to precede the slot checks: the loaded managers still occupy their slots until their
        // files are forgotten. A slot that is set after this would leak a manager into the next
        // test.
        UnloadWritten();
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            EXPECT_EQ(nullptr, GetManagerByIndex(slot)) << slot;
        for (size_t i = 0; i < std::size(kFactories); ++i)
            kFactories[i].type->factory = m_PreviousFactories[i];
    }

    // The label has to match the one Write passes to VantoDelete, so objects meant for a
    // StoredObject are created with kMemTest.
    template <class T> static Object* Make() { return VANTO_NEW(T, kMemTest)(kMemTest); }

    // Writes the objects to a file in the test's folder, records the path for unloading and
    // returns it. It takes ownership of the objects: they are deleted here, and the pointers left
    // in the caller's list must not be used again.
    std::string Write(const char* name, const std::vector<StoredObject>& objects)
    {
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        std::vector<std::pair<int32_t, uint32_t>> types;
        // Gives one type entry per class, however many objects share it. With two InputManager
        // objects at identifiers 2 and 8, the first call adds the entry and the second finds it
        // and returns the same index.
        auto typeIndexOf = [&](int32_t classID)
        {
            for (const auto& type : types)
                if (type.first == classID)
                    return type.second;
            SerializedFileWriter::Type type;
            type.classID = classID;
            const uint32_t index = writer.AddType(type);
            types.emplace_back(classID, index);
            return index;
        };
        for (const StoredObject& stored : objects)
        {
            writer.AddObject(stored.localIdentifier, typeIndexOf(stored.object->GetType()->persistentTypeID),
                             *stored.object);
            VantoDelete(stored.object, kMemTest);
        }
        const std::string path = m_Folder.GetPath() + "/" + name;
        // An EXPECT, because the ASSERT macros return without a value and can't be used in a
        // function that returns a string.
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        m_Paths.push_back(path);
        return path;
    }

    using RawObjects = std::vector<std::pair<int64_t, std::vector<uint8_t>>>;

    // A global assets file of preload data objects and text assets given by their stored bytes.
    std::string WriteAssets(const RawObjects& preloads, const RawObjects& assets)
    {
        // The second argument selects big-endian, so this file is little-endian even in the test
        // that writes its managers file big-endian.
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        SerializedFileWriter::Type preloadType;
        preloadType.classID = TypeOf::PreloadData.persistentTypeID;
        SerializedFileWriter::Type assetType;
        assetType.classID = TypeOf::TextAsset.persistentTypeID;
        const uint32_t preloadIndex = writer.AddType(preloadType);
        const uint32_t assetIndex = writer.AddType(assetType);
        for (const auto& entry : preloads)
            writer.AddObject(entry.first, preloadIndex, entry.second.data(), entry.second.size());
        for (const auto& entry : assets)
            writer.AddObject(entry.first, assetIndex, entry.second.data(), entry.second.size());
        // The name is fixed, so a second call in one test replaces the first file. Unload the
        // earlier one before calling again.
        const std::string path = m_Folder.GetPath() + "/globalgamemanagers.assets";
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        m_Paths.push_back(path);
        return path;
    }

    // The six managers the early load needs, at local identifier slot + 1.
    std::vector<StoredObject> EarlyManagers(const char* buildVersion = kEngineVersionText)
    {
        PlayerSettings* settings = VANTO_NEW(PlayerSettings, kMemTest)(kMemTest);
        // A value the early load test reads back, which shows that the stored contents arrived and
        // not just an object of the right class.
        settings->SetActiveColorSpace(1);
        BuildSettings* build = VANTO_NEW(BuildSettings, kMemTest)(kMemTest);
        build->m_Version = buildVersion;
        // The position in this list matters as well as the identifier: the test of the missing
        // manager removes element 1, which must stay the InputManager.
        return {
            {1, settings},
            {2, Make<InputManager>()},
            {11, build},
            {7, Make<GraphicsSettings>()},
            {12, Make<QualitySettings>()},
            {20, Make<StandInManager<&TypeOf::RuntimeInitializeOnLoadManager>>()},
        };
    }

    // A preload data naming the objects of the listed local identifiers of its own file.
    static std::vector<uint8_t> PreloadBytes(const std::vector<int64_t>& localIdentifiers)
    {
        // Builds the stored form by hand: a 4-byte name length, a 4-byte count, then for each
        // asset a 4-byte file ID and an 8-byte local identifier with no padding between them. The
        // list {2} gives 4 + 4 + 12 = 20 bytes and an empty list gives 8.
        std::vector<uint8_t> bytes;
        auto put = [&bytes](const void* value, size_t size)
        {
            const uint8_t* begin = static_cast<const uint8_t*>(value);
            bytes.insert(bytes.end(), begin, begin + size);
        };
        const uint32_t nameLength = 0;
        const uint32_t count = static_cast<uint32_t>(localIdentifiers.size());
        put(&nameLength, 4);
        put(&count, 4);
        for (int64_t localIdentifier : localIdentifiers)
        {
            // File ID 0 refers to the file that holds the reference.
            const int32_t fileID = 0;
            put(&fileID, 4);
            put(&localIdentifier, 8);
        }
        return bytes;
    }

    // Looks the instance ID up in the registry instead of resolving a PPtr as the loader does,
    // because resolving would load the very object being asked about.
    static bool IsLoaded(const std::string& path, int64_t localIdentifier)
    {
        return FindObjectInRegistry(GetPersistentManager().GetInstanceIDFromPathAndFileID(path, localIdentifier)) !=
               nullptr;
    }

    TemporaryFolder m_Folder;
    // Also holds paths at which no file exists, when a test has handed such a path to a loader.
    std::vector<std::string> m_Paths;
    std::vector<ObjectFactoryFunction> m_PreviousFactories;
};

TEST_F(GlobalManagersTest, EarlyManagersLoadIntoTheirSlots)
{
    const std::string path = Write("globalgamemanagers", EarlyManagers());
    EXPECT_EQ("", LoadEarlyGlobalManagers(path));
    // The slots in the order the early load fills them, each one less than its identifier in
    // EarlyManagers: identifier 11 is slot 10.
    for (int slot : {0, 1, 10, 6, 11, 19})
    {
        ASSERT_NE(nullptr, GetManagerByIndex(slot)) << slot;
        EXPECT_TRUE(GetManagerByIndex(slot)->IsDerivedFrom(GetManagerTable().types[slot])) << slot;
    }
    EXPECT_EQ(1, GetActiveColorSpace());
    EXPECT_FALSE(HasManagerByIndex(ManagerContext::kTagManager));
}

TEST_F(GlobalManagersTest, BuildSettingsOfAnOlderEngineFailTheEarlyLoad)
{
    struct VersionCase
    {
        const char* version;
        bool accepted;
    };
    // The minimum version itself must be accepted, so the first case pins the boundary as
    // inclusive.
    const VersionCase cases[] = {{BuildSettings::kMinimumVersion, true}, {"4.9.9f9", false}, {"5.0.0", true}};
    for (const VersionCase& test : cases)
    {
        SCOPED_TRACE(test.version);
        const std::string path = Write(test.accepted ? "accepted" : "refused", EarlyManagers(test.version));
        EXPECT_EQ(test.accepted ? "" : "Incompatible build settings.", LoadEarlyGlobalManagers(path));
        // The version is checked only after all six slots are filled, so even a refused load
        // leaves managers behind. They have to go before the next round, which may also rewrite
        // the same file: "accepted" is used twice.
        UnloadWritten();
    }
}

TEST_F(GlobalManagersTest, ManagerOfAnotherClassFailsTheEarlyLoad)
{
    std::vector<StoredObject> managers = EarlyManagers();
    for (StoredObject& stored : managers)
    {
        // Identifier 7 is slot 6, the graphics settings. The TimeManager put there loads as an
        // object but fails the class check.
        if (stored.localIdentifier == 7)
        {
            VantoDelete(stored.object, kMemTest);
            stored.object = Make<TimeManager>();
        }
    }
    const std::string path = Write("globalgamemanagers", managers);
    EXPECT_EQ(kFailedToLoadGraphicsSettings, LoadEarlyGlobalManagers(path));
    // The slot stays empty rather than hold an object of another class; the slots after it were never loaded.
    EXPECT_FALSE(HasManagerByIndex(ManagerContext::kGraphicsSettings));
    // Filled although its index, 10, is above the failing 6: the early load follows its own list,
    // in which the build settings come before the graphics settings and the quality settings after
    // them.
    EXPECT_TRUE(HasManagerByIndex(ManagerContext::kBuildSettings));
    EXPECT_FALSE(HasManagerByIndex(ManagerContext::kQualitySettings));
}

TEST_F(GlobalManagersTest, MissingManagerFailsTheEarlyLoad)
{
    std::vector<StoredObject> managers = EarlyManagers();
    // Deleted by hand because Write only deletes what is still in the list. Element 1 is the
    // InputManager, at identifier 2.
    VantoDelete(managers[1].object, kMemTest);
    managers.erase(managers.begin() + 1);
    const std::string path = Write("globalgamemanagers", managers);
    LogCapture log;
    EXPECT_EQ(kFailedToLoadInputManager, LoadEarlyGlobalManagers(path));
    EXPECT_TRUE(HasManagerByIndex(ManagerContext::kPlayerSettings));
    EXPECT_FALSE(HasManagerByIndex(ManagerContext::kInputManager));
    EXPECT_FALSE(HasManagerByIndex(ManagerContext::kBuildSettings));
}

TEST_F(GlobalManagersTest, MissingFileFailsAtTheFirstManager)
{
    LogCapture log;
    const std::string path = m_Folder.GetPath() + "/absent";
    // Recorded by hand, since no call to Write did it and the loader still asks the persistent
    // manager about this path.
    m_Paths.push_back(path);
    const EngineString result = LoadEarlyGlobalManagers(path);
    // A position of 0 means the message begins with this text; the rest of it is left unchecked
    // here.
    EXPECT_EQ(0u, result.find("Failed to load PlayerSettings (internal index #0)."));
}

TEST_F(GlobalManagersTest, AllGlobalManagersAndThePreloadedAssetsLoad)
{
    std::vector<StoredObject> managers = EarlyManagers();
    TagManager* tags = VANTO_NEW(TagManager, kMemTest)(kMemTest);
    tags->RegisterTag(20000, "Enemy");
    managers.push_back({3, tags});
    managers.push_back({15, Make<MasterServerInterface>()});
    // Slot 13 has no object; slot 7's object is of another class.
    managers.push_back({8, Make<InputManager>()});
    const std::string managersPath = Write("globalgamemanagers", managers);
    // The preload data lists local identifier 2; identifier 3 is loaded with the rest of the file.
    const std::vector<uint8_t> emptyName = {0, 0, 0, 0};
    const std::string assetsPath = WriteAssets({{1, PreloadBytes({2})}}, {{2, emptyName}, {3, emptyName}});

    // The second load visits the early slots again under the full mask. Their objects are already
    // in memory, so it finds the same ones and sets them once more.
    ASSERT_EQ("", LoadEarlyGlobalManagers(managersPath));
    // Still succeeds with a missing and a wrongly typed manager in the file: here, unlike in the
    // early load, such a slot is just set to null.
    EXPECT_EQ("", LoadGlobalManagersAndPreloadData(managersPath, assetsPath, 0xFFFFFFFFu));

    ASSERT_NE(nullptr, GetTagManager());
    EXPECT_EQ(20000, GetTagManager()->StringToTag("Enemy"));
    EXPECT_EQ(nullptr, GetNetworkManagerPtr());
    EXPECT_NE(nullptr, GetMasterServerInterfacePtr());
    EXPECT_FALSE(HasManagerByIndex(ManagerContext::kTimeManager));
    // Nothing is stored at identifiers 18, 19 and 24, so these slots stay empty whether or not a
    // class is registered for them.
    for (int slot : {17, 18, 23})
        EXPECT_FALSE(HasManagerByIndex(slot)) << slot;
    EXPECT_TRUE(IsLoaded(assetsPath, 2));
    EXPECT_TRUE(IsLoaded(assetsPath, 3));
}

TEST_F(GlobalManagersTest, MaskLeavesUnselectedSlotsAlone)
{
    std::vector<StoredObject> managers = EarlyManagers();
    managers.push_back({3, Make<TagManager>()});
    const std::string managersPath = Write("globalgamemanagers", managers);
    const std::string assetsPath = WriteAssets({{1, PreloadBytes({})}}, {});
    // The early load is left out on purpose of the check: only the masked slot may be filled. An
    // unselected slot is skipped before its object is looked up, so it is neither loaded nor reset
    // to null.
    EXPECT_EQ("", LoadGlobalManagersAndPreloadData(managersPath, assetsPath, 1u << ManagerContext::kPlayerSettings));
    EXPECT_TRUE(HasManagerByIndex(ManagerContext::kPlayerSettings));
    EXPECT_FALSE(HasManagerByIndex(ManagerContext::kTagManager));
    EXPECT_FALSE(HasManagerByIndex(ManagerContext::kInputManager));
    // The unselected managers were never read.
    EXPECT_FALSE(IsLoaded(managersPath, 3));
}

// The slots of every manager class this program has, as the data tool writes them; a class that gains its code
// adds its line.
const int kWrittenManagerSlots[] = {
    ManagerContext::kPlayerSettings,
    ManagerContext::kInputManager,
    ManagerContext::kTagManager,
    ManagerContext::kAudioManager,
    ManagerContext::kScriptMapper,
    ManagerContext::kNovaManager,
    ManagerContext::kGraphicsSettings,
    ManagerContext::kTimeManager,
    ManagerContext::kDelayedCallManager,
    ManagerContext::kPhysicsManager,
    ManagerContext::kBuildSettings,
    ManagerContext::kQualitySettings,
    ManagerContext::kResourceManager,
    ManagerContext::kNetworkManager,
    ManagerContext::kMasterServerInterface,
    ManagerContext::kNavMeshProjectSettings,
    ManagerContext::kPhysics2DSettings,
    ManagerContext::kRuntimeInitializeOnLoadManager,
    ManagerContext::kCloudWebServicesManager,
    ManagerContext::kVantoAnalyticsManager,
    ManagerContext::kVantoConnectSettings,
};

TEST_F(GlobalManagersTest, TheDataToolsManagersLoadEachAtItsIndex)
{
    BundleWriter writer;
    std::string error;
    ASSERT_TRUE(writer.ParseDescription("{}", error)) << error;
    ASSERT_TRUE(writer.Write(m_Folder.GetPath() + "/bundle", error)) << error;
    const std::string data = m_Folder.GetPath() + "/bundle/Data/";
    // The bundle writer makes these files, so their paths are recorded here, ahead of the loads,
    // for TearDown to unload them even if an assertion below ends the test.
    m_Paths.push_back(data + "globalgamemanagers");
    m_Paths.push_back(data + "globalgamemanagers.assets");

    LogCapture log;
    ASSERT_EQ("", LoadEarlyGlobalManagers(data + "globalgamemanagers"));
    ASSERT_EQ("", LoadGlobalManagersAndPreloadData(data + "globalgamemanagers", data + "globalgamemanagers.assets",
                                                   0xFFFFFFFFu));
    for (const int slot : kWrittenManagerSlots)
    {
        const Object* manager = GetManagerByIndex(slot);
        ASSERT_NE(nullptr, manager) << GetManagerClassName(slot);
        // Compares the exact class, which is stricter than the loader's own check: that one also
        // accepts a derived class.
        EXPECT_EQ(GetManagerTable().types[slot], manager->GetType()) << slot;
    }
    // The settings of the modules the game does not run hold their defaults.
    EXPECT_EQ(15.0f, GetNetworkManagerPtr()->GetSendRate());
    EXPECT_EQ(2.0f, GetNavMeshProjectSettingsPtr()->GetAreaCost(2));
    EXPECT_STREQ("Jump", GetNavMeshProjectSettingsPtr()->GetArea(2).name.c_str());
    EXPECT_EQ(Vector2f(0.0f, -9.81f), GetPhysics2DSettingsPtr()->GetValues().gravity);
    EXPECT_FALSE(GetPhysics2DSettingsPtr()->GetIgnoreLayerCollision(31, 31));
    // The reader reports this when a class consumes a different number of bytes than the file
    // holds for the object. No such message means that the tool's writers and the classes agree on
    // the layout.
    for (const LogCapture::Message& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.text.find("Mismatched serialization")) << message.text;
}

// Settings cut short in the middle of their stored form, as the last object of the file, where the read runs
// out of data, and before another object, whose bytes the read runs on into.
TEST_F(GlobalManagersTest, ASettingsObjectCutShortLeavesItsSlotEmpty)
{
    struct Case
    {
        int slot;
        int32_t classID;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*write)(bool bigEndian, dynamic_array<uint8_t>& bytes);
    };
    const Case cases[] = {
        {ManagerContext::kNetworkManager, TypeOf::NetworkManager.persistentTypeID,
         [](bool bigEndian, dynamic_array<uint8_t>& bytes)
         {
             NetworkManagerRecord network;
             network.assetToPrefab.push_back({{1, 2, 3, 4}, {}});
             WriteNetworkManager(network, bigEndian, bytes);
         }},
        {ManagerContext::kNavMeshProjectSettings, TypeOf::NavMeshProjectSettings.persistentTypeID,
         [](bool bigEndian, dynamic_array<uint8_t>& bytes)
         { WriteNavMeshProjectSettings(NavMeshProjectSettingsRecord(), bigEndian, bytes); }},
        {ManagerContext::kPhysics2DSettings, TypeOf::Physics2DSettings.persistentTypeID,
         [](bool bigEndian, dynamic_array<uint8_t>& bytes)
         { WritePhysics2DSettings(Physics2DSettingsRecord(), bigEndian, bytes); }},
    };

    // Two byte orders, two positions in the file and three classes make twelve rounds, each with
    // its own files, log and unloading.
    for (const bool bigEndian : {false, true})
        for (const bool followed : {false, true})
            for (const Case& test : cases)
            {
                SCOPED_TRACE(std::string(GetManagerClassName(test.slot)) +
                             (followed ? " before another object" : " last") + (bigEndian ? ", big-endian" : ""));
                SerializedFileWriter writer(17, bigEndian);
                writer.SetHasTypeTrees(false);
                writer.SetEngineVersion(kEngineVersionText);
                for (const StoredObject& stored : EarlyManagers())
                {
                    SerializedFileWriter::Type type;
                    type.classID = stored.object->GetType()->persistentTypeID;
                    writer.AddObject(stored.localIdentifier, writer.AddType(type), *stored.object);
                    VantoDelete(stored.object, kMemTest);
                }
                dynamic_array<uint8_t> bytes(kMemTest);
                test.write(bigEndian, bytes);
                SerializedFileWriter::Type type;
                type.classID = test.classID;
                // Drops the last six bytes. A form of 100 bytes would be stored as 94, and the
                // reader's report must then name 94 as the expected size. The size is unsigned, so
                // a form added to the cases must be longer than six bytes.
                const size_t kept = bytes.size() - 6;
                writer.AddObject(test.slot + 1, writer.AddType(type), bytes.data(), kept);
                if (followed)
                {
                    // Gives the overlong read something to run on into. This neighbour must still
                    // load whole into its own slot, which is checked below.
                    SerializedFileWriter::Type timeType;
                    timeType.classID = TypeOf::TimeManager.persistentTypeID;
                    Object* time = Make<TimeManager>();
                    writer.AddObject(ManagerContext::kTimeManager + 1, writer.AddType(timeType), *time);
                    VantoDelete(time, kMemTest);
                }
                const std::string path = m_Folder.GetPath() + "/cut" + std::to_string(test.slot);
                ASSERT_TRUE(writer.WriteToFile(path.c_str()));
                m_Paths.push_back(path);
                const std::string assetsPath = WriteAssets({{1, PreloadBytes({})}}, {});

                LogCapture log;
                ASSERT_EQ("", LoadEarlyGlobalManagers(path));
                // A damaged manager does not fail the load: the loader logs the message, leaves
                // the slot null and goes on to the next one.
                EXPECT_EQ("", LoadGlobalManagersAndPreloadData(path, assetsPath, 0xFFFFFFFFu));
                EXPECT_FALSE(HasManagerByIndex(test.slot));
                EXPECT_EQ(followed, HasManagerByIndex(ManagerContext::kTimeManager));
                // The file reader's report: how far a read past the data reached is no measure.
                const std::string mismatch = std::string("Mismatched serialization in the builtin class '") +
                                             GetManagerClassName(test.slot) + "'.";
                const std::string expected = " bytes but expected " + std::to_string(kept) + " bytes)";
                size_t reports = 0;
                // Adds 1 for each message that starts with the class's report and also names the
                // kept size. Searching backwards from position 0 can only match at the very start
                // of the text.
                for (const LogCapture::Message& message : log.Messages())
                    reports += message.text.rfind(mismatch, 0) == 0 && message.text.find(expected) != std::string::npos;
                EXPECT_EQ(1u, reports);
                EXPECT_EQ(1u,
                          log.CountOf(std::string("Failed to load ") + GetManagerClassName(test.slot) +
                                      " (internal index #" + std::to_string(test.slot) +
                                      ").\r\nMost likely data file is corrupted, or built with mismatching\r\neditor "
                                      "and platform support versions."));
                // The file name depends on the slot alone, so each of the three names is written
                // again in later rounds and the old file must be forgotten first.
                UnloadWritten();
            }
}

TEST_F(GlobalManagersTest, PreloadDataMustBeThere)
{
    const std::string managersPath = Write("globalgamemanagers", EarlyManagers());
    // Identifier 1 exists in this file but holds a text asset, so it fails on the class; the
    // absent file fails because nothing loads at all. Both must give the same error.
    const std::string notPreload = Write("wrong.assets", {{1, Make<StandInAsset>()}});
    const std::string absent = m_Folder.GetPath() + "/absent.assets";
    m_Paths.push_back(absent);
    for (const std::string& assetsPath : {notPreload, absent})
    {
        LogCapture log;
        EXPECT_EQ("PreloadData is missing. It should always be there.",
                  LoadGlobalManagersAndPreloadData(managersPath, assetsPath, 0xFFFFFFFFu))
            << assetsPath;
    }
}

TEST_F(GlobalManagersTest, CloudServiceManagersLoadIntoTheirSlots)
{
    std::vector<StoredObject> managers = EarlyManagers();
    VantoConnectSettings* connect = VANTO_NEW(VantoConnectSettings, kMemTest)(kMemTest);
    // These values differ from what an untouched object holds, so finding them after the load
    // proves they came from the file.
    connect->m_TestMode = true;
    connect->m_VantoAnalyticsSettings.m_Enabled = true;
    connect->m_VantoAdsSettings.m_IosGameId = "1234567";
    managers.push_back({ManagerContext::kCloudWebServicesManager + 1, Make<CloudWebServicesManager>()});
    managers.push_back({ManagerContext::kVantoAnalyticsManager + 1, Make<VantoAnalyticsManager>()});
    managers.push_back({ManagerContext::kVantoConnectSettings + 1, connect});
    const std::string managersPath = Write("globalgamemanagers", managers);
    const std::string assetsPath = WriteAssets({{1, PreloadBytes({})}}, {});

    ASSERT_EQ("", LoadEarlyGlobalManagers(managersPath));
    EXPECT_EQ("", LoadGlobalManagersAndPreloadData(managersPath, assetsPath, 0xFFFFFFFFu));

    ASSERT_TRUE(HasManagerByIndex(ManagerContext::kCloudWebServicesManager));
    EXPECT_TRUE(
        GetManagerByIndex(ManagerContext::kCloudWebServicesManager)->IsDerivedFrom(&TypeOf::CloudWebServicesManager));
    ASSERT_NE(nullptr, GetVantoAnalyticsManagerPtr());
    // Loading the manager must not create its analytics object as a side effect.
    EXPECT_EQ(nullptr, GetVantoAnalyticsManagerPtr()->GetAnalyticsIfCreated());
    const VantoConnectSettings* read = GetVantoConnectSettingsPtr();
    ASSERT_NE(nullptr, read);
    EXPECT_TRUE(read->m_TestMode);
    // Left unset above, while the nested analytics flag of the same name was set. Checking both
    // shows that the two are stored and read separately.
    EXPECT_FALSE(read->m_Enabled);
    EXPECT_TRUE(read->m_VantoAnalyticsSettings.m_Enabled);
    EXPECT_EQ(read->m_VantoAdsSettings.m_IosGameId, "1234567");
    EXPECT_EQ(VantoAdsSettings::kAllPlatforms, read->m_VantoAdsSettings.m_EnabledPlatforms);
}
} // namespace
