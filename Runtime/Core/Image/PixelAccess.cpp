/*
 * Converts between raw pixel bytes of many texture formats and colours, for single pixels,
 * filtered samples and rectangles. Uncompressed formats are addressed directly by a packed-row
 * byte offset, while ETC, ETC2 and ASTC levels go through a temporary RGBA32 region that covers
 * the whole blocks around the requested pixels. The two rectangle reads share one template and
 * differ only in the colour type they store, and the bilinear sampler builds on the rectangle and
 * single-pixel reads. PVRTC levels are decoded as a whole, and so are readable here only as a
 * full-level rectangle. Failures are signalled by a false result or opaque white, in many cases
 * with a logged error as well.
 */
#include "Runtime/Core/Image/PixelAccess.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/PixelKernels.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/HalfConversion.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr const char* kPixelWriteFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
constexpr const char* kPixelReadFormatMessage = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, "
                                                "RGB24, Alpha8, RGBAFloat, RGBAHalf or one of supported compressed "
                                                "formats.";
constexpr const char* kPixelBlockSizeMessage = "Width and height must be positive";

// Result of the reads that return a colour by value when they cannot deliver a pixel, since they
// have no separate failure flag.
const ColorRGBAf kPixelAccessWhite(1.0f, 1.0f, 1.0f, 1.0f);

// v clamped to 0..1, scaled to 0..maximum and rounded; NaN reads as 0.
uint32_t QuantizePixelChannel(float v, int maximum)
{
    // Written as a negated comparison because comparisons with NaN are false; testing v <= 0
    // instead would let NaN through to the integer conversion, which is undefined for it.
    if (!(v > 0.0f))
        return 0;
    // Adding 0.5 before truncating rounds to nearest: with maximum 255, v = 0.5 gives 127.5 + 0.5
    // = 128. At v = 1 the sum is 255.5, which still truncates to 255, so the result never exceeds
    // the maximum.
    return static_cast<uint32_t>(std::min(v, 1.0f) * static_cast<float>(maximum) + 0.5f);
}

uint8_t Quantize8(float v)
{
    return static_cast<uint8_t>(QuantizePixelChannel(v, 255));
}

void StoreU16(uint8_t* pixel, uint32_t value)
{
    const uint16_t word = static_cast<uint16_t>(value);
    // Copied rather than written through a uint16_t pointer, so the pixel address needs no
    // alignment. The word is stored in the byte order of the host, which LoadU16 reads back the
    // same way.
    std::memcpy(pixel, &word, 2);
}

uint16_t LoadU16(const uint8_t* pixel)
{
    uint16_t word;
    std::memcpy(&word, pixel, 2);
    return word;
}

void StoreFloats(uint8_t* pixel, std::initializer_list<float> values)
{
    // An initializer_list is backed by a contiguous array, so one copy stores the channels in the
    // order listed.
    std::memcpy(pixel, values.begin(), values.size() * sizeof(float));
}

void StoreHalves(uint8_t* pixel, std::initializer_list<float> values)
{
    for (const float v : values)
    {
        StoreU16(pixel, FloatToHalf(v));
        pixel += 2;
    }
}

float LoadFloat(const uint8_t* pixel, int index)
{
    float v;
    // The index counts channels, not bytes: index 2 starts at byte 8.
    std::memcpy(&v, pixel + index * 4, 4);
    return v;
}

float LoadHalf(const uint8_t* pixel, int index)
{
    return HalfToFloat(LoadU16(pixel + index * 2));
}

// The decoders behind single-pixel and rectangle reads of compressed levels.
bool IsRegionDecodedFormat(int format)
{
    // PVRTC is kept out because its pixels blend the colours of neighbouring blocks, so a few
    // blocks cut from the level do not determine their own pixels.
    return format == kTexFormatETC_RGB4 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 ||
           format == kTexFormatETC2_RGBA8 || GetASTCBlockEdge(format) != 0;
}

bool IsPVRTCFormat(int format)
{
    // Relies on the PVRTC constants being numbered in one run from RGB2 to RGBA4; a format
    // inserted between them would be taken for PVRTC.
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}

