#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class Object;
class RenderTexture;
struct ShaderPassContext;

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
// list filters follow their behaviours' places in their game objects' component lists. With them the chain's two
// pooled temporaries: the one the camera renders into (with depth) and the one for the picture after the opaque
// filters (no depth), from Prepare to the end of the end-of-frame run.
class ImageFilterLists
{
public:
    ImageFilterLists();
    // A run in progress (a filter destroyed the owner) learns of it and stops after that filter.
    ~ImageFilterLists();
    ImageFilterLists(const ImageFilterLists&) = delete;
    ImageFilterLists& operator=(const ImageFilterLists&) = delete;

    // The camera's preparation: nothing when both lists are empty and no intermediate is forced; else the first
    // temporary (HDR as asked) and the second (HDR only when no after-opaque filter turns the picture LDR).
    void Prepare(bool forceIntermediate, bool hdr, int antiAliasing);
    // Runs one list (after-opaque or end-of-frame) from the camera's picture into `finalTarget` (null: the back
    // buffer), ping-ponging between the picture and one spare temporary. The end-of-frame run gives both
    // temporaries back to the pool. Nothing happens without non-power-of-two render textures.
    void Run(ShaderPassContext& context, RenderTexture* finalTarget, bool intermediate, bool afterOpaque,
             bool multiSample, bool hdr);
    // The texture holding the camera's picture when the end-of-frame chain starts.
    RenderTexture* GetCameraTarget(bool intermediate, bool multiSample) const;
    RenderTexture* GetFirstTemporary() const { return m_FirstTemporary; }
    RenderTexture* GetSecondTemporary() const { return m_SecondTemporary; }
    // What the chain wrote last (null: the back buffer).
    RenderTexture* GetLastTarget() const { return m_LastTarget; }
    // Gives back whatever temporaries are still held.
    void ReleaseTemporaries();

    // A pooled screen-sized "ImageEffects Temp" of the device's default (HDR) format, with a 24-bit depth buffer when
    // asked; null without a current camera.
    static RenderTexture* GetFilterTemporary(bool withDepth, bool hdr, int antiAliasing);

    // Removes the filter from both lists first, so a filter added twice is listed once.
    void Add(const ImageFilter& filter);
    // Every entry of the same behaviour and callback leaves both lists; order is kept.
    void Remove(const ImageFilter& filter);
    const dynamic_array<ImageFilter>& GetAfterOpaque() const { return m_AfterOpaque; }
    const dynamic_array<ImageFilter>& GetAfterEverything() const { return m_AfterEverything; }
    bool IsEmpty() const { return m_AfterOpaque.empty() && m_AfterEverything.empty(); }
    bool AnyAfterOpaqueTransformsToLDR() const;

private:
    // One per Run in progress, innermost first: the destructor marks each.
    struct RunGuard
    {
        RunGuard* outer = nullptr;
        bool destroyed = false;
    };

    // A new LDR temporary in place of the texture, which goes back to the pool (and out of the temporaries).
    RenderTexture* ReplaceWithLDR(RenderTexture* texture);
    // Back to the pool, out of the temporaries, and the slot cleared.
    void ReleaseTemporary(RenderTexture*& slot);
    bool IsTemporary(const RenderTexture* texture) const
    {
        return texture != nullptr && (texture == m_FirstTemporary || texture == m_SecondTemporary);
    }

    dynamic_array<ImageFilter> m_AfterOpaque;
    dynamic_array<ImageFilter> m_AfterEverything;
    RenderTexture* m_FirstTemporary = nullptr;
    RenderTexture* m_SecondTemporary = nullptr;
    RenderTexture* m_LastTarget = nullptr;
    RunGuard* m_Running = nullptr;
};
