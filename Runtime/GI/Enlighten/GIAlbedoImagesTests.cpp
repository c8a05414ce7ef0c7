#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/GI/Enlighten/GIAlbedoImages.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"

namespace
{
using Texel = std::array<uint8_t, 4>;

// A width × height image of uncovered texels with the listed ones set, dilated once and not halved.
std::vector<Texel> DilateOnce(int32_t width, int32_t height, std::initializer_list<std::pair<int, Texel>> covered,
                              const EcmMap* charts = nullptr)
{
    std::vector<Texel> image(static_cast<size_t>(width * height), Texel{0, 0, 0, 0});
    for (const auto& [index, texel] : covered)
        image[static_cast<size_t>(index)] = texel;
    std::vector<Texel> output(image.size(), Texel{9, 9, 9, 9});
    DilateAndDownsample(image[0].data(), width, height, 0, 1, output[0].data(), charts);
    return output;
}

TEST(GIAlbedoDilation, UncoveredTexelsTakeTheAlphaWeightedMeanOfTheirCoveredNeighbours)
{
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<int, Texel>> covered;
        int probe;
        Texel expected;
    };
    // 4 × 4 images; texel i is (i % 4, i / 4).
    const Case cases[] = {
        {"no covered neighbour stays zero", {{15, {255, 255, 255, 255}}}, 0, {0, 0, 0, 0}},
        {"one opaque neighbour is copied", {{5, {200, 100, 50, 255}}}, 0, {200, 100, 50, 255}},
        {"a corner sees its diagonal", {{5, {200, 100, 50, 255}}}, 10, {200, 100, 50, 255}},
        // Colour weighted by alpha: (1 × 200 + 0.4 × 0) / 1.4; alpha the mean over the two: 0.7 × 255.
        {"alpha weights the colour and is averaged",
         {{5, {200, 100, 50, 255}}, {4, {0, 0, 0, 102}}},
         0,
         {142, 71, 35, 178}},
        {"a covered texel is kept", {{0, {1, 2, 3, 4}}, {1, {200, 200, 200, 255}}}, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        const std::vector<Texel> output = DilateOnce(4, 4, c.covered);
        EXPECT_EQ(c.expected, output[static_cast<size_t>(c.probe)]) << c.name;
    }
}

TEST(GIAlbedoDilation, AChartMapKeepsOtherChartsOut)
{
    int32_t charts[16] = {};
    charts[1] = 7; // the only covered neighbour of texels 0 and 4 belongs to another chart
    charts[2] = 7;
    EcmMap map;
    map.data = charts;
    map.width = 4;
    map.height = 4;
    const std::vector<Texel> mapped = DilateOnce(4, 4, {{1, {200, 100, 50, 255}}}, &map);
    EXPECT_EQ((Texel{0, 0, 0, 0}), mapped[0]);
    EXPECT_EQ((Texel{0, 0, 0, 0}), mapped[4]);
    EXPECT_EQ((Texel{200, 100, 50, 255}), mapped[2]); // of the neighbour's own chart
    map.data = nullptr;                               // the map owns nothing here
}

TEST(GIAlbedoDilation, AChartMapOfAnotherSizeIsNotRead)
{
    int32_t charts[4] = {1, 2, 3, 4};
    EcmMap map;
    map.data = charts;
    map.width = 2;
    map.height = 2;
    const std::vector<Texel> output = DilateOnce(4, 4, {{5, {200, 100, 50, 255}}}, &map);
    EXPECT_EQ((Texel{200, 100, 50, 255}), output[0]);
    map.data = nullptr;
}

TEST(GIAlbedoDilation, HalvingAveragesEachBlockAndASecondPassGrowsFurther)
{
    // 4 × 2 image: the left block covered with two colours, the right block empty.
    std::vector<Texel> image(8, Texel{0, 0, 0, 0});
    image[0] = {100, 0, 0, 255};
    image[1] = {200, 0, 0, 255};
    image[4] = {100, 0, 0, 255};
    image[5] = {200, 0, 0, 255};
    std::vector<Texel> half(2, Texel{9, 9, 9, 9});
    DilateAndDownsample(image[0].data(), 4, 2, 1, 0, half[0].data(), nullptr);
    EXPECT_EQ((Texel{150, 0, 0, 255}), half[0]);
    EXPECT_EQ((Texel{0, 0, 0, 0}), half[1]);

    // Two passes reach the far column: texel 3 only sees texel 2, which the first pass filled.
    std::vector<Texel> grown(8, Texel{9, 9, 9, 9});
    DilateAndDownsample(image[0].data(), 4, 2, 0, 2, grown[0].data(), nullptr);
    EXPECT_EQ((Texel{200, 0, 0, 255}), grown[2]);
    EXPECT_EQ((Texel{200, 0, 0, 255}), grown[3]);
}

} // namespace
