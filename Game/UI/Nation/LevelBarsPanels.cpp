/*
 * Draws one level module of the shown nation as bars and numbers, and passes the panels' button
 * taps on to the level panel or the card window. The base class does the whole refresh; a derived
 * panel picks its module by overriding ModuleIndex and adds two click handlers. The target window
 * is looked up at each tap and not held, so a tap does nothing while that window is absent.
 */
#include "Game/UI/Nation/LevelBarsPanels.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "Game/UI/Nation/LevelPanel.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The bars divide by the maximum; the bounds are the modules' constants, so the check is the compiler's.
static_assert(DriftComponent::kMaximum > DriftComponent::kMinimum && DriftComponent::kMaximum > 0,
              "a level bar divides by the level maximum");

// Gives the level as a fraction of the maximum: with a maximum of 20, level 5 gives 0.25. The
// casts keep the division out of integers, and nothing is clamped here.
float OfMaximum(int32_t level)
{
    return static_cast<float>(level) * (1.0f / static_cast<float>(DriftComponent::kMaximum));
}

// Null when there is no manager, when its panel is of another type or when the panel is no longer
// alive, so callers need just the one test.
LevelPanel* TheLevelPanel()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* panel = panels != nullptr ? VantoEngine::TryCast<LevelPanel>(panels->GetLevelPanel()) : nullptr;
    return VantoEngine::IsAlive(panel) ? panel : nullptr;
}
} // namespace

void LevelModuleBars::Refresh()
{
    // Has to come first, because GetNation is dereferenced below without a check of its own.
    if (!ShowsNation(usePlayerNation))
        return;
    // The level modules are choice modules 2, 3 and 4, so a ModuleIndex of 1 reads choice module
    // 3.
    const DriftComponent* module = GetNation()->GetChoiceModule(2 + ModuleIndex());
    if (module == nullptr)
        return;
    const int32_t level = module->GetCurrent();
    const int32_t limit = module->GetTarget();
    // Each widget is tested by itself, so a scene may leave out any of the four.
    if (VantoEngine::IsAlive(levelBar))
        levelBar->set_value(OfMaximum(level));
    if (VantoEngine::IsAlive(limitBar))
        limitBar->set_value(OfMaximum(limit));
    if (VantoEngine::IsAlive(levelLabel))
        levelLabel->set_text(ScreenText::Number(level));
    if (VantoEngine::IsAlive(limitLabel))
        limitLabel->set_text(ScreenText::Number(limit));
}

void LevelBarsPanel::OpenAtMaximum()
{
    // ShowModuleA does not read the level, so this and OpenAtMinimum both end on page 0.
    if (LevelPanel* panel = TheLevelPanel())
        panel->ShowModuleA(DriftComponent::kMaximum);
}

void LevelBarsPanel::OpenAtMinimum()
{
    if (LevelPanel* panel = TheLevelPanel())
        panel->ShowModuleA(DriftComponent::kMinimum);
}

// The card's operation takes a number it does not read: the bounds, as the buttons' highest and lowest.
void SecondCategoryPanel::OnFirstButton()
{
    if (InfoCardWindow* cards = InfoCardWindow::Find())
        cards->ShowSecondGeneralCard(DriftComponent::kMaximum);
}

void SecondCategoryPanel::OnSecondButton()
{
    if (InfoCardWindow* cards = InfoCardWindow::Find())
        cards->ShowSecondGeneralCard(DriftComponent::kMinimum);
}

void LevelBarsPanelC::OnClickFirstInfo()
{
    if (LevelPanel* panel = TheLevelPanel())
        panel->ShowModuleC(DriftComponent::kMaximum);
}

void LevelBarsPanelC::OnClickSecondInfo()
{
    if (LevelPanel* panel = TheLevelPanel())
        panel->ShowModuleC(DriftComponent::kMinimum);
}

SCRIPTRT_CLASS(LevelModuleBars, "Game.dll", "Game", "LevelModuleBars", ShownNationWidget)
{
    using Self = LevelModuleBars;
    c.AddField("levelBar", &Self::levelBar);
    c.AddField("limitBar", &Self::limitBar);
    c.AddField("levelLabel", &Self::levelLabel);
    c.AddField("limitLabel", &Self::limitLabel);
}

SCRIPTRT_CLASS(LevelBarsPanel, "Game.dll", "Game", "LevelBarsPanel", LevelModuleBars)
{
    c.AddMethod<&LevelBarsPanel::OpenAtMaximum>("OpenAtMaximum");
    c.AddMethod<&LevelBarsPanel::OpenAtMinimum>("OpenAtMinimum");
}

SCRIPTRT_CLASS(SecondCategoryPanel, "Game.dll", "Game", "SecondCategoryPanel", LevelModuleBars)
{
    c.AddMethod<&SecondCategoryPanel::OnFirstButton>("OnFirstButton");
    c.AddMethod<&SecondCategoryPanel::OnSecondButton>("OnSecondButton");
}

SCRIPTRT_CLASS(LevelBarsPanelC, "Game.dll", "Game", "LevelBarsPanelC", LevelModuleBars)
{
    c.AddMethod<&LevelBarsPanelC::OnClickFirstInfo>("OnClickFirstInfo");
    c.AddMethod<&LevelBarsPanelC::OnClickSecondInfo>("OnClickSecondInfo");
}
} // namespace Game
