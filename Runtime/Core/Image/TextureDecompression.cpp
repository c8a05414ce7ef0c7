/*
 * Routes one compressed mip level to the PVRTC, ETC or ASTC decoder by its format, and answers
 * false when none of them takes it.
 */
#include "Runtime/Core/Image/TextureDecompression.h"

#include "Runtime/Core/Image/TextureFormat.h"

bool DecompressTextureLevel(int format, int /*outputFormat*/, int width, int height, const uint8_t* source,
                            int destWidth, int destHeight, uint8_t* destination)
{
    switch (format)
    {
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        // Relies on the numbering: both 2-bit formats must be no higher than this constant and
        // both 4-bit ones above it.
        DecompressPVRTCLevel(format <= kTexFormatPVRTC_RGBA2, width, height, source, destWidth, destHeight,
                             destination);
        return true;
    case kTexFormatETC_RGB4:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
    case kTexFormatETC2_RGBA8:
        DecompressETCLevel(format, width, height, source, destWidth, destHeight, destination);
        return true;
    default:
        break;
    }
    // An edge of 0 means the format is not ASTC.
    if (const int edge = GetASTCBlockEdge(format); edge != 0)
    {
        return DecompressASTCLevel(edge, width, height, source, destWidth, destHeight, destination);
    }
    return false;
}
