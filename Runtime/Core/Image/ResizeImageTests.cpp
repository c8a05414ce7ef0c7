/*
 * Checks ResizeImage against a slow reference written in double, and by properties that need no
 * reference. The Ref functions build on each other: a kernel gives a weight, RefWeights gathers
 * and normalises the weights of one output pixel along one axis, RefEdge maps indices outside the
 * image back into it, and RefResize sums the products of both axes. Images come from fixed seeds,
 * so a failure repeats. Every call takes its memory through a CountingAllocator, which must
 * outlive the call because the context points back at it.
 */
#include "Runtime/Core/Image/ResizeImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
struct CountingAllocator
{
    // Counts requests, including the ones refused because `fail` is set.
    int allocations = 0;
    int frees = 0;
    // The block handed out last. One slot is enough as long as each block is freed before the next
    // request, which is how several calls can share one allocator.
    void* lastBlock = nullptr;
    bool fail = false;

    static void* Allocate(size_t size, void* user)
    {
        CountingAllocator& self = *static_cast<CountingAllocator*>(user);
        ++self.allocations;
        if (self.fail)
            return nullptr;
        self.lastBlock = std::malloc(size);
        return self.lastBlock;
    }
    static void Free(void* block, void* user)
    {
        CountingAllocator& self = *static_cast<CountingAllocator*>(user);
        ++self.frees;
        EXPECT_EQ(block, self.lastBlock);
        std::free(block);
    }
    // Passes `this` as the user data, which the two static callbacks cast back to reach the
    // counters.
    ResizeAllocationContext Context() { return {&Allocate, &Free, this}; }
};

// ---- A straightforward reference in double: the kernels as written, every input pixel the
// kernel reaches weighted directly, weights normalised per output pixel.

double RefMitchell(double x)
{
    // Both pieces give 1/18 at x = 1 and the outer one reaches 0 at x = 2, so the curve has no
    // jump. The outer piece is negative over part of its range, about -0.036 at its lowest near x
    // = 1.43.
    x = std::fabs(x);
    if (x < 1)
        return (21 * x * x * x - 36 * x * x + 16) / 18;
    if (x < 2)
        return (-7 * x * x * x + 36 * x * x - 60 * x + 32) / 18;
    return 0;
}

// `x` is the distance from the kernel's centre, in input pixels when the axis grows and in output
// pixels otherwise. `s` matters to the box alone. Filter 0 must be resolved before the call, since
// any number without its own case falls to the non-negative Mitchell.
double RefKernel(int filter, double x, double s)
{
    const double a = std::fabs(x);
    switch (filter)
    {
    case 1:
        // The box has sloped sides of width `s`, so it is a trapezoid. With s = 0.5 it is 1 up to
        // a distance of 0.25 and falls to 0 at 0.75; with s = 1 it is 1 at distance 0 and 0 at
        // distance 1, which leaves a pixel unmixed at scale 1.
        if (a <= 0.5 - s / 2)
            return 1;
        if (a < 0.5 + s / 2)
            return (0.5 + s / 2 - a) / s;
        return 0;
    case 2:
        return a <= 1 ? 1 - a : 0;
    case 3:
        if (a < 1)
            return (3 * a * a * a - 6 * a * a + 4) / 6;
        if (a < 2)
            return (-a * a * a + 6 * a * a - 12 * a + 8) / 6;
        return 0;
    case 4:
        if (a < 1)
            return 1 - 2.5 * a * a + 1.5 * a * a * a;
        if (a < 2)
            return 2 - 4 * a + 2.5 * a * a - 0.5 * a * a * a;
        return 0;
    case 5:
        return RefMitchell(a);
    default:
        // Lifting by 2/27 outweighs the lowest Mitchell value, so no weight is negative. Where
        // four samples one unit apart fall inside the support, the lift adds 8/27 to a sum of 1,
        // and 27/35 brings it back to 1.
        return a < 2 ? (RefMitchell(a) + 2.0 / 27) * 27 / 35 : 0;
    }
}

struct Weight
{
    // May lie outside the image; RefEdge turns it into a real pixel or into -1.
    int input;
    double weight;
};

