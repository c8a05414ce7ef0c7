#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace textassettests
{
class TextAssetEngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextAssetEngineObject)
public:
    void* cachedPtr = nullptr;
};
} // namespace textassettests
using textassettests::TextAssetEngineObject;
SCRIPTRT_CLASS(TextAssetEngineObject, "TextAssetTests.dll", "VantoEngine", "TextAsset", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &TextAssetEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}

namespace
{
// Script data as version 1 stored it: the assembly named by an identifier.
class NovaScriptVersion1 : public EditorExtension
{
public:
    explicit NovaScriptVersion1(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::NovaScript; }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "NovaScript", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.TransferString(name, "m_Name");
        transfer.Align();
        transfer.Transfer(executionOrder, "m_ExecutionOrder");
        transfer.TransferString(className, "m_ClassName");
        transfer.Align();
        transfer.TransferString(nameSpace, "m_Namespace");
        transfer.Align();
        transfer.TransferString(identifier, "m_AssemblyIdentifier");
        transfer.Align();
    }

    EngineString name{"Mover"};
    int32_t executionOrder = -3;
    EngineString className{"Mover"};
    EngineString nameSpace{"Game"};
    EngineString identifier;
};

// The flags a field was given; the generator adds the alignment bits of strings itself.
uint32_t MetaFlagsOf(const TypeTree& tree, const char* path)
{
    constexpr uint32_t kAlignmentBits = 0xC000;
    const TypeTreeIterator node = tree.Root().FindByPath(path);
    EXPECT_FALSE(node.IsNull()) << path;
    return node.IsNull() ? 0 : node.GetNode().m_MetaFlag & ~kAlignmentBits;
}

class NovaScriptTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
};

TEST_F(NovaScriptTest, TextAssetKeepsNameTextAndPathThroughTheStream)
{
    TextAsset written(kMemTest);
    written.SetName("Notes");
    EXPECT_TRUE(written.SetScript(EngineString("line one\nline two")));
    written.SetPathName("Assets/Notes.txt");
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    EXPECT_EQ(4u + 8 + 4 + 20 + 4 + 16, bytes.size());

    TextAsset read(kMemTest);
    ReadObjectBytes(read, bytes);
    EXPECT_STREQ("Notes", read.GetName());
    EXPECT_EQ("line one\nline two", read.GetScript());
    EXPECT_EQ("Assets/Notes.txt", read.GetPathName());
    EXPECT_EQ("", read.GetScriptClassName());

    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);
    EXPECT_EQ(0x4000001u, MetaFlagsOf(tree, "m_Script"));
    EXPECT_EQ(1u, MetaFlagsOf(tree, "m_PathName"));
}

TEST_F(NovaScriptTest, TextAssetNativesGiveTheTextToItsFirstZeroAndEveryByte)
{
    scriptrt::Initialize();
    RegisterAllInternalCalls();
    TextAsset* asset = static_cast<TextAsset*>(Object::AssignNewInstanceID(VANTO_NEW(TextAsset, kMemTest)(kMemTest)));
    ASSERT_TRUE(asset->SetScript(EngineString("ab\0cd", 5)));
    ScriptingObject* wrapper =
        ConnectScriptingWrapper(CreateScriptingObject(textassettests::TextAssetEngineObject::StaticClass()), asset);

    using TextNative = ScriptingString*(ScriptingObject*);
    using BytesNative = ScriptingArray*(ScriptingObject*);
    auto* getText = reinterpret_cast<TextNative*>(scriptrt::ResolveInternalCall("VantoEngine.TextAsset::get_text"));
    auto* getBytes = reinterpret_cast<BytesNative*>(scriptrt::ResolveInternalCall("VantoEngine.TextAsset::get_bytes"));
    ASSERT_NE(nullptr, getText);
    ASSERT_NE(nullptr, getBytes);
    EXPECT_EQ("ab", ScriptingStringToUTF8(getText(wrapper)));
    ScriptingArray* bytes = getBytes(wrapper);
    ASSERT_EQ(5u, GetScriptingArrayLength(bytes));
    EXPECT_EQ(0, std::memcmp("ab\0cd", GetScriptingArrayStart<uint8_t>(bytes), 5));
    DestroyAndFreeObject(asset);
}

