#pragma once

// The Overview screen of the category window over the shown nation: its widgets (civilisations, the
// state set's level, the level modules; on its second page the flag, name, primary civilisation and
// traits) refreshed together whenever the screen or a page comes up; the category window refreshes each
// of them with the game's time.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Button;
} // namespace VantoEngine::UI

namespace Game
{
class PageSwitcher;

class NationOverviewPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationOverviewPanel)
public:
    static constexpr int32_t kFiguresPage = 0;
    static constexpr int32_t kIdentityPage = 1;

    // Scene data: the two pages and the button of each (the shown page's button is not interactable).
    PageSwitcher* pages = nullptr;
    VantoEngine::UI::Button* figuresButton = nullptr;
    VantoEngine::UI::Button* identityButton = nullptr;

    void OnEnable();
    void ShowFigures() { ShowPage(kFiguresPage); }
    void ShowIdentity() { ShowPage(kIdentityPage); }
    // The page shown and its widgets refreshed at once: a paused game would otherwise leave them blank
    // until the next day.
    void ShowPage(int32_t id);
};
} // namespace Game
