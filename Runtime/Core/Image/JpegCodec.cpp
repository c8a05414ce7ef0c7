/*
 * Reads and writes JPEG data through libjpeg, with callbacks that connect it to the decoder's read
 * function and to a growing byte array. Decoding has two stages: ReadHeader creates the library
 * state and learns the size, and Decode uses that state once and then releases it. Encoding
 * happens in one call, which converts the view to RGB24 if needed and compresses it row by row.
 * Library errors jump back to the setjmp of the running stage and become a failed decoder or a
 * false result.
 */
#include "Runtime/Core/Image/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "Runtime/Core/Image/Image.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"

// Every library call below runs under setjmp, and a library error longjmps back past the frames in
// between: the functions that call the library hold no object with a destructor (conversions happen in
// their callers) and leave nothing allocated that the failure path does not free.

// The library's error manager with the place its errors jump back to.
struct JpegCodecErrorManager
{
    // The library knows only the jpeg_error_mgr, and JpegCodecErrorExit casts its pointer back to
    // this struct, so manager must stay the first member. The source and destination structs below
    // depend on the same layout.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

namespace
{
// The library compares this number and the struct size passed with it against its own, and raises
// an error when either differs.
constexpr int kJpegCodecLibraryVersion = 62;
constexpr size_t kJpegCodecSourceBuffer = 65536;
constexpr size_t kJpegCodecDestinationBuffer = 65535;

// Prints the library's message and jumps back to the call that failed.
[[noreturn]] void JpegCodecErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegCodecErrorManager*>(info->err);
    errors->manager.output_message(info);
    // The library does not expect error_exit to return, so control has to leave through the jump.
    longjmp(errors->jump, 1);
}

struct JpegCodecSource
{
    jpeg_source_mgr manager;
    void* readerContext;
    ImageReadFunction read;
    JOCTET* buffer;
};

// Nothing to do at either end: ReadHeader sets the source up completely, and the library's pool
// frees it.
void JpegCodecInitSource(j_decompress_ptr) {}
void JpegCodecTermSource(j_decompress_ptr) {}

boolean JpegCodecFillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegCodecSource*>(info->src);
    // A short count is taken as the end of the file, so the read function must fill the whole
    // request while it still has data.
    size_t count = source->read(source->readerContext, source->buffer, kJpegCodecSourceBuffer);
    if (count < kJpegCodecSourceBuffer)
    {
        // A file cut short ends at an end-of-image marker.
        source->buffer[count] = 0xFF;
        source->buffer[count + 1] = JPEG_EOI;
        count += 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    // Always TRUE: the source never asks the library to suspend, so each library call runs to its
    // end or to an error.
    return TRUE;
}

void JpegCodecSkipInput(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<JpegCodecSource*>(info->src);
    if (count <= 0)
        return;
    size_t remaining = static_cast<size_t>(count);
    // With 1000 bytes buffered, a skip of 70000 leaves 69000, one refill of 65536 leaves 3464, and
    // the next refill covers the rest. Past the end each refill still brings the two marker bytes,
    // so the loop ends.
    while (remaining > source->manager.bytes_in_buffer)
    {
        remaining -= source->manager.bytes_in_buffer;
        JpegCodecFillInput(info);
    }
    source->manager.next_input_byte += remaining;
    source->manager.bytes_in_buffer -= remaining;
}

// Maps a texture format to the library's output order, so rows are written in their final layout
// without a second conversion. components is the bytes per pixel, which DecodeRows needs for its
// row check.
bool JpegCodecColorSpace(int format, J_COLOR_SPACE& space, int& components)
{
    switch (format)
    {
    case kTexFormatRGB24:
        space = JCS_RGB;
        components = 3;
        return true;
    case kTexFormatRGBA32:
        space = JCS_EXT_RGBA;
        components = 4;
        return true;
    case kTexFormatARGB32:
        space = JCS_EXT_ARGB;
        components = 4;
        return true;
    case kTexFormatBGR24:
        space = JCS_EXT_BGR;
        components = 3;
        return true;
    case kTexFormatBGRA32:
        space = JCS_EXT_BGRA;
        components = 4;
        return true;
    default:
        return false;
    }
}

struct JpegCodecDestination
{
    jpeg_destination_mgr manager;
    dynamic_array<uint8_t>* output;
    JOCTET* buffer;
};

void JpegCodecInitDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<JpegCodecDestination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kJpegCodecDestinationBuffer;
}