// Weights of the input pixels along one axis for output pixel `o`. Triangle from 4 pixels to 2, o
// = 0: the centre is 1.0, and inputs -1, 0, 1, 2 get 0.125, 0.375, 0.375, 0.125.
std::vector<Weight> RefWeights(int filter, int inSize, int outSize, int o)
{
    const double scale = static_cast<double>(outSize) / inSize;
    // A scale of exactly 1 counts as not growing and gets Mitchell.
    if (filter == 0)
        filter = scale > 1 ? 4 : 5;
    const double filterScale = scale > 1 ? 1 / scale : scale;
    const double center = (o + 0.5) / scale; // in input pixels
    // Kernels end within 2 units, which is 2 / scale input pixels when shrinking. The window is
    // wider than that, and the extra pixels just weigh 0.
    const double reach = 2.5 / std::min(scale, 1.0) + 2;
    std::vector<Weight> weights;
    double total = 0;
    for (int i = static_cast<int>(std::floor(center - reach)); i <= static_cast<int>(std::ceil(center + reach)); ++i)
    {
        // Growing measures distance in input pixels; otherwise it is in output pixels, which
        // stretches the kernel over 1 / scale inputs. The trailing factor cancels in the division
        // by the total.
        const double w = scale > 1 ? RefKernel(filter, center - (i + 0.5), filterScale)
                                   : RefKernel(filter, (i + 0.5) * scale - (o + 0.5), filterScale) * scale;
        if (w != 0)
            weights.push_back({i, w});
        total += w;
    }
    // Normalising happens before edges are looked at, so weights that land outside the image count
    // towards the sum of 1.
    for (Weight& w : weights)
        w.weight /= total;
    return weights;
}

// The input pixel an index outside the image stands for; -1 for a zero pixel.
int RefEdge(int edge, int n, int size)
{
    if (n >= 0 && n < size)
        return n;
    switch (edge)
    {
    case kResizeEdgeClamp:
        return n < 0 ? 0 : size - 1;
    case kResizeEdgeReflect:
        // The two sides mirror differently. For size 5, index -1 gives 1 and skips the edge pixel,
        // while 5 gives 4 and repeats it. Indices too far out stop at the opposite edge: -5 gives
        // 4, and 10 or more gives 0.
        if (n < 0)
            return -n < size ? -n : size - 1;
        return n >= 2 * size ? 0 : 2 * size - n - 1;
    case kResizeEdgeWrap:
        // The remainder takes the sign of `n` in C++, so the size is added and reduced again: for
        // size 5, -1 becomes 4.
        return ((n % size) + size) % size;
    default:
        return -1;
    }
}

// Linear float channels, no alpha.
std::vector<double> RefResize(const std::vector<float>& input, int inW, int inH, int channels, int outW, int outH,
                              int edge, int filter)
{
    std::vector<double> output(static_cast<size_t>(outW) * outH * channels, 0.0);
    for (int y = 0; y < outH; ++y)
    {
        const std::vector<Weight> wy = RefWeights(filter, inH, outH, y);
        for (int x = 0; x < outW; ++x)
        {
            const std::vector<Weight> wx = RefWeights(filter, inW, outW, x);
            for (const Weight& v : wy)
            {
                const int row = RefEdge(edge, v.input, inH);
                for (const Weight& h : wx)
                {
                    const int column = RefEdge(edge, h.input, inW);
                    // A zero pixel adds nothing but its weight is not shared out among the others,
                    // so the zero edge mode darkens the border.
                    if (row < 0 || column < 0)
                        continue;
                    for (int c = 0; c < channels; ++c)
                        output[(static_cast<size_t>(y) * outW + x) * channels + c] +=
                            v.weight * h.weight * input[(static_cast<size_t>(row) * inW + column) * channels + c];
                }
            }
        }
    }
    return output;
}

std::vector<float> RandomImage(int w, int h, int channels, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    std::vector<float> image(static_cast<size_t>(w) * h * channels);
    for (float& v : image)
        v = value(rng);
    return image;
}

