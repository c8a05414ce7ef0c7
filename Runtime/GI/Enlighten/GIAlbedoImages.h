#pragma once

#include <cstdint>

struct EcmMap;

// The rendered albedo and emission images of a system (4-byte texels, red, green, blue, alpha) are grown
// over the texels no triangle covered and then reduced to the system's texture size.

// `dilationPasses` times: every uncovered texel (alpha 0) takes the alpha-weighted mean colour of its covered
// neighbours (itself among them; only those of its own chart when the chart map matches the image's size),
// and alpha their mean alpha; a texel without one stays as the pass's other buffer holds it (zero at first).
// Then `halvings` times each 2 × 2 block becomes its truncated mean. The width × height texels that remain
// (width >> halvings, height >> halvings) are written to `output`.
void DilateAndDownsample(const uint8_t* image, int32_t width, int32_t height, int32_t halvings, int32_t dilationPasses,
                         uint8_t* output, const EcmMap* chartMap);
