#pragma once

#include <cstdint>

struct ColorRGBA32;

// Modes of ImageReference::BlitImage.
enum ImageBlitMode : int
{
    kImageBlitCopy = 0,     // copy or convert the overlapping lower-left area
    kImageBlitPoint = 1,    // point scaling
    kImageBlitBilinear = 2, // bilinear scaling
    kImageBlitResample = 3, // filtered resampling
};

// A view of the pixels of one 2D level: size, row pitch and texture format of pixel data the view does
// not own. Row 0 is the first row in memory (the bottom of a texture image). A view has pixels only
// when its size is positive and its format is one an image may hold (IsUncompressedImageFormat); the
// constructor drops the pointer otherwise, and every operation leaves a view without pixels alone.
class ImageReference
{
public:
    ImageReference() = default;
    ImageReference(int width, int height, int rowBytes, int format, void* data)
    {
        Init(width, height, rowBytes, format, data);
    }
    void Init(int width, int height, int rowBytes, int format, void* data);

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Data; }
    uint8_t* GetRowPtr(int row) const { return m_Data + static_cast<intptr_t>(row) * m_RowBytes; }

    // A window of this view; a negative origin moves to 0 without shortening the window.
    ImageReference ClipImage(int x, int y, int width, int height) const;
    // Copies, converts or scales `source` into this view (ImageBlitMode).
    void BlitImage(const ImageReference& source, int mode = kImageBlitCopy);
    // Places `source` with its lower-left pixel at (x, y) of this view and converts the overlap.
    void BlitImageAt(int x, int y, const ImageReference& source);
    // Sets the colour channels (bit 0 of `channelMask`) and the alpha (bit 1) of every pixel.
    void ClearImage(const ColorRGBA32& color, int channelMask);

protected:
    int m_Format = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Data = nullptr;
};

// Turns the view upside down in place.
void FlipImageY(ImageReference& image);
// Extends the lower-left usedWidth × usedHeight pixels over the whole view by repeating the last
// used column and row.
void PadImageEdges(ImageReference& image, int usedWidth, int usedHeight);