// Every filter on every edge mode, growing, shrinking and keeping each axis, against the
// reference within 2e-5 (float sums of at most a few dozen terms of values below 1).
TEST(ResizeImage, EveryFilterMatchesTheReferenceOnSmallImages)
{
    struct Size
    {
        int inW, inH, outW, outH;
    };
    // In order: both axes grow, both shrink, both keep their size, one grows while the other
    // shrinks, and an input a single pixel wide.
    const Size sizes[] = {{5, 4, 11, 9}, {13, 11, 4, 5}, {6, 6, 6, 6}, {7, 9, 16, 3}, {1, 3, 4, 1}};
    const int channels = 3;
    for (int filter = 0; filter <= 6; ++filter)
    {
        for (int edge = kResizeEdgeClamp; edge <= kResizeEdgeZero; ++edge)
        {
            for (const Size& size : sizes)
            {
                SCOPED_TRACE(testing::Message() << "filter " << filter << " edge " << edge << " " << size.inW << "x"
                                                << size.inH << " -> " << size.outW << "x" << size.outH);
                const std::vector<float> input = RandomImage(size.inW, size.inH, channels, 7u + filter);
                // An element the resize failed to write would keep -1 and miss the expected value.
                std::vector<float> output(static_cast<size_t>(size.outW) * size.outH * channels, -1.0f);
                CountingAllocator allocator;
                ASSERT_TRUE(ResizeImage(input.data(), size.inW, size.inH, 0, output.data(), size.outW, size.outH, 0,
                                        kResizeFloat, channels, -1, 0, edge, edge, filter, filter,
                                        kResizeColorSpaceLinear, allocator.Context()));
                EXPECT_EQ(allocator.allocations, 1);
                EXPECT_EQ(allocator.frees, 1);

                const std::vector<double> expected =
                    RefResize(input, size.inW, size.inH, channels, size.outW, size.outH, edge, filter);
                for (size_t i = 0; i < expected.size(); ++i)
                    ASSERT_NEAR(output[i], expected[i], 2e-5) << "element " << i;
            }
        }
    }
}

// 8-bit sRGB colour with straight alpha: decoded to linear, premultiplied, filtered,
// divided again and encoded; against the same steps in double within one level.
TEST(ResizeImage, SRGBWithAlphaMatchesTheReferenceWithinOneLevel)
{
    // Across shrinks from 9 to 4 and down grows from 7 to 12, so a swap of the two axes' filters
    // or scales would show.
    const int inW = 9, inH = 7, outW = 4, outH = 12, channels = 4, alpha = 3;
    std::mt19937 rng(110);
    std::vector<uint8_t> input(static_cast<size_t>(inW) * inH * channels);
    for (uint8_t& v : input)
        v = static_cast<uint8_t>(rng());

    std::vector<uint8_t> output(static_cast<size_t>(outW) * outH * channels);
    CountingAllocator allocator;
    // Rows padded to 40 bytes, to exercise the stride.
    std::vector<uint8_t> padded(static_cast<size_t>(40) * inH, 0xEE);
    // A row holds 9 * 4 = 36 bytes, leaving 4 bytes of 0xEE that would spoil the result if they
    // were read as pixels.
    for (int y = 0; y < inH; ++y)
        std::copy_n(&input[static_cast<size_t>(y) * inW * channels], inW * channels,
                    &padded[static_cast<size_t>(y) * 40]);
    ASSERT_TRUE(ResizeImage(padded.data(), inW, inH, 40, output.data(), outW, outH, 0, kResizeUInt8, channels, alpha, 0,
                            kResizeEdgeClamp, kResizeEdgeClamp, kResizeFilterTriangle, kResizeFilterCatmullRom,
                            kResizeColorSpaceSRGB, allocator.Context()));

    auto toLinear = [](double f) { return f <= 0.04045 ? f / 12.92 : std::pow((f + 0.055) / 1.055, 2.4); };
    auto toSRGB = [](double f) { return f <= 0.0031308 ? f * 12.92 : 1.055 * std::pow(f, 1 / 2.4) - 0.055; };
    // With flags of 0 alpha is straight and stays linear, so only the colour channels are decoded
    // and multiplied by it.
    std::vector<float> premultiplied(input.size());
    for (size_t p = 0; p < input.size(); p += channels)
    {
        const double a = input[p + alpha] / 255.0;
        for (int c = 0; c < channels; ++c)
            premultiplied[p + c] = static_cast<float>(c == alpha ? a : toLinear(input[p + c] / 255.0) * a);
    }
    const std::vector<double> filtered = [&]
    {
        // Triangle across, Catmull-Rom down: the reference runs each axis with its own filter.
        std::vector<double> out(static_cast<size_t>(outW) * outH * channels, 0.0);
        for (int y = 0; y < outH; ++y)
            for (int x = 0; x < outW; ++x)
                for (const Weight& v : RefWeights(4, inH, outH, y))
                    for (const Weight& h : RefWeights(2, inW, outW, x))
                        for (int c = 0; c < channels; ++c)
                            out[(static_cast<size_t>(y) * outW + x) * channels + c] +=
                                v.weight * h.weight *
                                premultiplied[(static_cast<size_t>(RefEdge(1, v.input, inH)) * inW +
                                               RefEdge(1, h.input, inW)) *
                                                  channels +
                                              c];
        return out;
    }();
    for (size_t p = 0; p < filtered.size(); p += channels)
    {
        const double a = filtered[p + alpha];
        for (int c = 0; c < channels; ++c)
        {
            // Catmull-Rom can overshoot, so alpha may leave 0..1. Colour is divided by the
            // unclamped alpha and clamped afterwards; an alpha of exactly 0 gives colour 0 instead
            // of a division by zero.
            double value = c == alpha ? a : (a != 0 ? filtered[p + c] / a : 0);
            value = std::min(std::max(value, 0.0), 1.0);
            const double expected = (c == alpha ? value : toSRGB(value)) * 255;
            EXPECT_NEAR(output[p + c], expected, 1.0) << "pixel " << p / channels << " channel " << c;
        }
    }
}

