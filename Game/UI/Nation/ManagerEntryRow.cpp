/*
 * Shows entries of the session's entry manager as rows and turns a click on a row into a
 * selection. SetEntry fills a row from its entry, and the sub-items go into a pool of sub-rows
 * that belongs to the row. OnClick selects the entry in the session's manager first and then has
 * the window refresh, which passes each live row its own entry through SetEntry again. Rows keep a
 * pointer to the entry and copy its values into labels, so a change to an entry shows only after
 * another SetEntry.
 */
#include "Game/UI/Nation/ManagerEntryRow.h"

#include "Game/Data/Text/GameTextFormat.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Entries/EntryManager.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Copies the entry's argument list into the array form the text formatter is given. A null list
// becomes an empty array, so a description without placeholders needs no arguments.
scriptrt::Array* EntryArguments(const ManagerEntry& entry)
{
    const int32_t count = entry.arguments != nullptr ? entry.arguments->Count() : 0;
    auto* array = scriptrt::NewArray<scriptrt::ManagedObject*>(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        (*array)[static_cast<size_t>(i)] = (*entry.arguments)[i];
    return array;
}
} // namespace

// A null item only resets the two pointers; the labels keep their last text. Either label may be
// missing from the scene and is then skipped.
void ManagerSubRow::SetItem(ManagerSubItem* value, ManagerEntry* owner)
{
    item = value;
    entry = owner;
    if (item == nullptr)
        return;
    if (VantoEngine::IsAlive(textLabel))
        textLabel->set_text(item->text);
    if (VantoEngine::IsAlive(valueLabel))
        valueLabel->set_text(ScreenText::Number(item->value));
}

void ManagerEntryRow::Construct()
{
    // Made with the object, because ShowSubRows and GetSubRows use the pool without a null check.
    subRows = scriptrt::List<ManagerSubRow*>::New();
}

// The entry and window are stored before the null check, so a row given null keeps its old texts
// but no longer reacts to a click. The name, description and count labels must be set in the
// scene.
void ManagerEntryRow::SetEntry(ManagerEntry* value, ManagerListWindow* window)
{
    entry = value;
    ownerWindow = window;
    if (entry == nullptr)
        return;
    nameLabel->set_text(entry->name);
    ShowDescription();
    // Box numbers do not follow the order of the entry's values: boxes 1 to 4 take second, fourth,
    // fifth and first.
    ShowValue(entry->second, valueLabel1, valueBox1);
    ShowValue(entry->fourth, valueLabel2, valueBox2);
    ShowValue(entry->fifth, valueLabel3, valueBox3);
    ShowValue(entry->first, valueLabel4, valueBox4);
    countLabel->set_text(ScreenText::Number(entry->count));
    // Inverted on purpose of display: the object is on while the entry's flag is off.
    SetActiveIfChanged(flagObject, !entry->flag);
    ShowSubRows();
}

void ManagerEntryRow::ShowDescription()
{
    // A description that cannot be filled shows as it stands, never the text of the entry shown before.
    std::string failure;
    // The returned text is shown in either case; whether the filling worked is told by failure
    // alone, which stays empty on success.
    descriptionLabel->set_text(FormatGameText(entry->descriptionFormat, EntryArguments(*entry), failure));
    if (failure.empty())
    {
        // A success forgets an earlier failure of this same entry, so if it breaks again later
        // that is logged anew.
        if (failedEntry == entry)
            failedEntry = nullptr;
        return;
    }
    // Compared by pointer: refreshing the row with the same broken entry stays silent.
    if (failedEntry != entry)
    {
        failedEntry = entry;
        GameLog::Error(scriptrt::StringToUTF8(
            ScreenText::Fill(kDescriptionFailedFormat, ScreenText::Chars(entry->name), ScreenText::Utf16(failure))));
    }
}

