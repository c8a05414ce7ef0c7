#include "Game/UI/Popups/ScenarioEventPopup.h"

#include <algorithm>
#include <string>

#include "Game/Data/Text/GameTextFormat.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/ContentSizeLayout.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Game/UI/Foundation/ShownPicture.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Packages/WidgetKit/KitBoxCollider.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
ScenarioEventPopupHolder* ScenarioEventPopupHolder::current = nullptr;

void ScenarioEventPopup::Construct()
{
    if (optionItems == nullptr)
        optionItems = scriptrt::List<ScenarioEventOptionItem*>::New();
}

void ScenarioEventPopup::Update()
{
    if (scrollResetFrames > 0 && VantoEngine::IsAlive(scrollbar))
    {
        scrollbar->set_value(1.0f);
        --scrollResetFrames;
    }
    if (IsOpenOrOpening())
        FitHeight();
    if (layoutPending && !laidOut && IsOpenOrOpening())
        Layout();
    if (buttonsWaiting && VantoEngine::Time::get_unscaledTime() >= buttonsReadyAt)
        EnableOptionButtons();
}

namespace
{
bool UsesTouch()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr && session->UsesTouchInput();
}
} // namespace

void ScenarioEventPopup::ShowEvent(ScenarioEventDefinition* event)
{
    shownEvent = event;
    Nation* target = event->nation;
    NationDefinition* definition = VantoEngine::IsAlive(target) ? target->GetDefinition() : nullptr;
    scriptrt::String* nationName =
        definition != nullptr && definition->displayName != nullptr ? definition->displayName : scriptrt::StringNew("");
    auto* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    (*arguments)[0] = nationName;
    std::string failure;
    eventTitleLabel->set_text(FormatGameText(event->title, arguments, failure));
    if (!failure.empty())
        GameLog::Error(UnformattableTextLine("The event's title", event->title, failure));
    textLabel->set_text(event->body);
    ShowPicture(picture, event->image);

    const int32_t count = event->GetStageCount();
    while (GetOptionItemCount() < count)
        AddOptionItem();
    for (int32_t i = 0; i < optionItems->Count(); ++i)
    {
        ScenarioEventOptionItem* item = (*optionItems)[i];
        if (i < count)
        {
            item->get_gameObject()->SetActive(true);
            item->SetOption(event->GetStage(i));
            item->Refresh();
        }
        else
        {
            item->get_gameObject()->SetActive(false);
        }
    }
    grid->repositionNow = true;
    grid->set_enabled(true);
    ShowTarget(target, definition);

    const bool touch = UsesTouch();
    for (int32_t i = 0; i < optionItems->Count(); ++i)
        (*optionItems)[i]->SetButtonEnabled(touch);
    buttonsWaiting = !touch;
    buttonsReadyAt = VantoEngine::Time::get_unscaledTime() + buttonDelay;
    if (VantoEngine::IsAlive(scrollbar))
        scrollbar->set_value(1.0f);
    StartScrollReset();
    FitHeight();
}

namespace
{
void SetSize(VantoEngine::RectTransform* at, VantoEngine::Vector2 size)
{
    if (at->get_sizeDelta() != size)
        at->set_sizeDelta(size);
}
} // namespace