TEST(ResizeImage, IntegerTypesRoundTripAtTheSameSize)
{
    // At scale 1 the Mitchell-free box filter gives each pixel its own value back.
    const uint16_t input16[] = {0, 1, 65535, 30000, 12345, 65534};
    uint16_t output16[6] = {};
    const uint32_t input32[] = {0, 1, 4294967295u, 2147483648u};
    uint32_t output32[4] = {};
    CountingAllocator allocator;
    ASSERT_TRUE(ResizeImage(input16, 3, 2, 0, output16, 3, 2, 0, kResizeUInt16, 1, -1, 0, kResizeEdgeClamp,
                            kResizeEdgeClamp, kResizeFilterBox, kResizeFilterBox, kResizeColorSpaceLinear,
                            allocator.Context()));
    ASSERT_TRUE(ResizeImage(input32, 2, 2, 0, output32, 2, 2, 0, kResizeUInt32, 1, -1, 0, kResizeEdgeClamp,
                            kResizeEdgeClamp, kResizeFilterBox, kResizeFilterBox, kResizeColorSpaceLinear,
                            allocator.Context()));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(output16[i], input16[i]) << i;
    EXPECT_EQ(output32[0], 0u);
    // The float nearest to 4294967295 is 4294967296, one past the type's range, so the top value
    // has to come back saturated, not wrapped.
    EXPECT_EQ(output32[2], 4294967295u);
    // A float carries 24 bits, so the 32-bit values come back to within that precision.
    EXPECT_NEAR(static_cast<double>(output32[3]), 2147483648.0, 256.0);
}

TEST(ResizeImage, MitchellWithoutNegativeWeightsNeverUndershoots)
{
    // A sharp bar shrunk by 3: Mitchell's negative lobes dip below zero beside it, the
    // non-negative variant does not.
    const int inW = 30, outW = 10;
    std::vector<float> input(inW, 0.0f);
    // The bar covers exactly the inputs of output pixel 4. For pixels 2 and 6 its nearest input
    // lies 1.67 output pixels away, where Mitchell is about -0.023 and the rest of the bar weighs
    // 0.
    for (int x = 12; x < 15; ++x)
        input[x] = 1.0f;
    std::vector<float> output(outW);
    CountingAllocator allocator;
    ASSERT_TRUE(ResizeImage(input.data(), inW, 1, 0, output.data(), outW, 1, 0, kResizeFloat, 1, -1, 0,
                            kResizeEdgeClamp, kResizeEdgeClamp, kResizeFilterMitchell, kResizeFilterMitchell,
                            kResizeColorSpaceLinear, allocator.Context()));
    EXPECT_LT(*std::min_element(output.begin(), output.end()), 0.0f);

    ASSERT_TRUE(ResizeImage(input.data(), inW, 1, 0, output.data(), outW, 1, 0, kResizeFloat, 1, -1, 0,
                            kResizeEdgeClamp, kResizeEdgeClamp, kResizeFilterMitchellNonNegative,
                            kResizeFilterMitchellNonNegative, kResizeColorSpaceLinear, allocator.Context()));
    EXPECT_GE(*std::min_element(output.begin(), output.end()), 0.0f);
    // Without this an all-zero result would pass the check above.
    EXPECT_GT(*std::max_element(output.begin(), output.end()), 0.0f);
}