// Clamp: 0..size-1 (0 below size 1); repeat: x mod size into 0..size-1 (0 for size 0).
int WrapPixelCoordinate(int v, int size, bool clamp)
{
    // Must come first: the repeat path would divide by zero, and std::clamp requires its lower
    // bound not to exceed its upper one.
    if (size < 1)
        return 0;
    if (clamp)
        return std::clamp(v, 0, size - 1);
    // The remainder takes the sign of v, so negative results are shifted up once: for size 4, -1
    // gives -1 and then 3, while -4 gives 0 and stays.
    const int wrapped = v % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

// Reports the last of the failing bounds messages, as formatted one after another; true when inside.
bool CheckPixelRectangle(int x, int y, int blockWidth, int blockHeight, int width, int height)
{
    // One buffer serves the four checks, each failure overwriting the text before it, so a single
    // error is logged however many edges are crossed.
    char message[255];
    bool inside = true;
    if (x < 0)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x), inside = false;
    if (y < 0)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y), inside = false;
    // Summed in 64 bits so that a large x plus blockWidth cannot overflow and pass as small.
    // Ending exactly on the edge is allowed: x = 6 with blockWidth 2 fits a width of 8.
    if (int64_t{x} + blockWidth > width)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth,
                      width),
            inside = false;
    if (int64_t{y} + blockHeight > height)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight,
                      height),
            inside = false;
    if (!inside)
        ErrorString(message);
    return inside;
}

size_t PixelOffset(int x, int y, int width, int format)
{
    // Assumes rows packed without padding and coordinates that are not negative, as the conversion
    // to size_t would turn a negative one into a huge offset. Pixel (3, 2) of an RGBA32 level 8
    // wide is at (2 * 8 + 3) * 4 = 76.
    const size_t bytes = static_cast<size_t>(GetBytesPerPixelOfFormat(format));
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * bytes;
}

// Reads a rectangle of a compressed level through its decoded region; `store` takes the RGBA32 bytes.
template <typename Store>
bool ReadDecodedBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                      int blockHeight, Store store)
{
    // Owns the decoded pixels until this function returns, so `store` has to copy the bytes it is
    // handed, not keep the pointer. Its index is row-major within the rectangle, whereas GetPixel
    // takes coordinates of the level.
    DecompressedImageRegion region;
    if (!DecompressImageRegion(data, width, height, format, x, y, blockWidth, blockHeight, region))
        return false;
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
            store(static_cast<size_t>(row) * static_cast<size_t>(blockWidth) + static_cast<size_t>(column),
                  region.GetPixel(x + column, y + row));
    return true;
}

bool IsBlockReadUncompressedFormat(int format)
{
    // Narrower than what ReadPixelAsColor understands: ARGB4444, BGR24 or RFloat, for example, can
    // be read one pixel at a time but not as a rectangle.
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        return true;
    default:
        return false;
    }
}

// The shared steps of the two rectangle reads.
template <typename ReadPixel, typename StoreDecoded>
bool GetPixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                   int blockHeight, ReadPixel readPixel, StoreDecoded storeDecoded)
{
    // The checks run before the first store, so a failed call leaves the caller's array untouched.
    // Of several problems only the first one found is reported.
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString(kPixelBlockSizeMessage);
        return false;
    }
    if (!CheckPixelRectangle(x, y, blockWidth, blockHeight, width, height))
        return false;
    // PVRTC passes only when the rectangle is the complete level; a smaller one falls through to
    // the format check below and is refused as unsupported.
    const bool wholeLevel = x == 0 && y == 0 && blockWidth == width && blockHeight == height;
    if (IsRegionDecodedFormat(format) || (IsPVRTCFormat(format) && wholeLevel))
        return ReadDecodedBlock(data, width, height, format, x, y, blockWidth, blockHeight, storeDecoded);
    if (!IsBlockReadUncompressedFormat(format))
    {
        ErrorString(kPixelReadFormatMessage);
        return false;
    }
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
            readPixel(static_cast<size_t>(row) * static_cast<size_t>(blockWidth) + static_cast<size_t>(column),
                      data + PixelOffset(x + column, y + row, width, format));
    return true;
}
} // namespace

