/*
 * Puts a nation's pending level change to the player as a row of option buttons and passes the
 * answer to the nation's state set. Wake builds the five options, and ShowNation then sets their
 * titles, holds the clock if a change is pending, queues the window and lays out the buttons. A
 * click arrives in OnOptionClicked and ends in Answer, which applies the answer and hides the
 * window. Wake has to run before ShowNation, which writes into the options. The clock hold is tied
 * to the window's life: taken in ShowNation, given back on answering or hiding.
 */
#include "Game/UI/Nation/NationLevelWindow.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Nation/LevelOptionButton.h"
#include "Game/UI/Nation/TotalCategoryPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
scriptrt::String* TextOf(scriptrt::String* key)
{
    // A null key yields a string object rather than null, so callers can pass the result straight
    // on to ScreenText::Chars.
    return key != nullptr ? TextTable::LookUp(key) : scriptrt::StringNew("");
}

NationStateSet* StateSetOf(Nation* nation)
{
    return Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
}

// The queue is fetched on each use, not cached, and both it and the panel manager are required.
WindowQueue& LevelQueue()
{
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    return Checked::Ref(panels.GetWindowQueue(), "the window queue");
}
} // namespace

LevelOption* LevelOption::New(scriptrt::String* title, int32_t kind)
{
    // Allocated through the script runtime from the class registered below. The kind is what later
    // reaches AnswerLevelChange, so it has to be one of NationStateSet's answer constants.
    auto* option = static_cast<LevelOption*>(scriptrt::ObjectNew(StaticClass()));
    option->title = title;
    option->kind = kind;
    return option;
}

NationLevelWindow::NationLevelWindow()
{
    // Default text keys, also registered as fields below. They are looked up when a nation is
    // shown, not here.
    pendingHeaderKey = scriptrt::StringNew("level.decision.pending");
    idleHeaderKey = scriptrt::StringNew("level.decision.idle");
    titleKey = scriptrt::StringNew("level.decision.title");
    optionTextKey = scriptrt::StringNew("level.decision.option");
    declineTextKey = scriptrt::StringNew("level.decision.decline");
    optionAKey = scriptrt::StringNew("module.driftA");
    optionBKey = scriptrt::StringNew("module.driftB");
    optionCKey = scriptrt::StringNew("module.driftC");
    acceptTextKey = scriptrt::StringNew("level.decision.accept");
    nextLevelKey = scriptrt::StringNew("level.decision.next");
}

void NationLevelWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationLevelWindow(this);
}

void NationLevelWindow::Wake()
{
    GameWindowBase::Wake();
    buttons = scriptrt::List<LevelOptionButton*>::New();
    options = scriptrt::List<LevelOption*>::New();
    // Titles are filled in by ShowNation. What matters here is each option's identity, which
    // OnOptionClicked compares, and its kind.
    declineOption = LevelOption::New(scriptrt::StringNew(""), NationStateSet::kDeclineChange);
    optionA = LevelOption::New(scriptrt::StringNew(""), NationStateSet::kKeepFirst);
    optionB = LevelOption::New(scriptrt::StringNew(""), NationStateSet::kKeepSecond);
    optionC = LevelOption::New(scriptrt::StringNew(""), NationStateSet::kKeepThird);
    acceptOption = LevelOption::New(scriptrt::StringNew(""), NationStateSet::kAcceptChange);
    // The order of this list is the order of the buttons: the declining option becomes Option0 and
    // the accepting one Option4.
    for (LevelOption* option : {declineOption, optionA, optionB, optionC, acceptOption})
        options->Add(option);
}

bool NationLevelWindow::HasPendingChange() const
{
    const NationStateSet* set = StateSetOf(nation);
    return set != nullptr && set->HasPendingLevelChange();
}

