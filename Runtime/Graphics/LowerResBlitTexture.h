#pragma once

#include "Runtime/Graphics/Texture.h"

// Stands for the shell's own colour surface while the shell copies it to the screen at the end of a frame
// (the engine renders below the screen's resolution): a texture id and a size, but no image of its own. The
// shell registers the surface's device texture under the id for the copy; the surface and the id's
// allocation belong to the shell's side, so this texture never uploads, unloads, frees or deletes them.
// It reports Texture's type. One, made by the screen manager when graphics start; main thread only.
class LowerResBlitTexture final : public Texture
{
public:
    explicit LowerResBlitTexture(MemLabelIdentifier label) : Texture(label) {}

    // Removes the id's record from the device; the id stays allocated and the surface untouched.
    void CleanupBeforeDestroy() override;
    // The sampler settings belong to the shell's surface: the setters store them and send nothing.
    void ApplySettings() override {}
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDimension() const override { return 2; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImage(ImageReference&, int, bool, int) const override { return false; }

    // The shell, before each copy: the surface's size, and whether the back end samples it upside down
    // (a negative texel height).
    void SetCopiedSurface(int width, int height, bool sampledUpsideDown);

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
