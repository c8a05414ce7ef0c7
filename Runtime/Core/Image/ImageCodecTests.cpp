/*
 * Checks the PNG and JPEG codecs against files that libpng and libjpeg-turbo write or read, and
 * against pixel values computed here by formula. The helpers build a file in memory,
 * ImageCodecDecode runs a decoder over it into a tightly packed buffer, and the tests compare the
 * bytes. Files hold the top row first, while decoded buffers and encoder input hold the bottom row
 * first, so comparisons mirror y with kHeight - 1 - y. ImageCodecSample drives both the PNG writer
 * and the expected pixels, so a change to it moves both together. Further tests feed cut, damaged
 * and empty input, and formats the codecs must refuse.
 */
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/JpegCodec.h"
#include "Runtime/Core/Image/PngCodec.h"
#include "Runtime/Core/Image/TextureFormat.h"

namespace
{
// A PNG written by the library itself from rows given top row first.
struct ImageCodecPngSpec
{
    const char* name;
    int colorType;
    // Bits per sample, or per palette index for palette files. Indexes stay within 0 to 3 whatever
    // this depth is, because the palette has four entries.
    int bitDepth;
    bool interlaced;
    bool transparentEntry; // a tRNS chunk: palette entry 1, or grey/RGB value of the first pixel
};

// libpng's write callback. The io pointer is the vector that ImageCodecWritePng registers with
// png_set_write_fn, so successive calls build the file up in order.
void ImageCodecAppend(png_structp png, png_bytep bytes, size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}

// Does nothing, as a vector has nothing to flush, but it must be passed: given null, a libpng
// built with stdio falls back to its own flush, which treats the io pointer as a FILE*.
void ImageCodecFlush(png_structp) {}

// Samples stored per pixel in the file. A palette pixel counts as one, its index, although it
// decodes to four bytes; RGB with alpha takes the default branch.
int ImageCodecChannels(int colorType)
{
    switch (colorType)
    {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Sample value of channel `c` at (x, y) of the test picture, within the bit depth.
unsigned ImageCodecSample(int x, int y, int c, int bitDepth)
{
    // The product wraps modulo 2^32, and since maximum + 1 is a power of two the remainder keeps
    // the low bits. For x = 1, y = 0, c = 0 the wrapped product is 3724842645, shifted it is
    // 29100333, which gives 45 at 8 bits, 13 at 4 bits and 1 at 2 bits. At (0, 0) channel 0 is 0
    // at every depth.
    const unsigned maximum = (1u << bitDepth) - 1;
    return (static_cast<unsigned>(x * 37 + y * 91 + c * 53) * 2654435761u >> 7) % (maximum + 1);
}

const png_color kImageCodecPalette[4] = {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}};

// Writes the test picture as a PNG of the given kind and returns its bytes, or an empty vector if
// libpng reports an error, so callers check for empty before going on.
std::vector<uint8_t> ImageCodecWritePng(const ImageCodecPngSpec& spec, int width, int height)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this has to be set before the calls below
    // that may fail.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, ImageCodecAppend, ImageCodecFlush);
    png_set_IHDR(png, info, width, height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, kImageCodecPalette, 4);
    // For a palette the chunk lists alphas from entry 0 on: entry 0 stays opaque, entry 1 gets 64,
    // and entries past the list are opaque. For grey and RGB it names one colour, taken from pixel
    // (0, 0), which readers turn fully transparent. That value is in raw samples at the file's own
    // depth, not scaled to 8 bits.
    if (spec.transparentEntry)
    {
        png_byte alphas[2] = {255, 64};
        png_color_16 value = {};
        value.gray = static_cast<png_uint_16>(ImageCodecSample(0, 0, 0, spec.bitDepth));
        value.red = value.gray;
        value.green = static_cast<png_uint_16>(ImageCodecSample(0, 0, 1, spec.bitDepth));
        value.blue = static_cast<png_uint_16>(ImageCodecSample(0, 0, 2, spec.bitDepth));
        png_set_tRNS(png, info, alphas, spec.colorType == PNG_COLOR_TYPE_PALETTE ? 2 : 0, &value);
    }
    // Writes the header chunks, so the palette and transparency have to be set before this.
    png_write_info(png, info);
    const int channels = ImageCodecChannels(spec.colorType);
    // Yields 7 passes for Adam7 and 1 otherwise. With this handling on, libpng expects the
    // full-width rows again in each pass and picks out the pixels it needs, which is why the write
    // loop below repeats all rows.
    const int passes = png_set_interlace_handling(png);
    // Two bytes per sample is enough for the deepest case, 16 bits. The zero fill matters because
    // samples narrower than a byte are merged in with |=.
    std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(width * channels * 2 + 8, 0));
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = rows[y].data();
        int bit = 0;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                // Palette indexes are drawn at depth 2 even in 4-bit and 8-bit files, so they
                // never point past the four entries. ImageCodecExpectedPixel must use the same
                // depth.
                const int depth = spec.colorType == PNG_COLOR_TYPE_PALETTE ? 2 : spec.bitDepth;
                const unsigned value = ImageCodecSample(x, y, c, depth);
                // PNG stores 16-bit samples high byte first and packs narrow ones from the top bit
                // down. At 4 bits the first sample is shifted left by 4 and the second by 0, so 13
                // followed by 2 makes the byte 0xD2.
                if (spec.bitDepth == 16)
                {
                    row[bit / 8] = static_cast<uint8_t>(value >> 8);
                    row[bit / 8 + 1] = static_cast<uint8_t>(value);
                }
                else if (spec.bitDepth == 8)
                    row[bit / 8] = static_cast<uint8_t>(value);
                else
                    row[bit / 8] |= static_cast<uint8_t>(value << (8 - spec.bitDepth - bit % 8));
                bit += spec.bitDepth;
            }
    }
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_write_row(png, rows[y].data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The RGBA bytes the file's pixel (x, y from the top) must decode to.
void ImageCodecExpectedPixel(const ImageCodecPngSpec& spec, int x, int y, uint8_t rgba[4])
{
    const int channels = ImageCodecChannels(spec.colorType);
    // Reduces 16 bits to the high byte and stretches narrower samples over 0 to 255. The division
    // is exact, as 1, 3, 15 and 255 all divide 255: a 4-bit 13 becomes 13 * 255 / 15 = 221.
    auto to8 = [&](unsigned value) -> uint8_t
    {
        if (spec.bitDepth == 16)
            return static_cast<uint8_t>(value >> 8);
        return static_cast<uint8_t>(value * 255 / ((1u << spec.bitDepth) - 1));
    };
    // Handled apart because the sample is an index and not a colour. Alpha comes from the entry
    // number, matching the two alphas the writer stores.
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE)
    {
        const unsigned index = ImageCodecSample(x, y, 0, 2);
        rgba[0] = kImageCodecPalette[index].red;
        rgba[1] = kImageCodecPalette[index].green;
        rgba[2] = kImageCodecPalette[index].blue;
        rgba[3] = spec.transparentEntry && index == 1 ? 64 : (spec.transparentEntry && index == 0 ? 255 : 255);
        return;
    }
    unsigned raw[4];
    for (int c = 0; c < channels; ++c)
        raw[c] = ImageCodecSample(x, y, c, spec.bitDepth);
    if (channels <= 2)
    {
        rgba[0] = rgba[1] = rgba[2] = to8(raw[0]);
        rgba[3] = channels == 2 ? to8(raw[1]) : 255;
    }
    else
    {
        rgba[0] = to8(raw[0]);
        rgba[1] = to8(raw[1]);
        rgba[2] = to8(raw[2]);
        rgba[3] = channels == 4 ? to8(raw[3]) : 255;
    }
    // Colour files with a tRNS chunk have one transparent colour. The match is made on raw
    // samples, as the chunk stores them, and needs all channels equal; the colour bytes stay as
    // they are and alpha alone changes. Pixel (0, 0) supplies the colour, so it comes out with
    // alpha 0.
    if (spec.transparentEntry && channels != 2 && channels != 4)
    {
        bool same = raw[0] == ImageCodecSample(0, 0, 0, spec.bitDepth);
        if (channels == 3)
            same = same && raw[1] == ImageCodecSample(0, 0, 1, spec.bitDepth) &&
                   raw[2] == ImageCodecSample(0, 0, 2, spec.bitDepth);
        rgba[3] = same ? 0 : 255;
    }
}