void WritePixelFromColor(uint8_t* pixel, const ColorRGBAf& c, int format)
{
    // In the byte formats the first-named channel goes to the lowest address; in the 16-bit packed
    // ones it takes the highest bits. Opaque red in ARGB4444 is 15 << 12 | 15 << 8 = 0xFF00.
    // Channels the format lacks are dropped.
    switch (format)
    {
    case kTexFormatAlpha8:
        pixel[0] = Quantize8(c.a);
        return;
    case kTexFormatARGB4444:
        StoreU16(pixel, QuantizePixelChannel(c.a, 15) << 12 | QuantizePixelChannel(c.r, 15) << 8 |
                            QuantizePixelChannel(c.g, 15) << 4 | QuantizePixelChannel(c.b, 15));
        return;
    case kTexFormatRGBA4444:
        StoreU16(pixel, QuantizePixelChannel(c.r, 15) << 12 | QuantizePixelChannel(c.g, 15) << 8 |
                            QuantizePixelChannel(c.b, 15) << 4 | QuantizePixelChannel(c.a, 15));
        return;
    case kTexFormatRGB565:
        StoreU16(pixel, QuantizePixelChannel(c.r, 31) << 11 | QuantizePixelChannel(c.g, 63) << 5 |
                            QuantizePixelChannel(c.b, 31));
        return;
    case kTexFormatRGB24:
        pixel[0] = Quantize8(c.r), pixel[1] = Quantize8(c.g), pixel[2] = Quantize8(c.b);
        return;
    case kTexFormatRGBA32:
        pixel[0] = Quantize8(c.r), pixel[1] = Quantize8(c.g), pixel[2] = Quantize8(c.b), pixel[3] = Quantize8(c.a);
        return;
    case kTexFormatARGB32:
        pixel[0] = Quantize8(c.a), pixel[1] = Quantize8(c.r), pixel[2] = Quantize8(c.g), pixel[3] = Quantize8(c.b);
        return;
    case kTexFormatBGR24:
        pixel[0] = Quantize8(c.b), pixel[1] = Quantize8(c.g), pixel[2] = Quantize8(c.r);
        return;
    case kTexFormatBGRA32:
        pixel[0] = Quantize8(c.b), pixel[1] = Quantize8(c.g), pixel[2] = Quantize8(c.r), pixel[3] = Quantize8(c.a);
        return;
    case kTexFormatABGR32:
        pixel[0] = Quantize8(c.a), pixel[1] = Quantize8(c.b), pixel[2] = Quantize8(c.g), pixel[3] = Quantize8(c.r);
        return;
    case kTexFormatRHalf:
        // The half and float formats skip quantizing, so values below 0 or above 1 are not clamped
        // to that range.
        StoreHalves(pixel, {c.r});
        return;
    case kTexFormatRGHalf:
        StoreHalves(pixel, {c.r, c.g});
        return;
    case kTexFormatRGBAHalf:
        StoreHalves(pixel, {c.r, c.g, c.b, c.a});
        return;
    case kTexFormatRFloat:
        StoreFloats(pixel, {c.r});
        return;
    case kTexFormatRGFloat:
        StoreFloats(pixel, {c.r, c.g});
        return;
    case kTexFormatRGBFloat:
        StoreFloats(pixel, {c.r, c.g, c.b});
        return;
    case kTexFormatRGBAFloat:
        StoreFloats(pixel, {c.r, c.g, c.b, c.a});
        return;
    case kTexFormatARGBFloat:
        StoreFloats(pixel, {c.a, c.r, c.g, c.b});
        return;
    default:
        // The destination bytes stay as they were when the format is not handled.
        ErrorString(kPixelWriteFormatMessage);
        return;
    }
}

