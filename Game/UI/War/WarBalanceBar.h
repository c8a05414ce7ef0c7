#pragma once

// The balance of one war between its two sides: the two controllers' flags in display order (the first
// record's controller first unless it is a rebel), a fill of (balance for the first + 100) / 200 held
// within 0 … 1, half full for a war without a front, and the two sides' forces while the front fights
// and the bar is asked to show them. A tap opens the war panel on a fighting front, or the peace talks
// of a closed front the player fights in. The bar follows a change of either side's forces while it shows
// them. It changes nothing in the game but open panels. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class FrontSide;
class Nation;
class SideForces;
class War;

class WarBalanceBar : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarBalanceBar)
public:
    // What the bar shows of a war, worked out without a widget.
    struct View
    {
        Nation* first = nullptr;
        Nation* second = nullptr;
        FrontSide* firstRecord = nullptr;
        FrontSide* secondRecord = nullptr;
        float fill = 0.5f;
        // The front fights: its forces may be shown.
        bool fighting = false;
    };
    static View ViewOf(const War& war);
    // (balance for the first record + 100) / 200, held within 0 … 1.
    static float FillFor(int32_t balanceForFirst);
    // The image shows the nation's flag (nothing without an image or a nation).
    static void ShowFlag(VantoEngine::UI::Image* image, const Nation* nation);

    // Scene data.
    VantoEngine::UI::Image* firstEmblem = nullptr;
    VantoEngine::UI::Image* secondEmblem = nullptr;
    VantoEngine::UI::Image* fillBar = nullptr;
    VantoEngine::UI::Text* firstForces = nullptr;
    VantoEngine::UI::Text* secondForces = nullptr;
    bool showForces = false;
    // State.
    War* war = nullptr;
    SideForces* boundFirstForces = nullptr;
    SideForces* boundSecondForces = nullptr;

    void SetWar(War* shown);
    // The stored war shown again (its records' forces changed).
    void Show();
    void OnClick();
    // Engine message: the forces' events let go of the bar.
    void OnDestroy() { BindForces(nullptr, nullptr); }

private:
    void BindForces(SideForces* first, SideForces* second);
};
} // namespace Game
