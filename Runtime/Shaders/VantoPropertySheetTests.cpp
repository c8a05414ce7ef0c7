/*
 * Checks how a saved property sheet is stored, read back and applied to a shader's property sheet,
 * plus the string map stored by the same record functions. The layout tests write a record to
 * bytes, compare names and values at offsets worked out by hand, and in two cases patch a byte to
 * make input that a map could not produce itself. The read tests go either straight through
 * StreamReader or through a type tree, where the stored and current layouts may differ. The
 * remaining tests pass values between a saved sheet and a ShaderPropertySheet, or between two
 * saved sheets. Property names differ from test to test, because a FastPropertyName's index
 * depends on when its name was first used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/TestData/SheetTestTexture.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Shaders/SavedStringMap.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Runtime/Shaders/VantoPropertySheet.h"
#include "Tools/ShaderBaker/ShaderRecordWriter.h"

namespace
{
// Reads a stored string: a 4-byte length, then that many characters, leaving out any padding after
// them. There is no bounds check, so the offset must be exactly where a length starts; a wrong one
// takes other bytes for the length.
std::string SavedPropertiesNameAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at, 4);
    return std::string(reinterpret_cast<const char*>(bytes.data() + at + 4), length);
}

// A stored texture entry of an older layout that lacks one of the scale and offset fields.
template <bool kHasScale> struct SavedTexEnvMissingField
{
    SavedTextureReference m_Texture;
    // Differs from both defaults, (1, 1) for scale and (0, 0) for offset, so a test can tell a
    // value that was read from one that was left alone.
    Vector2f m_Stored{7.0f, 8.0f};

    // The type name matches the one the current entry reports in the type tree test, so the stored
    // entry differs by its missing field and not by its type.
    static const char* GetTypeString() { return "VantoTexEnv"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Stored, kHasScale ? "m_Scale" : "m_Offset");
    }
};

template <typename TexEnv> struct SavedSheetWithTexEnvs
{
    // The only map in this layout. Floats and colours are absent altogether, which is not the same
    // as being stored with a count of zero.
    SavedPropertyEntries<TexEnv> texEnvs;

    static const char* GetTypeString() { return "VantoPropertySheet"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The same version the current sheet reports in its type tree, so the read does not meet a
        // version difference on top of the missing fields.
        transfer.SetVersion(2);
        transfer.Transfer(texEnvs, "m_TexEnvs");
    }
};

struct SavedStringMapHolder
{
    // Not owned; the map must outlive the holder. The holder gives the free function
    // TransferSavedStringMap an object with a Transfer method, which the record functions can
    // write and read.
    SavedStringMap* map;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferSavedStringMap(transfer, *map, "stringTagMap");
    }
};

// Shifts each id by a fixed amount, so a visited reference shows: 5 becomes 15, while one that was
// passed over would still be 5.
class SavedPropertiesAddTen : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override { return instanceID + 10; }
};

TEST(VantoPropertySheet, EntriesAreWrittenInNameOrderWhateverTheirIds)
{
    VantoPropertySheet saved;
    const FastPropertyName shininess("_SavedShininess");
    const FastPropertyName cutoff("_SavedCutoff");
    // Guards the premise: the names get their indices in the order they are first used, so here
    // index order is the reverse of name order. If the two agreed, the test could not tell which
    // one the writer sorts by.
    ASSERT_LT(shininess.index, cutoff.index);
    saved.GetFloat(shininess) = 0.5f;
    saved.GetFloat(cutoff) = 0.25f;
    const std::vector<uint8_t> bytes = WriteShaderRecord(saved);
    // No textures, then two floats: "_SavedCutoff" (12 bytes) and its value first.
    EXPECT_EQ("_SavedCutoff", SavedPropertiesNameAt(bytes, 8));
    float value = 0;
    // The value lies at 24: two counts (8), the name's length (4) and its 12 letters, which need
    // no padding. The next entry therefore starts at 28.
    std::memcpy(&value, bytes.data() + 8 + 4 + 12, 4);
    EXPECT_EQ(0.25f, value);
    EXPECT_EQ("_SavedShininess", SavedPropertiesNameAt(bytes, 8 + 4 + 12 + 4));
}

TEST(VantoPropertySheet, AWholeRecordRoundTripsAndNoNameStaysNoName)
{
    VantoPropertySheet saved;
    VantoTexEnv& texEnv = saved.GetTexEnv(FastPropertyName("_SavedMainTex"));
    texEnv.m_Scale = Vector2f(2, 3);
    texEnv.m_Offset = Vector2f(0.5f, 0.25f);
    texEnv.m_Texture.SetInstanceID(42);
    // The index that stands for no name is a usable key. It is written as the text "<noninit>" and
    // must come back as the same index, not as an ordinary property of that name.
    saved.GetFloat(FastPropertyName::FromIndex(kShaderPropertyNoName)) = 9.0f;
    saved.GetColor(FastPropertyName("_SavedColor")) = ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f);
    const std::vector<uint8_t> bytes = WriteShaderRecord(saved);
    // Offset 56: the texture count (4), the name's length (4), "_SavedMainTex" padded from 13 to
    // 16, the texture reference (12), scale and offset (16) and the float count (4).
    EXPECT_EQ("<noninit>", SavedPropertiesNameAt(bytes, 4 + 4 + 16 + 12 + 16 + 4));

    VantoPropertySheet read;
    // Not in the record, so it must be gone after the read: a stored map replaces the old contents
    // instead of adding to them. The size check on m_Floats below depends on this.
    read.GetFloat(FastPropertyName("_SavedStale")) = 1.0f;
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(bytes, read));
    ASSERT_EQ(1u, read.m_TexEnvs.size());
    const VantoTexEnv& readTexEnv = read.m_TexEnvs.at(FastPropertyName("_SavedMainTex"));
    EXPECT_EQ(Vector2f(2, 3), readTexEnv.m_Scale);
    EXPECT_EQ(Vector2f(0.5f, 0.25f), readTexEnv.m_Offset);
    EXPECT_EQ(42, readTexEnv.m_Texture.GetInstanceID());
    ASSERT_EQ(1u, read.m_Floats.size());
    EXPECT_EQ(9.0f, read.m_Floats.at(FastPropertyName::FromIndex(kShaderPropertyNoName)));
    EXPECT_EQ(0.2f, read.m_Colors.at(FastPropertyName("_SavedColor")).g);
    // Writing the sheet that was read must give identical bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(bytes, WriteShaderRecord(read));
}

TEST(VantoPropertySheet, AFiveByteNameIsFollowedByThreeBytesOfAlignment)
{
    VantoPropertySheet saved;
    saved.GetFloat(FastPropertyName("_Five")) = 1.5f;
    const std::vector<uint8_t> bytes = WriteShaderRecord(saved);
    // Textures count, floats count, length 5, "_Five", 3 zero bytes, the value, colours count.
    ASSERT_EQ(4u + 4 + 4 + 8 + 4 + 4, bytes.size());
    // Comparing 8 bytes from offset 12 takes in the padding as well, so the three bytes after the
    // name must be zero and not leftover memory. The value then starts at 20, a multiple of 4.
    EXPECT_EQ(0, std::memcmp("_Five\0\0\0", bytes.data() + 12, 8));
    float value = 0;
    std::memcpy(&value, bytes.data() + 20, 4);
    EXPECT_EQ(1.5f, value);
}

// A map cannot hold one name twice, so the duplicate is made by writing two names that differ in
// their last letter and patching the second one in the bytes.
TEST(VantoPropertySheet, OfTwoStoredEntriesWithOneNameTheFirstIsKept)
{
    VantoPropertySheet saved;
    saved.GetFloat(FastPropertyName("_SavedDupA")) = 1.0f;
    saved.GetFloat(FastPropertyName("_SavedDupB")) = 2.0f;
    std::vector<uint8_t> bytes = WriteShaderRecord(saved);
    // The second name's last letter at: counts (8), first entry (4 + 12 + 4), length (4), 9 letters.
    ASSERT_EQ('B', bytes[8 + 20 + 4 + 9]);
    bytes[8 + 20 + 4 + 9] = 'A';
    VantoPropertySheet read;
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(bytes, read));
    // Both entries now read "_SavedDupA", with 1.0 stored before 2.0. One entry holding 1.0 shows
    // that a later duplicate is read past and does not overwrite.
    ASSERT_EQ(1u, read.m_Floats.size());
    EXPECT_EQ(1.0f, read.m_Floats.at(FastPropertyName("_SavedDupA")));
}

TEST(VantoPropertySheet, ATextureEntryLackingAFieldKeepsItsDefault)
{
    {
        SavedSheetWithTexEnvs<SavedTexEnvMissingField<true>> stored;
        stored.texEnvs.entries.push_back({FastPropertyName("_SavedNoOffset"), {}});
        VantoPropertySheet read;
        // Fields are matched by name through the stored type tree. Only m_Scale is found, so it
        // takes (7, 8), and m_Offset keeps the (0, 0) a new entry starts with.
        ASSERT_TRUE(ReadShaderRecordThroughTypeTree(stored, read));
        const VantoTexEnv& texEnv = read.m_TexEnvs.at(FastPropertyName("_SavedNoOffset"));
        EXPECT_EQ(Vector2f(7, 8), texEnv.m_Scale);
        EXPECT_EQ(Vector2f(0, 0), texEnv.m_Offset);
    }
    {
        SavedSheetWithTexEnvs<SavedTexEnvMissingField<false>> stored;
        stored.texEnvs.entries.push_back({FastPropertyName("_SavedNoScale"), {}});
        VantoPropertySheet read;
        // Set before the read to tell a missing map from an empty one: a stored m_Floats would
        // have replaced this entry, as the round trip test shows.
        read.GetFloat(FastPropertyName("_SavedKeptFloat")) = 3.0f;
        ASSERT_TRUE(ReadShaderRecordThroughTypeTree(stored, read));
        const VantoTexEnv& texEnv = read.m_TexEnvs.at(FastPropertyName("_SavedNoScale"));
        EXPECT_EQ(Vector2f(1, 1), texEnv.m_Scale);
        EXPECT_EQ(Vector2f(7, 8), texEnv.m_Offset);
        // A map the stored layout lacks is left as it was.
        EXPECT_EQ(3.0f, read.m_Floats.at(FastPropertyName("_SavedKeptFloat")));
    }
}

TEST(VantoPropertySheet, TheTypeTreeNamesEveryNode)
{
    // An empty sheet is enough: the generator has to describe the element types of the maps even
    // when they hold no entries.
    VantoPropertySheet saved;
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(0, tree, nullptr, 0);
    generator.Transfer(saved, "m_SavedProperties");
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("VantoPropertySheet", root.GetType());
    EXPECT_EQ(2, root.GetNode().m_Version);
    const TypeTreeIterator texEnvs = root.FirstChild();
    EXPECT_STREQ("m_TexEnvs", texEnvs.GetName());
    EXPECT_STREQ("map", texEnvs.GetType());
    // The way into a map: its first child is a container whose second child is the pair. In the
    // pair the key comes first and the value next to it.
    const TypeTreeIterator pair = texEnvs.FirstChild().FirstChild().Next();
    EXPECT_STREQ("pair", pair.GetType());
    EXPECT_STREQ("FastPropertyName", pair.FirstChild().GetType());
    const TypeTreeIterator texEnv = pair.FirstChild().Next();
    EXPECT_STREQ("VantoTexEnv", texEnv.GetType());
    EXPECT_STREQ("PPtr<Texture>", texEnv.FirstChild().GetType());
    const TypeTreeIterator scale = texEnv.FirstChild().Next();
    EXPECT_STREQ("m_Scale", scale.GetName());
    // Tests a single bit of the flags, so other flags on the node do not matter.
    EXPECT_NE(0u, scale.GetNode().m_MetaFlag & kMetaFlagMathVector);
    EXPECT_STREQ("m_Floats", texEnvs.Next().GetName());
    // The same walk in the third map: two steps along from m_TexEnvs to the colours, then down to
    // the pair and across from its key to the value.
    EXPECT_STREQ("ColorRGBA", texEnvs.Next().Next().FirstChild().FirstChild().Next().FirstChild().Next().GetType());
}

TEST(VantoPropertySheet, MissingPropertiesComeFromTheShaderDefaults)
{
    const FastPropertyName mainTex("_SavedDefaultTex");
    const FastPropertyName glossiness("_SavedDefaultGloss");
    const FastPropertyName color("_SavedDefaultColor");
    ShaderPropertySheet defaults(kMemTest);
    defaults.SetFloat(glossiness, 0, 0.5f);
    defaults.SetVector(color, Vector4f(1, 0, 0, 1), 0);
    // Declares the texture by its scale and offset without binding one, which is why the saved
    // entry below has a null reference.
    defaults.SetTextureScaleOffset(mainTex, 2, 3, 0.5f, 0.25f);

    VantoPropertySheet saved;
    saved.GetFloat(glossiness) = 0.75f;
    // True means something was added. The gloss was already saved, so it keeps 0.75 over the
    // default 0.5, while the colour and the texture are new.
    EXPECT_TRUE(saved.AddMissingProperties(defaults));
    EXPECT_EQ(0.75f, saved.m_Floats.at(glossiness));
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), saved.m_Colors.at(color));
    // The texture's scale-and-offset vector is no colour.
    EXPECT_EQ(1u, saved.m_Colors.size());
    const VantoTexEnv& texEnv = saved.m_TexEnvs.at(mainTex);
    EXPECT_EQ(Vector2f(2, 3), texEnv.m_Scale);
    EXPECT_EQ(Vector2f(0.5f, 0.25f), texEnv.m_Offset);
    EXPECT_TRUE(texEnv.m_Texture.IsNull());
    // A second call finds every name present, so it reports no change.
    EXPECT_FALSE(saved.AddMissingProperties(defaults));

    VantoPropertySheet kept;
    // An entry that exists is left whole: the default scale (2, 3) does not reach it, although its
    // other fields were never set here.
    kept.GetTexEnv(mainTex).m_Scale = Vector2f(9, 9);
    kept.AddMissingProperties(defaults);
    EXPECT_EQ(Vector2f(9, 9), kept.m_TexEnvs.at(mainTex).m_Scale);
}

TEST(VantoPropertySheet, AssigningSetsOnlyWhatTheSheetDeclares)
{
    const FastPropertyName declared("_SavedDeclared");
    const FastPropertyName undeclared("_SavedUndeclared");
    const FastPropertyName texture("_SavedAssignedTex");
    ShaderPropertySheet sheet(kMemTest);
    sheet.SetFloat(declared, 0, 1.0f);
    sheet.SetTextureScaleOffset(texture, 1, 1, 0, 0);

    VantoPropertySheet saved;
    saved.GetFloat(declared) = 4.0f;
    saved.GetFloat(undeclared) = 5.0f;
    // The undeclared name is saved as a float and as a colour, so the HasProperty check below
    // covers both routes by which it could slip in.
    saved.GetColor(undeclared) = ColorRGBAf(1, 1, 1, 1);
    saved.GetTexEnv(texture).m_Offset = Vector2f(0.5f, 0.5f);
    saved.AssignToSheet(sheet);
    EXPECT_EQ(4.0f, sheet.GetFloatAt(sheet.FindPropertyIndex(declared, kShaderPropFloat)));
    EXPECT_FALSE(sheet.HasProperty(undeclared));
    // Reads the sheet back by adding its values to an empty saved sheet, where nothing is present
    // to hold them off.
    VantoPropertySheet back;
    back.AddMissingProperties(sheet);
    EXPECT_EQ(Vector2f(0.5f, 0.5f), back.m_TexEnvs.at(texture).m_Offset);
}

TEST(VantoPropertySheet, AssigningBindsEachSavedTextureWithItsScaleAndOffset)
{
    const FastPropertyName bound("_SavedBoundTex");
    const FastPropertyName unresolved("_SavedUnresolvedTex");
    const FastPropertyName none("_SavedNoTex");
    const FastPropertyName undeclared("_SavedUndeclaredTex");
    SheetTestTexture& texture = SheetTestTexture::Make();
    SheetTestTexture& destroyed = SheetTestTexture::Make();
    // The id is taken before the object is freed. Afterwards it names no live object, which gives
    // a saved reference that cannot be resolved.
    const int32_t destroyedID = destroyed.GetInstanceID();
    DestroyAndFreeObject(&destroyed);

    // The sheet declares three textures, the last two bound beforehand so that unbinding shows.
    ShaderPropertySheet sheet(kMemTest);
    sheet.SetTextureScaleOffset(bound, 1, 1, 0, 0);
    sheet.SetTexture(unresolved, &texture);
    sheet.SetTexture(none, &texture);

    VantoPropertySheet saved;
    VantoTexEnv& boundEnv = saved.GetTexEnv(bound);
    boundEnv.m_Texture.SetInstanceID(texture.GetInstanceID());
    boundEnv.m_Scale = Vector2f(2, 3);
    boundEnv.m_Offset = Vector2f(0.5f, 0.25f);
    saved.GetTexEnv(unresolved).m_Texture.SetInstanceID(destroyedID);
    // Has a scale but no texture reference. Unbinding must still carry the scale over, so
    // "_SavedNoTex_ST" is expected to be (4, 4, 0, 0).
    saved.GetTexEnv(none).m_Scale = Vector2f(4, 4);
    saved.GetTexEnv(undeclared).m_Texture.SetInstanceID(texture.GetInstanceID());
    saved.AssignToSheet(sheet);

    const ShaderTextureValue& boundValue = sheet.GetTextureValueAt(sheet.FindTexture(bound));
    EXPECT_EQ(41, boundValue.textureID);
    EXPECT_EQ(kTexDim2D, boundValue.dimension);
    EXPECT_EQ(Vector4f(2, 3, 0.5f, 0.25f),
              sheet.GetVectorValueAt(sheet.FindVector(FastPropertyName("_SavedBoundTex_ST"))));
    // The texel size holds one over width, one over height, width and height, here for a 64 by 32
    // texture.
    EXPECT_EQ(Vector4f(1.0f / 64, 1.0f / 32, 64, 32),
              sheet.GetVectorValueAt(sheet.FindVector(FastPropertyName("_SavedBoundTex_TexelSize"))));
    for (const FastPropertyName unbound : {unresolved, none})
    {
        const ShaderTextureValue& value = sheet.GetTextureValueAt(sheet.FindTexture(unbound));
        EXPECT_EQ(0, value.textureID) << unbound.GetName();
        EXPECT_EQ(0, value.dimension) << unbound.GetName();
    }
    // With the texture gone its size is unknown, and all four parts become 1 instead of keeping
    // those of the texture bound before.
    EXPECT_EQ(Vector4f(1, 1, 1, 1),
              sheet.GetVectorValueAt(sheet.FindVector(FastPropertyName("_SavedUnresolvedTex_TexelSize"))));
    EXPECT_EQ(Vector4f(4, 4, 0, 0), sheet.GetVectorValueAt(sheet.FindVector(FastPropertyName("_SavedNoTex_ST"))));
    EXPECT_FALSE(sheet.HasProperty(undeclared));
    // A negative index means the vector was not found: assigning must not create the companion
    // vectors of an undeclared texture either.
    EXPECT_LT(sheet.FindVector(FastPropertyName("_SavedUndeclaredTex_ST")), 0);
    DestroyAndFreeObject(&texture);
}

TEST(VantoPropertySheet, MergingAddsOnlyMissingNames)
{
    VantoPropertySheet target;
    target.GetFloat(FastPropertyName("_SavedMergeKept")) = 1.0f;
    VantoPropertySheet source;
    source.GetFloat(FastPropertyName("_SavedMergeKept")) = 2.0f;
    source.GetFloat(FastPropertyName("_SavedMergeNew")) = 3.0f;
    source.GetTexEnv(FastPropertyName("_SavedMergeTex")).m_Scale = Vector2f(4, 4);
    // Goes by name alone: "_SavedMergeKept" stays 1.0 although the source holds 2.0, and the
    // missing float and texture entry are copied over with their values.
    target.MergeMissingFrom(source);
    EXPECT_EQ(1.0f, target.m_Floats.at(FastPropertyName("_SavedMergeKept")));
    EXPECT_EQ(3.0f, target.m_Floats.at(FastPropertyName("_SavedMergeNew")));
    EXPECT_EQ(Vector2f(4, 4), target.m_TexEnvs.at(FastPropertyName("_SavedMergeTex")).m_Scale);
}

TEST(VantoPropertySheet, TheRemapperVisitsOnlyTextureReferences)
{
    VantoPropertySheet saved;
    saved.GetTexEnv(FastPropertyName("_SavedRemapA")).m_Texture.SetInstanceID(5);
    saved.GetTexEnv(FastPropertyName("_SavedRemapB")).m_Texture.SetInstanceID(6);
    saved.GetFloat(FastPropertyName("_SavedRemapFloat")) = 7.0f;
    SavedPropertiesAddTen functor;
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&functor);
    // Remapping runs through the same Transfer as reading and writing, so a reference left out
    // there would be missed here too. The ids 5 and 6 name no objects made by this test.
    saved.Transfer(remapper);
    EXPECT_EQ(15, saved.m_TexEnvs.at(FastPropertyName("_SavedRemapA")).m_Texture.GetInstanceID());
    EXPECT_EQ(16, saved.m_TexEnvs.at(FastPropertyName("_SavedRemapB")).m_Texture.GetInstanceID());
}

TEST(SavedStringMap, KeysAreWrittenInByteOrderAndTheFirstOfTwoWins)
{
    SavedStringMap map;
    map.emplace("B", "1");
    map.emplace("A", "2");
    map.emplace("AB", "3");
    SavedStringMapHolder holder{&map};
    // Each entry takes 16 bytes: key and value are both a length (4) and text padded to 4. After
    // the count (4) the keys therefore start at 4, 20 and 36.
    std::vector<uint8_t> bytes = WriteShaderRecord(holder);
    EXPECT_EQ("A", SavedPropertiesNameAt(bytes, 4));
    EXPECT_EQ("AB", SavedPropertiesNameAt(bytes, 4 + 16));
    EXPECT_EQ("B", SavedPropertiesNameAt(bytes, 4 + 32));
    // Turn "B" into "A": the first "A" keeps its value.
    bytes[4 + 32 + 4] = 'A';
    SavedStringMap read;
    SavedStringMapHolder readHolder{&read};
    // The patched record holds "A", "AB", "A", so the equal keys are not neighbours. The reader
    // has to check against the whole map, not just the entry before.
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(bytes, readHolder));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("2", read.at("A"));
}
} // namespace

namespace
{
// An object that is no texture, registered under a material's type.
class VantoSheetNonTextureObject : public SheetTestTexture
{
public:
    using SheetTestTexture::SheetTestTexture;
    // The engine's type check goes by this record and not by the C++ base class, so the object
    // counts as no texture despite deriving from one.
    const TypeRecord* GetType() const override { return &TypeOf::Material; }
};
} // namespace

TEST(VantoPropertySheet, AssigningAReferenceToANonTextureUnbindsAndKeepsTheScaleOffset)
{
    EnsureAllTypesInitialized();
    const FastPropertyName name("_SavedNonTextureRefTex");
    SheetTestTexture& texture = SheetTestTexture::Make();
    // The object needs an instance id of its own, since the saved reference below names it by id.
    auto* other = static_cast<VantoSheetNonTextureObject*>(
        Object::AssignNewInstanceID(VANTO_NEW(VantoSheetNonTextureObject, kMemTest)(kMemTest)));
    ASSERT_FALSE(other->IsDerivedFrom(&TypeOf::Texture));

    ShaderPropertySheet sheet(kMemTest);
    // Bound beforehand so that the zero id and dimension below can only come from the assignment.
    sheet.SetTexture(name, &texture);
    VantoPropertySheet saved;
    VantoTexEnv& env = saved.GetTexEnv(name);
    env.m_Texture.SetInstanceID(other->GetInstanceID());
    env.m_Scale = Vector2f(2, 2);
    saved.AssignToSheet(sheet);

    // The reference resolves to a live object, but one of the wrong type, and ends like an
    // unresolved one: nothing bound, with the saved scale still written.
    const ShaderTextureValue& value = sheet.GetTextureValueAt(sheet.FindTexture(name));
    EXPECT_EQ(0, value.textureID);
    EXPECT_EQ(0, value.dimension);
    EXPECT_EQ(Vector4f(2, 2, 0, 0),
              sheet.GetVectorValueAt(sheet.FindVector(FastPropertyName("_SavedNonTextureRefTex_ST"))));
    DestroyAndFreeObject(other);
    DestroyAndFreeObject(&texture);
}
