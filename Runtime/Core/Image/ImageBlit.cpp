/*
 * Copies, converts, scales and clears pixels through image views, and builds mip chains in place.
 * BlitImageImpl sends modes 0 to 2 to ConvertImage and the resampling mode to Resample.
 * ConvertImage picks row copying, row conversion, fixed-point integer scaling or float blending
 * from the two formats and sizes. Resample filters in one working format and uses ConvertImage to
 * get into and out of it, while CreateMipMap uses ConvertImage for its halving. The blits keep no
 * state between calls, and a combination they do not support leaves the destination as it was.
 */
#include "Runtime/Core/Image/ImageBlit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/PixelKernels.h"
#include "Runtime/Core/Image/ResizeImage.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"

namespace
{
// Rows are copied one at a time because the views can have different strides, as when one is a
// window clipped from a wider image. The caller passes the overlap of both sizes, so neither view
// is overrun.
void CopyRows(const ImageReference& source, ImageReference& destination, int width, int height)
{
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(GetBytesPerPixelOfFormat(source.GetFormat()));
    for (int row = 0; row < height; ++row)
        std::memcpy(destination.GetRowPtr(row), source.GetRowPtr(row), bytes);
}

// Converts `height` rows of `width` pixels: integer pairs through ARGB32 bytes, anything with a float or
// half side through RGBA floats.
void ConvertRows(const ImageReference& source, ImageReference& destination, int width, int height)
{
    const int from = source.GetFormat();
    const int to = destination.GetFormat();
    if (!HasPixelKernels(from) || !HasPixelKernels(to))
        return;
    // One float or half side is enough to choose the float path: going through 8-bit ARGB32 would
    // clamp values outside 0 to 1 and drop their precision.
    const bool floatPath = IsFloatKernelFormat(from) || IsFloatKernelFormat(to);
    if (!floatPath)
    {
        std::vector<ARGB32Pixel> row(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y)
        {
            ReadRowARGB32(from, source.GetRowPtr(y), row.data(), width);
            WriteRowARGB32(to, row.data(), destination.GetRowPtr(y), width);
        }
        return;
    }
    std::vector<ColorRGBAf> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y)
    {
        ReadRowFloat(from, source.GetRowPtr(y), row.data(), width);
        WriteRowFloat(to, row.data(), destination.GetRowPtr(y), width);
    }
}
} // namespace

