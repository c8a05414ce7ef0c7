#pragma once

// The map's say over a screen's click: while the map picks provinces (a peace term's cession or
// release, a province pick of another screen) the screens have stepped aside for it, and a click on
// one of their buttons would act behind the pick's back. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class GameButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GameButton)
public:
    // True unless the current map mode picks provinces (no map: true).
    bool IsClickAllowed() const;
    static bool IsPickMode(int32_t mode);
};
} // namespace Game
