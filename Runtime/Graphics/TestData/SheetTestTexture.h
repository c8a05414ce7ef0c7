#pragma once

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"

// A texture of fixed sizes and ids for the property-sheet tests: its own id and data size differ from the
// id and nominal size it reports, so a test sees which pair a setter took.
class SheetTestTexture : public Texture
{
public:
    explicit SheetTestTexture(MemLabelIdentifier label) : Texture(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Texture2D; }
    TextureID GetTextureID() const override { return reportedId; }
    int GetGPUWidth() const override { return nominalWidth; }
    int GetGPUHeight() const override { return nominalHeight; }
    int GetDataWidth() const override { return 64; }
    int GetDataHeight() const override { return 32; }
    int GetDimension() const override { return dimension; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImage(ImageReference&, int, bool, int) const override { return false; }
    // The usage mode without applying sampler settings to a device.
    void SetUsageModeNoApply(int mode) { m_UsageMode = mode; }
    // No device handed out the own id, so none is asked to free it.
    void CleanupBeforeDestroy() override
    {
        m_TextureID = 0;
        Texture::CleanupBeforeDestroy();
    }

    // A registered texture with own id 41, data size 64 x 32, texel size (1/64, 1/32), reporting id 42
    // and a nominal size of 128 x 48; free it with DestroyAndFreeObject.
    static SheetTestTexture& Make()
    {
        EnsureAllTypesInitialized();
        auto* texture = static_cast<SheetTestTexture*>(
            Object::AssignNewInstanceID(VANTO_NEW(SheetTestTexture, kMemTest)(kMemTest)));
        texture->m_TextureID = 41;
        texture->SetTexelSize(1.0f / 64, 1.0f / 32);
        return *texture;
    }

    TextureID reportedId = 42;
    int nominalWidth = 128;
    int nominalHeight = 48;
    int dimension = 2;
};