// What one decoder run gave. If opening failed, pixels is empty; if decoding failed later, pixels
// has its full size but its content means nothing.
struct ImageCodecDecoded
{
    bool failed;
    int width, height;
    std::vector<uint8_t> pixels;
};

// Opens the file from memory and decodes it into tight rows, stored bottom row first. Failure is
// asked for twice, after Open and again after Decode, since a file can have a good header and bad
// data. The reader is declared before the decoder, so it outlives the decoder that holds on to it.
template <class Decoder>
ImageCodecDecoded ImageCodecDecode(const std::vector<uint8_t>& file, int format, int bytesPerPixel)
{
    MemoryImageReader reader = {file.data(), file.size()};
    Decoder decoder;
    decoder.Open(&reader, MemoryImageReader::Read);
    ImageCodecDecoded result{decoder.IsFailed(), decoder.GetWidth(), decoder.GetHeight(), {}};
    if (result.failed)
        return result;
    // Filled with a pattern rather than zeros, so that bytes the decoder leaves unwritten do not
    // pass for black or transparent pixels.
    result.pixels.assign(static_cast<size_t>(result.width) * result.height * bytesPerPixel, 0xCD);
    decoder.Decode(result.pixels.data(), result.width * bytesPerPixel, true, format);
    result.failed = decoder.IsFailed();
    return result;
}

