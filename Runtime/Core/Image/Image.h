#pragma once

#include "Runtime/Core/Image/ImageReference.h"
#include <cstddef>

// An image that owns its pixels: rows of width × bytes per pixel, followed by GetImagePadding() zeroed
// bytes that kernels may read past the last row. The pixel bytes themselves start uninitialised. Sizes
// and formats an image view may not hold keep their fields and get no buffer.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int width, int height, int format) { Init(width, height, format); }
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void Init(int width, int height, int format);
    // Takes the new layout; the buffer is kept when large enough (with `exact`: exactly the size needed).
    void Reformat(int width, int height, int format, bool exact);
    // A copy of `source`'s size, format and pixels.
    void Assign(const ImageReference& source, bool exact);
    // Takes the new layout with the old contents blitted into it (ImageBlitMode).
    void ReformatImage(int width, int height, int format, int blitMode);

private:
    void Free();
    // The bytes of a buffer for the layout, 0 when it gets none.
    static size_t BufferSize(int width, int height, int format);
    static uint8_t* Allocate(size_t bytes);

    size_t m_BufferSize = 0;
};