ColorRGBAf ReadPixelAsColor(const uint8_t* pixel, int format)
{
    const auto byte = [pixel](int i) { return static_cast<float>(pixel[i]) / 255.0f; };
    switch (format)
    {
    case kTexFormatAlpha8:
        // Only alpha is stored, so the colour reads as white. WritePixelFromColor ignores red,
        // green and blue here, which means a colour does not survive a write and a read.
        return ColorRGBAf(1.0f, 1.0f, 1.0f, byte(0));
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
    {
        const uint16_t v = LoadU16(pixel);
        // Dividing by 15 rather than 16 makes the full value 15 read as exactly 1.
        const auto nibble = [v](int shift) { return static_cast<float>(v >> shift & 15) / 15.0f; };
        return format == kTexFormatARGB4444 ? ColorRGBAf(nibble(8), nibble(4), nibble(0), nibble(12))
                                            : ColorRGBAf(nibble(12), nibble(8), nibble(4), nibble(0));
    }
    case kTexFormatRGB565:
    {
        const uint16_t v = LoadU16(pixel);
        return ColorRGBAf(static_cast<float>(v >> 11) / 31.0f, static_cast<float>(v >> 5 & 63) / 63.0f,
                          static_cast<float>(v & 31) / 31.0f, 1.0f);
    }
    case kTexFormatRGB24:
        return ColorRGBAf(byte(0), byte(1), byte(2), 1.0f);
    case kTexFormatRGBA32:
        return ColorRGBAf(byte(0), byte(1), byte(2), byte(3));
    case kTexFormatARGB32:
        return ColorRGBAf(byte(1), byte(2), byte(3), byte(0));
    case kTexFormatBGR24:
        return ColorRGBAf(byte(2), byte(1), byte(0), 1.0f);
    case kTexFormatBGRA32:
        return ColorRGBAf(byte(2), byte(1), byte(0), byte(3));
    case kTexFormatRHalf:
        // Channels the format does not hold read as 1, green and blue included, so a
        // single-channel texture gives (r, 1, 1, 1) and not a grey or a pure red.
        return ColorRGBAf(LoadHalf(pixel, 0), 1.0f, 1.0f, 1.0f);
    case kTexFormatRGHalf:
        return ColorRGBAf(LoadHalf(pixel, 0), LoadHalf(pixel, 1), 1.0f, 1.0f);
    case kTexFormatRGBAHalf:
        return ColorRGBAf(LoadHalf(pixel, 0), LoadHalf(pixel, 1), LoadHalf(pixel, 2), LoadHalf(pixel, 3));
    case kTexFormatRFloat:
        return ColorRGBAf(LoadFloat(pixel, 0), 1.0f, 1.0f, 1.0f);
    case kTexFormatRGFloat:
        return ColorRGBAf(LoadFloat(pixel, 0), LoadFloat(pixel, 1), 1.0f, 1.0f);
    case kTexFormatRGBFloat:
        return ColorRGBAf(LoadFloat(pixel, 0), LoadFloat(pixel, 1), LoadFloat(pixel, 2), 1.0f);
    case kTexFormatRGBAFloat:
        return ColorRGBAf(LoadFloat(pixel, 0), LoadFloat(pixel, 1), LoadFloat(pixel, 2), LoadFloat(pixel, 3));
    case kTexFormatARGBFloat:
        return ColorRGBAf(LoadFloat(pixel, 1), LoadFloat(pixel, 2), LoadFloat(pixel, 3), LoadFloat(pixel, 0));
    default:
        ErrorString(kPixelReadFormatMessage);
        return kPixelAccessWhite;
    }
}

ColorRGBA32 ReadPixelAsColor32(const uint8_t* pixel, int format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return ColorRGBA32(255, 255, 255, pixel[0]);
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
    {
        const uint16_t v = LoadU16(pixel);
        // Multiplying by 17 repeats the nibble in both halves of the byte and so spans the full
        // range: 8 becomes 136 (0x88) and 15 becomes 255.
        const auto nibble = [v](int shift) { return static_cast<uint8_t>((v >> shift & 15) * 17); };
        return format == kTexFormatARGB4444 ? ColorRGBA32(nibble(8), nibble(4), nibble(0), nibble(12))
                                            : ColorRGBA32(nibble(12), nibble(8), nibble(4), nibble(0));
    }
    case kTexFormatRGB565:
    {
        const uint32_t v = LoadU16(pixel);
        const uint32_t r = v >> 11, g = v >> 5 & 63, b = v & 31;
        // The top bits are repeated in the freed low bits so that full values reach 255: r = 31
        // gives 248 | 7 = 255, and r = 16 gives 128 | 4 = 132. A plain shift would stop at 248, or
        // at 252 for green.
        return ColorRGBA32(static_cast<uint8_t>(r << 3 | r >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
                           static_cast<uint8_t>(b << 3 | b >> 2), 255);
    }
    case kTexFormatRGB24:
        return ColorRGBA32(pixel[0], pixel[1], pixel[2], 255);
    case kTexFormatRGBA32:
        return ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]);
    case kTexFormatARGB32:
        return ColorRGBA32(pixel[1], pixel[2], pixel[3], pixel[0]);
    case kTexFormatBGR24:
        return ColorRGBA32(pixel[2], pixel[1], pixel[0], 255);
    case kTexFormatBGRA32:
        return ColorRGBA32(pixel[2], pixel[1], pixel[0], pixel[3]);
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBFloat:
    case kTexFormatRGBAFloat:
    case kTexFormatARGBFloat:
        // These formats can hold values outside a byte's range, so they are read as floats first
        // and the ColorRGBA32 constructor does the narrowing.
        return ColorRGBA32(ReadPixelAsColor(pixel, format));
    default:
        ErrorString(kPixelReadFormatMessage);
        return ColorRGBA32(255, 255, 255, 255);
    }
}

