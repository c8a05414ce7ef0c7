#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

// Where a decoder takes its bytes from: the function delivers up to `count` bytes into `destination` and
// answers how many it delivered.
using ImageReadFunction = size_t (*)(void* context, void* destination, size_t count);

// Bytes in memory read front to back.
struct MemoryImageReader
{
    const uint8_t* data;
    size_t remaining;

    static size_t Read(void* context, void* destination, size_t count);
};

// Base of the file decoders. A failed decoder (bad or cut file, library error) reports 0 × 0 and decodes
// nothing; the library's errors never leave it.
class ImageDecoder
{
public:
    ImageDecoder() = default;
    virtual ~ImageDecoder() = default;
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    void Open(void* readerContext, ImageReadFunction read)
    {
        m_ReaderContext = readerContext;
        m_Read = read;
        ReadHeader();
    }
    // Decodes the whole image into `pixels` in `format`, rows `rowBytes` apart; with `flip` the file's first
    // (top) row lands in the last row.
    virtual void Decode(uint8_t* pixels, int rowBytes, bool flip, int format) = 0;

    bool IsFailed() const { return m_Failed; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

protected:
    virtual void ReadHeader() = 0;

    bool m_Failed = false;
    int m_Width = 0;
    int m_Height = 0;
    void* m_ReaderContext = nullptr;
    ImageReadFunction m_Read = nullptr;
};

// Appends to an encoder's output, growing it to the larger of the need and one and a half times its room.
void AppendEncodedBytes(dynamic_array<uint8_t>& output, const void* bytes, size_t count);
