/*
 * Round-trips flare assets through serialization. One test fills the tools' plain record and a
 * live asset with the same values, compares their bytes, then reads the record's bytes into new
 * assets in both byte orders; the other sends an asset through the type-tree read. Both produce
 * their assets through one helper and free them by hand at the end.
 */
#include "Runtime/Camera/Flare.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Serialize/FlareWriter.h"

namespace
{
// The caller owns the result and must pass it to DestroyAndFreeObject. Types are initialized first
// because Produce looks the class up by its registered type.
Flare& NewFlare()
{
    EnsureAllTypesInitialized();
    return *static_cast<Flare*>(Object::Produce(&TypeOf::Flare, 0, kMemTest, kCreateObjectDefault));
}

// `flags` goes straight into two of the booleans and inverted into the other two, so a reader that
// swaps neighbouring booleans is caught. Size and colour are the same for every element.
FlareElement Element(uint32_t image, float position, bool flags)
{
    FlareElement element;
    element.m_ImageIndex = image;
    element.m_Position = position;
    element.m_Size = 12.5f;
    element.m_Color = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    element.m_UseLightColor = flags;
    element.m_Rotate = !flags;
    element.m_Zoom = flags;
    element.m_Fade = !flags;
    return element;
}

// The tools' writer and the asset's own transfer give the same bytes, and those read back into the same asset, in
// both byte orders.
TEST(FlareTest, TheWrittenFormReadsBackAsTheAsset)
{
    FlareRecord record;
    record.name = "Sun flare";
    record.texture = {0, 0};
    record.textureLayout = 4;
    record.elements = {Element(0, 0.0f, true), Element(7, 1.5f, false)};
    record.useFog = false;

    Flare& own = NewFlare();
    own.SetName("Sun flare");
    own.SetTextureLayout(4);
    own.SetUseFog(false);
    for (const FlareElement& element : record.elements)
        own.GetElements().push_back(element);
    dynamic_array<uint8_t> written(kMemTest);
    WriteFlare(record, false, written);
    const dynamic_array<uint8_t> ownBytes = WriteObjectBytes(own);
    // Only the form written with `bigEndian` false is compared byte for byte; the swapped form is
    // checked through its values below.
    EXPECT_EQ(std::vector<uint8_t>(ownBytes.begin(), ownBytes.end()),
              std::vector<uint8_t>(written.begin(), written.end()));

    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteFlare(record, bigEndian, bytes);
        Flare& read = NewFlare();
        if (bigEndian)
            ReadSwappedObjectBytes(read, bytes);
        else
            ReadObjectBytes(read, bytes);
        EXPECT_STREQ("Sun flare", read.GetName());
        EXPECT_EQ(4, read.GetTextureLayout());
        EXPECT_FALSE(read.GetUseFog());
        // Asserted rather than expected, because the next line indexes element 1.
        ASSERT_EQ(2u, read.GetElements().size());
        const FlareElement& second = read.GetElements()[1];
        EXPECT_EQ(7u, second.m_ImageIndex);
        EXPECT_EQ(1.5f, second.m_Position);
        EXPECT_EQ(12.5f, second.m_Size);
        EXPECT_EQ(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f), second.m_Color);
        EXPECT_FALSE(second.m_UseLightColor);
        EXPECT_TRUE(second.m_Rotate);
        EXPECT_FALSE(second.m_Zoom);
        EXPECT_TRUE(second.m_Fade);
        DestroyAndFreeObject(&read);
    }
    DestroyAndFreeObject(&own);
}

// A checked read through the type tree takes the same form.
TEST(FlareTest, ATypeTreeReadGivesTheSameAsset)
{
    Flare& stored = NewFlare();
    stored.SetTextureLayout(3);
    stored.GetElements().push_back(Element(2, 0.5f, true));
    Flare& read = NewFlare();
    ASSERT_TRUE(SafeReadObject(stored, read));
    EXPECT_EQ(3, read.GetTextureLayout());
    ASSERT_EQ(1u, read.GetElements().size());
    EXPECT_EQ(2u, read.GetElements()[0].m_ImageIndex);
    // No texture was set on the stored asset, so the reference has to come back as null.
    EXPECT_EQ(nullptr, read.GetTexture());
    DestroyAndFreeObject(&stored);
    DestroyAndFreeObject(&read);
}
} // namespace