TEST(ResizeImage, RefusedArgumentsFailWithoutTouchingTheOutput)
{
    struct Case
    {
        const char* name;
        int channels, alpha, filterH, filterV, type, edge, colorSpace, inW, outStride;
        bool allocatorFails;
    };
    // Each row departs from an acceptable call in one respect, so the refusal can be pinned on
    // that argument. Stride 7 is one byte short of a row of 2 pixels with 4 channels.
    const Case cases[] = {
        {"65 channels", 65, -1, 0, 0, kResizeUInt8, 1, 0, 4, 0, false},
        {"filter 7 across", 1, -1, 7, 0, kResizeUInt8, 1, 0, 4, 0, false},
        {"filter 7 down", 1, -1, 0, 7, kResizeUInt8, 1, 0, 4, 0, false},
        {"alpha index equal to the channel count", 4, 4, 0, 0, kResizeUInt8, 1, 0, 4, 0, false},
        {"data type 4", 1, -1, 0, 0, 4, 1, 0, 4, 0, false},
        {"edge mode 0", 1, -1, 0, 0, kResizeUInt8, 0, 0, 4, 0, false},
        {"colour space 2", 1, -1, 0, 0, kResizeUInt8, 1, 2, 4, 0, false},
        {"empty input", 1, -1, 0, 0, kResizeUInt8, 1, 0, 0, 0, false},
        {"output stride shorter than a row", 4, -1, 0, 0, kResizeUInt8, 1, 0, 4, 7, false},
        {"allocation fails", 4, 3, 0, 0, kResizeUInt8, 1, 0, 4, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sized for 65 channels, so even the refused channel count stays within the buffers if it
        // is processed after all.
        std::vector<uint8_t> input(static_cast<size_t>(4) * 4 * 65, 100);
        std::vector<uint8_t> output(static_cast<size_t>(2) * 2 * 65, 0xAB);
        CountingAllocator allocator;
        allocator.fail = c.allocatorFails;
        EXPECT_FALSE(ResizeImage(input.data(), c.inW, 4, 0, output.data(), 2, 2, c.outStride, c.type, c.channels,
                                 c.alpha, 0, c.edge, c.edge, c.filterH, c.filterV, c.colorSpace, allocator.Context()));
        // Holds for the failed allocation too: a null block must not be passed to the free
        // callback.
        EXPECT_EQ(allocator.frees, 0);
        for (uint8_t v : output)
            ASSERT_EQ(v, 0xAB);
    }
}

TEST(ResizeImage, ExtremeShrinkAndGrowStayInBounds)
{
    // A long row down to one pixel and one pixel up to many: the averages are exact enough.
    std::vector<float> row(1000, 0.25f);
    float one = 0.0f;
    CountingAllocator allocator;
    // Mitchell at this scale reaches 2000 input pixels to each side of the centre, so the wrap
    // goes round the row more than once. On a constant row the result is 0.25 only if the weights
    // sum to 1.
    ASSERT_TRUE(ResizeImage(row.data(), 1000, 1, 0, &one, 1, 1, 0, kResizeFloat, 1, -1, 0, kResizeEdgeWrap,
                            kResizeEdgeWrap, 0, 0, kResizeColorSpaceLinear, allocator.Context()));
    EXPECT_NEAR(one, 0.25f, 1e-5f);

    const float pixel = 0.75f;
    std::vector<float> grown(300 * 2);
    // In a one-pixel image every reflected index is 0, so each output must equal that pixel.
    ASSERT_TRUE(ResizeImage(&pixel, 1, 1, 0, grown.data(), 300, 2, 0, kResizeFloat, 1, -1, 0, kResizeEdgeReflect,
                            kResizeEdgeReflect, 0, 0, kResizeColorSpaceLinear, allocator.Context()));
    for (float v : grown)
        ASSERT_NEAR(v, 0.75f, 1e-5f);
}
} // namespace
