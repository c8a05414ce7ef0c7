#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Image/TextureDecompression.h"

// PVRTC1 at 2 and 4 bits per pixel. Each 8-byte block holds a little-endian modulation word and a
// little-endian colour word with two colours, A (low half) and B (high half). The colours form two
// low-resolution images whose samples sit at the block centres; every pixel blends the two bilinearly
// upscaled images by its modulation weight.
namespace
{
// A block colour widened to 5 bits per colour channel and 4 bits of alpha.
struct PvrtcColor
{
    int r, g, b, a;
};

struct PvrtcBlock
{
    PvrtcColor colorA, colorB;
    uint32_t modulation;
    bool modeFlag; // 4 bpp: punch-through; 2 bpp: interpolated modulation
};

uint32_t LoadPvrtcWord(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

int PvrtcWiden4To5(uint32_t v)
{
    return static_cast<int>(v << 1 | v >> 3);
}

int PvrtcWiden3To5(uint32_t v)
{
    return static_cast<int>(v << 2 | v >> 1);
}

// Colour A: bit 15 opaque flag, then RGB 5:5:4 or ARGB 3:4:4:3 in bits 14..1.
PvrtcColor UnpackPvrtcColorA(uint32_t word)
{
    if (word & 0x8000u)
        return {static_cast<int>(word >> 10 & 31), static_cast<int>(word >> 5 & 31), PvrtcWiden4To5(word >> 1 & 15),
                15};
    return {PvrtcWiden4To5(word >> 8 & 15), PvrtcWiden4To5(word >> 4 & 15), PvrtcWiden3To5(word >> 1 & 7),
            static_cast<int>(word >> 12 & 7) << 1};
}

// Colour B: bit 31 opaque flag, then RGB 5:5:5 or ARGB 3:4:4:4 in bits 30..16.
PvrtcColor UnpackPvrtcColorB(uint32_t word)
{
    if (word & 0x80000000u)
        return {static_cast<int>(word >> 26 & 31), static_cast<int>(word >> 21 & 31), static_cast<int>(word >> 16 & 31),
                15};
    return {PvrtcWiden4To5(word >> 24 & 15), PvrtcWiden4To5(word >> 20 & 15), PvrtcWiden4To5(word >> 16 & 15),
            static_cast<int>(word >> 28 & 7) << 1};
}

constexpr int kPvrtcWeights[4] = {0, 3, 5, 8};
constexpr int kPvrtcPunchThroughWeights[4] = {0, 4, 4, 8};

// Modulation interpolation of the 2 bpp interpolated mode for the pixels that carry no value.
enum class PvrtcFill
{
    kFourNeighbours,
    kHorizontal,
    kVertical,
};

class PvrtcLevel
{
public:
    PvrtcLevel(const uint8_t* source, bool twoBitsPerPixel, int width, int height)
        : m_Source(source), m_TwoBpp(twoBitsPerPixel), m_BlockWidth(twoBitsPerPixel ? 8 : 4),
          m_GridWidth(std::max(width / m_BlockWidth, 2)), m_GridHeight(std::max(height / 4, 2))
    {
    }

    // Walks the level one neighbourhood at a time: the pixels between the centres of blocks (bx, by) and
    // (bx + 1, by + 1) share its four blocks.
    void Decode(int width, int height, int destWidth, int destHeight, uint8_t* destination)
    {
        const int64_t columns = std::min(width, destWidth);
        const int64_t rows = std::min(height, destHeight);
        const size_t stride = static_cast<size_t>(destWidth) * 4;
        const int halfWidth = m_BlockWidth / 2;
        for (int64_t top = -2; top < rows; top += 4)
            for (int64_t left = -halfWidth; left < columns; left += m_BlockWidth)
            {
                LoadNeighbourhood(WrapColumn((left + halfWidth) / m_BlockWidth - 1), WrapRow((top + 2) / 4 - 1));
                for (int dy = 0; dy < 4; ++dy)
                {
                    const int64_t y = top + dy;
                    if (y < 0 || y >= rows)
                        continue;
                    for (int dx = 0; dx < m_BlockWidth; ++dx)
                    {
                        const int64_t x = left + dx;
                        if (x < 0 || x >= columns)
                            continue;
                        DecodePixel(dx, dy, destination + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4);
                    }
                }
            }
    }

private:
    int WrapColumn(int64_t bx) const { return static_cast<int>(((bx % m_GridWidth) + m_GridWidth) % m_GridWidth); }

    int WrapRow(int64_t by) const { return static_cast<int>(((by % m_GridHeight) + m_GridHeight) % m_GridHeight); }

    // Blocks are in Morton order: y in the lower bit of each pair over the smaller dimension's bits, the
    // larger dimension's remaining bits above them.
    // Byte offset of block (bx, by), or -1 past the data.
    int64_t BlockOffset(int bx, int by) const
    {
        const uint32_t smaller = static_cast<uint32_t>(std::min(m_GridWidth, m_GridHeight));
        uint64_t index = 0;
        int shift = 0;
        for (uint32_t bit = 1; bit < smaller; bit <<= 1, ++shift)
        {
            index |= static_cast<uint64_t>((static_cast<uint32_t>(by) & bit) != 0) << (2 * shift);
            index |= static_cast<uint64_t>((static_cast<uint32_t>(bx) & bit) != 0) << (2 * shift + 1);
        }
        const uint32_t rest = static_cast<uint32_t>(m_GridWidth > m_GridHeight ? bx : by) >> shift;
        index |= static_cast<uint64_t>(rest) << (2 * shift);
        // A grid that is not a power of two has Morton positions past its data: such blocks read as zero.
        if (index >= static_cast<uint64_t>(m_GridWidth) * static_cast<uint64_t>(m_GridHeight))
            return -1;
        return static_cast<int64_t>(index * 8);
    }

    PvrtcBlock LoadBlock(int bx, int by) const
    {
        const int64_t offset = BlockOffset(bx, by);
        if (offset < 0)
            return {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, false};
        const uint32_t color = LoadPvrtcWord(m_Source + offset + 4);
        return {UnpackPvrtcColorA(color), UnpackPvrtcColorB(color), LoadPvrtcWord(m_Source + offset), (color & 1) != 0};
    }

    // Weights (eighths of colour B) of a block's pixels, row-major over its 8 or 4 columns, into the
    // neighbourhood window at (originX, originY). The 2 bpp interpolated mode stores values only where
    // (x ^ y) is even; the others are marked -1 and filled once the window is whole.
    void UnpackModulation(const PvrtcBlock& block, int slot, int originX, int originY)
    {
        uint32_t modulation = block.modulation;
        m_Fill[slot] = PvrtcFill::kFourNeighbours;
        if (m_TwoBpp && block.modeFlag && (modulation & 1))
        {
            // Bit 0 (and then bit 20) chose the fill; their values take the neighbouring bit instead.
            m_Fill[slot] = (modulation & (1u << 20)) != 0 ? PvrtcFill::kVertical : PvrtcFill::kHorizontal;
            modulation = (modulation & ~(1u << 20)) | (modulation >> 1 & (1u << 20));
        }
        if (m_TwoBpp && block.modeFlag)
            modulation = (modulation & ~1u) | (modulation >> 1 & 1u);
        for (int ly = 0; ly < 4; ++ly)
            for (int lx = 0; lx < m_BlockWidth; ++lx)
            {
                int8_t weight = 0;
                bool punch = false;
                if (!m_TwoBpp)
                {
                    const uint32_t value = modulation >> (2 * (ly * 4 + lx)) & 3;
                    weight =
                        static_cast<int8_t>(block.modeFlag ? kPvrtcPunchThroughWeights[value] : kPvrtcWeights[value]);
                    punch = block.modeFlag && value == 2;
                }
                else if (!block.modeFlag)
                    weight = static_cast<int8_t>((modulation >> (ly * 8 + lx) & 1) != 0 ? 8 : 0);
                else if (((lx ^ ly) & 1) == 0)
                    weight = static_cast<int8_t>(kPvrtcWeights[modulation >> (2 * (ly * 4 + lx / 2)) & 3]);
                else
                    weight = -1;
                m_Weights[originY + ly][originX + lx] = weight;
                m_Punch[originY + ly][originX + lx] = punch;
            }
    }

    // The four blocks whose centres surround a pixel, unpacked again only when a pixel falls into another
    // 2 × 2 neighbourhood. A pixel's own block and its four neighbouring pixels all lie inside the window.
    void LoadNeighbourhood(int bx, int by)
    {
        if (m_HaveNeighbourhood && bx == m_NeighbourhoodX && by == m_NeighbourhoodY)
            return;
        const int columns[2] = {bx, WrapColumn(int64_t{bx} + 1)};
        const int rows[2] = {by, WrapRow(int64_t{by} + 1)};
        for (int slot = 0; slot < 4; ++slot)
        {
            const PvrtcBlock block = LoadBlock(columns[slot & 1], rows[slot >> 1]);
            const PvrtcColor* colors[2] = {&block.colorA, &block.colorB};
            for (int image = 0; image < 2; ++image)
            {
                m_Colors[image][0][slot] = colors[image]->r;
                m_Colors[image][1][slot] = colors[image]->g;
                m_Colors[image][2][slot] = colors[image]->b;
                m_Colors[image][3][slot] = colors[image]->a;
            }
            UnpackModulation(block, slot, (slot & 1) * m_BlockWidth, (slot >> 1) * 4);
        }
        m_NeighbourhoodX = bx, m_NeighbourhoodY = by, m_HaveNeighbourhood = true;
    }

    // Weight of the window pixel (wx, wy), filling an interpolated one from its neighbours.
    int Weight(int wx, int wy) const
    {
        const int stored = m_Weights[wy][wx];
        if (stored >= 0)
            return stored;
        const int horizontal = m_Weights[wy][wx - 1] + m_Weights[wy][wx + 1];
        const int vertical = m_Weights[wy - 1][wx] + m_Weights[wy + 1][wx];
        switch (m_Fill[(wy / 4) * 2 + wx / m_BlockWidth])
        {
        case PvrtcFill::kHorizontal:
            return (horizontal + 1) / 2;
        case PvrtcFill::kVertical:
            return (vertical + 1) / 2;
        case PvrtcFill::kFourNeighbours:
            break;
        }
        return (horizontal + vertical + 2) / 4;
    }

    // Pixel (dx, dy) from the centre of the neighbourhood's top-left block.
    void DecodePixel(int dx, int dy, uint8_t* out) const
    {
        // Bilinear shares of the four centres, summing to 16 (4 bpp) or 32 (2 bpp).
        const int share[4] = {(m_BlockWidth - dx) * (4 - dy), dx * (4 - dy), (m_BlockWidth - dx) * dy, dx * dy};
        const int wx = m_BlockWidth / 2 + dx, wy = 2 + dy;
        const int weight = Weight(wx, wy);
        for (int c = 0; c < 4; ++c)
        {
            int upscaled[2];
            for (int image = 0; image < 2; ++image)
            {
                const int* v = m_Colors[image][c];
                const int sum = v[0] * share[0] + v[1] * share[1] + v[2] * share[2] + v[3] * share[3];
                // Widened to 8 bits by repeating the top bits of the 5-bit (4-bit alpha) value.
                if (c == 3)
                    upscaled[image] = m_TwoBpp ? (sum >> 5) + (sum >> 1) : (sum >> 4) + sum;
                else
                    upscaled[image] = m_TwoBpp ? (sum >> 7) + (sum >> 2) : (sum >> 6) + (sum >> 1);
            }
            out[c] = static_cast<uint8_t>((upscaled[0] * (8 - weight) + upscaled[1] * weight) >> 3);
        }
        if (m_Punch[wy][wx])
            out[3] = 0;
    }

    const uint8_t* m_Source;
    bool m_TwoBpp;
    int m_BlockWidth, m_GridWidth, m_GridHeight;
    // Colours of the neighbourhood's blocks: [A or B][channel][block: top-left, top-right, bottom-left,
    // bottom-right].
    int m_Colors[2][4][4] = {};
    // Modulation of the neighbourhood's 2 × 2 blocks, 16 × 8 pixels at most.
    int8_t m_Weights[8][16] = {};
    bool m_Punch[8][16] = {};
    PvrtcFill m_Fill[4] = {};
    int m_NeighbourhoodX = 0, m_NeighbourhoodY = 0;
    bool m_HaveNeighbourhood = false;
};
} // namespace

void DecompressPVRTCLevel(bool twoBitsPerPixel, int width, int height, const uint8_t* source, int destWidth,
                          int destHeight, uint8_t* destination)
{
    if (width < 1 || height < 1 || destWidth < 1 || destHeight < 1)
        return;
    PvrtcLevel(source, twoBitsPerPixel, width, height).Decode(width, height, destWidth, destHeight, destination);
}
