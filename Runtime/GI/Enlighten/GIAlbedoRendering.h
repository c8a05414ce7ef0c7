#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GI/Enlighten/MetaPass.h"

struct EcmMap;
class GISceneMapping;
namespace gikit
{
struct GeoGuid;
}

// Which image RenderAlbedoOrEmission draws (the meta pass's pass argument).
enum GIAlbedoImageKind : int32_t
{
    kGIAlbedoImage = 0,
    kGIEmissionImage = 1,
};

// The draw list of the system whose input system hash is `system`, one item per renderer entry in mapping
// order: the entry's scale-offset, undone for a statically batched renderer's own, and for a terrain chunk
// system combined with the chunk's coordinates, whose base-map texture shows only that chunk.
void BuildMetaPassItems(const GISceneMapping& mapping, const gikit::GeoGuid& system,
                        dynamic_array<MetaPassItem>& items);

// Draws the items' meta pass into a temporary width × height target (again with wireframe on, so triangles
// thinner than a texel still cover texels) and reads it back into `image` as RGBA texels. Main thread, with
// the graphics device; false when no target is given.
bool RenderAlbedoOrEmission(int32_t kind, int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items,
                            uint32_t flags, dynamic_array<uint8_t>& image);

// The rendered image, dilated and halved when `postProcess` is on ((width >> halvings) × (height >> halvings)
// texels into `output`), else copied as it is (width × height texels). The albedo is refused, with
// "Error: Global Illumination requires a graphics device to render albedo.", without a real device.
bool RenderAlbedoImage(int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* output,
                       int32_t halvings, int32_t dilationPasses, uint32_t flags, bool postProcess,
                       const EcmMap* chartMap);
bool RenderEmissionImage(int32_t width, int32_t height, const dynamic_array<MetaPassItem>& items, uint8_t* output,
                         int32_t halvings, int32_t dilationPasses, uint32_t flags, bool postProcess,
                         const EcmMap* chartMap);
