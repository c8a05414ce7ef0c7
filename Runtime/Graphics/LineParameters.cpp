/*
 * Holds the defaults, the copy-on-write step and the serialization of a ribbon's shared appearance
 * settings. Holders pass a block through Unshare before they change it, which either returns the
 * block or trades the caller's reference for a copy. Transfer describes the current layout to each
 * kind of reader and writer, and turns version 1 data into a multiplier, a curve and a gradient
 * when it reads through a type tree.
 */
#include "Runtime/Graphics/LineParameters.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// Goes up when the stored fields change; Transfer then needs a conversion for the version left
// behind.
constexpr int kLineParametersVersion = 2;

// Colour and opacity go into separate keys at times 0 and 1, so the colour keys carry a plain
// alpha of 1. Opaque red with alpha 200 gives a red colour key and an alpha key of 200/255, about
// 0.78.
void SetTwoKeyGradient(Gradient& gradient, const ColorRGBA32& start, const ColorRGBA32& end)
{
    const ColorRGBAf from = start.ToColorRGBAf();
    const ColorRGBAf to = end.ToColorRGBAf();
    const GradientColorKey colors[2] = {{from.r, from.g, from.b, 1.0f, 0.0f}, {to.r, to.g, to.b, 1.0f, 1.0f}};
    const GradientAlphaKey alphas[2] = {{from.a, 0.0f}, {to.a, 1.0f}};
    gradient.SetColorKeys(colors, 2);
    gradient.SetAlphaKeys(alphas, 2);
}
} // namespace

LineParameters::LineParameters(MemLabelIdentifier label)
    : ThreadSharedObject(label), widthMultiplier(1.0f), numCornerVertices(0), numCapVertices(0), alignment(kFaceView),
      textureMode(kWholeLine)
{
    Reset();
}

// The base gets only the label, so the copy starts with its own reference count of 1 and not that
// of the source.
LineParameters::LineParameters(MemLabelIdentifier label, const LineParameters& copied)
    : ThreadSharedObject(label), widthMultiplier(copied.widthMultiplier), widthCurve(copied.widthCurve),
      colorGradient(copied.colorGradient), numCornerVertices(copied.numCornerVertices),
      numCapVertices(copied.numCapVertices), alignment(copied.alignment), textureMode(copied.textureMode)
{
}

void LineParameters::Reset()
{
    widthMultiplier = 1.0f;
    // AddKey adds to what is there, so old keys must go first or a reused block would keep its
    // former shape.
    widthCurve.RemoveKeys(0, widthCurve.GetKeyCount());
    widthCurve.AddKey(Keyframe(0.0f, 1.0f, 0.0f, 0.0f));
    SetTwoKeyGradient(colorGradient, ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255));
    numCornerVertices = 0;
    numCapVertices = 0;
    alignment = kFaceView;
    textureMode = kWholeLine;
}

LineParameters* LineParameters::Unshare(LineParameters* parameters)
{
    // With a count of 1 the caller is the only holder, so nobody else can be reading the block
    // while it is changed.
    if (parameters->GetRefCount() == 1)
        return parameters;
    LineParameters* copy = VANTO_NEW(LineParameters, parameters->GetMemLabel())(parameters->GetMemLabel(), *parameters);
    // Released after copying: the other holders may let go at any moment, and this reference may
    // then be the last one keeping the source alive.
    parameters->Release();
    return copy;
}

// Before version 2 a ribbon had a width and a colour at each end. Fields the data lacks keep the
// version-2 defaults (width 1, opaque white).
template <typename TransferFunction> void LineParameters::TransferVersion1(TransferFunction& transfer)
{
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    ColorRGBA32 startColor(255, 255, 255, 255);
    ColorRGBA32 endColor(255, 255, 255, 255);
    transfer.Transfer(startWidth, "startWidth");
    transfer.Transfer(endWidth, "endWidth");
    transfer.Transfer(startColor, "m_StartColor");
    transfer.Transfer(endColor, "m_EndColor");

    // The multiplier is the larger width but at least 1, which also rules out a division by zero.
    // Widths 2 and 0.5 give multiplier 2 with keys 1 and 0.25; widths 0.5 and 0.25 give multiplier
    // 1 and keep their values as keys.
    const float larger = std::max(startWidth, endWidth);
    widthMultiplier = larger > 1.0f ? larger : 1.0f;
    widthCurve.RemoveKeys(0, widthCurve.GetKeyCount());
    widthCurve.AddKey(Keyframe(0.0f, startWidth / widthMultiplier, 0.0f, 0.0f));
    widthCurve.AddKey(Keyframe(1.0f, endWidth / widthMultiplier, 0.0f, 0.0f));
    SetTwoKeyGradient(colorGradient, startColor, endColor);
}

template <typename TransferFunction> void LineParameters::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kLineParametersVersion);
    // Only the type-tree reader is asked for the stored version; the other transfers work on the
    // current layout as it stands.
    constexpr bool kTypeTreeRead = std::is_same_v<TransferFunction, TypeTreeSafeReader>;
    bool version1 = false;
    if constexpr (kTypeTreeRead)
    {
        version1 = transfer.IsVersionAtMost(1);
        // Old data has none of the fields below: they start from the defaults.
        if (version1)
            Reset();
    }
    transfer.Transfer(widthMultiplier, "widthMultiplier");
    transfer.Transfer(widthCurve, "widthCurve");
    transfer.Transfer(colorGradient, "colorGradient");
    transfer.Transfer(numCornerVertices, "numCornerVertices");
    transfer.Transfer(numCapVertices, "numCapVertices");
    transfer.Transfer(alignment, "alignment");
    transfer.Transfer(textureMode, "textureMode");
    if constexpr (kTypeTreeRead)
    {
        // Runs after the current fields, so the converted values replace the defaults set above.
        if (version1)
            TransferVersion1(transfer);
    }
}

// The template's body is visible only here, so a new kind of transfer needs its own line or it
// won't link.
template void LineParameters::Transfer(StreamWriter&);
template void LineParameters::Transfer(StreamReader&);
template void LineParameters::Transfer(ReferenceRemapper&);
template void LineParameters::Transfer(SwappedStreamReader&);
template void LineParameters::Transfer(TypeTreeSafeReader&);
template void LineParameters::Transfer(TypeTreeGenerator&);
