#pragma once

// Shows its hint in a message popup, but only once play has started (never over the title or a load).

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class PopupMessage;

class PlayHintPopup : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PlayHintPopup)
public:
    // The popup's style and pause flag.
    static constexpr int32_t kHintStyle = 51;
    static constexpr bool kHintPauses = true;

    // Fixed keys, set on construction.
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* textKey = nullptr;

    void Construct();
    // The queued message, or none before play.
    PopupMessage* ShowHint();
};
} // namespace Game
