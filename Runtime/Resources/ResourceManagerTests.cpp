/*
 * Tests the resource table on managers filled by hand: path lookup, the stored form, the preload
 * order and the dependency listing. The fixture owns the objects its helpers create and frees them
 * after each test. Preloading is observed through RecordLoad, which stands in for the default
 * loader and appends each requested identifier to s_Loads, so the tests compare exact load
 * sequences without reading any file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/ResourceManager.h"

namespace
{
// A loaded object of a given class, standing for a resource or one of its dependencies.
class Loaded : public EditorExtension
{
public:
    // The type is chosen per object, so one class can pose as a material, a texture or a script;
    // IsScript sees only what GetType returns.
    Loaded(MemLabelIdentifier label, const TypeRecord* type) : EditorExtension(label), m_Type(type) {}
    const TypeRecord* GetType() const override { return m_Type; }

private:
    const TypeRecord* m_Type;
};

std::vector<int32_t> s_Loads;

// Matches ResourceManager::LoadFunction, a plain function pointer that can't carry state, which is
// why the log is a file-level variable.
Object* RecordLoad(int32_t instanceID)
{
    s_Loads.push_back(instanceID);
    return FindObjectInRegistry(instanceID);
}

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // The log outlives a single test, so it has to be emptied before each one.
        s_Loads.clear();
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    int32_t NewLoaded(const TypeRecord& type)
    {
        Object* object = VANTO_NEW(Loaded, kMemBaseObject)(kMemBaseObject, &type);
        // The identifier must exist before the object can be named in a dependency record or found
        // through the registry.
        Object::AssignNewInstanceID(object);
        m_Objects.push_back(object);
        return object->GetInstanceID();
    }
    ResourceManager& NewManager()
    {
        auto* manager = VANTO_NEW(ResourceManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(manager);
        m_Objects.push_back(manager);
        return *manager;
    }

    // Copies into standard types so that whole ranges can be compared and printed by the test
    // macros.
    static std::vector<std::pair<std::string, int32_t>> Entries(ResourceManager::Range range)
    {
        std::vector<std::pair<std::string, int32_t>> entries;
        for (auto it = range.first; it != range.second; ++it)
            entries.emplace_back(it->first.c_str(), it->second);
        return entries;
    }

    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(ResourceManagerTest, LookupsLowerCaseOnlyTheQueryAndKeepFileOrderOfEqualPaths)
{
    ResourceManager& manager = NewManager();
    manager.AddResource("sprites/hero", 5);
    manager.AddResource("sprites", 9);
    manager.AddResource("Upper/Case", 7);
    // Added after another path on purpose: the three equal keys must come back as 5, 3, 11, the
    // order of insertion and not of the identifiers.
    manager.AddResource("sprites/hero", 3);
    manager.AddResource("sprites/hero", 11);

    using List = std::vector<std::pair<std::string, int32_t>>;
    const struct
    {
        const char* query;
        List expected;
    } cases[] = {
        {"sprites/hero", {{"sprites/hero", 5}, {"sprites/hero", 3}, {"sprites/hero", 11}}},
        {"Sprites/HERO", {{"sprites/hero", 5}, {"sprites/hero", 3}, {"sprites/hero", 11}}},
        {"SPRITES", {{"sprites", 9}}},
        {"Upper/Case", {}}, // stored with capitals: never found by path
        {"upper/case", {}},
        {"sprites/her", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Entries(manager.GetResourcesWithPath(c.query)), c.expected) << c.query;
    // Key order: byte by byte, a prefix before the longer key.
    const List all = Entries(manager.GetAllResources());
    // 'U' sorts before 's' as a byte, so the capitalised path leads, followed by "sprites" and the
    // three "sprites/hero" entries.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].first, "Upper/Case");
    EXPECT_EQ(all[1].first, "sprites");
    EXPECT_EQ(all[2], (std::pair<std::string, int32_t>{"sprites/hero", 5}));
    EXPECT_EQ(all[4], (std::pair<std::string, int32_t>{"sprites/hero", 11}));
}

TEST_F(ResourceManagerTest, StoredFormRoundTripsWithEntryOrderAndSortsDependencies)
{
    ResourceManager& written = NewManager();
    written.AddResource("b/second", 20);
    written.AddResource("a/first", 10);
    // A negative identifier that shares a path with a positive one shows that neither the sign nor
    // the value affects the order of equal paths.
    written.AddResource("b/second", -30);
    ResourceManager::Vector<ResourceManager::Dependency> dependencies(3);
    // Given as 12, -6, 3 and expected back as -6, 3, 12. The lists inside the records are not
    // sorted.
    dependencies[0] = {12, {4, 8}};
    dependencies[1] = {-6, {2}};
    dependencies[2] = {3, {}};
    written.SetDependentAssets(dependencies);

    // Both ways of reading must give the same table, and each starts from an empty manager so that
    // nothing is left over from the other.
    for (bool typeTreeChecked : {false, true})
    {
        SCOPED_TRACE(typeTreeChecked ? "type-tree read" : "binary read");
        ResourceManager& read = NewManager();
        if (typeTreeChecked)
            ASSERT_TRUE(SafeReadObject(written, read));
        else
            ReadObjectBytes(read, WriteObjectBytes(written));
        EXPECT_EQ(Entries(read.GetAllResources()), Entries(written.GetAllResources()));
        EXPECT_EQ(Entries(read.GetResourcesWithPath("b/second")),
                  (std::vector<std::pair<std::string, int32_t>>{{"b/second", 20}, {"b/second", -30}}));
        const auto& stored = read.GetDependentAssets();
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(stored[0].object, -6); // signed order
        EXPECT_EQ(stored[1].object, 3);
        EXPECT_EQ(stored[2].object, 12);
        EXPECT_EQ(std::vector<int32_t>(stored[2].dependencies.begin(), stored[2].dependencies.end()),
                  (std::vector<int32_t>{4, 8}));
    }
}

TEST_F(ResourceManagerTest, PreloadLoadsScriptsOfTheWholeClosureFirst)
{
    // R needs A and T; A needs C and the script S; C needs A again (a cycle).
    const int32_t r = NewLoaded(TypeOf::Material);
    const int32_t a = NewLoaded(TypeOf::Material);
    const int32_t c = NewLoaded(TypeOf::Material);
    const int32_t t = NewLoaded(TypeOf::Texture2D);
    const int32_t s = NewLoaded(TypeOf::NovaScript);
    ResourceManager& manager = NewManager();
    ResourceManager::Vector<ResourceManager::Dependency> dependencies(3);
    dependencies[0] = {r, {a, t}};
    dependencies[1] = {a, {c, s}};
    dependencies[2] = {c, {a}};
    manager.SetDependentAssets(dependencies);

    // In the full pass A is requested below R and again below C, but its record is expanded only
    // the first time, so `a` appears twice and `s` once in that pass.
    manager.PreloadDependencies(r, &RecordLoad);
    // Scripts pass: S alone; full pass: depth first, each record visited once.
    EXPECT_EQ(s_Loads, (std::vector<int32_t>{s, a, c, a, s, t}));

    s_Loads.clear();
    manager.PreloadDependencies(t, &RecordLoad); // no record: no dependencies
    EXPECT_TRUE(s_Loads.empty());
}

TEST_F(ResourceManagerTest, CollectDependenciesListsSharedIdentifiersOnce)
{
    ResourceManager& manager = NewManager();
    ResourceManager::Vector<ResourceManager::Dependency> dependencies(3);
    // These identifiers belong to no object, which is enough because collecting only follows
    // records.
    dependencies[0] = {1, {3, 4}};
    dependencies[1] = {2, {4, 5}};
    dependencies[2] = {4, {1, 6}};
    manager.SetDependentAssets(dependencies);

    ResourceManager::Vector<int32_t> collected;
    manager.CollectDependencies(1, collected);
    // The first call gives 1, 3, 4, 6: under 4, the 1 is already listed and only 6 is new. The
    // second adds 2, skips 4 together with its record, and adds 5.
    manager.CollectDependencies(2, collected);
    EXPECT_EQ(std::vector<int32_t>(collected.begin(), collected.end()), (std::vector<int32_t>{1, 3, 4, 6, 2, 5}));
}