namespace
{
constexpr uint32_t kFixedOne = 65536;

// Where sampling starts on one axis and how far it moves per destination pixel, in 16.16 source
// pixels: the high 16 bits give the source index, the low 16 the blend fraction.
struct AxisSteps
{
    uint32_t start;
    uint32_t step;
};

AxisSteps StepsFor(int source, int destination, int mode)
{
    const uint64_t src = static_cast<uint64_t>(source);
    const uint64_t dst = static_cast<uint64_t>(destination);
    if (mode == kImageBlitPoint)
    {
        // Starting half a step in samples under the centre of each destination pixel. For 4 to 2
        // the step is 131072 and the start 65536, which gives columns 1 and 3; for 2 to 4 the
        // columns are 0, 0, 1, 1. The last position stays below the source size, so PointRow needs
        // no clamp.
        const uint64_t step = src * kFixedOne / dst;
        return {static_cast<uint32_t>(step / 2), static_cast<uint32_t>(step)};
    }
    // Shrinking 4 to 2 gives step 131072 and start 32768, that is 0.5 and 2.5, so each result
    // blends two neighbours equally. The step is at least 65536 here, so the unsigned start cannot
    // go below zero. Equal sizes take the branch after this one and get a step of exactly 65536,
    // or 0 for a single pixel.
    if (dst < src)
    {
        // Pixel centres meet.
        const uint64_t step = src * kFixedOne / dst;
        return {static_cast<uint32_t>(step / 2 - kFixedOne / 2), static_cast<uint32_t>(step)};
    }
    // The end pixels meet.
    return {0, static_cast<uint32_t>((src * kFixedOne - kFixedOne) / (dst > 1 ? dst - 1 : 1))};
}

// The weight bits of the bilinear kernel of an integer format.
int BilinearWeightBits(int format)
{
    // Packed formats blend with coarser weights: RGB565 has 32 levels and the 4444 formats 16,
    // against 256 for the rest.
    switch (format)
    {
    case kTexFormatRGB565:
        return 5;
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
        return 4;
    default:
        return 8;
    }
}

uint32_t LoadPixel(const uint8_t* p, int bytes)
{
    // Pixels of one to three bytes leave the upper bytes of the word at zero, and the copy reads
    // no byte past the pixel and needs no alignment.
    uint32_t word = 0;
    std::memcpy(&word, p, static_cast<size_t>(bytes));
    return word;
}

void PointRow(const uint8_t* row, uint8_t* out, int count, int bytes, uint32_t x, uint32_t step)
{
    for (int i = 0; i < count; ++i, x += step, out += bytes)
        std::memcpy(out, row + static_cast<size_t>(x >> 16) * static_cast<size_t>(bytes), static_cast<size_t>(bytes));
}

// Each channel blended across in both rows, truncated, then blended down, truncated. The pixel right of
// the last column has weight 0: it is read from the last column itself, so no read leaves the row.
void BilinearIntegerRow(int format, const uint8_t* row0, const uint8_t* row1, int sourceWidth, uint8_t* out, int count,
                        uint32_t x, uint32_t step, uint32_t fraction)
{
    const TextureFormatLayout& layout = GetTextureFormatLayout(format);
    const int bytes = layout.bytesPerPixel;
    const int bits = BilinearWeightBits(format);
    const uint32_t n = 1u << bits;
    // Keeps the top bits of the 16-bit fraction. The weight runs from 0 to n - 1, so the first row
    // always keeps a share of at least 1/n.
    const uint32_t fy = fraction >> (16 - bits);
    const TextureChannelLayout* channels[4] = {&layout.alpha, &layout.red, &layout.green, &layout.blue};
    for (int i = 0; i < count; ++i, x += step, out += bytes)
    {
        const int column = static_cast<int>(x >> 16);
        const int next = std::min(column + 1, sourceWidth - 1);
        const uint32_t fx = (x & 0xFFFF) >> (16 - bits);
        const uint32_t p00 = LoadPixel(row0 + column * bytes, bytes);
        const uint32_t p01 = LoadPixel(row0 + next * bytes, bytes);
        const uint32_t p10 = LoadPixel(row1 + column * bytes, bytes);
        const uint32_t p11 = LoadPixel(row1 + next * bytes, bytes);
        uint32_t result = 0;
        for (const TextureChannelLayout* channel : channels)
        {
            if (channel->bitCount == 0)
                continue;
            const auto value = [&](uint32_t pixel) { return (pixel & channel->mask) >> channel->shift; };
            // With 8-bit weights, values 0 and 255 at fx = 85 give (0 × 171 + 255 × 85) / 256 =
            // 84. Dividing after each direction, not once at the end, is what makes the result
            // truncate twice.
            const uint32_t h0 = (value(p00) * (n - fx) + value(p01) * fx) / n;
            const uint32_t h1 = (value(p10) * (n - fx) + value(p11) * fx) / n;
            result |= (((h0 * (n - fy) + h1 * fy) / n) << channel->shift) & channel->mask;
        }
        std::memcpy(out, &result, static_cast<size_t>(bytes));
    }
}

// The working format of an integer scaling blit (see ConvertImage).
int ScalingWorkFormat(int from, int to, int sourceWidth, int destinationWidth, int mode)
{
    // Equal formats need no conversion at all, so source rows are read and destination rows
    // written directly.
    if (from == to)
        return from;
    // Point sampling mixes no pixels, so the choice only decides how many get converted: when
    // narrowing, sample first and convert the fewer destination pixels, otherwise convert the
    // source row and sample from that.
    if (mode == kImageBlitPoint)
        return destinationWidth < sourceWidth ? from : to;
    // The first entry that matches either side wins. Formats with 8 bits per colour channel stand
    // ahead of the packed ones, so RGB565 into RGB24 blends in RGB24 with 256 weight levels
    // instead of 32. The order therefore affects the resulting pixel values.
    static constexpr int kOrder[] = {kTexFormatARGB32,   kTexFormatABGR32, kTexFormatBGRA32, kTexFormatRGBA32,
                                     kTexFormatRGB24,    kTexFormatBGR24,  kTexFormatRGB565, kTexFormatARGB4444,
                                     kTexFormatRGBA4444, kTexFormatAlpha8};
    for (int format : kOrder)
        if (format == from || format == to)
            return format;
    return kTexFormatARGB32;
}

// Converts `count` pixels of one row between integer formats (a copy when they are equal).
void ConvertIntegerRow(int from, const uint8_t* source, int to, uint8_t* destination, int count,
                       std::vector<ARGB32Pixel>& scratch)
{
    if (from == to)
    {
        std::memcpy(destination, source, static_cast<size_t>(count) * GetBytesPerPixelOfFormat(from));
        return;
    }
    // The caller's buffer is shared between rows of source and destination width; a vector keeps
    // its capacity when it shrinks, so it reallocates only for a new largest width.
    scratch.resize(static_cast<size_t>(count) + 1);
    ReadRowARGB32(from, source, scratch.data(), count);
    WriteRowARGB32(to, scratch.data(), destination, count);
}

// Walks the destination rows, fetching the one or two source rows each needs in the working
// format, scaling across and down, then converting the result if the destination has another
// format.
void ScaleInteger(const ImageReference& source, ImageReference& destination, int mode)
{
    const int from = source.GetFormat();
    const int to = destination.GetFormat();
    const int sw = source.GetWidth(), sh = source.GetHeight();
    const int dw = destination.GetWidth(), dh = destination.GetHeight();
    const int work = ScalingWorkFormat(from, to, sw, dw, mode);
    const int workBytes = GetBytesPerPixelOfFormat(work);
    const AxisSteps xs = StepsFor(sw, dw, mode);
    const AxisSteps ys = StepsFor(sh, dh, mode);

    std::vector<ARGB32Pixel> scratch;
    // The two most recent source rows converted into the working format, by source row index.
    std::vector<uint8_t> cached[2] = {std::vector<uint8_t>(static_cast<size_t>(sw) * workBytes),
                                      std::vector<uint8_t>(static_cast<size_t>(sw) * workBytes)};
    // No real row has index -1, so both entries start as misses. Sampling moves down the image, so
    // the lower index is the one to evict: with rows 0 and 1 held, a request for 1 and 2 finds row
    // 1 and overwrites row 0.
    int cachedRow[2] = {-1, -1};
    const auto workRow = [&](int row) -> const uint8_t*
    {
        // Without a conversion the source row is used in place and the cache stays empty.
        if (work == from)
            return source.GetRowPtr(row);
        for (int i = 0; i < 2; ++i)
            if (cachedRow[i] == row)
                return cached[i].data();
        // Replace the entry that is not the other row in use.
        const int slot = cachedRow[0] < cachedRow[1] ? 0 : 1;
        ConvertIntegerRow(from, source.GetRowPtr(row), work, cached[slot].data(), sw, scratch);
        cachedRow[slot] = row;
        return cached[slot].data();
    };
    std::vector<uint8_t> scaled(static_cast<size_t>(dw) * workBytes);
    uint32_t y = ys.start;
    for (int row = 0; row < dh; ++row, y += ys.step)
    {
        // The last source row has none below it, so it is blended with itself, which gives the
        // same value whatever the fraction.
        const int r0 = std::min(static_cast<int>(y >> 16), sh - 1);
        const int r1 = r0 + 1 < sh ? r0 + 1 : r0;
        // Scales straight into the destination when it has the working format; otherwise the row
        // goes through `scaled` and is converted below.
        uint8_t* out = work == to ? destination.GetRowPtr(row) : scaled.data();
        if (mode == kImageBlitPoint)
            PointRow(workRow(r0), out, dw, workBytes, xs.start, xs.step);
        else
        {
            // Both pointers must hold at once. Fetching r1 cannot overwrite r0, since the other
            // entry has a lower index by then, and the cache vectors are never resized.
            const uint8_t* first = workRow(r0);
            const uint8_t* second = workRow(r1);
            BilinearIntegerRow(work, first, second, sw, out, dw, xs.start, xs.step, y & 0xFFFF);
        }
        if (work != to)
            ConvertIntegerRow(work, scaled.data(), to, destination.GetRowPtr(row), dw, scratch);
    }
}

// Truncating narrowing of the bilinear float blit.
uint16_t FloatToHalfTruncated(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = static_cast<int>((bits >> 23) & 0xFF);
    const uint32_t mantissa = bits & 0x7FFFFFu;
    // Infinity keeps its sign and becomes 0x7C00; a NaN stays a NaN because a mantissa bit is set.
    if (exponent == 0xFF)
        return static_cast<uint16_t>(sign | 0x7C00u | (mantissa != 0 ? 0x200u : 0u));
    // Exponent 143 means 65536 and up, beyond the half range. Finite values are held at the
    // largest half, 65504, and do not turn into infinity.
    if (exponent > 142)
        return static_cast<uint16_t>(sign | 0x7BFFu);
    // Normal halves: the exponent bias goes from 127 to 15, and the low 13 mantissa bits are
    // dropped. 1.5 has exponent 127 and mantissa 0x400000, giving 15 << 10 | 0x200 = 0x3E00.
    if (exponent >= 113)
        return static_cast<uint16_t>(sign | static_cast<uint32_t>(exponent - 112) << 10 | mantissa >> 13);
    // Below 2^-24, the smallest half denormal, only a signed zero is left.
    if (exponent < 103)
        return static_cast<uint16_t>(sign);
    // Half denormals count in units of 2^-24, so the implicit leading one is made explicit and
    // shifted down: 2^-15 has exponent 112 and gives 0x800000 >> 14 = 0x200.
    return static_cast<uint16_t>(sign | (mantissa | 0x800000u) >> (126 - exponent));
}

// Bilinear blit between two images of one float or half format, component by component.
void BilinearFloat(const ImageReference& source, ImageReference& destination)
{
    const int format = source.GetFormat();
    const bool half = IsTextureFormatInRange15To17(format);
    const int componentBytes = half ? 2 : 4;
    const int components = GetBytesPerPixelOfFormat(format) / componentBytes;
    const int sw = source.GetWidth(), sh = source.GetHeight();
    const int dw = destination.GetWidth(), dh = destination.GetHeight();
    const AxisSteps xs = StepsFor(sw, dw, kImageBlitBilinear);
    const AxisSteps ys = StepsFor(sh, dh, kImageBlitBilinear);
    // Components are fetched by copy, since a row pointer need not be aligned for them, and halves
    // are widened so that the blend below is the same for both kinds.
    const auto load = [&](const uint8_t* row, int x, int c)
    {
        const uint8_t* p = row + (static_cast<size_t>(x) * components + c) * componentBytes;
        if (half)
        {
            uint16_t h;
            std::memcpy(&h, p, 2);
            return HalfToFloat(h);
        }
        float f;
        std::memcpy(&f, p, 4);
        return f;
    };
    uint32_t y = ys.start;
    for (int row = 0; row < dh; ++row, y += ys.step)
    {
        const int r0 = std::min(static_cast<int>(y >> 16), sh - 1);
        const uint8_t* row0 = source.GetRowPtr(r0);
        const uint8_t* row1 = source.GetRowPtr(r0 + 1 < sh ? r0 + 1 : r0);
        // The full 16 fraction bits are used, unlike the integer kernels, and a float holds the
        // product exactly.
        const float wy = static_cast<float>(y & 0xFFFF) * (1.0f / 65536.0f);
        uint8_t* out = destination.GetRowPtr(row);
        uint32_t x = xs.start;
        for (int i = 0; i < dw; ++i, x += xs.step)
        {
            // Clamping column and neighbour to the last pixel keeps reads inside the row; at the
            // edge the pixel blends with itself.
            const int column = std::min(static_cast<int>(x >> 16), sw - 1);
            const int next = std::min(column + 1, sw - 1);
            const float wx = static_cast<float>(x & 0xFFFF) * (1.0f / 65536.0f);
            for (int c = 0; c < components; ++c)
            {
                const float v = (1 - wy) * ((1 - wx) * load(row0, column, c) + wx * load(row0, next, c)) +
                                wy * ((1 - wx) * load(row1, column, c) + wx * load(row1, next, c));
                uint8_t* p = out + (static_cast<size_t>(i) * components + c) * componentBytes;
                if (half)
                {
                    const uint16_t h = FloatToHalfTruncated(v);
                    std::memcpy(p, &h, 2);
                }
                else
                    std::memcpy(p, &v, 4);
            }
        }
    }
}

// Handles pairs with a float or half side. It gets no blit mode, so a point blit that changes the
// size is blended bilinearly too.
void ConvertFloat(const ImageReference& source, ImageReference& destination, bool scaling)
{
    const int from = source.GetFormat();
    const int to = destination.GetFormat();
    if (!HasPixelKernels(from) || !HasPixelKernels(to))
        return;
    const bool floatFrom = IsFloatKernelFormat(from);
    const bool floatTo = IsFloatKernelFormat(to);
    if (!scaling)
    {
        ConvertRows(source, destination, std::min(source.GetWidth(), destination.GetWidth()),
                    std::min(source.GetHeight(), destination.GetHeight()));
        return;
    }
    // Two float formats must match to be scaled; a mismatch logs an error and leaves the
    // destination untouched.
    if (floatFrom && floatTo)
    {
        if (from != to)
        {
            ErrorString("Bilinear floating-point blitter is not supported for different pixel formats");
            return;
        }
        BilinearFloat(source, destination);
        return;
    }
    // Blends at float precision in the source format first, so rounding to the integer format
    // happens once, on the final pixels.
    if (floatFrom)
    {
        Image scaled(destination.GetWidth(), destination.GetHeight(), from);
        BilinearFloat(source, scaled);
        ConvertRows(scaled, destination, destination.GetWidth(), destination.GetHeight());
        return;
    }
    // The integer source is widened at its own size into the destination's float format, because
    // BilinearFloat works within one format.
    Image widened(source.GetWidth(), source.GetHeight(), to);
    ConvertRows(source, widened, source.GetWidth(), source.GetHeight());
    BilinearFloat(widened, destination);
}

// Scratch memory callbacks for ResizeImage. Both use the kMemTempAlloc label and must keep
// matching, and the unnamed second parameter takes the context's user pointer, null here.
void* ResampleAllocate(size_t size, void*)
{
    return VANTO_MALLOC_NULL(kMemTempAlloc, size, 16);
}

void ResampleFree(void* block, void*)
{
    VANTO_FREE(kMemTempAlloc, block);
}

// Filtered scaling between two images of one working format.
void ResampleSameFormat(const ImageReference& source, ImageReference& destination, bool sRGB)
{
    const int format = source.GetFormat();
    const bool isFloat = IsFloatingPointTextureFormat(format);
    int channels = 4;
    int alpha = -1;
    // `alpha` is the index of the alpha component within a pixel, -1 for none. The default covers
    // the RGBA and BGRA orders among the formats ResampleWorkFormat returns; a format added there
    // with another layout needs its own case here.
    switch (format)
    {
    case kTexFormatAlpha8:
        channels = 1;
        alpha = 0;
        break;
    case kTexFormatRGB24:
    case kTexFormatBGR24:
    case kTexFormatRGBFloat:
        channels = 3;
        break;
    case kTexFormatARGB32:
    case kTexFormatARGBFloat:
        alpha = 0;
        break;
    default:
        alpha = 3;
        break;
    }
    // Chosen per axis, so 8×8 to 3×16 shrinks across with a Mitchell filter and enlarges down with
    // the B-spline. Plain Mitchell has negative lobes that can push a float result below zero,
    // which the non-negative variant is there to prevent.
    const auto filter = [&](int from, int to)
    {
        if (to >= from)
            return kResizeFilterCubicBSpline;
        return isFloat ? kResizeFilterMitchellNonNegative : kResizeFilterMitchell;
    };
    const ResizeAllocationContext context = {&ResampleAllocate, &ResampleFree, nullptr};
    [[maybe_unused]] const bool resized = ResizeImage(
        source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), destination.GetImageData(),
        destination.GetWidth(), destination.GetHeight(), destination.GetRowBytes(),
        isFloat ? kResizeFloat : kResizeUInt8, channels, alpha, kResizeFlagAlphaPremultiplied, kResizeEdgeClamp,
        kResizeEdgeClamp, filter(source.GetWidth(), destination.GetWidth()),
        filter(source.GetHeight(), destination.GetHeight()), sRGB ? kResizeColorSpaceSRGB : kResizeColorSpaceLinear,
        context);
}