void SetImagePixel(ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color)
{
    if (image.GetImageData() == nullptr)
        return;
    // Out-of-range coordinates are not an error here: they are folded into the image by clamping
    // or repeating before an address is formed.
    x = WrapPixelCoordinate(x, image.GetWidth(), clamp);
    y = WrapPixelCoordinate(y, image.GetHeight(), clamp);
    // The row address comes from the image itself instead of PixelOffset, so this write does not
    // assume that rows are packed tightly.
    WritePixelFromColor(image.GetRowPtr(y) + static_cast<size_t>(x) * GetBytesPerPixelOfFormat(image.GetFormat()),
                        color, image.GetFormat());
}

ColorRGBAf GetImagePixel(const uint8_t* data, int width, int height, int format, bool clamp, int x, int y)
{
    x = WrapPixelCoordinate(x, width, clamp);
    y = WrapPixelCoordinate(y, height, clamp);
    if (IsRegionDecodedFormat(format))
    {
        DecompressedImageRegion region;
        // Wrapping yields 0 for an empty level, which is still not a valid pixel, so the size is
        // tested before the data is touched. The decoder expands the complete block around the
        // pixel into a fresh allocation, making repeated calls costly compared with one rectangle
        // read.
        if (width < 1 || height < 1 || !DecompressImageRegion(data, width, height, format, x, y, 1, 1, region))
            return kPixelAccessWhite;
        const uint8_t* p = region.GetPixel(x, y);
        return ColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    }
    // Compressed formats without a region decoder end here. They have to be stopped before the
    // byte offset below, which is meaningful only when pixels are stored individually.
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kPixelReadFormatMessage);
        return kPixelAccessWhite;
    }
    if (width < 1 || height < 1)
        return kPixelAccessWhite;
    return ReadPixelAsColor(data + PixelOffset(x, y, width, format), format);
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, int format, bool clamp, float u, float v)
{
    const bool decoded = IsRegionDecodedFormat(format);
    // Refused once up front; otherwise the four GetImagePixel calls below would each log the same
    // error.
    if (!decoded && IsCompressedTextureFormat(format))
    {
        ErrorString(kPixelReadFormatMessage);
        return kPixelAccessWhite;
    }
    // NaN and infinite positions (also those that overflow once scaled) read the first pixel; positions
    // far outside the level are wrapped or clamped like any other, kept in int range.
    const float scaledX = u * static_cast<float>(width), scaledY = v * static_cast<float>(height);
    const float fx = std::isfinite(scaledX) ? scaledX : 0.0f;
    const float fy = std::isfinite(scaledY) ? scaledY : 0.0f;
    // Floor, not truncation, keeps the fractions within 0..1 for negative positions: -0.25 gives
    // pixel -1 with a fraction of 0.75. Positions carry no half-pixel shift, so u = 0.5 on a width
    // of 4 lands exactly on pixel 2.
    const float floorX = std::floor(fx), floorY = std::floor(fy);
    const float tx = fx - floorX, ty = fy - floorY;
    // Converting a float outside int range is undefined, hence the limit before the cast. One
    // thousand million also leaves room for the + 1 of the neighbouring pixel.
    const int x0 = static_cast<int>(std::clamp(floorX, -1.0e9f, 1.0e9f));
    const int y0 = static_cast<int>(std::clamp(floorY, -1.0e9f, 1.0e9f));
    ColorRGBAf c[4];
    // True only when the 2 × 2 square needs no wrapping or clamping, because the rectangle read
    // rejects anything beyond the level's edges.
    const bool inside = x0 >= 0 && y0 >= 0 && int64_t{x0} + 1 < width && int64_t{y0} + 1 < height;
    // A compressed level then decodes the four pixels in one go. Otherwise, or if that read fails,
    // they are fetched singly and each is wrapped on its own: in repeat mode the right neighbour
    // of the last column is column 0. Bit 0 of i steps in x and bit 1 in y, matching the
    // rectangle's row-major order.
    if (!(decoded && inside && GetImagePixelBlock(data, width, height, format, x0, y0, 2, 2, c)))
        for (int i = 0; i < 4; ++i)
            c[i] = GetImagePixel(data, width, height, format, clamp, x0 + (i & 1), y0 + (i >> 1));
    // Blends along x within the upper and lower pairs, then along y. The four weights sum to 1:
    // fractions 0.25 and 0.5 give 0.375, 0.125, 0.375 and 0.125.
    const auto mix = [tx, ty](float c00, float c10, float c01, float c11)
    { return (c00 * (1.0f - tx) + c10 * tx) * (1.0f - ty) + (c01 * (1.0f - tx) + c11 * tx) * ty; };
    return ColorRGBAf(mix(c[0].r, c[1].r, c[2].r, c[3].r), mix(c[0].g, c[1].g, c[2].g, c[3].g),
                      mix(c[0].b, c[1].b, c[2].b, c[3].b), mix(c[0].a, c[1].a, c[2].a, c[3].a));
}

bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* colors)
{
    // `colors` must have room for blockWidth * blockHeight entries; there is no length argument to
    // check it against. The lambdas may capture by reference because they run only during this
    // call.
    return GetPixelBlock(
        data, width, height, format, x, y, blockWidth, blockHeight,
        [&](size_t i, const uint8_t* pixel) { colors[i] = ReadPixelAsColor(pixel, format); },
        [&](size_t i, const uint8_t* p)
        { colors[i] = ColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f); });
}

bool GetImagePixelBlock32(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                          int blockHeight, ColorRGBA32* colors)
{
    // Decoded bytes are stored as they are, avoiding a trip through floats and back.
    return GetPixelBlock(
        data, width, height, format, x, y, blockWidth, blockHeight,
        [&](size_t i, const uint8_t* pixel) { colors[i] = ReadPixelAsColor32(pixel, format); },
        [&](size_t i, const uint8_t* p) { colors[i] = ColorRGBA32(p[0], p[1], p[2], p[3]); });
}

bool SetImagePixelBlock(uint8_t* data, int width, int height, int format, int x, int y, int blockWidth, int blockHeight,
                        int arrayLength, const ColorRGBAf* colors)
{
    // The tests down to the format switch finish before the first write, so a rejected call
    // changes nothing in the level.
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kPixelWriteFormatMessage);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString(kPixelBlockSizeMessage);
        return false;
    }
    // Multiplied in 64 bits: 65536 * 65536 would overflow int. A longer array is accepted and its
    // surplus ignored.
    if (int64_t{arrayLength} < int64_t{blockWidth} * blockHeight)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || int64_t{x} + blockWidth > width || int64_t{y} + blockHeight > height)
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    // Accepts fewer formats than WritePixelFromColor, which also handles ARGB4444, BGRA32 and
    // RGBFloat among others. Settling it here means an unsupported format is reported once rather
    // than for each pixel.
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat:
        break;
    default:
        ErrorString(kPixelWriteFormatMessage);
        return false;
    }
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
            WritePixelFromColor(
                data + PixelOffset(x + column, y + row, width, format),
                colors[static_cast<size_t>(row) * static_cast<size_t>(blockWidth) + static_cast<size_t>(column)],
                format);
    return true;
}

DecompressedImageRegion::~DecompressedImageRegion()
{
    // The region is the sole owner of its buffer, so pointers obtained from GetPixel become
    // invalid here, or earlier if the region is reused for another decode.
    VANTO_FREE(kMemTempAlloc, m_Pixels);
}

const uint8_t* DecompressedImageRegion::GetPixel(int x, int y) const
{
    // Takes level coordinates and subtracts the region's origin; the pixel must lie inside the
    // decoded area, as nothing is checked. With origin (8, 4) and a region 12 wide, pixel (9, 5)
    // is at (1 * 12 + 1) * 4 = 52.
    return m_Pixels + ((static_cast<size_t>(y - m_OriginY) * static_cast<size_t>(m_RegionWidth) +
                        static_cast<size_t>(x - m_OriginX)) *
                       4);
}

