/*
 * Reads and writes PNG data through libpng. Decoding happens in two steps that share one pair of
 * library structs: ReadHeader parses up to the image data and publishes the size, then Decode sets
 * up the pixel transforms and reads the rows into the caller's buffer. A failure in either step
 * ends in Fail, which zeroes the size and frees the structs. Encoding first brings the view to
 * RGB24 or RGBA32, then streams the compressed bytes into the output array.
 */
#include "Runtime/Core/Image/PngCodec.h"

#include <csetjmp>

#include <png.h>

#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/TextureFormat.h"

// Every library call below runs under setjmp, and a library error longjmps back past the frames in
// between: the functions that call the library hold no object with a destructor (conversions happen in
// their callers) and leave nothing allocated that the failure path does not free.

namespace
{
// The library version the calls are written against; any 1.6 library accepts it.
constexpr const char* kPngCodecLibraryVersion = "1.6.10";
constexpr double kPngCodecScreenGamma = 2.0;
constexpr size_t kPngCodecInitialOutput = 4096;

void PngCodecWriteCallback(png_structp png, png_bytep bytes, size_t count)
{
    AppendEncodedBytes(*static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png)), bytes, count);
}

// Nothing is buffered outside the array. Passing null instead would make libpng fall back to its
// stdio flush, which treats the io pointer as a FILE.
void PngCodecFlushCallback(png_structp) {}

// The rows of an RGB24 or RGBA32 view, last row first.
bool PngCodecWriteRows(const ImageReference& image, dynamic_array<uint8_t>& output)
{
    png_structp png = png_create_write_struct(kPngCodecLibraryVersion, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // A library error returns here a second time with a non-zero value. Both pointers were set
    // before setjmp and do not change after it, so their values are still defined for the cleanup.
    if (info == nullptr || setjmp(*png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf))) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, PngCodecWriteCallback, PngCodecFlushCallback);
    // Level 1 is zlib's fastest setting, trading file size for speed.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()), static_cast<png_uint_32>(image.GetHeight()), 8,
                 image.GetFormat() == kTexFormatRGB24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = image.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, image.GetRowPtr(row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

PngDecoder::~PngDecoder()
{
    if (m_Png != nullptr)
        png_destroy_read_struct(&m_Png, &m_Info, nullptr);
}

void PngDecoder::Fail()
{
    // After this Decode returns at once, and the null pointers keep the destructor from freeing
    // twice.
    m_Failed = true;
    m_Width = 0;
    m_Height = 0;
    if (m_Png != nullptr)
        png_destroy_read_struct(&m_Png, &m_Info, nullptr);
    m_Png = nullptr;
    m_Info = nullptr;
}

void PngDecoder::ReadCallback(png_struct_def* png, uint8_t* destination, size_t count)
{
    auto* decoder = static_cast<PngDecoder*>(png_get_io_ptr(png));
    // A short read cannot be reported by a return value, so png_error jumps to whichever setjmp is
    // armed, in ReadHeader or DecodeRows.
    if (decoder->m_Read(decoder->m_ReaderContext, destination, count) < count)
        png_error(png, "Read Error");
}

void PngDecoder::ReadHeader()
{
    m_Png = png_create_read_struct(kPngCodecLibraryVersion, nullptr, nullptr, nullptr);
    if (m_Png == nullptr || m_Read == nullptr)
        return Fail();
    m_Info = png_create_info_struct(m_Png);
    if (m_Info == nullptr || setjmp(*png_set_longjmp_fn(m_Png, longjmp, sizeof(jmp_buf))) != 0)
        return Fail();
    png_set_read_fn(m_Png, this, ReadCallback);
    // Stops before the first image data, so the structs must stay alive for Decode.
    png_read_info(m_Png, m_Info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(m_Png, m_Info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    m_Width = static_cast<int>(width);
    m_Height = static_cast<int>(height);
}

void PngDecoder::Decode(uint8_t* pixels, int rowBytes, bool flip, int format)
{
    if (m_Failed || m_Png == nullptr)
        return;
    if (!DecodeRows(pixels, rowBytes, flip, format))
        Fail();
}

bool PngDecoder::DecodeRows(uint8_t* pixels, int rowBytes, bool flip, int format)
{
    // The jump target set by ReadHeader belongs to a frame that has returned, so it has to be
    // replaced before any library call that can fail.
    if (setjmp(*png_set_longjmp_fn(m_Png, longjmp, sizeof(jmp_buf))) != 0)
        return false;
    const int colorType = png_get_color_type(m_Png, m_Info);
    const int bitDepth = png_get_bit_depth(m_Png, m_Info);
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    switch (format)
    {
    case kTexFormatBGRA32:
        png_set_bgr(m_Png);
        if (!hasAlpha)
            png_set_add_alpha(m_Png, 0xFF, PNG_FILLER_AFTER);
        break;
    case kTexFormatARGB32:
        // The filler serves rows without alpha; the swap moves an alpha the row already carries,
        // also one made from tRNS, from last to first.
        if (!hasAlpha)
            png_set_add_alpha(m_Png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(m_Png);
        break;
    case kTexFormatRGBA32:
        if (!hasAlpha)
            png_set_add_alpha(m_Png, 0xFF, PNG_FILLER_AFTER);
        break;
    default:
        return false;
    }
    // Keeps the high byte of each 16-bit sample: 0x12FF becomes 0x12.
    png_set_strip_16(m_Png);
    png_set_packing(m_Png);
    png_set_crc_action(m_Png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(m_Png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(m_Png);
    if (png_get_valid(m_Png, m_Info, PNG_INFO_tRNS) != 0)
        png_set_tRNS_to_alpha(m_Png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(m_Png);
    double fileGamma = 0.0;
    // Files without a gAMA chunk keep their values. With a file gamma of 0.45455 the exponent is 1
    // / (0.45455 * 2.0), about 1.1, which darkens midtones slightly.
    if (png_get_gAMA(m_Png, m_Info, &fileGamma) != 0)
        png_set_gamma(m_Png, kPngCodecScreenGamma, fileGamma);
    const int passes = png_set_interlace_handling(m_Png);
    // Must follow every transform request, since it fixes the row size tested below.
    png_read_update_info(m_Png, m_Info);
    // The transformed rows must fit the destination rows.
    if (png_get_rowbytes(m_Png, m_Info) > static_cast<size_t>(rowBytes) || rowBytes < m_Width * 4)
        return false;
    // An interlaced file takes seven passes, each refining the rows left by the one before, so
    // every pass has to hand over the same destination rows.
    for (int pass = 0; pass < passes; ++pass)
        for (int row = 0; row < m_Height; ++row)
            png_read_row(m_Png, pixels + static_cast<ptrdiff_t>(flip ? m_Height - 1 - row : row) * rowBytes, nullptr);
    // Reads the remaining chunks; an error here still fails the decode although the rows are
    // already written.
    png_read_end(m_Png, nullptr);
    return true;
}

bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& output)
{
    if (image.GetImageData() == nullptr)
        return false;
    const int format = TextureFormatHasAlpha(image.GetFormat()) ? kTexFormatRGBA32 : kTexFormatRGB24;
    Image converted;
    const ImageReference* source = &image;
    if (image.GetFormat() != format)
    {
        converted.Reformat(image.GetWidth(), image.GetHeight(), format, false);
        converted.BlitImage(image, kImageBlitCopy);
        source = &converted;
    }
    output.reserve(kPngCodecInitialOutput);
    return PngCodecWriteRows(*source, output) && !output.empty();
}