// The format both ends are brought to for filtering: the first listed one that is the source's or
// an acceptable destination's, else an 8-bit format that a packed side widens into, else none.
int ResampleWorkFormat(int from, int to)
{
    static constexpr int kOrder[] = {kTexFormatAlpha8,   kTexFormatRGB24,     kTexFormatBGR24,
                                     kTexFormatRGBA32,   kTexFormatBGRA32,    kTexFormatARGB32,
                                     kTexFormatRGBFloat, kTexFormatARGBFloat, kTexFormatRGBAFloat};
    // Dropping alpha before filtering would lose the weights for the colours. For RGBA32 into
    // RGB24 this is false, so RGB24 is passed over although it comes first, and the work is done
    // in RGBA32.
    const bool destinationWorks = !TextureFormatHasAlpha(from) || TextureFormatHasAlpha(to);
    for (int format : kOrder)
        if (format == from || (format == to && destinationWorks))
            return format;
    if (from == kTexFormatARGB4444 || to == kTexFormatARGB4444)
        return kTexFormatARGB32;
    if (from == kTexFormatRGBA4444 || to == kTexFormatRGBA4444)
        return kTexFormatRGBA32;
    if (from == kTexFormatRGB565 || to == kTexFormatRGB565)
        return kTexFormatRGB24;
    return kTexFormatNone;
}