TEST_F(NovaScriptTest, ScriptStoresItsNamesNotTheText)
{
    NovaScript written(kMemTest);
    written.SetName("Mover");
    written.Init(EngineString("ignored text"), "Mover", "Game", "Game.dll", true);
    written.SetExecutionOrder(-20);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    // Name, order, hash, three names, the flag byte without padding.
    EXPECT_EQ(12u + 4 + 16 + 12 + 8 + 12 + 1, bytes.size());

    NovaScript read(kMemTest);
    ReadObjectBytes(read, bytes);
    EXPECT_STREQ("Mover", read.GetName());
    EXPECT_EQ("", read.GetScript());
    EXPECT_EQ(-20, read.GetExecutionOrder());
    EXPECT_EQ("Mover", read.GetScriptClassName());
    EXPECT_EQ("Game", read.GetNameSpace());
    EXPECT_EQ("Game.dll", read.GetAssemblyName());
    EXPECT_TRUE(read.IsEditorScript());
    EXPECT_EQ("Game.Mover", GetScriptFullClassName(read));
    EXPECT_EQ(kScriptTypeNotInitialized, read.GetScriptType());

    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);
    EXPECT_EQ(4, tree.Root().GetNode().m_Version);
    EXPECT_EQ(16u, MetaFlagsOf(tree, "m_ExecutionOrder"));
    EXPECT_EQ(16u, MetaFlagsOf(tree, "m_PropertiesHash"));
    EXPECT_EQ(16u, MetaFlagsOf(tree, "m_AssemblyName"));
    EXPECT_EQ(1u, MetaFlagsOf(tree, "m_IsEditorScript"));
    EXPECT_TRUE(tree.Root().FindByPath("m_Script").IsNull());
}

TEST_F(NovaScriptTest, FullClassNameWithoutNamespaceIsTheBareName)
{
    NovaScript script(kMemTest);
    script.Init(EngineString(), "Mover", "", "Game.dll", false);
    EXPECT_EQ("Mover", GetScriptFullClassName(script));
}

TEST_F(NovaScriptTest, Version1AssemblyIdentifiersBecomeAssemblyNames)
{
    const struct
    {
        const char* identifier;
        const char* assembly;
        const char* nameSpace;
    } cases[] = {
        {"Vanto Engine Special", "VantoEngine.dll", "VantoEngine"},
        {"Vanto Editor Special", "VantoEditor.dll", "VantoEditor"},
        {"Scripts", "Assembly - Scripts.dll", "Game"},
    };
    for (const auto& c : cases)
    {
        NovaScriptVersion1 stored(kMemTest);
        stored.identifier = c.identifier;
        NovaScript read(kMemTest);
        ASSERT_TRUE(SafeReadObject(stored, read)) << c.identifier;
        EXPECT_EQ(c.assembly, read.GetAssemblyName()) << c.identifier;
        EXPECT_EQ(c.nameSpace, read.GetNameSpace()) << c.identifier;
        EXPECT_EQ("Mover", read.GetScriptClassName());
        EXPECT_EQ(-3, read.GetExecutionOrder());
    }
}

TEST_F(NovaScriptTest, CurrentDataReadsThroughTheTypeTreeToo)
{
    NovaScript stored(kMemTest);
    stored.Init(EngineString(), "Mover", "Game", "Game.dll", false);
    stored.SetExecutionOrder(9);
    NovaScript read(kMemTest);
    ASSERT_TRUE(SafeReadObject(stored, read));
    EXPECT_EQ("Game.dll", read.GetAssemblyName());
    EXPECT_EQ(9, read.GetExecutionOrder());
}

TEST(ScriptTypes, ErrorMessagesByType)
{
    const struct
    {
        int32_t type;
        const char* className;
        const char* text;
    } cases[] = {
        {-7, "Mover", "The referenced script on this Behaviour is missing!"},
        {-6, "Mover", "The class named 'Mover' is generic. Generic NovaBehaviours are not supported!"},
        {-5, "Mover", "The class named 'Mover' is an interface. The script can't be an interface!"},
        {-4, "", "The class named 'Unknown' is abstract. The script class can't be abstract!"},
        {-3, "Mover", "The class named 'Mover' does not exist!"},
        {-2, "Mover", "The class named 'Mover' is not derived from NovaBehaviour or ScriptableObject!"},
        {-1, "Mover", "The class named 'Mover' is not yet initialized!"},
        {0, "Mover", ""},
        {1, "Mover", ""},
        {2, "Mover", ""},
        {9, "Mover", ""},
        {-8, "Mover", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, GetScriptTypeErrorMessage(c.type, c.className)) << c.type;
    for (int32_t type = -7; type <= 3; ++type)
        EXPECT_EQ(type >= 0 && type <= 2, IsValidScriptType(type)) << type;
}
} // namespace
