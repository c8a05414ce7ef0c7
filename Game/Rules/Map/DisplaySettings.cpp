/*
 * Works out the display values that depend on the screen, the input and the map mode, and switches
 * the map's graphic extras off and back on. Awake measures the screen once and reads the saved
 * tooltips option, while the touch scale and the overlay alpha ask the current session about its
 * input on every call. The plain-map switch goes through the setters of EffectPool and
 * MapViewOptions, which consult plainMapMode, so the flag must change at the right moment among
 * those calls. A changed tooltips option stays in memory until SaveOptions writes it.
 */
#include "Game/Rules/Map/DisplaySettings.h"

#include <algorithm>
#include <cmath>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/EffectPool.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapViewOptions.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The mouse's camera control, which the plain-map mode takes away (touch keeps it).
void EnableCameraInput(bool on)
{
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    if (!DisplaySettings::SessionUsesTouchInput() && camera != nullptr)
        camera->set_enabled(on);
}

void ShowEffectsWorld(bool on)
{
    VantoEngine::GameObject* world = EffectPool::HasInstance() ? EffectPool::GetInstance()->GetWorldObject() : nullptr;
    if (VantoEngine::IsAlive(world))
        world->SetActive(on);
}
} // namespace

bool DisplaySettings::SessionUsesTouchInput()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr && session->UsesTouchInput();
}

bool DisplaySettings::InPlainMapMode()
{
    return HasInstance() && GetInstance()->IsPlainMapMode();
}

void DisplaySettings::Awake()
{
    // The settings ride on the scene flow, which outlives the scenes: the copy a reloaded title brings
    // goes with its flow's copy at once and must not take the living settings' place.
    if (!HasInstance())
        SetInstance(this);
    const auto width = static_cast<float>(VantoEngine::Screen::get_width());
    const auto height = static_cast<float>(VantoEngine::Screen::get_height());
    const float dpi = VantoEngine::Screen::get_dpi();
    // The screen's diagonal in inches, by Pythagoras: 1136 x 640 at 326 dpi is about 3.5 by 2.0
    // inches, a diagonal of 4.0, below the default limit of 7.
    smallScreen = std::sqrt((width / dpi) * (width / dpi) + (height / dpi) * (height / dpi)) < smallScreenInches;
    // The larger ratio wins: 1136 x 640 against 800 x 600 gives 1.42 and 1.07, so 1.42. It is not
    // worked out again when the reference size changes later.
    uiScale = std::max(width / std::max(1.0f, referenceWidth), height / std::max(1.0f, referenceHeight));
    showTooltips = VantoEngine::PlayerPrefs::GetInt(scriptrt::StringNew(kShowTooltipsKey), 1) != 0;
}

float DisplaySettings::GetOverlayAlpha(int32_t mode)
{
    // Only a new mode or a flipped plain-map flag recomputes the alpha; an edit of the base alphas
    // or factors alone keeps the cached value.
    if (mode != cachedMode || cachedPlainMode != plainMapMode)
    {
        float alpha = GetBaseAlpha();
        const int32_t count = modeAlphaFactors != nullptr ? modeAlphaFactors->Count() : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            const ModeAlphaFactor* entry = (*modeAlphaFactors)[i];
            // The first matching entry wins and null entries are passed over; a base of 0.4 with a
            // factor of 0.5 gives 0.2, and no match leaves the base.
            if (entry != nullptr && entry->mode == mode)
            {
                alpha *= entry->factor;
                break;
            }
        }
        cachedMode = mode;
        cachedAlpha = alpha;
        cachedPlainMode = plainMapMode;
    }
    // The touch bonus stays out of the cache, so a change of input counts at once without a
    // recompute.
    return SessionUsesTouchInput() ? cachedAlpha + touchAlphaBonus : cachedAlpha;
}

float DisplaySettings::GetTouchScale() const
{
    return SessionUsesTouchInput() ? touchScale : 1.0f;
}

float DisplaySettings::GetReferenceWidth() const
{
    return std::max(1.0f, referenceWidth);
}

float DisplaySettings::GetReferenceHeight() const
{
    return std::max(1.0f, referenceHeight);
}

void DisplaySettings::SetPlainMapMode(bool on)
{
    if (on)
        EnterPlainMapMode();
    else
        LeavePlainMapMode();
}

void DisplaySettings::EnterPlainMapMode()
{
    // Switched off while the mode is still off, so that the setters apply it.
    EffectPool::SetDecorations(0, false);
    MapViewOptions::ApplyShadowSetting(0, false);
    MapViewOptions::ApplyDepthSetting(0, false);
    EffectPool::SetTerrainDetail(0, false);
    // From here on the setters store a value without applying it, so options changed during the
    // mode wait for LeavePlainMapMode.
    plainMapMode = true;
    EnableCameraInput(false);
    ShowEffectsWorld(false);
}

void DisplaySettings::LeavePlainMapMode()
{
    // Cleared before the setters run, or they would still see the mode and leave the extras off.
    // The saved options are then applied in the reverse order of entering.
    plainMapMode = false;
    EffectPool::SetTerrainDetail(EffectPool::GetTerrainDetail(), false);
    MapViewOptions::ApplyDepthSetting(MapViewOptions::GetDepthSetting(), false);
    MapViewOptions::ApplyShadowSetting(MapViewOptions::GetShadowSetting(), false);
    EffectPool::SetDecorations(EffectPool::GetDecorations(), false);
    EnableCameraInput(true);
    ShowEffectsWorld(true);
}

void DisplaySettings::SetShowTooltips(bool on)
{
    showTooltips = on;
    if (on)
        return;
    PanelManager* panels = PanelManager::GetInstance();
    TooltipPanel* panel = panels != nullptr ? panels->GetTooltipPanel() : nullptr;
    // Only a living, visible panel is hidden; without a panel manager or a panel just the flag
    // changes.
    if (VantoEngine::IsAlive(panel) && panel->IsShown())
        panel->Hide();
}

void DisplaySettings::SaveOptions()
{
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(kShowTooltipsKey), showTooltips ? 1 : 0);
}

SCRIPTRT_CLASS(ModeAlphaFactor, "Game.dll", "Game", "ModeAlphaFactor", scriptrt::ManagedObject)
{
    c.AddField("mode", &ModeAlphaFactor::mode);
    c.AddField("factor", &ModeAlphaFactor::factor);
}

SCRIPTRT_CLASS(DisplaySettings, "Game.dll", "Game", "DisplaySettings", VantoEngine::NovaBehaviour)
{
    using Self = DisplaySettings;
    c.AddField("baseAlpha", &Self::baseAlpha);
    c.AddField("plainModeAlpha", &Self::plainModeAlpha);
    c.AddField("touchAlphaBonus", &Self::touchAlphaBonus);
    c.AddField("modeAlphaFactors", &Self::modeAlphaFactors);
    c.AddField("touchScale", &Self::touchScale);
    c.AddField("secondScale", &Self::secondScale);
    c.AddField("smallScreenInches", &Self::smallScreenInches);
    c.AddField("referenceWidth", &Self::referenceWidth);
    c.AddField("referenceHeight", &Self::referenceHeight);
    c.AddField("thirdReference", &Self::thirdReference);
    c.AddField("designRect", &Self::designRect);
    c.AddField("designObject", &Self::designObject);
    c.AddField("waterDetail", &Self::waterDetail);
    c.AddMethod<&Self::Awake>("Awake");
}
} // namespace Game