// Grows the pool to the number of sub-items, then switches the surplus off. After 5 sub-items, an
// entry with 3 leaves rows 3 and 4 inactive, and one with 7 adds two rows.
void ManagerEntryRow::ShowSubRows()
{
    const int32_t count = entry->subItems != nullptr ? entry->subItems->Count() : 0;
    while (subRows->Count() < count)
    {
        // The prefab is checked only when a row has to be made, so a row whose entries have no
        // sub-items works without one.
        ManagerSubRow* row =
            VantoEngine::Object::Instantiate<ManagerSubRow>(&Checked::Ref(subRowPrefab, "the sub-row prefab"));
        // The false keeps the local placement of the new row instead of its world placement; the
        // scale is then set to 1 whatever the prefab carries.
        row->get_transform()->SetParent(subRowParent, false);
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        subRows->Add(row);
    }
    for (int32_t i = 0; i < subRows->Count(); ++i)
    {
        ManagerSubRow* row = (*subRows)[i];
        // Switched on before it is filled, since a pooled row may be off from a shorter entry or
        // from an inactive prefab.
        row->get_gameObject()->SetActive(i < count);
        if (i < count)
            row->SetItem((*entry->subItems)[i], entry);
    }
}

// The box decides the visibility, and only 0 hides it: a value of -2 is shown. The box is required
// even for 0, the label only when there is a number to write; a hidden label keeps its old number.
void ManagerEntryRow::ShowValue(int32_t value, VantoEngine::UI::Text* label, VantoEngine::GameObject* box)
{
    Checked::Ref(box, "the value box").SetActive(value != 0);
    if (value != 0)
        Checked::Ref(label, "the value label").set_text(ScreenText::Number(value));
}

void ManagerEntryRow::OnClick()
{
    if (entry == nullptr)
        return;
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    // Selecting comes before the refresh, so the rows show what the selection changed.
    Checked::Ref(session.GetEntryManager(), "the entry manager").Select(entry);
    // A row can be used without a window; the click then only selects.
    if (VantoEngine::IsAlive(ownerWindow))
        ownerWindow->RefreshList();
}

void ManagerListWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetManagerListWindow(this);
}

void ManagerListWindow::RefreshList()
{
    // Passing the row its own entry repeats the whole SetEntry and also makes this window its
    // owner. A missing list and dead rows are skipped.
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i)
        if (ManagerEntryRow* row = (*rows)[i]; VantoEngine::IsAlive(row))
            row->SetEntry(row->GetEntry(), this);
}

SCRIPTRT_CLASS(ManagerSubRow, "Game.dll", "Game", "ManagerSubRow", VantoEngine::NovaBehaviour)
{
    c.AddField("textLabel", &ManagerSubRow::textLabel);
    c.AddField("valueLabel", &ManagerSubRow::valueLabel);
}

// Only the scene data is registered as fields; the entry, the window, the pool and the failed
// entry are set at run time.
SCRIPTRT_CLASS(ManagerEntryRow, "Game.dll", "Game", "ManagerEntryRow", NationComponent)
{
    using Self = ManagerEntryRow;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("valueLabel1", &Self::valueLabel1);
    c.AddField("valueLabel2", &Self::valueLabel2);
    c.AddField("valueLabel3", &Self::valueLabel3);
    c.AddField("valueLabel4", &Self::valueLabel4);
    c.AddField("countLabel", &Self::countLabel);
    c.AddField("valueBox1", &Self::valueBox1);
    c.AddField("valueBox2", &Self::valueBox2);
    c.AddField("valueBox3", &Self::valueBox3);
    c.AddField("valueBox4", &Self::valueBox4);
    c.AddField("subRowPrefab", &Self::subRowPrefab);
    c.AddField("subRowParent", &Self::subRowParent);
    c.AddField("flagObject", &Self::flagObject);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnClick>("OnClick");
}

SCRIPTRT_CLASS(ManagerListWindow, "Game.dll", "Game", "ManagerListWindow", GameWindowBase)
{
    c.AddField("rows", &ManagerListWindow::rows);
}
} // namespace Game
