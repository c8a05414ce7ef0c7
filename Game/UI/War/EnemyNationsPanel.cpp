/*
 * Collects the nations the shown nation is at war with and gives each a flag row that answers
 * tooltips and taps. Refresh picks the nation, has CollectEnemies rebuild the enemy list, then
 * matches rows to that list by index. Rows are pooled: they are added when the list outgrows them
 * and hidden when it shrinks. At peace the whole panel is switched off before anything is
 * collected.
 */
#include "Game/UI/War/EnemyNationsPanel.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
// A nation without a definition, or null, leaves the sprite that was there; the nation itself is
// stored in either case.
void EnemyNationRow::SetNation(Nation* shown)
{
    nation = shown;
    const NationDefinition* definition = shown != nullptr ? shown->GetDefinition() : nullptr;
    if (flagImage != nullptr && definition != nullptr)
        flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
}

// Returns false, with the panel untouched, when the nation or the panel is not alive.
bool EnemyNationRow::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!Nation::IsAlive(nation) || !VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    panel->ShowText(nullptr);
    panel->AddLine(NationName(nation), nullptr, false);
    return true;
}

// Does nothing without a camera, for a nation no longer alive, spawned or rebel, or when the
// capital has no live view to move to.
void EnemyNationRow::OnClick()
{
    MapCameraController* camera = GetSessionMapCamera();
    if (camera == nullptr || !Nation::IsAlive(nation) || nation->IsSpawned() || nation->IsRebel())
        return;
    if (ProvinceView* capital = nation->GetCapitalView(); VantoEngine::IsAlive(capital))
        camera->MoveTo(capital->GetAnchorPosition());
}

void EnemyNationsPanel::Construct()
{
    titleKey = scriptrt::StringNew(Keys::kWarEffortEnemiesKey);
}

void EnemyNationsPanel::SetUp()
{
    NationComponent::SetUp();
    TextTable* texts = TextTable::GetInstance();
    // Without a live text table the key itself serves as the title.
    titleText = VantoEngine::IsAlive(texts) && titleKey != nullptr ? texts->Get(titleKey) : titleKey;
    if (titleLabel != nullptr)
        titleLabel->set_text(titleText);
}

// Rebuilds enemies from the nation's wars, taking from each war the side opposite the nation. For
// a member N of L's bloc, a war L or N attacks gives the defender; in any other war the attacker
// is taken as the enemy, so N must be on the defending side there. Duplicates are kept.
void EnemyNationsPanel::CollectEnemies(Nation& nation)
{
    enemies.clear();
    // The side the nation stands on is its bloc leader's.
    Nation* leader = nation.GetBlocLeader();
    const Nation* me = leader != nullptr ? leader : &nation;
    for (War* war : GameList<War*>(nation.GetWars()))
    {
        Nation* attacker = war != nullptr ? war->GetAttacker() : nullptr;
        Nation* defender = war != nullptr ? war->GetDefender() : nullptr;
        if (attacker == nullptr || defender == nullptr)
            continue;
        // A war the nation attacks in its own name (not its leader's) is still fought against the defender.
        Nation* opponent = attacker == me || attacker == &nation ? defender : attacker;
        // An opponent in a bloc is replaced by the bloc's member list, so one war can add several
        // rows.
        if (opponent->GetBloc() != nullptr)
            for (Nation* member : opponent->GetBlocMemberList())
                enemies.push_back(member);
        else
            enemies.push_back(opponent);
    }
}

void EnemyNationsPanel::Refresh()
{
    const GameSession* session = GameSession::GetCurrent();
    ShownNationInfo* shown = session != nullptr ? session->GetSelectedNation() : nullptr;
    Nation* nation = shown != nullptr ? shown->GetShownNation(usePlayerNation) : nullptr;
    if (!Nation::IsAlive(nation) || !nation->IsAtWar())
    {
        SetActiveIfChanged(get_gameObject(), false);
        return;
    }
    CollectEnemies(*nation);
    VantoEngine::Transform* parent = VantoEngine::IsAlive(rowParent) ? rowParent->get_transform() : get_transform();
    // Grows the pool to the number of enemies and never shrinks it: 2 rows and 5 enemies make 3
    // new ones. Without a live prefab the loop is left at once and only the existing rows are
    // used.
    while (rows.size() < enemies.size() && VantoEngine::IsAlive(rowPrefab))
    {
        auto* row = VantoEngine::Object::Instantiate(rowPrefab, parent, false);
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        rows.push_back(row);
    }
    for (size_t j = 0; j < rows.size(); ++j)
    {
        EnemyNationRow* row = rows[j];
        if (!VantoEngine::IsAlive(row))
            continue;
        // Row j shows enemy j, and rows past the end of the list are hidden but keep their last
        // nation.
        const bool shown = j < enemies.size();
        if (shown)
            row->SetNation(enemies[j]);
        SetActiveIfChanged(row->get_gameObject(), shown);
    }
    SetActiveIfChanged(get_gameObject(), true);
}

SCRIPTRT_CLASS(EnemyNationRow, "Game.dll", "Game", "EnemyNationRow", NationComponent)
{
    c.AddField("flagImage", &EnemyNationRow::flagImage);
    c.AddMethod<&EnemyNationRow::OnClick>("OnClick");
}

SCRIPTRT_CLASS(EnemyNationsPanel, "Game.dll", "Game", "EnemyNationsPanel", NationComponent)
{
    using Self = EnemyNationsPanel;
    c.AddField("titleKey", &Self::titleKey);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("rowParent", &Self::rowParent);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
