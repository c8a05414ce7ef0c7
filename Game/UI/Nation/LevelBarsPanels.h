#pragma once

// One of the shown nation's three level modules (the drift components) as two bars over the level
// maximum, the current level and the target, with the numbers beside them when the scene has labels.
// Both readings are the module's clamped ones, so a value above the maximum fills its bar and shows the
// maximum. The first and third modules' panels carry two buttons to their page of the level panel; the
// second module's two buttons open the information card about the levels.

#include <cstdint>

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace VantoEngine::UI
{
class Slider;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class LevelModuleBars : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(LevelModuleBars)
public:
    // Scene data.
    VantoEngine::UI::Slider* levelBar = nullptr;
    VantoEngine::UI::Slider* limitBar = nullptr;
    VantoEngine::UI::Text* levelLabel = nullptr;
    VantoEngine::UI::Text* limitLabel = nullptr;

    // Nothing without a shown nation or without the module.
    void Refresh() override;

protected:
    // 0, 1, 2: the first, second, third level module.
    virtual int32_t ModuleIndex() const { return 0; }
};

// The first level module; its buttons open the level panel at the highest or the lowest level.
class LevelBarsPanel : public LevelModuleBars
{
    SCRIPTRT_MANAGED_CLASS(LevelBarsPanel)
public:
    void OpenAtMaximum();
    void OpenAtMinimum();
};

// The second level module; both buttons show the second general card of the card window.
class SecondCategoryPanel : public LevelModuleBars
{
    SCRIPTRT_MANAGED_CLASS(SecondCategoryPanel)
public:
    // Nothing without the registry's card window.
    void OnFirstButton();
    void OnSecondButton();

protected:
    int32_t ModuleIndex() const override { return 1; }
};

// The third level module; both buttons open the level panel on the third module's page.
class LevelBarsPanelC : public LevelModuleBars
{
    SCRIPTRT_MANAGED_CLASS(LevelBarsPanelC)
public:
    void OnClickFirstInfo();
    void OnClickSecondInfo();

protected:
    int32_t ModuleIndex() const override { return 2; }
};
} // namespace Game
