/*
 * Keeps grids of rows in step with the current council: its members, the votes under way and the
 * resolutions in force. Showing a section binds it to the council and then refreshes it. The
 * member list rebuilds its whole grid when the members change, while the two resolution sections
 * keep a list pairing each resolution with its row and add, update or drop single rows. Both
 * resolution refreshes work in two passes: first over the council's list, then over the rows, to
 * remove those the council no longer backs.
 */
#include "Game/UI/Council/CouncilSection.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilWidgetBase.h"
#include "Game/UI/Council/CouncilWindowKit.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
bool CouncilSectionContains(const GameList<Resolution*>& list, const Resolution* resolution)
{
    return std::find(list.begin(), list.end(), resolution) != list.end();
}

// Destroys the row's whole game object, not just the component; a row that is already gone is
// skipped.
void CouncilSectionDestroy(CouncilResolutionRow* row)
{
    if (VantoEngine::IsAlive(row))
        VantoEngine::Object::DestroyImmediate(row->get_gameObject());
}
} // namespace

void CouncilSection::Awake()
{
    Bind();
}

// An existing parent panel is kept, but the council is fetched anew on each call, as it can change
// between two showings.
void CouncilSection::Bind()
{
    if (!VantoEngine::IsAlive(parentPanel))
        parentPanel = GetComponentInParent<CouncilWindowKit>();
    manager = ResolutionManager::GetCurrent();
}

void CouncilSection::Show()
{
    if (VantoEngine::IsAlive(root))
        root->SetActive(true);
    // Shown by its window before it woke, and the council of the game now up (a load may have put
    // another in place).
    Bind();
    // The refreshes below return at once without a live manager, so this has to follow Bind.
    Refresh();
}

void CouncilSection::Hide()
{
    if (VantoEngine::IsAlive(root))
        root->SetActive(false);
}

void CouncilSection::ClearGrid()
{
    if (!VantoEngine::IsAlive(grid))
        return;
    VantoEngine::Transform* place = grid->get_transform();
    // Children leave the grid as they are destroyed, so counting down keeps the remaining indices
    // valid.
    for (int32_t i = place->get_childCount(); i-- > 0;)
        VantoEngine::Object::DestroyImmediate(place->GetChild(i)->get_gameObject());
    grid->Reposition();
}

// Returns null without a prefab or a live grid, so callers check the result.
VantoEngine::GameObject* CouncilSection::AddRow()
{
    if (prefab == nullptr || !VantoEngine::IsAlive(grid))
        return nullptr;
    VantoEngine::GameObject* row = WidgetKit::KitTools::AddChild(grid->get_gameObject(), prefab);
    row->SetActive(true);
    // Only flags the grid, so adding several rows in one refresh does not call Reposition for each
    // of them.
    grid->repositionNow = true;
    return row;
}

// A nation that is not alive leaves both the flag and the name as they were; a missing definition
// leaves only the flag.
void CouncilMemberRow::SetNation(Nation* nation)
{
    const NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    if (flagSprite != nullptr && definition != nullptr)
        flagSprite->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    if (nameLabel != nullptr && Nation::IsAlive(nation))
        nameLabel->set_text(NationName(nation));
}

void CouncilMemberList::Refresh()
{
    // The built flag forces the first build even when the council has no members: the empty cache
    // would otherwise match, and whatever the grid already held would stay.
    if (!VantoEngine::IsAlive(manager) || (built && cachedMembers == manager->Members))
        return;
    built = true;
    cachedMembers = manager->Members;
    ClearGrid();
    for (Nation* member : manager->Members)
        if (VantoEngine::GameObject* row = AddRow())
            if (auto* shown = row->GetComponent<CouncilMemberRow>())
                shown->SetNation(member);
}

// Null means that the resolution has no row yet. Callers make one only after this returns null,
// which keeps the list at one entry per resolution.
CouncilResolutionRow* CouncilResolutionSection::FindRow(const Resolution* resolution) const
{
    for (const CouncilKitRow& entry : rows)
        if (entry.resolution == resolution)
            return entry.row;
    return nullptr;
}

CouncilResolutionRow* CouncilResolutionSection::MakeRow(Resolution* resolution)
{
    VantoEngine::GameObject* object = AddRow();
    auto* row = object != nullptr ? object->GetComponent<CouncilResolutionRow>() : nullptr;
    if (row == nullptr)
        return nullptr;
    // The window is set before Init runs, and the row is listed only after it.
    row->window = parentPanel;
    row->Init();
    rows.push_back({resolution, row});
    return row;
}

// Erases the resolution's entry from rows, and with destroy its game object too. It does nothing
// for a resolution that is not listed. Since it changes rows, callers must not be iterating over
// rows itself.
void CouncilResolutionSection::DropRow(const Resolution* resolution, bool destroy)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].resolution == resolution)
        {
            if (destroy)
                CouncilSectionDestroy(rows[i].row);
            // Erasing shifts the later entries down, so the loop returns right after it instead of
            // going on with a stale index.
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
            if (VantoEngine::IsAlive(grid))
                grid->repositionNow = true;
            return;
        }
}