// The PNG decoded by the library's own simplified reader (top row first).
std::vector<uint8_t> ImageCodecLibpngRGBA(const std::vector<uint8_t>& file, int& width, int& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0)
        return {};
    // PNG_IMAGE_SIZE works from the format, so this has to be set before the buffer is sized. In
    // the read below, the stride of 0 means tight rows, and no background is needed because alpha
    // is kept.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
        return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

// Makes a JPEG with half-resolution colour in both directions (4:2:0), so one coded block covers
// 16 by 16 pixels. Starting from a null pointer lets the library allocate the output, which is
// copied out before tjFree releases it. The result is empty on failure.
std::vector<uint8_t> ImageCodecTurboCompress(const std::vector<uint8_t>& rgbTopFirst, int width, int height,
                                             bool progressive, int quality = 85)
{
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
    const int result =
        tjCompress2(handle, rgbTopFirst.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, quality, flags);
    std::vector<uint8_t> file;
    if (result == 0)
        file.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return file;
}

// Decodes to RGB, top row first, with the library's default settings. The size must be the one the
// file was written with, since it sets both the buffer and the requested output. The result is
// empty if the library reports a problem.
std::vector<uint8_t> ImageCodecTurboDecompress(const std::vector<uint8_t>& file, int width, int height)
{
    tjhandle handle = tjInitDecompress();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    const int result = tjDecompress2(handle, file.data(), file.size(), pixels.data(), width, 0, height, TJPF_RGB, 0);
    tjDestroy(handle);
    return result == 0 ? pixels : std::vector<uint8_t>{};
}

// Makes a smooth RGB picture, top row first, that loses little in JPEG. Red grows to the right,
// green grows downwards and blue along the diagonal, so swapped channels or a flipped picture show
// up. Width and height must be at least 2, or the divisions by width - 1 and height - 1 fail. At
// width 37, x = 18 gives red 127 and x = 36 gives 255.
std::vector<uint8_t> ImageCodecGradient(int width, int height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            p[2] = static_cast<uint8_t>((x + y) * 127 / (width + height));
        }
    return rgb;
}
} // namespace

