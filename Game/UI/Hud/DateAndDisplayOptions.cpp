/*
 * Carries the clock's date and two display settings onto the widgets, and carries changes back
 * through static setters. Refresh only reads the settings and writes widgets; the setters only
 * change the settings and touch no widget themselves, so a Refresh has to follow before the block
 * shows the change. Both directions go through Settings(), so without a settings object both
 * options read as off.
 */
#include "Game/UI/Hud/DateAndDisplayOptions.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
DisplaySettings* Settings()
{
    return DisplaySettings::HasInstance() ? DisplaySettings::GetInstance() : nullptr;
}
} // namespace

void DateAndDisplayOptions::Refresh()
{
    // Fetched before any widget is looked at, so the session and its clock are needed even by a
    // block whose label is unset.
    GameClock& clock =
        Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the game session").GetClock(), "the clock");
    if (VantoEngine::IsAlive(label))
        label->set_text(clock.GetDateText());
    DisplaySettings* settings = Settings();
    const bool reduced = settings != nullptr && settings->IsPlainMapMode();
    if (VantoEngine::IsAlive(reducedGraphicsMark))
        reducedGraphicsMark->SetState(reduced);
    // A listener that passes the toggle's value on to SetReducedGraphics hands back the value just
    // read, so the mode stays as it was.
    if (VantoEngine::IsAlive(reducedGraphicsToggle))
        reducedGraphicsToggle->set_isOn(reduced);
    if (VantoEngine::IsAlive(touchTooltipsToggle))
        touchTooltipsToggle->set_isOn(settings != nullptr && settings->GetTouchTooltips());
}

void DateAndDisplayOptions::ToggleReducedGraphics()
{
    if (DisplaySettings* settings = Settings())
        settings->TogglePlainMapMode();
}

void DateAndDisplayOptions::SetReducedGraphics(bool on)
{
    if (DisplaySettings* settings = Settings())
        settings->SetPlainMapMode(on);
}

void DateAndDisplayOptions::SetTouchTooltips(bool on)
{
    if (DisplaySettings* settings = Settings())
        settings->SetTouchTooltips(on);
}

SCRIPTRT_CLASS(DateAndDisplayOptions, "Game.dll", "Game", "DateAndDisplayOptions", NationComponent)
{
    c.AddField("reducedGraphicsMark", &DateAndDisplayOptions::reducedGraphicsMark);
    c.AddField("touchTooltipsToggle", &DateAndDisplayOptions::touchTooltipsToggle);
    c.AddField("reducedGraphicsToggle", &DateAndDisplayOptions::reducedGraphicsToggle);
}
} // namespace Game