scriptrt::String* NationLevelWindow::PendingTitle() const
{
    // To be called only while HasPendingChange() holds: that is what guarantees a live nation with
    // a state set for the lines below.
    scriptrt::String* title = TextOf(titleKey);
    const int32_t wanted = nation->GetStateSet()->GetQualifiedStage();
    const NationStageTable* table = DriftComponent::GetSettings();
    // The next stage is named only if it differs from the current tier and lies in the table. With
    // 5 stages, 0 to 4 can be named and 5 gives the plain title.
    if (wanted == nation->GetTierIndex() || table == nullptr || wanted >= table->GetStageCount())
        return title;
    scriptrt::String* name = TotalCategoryPanel::StageName(table->GetStage(wanted), wanted);
    scriptrt::String* next =
        ScreenText::Fill(kNextLevelFormat, ScreenText::Chars(TextOf(nextLevelKey)), ScreenText::Chars(name));
    return ScreenText::Fill(kTitleWithNextFormat, ScreenText::Chars(title), ScreenText::Chars(next));
}

void NationLevelWindow::ResolveTitles()
{
    // The text behind optionTextKey is a format, filled with the name of the module the option
    // stands for.
    const auto keep = [this](scriptrt::String* key)
    { return ScreenText::Fill(ScreenText::Chars(TextOf(optionTextKey)), ScreenText::Chars(TextOf(key))); };
    optionA->title = keep(optionAKey);
    optionB->title = keep(optionBKey);
    optionC->title = keep(optionCKey);
    acceptOption->title = TextOf(acceptTextKey);
}

void NationLevelWindow::ShowNation(Nation* value)
{
    nation = value;
    // Read once, so that the titles, header, clock hold, Escape rule and layout below all follow
    // the same answer.
    const bool pending = HasPendingChange();
    ResolveTitles();
    // The first option is visible in both states and changes its text: the pending title while a
    // change waits, the decline text otherwise.
    declineOption->title = pending ? PendingTitle() : TextOf(declineTextKey);
    if (headerLabel != nullptr)
        headerLabel->set_text(TextOf(pending ? pendingHeaderKey : idleHeaderKey));
    if (pending)
    {
        // Held now, in the day step the change is asked in: the queue brings the window up in a later
        // frame step, and not one more day may pass before the answer. The hold goes back as it hides.
        HoldClock();
        HoldTimeButtons();
    }
    // Escape does not put a waiting answer away (hidden unanswered, the period would go unasked while the
    // days run); the decision looked at with nothing pending closes on it.
    closesOnEscape = !pending;
    // Queued once: a window already up or waiting only takes the nation.
    if (!IsShown() && !LevelQueue().HasWindow(this))
        Show();
    // Runs even when the window was already up or queued, so a newly given nation replaces what
    // was laid out before.
    RefreshItems();
    LayOutOptions(pending);
}

void NationLevelWindow::AddButton()
{
    LevelOptionButton* button = VantoEngine::Object::Instantiate(
        &Checked::Ref(buttonPrefab, "the option button prefab"), &Checked::Ref(buttonParent, "the button parent"));
    // Forces the button's own scale to one, whatever scale the prefab carries.
    button->get_transform()->set_localScale(VantoEngine::Vector3::get_one());
    // Named for the option it lays out, so that a script or a test can find each answer by its place.
    button->get_gameObject()->set_name(scriptrt::StringNew(("Option" + std::to_string(buttons->Count())).c_str()));
    button->window = this;
    // Starts hidden; LayOutOptions decides whether it appears once it has an option.
    button->get_gameObject()->SetActive(false);
    buttons->Add(button);
}

void NationLevelWindow::AddButtons(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        AddButton();
}

void NationLevelWindow::LayOutOptions(bool pending)
{
    // Only the shortfall is created, so buttons are reused: the first layout adds 5 - 0 = 5, later
    // ones 5 - 5 = 0. A negative count would add none.
    AddButtons(options->Count() - buttons->Count());
    for (int32_t i = 0; i < buttons->Count(); ++i)
    {
        LevelOptionButton* button = (*buttons)[i];
        bool visible = false;
        // Button i always takes option i. A button beyond the options stays hidden.
        if (i < options->Count())
        {
            button->SetOption((*options)[i]);
            visible = IsOptionVisible(button, nation, pending);
        }
        button->get_gameObject()->SetActive(visible);
    }
}

