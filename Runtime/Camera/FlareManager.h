#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector3f.h"

// The lens flares lights ask for: slots found by index, taken by lights that have a flare and marked
// unused when they drop it; an unused slot is taken again before the list grows. Drawing and fading the
// flares is the flare pass's work. Main thread only.
class FlareManager
{
public:
    struct Flare
    {
        ColorRGBAf color;
        Vector3f position;
        int32_t flare = 0; // instance ID of the flare asset
        uint32_t layerMask = 0;
        uint32_t ignoredLayers = 0;
        float strength = 0.0f;
        float fadeSpeed = 0.0f;
        bool directional = false;
        bool used = false;
    };

    FlareManager();

    // The index of a slot now in use.
    int32_t AddFlare();
    // Nothing for an index outside the list.
    void UpdateFlare(int32_t slot, const Flare& values);
    void DeleteFlare(int32_t slot);

    // Null for an index outside the list.
    const Flare* GetFlare(int32_t slot) const;
    const dynamic_array<Flare>& GetFlares() const { return m_Flares; }

private:
    dynamic_array<Flare> m_Flares;
};

FlareManager& GetFlareManager();
