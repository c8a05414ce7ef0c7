/*
 * Turns popup requests into queued messages, shows them one at a time and runs the chosen answer.
 * ShowMessage and ShowChoice build a message from their arguments and the pending extras, then
 * hand it to the window queue. Display later fills the panel from that message and opens it with
 * the close callback it is given. The buttons lead to Answer, which hides the window before it
 * runs the message's action. The pending fields and shownMessage are the state shared between
 * these steps, so extras have to be set before the show call they are meant for.
 */
#include "Game/UI/Popups/PopupWindow.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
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

constexpr VantoEngine::Vector3 kRowScale{1.0f, 1.0f, 1.0f};

bool NameIsNationParameter(const scriptrt::String* parameter)
{
    return ActionMessageItem::ContainsName(parameter, {Keys::kPopupOptionNationParameter});
}
} // namespace

void PopupWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetPopupWindow(this);
    sortOrder = kWindowOrder;
}

void PopupWindow::PrepareWake()
{
    if (pendingMessages == nullptr)
        pendingMessages = scriptrt::List<PopupMessage*>::New();
}

// Enlarges the option cells for touch input only. Each call multiplies the present height, so it
// should run once per window: with a factor of 1.5, a height of 40 becomes 60, and a second call
// would make it 90.
void PopupWindow::ApplyTouchLayout()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    if (!session.UsesTouchInput())
        return;
    VantoEngine::UI::GridLayoutGroup& grid =
        Checked::Ref(VantoEngine::IsAlive(optionGrid) ? optionGrid : nullptr, "the popup's option grid");
    const VantoEngine::Vector2 cell = grid.get_cellSize();
    grid.set_cellSize({cell.x, cell.y * kTouchCellHeightFactor});
}

// A destroyed engine object can still have a non-null pointer, so IsAlive turns it into null
// before Checked::Ref tests it.
PopupWindow& PopupWindow::Require()
{
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    return Checked::Ref(VantoEngine::IsAlive(panels.GetPopupWindow()) ? panels.GetPopupWindow() : nullptr,
                        "the popup window");
}

// Nothing is shown here: the message waits its turn in the queue, and the caller gets back the
// same object it passed.
PopupMessage* PopupWindow::Queue(PopupMessage* message)
{
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    Checked::Ref(panels.GetWindowQueue(), "the window queue").AddMessage(message);
    return message;
}

// Extras belong to the next message alone. Without this, a later popup would carry the entry,
// options or refusal meant for an earlier one.
void PopupWindow::ClearPending()
{
    // The rows' text stays: the extras' setter always sets it again.
    pendingEntry = nullptr;
    pendingOptions = nullptr;
    pendingNation = nullptr;
    pendingSound = nullptr;
    pendingRefusal = nullptr;
}

PopupMessage* PopupWindow::ShowMessage(PopupAction* confirm, scriptrt::String* title, scriptrt::String* text,
                                       int32_t iconNumber, bool pausesGame, VantoEngine::Sprite* image,
                                       scriptrt::String* secondCaption)
{
    PopupWindow& window = Require();
    PopupMessage* message =
        PopupMessage::Make(title, text, confirm, nullptr, false, pausesGame, image, iconNumber, window.pendingEntry,
                           secondCaption, window.pendingOptions, window.pendingNation, window.pendingSound);
    // Make takes no effect text, so it is set separately, before the queue receives the message.
    message->effectText = window.pendingText;
    Queue(message);
    window.ClearPending();
    return message;
}

// A choice takes the pending entry, text and refusal but no options, nation or sound. Those are
// dropped by the clear at the end, not kept for a later message.
PopupMessage* PopupWindow::ShowChoice(PopupAction* first, PopupAction* second, scriptrt::String* title,
                                      scriptrt::String* text, int32_t iconNumber, bool pausesGame,
                                      VantoEngine::Sprite* image)
{
    PopupWindow& window = Require();
    PopupMessage* message = PopupMessage::Make(title, text, first, second, true, pausesGame, image, iconNumber,
                                               window.pendingEntry, nullptr, nullptr, nullptr, nullptr);
    message->effectText = window.pendingText;
    message->firstRefusal = window.pendingRefusal;
    Queue(message);
    window.ClearPending();
    return message;
}

