#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

// A bit image of width x height cells, 32 cells per word, cell (x, y) at bit x + y * width.
// It holds the solid-pixel mask of an image and the grid of pixel corners traced into outlines
// (a corner cell is set when any of the four pixels around it is solid). Reads outside the
// image find a clear cell and writes there are ignored; bits past the last cell stay clear.
class CornerGrid
{
public:
    explicit CornerGrid(MemLabelIdentifier label = kMemUtility) : m_Words(label) {}

    // All cells clear.
    void Resize(int32_t width, int32_t height);
    // Frees the cells; the grid becomes 0 x 0.
    void Release();
    // The corner grid of an RGBA image: (width + 1) x (height + 1) cells. A pixel is solid when its
    // alpha byte (the fourth of each pixel) is greater than `threshold`; a non-zero `extrude`
    // first dilates the solid pixels by that city-block distance.
    void Build(const uint8_t* pixels, int32_t width, int32_t height, uint8_t threshold, uint32_t extrude);

    bool Test(int32_t x, int32_t y) const
    {
        if (!Contains(x, y))
            return false;
        const uint32_t bit = static_cast<uint32_t>(x + y * m_Width);
        return (m_Words[bit >> 5] >> (bit & 31)) & 1u;
    }
    void Set(int32_t x, int32_t y)
    {
        if (Contains(x, y))
        {
            const uint32_t bit = static_cast<uint32_t>(x + y * m_Width);
            m_Words[bit >> 5] |= 1u << (bit & 31);
        }
    }
    void Toggle(int32_t x, int32_t y)
    {
        if (Contains(x, y))
        {
            const uint32_t bit = static_cast<uint32_t>(x + y * m_Width);
            m_Words[bit >> 5] ^= 1u << (bit & 31);
        }
    }
    void Clear(int32_t x, int32_t y)
    {
        if (Contains(x, y))
        {
            const uint32_t bit = static_cast<uint32_t>(x + y * m_Width);
            m_Words[bit >> 5] &= ~(1u << (bit & 31));
        }
    }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint32_t GetBitCount() const { return m_BitCount; }
    uint32_t* GetWords() { return m_Words.data(); }
    const uint32_t* GetWords() const { return m_Words.data(); }
    uint32_t GetWordCount() const { return static_cast<uint32_t>(m_Words.size()); }

private:
    bool Contains(int32_t x, int32_t y) const
    {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(m_Width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(m_Height);
    }

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t m_BitCount = 0;
    dynamic_array<uint32_t> m_Words;
};

// Makes every pixel of `mask` within city-block distance `extrude` of a solid pixel solid.
void DilateMask(CornerGrid& mask, uint32_t extrude);

// City-block distance of every cell of `mask` to the nearest set cell, row-major; cells with no
// set cell in the image keep width + height. `distances` holds width * height values.
void ComputeCityBlockDistances(const CornerGrid& mask, uint32_t* distances);

// The lowest set bit index at or after word `firstWord`, or -1 when there is none. Callers
// that know every earlier word is clear pass where to resume.
int64_t FindFirstSetBit(const CornerGrid& grid, uint32_t firstWord = 0);
