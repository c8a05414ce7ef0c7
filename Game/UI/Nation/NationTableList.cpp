/*
 * Lists the living nations in rows and orders them by a chosen column. Fill loads the list from
 * the current session's registry and subscribes to its two events, whose handlers add or remove
 * one nation and then call Rebuild. Figure and StageText supply both the values Compare sorts by
 * and the values a row's Refresh prints, so a change to either moves order and display together.
 * The session and the modules are fetched anew at each use, and a missing one counts as 0 or as no
 * text. The special unit type is instead kept after the first successful search, by the table and
 * by each row for itself.
 */
#include "Game/UI/Nation/NationTableList.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
WorldRegistry* NationTablesRegistry()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

// A missing module reads as 0, so in the sort such a nation ties with one whose value really is 0.
int32_t NationTablesValue(NationModule* module)
{
    IntValueModule* value = IntValueModule::Of(module);
    return value != nullptr ? value->GetValue() : 0;
}

const scriptrt::String* NationTablesName(const Nation* nation)
{
    const NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    return definition != nullptr ? definition->displayName : nullptr;
}

// The events call a plain function with the listener given to Add. Fill passes the table itself
// there, which is what makes the cast valid.
void NationTablesOnAdded(scriptrt::ManagedObject* listener, Nation* nation)
{
    static_cast<NationTableList*>(listener)->OnNationAdded(nation);
}

void NationTablesOnRemoved(scriptrt::ManagedObject* listener, Nation* nation)
{
    static_cast<NationTableList*>(listener)->OnNationRemoved(nation);
}

// A null text is replaced rather than skipped, so that a row reused for another nation does not go
// on showing the last one's text.
void NationTablesSet(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text != nullptr ? text : scriptrt::StringNew(""));
}
} // namespace

void NationTableList::OnEnable()
{
    Prune();
}

void NationTableList::Fill()
{
    // Cleared before the registry is checked: without a session the list ends up empty and nothing
    // is subscribed.
    listed->Clear();
    WorldRegistry* registry = NationTablesRegistry();
    if (registry == nullptr)
        return;
    for (Nation* nation : registry->GetNations())
        if (Nation::IsAlive(nation))
            listed->Add(nation);
    // Drops the subscription of an earlier Fill first; otherwise a second Fill would register the
    // handlers twice.
    Unsubscribe();
    registry->NationCreated.Add(this, &NationTablesOnAdded);
    registry->NationRemoved.Add(this, &NationTablesOnRemoved);
    followsRegistry = true;
    Show(listed, 0, 0);
}

void NationTableList::Unsubscribe()
{
    // The flag makes a repeated call harmless, as when OnDestroy comes without a Fill before it.
    // Remove needs the same listener and function pair that Fill gave to Add.
    if (WorldRegistry* registry = NationTablesRegistry(); registry != nullptr && followsRegistry)
    {
        registry->NationCreated.Remove(this, &NationTablesOnAdded);
        registry->NationRemoved.Remove(this, &NationTablesOnRemoved);
    }
    followsRegistry = false;
}

void NationTableList::Prune()
{
    // Runs backwards because RemoveAt shifts the later items down: with index 2 of 5 removed, the
    // old 3 becomes 2, and it has been checked already.
    for (int32_t i = listed->Count() - 1; i >= 0; --i)
        if (const auto* nation = static_cast<const Nation*>((*listed)[i]);
            !Nation::IsAlive(nation) || nation->IsRemoved())
            listed->RemoveAt(i);
    Show(listed, 0, 0);
}

void NationTableList::OnNationAdded(Nation* nation)
{
    // A nation that Fill has already taken from the registry may be announced as well; Contains
    // keeps it to one row.
    if (!Nation::IsAlive(nation) || Contains(nation))
        return;
    listed->Add(nation);
    Rebuild();
}

void NationTableList::OnNationRemoved(Nation* nation)
{
    RemoveItem(nation);
    Rebuild();
}

void NationTableList::SortBy(int32_t key, bool inDescending)
{
    // Rebuild takes no arguments, so the key and direction must be stored before the call.
    currentKey = key;
    descending = inDescending;
    Rebuild();
}

