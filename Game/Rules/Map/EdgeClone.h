#pragma once

// A copy of a map object near the east or west edge on the other side of the world, so that the map,
// which repeats from east to west, shows it on both sides. The copy carries the same component, which
// its name keeps from copying itself. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class MapExtent;

class EdgeClone : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EdgeClone)
public:
    static constexpr const char* kCloneName = "Edge Clone";

    // 1 within the margin inside the east edge, else 2 within it inside the west edge, else 0.
    static int32_t SideOf(float x, const MapExtent& extent);
    void Start();
    // The copy Start made, or null.
    VantoEngine::GameObject* GetClone() const { return m_Clone; }

private:
    VantoEngine::GameObject* m_Clone = nullptr;
};
} // namespace Game