TEST(ImageCodec, PngDecodesEveryColourTypeAsTheFileSaysFlipped)
{
    const ImageCodecPngSpec specs[] = {
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 4-bit with tRNS", PNG_COLOR_TYPE_GRAY, 4, false, true},
        {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey-alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"palette 2-bit", PNG_COLOR_TYPE_PALETTE, 2, false, false},
        {"palette 8-bit with tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"RGB 8-bit with tRNS", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, false, false},
        {"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
        {"RGBA 8-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
        {"palette 4-bit interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, false},
    };
    // At 13 pixels wide, 1-bit and 4-bit rows end in the middle of a byte. The size also spans
    // more than one 8 by 8 Adam7 tile, so every interlace pass has pixels.
    constexpr int kWidth = 13, kHeight = 9;
    for (const ImageCodecPngSpec& spec : specs)
    {
        SCOPED_TRACE(spec.name);
        const std::vector<uint8_t> file = ImageCodecWritePng(spec, kWidth, kHeight);
        ASSERT_FALSE(file.empty());
        const ImageCodecDecoded rgba = ImageCodecDecode<PngDecoder>(file, kTexFormatRGBA32, 4);
        const ImageCodecDecoded argb = ImageCodecDecode<PngDecoder>(file, kTexFormatARGB32, 4);
        const ImageCodecDecoded bgra = ImageCodecDecode<PngDecoder>(file, kTexFormatBGRA32, 4);
        ASSERT_FALSE(rgba.failed || argb.failed || bgra.failed);
        ASSERT_EQ(rgba.width, kWidth);
        ASSERT_EQ(rgba.height, kHeight);
        int libWidth = 0, libHeight = 0;
        const std::vector<uint8_t> library = ImageCodecLibpngRGBA(file, libWidth, libHeight);
        const bool compareLibrary = spec.bitDepth != 16; // the library's simple reader takes 16 bits as linear
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                uint8_t expected[4];
                ImageCodecExpectedPixel(spec, x, y, expected);
                // The file's top row is the last one in the buffer: y = 0 starts at pixel 8 * 13 =
                // 104, byte 416. The library's picture is not flipped and is indexed with y
                // directly.
                const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
                const uint8_t* p = &rgba.pixels[at];
                const uint8_t* q = &argb.pixels[at];
                const uint8_t* b = &bgra.pixels[at];
                ASSERT_EQ(std::vector<uint8_t>(p, p + 4), std::vector<uint8_t>(expected, expected + 4))
                    << "x " << x << " y " << y;
                // Alpha comes first in ARGB32. The extra parentheses keep the macro from splitting
                // its argument at the commas inside the braces.
                ASSERT_EQ(std::vector<uint8_t>(q, q + 4),
                          (std::vector<uint8_t>{expected[3], expected[0], expected[1], expected[2]}))
                    << "x " << x << " y " << y;
                ASSERT_EQ(std::vector<uint8_t>(b, b + 4),
                          (std::vector<uint8_t>{expected[2], expected[1], expected[0], expected[3]}))
                    << "x " << x << " y " << y;
                if (compareLibrary)
                {
                    const uint8_t* l = &library[(static_cast<size_t>(y) * kWidth + x) * 4];
                    ASSERT_EQ(std::vector<uint8_t>(p, p + 4), std::vector<uint8_t>(l, l + 4));
                }
            }
    }
}

TEST(ImageCodec, PngCutShortFailsWithReadErrorAndBadCrcStillDecodes)
{
    const ImageCodecPngSpec spec = {"RGB", PNG_COLOR_TYPE_RGB, 8, false, false};
    std::vector<uint8_t> file = ImageCodecWritePng(spec, 16, 16);
    std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
    // GoogleTest allows one stderr capture at a time, so each is closed with GetCapturedStderr
    // before the next begins.
    testing::internal::CaptureStderr();
    const ImageCodecDecoded truncated = ImageCodecDecode<PngDecoder>(cut, kTexFormatRGBA32, 4);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(truncated.failed);
    EXPECT_NE(errors.find("Read Error"), std::string::npos) << errors;

    // The IDAT CRC (the four bytes before IEND's length) broken: the pixels are used all the same.
    std::vector<uint8_t> badCrc = file;
    // IEND takes the last 12 bytes (length, type and CRC), so size - 13 is the last byte of the
    // IDAT CRC. Flipping bits there leaves the compressed pixels untouched.
    badCrc[badCrc.size() - 13] ^= 0x5A;
    const ImageCodecDecoded decoded = ImageCodecDecode<PngDecoder>(badCrc, kTexFormatRGBA32, 4);
    EXPECT_FALSE(decoded.failed);
    const ImageCodecDecoded reference = ImageCodecDecode<PngDecoder>(file, kTexFormatRGBA32, 4);
    EXPECT_EQ(decoded.pixels, reference.pixels);

    // Just the 8-byte signature, with no chunk after it.
    const std::vector<uint8_t> header(file.begin(), file.begin() + 8);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ImageCodecDecode<PngDecoder>(header, kTexFormatRGBA32, 4).failed);
    EXPECT_TRUE(ImageCodecDecode<PngDecoder>({}, kTexFormatRGBA32, 4).failed);
    // Formats the decoder does not write fail rather than write past the rows.
    const ImageCodecDecoded rgb = ImageCodecDecode<PngDecoder>(file, kTexFormatRGB24, 3);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(rgb.failed);
}

TEST(ImageCodec, JpegDecodesAsTheReferenceDecoderFlipped)
{
    // Neither side is a multiple of 16, so the last blocks on the right and at the bottom are
    // partly outside the picture.
    constexpr int kWidth = 37, kHeight = 21;
    const std::vector<uint8_t> source = ImageCodecGradient(kWidth, kHeight);
    struct Case
    {
        // Offsets of each channel within a pixel; -1 for a says the format has no alpha. Where
        // there is alpha it must be 255, as JPEG stores none.
        int format, bytes, r, g, b, a;
    };
    const Case cases[] = {
        {kTexFormatRGB24, 3, 0, 1, 2, -1}, {kTexFormatRGBA32, 4, 0, 1, 2, 3}, {kTexFormatARGB32, 4, 1, 2, 3, 0},
        {kTexFormatBGR24, 3, 2, 1, 0, -1}, {kTexFormatBGRA32, 4, 2, 1, 0, 3},
    };
    for (bool progressive : {false, true})
    {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const std::vector<uint8_t> file = ImageCodecTurboCompress(source, kWidth, kHeight, progressive);
        ASSERT_FALSE(file.empty());
        const std::vector<uint8_t> reference = ImageCodecTurboDecompress(file, kWidth, kHeight);
        ASSERT_FALSE(reference.empty());
        for (const Case& c : cases)
        {
            const ImageCodecDecoded decoded = ImageCodecDecode<JpegDecoder>(file, c.format, c.bytes);
            ASSERT_FALSE(decoded.failed);
            ASSERT_EQ(decoded.width, kWidth);
            ASSERT_EQ(decoded.height, kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                {
                    const uint8_t* ours =
                        &decoded.pixels[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * c.bytes];
                    const uint8_t* theirs = &reference[(static_cast<size_t>(y) * kWidth + x) * 3];
                    // The bytes must be equal, not just close, so the decoder has to use the same
                    // transform and colour upsampling as the reference call.
                    ASSERT_EQ(ours[c.r], theirs[0]) << "format " << c.format << " x " << x << " y " << y;
                    ASSERT_EQ(ours[c.g], theirs[1]);
                    ASSERT_EQ(ours[c.b], theirs[2]);
                    ASSERT_TRUE(c.a < 0 || ours[c.a] == 255);
                }
        }
    }
}

TEST(ImageCodec, JpegCutShortStillDecodesAndGarbageFails)
{
    constexpr int kWidth = 256, kHeight = 256;
    // Written as baseline on purpose: its data runs from top to bottom, so a cut costs the lower
    // rows. A progressive file spreads each row over several scans.
    const std::vector<uint8_t> file =
        ImageCodecTurboCompress(ImageCodecGradient(kWidth, kHeight), kWidth, kHeight, false);
    testing::internal::CaptureStderr();
    const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() * 2 / 3));
    const ImageCodecDecoded truncated = ImageCodecDecode<JpegDecoder>(cut, kTexFormatRGB24, 3);
    EXPECT_FALSE(truncated.failed);
    EXPECT_EQ(truncated.width, kWidth);
    // The rows well before the cut are the whole file's (the top rows, stored last after the flip).
    const ImageCodecDecoded whole = ImageCodecDecode<JpegDecoder>(file, kTexFormatRGB24, 3);
    ASSERT_FALSE(whole.failed);
    // A byte offset, despite the name: 240 * 256 * 3 = 184320. From there to the end lie the last
    // 16 stored rows, which are the top 16 of the picture.
    const size_t topRow = static_cast<size_t>(kHeight - 16) * kWidth * 3;
    EXPECT_TRUE(std::equal(whole.pixels.begin() + topRow, whole.pixels.end(), truncated.pixels.begin() + topRow));

    std::vector<uint8_t> garbage(300);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 31 + 7);
    // The second byte is 31 + 7 = 38 (0x26), so the data starts like a marker but not with FF D8,
    // which opens every JPEG.
    garbage[0] = 0xFF;
    EXPECT_TRUE(ImageCodecDecode<JpegDecoder>(garbage, kTexFormatRGB24, 3).failed);
    // The braces make a vector holding one byte, 0xFF, not one of 255 elements.
    EXPECT_TRUE(ImageCodecDecode<JpegDecoder>({0xFF}, kTexFormatRGB24, 3).failed);
    EXPECT_TRUE(ImageCodecDecode<JpegDecoder>({}, kTexFormatRGB24, 3).failed);
    EXPECT_TRUE(ImageCodecDecode<JpegDecoder>(file, kTexFormatRGBAHalf, 8).failed);
    testing::internal::GetCapturedStderr();
}

