/*
 * Fills and shows a window with the outcome of a war action: title, nations, two groups of effect
 * rows and a percentage. Callers either show an outcome at once or go through ShowWhenTalksAllow,
 * which queues it while a peace or province-pick window is up or earlier outcomes are still
 * waiting. A single coroutine drains that queue from the front and passes each entry to the same
 * Show. Show also stores the target nation, which the go-to button later uses to move the map
 * camera.
 */
#include "Game/UI/War/WarActionResultWindow.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Peace/ProvincePickWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/EventSystem/PointerPressRelease.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A null nation, or one without a definition, clears the flag sprite, so the flag of an earlier
// outcome does not stay on screen.
void ShowNation(VantoEngine::UI::Image* flag, VantoEngine::UI::Text* name, Nation* nation)
{
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    if (VantoEngine::IsAlive(flag))
        flag->set_sprite(definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite)
                                               : nullptr);
    if (VantoEngine::IsAlive(name))
        name->set_text(NationName(nation));
}
} // namespace

// Registered below as the managed constructor. The two format strings work as a pair in Show:
// numberFormat turns the figure into digits without decimals, then percentFormat wraps those
// digits.
void WarActionResultWindow::Construct()
{
    percentFormat = scriptrt::StringNew("{0}%");
    numberFormat = scriptrt::StringNew("F0");
    successKey = scriptrt::StringNew(Keys::kWarResultSuccessKey);
    failureKey = scriptrt::StringNew(Keys::kWarResultFailureKey);
}

void WarActionResultWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetWarActionResultWindow(this);
}

// Fills one group of rows, pairing view j with entry j, and returns whether some row got a value;
// Show uses that result to decide if the whole group is visible. Rows without an entry are hidden,
// so a null entries list hides them all and returns false. For example, three views, two entries
// and one extra value leave row 0 visible and rows 1 and 2 hidden.
bool WarActionResultWindow::FillEffects(scriptrt::List<WarEffectView*>* views,
                                        scriptrt::List<WarActionEffect*>* entries, int32_t value,
                                        scriptrt::List<scriptrt::String*>* extraValues)
{
    const int32_t count = entries != nullptr ? entries->Count() : 0;
    bool written = false;
    for (int32_t j = 0; views != nullptr && j < views->Count(); ++j)
    {
        WarEffectView* view = (*views)[j];
        if (!VantoEngine::IsAlive(view))
            continue;
        VantoEngine::GameObject* root = view->get_gameObject();
        // The comparison with count also guards the dereference, since count is 0 when entries is
        // null.
        const WarActionEffect* entry = j < count ? (*entries)[j] : nullptr;
        if (entry == nullptr)
        {
            NationComponent::SetActiveIfChanged(root, false);
            continue;
        }
        NationComponent::SetActiveIfChanged(root, true);
        if (VantoEngine::IsAlive(view->image))
            view->image->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(entry->icon));
        if (VantoEngine::IsAlive(view->label))
            view->label->set_text(TextTable::LookUp(entry->textKey));
        scriptrt::String* shown = nullptr;
        // A non-null list replaces value entirely, and a row beyond its end is hidden even though
        // it has an entry. An empty list therefore hides the whole group. With a null list, row 0
        // shows value and later rows keep their icon and text with a blank figure.
        if (extraValues != nullptr)
        {
            if (j >= extraValues->Count())
            {
                NationComponent::SetActiveIfChanged(root, false);
                continue;
            }
            shown = (*extraValues)[j];
        }
        else if (j == 0)
            shown = ScreenText::Number(value);
        if (VantoEngine::IsAlive(view->valueLabel))
            view->valueLabel->set_text(shown != nullptr ? shown : scriptrt::StringNew(""));
        // A null string inside extraValues leaves its row visible but blank and does not count as
        // written. A row counts even when its valueLabel is not alive.
        written = written || shown != nullptr;
    }
    return written;
}

