#pragma once

// Keeps the parts made for a mouse and keyboard away from a touch screen: its behaviours run only
// without touch input, and, when asked, its object is removed where they would not run. An object
// marked to stay on the phone keeps them there (and on the editor standing in for it).

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Behaviour;
} // namespace VantoEngine

namespace Game
{
class TouchAdapter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TouchAdapter)
public:
    static constexpr int32_t kPhonePlatform = 8;

    // Scene data.
    scriptrt::List<VantoEngine::Behaviour*>* desktopBehaviours = nullptr;
    bool removeWhenUnused = false;
    bool keepOnPhone = false;

    void Construct();
    // Nothing without a game session.
    void Start();
    // The start for that input, platform code and editor flag.
    void Adapt(bool touch, int32_t platform, bool isEditor);
};
} // namespace Game
