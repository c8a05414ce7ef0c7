#pragma once

// The outcome of a war action the player's nation took part in: success or failure, the action's icon
// and name, the acting and the target nation, the action's two effect lists and the share the action
// moved. Its button closes the window and moves the map camera to the target's capital. It holds its
// panel registry slot; the model's outcome hook shows it. An outcome that comes while peace talks are up
// waits until they are answered (the result laid over a proposal would hide what it asks), and the
// outcomes that waited show one after the other, each once the taps that put away the one before are
// over. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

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

// An outcome kept until the talks in front of it are answered.
class WaitingWarResult : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WaitingWarResult)
public:
    Nation* actor = nullptr;
    Nation* target = nullptr;
    int32_t value = 0;
    WarAction* action = nullptr;
    bool success = false;
    scriptrt::List<scriptrt::String*>* extraValues = nullptr;
    float share = 0.0f;
};

// also called ConflictWindow (its Show the conflict window's, whose optional argument is always none)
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
    scriptrt::List<WaitingWarResult*>* waiting = nullptr;

    void Construct();
    void RegisterWithPanelManager() override;

    // The window's plain Show stays callable beside this one.
    using GameWindowBase::Show;
    void Show(Nation* actor, Nation* targetNation, int32_t value, WarAction* action, bool success,
              scriptrt::List<scriptrt::String*>* extraValues, float share);
    void OnClickGoTo();
    // Shows the outcome now, or once the talks in front are answered.
    void ShowWhenTalksAllow(Nation* actor, Nation* targetNation, int32_t value, WarAction* action, bool success,
                            scriptrt::List<scriptrt::String*>* extraValues, float share);
    int32_t GetWaitingCount() const { return waiting != nullptr ? waiting->Count() : 0; }

private:
    // Peace talks (a proposal to answer, or the pick of its provinces) stand in front.
    static bool TalksUp();
    // Shows the waiting outcomes in turn as the talks and the shown outcome allow, then ends.
    scriptrt::Enumerator ShowWaitingInTurn();
    bool m_ShowingWaiting = false;
    // Fills the views; true when a value was written.
    static bool FillEffects(scriptrt::List<WarEffectView*>* views, scriptrt::List<WarActionEffect*>* entries,
                            int32_t value, scriptrt::List<scriptrt::String*>* extraValues);
};
} // namespace Game