void Resample(const ImageReference& source, ImageReference& destination, bool sRGB)
{
    const int work = ResampleWorkFormat(source.GetFormat(), destination.GetFormat());
    // Formats without a working format, such as a half pair, leave the destination unchanged, even
    // at equal sizes.
    if (work == kTexFormatNone)
        return;
    // Nothing to filter at equal sizes, so the pixels are only copied or converted.
    if (source.GetWidth() == destination.GetWidth() && source.GetHeight() == destination.GetHeight())
    {
        ConvertImage(source, destination, kImageBlitCopy);
        return;
    }
    const bool fromIsWork = work == source.GetFormat();
    const bool toIsWork = work == destination.GetFormat();
    if (fromIsWork && toIsWork)
    {
        ResampleSameFormat(source, destination, sRGB);
        return;
    }
    // Declared outside the branch because `input` may refer to it until the end of the function.
    Image converted;
    if (!fromIsWork)
    {
        converted.Init(source.GetWidth(), source.GetHeight(), work);
        ConvertImage(source, converted, kImageBlitCopy);
    }
    const ImageReference& input = fromIsWork ? source : converted;
    if (toIsWork)
    {
        ResampleSameFormat(input, destination, sRGB);
        return;
    }
    // Neither side has the working format, as with RGB565 to RGB565 through RGB24, so the result
    // needs a temporary of the destination's size before the last conversion.
    Image resized(destination.GetWidth(), destination.GetHeight(), work);
    ResampleSameFormat(input, resized, sRGB);
    ConvertImage(resized, destination, kImageBlitCopy);
}
} // namespace

