#pragma once

// The game's one message and choice window. Messages reach it through the window queue, which hands
// it one at a time (Display); an answer first hides the window, which runs the queue's close
// callback, and then runs the answer. It keeps the extras the next message takes (a detail item,
// effect rows with their nation and text, a sound) until a message consumes them. Drawn above the
// modal backdrop. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class GridLayoutGroup;
class Image;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class NationActionDefinition;
class PopupAction;
class PopupMessage;

class PopupWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(PopupWindow)
public:
    static constexpr int32_t kWindowOrder = 1000;
    // The option cells' height grows by this with touch input.
    static constexpr float kTouchCellHeightFactor = 1.5f;

    // Scene data.
    VantoEngine::UI::GridLayoutGroup* optionGrid = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* textLabel = nullptr;
    VantoEngine::GameObject* textArea = nullptr;
    VantoEngine::UI::Image* picture = nullptr;
    VantoEngine::GameObject* pictureArea = nullptr;
    VantoEngine::GameObject* secondAnswerButton = nullptr;
    VantoEngine::GameObject* extraButtonArea = nullptr;
    VantoEngine::UI::Text* extraButtonLabel = nullptr;
    VantoEngine::GameObject* detailArea = nullptr;
    VantoEngine::GameObject* effectsArea = nullptr;
    VantoEngine::UI::Text* effectRowTemplate = nullptr;
    // State.
    scriptrt::List<PopupMessage*>* pendingMessages = nullptr;
    bool escapeLocked = false;
    PopupMessage* shownMessage = nullptr;
    scriptrt::List<VantoEngine::UI::Text*>* effectRows = nullptr;
    scriptrt::ManagedObject* nextDetail = nullptr;
    scriptrt::List<NationActionDefinition*>* nextEffects = nullptr;
    Nation* nextEffectNation = nullptr;
    scriptrt::String* nextEffectText = nullptr;
    scriptrt::String* nextSound = nullptr;

    void RegisterWithPanelManager() override;
    void PrepareWake() override;
    // The touch layout: the option cells' height × 1.5 each time it runs, with touch input only.
    void OnStart() override { ApplyTouchLayout(); }
    void ApplyTouchLayout();

    // A plain message through the queue, with the pending extras (then cleared, the effect text kept).
    static PopupMessage* ShowMessage(PopupAction* confirm, scriptrt::String* title, scriptrt::String* text,
                                     int32_t iconNumber, bool pausesGame, VantoEngine::Sprite* image,
                                     scriptrt::String* secondCaption);
    // A two-answer question through the queue, with the pending detail item and effect text.
    static PopupMessage* ShowChoice(PopupAction* first, PopupAction* second, scriptrt::String* title,
                                    scriptrt::String* text, int32_t iconNumber, bool pausesGame,
                                    VantoEngine::Sprite* image);

    // Fills the window from the message and shows it with the close callback.
    void Display(PopupMessage* message, WindowCloseCallback* onClosed);
    void ChooseFirst();
    void ChooseSecond();
    bool IsChoiceShown() const;
    PopupMessage* GetShownMessage() const { return shownMessage; }

    void SetNextDetail(scriptrt::ManagedObject* detail) { nextDetail = detail; }
    void SetNextEffects(scriptrt::List<NationActionDefinition*>* effects, Nation* nation, scriptrt::String* text);
    void SetNextSound(scriptrt::String* sound) { nextSound = sound; }
    bool IsEscapeLocked() const { return escapeLocked; }
    void SetEscapeLocked(bool value) { escapeLocked = value; }

private:
    static PopupWindow& Require();
    static PopupMessage* Queue(PopupMessage* message);
    void ClearPending();
    void ShowEffects(PopupMessage* message);
    void Answer(bool first);
};
} // namespace Game
