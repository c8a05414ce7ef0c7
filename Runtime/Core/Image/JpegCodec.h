#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Image/ImageDecoder.h"

class ImageReference;
struct jpeg_decompress_struct;
struct JpegCodecErrorManager;

// JPEG files (baseline and progressive) into RGB24, RGBA32, ARGB32, BGR24 or BGRA32 pixels. A file cut
// short ends at an appended end-of-image marker and decodes as far as it goes.
class JpegDecoder : public ImageDecoder
{
public:
    ~JpegDecoder() override;
    void Decode(uint8_t* pixels, int rowBytes, bool flip, int format) override;

protected:
    void ReadHeader() override;

private:
    void Fail();
    void Destroy();
    bool DecodeRows(uint8_t* pixels, int rowBytes, bool flip, int colorSpace, int components);

    jpeg_decompress_struct* m_Info = nullptr;
    JpegCodecErrorManager* m_Errors = nullptr;
};

// The view as a JPEG of `quality` (0-100), its last row first so that the file's top row is the image's
// top; false when the library failed or wrote nothing.
bool EncodeImageToJPG(const ImageReference& image, dynamic_array<uint8_t>& output, int quality);