void WarActionResultWindow::Show(Nation* actor, Nation* targetNation, int32_t value, WarAction* action, bool success,
                                 scriptrt::List<scriptrt::String*>* extraValues, float share)
{
    // Kept for OnClickGoTo, which runs after this call has returned.
    target = targetNation;
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(TextTable::LookUp(success ? successKey : failureKey));
    NationComponent::SetActiveIfChanged(successMark, success);
    // With a null action, the icon, action name and both nations keep what they showed before,
    // while both effect groups below end up hidden.
    if (action != nullptr)
    {
        if (VantoEngine::IsAlive(actionIcon))
            actionIcon->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(action->actionIcon));
        if (VantoEngine::IsAlive(actionNameLabel))
            actionNameLabel->set_text(action->GetName());
        ShowNation(actorFlag, actorName, actor);
        ShowNation(targetFlag, targetName, targetNation);
    }
    // The first group always passes null for extraValues, so its figure is value, on row 0. The
    // second group shows extraValues when the caller gave them.
    NationComponent::SetActiveIfChanged(
        firstEffects,
        FillEffects(firstEffectViews, action != nullptr ? action->firstEffects : nullptr, value, nullptr));
    NationComponent::SetActiveIfChanged(
        secondEffects,
        FillEffects(secondEffectViews, action != nullptr ? action->secondEffects : nullptr, value, extraValues));
    // With a percentScale of 100, for example, a share of 0.256 becomes 25.6, is rounded to 26 and
    // is shown as 26%.
    if (VantoEngine::IsAlive(percentLabel))
    {
        std::u16string number;
        scriptrt::AppendFormattedNumber(number, static_cast<double>(percentScale * share), true,
                                        ScreenText::Chars(numberFormat));
        percentLabel->set_text(ScreenText::Fill(ScreenText::Chars(percentFormat), number));
    }
    GameWindowBase::Show();
}

bool WarActionResultWindow::TalksUp()
{
    PeaceWindow* peace = PeaceWindow::Find();
    ProvincePickWindow* pick = ProvincePickWindow::Find();
    return (peace != nullptr && peace->IsShown()) || (pick != nullptr && pick->IsShown());
}

// Shows the outcome directly only if no talks are up and nothing is queued. The queue check keeps
// the order: a new outcome must not overtake older ones still waiting after the talks close.
void WarActionResultWindow::ShowWhenTalksAllow(Nation* actor, Nation* targetNation, int32_t value, WarAction* action,
                                               bool success, scriptrt::List<scriptrt::String*>* extraValues,
                                               float share)
{
    if (!TalksUp() && GetWaitingCount() == 0)
    {
        Show(actor, targetNation, value, action, success, extraValues, share);
        return;
    }
    auto* kept = static_cast<WaitingWarResult*>(scriptrt::ObjectNew(WaitingWarResult::StaticClass()));
    Checked::Ref(kept, "a waiting war result");
    kept->actor = actor;
    kept->target = targetNation;
    kept->value = value;
    kept->action = action;
    kept->success = success;
    // Only the reference is kept, so a change to the list before its turn comes will appear in the
    // window.
    kept->extraValues = extraValues;
    kept->share = share;
    if (waiting == nullptr)
        waiting = scriptrt::List<WaitingWarResult*>::New();
    waiting->Add(kept);
    // The flag allows one draining coroutine at a time. It is set before the start because a
    // coroutine can begin running inside StartCoroutine; later arrivals just join the queue.
    if (!m_ShowingWaiting)
    {
        m_ShowingWaiting = true;
        StartCoroutine(ShowWaitingInTurn());
    }
}

