#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// The tessellator target's input: a run's settings, then contours.
//   byte 0: fill rule (any value; 0..4 are the rules), byte 1: output kind (mod 3), byte 2: polygon size
//   (3 + byte mod 6), byte 3: flags (bit 0: coordinates are raw floats, bit 1: 3D vertices, bit 2: a
//   normal of three raw floats follows);
//   then per contour an 8-bit vertex count and the vertices: raw 32-bit little-endian floats, or signed
//   bytes in quarter units, which put many vertices, edges and crossings on one another.
// A contour cut short by the end of the input keeps the vertices read.
struct TessellatorFuzzRun
{
    int fillRule = 1;
    int outputKind = 0;
    int polygonSize = 3;
    bool rawFloats = false;
    bool threeD = false;
    bool hasNormal = false;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    std::vector<std::vector<float>> contours; // 2 or 3 floats per vertex
};

constexpr uint8_t kTessellatorFuzzRawFloats = 1;
constexpr uint8_t kTessellatorFuzzThreeD = 2;
constexpr uint8_t kTessellatorFuzzNormal = 4;

inline TessellatorFuzzRun DecodeTessellatorFuzzRun(const uint8_t* data, size_t size)
{
    TessellatorFuzzRun run;
    if (size < 4)
        return run;
    run.fillRule = data[0];
    run.outputKind = data[1] % 3;
    run.polygonSize = 3 + data[2] % 6;
    run.rawFloats = (data[3] & kTessellatorFuzzRawFloats) != 0;
    run.threeD = (data[3] & kTessellatorFuzzThreeD) != 0;
    run.hasNormal = (data[3] & kTessellatorFuzzNormal) != 0;
    size_t at = 4;
    if (run.hasNormal)
    {
        if (size - at < sizeof(run.normal))
            return run;
        std::memcpy(run.normal, data + at, sizeof(run.normal));
        at += sizeof(run.normal);
    }
    const size_t floats = run.threeD ? 3 : 2;
    const size_t vertexBytes = floats * (run.rawFloats ? 4 : 1);
    while (at < size)
    {
        const size_t count = data[at++];
        std::vector<float>& contour = run.contours.emplace_back();
        for (size_t i = 0; i < count && size - at >= vertexBytes; ++i, at += vertexBytes)
        {
            for (size_t c = 0; c < floats; ++c)
            {
                float value;
                if (run.rawFloats)
                    std::memcpy(&value, data + at + c * 4, 4);
                else
                    value = static_cast<int8_t>(data[at + c]) / 4.0f;
                contour.push_back(value);
            }
        }
    }
    return run;
}

// The input that decodes to these settings and 2D contours in quarter units (coordinates -32..31.75).
inline std::vector<uint8_t> EncodeTessellatorFuzzRun(int fillRule, int outputKind, int polygonSize,
                                                     const std::vector<std::vector<float>>& contours2D)
{
    std::vector<uint8_t> bytes = {uint8_t(fillRule), uint8_t(outputKind), uint8_t(polygonSize - 3), 0};
    for (const std::vector<float>& contour : contours2D)
    {
        bytes.push_back(uint8_t(contour.size() / 2));
        for (float value : contour)
            bytes.push_back(uint8_t(int8_t(value * 4.0f)));
    }
    return bytes;
}
