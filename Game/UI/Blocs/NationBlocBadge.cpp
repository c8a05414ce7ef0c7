/*
 * Keeps a badge in step with its nation's bloc by polling: there is no change event here, so
 * Update reads the bloc afresh and writes only what differs from the scene. Construct and SetUp
 * must have run first, because they provide the icon list and the two role texts that Update uses.
 * Update settles the case without a bloc, then the role, marker and name, and leaves the flags to
 * ShowMembers, which grows a pool of icons and pairs them with members by index.
 */
#include "Game/UI/Blocs/NationBlocBadge.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Blocs/BlocEditWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Without a live text table the key itself comes back, so the label shows the key instead of
// staying empty.
scriptrt::String* BadgeText(scriptrt::String* key, const char* fallback)
{
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* shown = TextKeyOr(key, fallback);
    return VantoEngine::IsAlive(texts) ? texts->Get(shown) : shown;
}

// Switches the component's whole game object, children included. A component that is not alive is
// skipped, so a badge may lack some of its parts.
void BadgeShow(VantoEngine::Component* component, bool shown)
{
    if (VantoEngine::IsAlive(component))
        NationComponent::SetActiveIfChanged(component->get_gameObject(), shown);
}
} // namespace

void NationBlocBadge::Construct()
{
    memberRoleKey = scriptrt::StringNew(kDefaultMemberRoleKey);
    leaderRoleKey = scriptrt::StringNew(kDefaultLeaderRoleKey);
    memberIcons = scriptrt::List<NationFlagButton*>::New();
}

void NationBlocBadge::SetUp()
{
    NationComponent::SetUp();
    // Keeps the list Construct made, since replacing it would lose track of icons already in it.
    if (memberIcons == nullptr)
        memberIcons = scriptrt::List<NationFlagButton*>::New();
    // Looked up once here, so Update only compares ready strings.
    memberRoleText = BadgeText(memberRoleKey, kDefaultMemberRoleKey);
    leaderRoleText = BadgeText(leaderRoleKey, kDefaultLeaderRoleKey);
}

void NationBlocBadge::Update()
{
    NationComponent::Update();
    // Without a session or a live nation the badge keeps whatever it showed last.
    if (GameSession::GetCurrent() == nullptr)
        return;
    Nation* nation = GetNation();
    if (!Nation::IsAlive(nation))
        return;
    const Bloc* bloc = nation->GetBloc();
    // Set in both directions before the branch below, so the object also goes away once the nation
    // joins a bloc.
    if (VantoEngine::IsAlive(noBlocObject))
        SetActiveIfChanged(noBlocObject, bloc == nullptr);
    if (bloc == nullptr)
    {
        BadgeShow(roleLabel, false);
        BadgeShow(label, false);
        // Hiding the parent hides the flags together. Their own active states stay, and
        // ShowMembers corrects them when a bloc is back.
        BadgeShow(memberIconParent, false);
        if (VantoEngine::IsAlive(playerLeaderMarker))
            SetActiveIfChanged(playerLeaderMarker, false);
        return;
    }
    const bool leads = bloc->IsLedBy(nation);
    if (VantoEngine::IsAlive(roleLabel))
    {
        scriptrt::String* role = leads ? leaderRoleText : memberRoleText;
        if (!scriptrt::StringEquals(role, roleLabel->get_text()))
            roleLabel->set_text(role);
    }
    // Both conditions are needed: another nation that leads its bloc gets the leader's role text
    // but no marker.
    if (VantoEngine::IsAlive(playerLeaderMarker))
        SetActiveIfChanged(playerLeaderMarker, leads && nation->IsPlayer());
    BadgeShow(roleLabel, true);
    if (VantoEngine::IsAlive(label))
    {
        BadgeShow(label, true);
        // The name is the player's own typing: set as it is, never through a format.
        scriptrt::String* name = bloc->GetName();
        // The comparison avoids setting the same text again on each frame.
        if (!scriptrt::StringEquals(name, label->get_text()))
            label->set_text(name);
    }
    if (VantoEngine::IsAlive(memberIconParent))
        ShowMembers(*bloc);
}

void NationBlocBadge::ShowMembers(const Bloc& bloc)
{
    BadgeShow(memberIconParent, true);
    const GameList<Nation*>& members = bloc.GetMembers();
    const auto count = static_cast<int32_t>(members.size());
    // With 3 icons and 5 members this adds two. The prefab check is part of the condition because
    // without a prefab the count could not grow and the loop would not end.
    while (memberIcons->Count() < count && VantoEngine::IsAlive(memberIconPrefab))
    {
        NationFlagButton* icon = VantoEngine::Object::Instantiate(memberIconPrefab, memberIconParent, false);
        icon->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        memberIcons->Add(icon);
    }
    // Runs over the icons, not the members, so that surplus ones are switched off: with 5 icons
    // and 3 members, indexes 0 to 2 are shown and 3 and 4 are hidden.
    for (int32_t j = 0; j < memberIcons->Count(); ++j)
    {
        NationFlagButton* icon = (*memberIcons)[j];
        // A dead icon keeps its slot, so index j still means member j for the icons after it.
        if (!VantoEngine::IsAlive(icon))
            continue;
        if (j < count)
        {
            // An icon is given a nation only when its member changed, for example when the members
            // after a leaver move up one place.
            if (icon->nation != members[static_cast<size_t>(j)])
                icon->SetNation(members[static_cast<size_t>(j)]);
            SetActiveIfChanged(icon->get_gameObject(), true);
        }
        else
            SetActiveIfChanged(icon->get_gameObject(), false);
    }
}

void NationBlocBadge::OnClickRename()
{
    PanelManager* panels = PanelManager::GetInstance();
    // A missing panel manager or a window of another type makes the cast give null, and the tap
    // then does nothing.
    if (auto* window =
            dynamic_cast<BlocEditWindow*>(VantoEngine::IsAlive(panels) ? panels->GetBlocEditWindow() : nullptr))
        window->OpenIfBloc();
}

SCRIPTRT_CLASS(NationBlocBadge, "Game.dll", "Game", "NationBlocBadge", NationComponent)
{
    c.AddField("memberRoleKey", &NationBlocBadge::memberRoleKey);
    c.AddField("leaderRoleKey", &NationBlocBadge::leaderRoleKey);
    c.AddField("noBlocObject", &NationBlocBadge::noBlocObject);
    c.AddField("roleLabel", &NationBlocBadge::roleLabel);
    c.AddField("playerLeaderMarker", &NationBlocBadge::playerLeaderMarker);
    c.AddField("memberIconParent", &NationBlocBadge::memberIconParent);
    c.AddField("memberIconPrefab", &NationBlocBadge::memberIconPrefab);
    // These are filled at run time by Construct, SetUp and ShowMembers, so they are registered as
    // not serialised.
    constexpr uint32_t state = scriptrt::kFieldPublicNotSerialized;
    c.AddField("memberRoleText", &NationBlocBadge::memberRoleText, state);
    c.AddField("leaderRoleText", &NationBlocBadge::leaderRoleText, state);
    c.AddField("memberIcons", &NationBlocBadge::memberIcons, state);
    c.AddMethod<&NationBlocBadge::Construct>(".ctor");
    c.AddMethod<&NationBlocBadge::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&NationBlocBadge::OnClickRename>("OnClickRename");
}
} // namespace Game