boolean JpegCodecEmptyOutput(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<JpegCodecDestination*>(info->dest);
    // The library calls this when the buffer is full and expects all of it to be written, whatever
    // free_in_buffer says at that moment.
    AppendEncodedBytes(*destination->output, destination->buffer, kJpegCodecDestinationBuffer);
    JpegCodecInitDestination(info);
    return TRUE;
}

// The last, partly filled buffer is appended by JpegCodecWriteRows after jpeg_finish_compress.
void JpegCodecTermDestination(j_compress_ptr) {}

// The rows of an RGB24 view, last row first, through `destination` (whose buffer the caller owns).
bool JpegCodecWriteRows(const ImageReference& image, JpegCodecDestination& destination, int quality)
{
    jpeg_compress_struct info = {};
    JpegCodecErrorManager errors = {};
    // The error manager has to be in place before jpeg_CreateCompress, which already reports
    // version and size mismatches through it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegCodecErrorExit;
    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_CreateCompress(&info, kJpegCodecLibraryVersion, sizeof(info));
    destination.manager.init_destination = JpegCodecInitDestination;
    destination.manager.empty_output_buffer = JpegCodecEmptyOutput;
    destination.manager.term_destination = JpegCodecTermDestination;
    info.dest = &destination.manager;
    info.image_width = static_cast<JDIMENSION>(image.GetWidth());
    info.image_height = static_cast<JDIMENSION>(image.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call; they also choose a
    // quality, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    for (int row = image.GetHeight() - 1; row >= 0; --row)
    {
        JSAMPROW pointer = image.GetRowPtr(row);
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    // Only the used part is left to append: with 60000 bytes free it is 65535 - 60000 = 5535.
    AppendEncodedBytes(*destination.output, destination.buffer,
                       kJpegCodecDestinationBuffer - destination.manager.free_in_buffer);
    jpeg_destroy_compress(&info);
    return true;
}
} // namespace

JpegDecoder::~JpegDecoder()
{
    Destroy();
}

void JpegDecoder::Destroy()
{
    if (m_Info != nullptr)
    {
        // This also frees the source struct and its buffer, which live in the library's permanent
        // pool. The error manager goes last because m_Info points to it, and the null pointers let
        // Destroy run again from the destructor.
        jpeg_destroy_decompress(m_Info);
        std::free(m_Info);
        m_Info = nullptr;
    }
    std::free(m_Errors);
    m_Errors = nullptr;
}

void JpegDecoder::Fail()
{
    m_Failed = true;
    m_Width = 0;
    m_Height = 0;
    Destroy();
}

void JpegDecoder::ReadHeader()
{
    // Zeroed memory lets Destroy work on an info struct that the library has not initialised yet.
    // Both structs are on the heap because they must outlive this call until Decode.
    m_Info = static_cast<jpeg_decompress_struct*>(std::calloc(1, sizeof(jpeg_decompress_struct)));
    m_Errors = static_cast<JpegCodecErrorManager*>(std::calloc(1, sizeof(JpegCodecErrorManager)));
    if (m_Info == nullptr || m_Errors == nullptr || m_Read == nullptr)
        return Fail();
    m_Info->err = jpeg_std_error(&m_Errors->manager);
    m_Errors->manager.error_exit = JpegCodecErrorExit;
    if (setjmp(m_Errors->jump) != 0)
        return Fail();
    jpeg_CreateDecompress(m_Info, kJpegCodecLibraryVersion, sizeof(jpeg_decompress_struct));
    auto* source = static_cast<JpegCodecSource*>(
        (*m_Info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(m_Info), JPOOL_PERMANENT, sizeof(JpegCodecSource)));
    source->buffer = static_cast<JOCTET*>((*m_Info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(m_Info),
                                                                      JPOOL_PERMANENT, kJpegCodecSourceBuffer + 8));
    source->readerContext = m_ReaderContext;
    source->read = m_Read;
    source->manager.init_source = JpegCodecInitSource;
    source->manager.fill_input_buffer = JpegCodecFillInput;
    source->manager.skip_input_data = JpegCodecSkipInput;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = JpegCodecTermSource;
    source->manager.next_input_byte = nullptr;
    // An empty buffer makes the library call JpegCodecFillInput for its first byte.
    source->manager.bytes_in_buffer = 0;
    m_Info->src = &source->manager;
    if (jpeg_read_header(m_Info, TRUE) != JPEG_HEADER_OK || m_Info->image_height == 0)
        return Fail();
    m_Width = static_cast<int>(m_Info->image_width);
    m_Height = static_cast<int>(m_Info->image_height);
}

void JpegDecoder::Decode(uint8_t* pixels, int rowBytes, bool flip, int format)
{
    // Decoding works once: Destroy clears m_Info at the end, so a second call returns without
    // touching the pixels.
    if (m_Failed || m_Info == nullptr)
        return;
    J_COLOR_SPACE space = JCS_RGB;
    int components = 0;
    if (!JpegCodecColorSpace(format, space, components) || !DecodeRows(pixels, rowBytes, flip, space, components))
        return Fail();
    Destroy();
}

bool JpegDecoder::DecodeRows(uint8_t* pixels, int rowBytes, bool flip, int colorSpace, int components)
{
    // The jump point set in ReadHeader died when that function returned, so a new one is needed
    // before any library call here.
    if (setjmp(m_Errors->jump) != 0)
        return false;
    m_Info->out_color_space = static_cast<J_COLOR_SPACE>(colorSpace);
    // Takes the output colour space set above and fills in output_width and output_height, so the
    // size check can only come after it.
    jpeg_start_decompress(m_Info);
    // The output must be the size the header announced and fit the destination rows.
    if (static_cast<int>(m_Info->output_width) != m_Width || static_cast<int>(m_Info->output_height) != m_Height ||
        static_cast<int64_t>(m_Width) * components > rowBytes)
        return false;
    while (m_Info->output_scanline < m_Info->output_height)
    {
        // Read before jpeg_read_scanlines advances output_scanline. Flipped, the first row of an
        // image 3 high goes to row 2 and the last to row 0.
        const int row = static_cast<int>(m_Info->output_scanline);
        JSAMPROW pointer = pixels + static_cast<ptrdiff_t>(flip ? m_Height - 1 - row : row) * rowBytes;
        jpeg_read_scanlines(m_Info, &pointer, 1);
    }
    jpeg_finish_decompress(m_Info);
    return true;
}

bool EncodeImageToJPG(const ImageReference& image, dynamic_array<uint8_t>& output, int quality)
{
    if (image.GetImageData() == nullptr)
        return false;
    Image converted;
    const ImageReference* source = &image;
    if (image.GetFormat() != kTexFormatRGB24)
    {
        converted.Reformat(image.GetWidth(), image.GetHeight(), kTexFormatRGB24, false);
        converted.BlitImage(image, kImageBlitCopy);
        source = &converted;
    }
    JpegCodecDestination destination = {};
    destination.output = &output;
    // Allocated and freed here, outside the function with the setjmp, so one free serves both
    // success and failure.
    destination.buffer = static_cast<JOCTET*>(VANTO_MALLOC(kMemMallocFree, kJpegCodecDestinationBuffer));
    if (destination.buffer == nullptr)
        return false;
    const bool written = JpegCodecWriteRows(*source, destination, quality);
    VANTO_FREE(kMemMallocFree, destination.buffer);
    return written && !output.empty();
}