scriptrt::Enumerator WarActionResultWindow::ShowWaitingInTurn()
{
    // The next outcome comes up in this window, with its button where the last one's was: shown while the
    // tap series that put the last one away may still run, its next tap would put away an outcome never
    // seen. It waits until such a series is over.
    bool seenShown = false;
    // Means nothing until seenShown is true, so the first outcome is not delayed when the window
    // has not been seen open.
    float lastShown = 0.0f;
    while (GetWaitingCount() > 0)
    {
        co_yield VantoEngine::WaitForEndOfFrame::New();
        // Unscaled time keeps the wait running when the game's time scale is zero.
        const float now = VantoEngine::Time::get_unscaledTime();
        if (IsShown())
        {
            // Refreshed each frame the window is up, so the delay counts from the last frame it
            // was seen, not from when it opened.
            seenShown = true;
            lastShown = now;
            continue;
        }
        // The count is tested again because the queue may have changed during the yield, and the
        // code below reads element 0. Each continue returns to the yield, so waiting costs one
        // check per frame.
        if (GetWaitingCount() == 0 || TalksUp() ||
            (seenShown && now - lastShown < VantoEngine::UI::PointerPressRelease::kMultiClickSeconds))
            continue;
        WaitingWarResult* next = (*waiting)[0];
        // Removed before Show, so the entry is already off the queue while it is being displayed.
        waiting->RemoveAt(0);
        Show(next->actor, next->target, next->value, next->action, next->success, next->extraValues, next->share);
    }
    // Lets the next queued outcome start a new coroutine.
    m_ShowingWaiting = false;
}

void WarActionResultWindow::OnClickGoTo()
{
    Hide();
    // The target may be null, and its capital view or the camera may be gone by the time of the
    // click; the window still closes, but the camera stays put.
    ProvinceView* capital = target != nullptr ? target->GetCapitalView() : nullptr;
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    if (VantoEngine::IsAlive(capital) && VantoEngine::IsAlive(camera))
        camera->MoveTo(capital->GetAnchorPosition());
}

SCRIPTRT_CLASS(WarEffectView, "Game.dll", "Game", "WarEffectView", VantoEngine::NovaBehaviour)
{
    c.AddField("image", &WarEffectView::image);
    c.AddField("label", &WarEffectView::label);
    c.AddField("valueLabel", &WarEffectView::valueLabel);
}

// Registers the four references to managed objects; value, success and share are plain values and
// are not listed.
SCRIPTRT_CLASS(WaitingWarResult, "Game.dll", "Game", "WaitingWarResult", scriptrt::ManagedObject)
{
    using Self = WaitingWarResult;
    c.AddField("actor", &Self::actor, scriptrt::kFieldNotSerialized);
    c.AddField("target", &Self::target, scriptrt::kFieldNotSerialized);
    c.AddField("action", &Self::action, scriptrt::kFieldNotSerialized);
    c.AddField("extraValues", &Self::extraValues, scriptrt::kFieldNotSerialized);
}

SCRIPTRT_CLASS(WarActionResultWindow, "Game.dll", "Game", "WarActionResultWindow", GameWindowBase)
{
    using Self = WarActionResultWindow;
    // Marked as not serialized, so queued outcomes are not part of the window's saved data.
    c.AddField("waiting", &Self::waiting, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("percentScale", &Self::percentScale);
    c.AddField("percentFormat", &Self::percentFormat);
    c.AddField("numberFormat", &Self::numberFormat);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("successMark", &Self::successMark);
    c.AddField("actionIcon", &Self::actionIcon);
    c.AddField("actionNameLabel", &Self::actionNameLabel);
    c.AddField("actorFlag", &Self::actorFlag);
    c.AddField("actorName", &Self::actorName);
    c.AddField("targetFlag", &Self::targetFlag);
    c.AddField("targetName", &Self::targetName);
    c.AddField("percentLabel", &Self::percentLabel);
    c.AddField("firstEffects", &Self::firstEffects);
    c.AddField("firstEffectViews", &Self::firstEffectViews);
    c.AddField("secondEffects", &Self::secondEffects);
    c.AddField("secondEffectViews", &Self::secondEffectViews);
    c.AddField("successKey", &Self::successKey);
    c.AddField("failureKey", &Self::failureKey);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnClickGoTo>("OnClickGoTo");
}
} // namespace Game