bool NationLevelWindow::IsOptionVisible(const LevelOptionButton* button, Nation* shown, bool pending)
{
    const LevelOption* option = button != nullptr ? button->GetOption() : nullptr;
    if (option == nullptr)
        return false;
    // The declining option needs no pending change, so with nothing to answer it is the one button
    // left, and it closes the window.
    if (option->kind == NationStateSet::kDeclineChange)
        return true;
    const NationStateSet* set = StateSetOf(shown);
    // The other answers need a pending change and the set's consent to that particular kind.
    return pending && set != nullptr && set->OffersLevelAnswer(option->kind);
}

void NationLevelWindow::OnOptionClicked(LevelOption* option)
{
    if (option == nullptr)
        return;
    // Options are matched by object, not by kind, so an option that isn't one of this window's
    // five is ignored even if its kind is the same.
    if (option == declineOption)
        Decline();
    else if (option == acceptOption)
        Accept();
    else if (option == optionA || option == optionB || option == optionC)
        Choose(option->kind);
}

void NationLevelWindow::Answer(int32_t kind)
{
    // Tested again at the click, because the change may have gone since the window was laid out.
    // In that case the window just hides and no answer is sent.
    if (HasPendingChange())
    {
        // The clock is given back before the set handles the answer. OnHiding releases it as well,
        // so ReleaseClock has to tolerate a repeated call.
        ReleaseClock();
        nation->GetStateSet()->AnswerLevelChange(kind);
    }
    Hide();
}

void NationLevelWindow::Decline()
{
    Answer(NationStateSet::kDeclineChange);
}

void NationLevelWindow::Accept()
{
    Answer(NationStateSet::kAcceptChange);
}

void NationLevelWindow::Choose(int32_t kind)
{
    Answer(kind);
}

void NationLevelWindow::ClosePeriodChoice()
{
    // The clock hold marks a window opened for a pending change. One opened merely to look at the
    // decision holds nothing and is left open.
    if (!HoldsClock())
        return;
    // A window still waiting its turn must leave the queue, or it could come up later for a
    // question that has been closed.
    if (!IsShown())
        LevelQueue().RemoveWaitingWindow(this);
    Hide();
}

void NationLevelWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    // Both holds go back here however the window was closed, so hiding it unanswered can't leave
    // the game's time stopped.
    ReleaseClock();
    ReleaseTimeButtons();
}

SCRIPTRT_CLASS(LevelOption, "Game.dll", "Game", "LevelOption", scriptrt::ManagedObject)
{
    c.AddField("title", &LevelOption::title);
    c.AddField("kind", &LevelOption::kind);
}

SCRIPTRT_CLASS(NationLevelWindow, "Game.dll", "Game", "NationLevelWindow", GameWindowBase)
{
    using Self = NationLevelWindow;
    c.AddField("buttonParent", &Self::buttonParent);
    c.AddField("buttonPrefab", &Self::buttonPrefab);
    c.AddField("headerLabel", &Self::headerLabel);
    c.AddField("pendingHeaderKey", &Self::pendingHeaderKey);
    c.AddField("idleHeaderKey", &Self::idleHeaderKey);
    c.AddField("titleKey", &Self::titleKey);
    c.AddField("optionTextKey", &Self::optionTextKey);
    c.AddField("declineTextKey", &Self::declineTextKey);
    c.AddField("optionAKey", &Self::optionAKey);
    c.AddField("optionBKey", &Self::optionBKey);
    c.AddField("optionCKey", &Self::optionCKey);
    c.AddField("acceptTextKey", &Self::acceptTextKey);
    c.AddField("nextLevelKey", &Self::nextLevelKey);
    c.AddField("nation", &Self::nation);
    c.AddField("buttons", &Self::buttons);
    c.AddField("options", &Self::options);
    c.AddField("declineOption", &Self::declineOption);
    c.AddField("optionA", &Self::optionA);
    c.AddField("optionB", &Self::optionB);
    c.AddField("optionC", &Self::optionC);
    c.AddField("acceptOption", &Self::acceptOption);
}
} // namespace Game
