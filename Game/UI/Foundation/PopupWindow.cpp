/*
 * Turns popup requests into queued messages and shows them in one reusable window. ShowMessage and
 * ShowChoice combine their arguments with the values set aside in the window's next fields, queue
 * the result and clear those fields. Display fills the labels and areas from a message and
 * remembers it in shownMessage. A button then leads to Answer, which hides the window before it
 * runs the chosen action.
 */
#include "Game/UI/Foundation/PopupWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game
{
namespace
{
bool PopupHasText(const scriptrt::String* text)
{
    return text != nullptr && text->Length() > 0;
}

void PopupShowIf(VantoEngine::GameObject* area, bool shown)
{
    NationComponent::SetActiveIfChanged(area, shown);
}
} // namespace

void PopupWindow::RegisterWithPanelManager()
{
    // Require finds the window through this registration, so it has to happen before ShowMessage
    // or ShowChoice is used.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetPopupWindow(this);
    sortOrder = kWindowOrder;
}

void PopupWindow::PrepareWake()
{
    if (pendingMessages == nullptr)
        pendingMessages = scriptrt::List<PopupMessage*>::New();
}

void PopupWindow::ApplyTouchLayout()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    if (!session.UsesTouchInput())
        return;
    VantoEngine::UI::GridLayoutGroup& grid =
        Checked::Ref(VantoEngine::IsAlive(optionGrid) ? optionGrid : nullptr, "the popup's option grid");
    const VantoEngine::Vector2 cell = grid.get_cellSize();
    // Scales the current height, so this should run once per window: with a factor of 1.5, a
    // height of 40 becomes 60, and a second run would make it 90.
    grid.set_cellSize({cell.x, cell.y * kTouchCellHeightFactor});
}

PopupWindow& PopupWindow::Require()
{
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    // A destroyed window is turned into null first, so it is handled just like one that was never
    // registered.
    return Checked::Ref(VantoEngine::IsAlive(panels.GetPopupWindow()) ? panels.GetPopupWindow() : nullptr,
                        "the popup window");
}

PopupMessage* PopupWindow::Queue(PopupMessage* message)
{
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    Checked::Ref(panels.GetWindowQueue(), "the window queue").AddMessage(message);
    return message;
}

// Called after a message is queued, so that a detail, effect list or sound set aside for one popup
// does not reach the next.
void PopupWindow::ClearPending()
{
    // The effect text stays: the effects' setter always sets it again.
    nextDetail = nullptr;
    nextEffects = nullptr;
    nextEffectNation = nullptr;
    nextSound = nullptr;
}

PopupMessage* PopupWindow::ShowMessage(PopupAction* confirm, scriptrt::String* title, scriptrt::String* text,
                                       int32_t iconNumber, bool pausesGame, VantoEngine::Sprite* image,
                                       scriptrt::String* secondCaption)
{
    PopupWindow& window = Require();
    // The null second action and the false mark this as a plain message, which Display shows
    // without the second answer button.
    PopupMessage* message =
        PopupMessage::Make(title, text, confirm, nullptr, false, pausesGame, image, iconNumber, window.nextDetail,
                           secondCaption, window.nextEffects, window.nextEffectNation, window.nextSound);
    message->effectText = window.nextEffectText;
    Queue(message);
    window.ClearPending();
    return message;
}

PopupMessage* PopupWindow::ShowChoice(PopupAction* first, PopupAction* second, scriptrt::String* title,
                                      scriptrt::String* text, int32_t iconNumber, bool pausesGame,
                                      VantoEngine::Sprite* image)
{
    PopupWindow& window = Require();
    // Of the values set aside, Make receives only the detail here; caption, effects, nation and
    // sound are null for a choice, and ClearPending drops whatever was waiting.
    PopupMessage* message = PopupMessage::Make(title, text, first, second, true, pausesGame, image, iconNumber,
                                               window.nextDetail, nullptr, nullptr, nullptr, nullptr);
    message->effectText = window.nextEffectText;
    Queue(message);
    window.ClearPending();
    return message;
}

// Has to be called before the ShowMessage it is meant for. A second call before that message
// replaces the first one's values.
void PopupWindow::SetNextEffects(scriptrt::List<NationActionDefinition*>* effects, Nation* nation,
                                 scriptrt::String* text)
{
    nextEffects = effects;
    nextEffectNation = nation;
    nextEffectText = text;
}

