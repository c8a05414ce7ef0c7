#pragma once

#include <cstddef>

// Separable image resampling in two one-dimensional passes (horizontal into a ring of
// filtered scanlines, then vertical) in 32-bit float, with optional sRGB decoding and
// encoding and alpha premultiplication.

enum ResizeDataType : int
{
    kResizeUInt8 = 0,
    kResizeUInt16 = 1,
    kResizeUInt32 = 2,
    kResizeFloat = 3,
};

enum ResizeEdgeMode : int
{
    kResizeEdgeClamp = 1,
    kResizeEdgeReflect = 2,
    kResizeEdgeWrap = 3,
    kResizeEdgeZero = 4,
};

enum ResizeFilter : int
{
    kResizeFilterDefault = 0, // Catmull-Rom on an axis that grows, Mitchell otherwise
    kResizeFilterBox = 1,
    kResizeFilterTriangle = 2,
    kResizeFilterCubicBSpline = 3,
    kResizeFilterCatmullRom = 4,
    kResizeFilterMitchell = 5,
    kResizeFilterMitchellNonNegative = 6, // never a negative weight, so no overshoot below 0
};

enum ResizeColorSpace : int
{
    kResizeColorSpaceLinear = 0,
    kResizeColorSpaceSRGB = 1,
};

enum ResizeFlags : int
{
    kResizeFlagAlphaPremultiplied = 1 << 0,
    kResizeFlagAlphaUsesColorSpace = 1 << 1,
};

// Where the working memory comes from: one block per call, freed before the call returns.
struct ResizeAllocationContext
{
    void* (*allocate)(size_t size, void* userData); // null when out of memory
    void (*free)(void* block, void* userData);
    void* userData;
};

// Scales the whole input rectangle onto the whole output. Strides are in bytes; 0 means
// rows packed tight. `alphaChannel` is -1 when there is none. Returns false, leaving the
// output untouched, for more than 64 channels, a filter above 6, an alpha channel index not
// below the channel count, an unknown data type, edge mode or colour space, an empty or
// null image, a stride shorter than a row, sizes whose working memory cannot be counted, or
// when the context cannot allocate.
[[nodiscard]] bool ResizeImage(const void* inputPixels, int inputWidth, int inputHeight, int inputStride,
                               void* outputPixels, int outputWidth, int outputHeight, int outputStride, int dataType,
                               int channelCount, int alphaChannel, int flags, int edgeHorizontal, int edgeVertical,
                               int filterHorizontal, int filterVertical, int colorSpace,
                               const ResizeAllocationContext& context);
