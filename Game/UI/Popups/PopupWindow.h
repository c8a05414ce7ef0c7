#pragma once

// The game's one message and choice window. Messages reach it through the window queue, which hands
// it one at a time (Display); an answer first hides the window, which runs the queue's close
// callback, and then runs the answer once. It keeps the extras the next message takes (an item entry
// for its chip, option rows with their nation and text, a sound) until a message consumes them; the
// rows' text stays until it is replaced. Drawn above the modal backdrop. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Button;
class GridLayoutGroup;
class Image;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ActionMessageItem;
class ItemFocusButton;
class ItemRegistryEntry;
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
    VantoEngine::GameObject* titleObject = nullptr;
    VantoEngine::UI::Text* textLabel = nullptr;
    VantoEngine::GameObject* textArea = nullptr;
    VantoEngine::UI::Image* picture = nullptr;
    VantoEngine::GameObject* pictureArea = nullptr;
    VantoEngine::UI::Button* firstAnswerButton = nullptr;
    VantoEngine::GameObject* secondAnswerButton = nullptr;
    VantoEngine::GameObject* extraButtonArea = nullptr;
    VantoEngine::UI::Text* extraButtonLabel = nullptr;
    ItemFocusButton* entryChip = nullptr;
    VantoEngine::GameObject* optionsContainer = nullptr;
    ActionMessageItem* optionRowPrefab = nullptr;
    // State.
    scriptrt::List<PopupMessage*>* pendingMessages = nullptr;
    bool escapeLocked = false;
    PopupMessage* shownMessage = nullptr;
    scriptrt::List<ActionMessageItem*>* optionRows = nullptr;
    ItemRegistryEntry* pendingEntry = nullptr;
    scriptrt::List<NationActionDefinition*>* pendingOptions = nullptr;
    Nation* pendingNation = nullptr;
    scriptrt::String* pendingText = nullptr;
    scriptrt::String* pendingSound = nullptr;
    scriptrt::String* pendingRefusal = nullptr;

    void RegisterWithPanelManager() override;
    void PrepareWake() override;
    // The touch layout: the option cells' height × 1.5 each time it runs, with touch input only.
    void OnStart() override { ApplyTouchLayout(); }
    void ApplyTouchLayout();

    // A plain message through the queue, with the pending extras (then cleared, the rows' text kept).
    static PopupMessage* ShowMessage(PopupAction* confirm, scriptrt::String* title, scriptrt::String* text,
                                     int32_t iconNumber, bool pausesGame, VantoEngine::Sprite* image,
                                     scriptrt::String* secondCaption);
    // A two-answer question through the queue, with the pending entry and the rows' text; no rows, no
    // sound.
    static PopupMessage* ShowChoice(PopupAction* first, PopupAction* second, scriptrt::String* title,
                                    scriptrt::String* text, int32_t iconNumber, bool pausesGame,
                                    VantoEngine::Sprite* image);

    // Fills the window from the message and shows it with the close callback.
    void Display(PopupMessage* message, WindowCloseCallback* onClosed);
    void ChooseFirst();
    void ChooseSecond();
    bool IsChoiceShown() const;
    PopupMessage* GetShownMessage() const { return shownMessage; }

    void SetNextEntry(ItemRegistryEntry* entry) { pendingEntry = entry; }
    void SetNextExtras(scriptrt::List<NationActionDefinition*>* options, Nation* nation, scriptrt::String* text);
    void SetNextSound(scriptrt::String* sound) { pendingSound = sound; }
    // The next choice's first answer is refused for this reason: greyed, the reason under the text.
    void SetNextRefusal(scriptrt::String* reason) { pendingRefusal = reason; }
    // One row per action, made as needed and the rest hidden. An action that acts on its target, of
    // the mirrored kind, or whose parameter asks for it gets the nation; every other gets the text.
    void FillOptions(scriptrt::List<NationActionDefinition*>* options, Nation* nation, scriptrt::String* text);
    ActionMessageItem* AddOptionRow();
    bool IsEscapeLocked() const { return escapeLocked; }
    void SetEscapeLocked(bool value) { escapeLocked = value; }

private:
    static PopupWindow& Require();
    static PopupMessage* Queue(PopupMessage* message);
    void ClearPending();
    void ShowEntry(scriptrt::ManagedObject* detail);
    void Answer(bool first);
};
} // namespace Game
