/*
 * Checks that the registry produces the class from its persistent ID and that its stored form
 * matches a text asset's byte for byte. The second test makes a round trip: a written text asset
 * record is read into one object, written out again, and read into another through the type tree
 * reader.
 */
#include "Runtime/Shaders/CGProgram.h"

#include <gtest/gtest.h>

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/ProceduralMaterial/TestData/ProceduralStreams.h"
#include "Tools/Serialize/TextAssetWriter.h"

namespace
{
// Types are registered first because the lookup by ID, here 109, needs them. The result is null if
// the ID yields another class; the caller destroys the object.
CGProgram* ProduceCGProgram()
{
    EnsureAllTypesInitialized();
    Object* object = Object::Produce(GetTypeRegistry().FindTypeByPersistentID(109), 0, kMemTest, kCreateObjectDefault);
    return dynamic_cast<CGProgram*>(object);
}
} // namespace

TEST(CGProgramTest, TheRegistryMakesOneByItsClassIDWithEmptyTextsOfItsOwn)
{
    CGProgram* program = ProduceCGProgram();
    ASSERT_NE(nullptr, program);
    EXPECT_STREQ("CGProgram", program->GetType()->className);
    EXPECT_TRUE(program->IsDerivedFrom(&TypeOf::TextAsset));
    EXPECT_TRUE(program->GetScriptClassName().empty());
    EXPECT_TRUE(program->GetExtraText0().empty());
    DestroyAndFreeObject(program);
}

TEST(CGProgramTest, ItIsStoredAsATextAssetAndReadsBackItsTextsUnchanged)
{
    TextAssetRecord record;
    record.name = "Lit";
    record.script = "#pragma vertex vert\nfloat4 vert() : SV_POSITION { return 0; }\n";
    record.pathName = "Assets/Lit.cginc";
    dynamic_array<uint8_t> written(kMemTest);
    WriteTextAsset(record, false, written);

    CGProgram* program = ProduceCGProgram();
    ASSERT_NE(nullptr, program);
    // Set before the read, so a read that touched the run-time texts would show up below.
    program->SetExtraTexts("zero", "one");
    ASSERT_TRUE(ReadStored<StreamReader>(*program, written));
    EXPECT_STREQ("Lit", program->GetName());
    EXPECT_EQ(record.script, program->GetScript());
    EXPECT_EQ(record.pathName, program->GetPathName());
    // The texts of its own are not part of the stored form.
    EXPECT_EQ("one", program->GetScriptClassName());
    const dynamic_array<uint8_t> again = WriteStored(*program);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), std::vector<uint8_t>(again.begin(), again.end()));

    // A fresh object, whose own texts stay empty unless the reader fills them.
    CGProgram* copy = ProduceCGProgram();
    ASSERT_TRUE(ReadStored<TypeTreeSafeReader>(*copy, again));
    EXPECT_EQ(record.script, copy->GetScript());
    EXPECT_TRUE(copy->GetScriptClassName().empty());

    TypeTree tree(kMemTest);
    GenerateTypeTree(*copy, tree, 0);
    EXPECT_EQ("TextAsset", std::string(tree.Root().GetType()));
    DestroyAndFreeObject(program);
    DestroyAndFreeObject(copy);
}