TEST(ImageCodec, PngEncodeDecodesBackExactlyWithTheTopRowFirst)
{
    struct Case
    {
        int format, bytes;
        bool alpha;
    };
    const Case cases[] = {{kTexFormatRGB24, 3, false}, {kTexFormatRGBA32, 4, true}, {kTexFormatARGB32, 4, true}};
    constexpr int kWidth = 11, kHeight = 7;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * c.bytes);
        // Neighbouring bytes all differ, alpha included, so a swapped channel or altered alpha is
        // caught. The first pixel is 13, 110, 207, 48: RGBA32 reads it as red 13 with alpha 48,
        // ARGB32 as alpha 13 with red 110.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 97 + 13);
        const ImageReference view(kWidth, kHeight, kWidth * c.bytes, c.format, pixels.data());
        dynamic_array<uint8_t> output(kMemTempAlloc);
        ASSERT_TRUE(EncodeImageToPNG(view, output));
        const std::vector<uint8_t> file(output.data(), output.data() + output.size());
        int width = 0, height = 0;
        const std::vector<uint8_t> library = ImageCodecLibpngRGBA(file, width, height);
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        // PngDecoder refuses RGB24, so that case is decoded as RGBA32. Its pixels then differ in
        // size from the source, which is why the direct byte comparison below leaves it out.
        const ImageCodecDecoded ours =
            ImageCodecDecode<PngDecoder>(file, c.format == kTexFormatRGB24 ? kTexFormatRGBA32 : c.format, 4);
        ASSERT_FALSE(ours.failed);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const uint8_t* source = &pixels[(static_cast<size_t>(y) * kWidth + x) * c.bytes];
                // File rows run top first: view row y is file row kHeight - 1 - y.
                const uint8_t* file_rgba = &library[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
                const bool argb = c.format == kTexFormatARGB32;
                // Rearranges the source pixel into the library's RGBA order, with alpha 255 where
                // the format has none. The cast on 255 keeps the expression a uint8_t, since an
                // int would be a narrowing conversion inside the braces.
                const uint8_t rgba[4] = {source[argb ? 1 : 0], source[argb ? 2 : 1], source[argb ? 3 : 2],
                                         argb ? source[0] : (c.alpha ? source[3] : uint8_t(255))};
                ASSERT_EQ(std::vector<uint8_t>(file_rgba, file_rgba + 4), std::vector<uint8_t>(rgba, rgba + 4));
                if (c.format != kTexFormatRGB24)
                {
                    // Both the view and our decoded buffer hold the bottom row first, so no
                    // mirroring is needed here.
                    const uint8_t* back = &ours.pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
                    ASSERT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(source, source + 4));
                }
            }
    }
    ImageReference empty;
    dynamic_array<uint8_t> output(kMemTempAlloc);
    EXPECT_FALSE(EncodeImageToPNG(empty, output));
}

