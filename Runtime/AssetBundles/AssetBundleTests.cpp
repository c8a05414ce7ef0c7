/*
 * Checks an asset bundle object by itself: its defaults, its stored bytes and type tree, the
 * reading of older stored versions, and the lookups by asset name and by preload run. Expected
 * bytes are built by hand, and older versions are written by a small class that reports the
 * bundle's type. The lookups are derived from the container, so tests that fill it by hand rebuild
 * them before asking. After a read the lookups are expected to be ready without that step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"

namespace
{
// Little-endian stored bytes built by hand.
class Bytes
{
public:
    // Copies the value's own memory, so the byte order is the host's and T must be a plain value
    // without padding. Returns the object so that calls chain in stored order.
    template <class T> Bytes& Put(T value)
    {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        m_Data.insert(m_Data.end(), raw, raw + sizeof(T));
        return *this;
    }
    // References without file identifiers: the instance identifier, then 8 zero bytes.
    Bytes& Reference(int32_t instanceID) { return Put<int32_t>(instanceID).Put<int64_t>(0); }
    // Stored as a 4-byte length, the characters without a terminator, then padding. "ab" takes 4 +
    // 2 + 2 = 8 bytes.
    Bytes& Text(const char* text)
    {
        const int32_t length = static_cast<int32_t>(std::strlen(text));
        Put(length);
        m_Data.insert(m_Data.end(), text, text + length);
        return Align();
    }
    // Pads with zeros to a multiple of 4, counted from the start of the buffer, and adds nothing
    // when already there.
    Bytes& Align()
    {
        while (m_Data.size() % 4 != 0)
            m_Data.push_back(0);
        return *this;
    }
    const std::vector<uint8_t>& Data() const { return m_Data; }

private:
    std::vector<uint8_t> m_Data;
};

// Repeated keys are kept as separate entries. The lookups do not know the new entry until
// RebuildLookups runs.
void AddEntry(AssetBundle& bundle, const char* key, int32_t preloadIndex, int32_t preloadSize, int32_t asset)
{
    bundle.GetContainer().emplace(key, AssetInfo{preloadIndex, preloadSize, PPtr<Object>(asset)});
}

// The range is half open, so one with equal ends gives an empty list. Entries keep the order of
// the container.
std::vector<int32_t> RangeAssets(AssetBundle::Range range)
{
    std::vector<int32_t> assets;
    for (auto it = range.first; it != range.second; ++it)
        assets.push_back(it->second.asset.GetInstanceID());
    return assets;
}

// A filled bundle: preload table 900..904, three named assets and a main asset.
void Fill(AssetBundle& bundle)
{
    bundle.SetName("units");
    for (int32_t id = 900; id < 905; ++id)
        bundle.GetPreloadTable().push_back(PPtr<Object>(id));
    // Index and size select a run of the table above: the prefab has 900 and 901, the texture 902
    // to 904, and the text file has none.
    AddEntry(bundle, "assets/prefabs/unit.prefab", 0, 2, 100);
    AddEntry(bundle, "assets/textures/unit.png", 2, 3, 101);
    AddEntry(bundle, "assets/readme.txt", 0, 0, 102);
    // Names the same asset as the prefab entry but with another run, 901 alone, so a mix-up of the
    // two would show.
    bundle.SetMainAsset(AssetInfo{1, 1, PPtr<Object>(100)});
    // Differs from both the default of 1 and the 0 left by data without the field, so a value that
    // was not read is noticed.
    bundle.SetRuntimeCompatibility(7);
    bundle.SetAssetBundleName("units.bundle");
    bundle.GetDependencies().emplace_back("shared", kMemFile);
    bundle.GetDependencies().emplace_back("materials", kMemFile);
    bundle.RebuildLookups();
}

// Compares stored fields only; the lookups are checked by the callers. The size assertions come
// before the loops because these index or step through both sides at once. A failed one leaves
// this function, but the calling test goes on.
void ExpectSameStoredFields(const AssetBundle& expected, const AssetBundle& actual)
{
    EXPECT_STREQ(expected.GetName(), actual.GetName());
    ASSERT_EQ(expected.GetPreloadTable().size(), actual.GetPreloadTable().size());
    for (size_t i = 0; i < expected.GetPreloadTable().size(); ++i)
        EXPECT_EQ(expected.GetPreloadTable()[i].GetInstanceID(), actual.GetPreloadTable()[i].GetInstanceID());
    ASSERT_EQ(expected.GetContainer().size(), actual.GetContainer().size());
    for (auto a = expected.GetContainer().begin(), b = actual.GetContainer().begin();
         a != expected.GetContainer().end(); ++a, ++b)
    {
        EXPECT_EQ(a->first, b->first);
        EXPECT_EQ(a->second.preloadIndex, b->second.preloadIndex);
        EXPECT_EQ(a->second.preloadSize, b->second.preloadSize);
        EXPECT_EQ(a->second.asset.GetInstanceID(), b->second.asset.GetInstanceID());
    }
    EXPECT_EQ(expected.GetMainAsset().preloadIndex, actual.GetMainAsset().preloadIndex);
    EXPECT_EQ(expected.GetMainAsset().preloadSize, actual.GetMainAsset().preloadSize);
    EXPECT_EQ(expected.GetMainAsset().asset.GetInstanceID(), actual.GetMainAsset().asset.GetInstanceID());
    EXPECT_EQ(expected.GetRuntimeCompatibility(), actual.GetRuntimeCompatibility());
    EXPECT_STREQ(expected.GetAssetBundleName(), actual.GetAssetBundleName());
    ASSERT_EQ(expected.GetDependencies().size(), actual.GetDependencies().size());
    for (size_t i = 0; i < expected.GetDependencies().size(); ++i)
        EXPECT_STREQ(expected.GetDependencies()[i].c_str(), actual.GetDependencies()[i].c_str());
    EXPECT_EQ(expected.IsStreamedSceneAssetBundle(), actual.IsStreamedSceneAssetBundle());
}

class AssetBundleTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
};

TEST_F(AssetBundleTest, NewBundleIsCompatibleAndHidden)
{
    AssetBundle bundle(kMemTest);
    EXPECT_EQ(1u, bundle.GetRuntimeCompatibility());
    EXPECT_EQ(61u, bundle.GetHideFlags());
    EXPECT_EQ(&TypeOf::AssetBundle, bundle.GetType());
    EXPECT_TRUE(bundle.GetContainer().empty());
    EXPECT_EQ(nullptr, bundle.GetArchiveStorage());
    EXPECT_FALSE(bundle.IsStreamedSceneAssetBundle());
}

TEST_F(AssetBundleTest, StreamFormHasTheStoredLayout)
{
    AssetBundle bundle(kMemTest);
    bundle.SetName("ab");
    bundle.GetPreloadTable().push_back(PPtr<Object>(900));
    AddEntry(bundle, "x", 0, 1, 100);
    bundle.SetMainAsset(AssetInfo{0, 1, PPtr<Object>(100)});
    bundle.SetRuntimeCompatibility(3);
    bundle.SetAssetBundleName("bundle");
    bundle.GetDependencies().emplace_back("dep1", kMemFile);
    bundle.SetIsStreamedSceneAssetBundle(true);

    // Fields follow in stored order, and lists and the map start with a 4-byte count. A reference
    // takes 12 bytes and the final bool one byte plus three of padding, which makes 108 bytes in
    // all.
    Bytes expected;
    expected.Text("ab").Put<int32_t>(1).Reference(900);
    expected.Put<int32_t>(1).Text("x").Put<int32_t>(0).Put<int32_t>(1).Reference(100);
    expected.Put<int32_t>(0).Put<int32_t>(1).Reference(100);
    expected.Put<uint32_t>(3).Text("bundle").Put<int32_t>(1).Text("dep1").Put<uint8_t>(1).Align();

    const dynamic_array<uint8_t> written = WriteObjectBytes(bundle);
    EXPECT_EQ(expected.Data(), std::vector<uint8_t>(written.begin(), written.end()));
}

TEST_F(AssetBundleTest, WrittenAndReadBackKeepsFieldsAndLookups)
{
    AssetBundle bundle(kMemTest);
    Fill(bundle);
    // Equal keys keep their order.
    AddEntry(bundle, "assets/a.asset", 0, 0, 103);
    AddEntry(bundle, "assets/a.asset", 0, 0, 104);
    bundle.RebuildLookups();

    AssetBundle streamRead(kMemTest);
    ReadObjectBytes(streamRead, WriteObjectBytes(bundle));
    ExpectSameStoredFields(bundle, streamRead);
    // The two assets share one key, so only their stored order tells them apart, and it has to
    // survive the round trip.
    EXPECT_EQ((std::vector<int32_t>{103, 104}), RangeAssets(streamRead.FindAssetsByName("a")));

    AssetBundle safeRead(kMemTest);
    ASSERT_TRUE(SafeReadObject(bundle, safeRead));
    ExpectSameStoredFields(bundle, safeRead);
    // Two keys share the short name "unit", and they come back in key order: assets/prefabs before
    // assets/textures.
    EXPECT_EQ((std::vector<int32_t>{100, 101}), RangeAssets(safeRead.FindAssetsByName("unit")));
    dynamic_array<int32_t> run(kMemTest);
    // Finds the run by asset and not by name: 101 has index 2 and size 3, hence the last three
    // table entries.
    EXPECT_TRUE(safeRead.AppendPreloadForAsset(101, run));
    EXPECT_EQ((std::vector<int32_t>{902, 903, 904}), std::vector<int32_t>(run.begin(), run.end()));
}

TEST_F(AssetBundleTest, TypeTreeNamesTheStoredFields)
{
    AssetBundle bundle(kMemTest);
    TypeTree tree(kMemTest);
    GenerateTypeTree(bundle, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Base", root.GetName());
    EXPECT_STREQ("AssetBundle", root.GetType());
    // The versions below 3 are the older forms written by OlderStoredBundle.
    EXPECT_EQ(3, root.GetNode().m_Version);
    // Listed in stored order, because the loop walks the tree's children side by side with this
    // table.
    const struct
    {
        const char* name;
        const char* type;
    } fields[] = {
        {"m_Name", "string"},
        {"m_PreloadTable", "vector"},
        {"m_Container", "map"},
        {"m_MainAsset", "AssetInfo"},
        {"m_RuntimeCompatibility", "unsigned int"},
        {"m_AssetBundleName", "string"},
        {"m_Dependencies", "vector"},
        {"m_IsStreamedSceneAssetBundle", "bool"},
    };
    TypeTreeIterator child = root.FirstChild();
    for (const auto& field : fields)
    {
        ASSERT_FALSE(child.IsNull()) << field.name;
        EXPECT_STREQ(field.name, child.GetName());
        EXPECT_STREQ(field.type, child.GetType()) << field.name;
        child = child.Next();
    }
    // No child may be left over, so a newly stored field fails here until the table lists it.
    EXPECT_TRUE(child.IsNull());
}

// Writes the stored form of an older class version: version 1 has the container as (path, asset)
// pairs and the main asset as a bare reference and nothing else; version 2 lacks the compatibility.
class OlderStoredBundle : public NamedObject
{
public:
    // One container entry as version 1 stores it, with a bare reference where the later form has
    // the whole asset entry. The field names and the type name "pair" end up in the type tree.
    struct OldPair
    {
        EngineString first;
        PPtr<Object> second;
        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.TransferString(first, "first");
            // The text may end off a 4-byte boundary, so the padding must come before the next
            // field.
            transfer.Align();
            transfer.Transfer(second, "second");
        }
    };
    // The version 2 entry: the same key, but with the preload run beside the asset.
    struct NewPair
    {
        EngineString first;
        AssetInfo second;
        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.TransferString(first, "first");
            transfer.Align();
            transfer.Transfer(second, "second");
        }
    };

    OlderStoredBundle(int version) : NamedObject(kMemTest), m_Version(version) { SetName("old"); }
    // Reports the bundle's own type, so that what this class writes is taken for a stored bundle.
    const TypeRecord* GetType() const override { return &TypeOf::AssetBundle; }
    void TransferWrite(StreamWriter& transfer) override { Fields(transfer); }
    // The type tree and the stream writer both go through Fields, which keeps the description and
    // the bytes in step. The root node is opened by hand here, with the names a current bundle
    // also has.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "AssetBundle", this, 0);
        Fields(transfer);
        transfer.EndTransfer();
    }

private:
    // Writes one of two layouts: version 1 for the value 1, and version 2 for any other. The order
    // of the calls is the stored order.
    template <class TransferFunction> void Fields(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version);
        if (m_Version == 1)
        {
            std::vector<OldPair> pairs{{"assets/a.prefab", PPtr<Object>(100)}, {"assets/b.prefab", PPtr<Object>(101)}};
            // Wraps the pairs so that they are stored as a map, although they sit in a plain
            // vector.
            StoredMap<std::vector<OldPair>> stored{pairs};
            transfer.Transfer(stored, "m_Container");
            PPtr<Object> mainAsset(100);
            transfer.Transfer(mainAsset, "m_MainAsset");
            // Returns before the base class writes the name, so version 1 data has no m_Name.
            return;
        }
        NamedObject::Transfer(transfer);
        std::vector<PPtr<Object>> preload{PPtr<Object>(900), PPtr<Object>(901)};
        transfer.TransferSTLStyleArray(preload, "m_PreloadTable");
        std::vector<NewPair> pairs{{"assets/a.prefab", AssetInfo{0, 2, PPtr<Object>(100)}}};
        StoredMap<std::vector<NewPair>> stored{pairs};
        transfer.Transfer(stored, "m_Container");
        AssetInfo mainAsset{0, 2, PPtr<Object>(100)};
        transfer.Transfer(mainAsset, "m_MainAsset");
        EngineString name("old.bundle");
        // Follows the main asset directly, since this version has no compatibility field between
        // the two.
        transfer.TransferString(name, "m_AssetBundleName");
        transfer.Align();
        StringElements none;
        transfer.TransferSTLStyleArray(none, "m_Dependencies");
        bool scenes = true;
        transfer.Transfer(scenes, "m_IsStreamedSceneAssetBundle");
        transfer.Align();
    }

    int m_Version;
};

TEST_F(AssetBundleTest, OlderStoredVersionsReadWhatTheyHoldAndAreIncompatible)
{
    OlderStoredBundle version1(1);
    AssetBundle fromVersion1(kMemTest);
    // Version 1 stores no name, so the one set here must still be there after the read.
    fromVersion1.SetName("kept");
    ASSERT_TRUE(SafeReadObject(version1, fromVersion1));
    // A new bundle starts at 1, but data that lacks the field must leave 0, which marks the bundle
    // as incompatible.
    EXPECT_EQ(0u, fromVersion1.GetRuntimeCompatibility());
    EXPECT_STREQ("kept", fromVersion1.GetName());
    ASSERT_EQ(2u, fromVersion1.GetContainer().size());
    for (const auto& entry : fromVersion1.GetContainer())
    {
        // Version 1 has no preload runs, so its entries get empty ones at index 0.
        EXPECT_EQ(0, entry.second.preloadIndex);
        EXPECT_EQ(0, entry.second.preloadSize);
    }
    EXPECT_EQ(101, fromVersion1.GetContainer().find("assets/b.prefab")->second.asset.GetInstanceID());
    EXPECT_EQ(100, fromVersion1.GetMainAsset().asset.GetInstanceID());
    EXPECT_EQ((std::vector<int32_t>{101}), RangeAssets(fromVersion1.FindAssetsByName("b")));

    OlderStoredBundle version2(2);
    AssetBundle fromVersion2(kMemTest);
    ASSERT_TRUE(SafeReadObject(version2, fromVersion2));
    EXPECT_EQ(0u, fromVersion2.GetRuntimeCompatibility());
    EXPECT_STREQ("old", fromVersion2.GetName());
    EXPECT_EQ(2u, fromVersion2.GetPreloadTable().size());
    EXPECT_EQ(2, fromVersion2.GetContainer().find("assets/a.prefab")->second.preloadSize);
    EXPECT_STREQ("old.bundle", fromVersion2.GetAssetBundleName());
    // The default is false, so true can only come from the stored data.
    EXPECT_TRUE(fromVersion2.IsStreamedSceneAssetBundle());

    // A stream read of any stored form resets the compatibility before reading it.
    AssetBundle current(kMemTest);
    Fill(current);
    AssetBundle reread(kMemTest);
    ReadObjectBytes(reread, WriteObjectBytes(current));
    // The reset to 0 comes first and the stored 7 replaces it, so data of the current version
    // keeps its value.
    EXPECT_EQ(7u, reread.GetRuntimeCompatibility());
}

TEST_F(AssetBundleTest, FindAssetsByNameTriesThePathThenTheShortNames)
{
    AssetBundle bundle(kMemTest);
    AddEntry(bundle, "assets/prefabs/unit.prefab", 0, 0, 100);
    AddEntry(bundle, "assets/Upper/Case.asset", 0, 0, 101);
    AddEntry(bundle, "assets/x/twin.asset", 0, 0, 102);
    AddEntry(bundle, "assets/y/twin.asset", 0, 0, 103);
    bundle.RebuildLookups();

    // The name asked for is matched in lower case, so "Unit.Prefab" and the full path in capitals
    // both find 100. Keys stored with capitals are therefore out of reach, even by their exact
    // text. A partial path such as Prefabs/Unit finds nothing, unlike in the scene lookup, and a
    // shared short name gives all its assets in key order.
    const struct
    {
        const char* name;
        std::vector<int32_t> found;
    } cases[] = {
        {"Prefabs/Unit", {}},
        {"Unit", {100}},
        {"Unit.Prefab", {100}},
        {"ASSETS/PREFABS/UNIT.PREFAB", {100}},
        {"assets/prefabs/unit.prefab", {100}},
        {"twin", {102, 103}},
        {"Case", {}},
        {"assets/Upper/Case.asset", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, RangeAssets(bundle.FindAssetsByName(c.name))) << c.name;
}

TEST_F(AssetBundleTest, PreloadRunsBelongToNamedAssetsOnly)
{
    AssetBundle bundle(kMemTest);
    Fill(bundle);
    // Listed again under a later key with another run: the first entry in key order keeps its run.
    AddEntry(bundle, "assets/zzz.prefab", 4, 1, 100);
    // A run reaching past the table, as damaged data may hold.
    AddEntry(bundle, "assets/broken.prefab", 3, 1000, 105);
    bundle.RebuildLookups();

    // Asset 105 asks for 1000 entries from index 3, and the table of five cuts that to 903 and
    // 904. Asset 102 is named but has an empty run, so the answer is true with nothing added. 900
    // stands only in the preload table and 0 is no asset, so both answer false.
    const struct
    {
        int32_t asset;
        bool named;
        std::vector<int32_t> run;
    } cases[] = {
        {100, true, {900, 901}}, {101, true, {902, 903, 904}},
        {102, true, {}},         {105, true, {903, 904}},
        {900, false, {}},        {0, false, {}},
    };
    for (const auto& c : cases)
    {
        dynamic_array<int32_t> run(kMemTest);
        // An entry already present shows that the run is appended and that a false answer leaves
        // the list alone.
        run.push_back(-1);
        EXPECT_EQ(c.named, bundle.AppendPreloadForAsset(c.asset, run)) << c.asset;
        std::vector<int32_t> expected{-1};
        expected.insert(expected.end(), c.run.begin(), c.run.end());
        EXPECT_EQ(expected, std::vector<int32_t>(run.begin(), run.end())) << c.asset;
    }
    // A load by name that finds the later entry loads that entry's own run.
    dynamic_array<int32_t> ownRun(kMemTest);
    // Goes by the entry and not by the asset: index 4 and size 1 give 904, where the lookup by
    // asset 100 gives 900 and 901.
    bundle.AppendPreloadRun(bundle.GetContainer().find("assets/zzz.prefab")->second, ownRun);
    EXPECT_EQ(std::vector<int32_t>{904}, std::vector<int32_t>(ownRun.begin(), ownRun.end()));
    // Assets that have no stored location have no recorded class.
    EXPECT_EQ(nullptr, bundle.GetContainedObjectType(100));
    EXPECT_EQ(nullptr, bundle.GetContainedObjectType(900));
}
} // namespace
