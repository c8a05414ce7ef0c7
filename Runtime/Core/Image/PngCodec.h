#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Image/ImageDecoder.h"

class ImageReference;
struct png_struct_def;
struct png_info_def;

// PNG files into RGBA32, ARGB32 or BGRA32 pixels: every colour type and depth reduced to 8 bits per
// channel, palettes and transparency expanded, grey widened to RGB, CRC errors ignored.
class PngDecoder : public ImageDecoder
{
public:
    ~PngDecoder() override;
    void Decode(uint8_t* pixels, int rowBytes, bool flip, int format) override;

protected:
    void ReadHeader() override;

private:
    void Fail();
    static void ReadCallback(png_struct_def* png, uint8_t* destination, size_t count);
    bool DecodeRows(uint8_t* pixels, int rowBytes, bool flip, int format);

    png_struct_def* m_Png = nullptr;
    png_info_def* m_Info = nullptr;
};

// The view as an 8-bit RGB or (for formats with alpha) RGBA PNG, its last row first so that the file's top
// row is the image's top; false, with whatever was written, when nothing or not the whole file was written.
bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& output);
