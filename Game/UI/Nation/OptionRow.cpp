/*
 * Shows an option by filling a pool of action items that grows and never shrinks. SetEntry stores
 * the entry and refreshes at once; Refresh makes the items the entry still needs through AddItems,
 * then walks the whole pool, setting up one item per effect and hiding the rest. Notes are added
 * to a caption only after its item's set-up has run. OnClick passes the stored entry on to the
 * panel.
 */
#include "Game/UI/Nation/OptionRow.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Nation/NationOptionPanel.h"
#include "Game/UI/Nation/OptionEntry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The caption read back and written extended by the filled append format.
void OptionRowAppend(ActionMessageItem& item, const scriptrt::String* addition)
{
    VantoEngine::UI::Text* caption = item.titleText;
    if (!VantoEngine::IsAlive(caption))
        return;
    // Each call extends the text already there, so calls stack: X becomes X (a), then X (a) (b).
    caption->set_text(ScreenText::Fill(OptionRow::kAppendFormat, ScreenText::Chars(caption->get_text()),
                                       ScreenText::Chars(addition)));
}

int32_t OptionRowEffectCount(const OptionEntry* entry)
{
    return entry != nullptr && entry->effects != nullptr ? entry->effects->Count() : 0;
}
} // namespace

void OptionRow::SetEntry(OptionEntry* shown)
{
    entry = shown;
    Refresh();
}

void OptionRow::AddItem()
{
    if (items == nullptr)
        items = scriptrt::List<ActionMessageItem*>::New();
    ActionMessageItem& prefab = Checked::Ref(itemPrefab, "the option row's item prefab");
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(prefab.get_gameObject());
    copy->get_transform()->SetParent(&Checked::Ref(itemContainer, "the option row's item container"), true);
    // Set after SetParent, so that the copy ends at scale 1 whatever the move under the container
    // did to it.
    copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(false);
    items->Add(&Checked::Ref(copy->GetComponent<ActionMessageItem>(), "the item's ActionMessageItem"));
}

void OptionRow::AddItems(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        AddItem();
}

void OptionRow::Refresh()
{
    // Without an entry the title and the items stay as they were.
    if (entry == nullptr)
        return;
    scriptrt::String* note = TextTable::LookUp(Keys::kOptionModeNoteKey);
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(entry->title);
    const int32_t count = OptionRowEffectCount(entry);
    const int32_t existing = items != nullptr ? items->Count() : 0;
    // Items are never removed: a shorter option hides the surplus for a later one.
    if (existing < count)
        AddItems(count - existing);
    // Runs over the whole pool, not just the effects: with three items and one effect, item 0 is
    // filled and items 1 and 2 are hidden. The list is still null if no option so far had an
    // effect.
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i)
    {
        ActionMessageItem* item = (*items)[i];
        if (i >= count)
        {
            SetActiveIfChanged(item->get_gameObject(), false);
            continue;
        }
        NationActionDefinition* effect = (*entry->effects)[i];
        SetActiveIfChanged(item->get_gameObject(), true);
        // Must come before the appends, which read the caption back and extend it.
        item->Setup(effect, 0.0f, nullptr, nullptr, nullptr, nullptr);
        // A null effect has its item shown and set up, but holds no text, tracking or target flag
        // to read.
        if (effect == nullptr)
            continue;
        if (!ScreenText::IsNullOrEmpty(effect->targetText))
            OptionRowAppend(*item, effect->targetText);
        if (effect->tracking != NationActionDefinition::kTrackingNone)
            OptionRowAppend(*item, note);
        SetActiveIfChanged(item->marker, effect->actsOnTarget);
    }
}

void OptionRow::OnClick()
{
    if (VantoEngine::IsAlive(panel))
        panel->OnOptionClicked(entry);
}

SCRIPTRT_CLASS(OptionRow, "Game.dll", "Game", "OptionRow", NationComponent)
{
    using Self = OptionRow;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("itemContainer", &Self::itemContainer);
    c.AddField("itemPrefab", &Self::itemPrefab);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