TEST(ImageCodec, JpegEncodeStaysCloseWithTheTopRowFirst)
{
    constexpr int kWidth = 48, kHeight = 32;
    const std::vector<uint8_t> topFirst = ImageCodecGradient(kWidth, kHeight);
    // The view stores the bottom row first.
    std::vector<uint8_t> view(topFirst.size());
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&view[static_cast<size_t>(y) * kWidth * 3],
                    &topFirst[static_cast<size_t>(kHeight - 1 - y) * kWidth * 3], kWidth * 3);
    dynamic_array<uint8_t> output(kMemTempAlloc);
    ASSERT_TRUE(
        EncodeImageToJPG(ImageReference(kWidth, kHeight, kWidth * 3, kTexFormatRGB24, view.data()), output, 90));
    const std::vector<uint8_t> file(output.data(), output.data() + output.size());
    const std::vector<uint8_t> decoded = ImageCodecTurboDecompress(file, kWidth, kHeight);
    // Stops the test if the reference decoder returned nothing, before the mean below divides by
    // the size.
    ASSERT_EQ(decoded.size(), topFirst.size());
    double squared = 0.0;
    for (size_t i = 0; i < decoded.size(); ++i)
        squared += (decoded[i] - topFirst[i]) * (decoded[i] - topFirst[i]);
    // The tiny term avoids dividing by zero when the pictures are identical. The limit of 35 dB
    // allows a mean squared error of about 20.6; a picture stored upside down would land around 9
    // dB.
    const double psnr = 10.0 * std::log10(255.0 * 255.0 / (squared / static_cast<double>(decoded.size()) + 1e-9));
    EXPECT_GT(psnr, 35.0);

    // An RGBA32 view is converted first; a view without pixels writes nothing.
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4, 128);
    dynamic_array<uint8_t> second(kMemTempAlloc);
    EXPECT_TRUE(
        EncodeImageToJPG(ImageReference(kWidth, kHeight, kWidth * 4, kTexFormatRGBA32, rgba.data()), second, 75));
    dynamic_array<uint8_t> none(kMemTempAlloc);
    EXPECT_FALSE(EncodeImageToJPG(ImageReference(), none, 75));
}

