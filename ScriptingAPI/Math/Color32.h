#pragma once

// VantoEngine.Color32: four byte channels r, g, b, a; as a little-endian word r is the lowest byte.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/FloatRules.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Color32
{
    SCRIPTRT_MANAGED_CLASS(Color32)
    // Its text through the API's composite formatting (ValueTypeText.cpp).
    scriptrt::String* ToString() const;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    // Each channel clamped to [0, 1], times 255, truncated: only 1.0 reaches 255. A NaN channel gives 0
    // (a NaN converted to an integer would be undefined).
    static Color32 FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
    // Each byte divided by 255 (a division, not a product with the reciprocal).
    Color ToColor() const
    {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }

private:
    static uint8_t ToByte(float channel)
    {
        if (channel != channel)
            return 0;
        return static_cast<uint8_t>(static_cast<int32_t>(Mathf::Clamp01(channel) * 255.0f));
    }
};
static_assert(sizeof(Color32) == 4);
static_assert(offsetof(Color32, r) == 0 && offsetof(Color32, g) == 1 && offsetof(Color32, b) == 2 &&
              offsetof(Color32, a) == 3);
} // namespace VantoEngine
