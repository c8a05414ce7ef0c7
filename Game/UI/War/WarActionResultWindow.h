#pragma once

// The outcome of a war action the player's nation took part in: success or failure, the action's icon
// and name, the acting and the target nation, the action's two effect lists and the share the action
// moved. Its button closes the window and moves the map camera to the target's capital. It holds its
// panel registry slot; the model's outcome hook shows it. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class Nation;
class WarAction;
class WarActionEffect;

// One line of an effect list: its object, icon, text and value.
class WarEffectView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarEffectView)
public:
    VantoEngine::UI::Image* image = nullptr;
    VantoEngine::UI::Text* label = nullptr;
    VantoEngine::UI::Text* valueLabel = nullptr;
};

class WarActionResultWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(WarActionResultWindow)
public:
    // Scene data.
    float percentScale = 100.0f;
    scriptrt::String* percentFormat = nullptr;
    scriptrt::String* numberFormat = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::GameObject* successMark = nullptr;
    VantoEngine::UI::Image* actionIcon = nullptr;
    VantoEngine::UI::Text* actionNameLabel = nullptr;
    VantoEngine::UI::Image* actorFlag = nullptr;
    VantoEngine::UI::Text* actorName = nullptr;
    VantoEngine::UI::Image* targetFlag = nullptr;
    VantoEngine::UI::Text* targetName = nullptr;
    VantoEngine::UI::Text* percentLabel = nullptr;
    VantoEngine::GameObject* firstEffects = nullptr;
    scriptrt::List<WarEffectView*>* firstEffectViews = nullptr;
    VantoEngine::GameObject* secondEffects = nullptr;
    scriptrt::List<WarEffectView*>* secondEffectViews = nullptr;
    scriptrt::String* successKey = nullptr;
    scriptrt::String* failureKey = nullptr;
    // State.
    Nation* target = nullptr;

    void Construct();
    void RegisterWithPanelManager() override;

    // The window's plain Show stays callable beside this one.
    using GameWindowBase::Show;
    void Show(Nation* actor, Nation* targetNation, int32_t value, WarAction* action, bool success,
              scriptrt::List<scriptrt::String*>* extraValues, float share);
    void OnClickGoTo();

private:
    // Fills the views; true when a value was written.
    static bool FillEffects(scriptrt::List<WarEffectView*>* views, scriptrt::List<WarActionEffect*>* entries,
                            int32_t value, scriptrt::List<scriptrt::String*>* extraValues);
};
} // namespace Game