void PopupWindow::Display(PopupMessage* message, WindowCloseCallback* onClosed)
{
    PopupMessage& shown = Checked::Ref(message, "the popup message");
    // Kept for Answer and IsChoiceShown, which are not given the message.
    shownMessage = message;
    const bool choice = shown.isChoice != 0;
    // The window is reused, so each area is switched on or off for every message; otherwise parts
    // of the previous popup would remain.
    PopupShowIf(secondAnswerButton, choice);
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(shown.title);
    PopupShowIf(textArea, PopupHasText(shown.text));
    if (PopupHasText(shown.text) && VantoEngine::IsAlive(textLabel))
        textLabel->set_text(shown.text);
    PopupShowIf(pictureArea, shown.picture != nullptr);
    if (shown.picture != nullptr && VantoEngine::IsAlive(picture))
        picture->set_sprite(shown.picture);
    PopupShowIf(detailArea, shown.detail != nullptr);
    // A choice already uses the second answer button, so the extra button appears only on a plain
    // message with a non-empty second caption.
    const bool extra = !choice && PopupHasText(shown.secondCaption);
    PopupShowIf(extraButtonArea, extra);
    if (extra && VantoEngine::IsAlive(extraButtonLabel))
        extraButtonLabel->set_text(shown.secondCaption);
    ShowEffects(message);
    // Shown last, when every label and row already belongs to the new message.
    ShowWithCallback(onClosed);
}

void PopupWindow::ShowEffects(PopupMessage* message)
{
    const int32_t count = message->effects != nullptr ? message->effects->Count() : 0;
    PopupShowIf(effectsArea, count > 0);
    // With no effects the rows keep their old texts, which do not show because their area is
    // hidden.
    if (count == 0 || !VantoEngine::IsAlive(effectRowTemplate))
        return;
    if (effectRows == nullptr)
        effectRows = scriptrt::List<VantoEngine::UI::Text*>::New();
    VantoEngine::Transform* parent = effectRowTemplate->get_transform()->get_parent();
    // Rows are kept and reused, growing to the largest count seen. With 3 rows and 5 effects, two
    // are added; a later message with 2 effects fills rows 0 and 1 and hides rows 2 to 4.
    while (effectRows->Count() < count)
    {
        auto* row = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(effectRowTemplate->get_gameObject());
        // Copies are placed beside the template, which is not itself in effectRows and so is not
        // filled here.
        row->get_transform()->SetParent(parent);
        effectRows->Add(row->GetComponent<VantoEngine::UI::Text>());
    }
    for (int32_t i = 0; i < effectRows->Count(); ++i)
    {
        VantoEngine::UI::Text* row = (*effectRows)[i];
        const bool used = i < count;
        PopupShowIf(row->get_gameObject(), used);
        if (!used)
            continue;
        NationActionDefinition* definition = (*message->effects)[i];
        // A null definition still takes its row, with no text, so row i keeps matching effect i.
        row->set_text(definition != nullptr ? definition->name : nullptr);
    }
}

void PopupWindow::Answer(bool first)
{
    // Held in a local because the member is cleared before the action runs.
    PopupMessage* message = shownMessage;
    // The hide runs the queue's close callback (clock, buttons, backdrop) before the answer runs, so a
    // popup the answer makes is shown in a later frame.
    Hide();
    // Cleared before the action, so IsChoiceShown is false while it runs, and a second click finds
    // no message and cannot run the action twice.
    shownMessage = nullptr;
    if (message == nullptr)
        return;
    if (first)
        message->RunConfirm();
    else
        message->RunSecond();
}

void PopupWindow::ChooseFirst()
{
    Answer(true);
}

void PopupWindow::ChooseSecond()
{
    Answer(false);
}

bool PopupWindow::IsChoiceShown() const
{
    return shownMessage != nullptr && shownMessage->isChoice != 0;
}

SCRIPTRT_CLASS(PopupWindow, "Game.dll", "Game", "PopupWindow", GameWindowBase)
{
    using Self = PopupWindow;
    c.AddField("optionGrid", &Self::optionGrid);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("textLabel", &Self::textLabel);
    c.AddField("textArea", &Self::textArea);
    c.AddField("picture", &Self::picture);
    c.AddField("pictureArea", &Self::pictureArea);
    c.AddField("secondAnswerButton", &Self::secondAnswerButton);
    c.AddField("extraButtonArea", &Self::extraButtonArea);
    c.AddField("extraButtonLabel", &Self::extraButtonLabel);
    c.AddField("detailArea", &Self::detailArea);
    c.AddField("effectsArea", &Self::effectsArea);
    c.AddField("effectRowTemplate", &Self::effectRowTemplate);
    c.AddMethod<&Self::ChooseFirst>("ChooseFirst");
    c.AddMethod<&Self::ChooseSecond>("ChooseSecond");
}
} // namespace Game
