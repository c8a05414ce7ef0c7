#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3f.h"

// The halos lights ask for: one entry per light that draws a halo, in the order they were added, found by a
// non-zero handle. Lights keep their entries current; the halo pass writes each entry's view-space position for
// the camera it draws. Main thread only.
class HaloManager
{
public:
    struct Halo
    {
        Vector3f position; // world space
        Vector3f viewPosition;
        ColorRGBA32 color{0, 0, 0, 255};
        float size = 1.0f;
        int32_t handle = 0;
        uint32_t layerMask = 1;
    };

    HaloManager();

    // A new entry at the origin, opaque black and of size 1. Its handle is one past the last entry's (1 for an
    // empty list), so the handle of a deleted last entry is given again.
    int32_t AddHalo();
    // Null when no entry has the handle.
    Halo* FindHalo(int32_t handle);
    // Nothing when no entry has the handle.
    void DeleteHalo(int32_t handle);

    const dynamic_array<Halo>& GetHalos() const { return m_Halos; }
    dynamic_array<Halo>& GetHalos() { return m_Halos; }

private:
    dynamic_array<Halo> m_Halos;
};

// The halo list lives as long as the render manager, which creates and destroys it.
void CreateHaloManager();
void DestroyHaloManager();
// Null outside the render manager's lifetime.
HaloManager* GetHaloManagerPtr();
HaloManager& GetHaloManager();
