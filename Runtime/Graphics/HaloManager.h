#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3f.h"

// The halos lights ask for: one entry per light that draws a halo, found by a non-zero handle. Lights
// keep their entries current; drawing them is the halo pass's work. Main thread only.
class HaloManager
{
public:
    struct Halo
    {
        int32_t handle = 0;
        Vector3f position;
        ColorRGBA32 color;
        float size = 0.0f;
        uint32_t layerMask = 0;
    };

    HaloManager();

    // A new entry at the origin, black and of size 0; its handle is never 0.
    int32_t AddHalo();
    // Null when no entry has the handle.
    Halo* FindHalo(int32_t handle);
    // Nothing when no entry has the handle.
    void DeleteHalo(int32_t handle);

    const dynamic_array<Halo>& GetHalos() const { return m_Halos; }

private:
    dynamic_array<Halo> m_Halos;
    int32_t m_LastHandle = 0;
};

// The halo list lives as long as the render manager, which creates and destroys it.
void CreateHaloManager();
void DestroyHaloManager();
// Null outside the render manager's lifetime.
HaloManager* GetHaloManagerPtr();
HaloManager& GetHaloManager();