// Call this before ShowMessage. A second call before the message is made replaces the first one's
// values.
void PopupWindow::SetNextExtras(scriptrt::List<NationActionDefinition*>* options, Nation* nation,
                                scriptrt::String* text)
{
    pendingOptions = options;
    pendingNation = nation;
    pendingText = text;
}

// Every area is switched on or off on each call, because the window is reused and would otherwise
// keep parts of the message before. Labels are written only when there is text; old text may
// remain in an area that is hidden.
void PopupWindow::Display(PopupMessage* message, WindowCloseCallback* onClosed)
{
    PopupMessage& shown = Checked::Ref(message, "the popup message");
    shownMessage = message;
    const bool choice = shown.isChoice != 0;
    PopupShowIf(secondAnswerButton, choice);
    PopupShowIf(titleObject, PopupHasText(shown.title));
    if (PopupHasText(shown.title) && VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(shown.title);
    // A refusal text blocks the first answer: the reason is joined to the message's own text
    // through the refusal format, and the first button stops reacting. The second answer stays
    // usable.
    const bool refused = PopupHasText(shown.firstRefusal);
    scriptrt::String* text = refused ? ScreenText::Fill(Keys::kPopupRefusalFormat, ScreenText::Chars(shown.text),
                                                        ScreenText::Chars(shown.firstRefusal))
                                     : shown.text;
    PopupShowIf(textArea, PopupHasText(text));
    if (PopupHasText(text) && VantoEngine::IsAlive(textLabel))
        textLabel->set_text(text);
    if (VantoEngine::IsAlive(firstAnswerButton))
        firstAnswerButton->set_interactable(!refused);
    PopupShowIf(pictureArea, shown.picture != nullptr);
    if (shown.picture != nullptr && VantoEngine::IsAlive(picture))
        picture->set_sprite(shown.picture);
    ShowEntry(shown.detail);
    // The extra button is for plain messages; a choice never shows it, even with a second caption
    // set.
    const bool extra = !choice && PopupHasText(shown.secondCaption);
    PopupShowIf(extraButtonArea, extra);
    if (extra && VantoEngine::IsAlive(extraButtonLabel))
        extraButtonLabel->set_text(shown.secondCaption);
    // A missing list and an empty one are treated alike: both hide the container and leave the
    // rows untouched.
    const int32_t options = shown.effects != nullptr ? shown.effects->Count() : 0;
    PopupShowIf(optionsContainer, options > 0);
    if (options > 0)
        FillOptions(shown.effects, shown.effectNation, shown.effectText);
    // The sound would play here through the settings' player; there is none in this build.
    ShowWithCallback(onClosed);
}

void PopupWindow::ShowEntry(scriptrt::ManagedObject* detail)
{
    // The detail can be any managed object. One of another type, or none, gives null here and
    // hides the chip below.
    auto* entry = VantoEngine::TryCast<ItemRegistryEntry>(detail);
    if (!VantoEngine::IsAlive(entryChip))
        return;
    PopupShowIf(entryChip->get_gameObject(), entry != nullptr);
    if (entry != nullptr)
        entryChip->Set(entry, this, true);
}

// Adds one row at the end of the list. Rows are kept for later messages, and the list is made with
// the first row.
ActionMessageItem* PopupWindow::AddOptionRow()
{
    if (optionRows == nullptr)
        optionRows = scriptrt::List<ActionMessageItem*>::New();
    auto* row = VantoEngine::Object::Instantiate<ActionMessageItem>(&Checked::Ref(
        VantoEngine::IsAlive(optionRowPrefab) ? optionRowPrefab : nullptr, "the popup's option row prefab"));
    row->get_transform()->SetParent(Checked::Ref(optionsContainer, "the popup's options").get_transform());
    // Moving a new row under its parent can change its local scale to keep its size in the world,
    // so it is set back to 1.
    row->get_transform()->set_localScale(kRowScale);
    optionRows->Add(row);
    return row;
}

// Reuses rows across messages: the list only grows, and surplus rows are hidden. After a message
// with three options, one with a single option sets up row 0 and hides rows 1 and 2.
void PopupWindow::FillOptions(scriptrt::List<NationActionDefinition*>* options, Nation* nation, scriptrt::String* text)
{
    const int32_t count = options != nullptr ? options->Count() : 0;
    // The null test has to come first, since the list does not exist until AddOptionRow has run
    // once. The loop below relies on it being there.
    while (optionRows == nullptr || optionRows->Count() < count)
        AddOptionRow();
    for (int32_t i = 0; i < optionRows->Count(); ++i)
    {
        ActionMessageItem* row = (*optionRows)[i];
        PopupShowIf(row->get_gameObject(), i < count);
        if (i >= count)
            continue;
        NationActionDefinition& option = Checked::Ref((*options)[i], "a popup option");
        // An option takes the nation if it acts on a target, is of the mirrored kind, or has the
        // nation parameter as its key. Such a row gets the nation and no text; any other row gets
        // the text and no nation.
        const bool takesNation = option.actsOnTarget || option.kind == NationActionDefinition::kMirroredKind ||
                                 NameIsNationParameter(option.key);
        row->Setup(&option, 0.0f, takesNation ? nation : nullptr, nullptr, takesNation ? nullptr : text, nullptr);
    }
}

// The common path of both buttons. A refused tap or a refused first answer leaves the window open
// and the message in place; otherwise the window closes and at most one action runs.
void PopupWindow::Answer(bool first)
{
    // The second tap of a pair whose first answered the message before: this one was never seen.
    if (QuickTapGuard::RefusesCurrentTap())
        return;
    // Kept in a local because the field is cleared before the action runs.
    PopupMessage* message = shownMessage;
    // Checked here as well as on the button, so a call that does not come through the button
    // cannot run a refused answer.
    if (first && message != nullptr && PopupHasText(message->firstRefusal))
        return;
    // The hide runs the queue's close callback (clock, buttons, backdrop) before the answer runs, so a
    // popup the answer makes is shown in a later frame.
    Hide();
    // Cleared before the action, so that IsChoiceShown is already false while it runs and a
    // repeated call finds no message to answer.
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

// Goes by the message held, not by whether the window is visible; it is false for a plain message
// and once an answer has been taken.
bool PopupWindow::IsChoiceShown() const
{
    return shownMessage != nullptr && shownMessage->isChoice != 0;
}

SCRIPTRT_CLASS(PopupWindow, "Game.dll", "Game", "PopupWindow", GameWindowBase)
{
    using Self = PopupWindow;
    c.AddField("optionGrid", &Self::optionGrid);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("titleObject", &Self::titleObject);
    c.AddField("textLabel", &Self::textLabel);
    c.AddField("textArea", &Self::textArea);
    c.AddField("picture", &Self::picture);
    c.AddField("pictureArea", &Self::pictureArea);
    c.AddField("firstAnswerButton", &Self::firstAnswerButton);
    c.AddField("secondAnswerButton", &Self::secondAnswerButton);
    c.AddField("extraButtonArea", &Self::extraButtonArea);
    c.AddField("extraButtonLabel", &Self::extraButtonLabel);
    c.AddField("entryChip", &Self::entryChip);
    c.AddField("optionsContainer", &Self::optionsContainer);
    c.AddField("optionRowPrefab", &Self::optionRowPrefab);
    // Buttons are bound to handlers by name, so renaming either string breaks the bindings that
    // use it.
    c.AddMethod<&Self::ChooseFirst>("ChooseFirst");
    c.AddMethod<&Self::ChooseSecond>("ChooseSecond");
}
} // namespace Game