void NationTableList::Sort(ItemList* items, int32_t key, bool inDescending)
{
    SetDescending(inDescending);
    // Compare is const and only reads specialUnitType, so the type has to be looked up before the
    // first comparison. Without it the special units' figures are all 0 and the names decide.
    CacheSpecialUnitType();
    // A key outside 0 to 9 leaves the items in their present order.
    if (key < 0 || key >= kColumns)
        return;
    StableSort(items, [this, key](scriptrt::ManagedObject* a, scriptrt::ManagedObject* b)
               { return Compare(static_cast<Nation*>(a), static_cast<Nation*>(b), key); });
}

int32_t NationTableList::Figure(Nation* nation, int32_t column, UnitType* specialUnits)
{
    if (!Nation::IsAlive(nation))
        return 0;
    const NationStateSet* set = nation->GetStateSet();
    switch (column)
    {
    case kWarmongerColumn:
        return NationTablesValue(nation->GetKind4Module());
    case kPopulationColumn:
        return NationTablesValue(nation->GetKind3Module());
    case kStockColumn:
    {
        const NationModuleHost* host = nation->GetModuleHost();
        return host != nullptr ? NationTablesValue(host->GetMainState()) : 0;
    }
    case kSpecialUnitsColumn:
    {
        const NationModuleHost* host = nation->GetModuleHost();
        return host != nullptr && specialUnits != nullptr ? host->GetTotal(specialUnits) : 0;
    }
    case kEconomyColumn:
        return set != nullptr ? NationTablesValue(set->GetEconomyModule()) : 0;
    case kProvincesColumn:
        return static_cast<int32_t>(nation->GetProvinces().size());
    case kBalanceColumn:
        // May be negative: a treasury of 500 and a debt of 800 give -300. Either module missing
        // counts as 0 in the difference.
        return set != nullptr ? NationTablesValue(set->GetTreasury()) - NationTablesValue(set->GetDebt()) : 0;
    case kCultureColumn:
    {
        // Only the first entry of the shared trait list counts; an empty list gives 0.
        const NationDefinition* definition = nation->GetDefinition();
        const NamedDefinition* culture = definition != nullptr && !definition->GetSharedTraitList().empty()
                                             ? definition->GetSharedTraitList().front()
                                             : nullptr;
        return culture != nullptr ? culture->value : 0;
    }
    default:
        return 0;
    }
}

UnitType* NationTableList::FindSpecialUnitType()
{
    const GameSession* session = GameSession::GetCurrent();
    const DefinitionDatabase* database = session != nullptr ? session->GetDefinitionDatabase() : nullptr;
    if (database == nullptr || database->unitTypes == nullptr)
        return nullptr;
    // The first special type in database order wins; null entries are passed over.
    for (int32_t i = 0; i < database->unitTypes->Count(); ++i)
        if (UnitType* type = (*database->unitTypes)[i]; type != nullptr && type->special)
            return type;
    return nullptr;
}

UnitType* NationTableList::CacheSpecialUnitType()
{
    // A failed search is not remembered, so a table sorted before the definitions exist finds the
    // type at a later sort. A type set through SetSpecialUnitType is kept.
    if (specialUnitType == nullptr)
        specialUnitType = FindSpecialUnitType();
    return specialUnitType;
}

// Gives the looked-up title, so sorting by stage follows the displayed words and not the order of
// the stages.
scriptrt::String* NationTableList::StageText(const Nation* nation)
{
    const NationStage* stage = Nation::IsAlive(nation) ? nation->GetIndexedRecord() : nullptr;
    return stage != nullptr && stage->titleKey != nullptr ? TextTable::LookUp(stage->titleKey) : nullptr;
}