void ScenarioEventPopup::FitHeight()
{
    if (shownEvent == nullptr || !VantoEngine::IsAlive(panel) || !VantoEngine::IsAlive(optionView))
        return;
    // The root stretches over the canvas: its height is the screen's in the canvas's units.
    const float screen = VantoEngine::CheckedCast<VantoEngine::RectTransform>(get_transform())->get_rect().get_height();
    const float maxHeight = screen - 2.0f * margin;
    const float options = grid->GetCellHeight() * static_cast<float>(shownEvent->GetStageCount());
    const float content = chromeHeight + options;
    const bool scrolls = content > maxHeight;
    const float height = scrolls ? std::max(maxHeight, chromeHeight) : content;
    const float width = scrolls ? wideWidth : narrowWidth;
    const float view = height - chromeHeight;
    SetSize(VantoEngine::CheckedCast<VantoEngine::RectTransform>(panel->get_transform()), {width, height});
    SetSize(optionView, {optionView->get_sizeDelta().x, view});
    if (colliderSize.x != width || colliderSize.y != height)
    {
        colliderSize = {width, height, 1.0f};
        if (auto* collider = panel->GetComponent<WidgetKit::KitBoxCollider>(); collider != nullptr)
            collider->set_size(colliderSize);
    }
    float offset = 0.0f;
    if (VantoEngine::IsAlive(scrollbar))
    {
        VantoEngine::GameObject* bar = scrollbar->get_gameObject();
        if (bar->get_activeSelf() != scrolls)
            bar->SetActive(scrolls);
        if (scrolls)
        {
            auto* barAt = VantoEngine::CheckedCast<VantoEngine::RectTransform>(scrollbar->get_transform());
            SetSize(barAt, {barAt->get_sizeDelta().x, view});
            if (const float handle = view / options; scrollbar->get_handleSize() != handle)
                scrollbar->set_handleSize(handle);
            offset = (1.0f - scrollbar->get_value()) * (options - view);
        }
    }
    // The grid hangs its options down from its own origin: at the view's top, less what is scrolled past.
    const VantoEngine::Vector3 at{0.0f, view + offset, 0.0f};
    if (grid->get_transform()->get_localPosition() != at)
        grid->get_transform()->set_localPosition(at);
}

bool ScenarioEventPopup::Scrolls() const
{
    return VantoEngine::IsAlive(scrollbar) && scrollbar->get_gameObject()->get_activeSelf();
}

void ScenarioEventPopup::ShowTarget(Nation* target, NationDefinition* definition)
{
    // The player knows his own nation: the header names only another one, whose land the camera can visit.
    const bool other = VantoEngine::IsAlive(target) && target != GameSession::GetPlayerNationStatic();
    focusNation = other ? target : nullptr;
    if (!VantoEngine::IsAlive(targetHeader))
        return;
    targetHeader->SetActive(other);
    if (!other)
        return;
    if (VantoEngine::IsAlive(targetNameLabel))
        targetNameLabel->set_text(definition != nullptr ? definition->displayName : nullptr);
    if (!VantoEngine::IsAlive(targetFlag))
        return;
    // No white box where a nation has no flag.
    auto* flag = definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite) : nullptr;
    targetFlag->get_gameObject()->SetActive(flag != nullptr);
    if (flag != nullptr)
        targetFlag->set_sprite(flag);
}

void ScenarioEventPopup::FocusTarget()
{
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    ProvinceView* capital = Nation::IsAlive(focusNation) ? focusNation->GetCapitalView() : nullptr;
    if (camera != nullptr && capital != nullptr)
        camera->MoveTo(capital->GetAnchorPosition());
}

void ScenarioEventPopup::EnableOptionButtons()
{
    buttonsWaiting = false;
    for (int32_t i = 0; optionItems != nullptr && i < optionItems->Count(); ++i)
        (*optionItems)[i]->SetButtonEnabled(true);
}

void ScenarioEventPopup::AddOptionItems(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        AddOptionItem();
}

void ScenarioEventPopup::AddOptionItem()
{
    VantoEngine::GameObject* made = WidgetKit::KitTools::AddChild(container->get_gameObject(), optionPrefab);
    auto* item = made->GetComponent<ScenarioEventOptionItem>();
    item->SetOwnerWindow(this);
    made->SetActive(false);
    optionItems->Add(item);
    grid->repositionNow = true;
}

ScenarioEventManager* ScenarioEventPopup::GetEventManager()
{
    return Checked::Ref(GameSession::GetCurrent(), "the current game session").GetEventManager();
}

void ScenarioEventPopup::RegisterWith(ScenarioEventPopupHolder* holder)
{
    holder->popup = this;
}

void ScenarioEventPopup::ChooseOption(EventStage* option)
{
    // The second tap of a pair whose first answered the event before: this event was never seen.
    if (QuickTapGuard::RefusesCurrentTap())
        return;
    ScenarioEventManager& events = Checked::Ref(GetEventManager(), "the event manager");
    // A click that reached a waiting button (a script's call, or the button's own check passed over).
    if (buttonsWaiting)
        return;
    int32_t index = -1;
    for (int32_t i = 0; shownEvent != nullptr && i < shownEvent->GetStageCount(); ++i)
        if (shownEvent->GetStage(i) == option)
            index = i;
    // Closed first: the answer may open the window again at once for the event held back behind it.
    ScenarioEventDefinition* answered = shownEvent;
    Close();
    events.AnswerShownEvent(answered, index, events.GetPlayerNation());
}

