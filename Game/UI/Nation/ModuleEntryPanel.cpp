/*
 * Fills a panel for one choice module of a nation and passes its click to the window. SetUp
 * creates the row and exclusion lists, so it has to run before a refresh. Either Refresh ends in
 * the overload taking a nation, which looks the module up by the panel's kind, writes the figures
 * and then matches the rows to the module's entries. Rows are a pool indexed like the entry list:
 * row i stands for entry i, hidden or not.
 */
#include "Game/UI/Nation/ModuleEntryPanel.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/ModuleEntryRow.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Title and value are checked separately, so a box with only one of them still gets that one. A
// null key blanks the title instead of leaving earlier text in it.
void SetBox(VantoEngine::UI::Text* title, VantoEngine::UI::Text* value, scriptrt::String* titleKey, int32_t figure)
{
    if (VantoEngine::IsAlive(value))
        value->set_text(ScreenText::Number(figure));
    if (VantoEngine::IsAlive(title))
        title->set_text(titleKey != nullptr ? TextTable::LookUp(titleKey) : scriptrt::StringNew(""));
}
// The module's display name, or its name key's text when the name was not filled in yet.
scriptrt::String* ComponentName(const DriftComponent& module)
{
    if (!ScreenText::IsNullOrEmpty(module.displayName))
        return module.displayName;
    return ScreenText::IsNullOrEmpty(module.nameKey) ? scriptrt::StringNew("") : TextTable::LookUp(module.nameKey);
}
} // namespace

void ModuleEntryPanel::SetUp()
{
    // A copied panel carries an unset key as the empty text.
    if (ScreenText::IsNullOrEmpty(secondTitleKey))
        secondTitleKey = scriptrt::StringNew(Keys::kChoiceStepTitleKey);
    // Created only when null, so keys already in the list by the time of start-up are kept.
    if (excludedKeys == nullptr)
        excludedKeys = scriptrt::List<scriptrt::String*>::New();
    if (rows == nullptr)
        rows = scriptrt::List<ModuleEntryRow*>::New();
    NationComponent::SetUp();
}

void ModuleEntryPanel::Refresh()
{
    // Without a live window or nation the panel keeps what it last showed.
    if (VantoEngine::IsAlive(window) && Nation::IsAlive(window->GetRecordNation()))
        Refresh(window->GetRecordNation());
}

void ModuleEntryPanel::Refresh(Nation* nation)
{
    // Looked up again on each refresh, because the nation can differ from the last one. Everything
    // below reads through this pointer.
    module = &Checked::Ref(Checked::Ref(nation, "the panel's nation").GetChoiceModule(kind), "the choice module");
    if (VantoEngine::IsAlive(caption))
        caption->set_text(ComponentName(*module));
    SetBox(firstTitle, firstValue, firstTitleKey, module->GetCurrent());
    const int32_t step = module->GetStep();
    // The step's texts are written only while the box is up; a hidden box keeps its old ones until
    // a nonzero step rewrites them. With current 5 and target 6 the step is 1 and the box shows;
    // with both at 5 it is 0 and the box hides.
    SetActiveIfChanged(secondBox, step != 0);
    if (step != 0)
        SetBox(secondTitle, secondValue, secondTitleKey, step);
    SetBox(thirdTitle, thirdValue, thirdTitleKey, module->GetTarget());

    scriptrt::List<ModuleStat*>* entries = module->GetEntries();
    const int32_t count = entries != nullptr ? entries->Count() : 0;
    while (rows->Count() < count)
        AddRow();
    // Runs over the rows, not the entries, so that rows left from a longer list are hidden too.
    // With 6 rows and 4 entries, rows 4 and 5 get a null entry and go inactive.
    for (int32_t i = 0; i < rows->Count(); ++i)
    {
        ModuleEntryRow* row = (*rows)[i];
        const ModuleStat* entry = i < count ? (*entries)[i] : nullptr;
        // The null test must come first, since the other two read the entry. A hidden row is not
        // rewritten and keeps its old texts.
        const bool shown = entry != nullptr && !IsExcluded(entry->nameKey) && entry->value != 0.0f;
        if (shown)
            row->Show(*entry);
        SetActiveIfChanged(row->get_gameObject(), shown);
    }
}

void ModuleEntryPanel::AddRow()
{
    ModuleEntryRow* copy = VantoEngine::Object::Instantiate(&Checked::Ref(rowPrototype, "the row prototype"),
                                                            Checked::Ref(rowParent, "the row parent").get_transform());
    // Sets the copy's local scale to one, whatever scale it came with under its new parent.
    copy->get_transform()->set_localScale(VantoEngine::Vector3::get_one());
    rows->Add(copy);
}

void ModuleEntryPanel::OnClick()
{
    if (VantoEngine::IsAlive(window))
        window->ApplyAndClose(kind);
}

bool ModuleEntryPanel::IsExcluded(const scriptrt::String* key) const
{
    // A null list excludes nothing.
    for (int32_t i = 0; excludedKeys != nullptr && i < excludedKeys->Count(); ++i)
        if (scriptrt::StringEquals((*excludedKeys)[i], key))
            return true;
    return false;
}

// Registers under their names the scene fields and the click method; rows and module are run-time
// state and are not registered.
SCRIPTRT_CLASS(ModuleEntryPanel, "Game.dll", "Game", "ModuleEntryPanel", NationComponent)
{
    c.AddField("kind", &ModuleEntryPanel::kind);
    c.AddField("caption", &ModuleEntryPanel::caption);
    c.AddField("firstTitle", &ModuleEntryPanel::firstTitle);
    c.AddField("firstValue", &ModuleEntryPanel::firstValue);
    c.AddField("secondBox", &ModuleEntryPanel::secondBox);
    c.AddField("secondTitle", &ModuleEntryPanel::secondTitle);
    c.AddField("secondValue", &ModuleEntryPanel::secondValue);
    c.AddField("thirdTitle", &ModuleEntryPanel::thirdTitle);
    c.AddField("thirdValue", &ModuleEntryPanel::thirdValue);
    c.AddField("rowPrototype", &ModuleEntryPanel::rowPrototype);
    c.AddField("rowParent", &ModuleEntryPanel::rowParent);
    c.AddField("firstTitleKey", &ModuleEntryPanel::firstTitleKey);
    c.AddField("secondTitleKey", &ModuleEntryPanel::secondTitleKey);
    c.AddField("thirdTitleKey", &ModuleEntryPanel::thirdTitleKey);
    c.AddField("excludedKeys", &ModuleEntryPanel::excludedKeys);
    c.AddField("window", &ModuleEntryPanel::window);
    c.AddMethod<&ModuleEntryPanel::OnClick>("OnClick");
}
} // namespace Game
