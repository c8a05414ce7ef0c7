#pragma once

// The HUD's separatism button: shown while some province of the player has separatism, hidden on the
// first frame after the last one leaves. A tap opens the separatism window. The behaviour sits on a
// holder that stays active, so that it goes on watching while the button is hidden. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class SeparatismButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SeparatismButton)
public:
    // Scene data: the button shown and hidden.
    VantoEngine::GameObject* buttonObject = nullptr;

    // Engine message.
    void Update();
    // The button's click.
    void OnClick();
    // Some province of the session's separatism manager has a record.
    static bool AnyProvinceHasSeparatism();
};
} // namespace Game
