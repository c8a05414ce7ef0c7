#pragma once

// Puts the display text of a key into a text component when it starts (its own, else the first one
// among its children), upper-cased when asked; ReloadAll puts it there again in every live one.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class LocalizedText : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LocalizedText)
public:
    VantoEngine::UI::Text* text = nullptr;
    scriptrt::String* key = nullptr;
    bool upperCase = false;

    void Start();
    static void ReloadAll();
};
} // namespace Game