// Runs both decoders over every prefix of a small file, from nothing to the whole, and then over
// copies with flipped bits. Either outcome is accepted, failure or a picture; what must not happen
// is a crash or an error escaping the decoder. Interlaced and progressive files are used, so the
// multi-pass paths are covered.
TEST(ImageCodec, EveryPrefixAndDamagedByteDecodesOrFailsInsideTheDecoder)
{
    const ImageCodecPngSpec spec = {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false};
    const std::vector<uint8_t> png = ImageCodecWritePng(spec, 9, 7);
    const std::vector<uint8_t> jpeg = ImageCodecTurboCompress(ImageCodecGradient(24, 16), 24, 16, true);
    testing::internal::CaptureStderr();
    for (const std::vector<uint8_t>* file : {&png, &jpeg})
    {
        const bool isPng = file == &png;
        for (size_t length = 0; length <= file->size(); ++length)
        {
            const std::vector<uint8_t> prefix(file->begin(), file->begin() + static_cast<std::ptrdiff_t>(length));
            const ImageCodecDecoded decoded = isPng ? ImageCodecDecode<PngDecoder>(prefix, kTexFormatRGBA32, 4)
                                                    : ImageCodecDecode<JpegDecoder>(prefix, kTexFormatRGBA32, 4);
            EXPECT_TRUE(decoded.failed ||
                        decoded.pixels.size() == static_cast<size_t>(decoded.width) * decoded.height * 4);
        }
        // A fixed start makes each run damage the same bits, so a failure can be repeated. It
        // restarts for each of the two files.
        uint32_t state = 12345;
        for (int trial = 0; trial < 300; ++trial)
        {
            std::vector<uint8_t> damaged = *file;
            for (int flips = 0; flips < 3; ++flips)
            {
                state = state * 1664525u + 1013904223u;
                // The position comes from the higher bits, as the low bits of such a generator
                // repeat quickly. The first state is 87628868, which flips bit 4 of byte 342300 %
                // size.
                damaged[(state >> 8) % damaged.size()] ^= static_cast<uint8_t>(1u << (state % 8));
            }
            const ImageCodecDecoded decoded = isPng ? ImageCodecDecode<PngDecoder>(damaged, kTexFormatARGB32, 4)
                                                    : ImageCodecDecode<JpegDecoder>(damaged, kTexFormatBGR24, 3);
            // A damaged header may announce another size, so a successful decode is held to 2^20
            // pixels rather than to the true size. A height of 16 with its top bit flipped is
            // 32784, and 24 * 32784 = 786816 still passes. The 64-bit product cannot overflow.
            EXPECT_TRUE(decoded.failed || static_cast<int64_t>(decoded.width) * decoded.height <= (1 << 20));
        }
    }
    testing::internal::GetCapturedStderr();
}