void ActiveResolutionSection::Refresh()
{
    if (!VantoEngine::IsAlive(manager))
        return;
    // The list is copied, so both passes below compare against the same set of votes.
    const GameList<OpenVote> votes = manager->OpenVotes;
    for (const OpenVote& vote : votes)
    {
        Resolution* resolution = vote.resolution;
        CouncilResolutionRow* row = FindRow(resolution);
        // A closed vote gets no new row, but an existing row is still found here so that it can be
        // dropped below.
        if (row == nullptr && resolution->IsVoteOpen())
            row = MakeRow(resolution);
        if (row == nullptr)
        {
            DropRow(resolution, false);
            continue;
        }
        // A repeal's row stands only while its resolution is still in force.
        if (resolution->IsVoteOpen() &&
            (!resolution->IsRepealVote || CouncilSectionContains(manager->InForce, resolution)))
            row->SetResolution(resolution);
        else
            DropRow(resolution, true);
    }
    // Rows whose vote is no longer under way, also those the council has dropped.
    const GameList<CouncilKitRow> shown = rows;
    // Walks a copy because DropRow erases from rows.
    for (const CouncilKitRow& entry : shown)
    {
        const bool listed = std::any_of(votes.begin(), votes.end(),
                                        [&](const OpenVote& vote) { return vote.resolution == entry.resolution; });
        // The order matters: a resolution the council no longer lists is dropped without being
        // asked for its state.
        if (!listed || !entry.resolution->IsVoteOpen())
            DropRow(entry.resolution, true);
    }
}

// Proposes the first kind on offer in the player's name, then refreshes so that a new vote gets
// its row. With a null entry, a kind under vote and a free kind on offer, in that order, the third
// is proposed. The refresh runs even when nothing could be proposed.
void ActiveResolutionSection::ProposeFirst()
{
    ResolutionManager* council = ResolutionManager::GetCurrent();
    GameSession* session = GameSession::GetCurrent();
    if (council != nullptr)
    {
        // On offer as in the proposable list: a kind under vote or in force is not.
        const GameList<ResolutionDefinition*>& offered = council->GetAvailableDefinitions();
        const auto first = std::find_if(offered.begin(), offered.end(),
                                        [council](const ResolutionDefinition* kind)
                                        { return kind != nullptr && !council->IsKindInUse(kind); });
        if (first != offered.end())
        {
            // The vote is a new resolution made from the kind, and its proposer is set before the
            // council receives it. Without a session the proposer is null.
            Resolution* copy = (*first)->CreateResolution();
            copy->Proposer = session != nullptr ? session->GetPlayerNation() : nullptr;
            council->Propose(copy, false);
        }
    }
    Refresh();
}

// Gives each resolution in force a row and updates it, or removes the row once the resolution has
// expired or the row is marked inactive. The second pass removes rows whose resolution has left
// the council's list.
void InForceResolutionSection::Refresh()
{
    if (!VantoEngine::IsAlive(manager))
        return;
    const GameList<Resolution*> inForce = manager->InForce;
    for (Resolution* resolution : inForce)
    {
        CouncilResolutionRow* row = FindRow(resolution);
        if (row == nullptr)
            row = MakeRow(resolution);
        // No row could be made, for want of a prefab, a grid or the row component; the other
        // resolutions are still handled.
        if (row == nullptr)
            continue;
        if (!resolution->IsExpired() && !row->inactive)
            row->SetResolution(resolution);
        else
            DropRow(resolution, true);
    }
    const GameList<CouncilKitRow> shown = rows;
    // Membership is tested first, so a resolution that has left the list is not asked whether it
    // has expired.
    for (const CouncilKitRow& entry : shown)
        if (!CouncilSectionContains(manager->InForce, entry.resolution) || entry.resolution->IsExpired())
            DropRow(entry.resolution, true);
}

SCRIPTRT_CLASS(CouncilSection, "Game.dll", "Game", "CouncilSection", VantoEngine::NovaBehaviour)
{
    using Self = CouncilSection;
    c.AddField("root", &Self::root);
    c.AddField("grid", &Self::grid);
    c.AddField("prefab", &Self::prefab);
    c.AddMethod<&Self::Awake>("Awake");
}

SCRIPTRT_CLASS(CouncilMemberRow, "Game.dll", "Game", "CouncilMemberRow", VantoEngine::NovaBehaviour)
{
    c.AddField("flagSprite", &CouncilMemberRow::flagSprite);
    c.AddField("nameLabel", &CouncilMemberRow::nameLabel);
}

// Nothing is registered for these two themselves; root, grid and prefab are registered on their
// base, CouncilSection.
SCRIPTRT_CLASS(CouncilMemberList, "Game.dll", "Game", "CouncilMemberList", CouncilSection) {}
SCRIPTRT_CLASS(CouncilResolutionSection, "Game.dll", "Game", "CouncilResolutionSection", CouncilSection) {}

SCRIPTRT_CLASS(ActiveResolutionSection, "Game.dll", "Game", "ActiveResolutionSection", CouncilResolutionSection)
{
    c.AddMethod<&ActiveResolutionSection::ProposeFirst>("ProposeFirst");
}

SCRIPTRT_CLASS(InForceResolutionSection, "Game.dll", "Game", "InForceResolutionSection", CouncilResolutionSection) {}
} // namespace Game
