#pragma once

#include <cstdint>

// Decodes one mip level of `width` × `height` pixels of a compressed format into RGBA32 pixels (bytes r,
// g, b, a), rows `destWidth × 4` bytes apart; nothing is written outside destWidth × destHeight pixels.
// Handles PVRTC1 at 2 and 4 bits per pixel (30-33), ETC1 and ETC2 RGB (34, 45), ETC2 with punch-through alpha (46),
// ETC2 with EAC alpha (47) and ASTC (48-59). Any other format answers false and writes nothing. `source` holds the
// level's whole blocks (for ETC more than CalculateImageSize at sizes that are not multiples of 4). `outputFormat` is
// accepted for the callers' sake and not used.
bool DecompressTextureLevel(int format, int outputFormat, int width, int height, const uint8_t* source, int destWidth,
                            int destHeight, uint8_t* destination);

// The decoders behind it, with the same contract. The ASTC decoder answers false when the library fails
// (nothing written then).
void DecompressETCLevel(int format, int width, int height, const uint8_t* source, int destWidth, int destHeight,
                        uint8_t* destination);
// PVRTC1 reads the level's block grid whole: max(width / 8 or 4, 2) × max(height / 4, 2) blocks.
void DecompressPVRTCLevel(bool twoBitsPerPixel, int width, int height, const uint8_t* source, int destWidth,
                          int destHeight, uint8_t* destination);
bool DecompressASTCLevel(int blockEdge, int width, int height, const uint8_t* source, int destWidth, int destHeight,
                         uint8_t* destination);
