#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class Object;
class RenderTexture;

// One image filter of a camera: a behaviour's "OnRenderImage" as the filter chain calls it.
struct ImageFilter
{
    using Function = void (*)(Object* behaviour, RenderTexture* source, RenderTexture* destination);

    Object* behaviour = nullptr;
    Function callback = nullptr;
    uint8_t transformsToLDR = 0;
    uint8_t afterOpaque = 0;
};

// A camera's two ordered filter lists: those run after the opaque geometry, those run after everything. Within a
// list filters follow their behaviours' places in their game objects' component lists.
class ImageFilterLists
{
public:
    ImageFilterLists();

    // Removes the filter from both lists first, so a filter added twice is listed once.
    void Add(const ImageFilter& filter);
    // Every entry of the same behaviour and callback leaves both lists; order is kept.
    void Remove(const ImageFilter& filter);
    const dynamic_array<ImageFilter>& GetAfterOpaque() const { return m_AfterOpaque; }
    const dynamic_array<ImageFilter>& GetAfterEverything() const { return m_AfterEverything; }
    bool IsEmpty() const { return m_AfterOpaque.empty() && m_AfterEverything.empty(); }
    bool AnyAfterOpaqueTransformsToLDR() const;

private:
    dynamic_array<ImageFilter> m_AfterOpaque;
    dynamic_array<ImageFilter> m_AfterEverything;
};
