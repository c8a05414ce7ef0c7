/*
 * Scales an image of interleaved channels, filtering each axis separately. ResizeImage checks the
 * arguments, PlanAxis measures each axis, and a single allocation is carved into all tables and
 * buffers before the axis builders fill in the weights. ResizeRows then produces the output row by
 * row, pulling horizontally filtered input rows from FilteredRow, which decodes them to linear
 * floats on demand and keeps recent ones in a ring. The order plan, allocate, carve, build, resize
 * is fixed, because each step uses sizes or pointers set by the one before.
 */
#include "Runtime/Core/Image/ResizeImage.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace
{
constexpr int kMaxChannels = 64;
constexpr int kMaxFilter = 6;
// Added to the alpha of integer pixels before premultiplying, so that a zero alpha does not
// wipe the colour; integer encoding rounds it away again.
constexpr float kAlphaEpsilon = 1.0f / (1 << 20) / (1 << 20);

// ---- Filters: kernels of the distance x from the sample centre and their supports, both
// taking the filter scale s (only the box filter uses it).

float KernelBox(float x, float s)
{
    // A unit box smeared by a box of width s: flat in the middle with sloping sides, area one. For
    // s = 0.5 it is 1 up to 0.25 and reaches 0 at 0.75, with 0.5 at x = 0.5. PlanAxis and the
    // builders pass an s of at most 1, so the flat part never has negative width.
    const float halfScale = s / 2;
    const float t = 0.5f + halfScale;
    x = std::fabs(x);
    if (x >= t)
        return 0.0f;
    const float r = 0.5f - halfScale;
    return x <= r ? 1.0f : (t - x) / s;
}

float KernelTriangle(float x, float)
{
    x = std::fabs(x);
    return x <= 1.0f ? 1.0f - x : 0.0f;
}

float KernelCubic(float x, float)
{
    // Gives 4/6 at the centre and 1/6 at distance 1, where both branches meet. It is never
    // negative, so it cannot overshoot, but it blurs even at whole-pixel distances.
    x = std::fabs(x);
    if (x < 1.0f)
        return (4 + x * x * (3 * x - 6)) / 6;
    if (x < 2.0f)
        return (8 + x * (-12 + x * (6 - x))) / 6;
    return 0.0f;
}

float KernelCatmullRom(float x, float)
{
    // Is 1 at the centre and 0 at distances 1 and 2, so a sample lying exactly on an input pixel
    // keeps its value. Between 1 and 2 it is negative (-0.0625 at 1.5), so results can overshoot
    // the input range.
    x = std::fabs(x);
    if (x < 1.0f)
        return 1 - x * x * (2.5f - 1.5f * x);
    if (x < 2.0f)
        return 2 - x * (4 + x * (0.5f * x - 2.5f));
    return 0.0f;
}

float KernelMitchell(float x, float)
{
    // Gives 8/9 at the centre and 1/18 at distance 1 from both branches, then a shallow negative
    // lobe out to 2.
    x = std::fabs(x);
    if (x < 1.0f)
        return (16 + x * x * (21 * x - 36)) / 18;
    if (x < 2.0f)
        return (32 + x * (-60 + x * (36 - 7 * x))) / 18;
    return 0.0f;
}

// Mitchell lifted by its deepest dip (2/27) and rescaled to keep unit area over its support.
float KernelMitchellNonNegative(float x, float s)
{
    // Needed because the lift would otherwise give a constant 2/35 everywhere outside the support.
    // Lifting four units of width by 2/27 makes the area 35/27, hence the factor 27/35.
    if (std::fabs(x) >= 2.0f)
        return 0.0f;
    return (KernelMitchell(x, s) + 2.0f / 27.0f) * (27.0f / 35.0f);
}

float Kernel(int filter, float x, float s)
{
    switch (filter)
    {
    case kResizeFilterBox:
        return KernelBox(x, s);
    case kResizeFilterTriangle:
        return KernelTriangle(x, s);
    case kResizeFilterCubicBSpline:
        return KernelCubic(x, s);
    case kResizeFilterCatmullRom:
        return KernelCatmullRom(x, s);
    case kResizeFilterMitchell:
        return KernelMitchell(x, s);
    default:
        return KernelMitchellNonNegative(x, s);
    }
}

float Support(int filter, float s)
{
    // Half the kernel's width, counted in pixels of the coarser side: input pixels when
    // upsampling, output pixels when downsampling. PlanAxis converts it to the finer side.
    switch (filter)
    {
    case kResizeFilterBox:
        return 0.5f + s / 2;
    case kResizeFilterTriangle:
        return 1.0f;
    default:
        return 2.0f;
    }
}

// ---- Per-axis sampling: which input pixels feed which output pixels, with what weight.

int MapEdge(int edge, int n, int size)
{
    if (n >= 0 && n < size)
        return n;
    switch (edge)
    {
    case kResizeEdgeClamp:
        return n < 0 ? 0 : size - 1;
    // With size 4, -1 maps to 1 and -3 to 3, while 4 maps to 3 and 5 to 2. Indices beyond one
    // reflection stop at a fixed border pixel: -4 gives 3 and 8 gives 0.
    case kResizeEdgeReflect:
        if (n < 0)
            return -n < size ? -n : size - 1;
        return n >= 2 * size ? 0 : 2 * size - n - 1;
    case kResizeEdgeWrap:
    {
        if (n >= 0)
            return n % size;
        // The remainder of a negative number is negative or zero in C++, so the sign is removed
        // first. With size 4, -1 gives 3 and -4 gives 0.
        const int m = (-n) % size;
        return m != 0 ? size - m : 0;
    }
    default: // zero: any pixel, cleared after decoding
        return 0;
    }
}

struct GatherEntry
{
    int32_t input;     // input pixel index, possibly outside the image (edge mode decides)
    float coefficient; // normalised weight
};

// The sampling of one axis in gather form: output o reads entries [offsets[o], offsets[o+1])
// in increasing input order, which is the order the two-pass algorithm sums them in.
struct Axis
{
    int inputSize = 0;
    int outputSize = 0;
    int filter = 0;
    // Output size over input size.
    float scale = 0.0f;
    bool upsample = false;
    int contributorCount = 0; // outputs when upsampling, inputs with margins otherwise
    int margin = 0;           // input pixels beyond each side that feed a downsampling axis
    float radius = 0.0f;      // support in output pixels (upsampling) or input pixels (downsampling)
    size_t rawCount = 0;      // raw coefficients over all contributors
    int minInput = 0;
    int maxInput = 0;
    int ringRows = 0; // horizontally filtered rows worth keeping (vertical axis)

    // Holds outputSize + 1 values; the last one closes the final output's range.
    int* offsets = nullptr;
    // Has room for rawCount entries, of which fewer are used once zero weights are dropped.
    GatherEntry* entries = nullptr;
    // Scratch of the construction.
    int* rawFirst = nullptr;
    int* rawLast = nullptr;
    // The whole scatter table when downsampling; when upsampling, only the weights of the output
    // being built.
    float* raw = nullptr;
};

// The first and last pixel on the other side that contributor n reaches, and the position
// of its centre there, as the published algorithm rounds them.
void SampleRange(const Axis& axis, int n, int& first, int& last, float& center)
{
    if (axis.upsample)
    {
        // For scale 2 with Catmull-Rom the radius is 4. Output 3 has its centre at 3.5, or 1.75 in
        // the input, and reaches from -0.25 to 3.75, which gives input pixels 0 to 3. The
        // half-pixel shifts pick the pixels whose centres lie inside that interval.
        const float outCenter = static_cast<float>(n) + 0.5f;
        const float lower = (outCenter - axis.radius) / axis.scale;
        const float upper = (outCenter + axis.radius) / axis.scale;
        center = outCenter / axis.scale;
        first = static_cast<int>(std::floor(lower + 0.5f));
        last = static_cast<int>(std::floor(upper - 0.5f));
    }
    else
    {
        // Contributor 0 is the input pixel `margin` places before the image. For scale 0.5 with
        // Mitchell the radius and margin are both 4, so contributor 4 is input pixel 0; it reaches
        // from -1.75 to 2.25 in the output, giving outputs -2 to 1. Outputs outside the image are
        // dropped later by BuildDownsample.
        const float inCenter = static_cast<float>(n - axis.margin) + 0.5f;
        const float lower = (inCenter - axis.radius) * axis.scale;
        const float upper = (inCenter + axis.radius) * axis.scale;
        center = inCenter * axis.scale;
        first = static_cast<int>(std::floor(lower + 0.5f));
        last = static_cast<int>(std::floor(upper - 0.5f));
    }
}

// Fills in what the sizes of the axis's tables depend on; false when they cannot be counted.
bool PlanAxis(Axis& axis, int inputSize, int outputSize, int filter)
{
    axis.inputSize = inputSize;
    axis.outputSize = outputSize;
    axis.scale = static_cast<float>(outputSize) / static_cast<float>(inputSize);
    // An unchanged size counts as downsampling, so the default filter there is Mitchell, which
    // softens slightly: a pixel keeps 8/9 of itself and takes 1/18 from each neighbour.
    axis.upsample = axis.scale > 1.0f;
    axis.filter = filter != kResizeFilterDefault ? filter
                  : axis.upsample                ? kResizeFilterCatmullRom
                                                 : kResizeFilterMitchell;
    double inputReach; // support measured in input pixels
    if (axis.upsample)
    {
        axis.radius = Support(axis.filter, 1.0f / axis.scale) * axis.scale;
        axis.contributorCount = outputSize;
        inputReach = Support(axis.filter, 1.0f / axis.scale);
    }
    else
    {
        axis.radius = Support(axis.filter, axis.scale) / axis.scale;
        // Computed in double and tested before the cast, since an extreme reduction gives a width
        // that no int can hold.
        const double width = std::ceil(static_cast<double>(Support(axis.filter, axis.scale)) * 2 / axis.scale);
        if (width > 1 << 28)
            return false;
        axis.margin = static_cast<int>(width) / 2;
        axis.contributorCount = inputSize + 2 * axis.margin;
        inputReach = axis.radius;
    }
    if (axis.contributorCount <= 0 || axis.contributorCount > 1 << 28)
        return false;

    // A dry run with the same SampleRange calls the builders make, so rawCount is exactly the
    // number of weights they compute. Changing the range in one place only would overrun the
    // tables.
    size_t raw = 0;
    int minInput = std::numeric_limits<int>::max();
    int maxInput = std::numeric_limits<int>::min();
    for (int n = 0; n < axis.contributorCount; ++n)
    {
        int first, last;
        float center;
        SampleRange(axis, n, first, last, center);
        if (last >= first)
            raw += static_cast<size_t>(last - first) + 1;
        if (axis.upsample && last >= first)
        {
            minInput = first < minInput ? first : minInput;
            maxInput = last > maxInput ? last : maxInput;
        }
    }
    if (!axis.upsample)
    {
        // Downsampling decodes the whole image with both margins, as each contributor stands for
        // one input pixel.
        minInput = -axis.margin;
        maxInput = inputSize + axis.margin - 1;
    }
    // No pixel is reached at all; one is kept so that the decode buffer and the ring are not
    // empty.
    if (minInput > maxInput)
        minInput = maxInput = 0;
    if (raw > (size_t(1) << 31))
        return false;
    axis.rawCount = raw;
    axis.minInput = minInput;
    axis.maxInput = maxInput;
    // The rows one output row can span, plus some slack, so that neighbouring output rows find
    // their shared rows still in the ring. Halving with Mitchell reaches 4 input rows each way and
    // keeps 11, or fewer if the axis has fewer rows in total.
    const double ring = std::ceil(2 * inputReach) + 3;
    const double rows = static_cast<double>(maxInput) - minInput + 1;
    axis.ringRows = static_cast<int>(ring < rows ? ring : rows);
    return true;
}

void BuildUpsample(Axis& axis)
{
    int* offsets = axis.offsets;
    GatherEntry* entries = axis.entries;
    // Used as scratch and overwritten for every output, which fits because one span is never
    // longer than rawCount.
    float* coefficients = axis.raw;
    int count = 0;
    for (int n = 0; n < axis.outputSize; ++n)
    {
        offsets[n] = count;
        int first, last;
        float center;
        SampleRange(axis, n, first, last, center);
        const int span = last - first + 1;
        float total = 0.0f;
        for (int i = 0; i < span; ++i)
        {
            const float inCenter = static_cast<float>(i + first) + 0.5f;
            // Continuing the scale 2 example, output 3 has its centre at 1.75, so pixels 0 to 3
            // get about -0.070, 0.867, 0.227 and -0.023, which sum to 1.
            coefficients[i] = Kernel(axis.filter, center - inCenter, 1.0f / axis.scale);
            total += coefficients[i];
        }
        // Rounding and cut-off ranges leave sums slightly off one, which would show as brightness
        // ripple. A zero sum yields no entries, and the output value becomes 0.
        const float normalise = total != 0.0f ? 1.0f / total : 0.0f;
        for (int i = 0; i < span; ++i)
        {
            const float coefficient = coefficients[i] * normalise;
            if (coefficient != 0.0f)
                entries[count++] = GatherEntry{first + i, coefficient};
        }
    }
    offsets[axis.outputSize] = count;
}

void BuildDownsample(Axis& axis)
{
    // Scatter form first: contributor j (input pixel j - margin) reaches outputs
    // rawFirst[j]..rawLast[j] with the weights raw[...] from its own offset.
    size_t rawOffset = 0;
    for (int j = 0; j < axis.contributorCount; ++j)
    {
        int first, last;
        float center;
        SampleRange(axis, j, first, last, center);
        axis.rawFirst[j] = first;
        axis.rawLast[j] = last;
        for (int k = first; k <= last; ++k)
        {
            const float outCenter = static_cast<float>(k) + 0.5f;
            // The distance is in output pixels, where one input step is only `scale` wide;
            // multiplying by it brings the sum per output near one even before normalising.
            axis.raw[rawOffset++] = Kernel(axis.filter, outCenter - center, axis.scale) * axis.scale;
        }
    }

    // Gather form, by counting per output (contributors in increasing order).
    int* offsets = axis.offsets;
    // A counting sort by output. Counts go one slot to the right, so that the running sum turns
    // them into start positions: counts 2 and 3 become offsets 0, 2, 5.
    std::memset(offsets, 0, sizeof(int) * (static_cast<size_t>(axis.outputSize) + 1));
    for (int j = 0; j < axis.contributorCount; ++j)
    {
        const int first = axis.rawFirst[j] < 0 ? 0 : axis.rawFirst[j];
        const int last = axis.rawLast[j] >= axis.outputSize ? axis.outputSize - 1 : axis.rawLast[j];
        for (int k = first; k <= last; ++k)
            ++offsets[k + 1];
    }
    for (int o = 0; o < axis.outputSize; ++o)
        offsets[o + 1] += offsets[o];
    // offsets[o] is the next free entry of output o while filling; shifted back after.
    rawOffset = 0;
    for (int j = 0; j < axis.contributorCount; ++j)
    {
        // rawOffset has to advance for the skipped outputs as well, because their weights take up
        // places in the raw table; that is why it is stepped in the loop header.
        for (int k = axis.rawFirst[j]; k <= axis.rawLast[j]; ++k, ++rawOffset)
        {
            if (k < 0 || k >= axis.outputSize)
                continue;
            axis.entries[offsets[k]++] = GatherEntry{j - axis.margin, axis.raw[rawOffset]};
        }
    }
    // Filling has moved each offset to the start of the next output, so 0, 2, 5 now reads 2, 5, 5.
    // Moving up by one slot restores it, and going from the top down avoids overwriting a value
    // still needed.
    for (int o = axis.outputSize; o > 0; --o)
        offsets[o] = offsets[o - 1];
    offsets[0] = 0;

    // Each output's weights sum to one; zero weights are dropped afterwards.
    int count = 0;
    for (int o = 0; o < axis.outputSize; ++o)
    {
        // Entries are compacted in place: `count` never passes the entry being read, and both
        // bounds are taken before offsets[o] is overwritten.
        const int begin = offsets[o];
        const int end = offsets[o + 1];
        float total = 0.0f;
        for (int e = begin; e < end; ++e)
            total += axis.entries[e].coefficient;
        const float normalise = total != 0.0f ? 1.0f / total : 0.0f;
        offsets[o] = count;
        for (int e = begin; e < end; ++e)
        {
            const float coefficient = axis.entries[e].coefficient * normalise;
            if (coefficient != 0.0f)
                axis.entries[count++] = GatherEntry{axis.entries[e].input, coefficient};
        }
    }
    offsets[axis.outputSize] = count;
}

// ---- Pixel decoding and encoding.

float SRGBToLinear(float f)
{
    // Maps 0.5 to about 0.214. Negative float input takes the straight segment, so pow never sees
    // a negative base.
    return f <= 0.04045f ? f / 12.92f : static_cast<float>(std::pow((f + 0.055f) / 1.055f, 2.4f));
}

float LinearToSRGB(float f)
{
    // Negative values, which filters with negative lobes can produce in float images, also stay on
    // the straight segment.
    return f <= 0.0031308f ? f * 12.92f : 1.055f * static_cast<float>(std::pow(f, 1 / 2.4f)) - 0.055f;
}

// A NaN (a colour divided by a vanishing alpha) becomes 0, so integer encoding stays defined.
float Saturate(float x)
{
    if (!(x > 0))
        return 0;
    if (x > 1)
        return 1;
    return x;
}

struct SRGBTable
{
    // Eight-bit input has only 256 possible values, so one table replaces a pow per sample.
    float values[256];
    SRGBTable()
    {
        for (int i = 0; i < 256; ++i)
            values[i] = SRGBToLinear(static_cast<float>(i) / 255.0f);
    }
};

const SRGBTable& GetSRGBTable()
{
    // Built on the first call; the language guarantees a single initialisation even if several
    // threads arrive together.
    static const SRGBTable table;
    return table;
}

struct Job
{
    const uint8_t* input;
    size_t inputStride;
    uint8_t* output;
    size_t outputStride;
    int type;
    int channels;
    // Index of the alpha channel, or -1 for none, which also turns premultiplying off.
    int alpha;
    int flags;
    int edgeHorizontal;
    int edgeVertical;
    bool srgb;
    Axis horizontal;
    Axis vertical;
    float* decode;     // decoded pixels minInput..maxInput of the horizontal axis
    float* ring;       // ringRows horizontally filtered rows
    int* ringRowIndex; // input row each ring slot holds
    float* encode;     // one output row
};

bool IsColorChannel(const Job& job, int c)
{
    // Alpha is stored linearly unless the flag says that it follows the colour space.
    return c != job.alpha || (job.flags & kResizeFlagAlphaUsesColorSpace) != 0;
}

float DecodeValue(const Job& job, const uint8_t* pixel, int c)
{
    const bool srgb = job.srgb && IsColorChannel(job, c);
    switch (job.type)
    {
    case kResizeUInt8:
        return srgb ? GetSRGBTable().values[pixel[c]] : static_cast<float>(pixel[c]) / 255.0f;
    case kResizeUInt16:
    {
        uint16_t v;
        // Copied rather than read through a cast pointer, since the caller's rows need not be
        // aligned for the element type.
        std::memcpy(&v, pixel + 2 * c, sizeof(v));
        const float f = static_cast<float>(v) / 65535.0f;
        return srgb ? SRGBToLinear(f) : f;
    }
    case kResizeUInt32:
    {
        uint32_t v;
        std::memcpy(&v, pixel + 4 * c, sizeof(v));
        // Divided in double because a float cannot hold all 32 bits of the value.
        const float f = static_cast<float>(static_cast<double>(v) / 4294967295.0);
        return srgb ? SRGBToLinear(f) : f;
    }
    default:
    {
        float f;
        std::memcpy(&f, pixel + 4 * c, sizeof(f));
        return srgb ? SRGBToLinear(f) : f;
    }
    }
}

void EncodeValue(const Job& job, uint8_t* pixel, int c, float value)
{
    const bool srgb = job.srgb && IsColorChannel(job, c);
    switch (job.type)
    {
    case kResizeUInt8:
    {
        const float f = srgb ? LinearToSRGB(Saturate(value)) : Saturate(value);
        // Adding a half before truncating rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Saturate
        // keeps the result within 0 to 255.
        pixel[c] = static_cast<uint8_t>(static_cast<int>(f * 255.0f + 0.5f));
        break;
    }
    case kResizeUInt16:
    {
        const float f = srgb ? LinearToSRGB(Saturate(value)) : Saturate(value);
        const uint16_t v = static_cast<uint16_t>(static_cast<int>(f * 65535.0f + 0.5f));
        std::memcpy(pixel + 2 * c, &v, sizeof(v));
        break;
    }
    case kResizeUInt32:
    {
        const float f = srgb ? LinearToSRGB(Saturate(value)) : Saturate(value);
        // In float, 4294967295 rounds up to 2^32 and the cast would overflow for 1.0. In double,
        // 1.0 gives 4294967295.5, which truncates to the largest value.
        const uint32_t v = static_cast<uint32_t>(static_cast<double>(f) * 4294967295.0 + 0.5);
        std::memcpy(pixel + 4 * c, &v, sizeof(v));
        break;
    }
    default:
    {
        // Float output is not clamped, so overshoot and values above one survive.
        const float f = srgb ? LinearToSRGB(value) : value;
        std::memcpy(pixel + 4 * c, &f, sizeof(f));
        break;
    }
    }
}

size_t ElementSize(int type)
{
    return type == kResizeUInt8 ? 1 : type == kResizeUInt16 ? 2 : 4;
}

// Decodes input row `row` (already edge-mapped, or -1 for a zero row) over the horizontal
// axis's input range, then premultiplies and clears the zero-edge margins.
void DecodeRow(Job& job, int row)
{
    const Axis& axis = job.horizontal;
    const int channels = job.channels;
    const int count = axis.maxInput - axis.minInput + 1;
    if (row < 0)
    {
        std::memset(job.decode, 0, sizeof(float) * static_cast<size_t>(count) * static_cast<size_t>(channels));
        return;
    }
    const uint8_t* rowPixels = job.input + static_cast<size_t>(row) * job.inputStride;
    const size_t pixelBytes = ElementSize(job.type) * static_cast<size_t>(channels);
    for (int i = 0; i < count; ++i)
    {
        const int x = MapEdge(job.edgeHorizontal, axis.minInput + i, axis.inputSize);
        const uint8_t* pixel = rowPixels + static_cast<size_t>(x) * pixelBytes;
        float* decoded = job.decode + static_cast<size_t>(i) * channels;
        for (int c = 0; c < channels; ++c)
            decoded[c] = DecodeValue(job, pixel, c);
    }

    // Colour is weighted by alpha before filtering so that transparent pixels do not bleed their
    // colour into neighbours; ResizeRows divides it out again.
    if (job.alpha >= 0 && (job.flags & kResizeFlagAlphaPremultiplied) == 0)
    {
        for (int i = 0; i < count; ++i)
        {
            float* decoded = job.decode + static_cast<size_t>(i) * channels;
            float alpha = decoded[job.alpha];
            if (job.type != kResizeFloat)
            {
                // With zero alpha the colour is scaled by 2^-40 and later divided by about the
                // same amount, so it comes back. For an opaque pixel the sum rounds to exactly
                // 1.0.
                alpha += kAlphaEpsilon;
                decoded[job.alpha] = alpha;
            }
            for (int c = 0; c < channels; ++c)
            {
                if (c != job.alpha)
                    decoded[c] *= alpha;
            }
        }
    }

    // Has to come after premultiplying, otherwise the epsilon would leave the margin pixels a
    // non-zero alpha. Until here they hold a copy of column 0.
    if (job.edgeHorizontal == kResizeEdgeZero)
    {
        for (int i = 0; i < count; ++i)
        {
            const int x = axis.minInput + i;
            if (x < 0 || x >= axis.inputSize)
                std::memset(job.decode + static_cast<size_t>(i) * channels, 0, sizeof(float) * channels);
        }
    }
}

// The horizontally filtered input row `row` (unmapped index), from the ring when it holds it.
const float* FilteredRow(Job& job, int row)
{
    const int rows = job.vertical.ringRows;
    // Row indices can be negative, and the double modulo keeps the slot in range: with 7 rows, -1
    // lands in slot 6.
    const int slot = ((row % rows) + rows) % rows;
    const size_t width = static_cast<size_t>(job.horizontal.outputSize) * job.channels;
    float* filtered = job.ring + static_cast<size_t>(slot) * width;
    // The tag is the row before edge mapping, so two outside rows that map to the same input row
    // are still cached separately.
    if (job.ringRowIndex[slot] == row)
        return filtered;

    const bool zeroRow = job.edgeVertical == kResizeEdgeZero && (row < 0 || row >= job.vertical.inputSize);
    DecodeRow(job, zeroRow ? -1 : MapEdge(job.edgeVertical, row, job.vertical.inputSize));

    const Axis& axis = job.horizontal;
    const int channels = job.channels;
    // A reused slot still holds another row, and the loop below only adds.
    std::memset(filtered, 0, sizeof(float) * width);
    for (int x = 0; x < axis.outputSize; ++x)
    {
        float* out = filtered + static_cast<size_t>(x) * channels;
        for (int e = axis.offsets[x]; e < axis.offsets[x + 1]; ++e)
        {
            const GatherEntry entry = axis.entries[e];
            // The decode buffer starts at minInput, which can be negative, so that offset is
            // subtracted.
            const float* in = job.decode + static_cast<size_t>(entry.input - axis.minInput) * channels;
            for (int c = 0; c < channels; ++c)
                out[c] += in[c] * entry.coefficient;
        }
    }
    job.ringRowIndex[slot] = row;
    return filtered;
}

void ResizeRows(Job& job)
{
    const Axis& axis = job.vertical;
    const int channels = job.channels;
    const int width = job.horizontal.outputSize;
    const size_t rowFloats = static_cast<size_t>(width) * channels;
    const size_t pixelBytes = ElementSize(job.type) * static_cast<size_t>(channels);
    for (int y = 0; y < axis.outputSize; ++y)
    {
        std::memset(job.encode, 0, sizeof(float) * rowFloats);
        // An output row with no entries stays all zero and is encoded as such.
        for (int e = axis.offsets[y]; e < axis.offsets[y + 1]; ++e)
        {
            // Fetched and used at once, so two rows sharing a ring slot cannot mix.
            const GatherEntry entry = axis.entries[e];
            const float* filtered = FilteredRow(job, entry.input);
            for (size_t i = 0; i < rowFloats; ++i)
                job.encode[i] += filtered[i] * entry.coefficient;
        }

        uint8_t* outRow = job.output + static_cast<size_t>(y) * job.outputStride;
        for (int x = 0; x < width; ++x)
        {
            float* value = job.encode + static_cast<size_t>(x) * channels;
            if (job.alpha >= 0 && (job.flags & kResizeFlagAlphaPremultiplied) == 0)
            {
                const float alpha = value[job.alpha];
                // Undoes DecodeRow's premultiplying. An alpha of exactly zero gives colour 0
                // instead of a division by zero.
                const float reciprocal = alpha != 0.0f ? 1.0f / alpha : 0.0f;
                for (int c = 0; c < channels; ++c)
                {
                    if (c != job.alpha)
                        value[c] *= reciprocal;
                }
            }
            uint8_t* pixel = outRow + static_cast<size_t>(x) * pixelBytes;
            for (int c = 0; c < channels; ++c)
                EncodeValue(job, pixel, c, value[c]);
        }
    }
}

// Adds `count` elements of `size` bytes to a running byte total, 16-aligned; false on overflow.
bool AddBytes(size_t& total, size_t count, size_t size)
{
    // Staying below half the range leaves room for the rounding to 16 and for the sum. Ten floats
    // take 40 bytes and count as 48.
    if (size != 0 && count > (std::numeric_limits<size_t>::max() / 2) / size)
        return false;
    const size_t bytes = (count * size + 15) & ~size_t(15);
    if (total > std::numeric_limits<size_t>::max() / 2 - bytes)
        return false;
    total += bytes;
    return true;
}

template <class T> T* Carve(uint8_t*& cursor, size_t count)
{
    // Rounds exactly as AddBytes does. The two have to change together, or the cursor would run
    // past the counted total.
    T* p = reinterpret_cast<T*>(cursor);
    cursor += (count * sizeof(T) + 15) & ~size_t(15);
    return p;
}

bool AxisBytes(size_t& total, const Axis& axis)
{
    // Has to count the same tables with the same sizes as CarveAxis hands out.
    return AddBytes(total, static_cast<size_t>(axis.outputSize) + 1, sizeof(int)) &&
           AddBytes(total, axis.rawCount, sizeof(GatherEntry)) &&
           AddBytes(total, static_cast<size_t>(axis.contributorCount), sizeof(int)) &&
           AddBytes(total, static_cast<size_t>(axis.contributorCount), sizeof(int)) &&
           AddBytes(total, axis.rawCount, sizeof(float));
}

void CarveAxis(uint8_t*& cursor, Axis& axis)
{
    axis.offsets = Carve<int>(cursor, static_cast<size_t>(axis.outputSize) + 1);
    axis.entries = Carve<GatherEntry>(cursor, axis.rawCount);
    axis.rawFirst = Carve<int>(cursor, static_cast<size_t>(axis.contributorCount));
    axis.rawLast = Carve<int>(cursor, static_cast<size_t>(axis.contributorCount));
    axis.raw = Carve<float>(cursor, axis.rawCount);
}
} // namespace

