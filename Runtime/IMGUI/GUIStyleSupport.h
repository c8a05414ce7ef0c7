#pragma once

// What style drawing and style measurement share: textures by instance identifier, colour bytes, the GUI's pixel
// rounding and the scale that fits an image into a rectangle.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"

// The texture under the identifier; null for none or another class.
inline Texture* ResolveGUITexture(int32_t instanceID)
{
    Object* object = instanceID != 0 ? ResolvePPtr(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Texture) ? static_cast<Texture*>(object) : nullptr;
}

// A texture's size in texels; (0, 0) without one.
inline Vector2f GUITextureSize(const Texture* texture)
{
    return texture != nullptr ? Vector2f(float(texture->GetDataWidth()), float(texture->GetDataHeight()))
                              : Vector2f(0.0f, 0.0f);
}

// Each channel clamped to 0..1, x 255, + 0.5, truncated.
inline ColorRGBA32 GUIColorBytes(const ColorRGBAf& colour)
{
    return GUIColorToBytes(colour.r, colour.g, colour.b, colour.a);
}

// Half pixels go up.
inline float RoundGUIPixel(float value)
{
    return std::floor(value + 0.5f);
}

// A scale clamped to 0..1, 0 for a scale that is not a number.
inline float ClampGUIScale(float scale)
{
    return scale > 0.0f ? std::min(scale, 1.0f) : 0.0f;
}

// The width an image of `size` keeps when scaled (never up) to fit `width` x `height`.
inline float FittedGUIImageWidth(Vector2f size, float width, float height)
{
    return RoundGUIPixel(size.x * ClampGUIScale(std::min(height / size.y, width / size.x)));
}
