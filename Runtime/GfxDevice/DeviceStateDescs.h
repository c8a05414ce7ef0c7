#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/RenderSurface.h"

// Render-state descriptors. Devices turn each into a state object once and the client keys its maps
// on the descriptor bytes, so bytes that carry no field are always zero: every constructor zeroes the
// whole object, and equality compares bytes.

enum BlendFactor : uint8_t
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendSrcAlpha = 5,
    kBlendOneMinusSrcColor = 6,
    kBlendDstAlpha = 7,
    kBlendOneMinusDstAlpha = 8,
    kBlendSrcAlphaSaturate = 9,
    kBlendOneMinusSrcAlpha = 10,
};

enum BlendOp : uint8_t
{
    kBlendOpAdd = 0,
    kBlendOpSub = 1,
    kBlendOpRevSub = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4,
    kBlendOpFirstLogical = 5, // 5-20: sixteen logical operations, unsupported by the back ends here
    kBlendOpLastLogical = 20,
    kBlendOpMultiply = 21, // 21-35: advanced blend equations, a separate API feature
    kBlendOpScreen = 22,
    kBlendOpOverlay = 23,
    kBlendOpDarken = 24,
    kBlendOpLighten = 25,
    kBlendOpColorDodge = 26,
    kBlendOpColorBurn = 27,
    kBlendOpHardLight = 28,
    kBlendOpSoftLight = 29,
    kBlendOpDifference = 30,
    kBlendOpExclusion = 31,
    kBlendOpHSLHue = 32,
    kBlendOpHSLSaturation = 33,
    kBlendOpHSLColor = 34,
    kBlendOpHSLLuminosity = 35,
};

constexpr bool IsAdvancedBlendOp(int op)
{
    return op >= kBlendOpMultiply && op <= kBlendOpHSLLuminosity;
}

// Depth and stencil comparisons; kFuncDisabled passes always, like kFuncAlways.
enum CompareFunction : uint8_t
{
    kFuncDisabled = 0,
    kFuncNever = 1,
    kFuncLess = 2,
    kFuncEqual = 3,
    kFuncLEqual = 4,
    kFuncGreater = 5,
    kFuncNotEqual = 6,
    kFuncGEqual = 7,
    kFuncAlways = 8,
};

enum StencilOp : uint8_t
{
    kStencilOpKeep = 0,
    kStencilOpZero = 1,
    kStencilOpReplace = 2,
    kStencilOpIncrSat = 3,
    kStencilOpDecrSat = 4,
    kStencilOpInvert = 5,
    kStencilOpIncrWrap = 6,
    kStencilOpDecrWrap = 7,
};

enum CullMode : int32_t
{
    kCullUnknown = -1, // as a forced cull mode: none forced
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2,
};

// Colour write mask bits of a blend target.
enum ColorWriteMask : uint8_t
{
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15,
};

// Byte-wise equality of the descriptors.
template <typename Desc> struct DeviceStateDescBytes
{
    friend bool operator==(const Desc& a, const Desc& b) { return std::memcmp(&a, &b, sizeof(Desc)) == 0; }
};

struct BlendTargetDesc
{
    uint8_t writeMask;
    uint8_t srcBlend;
    uint8_t destBlend;
    uint8_t srcBlendAlpha;
    uint8_t destBlendAlpha;
    uint8_t blendOp;
    uint8_t blendOpAlpha;
    uint8_t reserved;
};
static_assert(sizeof(BlendTargetDesc) == 8);

enum BlendStateFlags : uint32_t
{
    kBlendSeparateMRT = 1, // each render target has its own entry; else entry 0 applies to all
    kBlendAlphaToMask = 2, // alpha to coverage
};

struct BlendStateDesc : DeviceStateDescBytes<BlendStateDesc>
{
    BlendStateDesc() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

    BlendTargetDesc rt[kMaxSupportedRenderTargets];
    uint32_t flags;
};
static_assert(sizeof(BlendStateDesc) == 68 && offsetof(BlendStateDesc, flags) == 64);

// Whether the state blends at all: with separate targets, or when any target differs from source one,
// destination zero, add (colour and alpha). Alpha to coverage does not count.
bool BlendStateEnablesBlending(const BlendStateDesc& desc);

struct DepthStateDesc : DeviceStateDescBytes<DepthStateDesc>
{
    DepthStateDesc() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

    uint8_t depthWrite; // 0 or 1
    uint8_t depthFunc;  // CompareFunction
};
static_assert(sizeof(DepthStateDesc) == 2);

// The reference value is not part of the descriptor: it comes with SetStencilState, ORed with the
// device's global stencil reference bits.
struct StencilStateDesc : DeviceStateDescBytes<StencilStateDesc>
{
    StencilStateDesc() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

    uint8_t stencilEnable; // 0 or 1
    uint8_t readMask;
    uint8_t writeMask;
    uint8_t reserved;
    uint8_t stencilFuncFront;
    uint8_t stencilPassOpFront;
    uint8_t stencilFailOpFront;
    uint8_t stencilZFailOpFront;
    uint8_t stencilFuncBack;
    uint8_t stencilPassOpBack;
    uint8_t stencilFailOpBack;
    uint8_t stencilZFailOpBack;
};
static_assert(sizeof(StencilStateDesc) == 12 && offsetof(StencilStateDesc, stencilFuncBack) == 8);

// The device adds its global depth bias and slope bias before applying, and a forced cull mode
// replaces cullMode.
struct RasterStateDesc : DeviceStateDescBytes<RasterStateDesc>
{
    RasterStateDesc() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

    int32_t cullMode; // CullMode
    int32_t depthBias;
    float slopeScaledDepthBias;
};
static_assert(sizeof(RasterStateDesc) == 12 && offsetof(RasterStateDesc, slopeScaledDepthBias) == 8);

// The state objects a device creates from descriptors: opaque to callers, owned by the device, each
// starting with a copy of its descriptor.
struct DeviceBlendState
{
    BlendStateDesc sourceState;
};
struct DeviceDepthState
{
    DepthStateDesc sourceState;
};
struct DeviceStencilState
{
    StencilStateDesc sourceState;
};
struct DeviceRasterState
{
    RasterStateDesc sourceState;
};