bool DecompressImageRegion(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                           int blockHeight, DecompressedImageRegion& region)
{
    // Lets a region be reused. The pointer is cleared before any early return, as the destructor
    // would otherwise free the old buffer a second time.
    VANTO_FREE(kMemTempAlloc, region.m_Pixels);
    region.m_Pixels = nullptr;
    if (width < 1 || height < 1 || blockWidth < 1 || blockHeight < 1)
        return false;
    if (IsPVRTCFormat(format))
    {
        uint8_t* pixels = static_cast<uint8_t*>(
            VANTO_MALLOC_NULL(kMemTempAlloc, static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 16));
        if (pixels == nullptr)
            return false;
        DecompressTextureLevel(format, kTexFormatRGBA32, width, height, data, width, height, pixels);
        region.m_Pixels = pixels;
        // The buffer holds the entire level whatever rectangle was asked for, so a zero origin and
        // the full width make GetPixel's offsets match level coordinates.
        region.m_OriginX = 0, region.m_OriginY = 0, region.m_RegionWidth = width, region.m_BlockEdge = 1;
        return true;
    }
    if (!IsRegionDecodedFormat(format))
        return false;
    // Whole blocks of the format's real edge: an ASTC block cannot be decoded from inside.
    const int astcEdge = GetASTCBlockEdge(format);
    const int edge = astcEdge != 0 ? astcEdge : GetTextureFormatBlockSize(format);
    // Expands the rectangle outwards to block boundaries, for coordinates that are not negative.
    // With edge 4, x = 5 and blockWidth = 6, the origin is 4 and the width (1 + 6 + 3) / 4 * 4 =
    // 8, so columns 4 to 11 cover the wanted 5 to 10.
    const int64_t originX = x - x % edge, originY = y - y % edge;
    const int64_t regionWidth = (x % edge + int64_t{blockWidth} + edge - 1) / edge * edge;
    const int64_t regionHeight = (y % edge + int64_t{blockHeight} + edge - 1) / edge * edge;
    // The level's data are whole blocks, row after row of ceil(width / edge) blocks.
    const size_t blockBytes = format == kTexFormatETC2_RGBA8 || astcEdge != 0 ? 16 : 8;
    // Rounds up, since a partly used last block is still stored: width 10 with edge 4 makes 3
    // blocks. Testing the remainder avoids the overflow that adding edge - 1 to a very large width
    // could cause.
    const size_t blocksPerRow = static_cast<size_t>(width / edge + (width % edge > 0 ? 1 : 0));
    // Sized by whole blocks, so it may reach past the level's right and bottom edges; the extra
    // pixels are the unused part of the last blocks.
    uint8_t* pixels = static_cast<uint8_t*>(
        VANTO_MALLOC_NULL(kMemTempAlloc, static_cast<size_t>(regionWidth) * static_cast<size_t>(regionHeight) * 4, 16));
    if (pixels == nullptr)
        return false;
    const int regionColumns = static_cast<int>(regionWidth);
    // Goes one block row at a time because the region's blocks are adjacent in the data only
    // within a row. Each strip is handed to the decoder as if it were a small level of its own,
    // regionColumns wide and one block high.
    for (int64_t row = 0; row < regionHeight / edge; ++row)
    {
        const size_t blockRow = static_cast<size_t>(originY / edge + row);
        // Skips the block rows above and the blocks to the left. With 3 blocks per row, 8-byte
        // blocks, edge 4 and origin (4, 4), the first strip starts at (1 * 3 + 1) * 8 = 32.
        const uint8_t* source = data + (blockRow * blocksPerRow + static_cast<size_t>(originX / edge)) * blockBytes;
        uint8_t* destination =
            pixels + static_cast<size_t>(row) * static_cast<size_t>(edge) * static_cast<size_t>(regionWidth) * 4;
        // A strip that fails to decode becomes transparent black instead of leaving uninitialised
        // memory, and the call as a whole still succeeds.
        if (!DecompressTextureLevel(format, kTexFormatRGBA32, regionColumns, edge, source, regionColumns, edge,
                                    destination))
            std::memset(destination, 0, static_cast<size_t>(edge) * static_cast<size_t>(regionWidth) * 4);
    }
    // Handed over together with its origin and width, which GetPixel needs to interpret the
    // buffer; the failed allocation above returns with the region still empty.
    region.m_Pixels = pixels;
    region.m_OriginX = static_cast<int>(originX), region.m_OriginY = static_cast<int>(originY);
    region.m_RegionWidth = regionColumns, region.m_BlockEdge = edge;
    return true;
}
