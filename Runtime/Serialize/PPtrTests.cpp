/*
 * Exercises references from both ends: the bytes, text and type tree they are stored as, and the
 * objects they resolve to. Small holder types pass one field through the same Transfer code with
 * different kinds of stream. The fixture registers a path for the running test and makes it the
 * active reading name space, because a stored location only has meaning relative to the file being
 * read. Tests that create an object also destroy it, so the shared registry doesn't keep it for
 * later tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/Json/JSONWrite.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

namespace
{
struct Holder
{
    PPtr<Object> reference;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(reference, "m_Reference");
    }
};

// Returns exactly the bytes stored: CompleteWriting trims the array from whole blocks to the
// written length.
dynamic_array<uint8_t> Write(Holder& holder, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(flags);
    writer.GetCachedWriter().InitWrite(cache);
    holder.Transfer(writer);
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

template <typename Reader> Holder Read(const dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    Holder holder;
    // A value no test expects, so a read that leaves the field untouched can't pass as a null or
    // correct result.
    holder.reference.SetInstanceID(12345);
    MemoryCacheReader cache(bytes);
    Reader reader(flags, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    holder.Transfer(reader);
    reader.GetCachedReader().End();
    return holder;
}

dynamic_array<uint8_t> Bytes(std::initializer_list<uint8_t> values)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    for (uint8_t value : values)
        bytes.push_back(value);
    return bytes;
}

class PPtrTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // The test's name keeps paths apart, so identifiers assigned for one test's file don't
        // carry over to another.
        m_Path = "pptr-tests/reading " + std::string(testing::UnitTest::GetInstance()->current_test_info()->name());
        m_FileIndex = GetPersistentManager().InsertPathName(m_Path, true);
        m_Previous = GetPersistentManager().SetActiveReadingNameSpace(m_FileIndex);
    }
    void TearDown() override
    {
        // Restored before the path is removed, so the active name space doesn't refer to an entry
        // that is gone.
        GetPersistentManager().SetActiveReadingNameSpace(m_Previous);
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(m_Path));
    }

    std::string m_Path;
    int32_t m_FileIndex = -1;
    int32_t m_Previous = -1;
};

TEST_F(PPtrTest, RuntimeObjectsAreWrittenAsNullFileLocations)
{
    Holder holder;
    // No file holds an object with this identifier, so it has no location to store and becomes the
    // pair (0, 0).
    holder.reference.SetInstanceID(-12);
    const dynamic_array<uint8_t> bytes = Write(holder, TransferFlags::FileIdentifiers);
    // 4 bytes of file identifier and 8 of path identifier, with no padding between.
    ASSERT_EQ(12u, bytes.size());
    for (uint8_t byte : bytes)
        EXPECT_EQ(0, byte);
    EXPECT_TRUE(Read<StreamReader>(bytes, TransferFlags::FileIdentifiers).reference.IsNull());
}

TEST_F(PPtrTest, WithoutFileIdentifiersTheInstanceIDIsStored)
{
    Holder holder;
    holder.reference.SetInstanceID(0x01020304);
    const dynamic_array<uint8_t> bytes = Write(holder, 0);
    // Low byte first: 0x01020304 is stored as 4, 3, 2, 1, and the path identifier is zero because
    // it carries nothing without the flag.
    const dynamic_array<uint8_t> expected = Bytes({4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(expected.size(), bytes.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), bytes.data(), bytes.size()));
    EXPECT_EQ(0x01020304, Read<StreamReader>(bytes, 0).reference.GetInstanceID());
    // The path identifier is dropped when read without the flag.
    EXPECT_EQ(-40,
              Read<StreamReader>(Bytes({0xD8, 0xFF, 0xFF, 0xFF, 9, 9, 9, 9, 9, 9, 9, 9}), 0).reference.GetInstanceID());
}

TEST_F(PPtrTest, JSONTextHoldsTheStoredPairInBothForms)
{
    Holder holder;
    holder.reference.SetInstanceID(42);
    JSONWrite plain(0);
    holder.Transfer(plain);
    EngineString text;
    plain.OutputToString(text, false);
    // Without the flag the instance identifier itself goes into m_FileID.
    EXPECT_EQ("{\"m_Reference\":{\"m_FileID\":42,\"m_PathID\":0}}", text);

    // An identifier no file holds maps to the null location under file identifiers.
    holder.reference.SetInstanceID(-12);
    JSONWrite mapped(TransferFlags::FileIdentifiers);
    holder.Transfer(mapped);
    mapped.OutputToString(text, false);
    EXPECT_EQ("{\"m_Reference\":{\"m_FileID\":0,\"m_PathID\":0}}", text);
}

TEST_F(PPtrTest, StoredFileLocationsReadThroughTheNameSpace)
{
    // Asks the manager for the identifier of object 5 at this path; the object needn't be loaded,
    // as only identifiers are compared.
    const int32_t local5 = GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, 5);
    const struct
    {
        dynamic_array<uint8_t> bytes;
        int32_t expected;
    } cases[] = {
        {Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0},      // no path identifier: null
        {Bytes({0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}), local5}, // object 5 of the file being read
        {Bytes({3, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}), 0},      // not an external reference of the file
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Read<StreamReader>(c.bytes, TransferFlags::FileIdentifiers).reference.GetInstanceID());

    // Written back from the file being written, the identifier is the same location again.
    const int32_t previous = GetPersistentManager().SetActiveWritingNameSpace(m_FileIndex);
    Holder holder;
    holder.reference.SetInstanceID(local5);
    // Writing looks locations up against the writing name space, so that must be set around this
    // call; the reading one set by the fixture isn't enough.
    const dynamic_array<uint8_t> written = Write(holder, TransferFlags::FileIdentifiers);
    GetPersistentManager().SetActiveWritingNameSpace(previous);
    // File identifier 0 means the file being written itself, so the result equals the second case.
    EXPECT_EQ(0, std::memcmp(cases[1].bytes.data(), written.data(), written.size()));
}

TEST_F(PPtrTest, SwappedStreamsReverseEachValueWhole)
{
    // The path identifier is the last 8 bytes, high byte first, giving 7. Reversing all 12 bytes
    // as one unit would put the 7 in the file identifier instead.
    const dynamic_array<uint8_t> bytes = Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7});
    EXPECT_EQ(GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, 7),
              Read<SwappedStreamReader>(bytes, TransferFlags::FileIdentifiers).reference.GetInstanceID());
    // Only the first four bytes count without the flag; read high byte first they give 0x0A0B0C0D.
    EXPECT_EQ(0x0A0B0C0D, Read<SwappedStreamReader>(Bytes({0x0A, 0x0B, 0x0C, 0x0D, 1, 2, 3, 4, 5, 6, 7, 8}), 0)
                              .reference.GetInstanceID());
}

TEST_F(PPtrTest, ResolveGivesNullForNoneAndForDestroyedRuntimeObjects)
{
    EXPECT_EQ(nullptr, PPtr<Object>().Resolve());
    EXPECT_EQ(nullptr, ResolvePPtr(0));
    // A local copy, so replacing the factory doesn't touch the shared record.
    TypeRecord type = TypeOf::TextAsset;
    type.factory = [](MemLabelIdentifier label, ObjectCreationMode) -> Object*
    { return VANTO_NEW(EditorExtension, label)(label); };
    Object* object = Object::Produce(&type, 0, kMemTest, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    // Stores the identifier, not the address, which is why resolving after destruction can give
    // null instead of a dangling pointer.
    const PPtr<Object> reference(object);
    EXPECT_EQ(object, reference.Resolve());
    DestroyAndFreeObject(object);
    EXPECT_EQ(nullptr, reference.Resolve());
}

// A reference of one class naming an object of another (a damaged or crafted file's) resolves as null,
// never as the object cast to the wrong class; a reference to any object still takes it.
TEST_F(PPtrTest, ResolveGivesNullForAnObjectOfAnotherClass)
{
    TypeRecord type = TypeOf::TextAsset;
    type.factory = [](MemLabelIdentifier label, ObjectCreationMode) -> Object*
    { return VANTO_NEW(EditorExtension, label)(label); };
    Object* object = Object::Produce(&type, 0, kMemTest, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    ASSERT_FALSE(object->GetType()->IsDerivedFrom(&TypeOf::GameObject));
    // PPtr<GameObject> checks the class when it resolves; PPtr<Object> passes a null type and so
    // accepts the same identifier.
    EXPECT_EQ(nullptr, PPtr<GameObject>(object->GetInstanceID()).Resolve());
    EXPECT_EQ(object, PPtr<Object>(object->GetInstanceID()).Resolve());
    EXPECT_EQ(object, ResolvePPtrOfType(object->GetInstanceID(), object->GetType()));
    DestroyAndFreeObject(object);
}

// Holds a raw pointer instead of a PPtr, to show that it is stored the same way but resolved
// during the read.
struct DirectHolder
{
    Object* target = nullptr;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferDirectReference(transfer, target, "m_Target");
    }
};

TEST_F(PPtrTest, DirectReferencesResolveWhenRead)
{
    TypeRecord type = TypeOf::TextAsset;
    type.factory = [](MemLabelIdentifier label, ObjectCreationMode) -> Object*
    { return VANTO_NEW(EditorExtension, label)(label); };
    Object* object = Object::Produce(&type, 0, kMemTest, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);

    DirectHolder holder;
    holder.target = object;
    dynamic_array<uint8_t> bytes(kMemTest);
    {
        // The inner scope destroys the writer and its cache before the bytes are read back.
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        holder.Transfer(writer);
        ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }
    ASSERT_EQ(12u, bytes.size());

    DirectHolder back;
    MemoryCacheReader cache(bytes);
    StreamReader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    back.Transfer(reader);
    reader.GetCachedReader().End();
    // With no flags set, the read takes the unthreaded path through ResolvePPtr and finds the
    // object still registered.
    EXPECT_EQ(object, back.target);
    DestroyAndFreeObject(object);
}

TEST_F(PPtrTest, TypeTreeNamesTheReferencedClass)
{
    EXPECT_STREQ("PPtr<Object>", PPtr<Object>::GetTypeString());
    EXPECT_STREQ("PPtr<EditorExtension>", PPtr<EditorExtension>::GetTypeString());

    Holder holder;
    TypeTree tree(kMemTest);
    tree.Init();
    TypeTreeGenerator generator(TransferFlags::FileIdentifiers, tree, &holder, sizeof(holder));
    // Adds the field as the tree's root, with the two stored values as its children in transfer
    // order.
    generator.Transfer(holder.reference, "m_Reference", 0x40);
    const TypeTreeIterator field = tree.Root();
    ASSERT_FALSE(field.IsNull());
    EXPECT_STREQ("PPtr<Object>", field.GetType());
    const struct
    {
        const char* name;
        const char* type;
        int32_t size;
    } children[] = {{"m_FileID", "int", 4}, {"m_PathID", "SInt64", 8}};
    TypeTreeIterator child = field.FirstChild();
    for (const auto& expected : children)
    {
        ASSERT_FALSE(child.IsNull());
        EXPECT_STREQ(expected.name, child.GetName());
        EXPECT_STREQ(expected.type, child.GetType());
        EXPECT_EQ(expected.size, child.GetNode().m_ByteSize);
        // TransferFields passes 1 as the meta flags of both values.
        EXPECT_EQ(1u, child.GetNode().m_MetaFlag & 1u);
        child = child.Next();
    }
    EXPECT_TRUE(child.IsNull());
}
} // namespace