void ConvertImage(const ImageReference& source, ImageReference& destination, int mode)
{
    if (source.GetImageData() == nullptr || destination.GetImageData() == nullptr || mode < 0 || mode > 2)
        return;
    // Modes 1 and 2 between equal sizes count as a plain copy or conversion.
    const bool scaling = mode != kImageBlitCopy &&
                         (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight());
    const int from = source.GetFormat();
    const int to = destination.GetFormat();
    // Has to come before the kernel checks: a format without kernels, such as YUY2, can still be
    // copied to itself.
    if (from == to && !scaling)
    {
        CopyRows(source, destination, std::min(source.GetWidth(), destination.GetWidth()),
                 std::min(source.GetHeight(), destination.GetHeight()));
        return;
    }
    // One float side is enough to leave the integer path, which works on channels of at most 8
    // bits.
    if (IsFloatKernelFormat(from) || IsFloatKernelFormat(to))
    {
        ConvertFloat(source, destination, scaling);
        return;
    }
    if (!HasPixelKernels(from) || !HasPixelKernels(to))
        return;
    if (!scaling)
    {
        ConvertRows(source, destination, std::min(source.GetWidth(), destination.GetWidth()),
                    std::min(source.GetHeight(), destination.GetHeight()));
        return;
    }
    ScaleInteger(source, destination, mode);
}

