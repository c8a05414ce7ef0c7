/*
 * Turns an image's alpha into a bit grid of pixel corners. Build thresholds the pixels into a
 * temporary mask, lets DilateMask grow it when asked, then widens each solid run into corners on
 * two rows. The steps work on raw words with cell (x, y) at bit x + y * width, so they must keep
 * their indices in range themselves. FindFirstSetBit scans the same words for a starting cell.
 */
#include "Runtime/Graphics/Sprites/CornerGrid.h"

#include <algorithm>
#include <bit>

namespace
{
// Bit 37 is bit 5 of word 1. There is no range check.
bool TestBit(const uint32_t* words, size_t bit)
{
    return (words[bit >> 5] >> (bit & 31)) & 1u;
}

// A set run of cells [x0, x1) in row y of the grid, written word by word.
void SetRun(uint32_t* words, int32_t gridWidth, int32_t y, int32_t x0, int32_t x1)
{
    uint32_t bit = static_cast<uint32_t>(x0 + y * gridWidth);
    const uint32_t end = static_cast<uint32_t>(x1 + y * gridWidth);
    while (bit < end)
    {
        // Bits 30 to 34 take two steps: two bits at offset 30, then three at offset 0 of the next
        // word. A full word is handled apart because shifting a 32-bit value by 32 is undefined.
        const uint32_t offset = bit & 31;
        const uint32_t count = std::min(32 - offset, end - bit);
        const uint32_t bits = count == 32 ? ~0u : ((1u << count) - 1u);
        words[bit >> 5] |= bits << offset;
        bit += count;
    }
}
} // namespace

void CornerGrid::Resize(int32_t width, int32_t height)
{
    VANTO_ASSERT(width >= 0 && height >= 0);
    m_Width = width;
    m_Height = height;
    m_BitCount = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    // Emptying the array first makes the resize write every word as zero, so no old cells survive.
    // The word count rounds up: 33 cells take 2 words.
    m_Words.clear();
    m_Words.resize_initialized((m_BitCount + 31) / 32, 0u, true);
}

void CornerGrid::Release()
{
    m_Width = 0;
    m_Height = 0;
    m_BitCount = 0;
    m_Words.clear_dealloc();
}

void CornerGrid::Build(const uint8_t* pixels, int32_t width, int32_t height, uint8_t threshold, uint32_t extrude)
{
    CornerGrid mask(kMemTempAlloc);
    mask.Resize(width, height);
    // Stays valid across DilateMask, which sets bits in place and never resizes the mask.
    uint32_t* maskWords = mask.GetWords();
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < pixelCount; ++i)
    {
        if (pixels[i * 4 + 3] > threshold)
            maskWords[i >> 5] |= 1u << (i & 31);
    }
    if (extrude != 0)
        DilateMask(mask, extrude);

    Resize(width + 1, height + 1);
    uint32_t* words = m_Words.data();
    // Each run of solid pixels [x0, x1) in a row sets corners [x0, x1] in that row and the next.
    for (int32_t y = 0; y < height; ++y)
    {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(width);
        int32_t x = 0;
        while (x < width)
        {
            if (!TestBit(maskWords, rowStart + x))
            {
                ++x;
                continue;
            }
            const int32_t start = x;
            while (x < width && TestBit(maskWords, rowStart + x))
                ++x;
            // The end is exclusive, so pixels [2, 5) set corners 2 to 5. At the right edge x + 1
            // equals the grid's width, so a run never spills into the next row.
            SetRun(words, m_Width, y, start, x + 1);
            SetRun(words, m_Width, y + 1, start, x + 1);
        }
    }
}

void DilateMask(CornerGrid& mask, uint32_t extrude)
{
    const int32_t width = mask.GetWidth();
    const int32_t height = mask.GetHeight();
    if (width == 0 || height == 0)
        return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t* distances = static_cast<uint32_t*>(VANTO_MALLOC(kMemTempAlloc, count * sizeof(uint32_t)));
    // All distances are taken before any bit is set; otherwise newly solid pixels would spread the
    // growth further.
    ComputeCityBlockDistances(mask, distances);
    uint32_t* words = mask.GetWords();
    for (size_t i = 0; i < count; ++i)
    {
        if (distances[i] <= extrude)
            words[i >> 5] |= 1u << (i & 31);
    }
    VANTO_FREE(kMemTempAlloc, distances);
}

// Two passes suffice: the first carries distances from above and the left, the second from below
// and the right. In a single row of four with only x = 2 set, the first leaves 5, 5, 0, 1 and the
// second 2, 1, 0, 1.
void ComputeCityBlockDistances(const CornerGrid& mask, uint32_t* distances)
{
    const size_t width = static_cast<size_t>(mask.GetWidth());
    const size_t height = static_cast<size_t>(mask.GetHeight());
    const uint32_t* words = mask.GetWords();
    // Larger than any real distance, which is at most width + height - 2.
    const uint32_t far = static_cast<uint32_t>(width + height);
    for (size_t y = 0; y < height; ++y)
    {
        uint32_t* row = distances + y * width;
        const size_t rowStart = y * width;
        for (size_t x = 0; x < width; ++x)
        {
            if (TestBit(words, rowStart + x))
            {
                row[x] = 0;
                continue;
            }
            uint32_t d = far;
            if (y > 0)
                d = std::min(d, distances[rowStart - width + x] + 1);
            if (x > 0)
                d = std::min(d, row[x - 1] + 1);
            row[x] = d;
        }
    }
    // Testing before the decrement lets the unsigned index reach row 0 and stop there.
    for (size_t y = height; y-- > 0;)
    {
        uint32_t* row = distances + y * width;
        for (size_t x = width; x-- > 0;)
        {
            uint32_t d = row[x];
            if (y + 1 < height)
                d = std::min(d, row[x + width] + 1);
            if (x + 1 < width)
                d = std::min(d, row[x + 1] + 1);
            row[x] = d;
        }
    }
}

// If word 1 is the first non-zero word and its lowest set bit is 3, the result is 35.
int64_t FindFirstSetBit(const CornerGrid& grid, uint32_t firstWord)
{
    const uint32_t* words = grid.GetWords();
    const uint32_t wordCount = grid.GetWordCount();
    for (uint32_t w = firstWord; w < wordCount; ++w)
    {
        if (words[w] != 0)
            return static_cast<int64_t>(w) * 32 + std::countr_zero(words[w]);
    }
    return -1;
}
