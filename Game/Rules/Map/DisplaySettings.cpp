#include "Game/Rules/Map/DisplaySettings.h"

#include <algorithm>
#include <cmath>

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
bool UsesTouchInput()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr && session->UsesTouchInput();
}
} // namespace

void DisplaySettings::Awake()
{
    SetInstance(this);
    const auto width = static_cast<float>(VantoEngine::Screen::get_width());
    const auto height = static_cast<float>(VantoEngine::Screen::get_height());
    const float dpi = VantoEngine::Screen::get_dpi();
    smallScreen = std::sqrt((width / dpi) * (width / dpi) + (height / dpi) * (height / dpi)) < smallScreenInches;
    uiScale = std::max(width / std::max(1.0f, referenceWidth), height / std::max(1.0f, referenceHeight));
    showTooltips = VantoEngine::PlayerPrefs::GetInt(scriptrt::StringNew(kShowTooltipsKey), 1) != 0;
}

float DisplaySettings::GetOverlayAlpha(int32_t mode)
{
    if (mode != cachedMode || cachedPlainMode != plainMapMode)
    {
        float alpha = GetBaseAlpha();
        const int32_t count = modeAlphaFactors != nullptr ? modeAlphaFactors->Count() : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            const ModeAlphaFactor* entry = (*modeAlphaFactors)[i];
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
    return UsesTouchInput() ? cachedAlpha + touchAlphaBonus : cachedAlpha;
}

float DisplaySettings::GetTouchScale() const
{
    return UsesTouchInput() ? touchScale : 1.0f;
}

float DisplaySettings::GetReferenceWidth() const
{
    return std::max(1.0f, referenceWidth);
}

float DisplaySettings::GetReferenceHeight() const
{
    return std::max(1.0f, referenceHeight);
}

void DisplaySettings::SetShowTooltips(bool on)
{
    showTooltips = on;
    if (on)
        return;
    PanelManager* panels = PanelManager::GetInstance();
    TooltipPanel* panel = panels != nullptr ? panels->GetTooltipPanel() : nullptr;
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
    c.AddMethod<&Self::Awake>("Awake");
}
} // namespace Game
