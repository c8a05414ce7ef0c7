#pragma once

// Two ways to the map's view of a nation: a badge with the shown nation's name and flag that glides
// the camera to its capital, and a button that selects the capital of a nation chosen by its key,
// then closes the window that owns it.

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace VantoEngine::UI
{
class Button;
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class GameWindowBase;
class NationDefinition;

class NationBadge : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(NationBadge)
public:
    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    // State.
    NationDefinition* definition = nullptr;

    void Refresh() override;
    // Nothing without a nation, a capital or a map camera.
    void FocusCapital();
};

class NationFocusButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationFocusButton)
public:
    // The warning for a key that names no nation: the key, then this object's name.
    static constexpr const char* kUnknownNationFormat = "No nation is named {0} (focus button {1})";

    VantoEngine::UI::Button* button = nullptr;
    GameWindowBase* windowToClose = nullptr;
    Nation* nation = nullptr;

    void Start();
    void OnClick();
    // The nation of the key; the current one's own key looks nothing up, an unknown key keeps the
    // nation and logs a warning.
    void SetNationByName(scriptrt::String* name);

    virtual Nation* GetFocusNation() { return nation; }
    virtual void SetFocusNation(Nation* value) { nation = value; }
};
} // namespace Game