int32_t NationTableList::Compare(Nation* a, Nation* b, int32_t key) const
{
    int32_t order = 0;
    // Descending swaps the operands. Equal names return 0 here without reaching the index below,
    // and the stable sort then leaves the two as they stood.
    if (key == kNameColumn)
        return descending ? CompareNames(NationTablesName(b), NationTablesName(a))
                          : CompareNames(NationTablesName(a), NationTablesName(b));
    if (key == kStageColumn)
        order = descending ? CompareNames(StageText(b), StageText(a)) : CompareNames(StageText(a), StageText(b));
    else
        order = CompareInts(Figure(a, key, specialUnitType), Figure(b, key, specialUnitType));
    if (order != 0)
        return order;
    // Ties fall back to the name, always ascending, then to the lower index: 3 against 7 gives -1.
    // Both nations must be non-null here, since GetIndex is called unchecked.
    order = CompareNames(NationTablesName(a), NationTablesName(b));
    return order != 0 ? order : (a->GetIndex() < b->GetIndex() ? -1 : (a->GetIndex() > b->GetIndex() ? 1 : 0));
}

void NationTableRow::Construct()
{
    // Refresh reads the list's count without a null check, so the list must exist before the first
    // refresh.
    figureTexts = scriptrt::List<VantoEngine::UI::Text*>::New();
}

Nation* NationTableRow::GetNation() const
{
    // The cast is unchecked and relies on the table listing nothing but nations.
    return static_cast<Nation*>(item);
}

void NationTableRow::Refresh()
{
    Nation* nation = GetNation();
    if (!Nation::IsAlive(nation))
        return;
    // Named by the nation's key, so that a script taps a given nation's row whatever the sort.
    if (const NationDefinition* definition = nation->GetDefinition();
        definition != nullptr && definition->key != nullptr &&
        !scriptrt::StringEquals(get_gameObject()->get_name(), definition->key))
        get_gameObject()->set_name(definition->key);
    // placeIndex counts from 0, so the top row, index 0, reads "1." before its name.
    NationTablesSet(placeNameText, ScreenText::Fill("{0}. {1}", ScreenText::Utf16(std::to_string(placeIndex + 1)),
                                                    ScreenText::Chars(NationTablesName(nation))));
    if (specialUnitType == nullptr)
        specialUnitType = NationTableList::FindSpecialUnitType();
    // Covers columns 0 to 8, as the name already stands beside the place. A row with fewer labels
    // fills just those it has.
    for (int32_t column = 0; column < figureTexts->Count() && column < NationTableList::kNameColumn; ++column)
    {
        // Without a special type the units' column keeps what it showed.
        if (column == NationTableList::kSpecialUnitsColumn && specialUnitType == nullptr)
            continue;
        // The stage needs its own branch because Figure returns 0 for a text column.
        NationTablesSet((*figureTexts)[column],
                        column == NationTableList::kStageColumn
                            ? NationTableList::StageText(nation)
                            : ScreenText::Number(NationTableList::Figure(nation, column, specialUnitType)));
    }
    if (VantoEngine::IsAlive(tint))
        tint->set_color(nation->IsPlayer() ? playerTint : otherTint);
}

void NationTableRow::OnClick()
{
    const Nation* nation = GetNation();
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    const ProvinceView* capital = Nation::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    // Without a camera or a capital the tap does nothing, and the window stays open.
    if (camera == nullptr || capital == nullptr)
        return;
    camera->MoveTo(capital->GetAnchorPosition());
    PanelManager* panels = PanelManager::GetInstance();
    if (GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetNationListWindow() : nullptr;
        VantoEngine::IsAlive(window))
        window->Hide();
}

SCRIPTRT_CLASS(NationTableList, "Game.dll", "Game", "NationTableList", SortedListPanel)
{
    c.AddMethod<&NationTableList::OnEnable>("OnEnable");
    c.AddMethod<&NationTableList::OnDestroy>("OnDestroy");
}

// The five registered fields are the row's scene data; specialUnitType is not among them, as
// Refresh looks it up itself.
SCRIPTRT_CLASS(NationTableRow, "Game.dll", "Game", "NationTableRow", SortedListRow)
{
    using Self = NationTableRow;
    c.AddField("placeNameText", &Self::placeNameText);
    c.AddField("figureTexts", &Self::figureTexts);
    c.AddField("tint", &Self::tint);
    c.AddField("playerTint", &Self::playerTint);
    c.AddField("otherTint", &Self::otherTint);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