void ScenarioEventPopup::ResetContent()
{
    TweenedWindow::ResetContent();
    auto* collider = Checked::Ref(panel, "the panel").GetComponent<WidgetKit::KitBoxCollider>();
    Checked::Ref(collider, "the panel's box collider").set_size(colliderSize);
}

void ScenarioEventPopup::OnTweenFinished()
{
    TweenedWindow::OnTweenFinished();
    layoutPending = IsOpenOrOpening();
    if (layoutPending)
        Layout();
}

void ScenarioEventPopup::Close()
{
    if (VantoEngine::IsAlive(container))
    {
        container->get_gameObject()->SetActive(false);
        laidOut = false;
    }
    // A closing window wants no layout: reopened before its fade-out ends, it is laid out once, when
    // the opening ends, not also on the first frame of the opening.
    layoutPending = false;
    TweenedWindow::Close();
}

void ScenarioEventPopup::Layout()
{
    if (!VantoEngine::IsAlive(container) || !IsOpenOrOpening())
        return;
    container->get_gameObject()->SetActive(true);
    container->Relayout();
    laidOut = true;
}

void ScenarioEventPopupHolder::OnDestroy()
{
    if (current == this)
        current = nullptr;
}

ScenarioEventPopupHolder* ScenarioEventPopupHolder::GetCurrent()
{
    return VantoEngine::IsAlive(current) ? current : nullptr;
}

bool ScenarioEventPopupHolder::OpenFor(ScenarioEventDefinition* event)
{
    ScenarioEventPopupHolder* holder = GetCurrent();
    if (holder == nullptr || !VantoEngine::IsAlive(holder->popup) || event == nullptr || event->GetStageCount() == 0)
        return false;
    holder->popup->ShowEvent(event);
    holder->popup->Show();
    return true;
}

bool ScenarioEventPopupHolder::IsShowing(const ScenarioEventDefinition* event)
{
    ScenarioEventPopupHolder* holder = GetCurrent();
    return holder != nullptr && VantoEngine::IsAlive(holder->popup) && event != nullptr &&
           holder->popup->GetShownEvent() == event && holder->popup->IsOpenOrOpening();
}

SCRIPTRT_CLASS(ScenarioEventPopup, "Game.dll", "Game", "ScenarioEventPopup", TweenedWindow)
{
    using Self = ScenarioEventPopup;
    c.AddField("eventTitleLabel", &Self::eventTitleLabel);
    c.AddField("picture", &Self::picture);
    c.AddField("textLabel", &Self::textLabel);
    c.AddField("grid", &Self::grid);
    c.AddField("optionPrefab", &Self::optionPrefab);
    c.AddField("container", &Self::container);
    c.AddField("colliderSize", &Self::colliderSize);
    c.AddField("targetHeader", &Self::targetHeader);
    c.AddField("targetNameLabel", &Self::targetNameLabel);
    c.AddField("targetFlag", &Self::targetFlag);
    c.AddField("buttonDelay", &Self::buttonDelay);
    c.AddField("optionView", &Self::optionView);
    c.AddField("scrollbar", &Self::scrollbar);
    c.AddField("margin", &Self::margin);
    c.AddField("chromeHeight", &Self::chromeHeight);
    c.AddField("narrowWidth", &Self::narrowWidth);
    c.AddField("wideWidth", &Self::wideWidth);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::FocusTarget>("FocusTarget");
}

SCRIPTRT_CLASS(ScenarioEventPopupHolder, "Game.dll", "Game", "ScenarioEventPopupHolder", VantoEngine::NovaBehaviour)
{
    c.AddField("popup", &ScenarioEventPopupHolder::popup);
    c.AddStaticField("current", &ScenarioEventPopupHolder::current);
    c.AddMethod<&ScenarioEventPopupHolder::Awake>("Awake");
    c.AddMethod<&ScenarioEventPopupHolder::OnDestroy>("OnDestroy");
}
} // namespace Game
