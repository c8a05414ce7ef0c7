#pragma once

#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PPtr.h"

// A cube texture: a Texture2D whose CPU image holds six square faces of one size and format, one after
// another, each with its own mip chain. Sampled with clamped edges.
class Cubemap : public Texture2D
{
public:
    using SourceTextures = std::vector<PPtr<Texture2D>, stl_allocator<PPtr<Texture2D>, kMemTexture>>;

    explicit Cubemap(MemLabelIdentifier label);
    ~Cubemap() override = default;
    const TypeRecord* GetType() const override;

    int GetImageCount() const override { return 6; }
    int GetDimension() const override { return 4; }

    // Faces must be square and a power of two on every device; the image count asked for is ignored.
    bool InitTexture(int width, int height, int format, int flags = 0, int imageCount = 1, int mipCount = -1,
                     void* nativeTexture = nullptr) override;
    void RebuildMipMap() override;
    void UploadTexture() override;
    // The six faces go up straight from the read bytes, clamped.
    void FillAsyncUploadCommand(AsyncUploadCommand& command) override;

    // The face textures the cube was made from; kept for the file only.
    const SourceTextures& GetSourceTextures() const { return m_SourceTextures; }
    SourceTextures& GetSourceTextures() { return m_SourceTextures; }

    VANTO_DECLARE_TRANSFERS;

private:
    SourceTextures m_SourceTextures;
};