void BlitImageImpl(ImageReference& destination, const ImageReference& source, bool sRGB, int mode)
{
    if (destination.GetImageData() == nullptr || source.GetImageData() == nullptr)
        return;
    // Other mode values fall through both tests and do nothing.
    if (mode >= kImageBlitCopy && mode <= kImageBlitBilinear)
        ConvertImage(source, destination, mode);
    else if (mode == kImageBlitResample)
        Resample(source, destination, sRGB);
}

void CreateMipMap(uint8_t* data, int width, int height, int depth, int format)
{
    // A negative size is refused as 0 is: its level sizes would place the next level anywhere.
    if (width < 1 || height < 1)
    {
        WarningString(Format("Invalid width (%d) or height (%d) used for creating mipmaps.", width, height).c_str());
        return;
    }
    const int levels = CalculateMipMapCount(width, height, depth);
    if (levels < 2)
        return;
    const int pixelBytes = GetBytesPerPixelOfFormat(format);
    const bool half = IsTextureFormatInRange15To17(format);
    const bool isFloat = IsTextureFormatInSet6_18_19_20_23(format);
    std::vector<uint8_t> temporary;
    uint8_t* current = data;
    int w = width, h = height, d = std::max(depth, 1);
    for (int level = 1; level < levels; ++level)
    {
        // Sizes halve rounding down and stop at 1, so 5×1 is followed by 2×1 and then 1×1.
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1), nd = std::max(d / 2, 1);
        const size_t currentSlice = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(pixelBytes);
        const size_t nextSlice = static_cast<size_t>(nw) * static_cast<size_t>(nh) * static_cast<size_t>(pixelBytes);
        // Levels lie back to back without padding: the next one starts after all d slices of the
        // current one.
        uint8_t* next = current + currentSlice * static_cast<size_t>(d);
        const auto view = [&](uint8_t* p, int vw, int vh)
        { return ImageReference(vw, vh, GetTextureFormatRowBytes(vw, format), format, p); };
        if (d < 2)
        {
            ImageReference to = view(next, nw, nh);
            ConvertImage(view(current, w, h), to, kImageBlitBilinear);
        }
        else
        {
            // Sized before its address is taken for the views below. Levels get smaller, so only
            // the first 3D level allocates.
            temporary.resize(nextSlice);
            for (int slice = 0; slice < nd; ++slice)
            {
                uint8_t* target = next + nextSlice * static_cast<size_t>(slice);
                ImageReference to = view(target, nw, nh);
                ImageReference other = view(temporary.data(), nw, nh);
                // Slices 2n and 2n + 1 make slice n. With d at least 2 the second index stays
                // below d; an odd last slice is left out, as slice 2 of 3 is.
                ConvertImage(view(current + currentSlice * static_cast<size_t>(2 * slice), w, h), to,
                             kImageBlitBilinear);
                ConvertImage(view(current + currentSlice * static_cast<size_t>(2 * slice + 1), w, h), other,
                             kImageBlitBilinear);
                // A view without pixels means neither blit wrote anything, so there is nothing to
                // average.
                if (to.GetImageData() == nullptr)
                    continue;
                // Halves are averaged as floats and narrowed by truncation, the same way as in
                // BilinearFloat: 0x3C00 and 0x4000 (1 and 2) give 0x3E00.
                if (half)
                    for (size_t i = 0; i < nextSlice; i += 2)
                    {
                        uint16_t a, b;
                        std::memcpy(&a, target + i, 2);
                        std::memcpy(&b, temporary.data() + i, 2);
                        const uint16_t mean = FloatToHalfTruncated((HalfToFloat(a) + HalfToFloat(b)) * 0.5f);
                        std::memcpy(target + i, &mean, 2);
                    }
                else if (isFloat)
                    for (size_t i = 0; i < nextSlice; i += 4)
                    {
                        float a, b;
                        std::memcpy(&a, target + i, 4);
                        std::memcpy(&b, temporary.data() + i, 4);
                        const float mean = (a + b) * 0.5f;
                        std::memcpy(target + i, &mean, 4);
                    }
                else
                    for (size_t i = 0; i < nextSlice; ++i)
                        target[i] = static_cast<uint8_t>((target[i] + temporary[i]) >> 1);
            }
        }
        current = next;
        w = nw, h = nh, d = nd;
    }
}

