/*
 * Keeps one process-wide hash table behind static functions, from its creation by Create to its
 * deletion by Destroy. Lookups, insertions, erasures and iterators go through an accessor that
 * asserts the table exists, so Create has to come first. The two keys the table uses as bucket
 * markers are turned away before they reach it.
 */
#include "Runtime/GfxDevice/TextureIdMap.h"

#include "Runtime/Core/Assert.h"

namespace
{
constinit TextureIdMap::Table* s_TextureIdTable = nullptr;

TextureIdMap::Table& TextureIdTable()
{
    VANTO_ASSERT(s_TextureIdTable != nullptr);
    return *s_TextureIdTable;
}
} // namespace

size_t TextureIdMap::Hash::operator()(TextureID key) const noexcept
{
    uint32_t a = key;
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

void TextureIdMap::Create()
{
    // A repeated call keeps the present table and its entries.
    if (s_TextureIdTable != nullptr)
        return;
    // The map object lives under the renderer label, its buckets under the container one.
    s_TextureIdTable = VANTO_NEW(Table, kMemRenderer)(kMemSTL);
    s_TextureIdTable->SetEmptyKey(kEmptyKey, nullptr);
    s_TextureIdTable->SetDeletedKey(kDeletedKey);
}

void TextureIdMap::Destroy()
{
    VantoDelete(s_TextureIdTable, kMemRenderer);
    s_TextureIdTable = nullptr;
}

bool TextureIdMap::IsCreated()
{
    return s_TextureIdTable != nullptr;
}

TextureIdMap::Iterator TextureIdMap::QueryNativeTexture(TextureID texture)
{
    // The markers are not entries, so they answer as absent; End() still needs the table to exist.
    if (texture == kEmptyKey || texture == kDeletedKey)
        return End();
    return TextureIdTable().Find(texture);
}

TextureIdMap::Iterator TextureIdMap::Begin()
{
    return TextureIdTable().begin();
}

TextureIdMap::Iterator TextureIdMap::End()
{
    return TextureIdTable().end();
}

void TextureIdMap::Set(TextureID texture, void* record)
{
    // The reserved keys would corrupt the table; no identifier ever takes them.
    if (texture == kEmptyKey || texture == kDeletedKey)
        return;
    // Values are plain void pointers, so replacing an entry leaves the old record itself alone.
    TextureIdTable()[texture] = record;
}

bool TextureIdMap::Erase(TextureID texture)
{
    if (texture == kEmptyKey || texture == kDeletedKey)
        return false;
    return TextureIdTable().Erase(texture);
}
