#pragma once

#include <cstddef>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The process-wide table from texture identifier to the back end's texture record (or, for a
// registered native texture, its handle). It exists while a graphics device does; only the thread
// owning the real device touches it, so it has no lock. Identifiers 0xFFFFFFFF and 0xFFFFFFFE are
// reserved as the empty and deleted keys.
class TextureIdMap
{
public:
    // Robert Jenkins' 32-bit integer mix.
    struct Hash
    {
        size_t operator()(TextureID key) const noexcept;
    };
    using Table = DenseHashTable<TextureID, void*, Hash>;
    using Iterator = Table::Iterator;

    static constexpr TextureID kEmptyKey = 0xFFFFFFFFu;
    static constexpr TextureID kDeletedKey = 0xFFFFFFFEu;

    static void Create();
    static void Destroy();
    static bool IsCreated();

    // End() when the identifier is absent. A present entry may hold null, which readers treat as
    // absent.
    static Iterator QueryNativeTexture(TextureID texture);
    static Iterator Begin();
    static Iterator End();
    // Inserts, or replaces the record of an existing entry.
    static void Set(TextureID texture, void* record);
    // True when the identifier was present.
    static bool Erase(TextureID texture);
};
