/*
 * Keeps a group of widgets showing the nation selected in the session. A widget joins the nearest
 * group above it when it awakes. The group refreshes its members from two sides: Update notices
 * that another nation is selected, and Tick refreshes them for the same nation as time passes,
 * once the group has joined the clock's time group.
 */
#include "Game/UI/Hud/SelectedNationWidget.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
Nation* SelectedOrPlayerNation(bool usePlayer)
{
    ShownNationInfo* shown = GameSession::GetSelectedNationStatic();
    return shown != nullptr ? shown->GetShownNation(usePlayer) : nullptr;
}
} // namespace

void SelectedNationWidget::Awake()
{
    // The group is optional; a widget without one is not refreshed from here.
    if (SelectedNationWidgetGroup* group = GetComponentInParent<SelectedNationWidgetGroup>())
        group->Add(this);
    session = GameSession::GetCurrent();
    enclosingComponent = GetComponentInParent<GameWindowBase>();
}

Nation* SelectedNationWidget::GetShownNation() const
{
    return SelectedOrPlayerNation(optionFlag);
}

void SelectedNationWidgetGroup::Awake()
{
    if (members == nullptr)
        members = scriptrt::List<SelectedNationWidget*>::New();
}

void SelectedNationWidgetGroup::OnEnable()
{
    // Hiding the object ends the waiting routine; shown again, the group waits for the clock anew.
    if (!m_Joined)
        StartCoroutine(JoinClockRoutine());
}

// Waits by yielding until both the session and its clock exist. A group with registered at 0 ends
// the wait without joining, and m_Joined keeps it from entering the time group twice.
scriptrt::Enumerator SelectedNationWidgetGroup::JoinClockRoutine()
{
    for (;;)
    {
        GameSession* session = GameSession::GetCurrent();
        if (session != nullptr && VantoEngine::IsAlive(session->GetClock()))
            break;
        co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    }
    if (registered != 0 && !m_Joined)
    {
        GameSession::GetCurrent()->GetClock()->AddToTimeGroup(this, GameWindowBase::kTimeGroupId);
        m_Joined = true;
    }
}

void SelectedNationWidgetGroup::OnDestroy()
{
    GameSession* session = GameSession::GetCurrent();
    // The session or the clock may be gone first at shutdown, so leaving is tried only while both
    // are there.
    if (m_Joined && session != nullptr && VantoEngine::IsAlive(session->GetClock()))
        session->GetClock()->RemoveFromTimeGroup(this, GameWindowBase::kTimeGroupId);
    m_Joined = false;
}

void SelectedNationWidgetGroup::Tick()
{
    // A hidden group's widgets wait: it refreshes them when the shown nation changes again.
    if (get_gameObject()->get_activeSelf())
        RefreshMembers();
}

void SelectedNationWidgetGroup::Update()
{
    // Only a change of the selected nation rewrites the labels: a steady frame sets no text.
    if (GameSession::GetCurrent() == nullptr)
        return;
    Nation* selected = SelectedOrPlayerNation(false);
    if (selected == refreshedFor)
        return;
    RefreshMembers();
}

void SelectedNationWidgetGroup::Add(SelectedNationWidget* widget)
{
    // A widget already listed is not added again, so it is refreshed once per pass.
    for (int32_t i = 0; i < members->Count(); ++i)
        if ((*members)[i] == widget)
            return;
    members->Add(widget);
}

void SelectedNationWidgetGroup::RefreshMembers()
{
    // Noted here and not in Update, so a refresh from Tick counts as well and the next Update does
    // not repeat it.
    refreshedFor = GameSession::GetCurrent() != nullptr ? SelectedOrPlayerNation(false) : nullptr;
    for (int32_t i = 0; i < members->Count(); ++i)
        if (VantoEngine::IsAlive((*members)[i]))
            (*members)[i]->Refresh();
}

SCRIPTRT_CLASS(SelectedNationWidget, "Game.dll", "Game", "SelectedNationWidget", VantoEngine::NovaBehaviour)
{
    c.AddField("optionFlag", &SelectedNationWidget::optionFlag);
    c.AddMethod<&SelectedNationWidget::Awake>("Awake");
}

// Tick is not among the engine messages; it belongs to the time group joined above.
SCRIPTRT_CLASS(SelectedNationWidgetGroup, "Game.dll", "Game", "SelectedNationWidgetGroup", VantoEngine::NovaBehaviour)
{
    c.AddField("registered", &SelectedNationWidgetGroup::registered);
    c.AddMethod<&SelectedNationWidgetGroup::Awake>("Awake");
    c.AddMethod<&SelectedNationWidgetGroup::OnEnable>("OnEnable");
    c.AddMethod<&SelectedNationWidgetGroup::Update>("Update");
    c.AddMethod<&SelectedNationWidgetGroup::OnDestroy>("OnDestroy");
}
} // namespace Game
