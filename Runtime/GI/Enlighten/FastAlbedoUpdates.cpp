/*
 * Hands one material's new emissive colour to the kit in a fixed order: mark the material dynamic,
 * store its linear colour in the workspace, then rebuild the emissive buffer from that workspace
 * and the emissive texels. Each kit step runs only if the one before it succeeded, and any refusal
 * ends the update with false.
 */
#include "Runtime/GI/Enlighten/FastAlbedoUpdates.h"

#include <cstring>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"
#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/Materials.h"
#include "Shims/GIKit/Records.h"

namespace
{
// The kit's emissive fixed-point range.
constexpr float kEmissiveFixedPointMaximum = 97.0f;
} // namespace

bool UpdateMaterialEmissiveFast(const Hash128& materialGuid, RadiosityData& data, const float colour[4])
{
    // The result is ignored because the null checks below decide whether the update can go on.
    static_cast<void>(data.AllocateMaterialBuffers());
    if (data.dynamicMaterialWorkspace == nullptr || data.emissiveTextureData == nullptr ||
        data.emissiveBuffer == nullptr || data.materialData == nullptr)
        return false;
    // Alpha is not gamma-encoded, so it passes through unconverted.
    const float linear[4] = {GammaToLinearSpace(colour[0]), GammaToLinearSpace(colour[1]),
                             GammaToLinearSpace(colour[2]), colour[3]};
    uint8_t ones[16];
    std::memset(ones, 0xFF, sizeof(ones));
    void* lookup =
        gikit::Allocate(gikit::CalcMaterialGuidsLookupWorkspaceSize(*data.materialData), 16, "GI material lookup");
    const bool dynamic = gikit::InitialiseMaterialEmissiveAsDynamic(data.dynamicMaterialWorkspace, data.materialData,
                                                                    materialGuid.bytes, ones, ones, lookup);
    const bool set = dynamic && gikit::SetMaterialEmissiveColour(data.dynamicMaterialWorkspace, data.materialData,
                                                                 materialGuid.bytes, ones, ones, linear, lookup);
    // Released before the outcome is tested, so the early return below cannot leak it.
    gikit::Free(lookup);
    if (!set || data.radSystemCore == nullptr)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    static_cast<void>(gikit::GetTextureSize(*data.radSystemCore, 1, width, height));
    gikit::TextureParameters texture;
    texture.texels = data.emissiveTextureData;
    texture.width = width;
    texture.height = height;
    // Rows are tightly packed at 4 bytes per texel: a width of 64 gives 256 bytes.
    texture.rowBytes = width * 4;
    return gikit::InitialiseEmissiveBufferFromTexture(data.dynamicMaterialWorkspace, data.materialData, texture, 1,
                                                      data.emissiveBuffer, kEmissiveFixedPointMaximum);
}