bool ResizeImage(const void* inputPixels, int inputWidth, int inputHeight, int inputStride, void* outputPixels,
                 int outputWidth, int outputHeight, int outputStride, int dataType, int channelCount, int alphaChannel,
                 int flags, int edgeHorizontal, int edgeVertical, int filterHorizontal, int filterVertical,
                 int colorSpace, const ResizeAllocationContext& context)
{
    // Every failure returns before ResizeRows starts, so a false result leaves the output pixels
    // untouched. Output rows are written while later input rows are still unread, so the two
    // images must not overlap.
    if (channelCount <= 0 || channelCount > kMaxChannels)
        return false;
    if (filterHorizontal < 0 || filterHorizontal > kMaxFilter || filterVertical < 0 || filterVertical > kMaxFilter)
        return false;
    if (alphaChannel < -1 || alphaChannel >= channelCount)
        return false;
    if (dataType < kResizeUInt8 || dataType > kResizeFloat || colorSpace < kResizeColorSpaceLinear ||
        colorSpace > kResizeColorSpaceSRGB)
        return false;
    if (edgeHorizontal < kResizeEdgeClamp || edgeHorizontal > kResizeEdgeZero || edgeVertical < kResizeEdgeClamp ||
        edgeVertical > kResizeEdgeZero)
        return false;
    if (inputPixels == nullptr || outputPixels == nullptr || inputWidth <= 0 || inputHeight <= 0 || outputWidth <= 0 ||
        outputHeight <= 0 || inputStride < 0 || outputStride < 0 || context.allocate == nullptr ||
        context.free == nullptr)
        return false;

    const size_t pixelBytes = ElementSize(dataType) * static_cast<size_t>(channelCount);
    const size_t inputRow = pixelBytes * static_cast<size_t>(inputWidth);
    const size_t outputRow = pixelBytes * static_cast<size_t>(outputWidth);
    // A stride of 0 means tightly packed rows; any other must cover at least one full row.
    if ((inputStride != 0 && static_cast<size_t>(inputStride) < inputRow) ||
        (outputStride != 0 && static_cast<size_t>(outputStride) < outputRow))
        return false;

    Job job;
    job.input = static_cast<const uint8_t*>(inputPixels);
    job.inputStride = inputStride != 0 ? static_cast<size_t>(inputStride) : inputRow;
    job.output = static_cast<uint8_t*>(outputPixels);
    job.outputStride = outputStride != 0 ? static_cast<size_t>(outputStride) : outputRow;
    job.type = dataType;
    job.channels = channelCount;
    job.alpha = alphaChannel;
    job.flags = flags;
    job.edgeHorizontal = edgeHorizontal;
    job.edgeVertical = edgeVertical;
    job.srgb = colorSpace == kResizeColorSpaceSRGB;
    // Both plans have to succeed before the total below is counted, since it depends on their
    // sizes.
    if (!PlanAxis(job.horizontal, inputWidth, outputWidth, filterHorizontal) ||
        !PlanAxis(job.vertical, inputHeight, outputHeight, filterVertical))
        return false;

    const size_t decodePixels = static_cast<size_t>(job.horizontal.maxInput - job.horizontal.minInput) + 1;
    const size_t rowFloats = static_cast<size_t>(outputWidth) * static_cast<size_t>(channelCount);
    const size_t ringRows = static_cast<size_t>(job.vertical.ringRows);
    size_t total = 0;
    // The ring's product is checked by division first, because it would already have wrapped by
    // the time AddBytes saw it.
    if (!AxisBytes(total, job.horizontal) || !AxisBytes(total, job.vertical) ||
        !AddBytes(total, decodePixels * static_cast<size_t>(channelCount), sizeof(float)) ||
        ringRows > std::numeric_limits<size_t>::max() / 2 / (rowFloats + 1) ||
        !AddBytes(total, ringRows * rowFloats, sizeof(float)) || !AddBytes(total, ringRows, sizeof(int)) ||
        !AddBytes(total, rowFloats, sizeof(float)))
        return false;

    // One block holds everything, so there is a single failure point and a single free.
    void* block = context.allocate(total, context.userData);
    if (block == nullptr)
        return false;
    std::memset(block, 0, total);
    uint8_t* cursor = static_cast<uint8_t*>(block);
    CarveAxis(cursor, job.horizontal);
    CarveAxis(cursor, job.vertical);
    job.decode = Carve<float>(cursor, decodePixels * static_cast<size_t>(channelCount));
    job.ring = Carve<float>(cursor, ringRows * rowFloats);
    job.ringRowIndex = Carve<int>(cursor, ringRows);
    job.encode = Carve<float>(cursor, rowFloats);
    // Marks each slot as empty with a row number that no axis asks for. The zeros from the memset
    // would pass for a cached row 0.
    for (size_t i = 0; i < ringRows; ++i)
        job.ringRowIndex[i] = std::numeric_limits<int>::min();

    // The builders write through pointers set by CarveAxis and need both the plan and the carving
    // done.
    for (Axis* axis : {&job.horizontal, &job.vertical})
    {
        if (axis->upsample)
            BuildUpsample(*axis);
        else
            BuildDownsample(*axis);
    }
    ResizeRows(job);

    context.free(block, context.userData);
    return true;
}