// Overwrites the chosen channels of each pixel with one colour: bit 0 of the mask selects red,
// green and blue, bit 1 alpha.
void ImageReference::ClearImage(const ColorRGBA32& color, int channelMask)
{
    if (m_Data == nullptr)
        return;
    const TextureFormatLayout& layout = GetTextureFormatLayout(m_Format);
    if (!layout.isInteger || layout.bytesPerPixel != GetBytesPerPixelOfFormat(m_Format))
    {
        // YUY2 has no channels to clear.
        if (m_Format == kTexFormatYUY2)
            return;
        ErrorString("Clearing float images not supported in player");
        return;
    }
    const auto channel = [](const TextureChannelLayout& c, uint8_t value) -> uint32_t
    {
        if (c.bitCount == 0)
            return 0;
        // Keeps the top bits of the 8-bit value: 0x78 in a 4-bit channel becomes 7. Channels wider
        // than 8 bits would make the shift count negative.
        return (static_cast<uint32_t>(value) >> (8 - c.bitCount)) << c.shift;
    };
    const uint32_t value = channel(layout.red, color.r) | channel(layout.green, color.g) |
                           channel(layout.blue, color.b) | channel(layout.alpha, color.a);
    // Bits outside the mask are written back as they were read, so a zero mask changes no pixel.
    uint32_t mask = 0;
    if ((channelMask & 1) != 0)
        mask |= layout.red.mask | layout.green.mask | layout.blue.mask;
    if ((channelMask & 2) != 0)
        mask |= layout.alpha.mask;
    const int bytes = layout.bytesPerPixel;
    for (int y = 0; y < m_Height; ++y)
    {
        uint8_t* pixel = GetRowPtr(y);
        for (int x = 0; x < m_Width; ++x, pixel += bytes)
        {
            uint32_t word = 0;
            std::memcpy(&word, pixel, static_cast<size_t>(bytes));
            word = (word & ~mask) | (value & mask);
            std::memcpy(pixel, &word, static_cast<size_t>(bytes));
        }
    }
}
