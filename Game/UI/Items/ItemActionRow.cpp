/*
 * Set stores the action and its item, picks the player's module for the action's kind and writes
 * that module's description into the labels and the icon. Refresh and FillTooltip ask for the
 * description again through the same Describe, so they depend on the state Set left. SetPlain
 * clears action and module, which turns both to the plain text path.
 */
#include "Game/UI/Items/ItemActionRow.h"

#include <string_view>
#include <utility>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The constant is converted to UTF-16 before comparing, and a null key matches nothing.
bool IsKey(const scriptrt::String* key, std::string_view text)
{
    return key != nullptr && ScreenText::Chars(key) == ScreenText::Utf16(text);
}
} // namespace

bool ItemActionRow::IsPoolAction(const NationActionDefinition* shown)
{
    return shown != nullptr && shown->kind == kAppliedKind && IsKey(shown->key, kAppliedKey);
}

bool ItemActionRow::IsHidden(const NationActionDefinition* shown)
{
    return shown != nullptr && shown->kind == kHiddenKind && NationActionDefinition::CheckParameterText(shown);
}

// Asks the player's item module whether the item is completed, even when Describe words the action
// for another nation. Without a player, an item or an action the answer is false.
bool ItemActionRow::IsApplied() const
{
    Nation* player = GameSession::GetPlayerNationStatic();
    const NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    return item != nullptr && action != nullptr && items != nullptr &&
           items->IsEntryCompletedById(item->GetIdentifier()) && IsPoolAction(action);
}

// Null when the module, the action or the nation is missing, so callers have to check the result.
ModuleDescription* ItemActionRow::Describe(Nation* nation, int32_t argument) const
{
    return module != nullptr && action != nullptr && nation != nullptr
               ? module->DescribeAction(action, argument != 0, nation, IsApplied())
               : nullptr;
}

bool ItemActionRow::Set(NationActionDefinition* shown, ItemRegistryEntry* owner, int32_t argument, bool showCount,
                        int32_t shownCount, int32_t shownTooltipCount)
{
    Nation* player = GameSession::GetPlayerNationStatic();
    // Stored before the description is asked for, because Describe and IsApplied read these
    // fields.
    action = shown;
    item = owner;
    count = shownCount;
    tooltipCount = shownTooltipCount;
    // The player's module of the action's kind words it for the player.
    module = shown != nullptr && player != nullptr ? player->GetModuleOfKind(shown->kind) : nullptr;
    if (module != nullptr)
    {
        if (IsHidden(shown))
        {
            // Nothing in this class switches the object on again; whoever reuses the row has to do
            // it.
            SetActiveIfChanged(get_gameObject(), false);
            return false;
        }
        if (ModuleDescription* description = Describe(player, argument))
        {
            if (valueLabel != nullptr)
                valueLabel->set_text(description->effectText);
            if (nameLabel != nullptr)
                nameLabel->set_text(description->title);
            // A picture that is no sprite becomes null here, and ShowIcon then turns the image
            // off.
            ShowIcon(dynamic_cast<VantoEngine::Sprite*>(description->picture));
        }
        if (const ModuleKeyedValue* record = module->FindKeyedValue(shown->key))
        {
            // A first value of 1 means running and 2 means ended; any other value leaves
            // modeNumber as it was.
            if (record->first == 1)
                modeNumber = 1;
            else if (record->first == 2)
                modeNumber = 0;
        }
    }
    // The suffix is appended to the title written above, so it has to come after it. If the
    // table's text were "{0}x", the title "Tax" with a count of 3 would read "Tax (3x)". An ended
    // record gets no suffix.
    if (showCount && count > 0 && modeNumber != 0 && nameLabel != nullptr)
    {
        scriptrt::String* counted = ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(kCountKey)),
                                                     ScreenText::Chars(ScreenText::Number(count)));
        nameLabel->set_text(
            scriptrt::StringConcat(nameLabel->get_text(), ScreenText::Fill(kSuffixFormat, ScreenText::Chars(counted))));
    }
    return true;
}

void ItemActionRow::SetPlain(scriptrt::String* text, scriptrt::String* valueText)
{
    plainText = text;
    // With both cleared, Refresh returns at once and FillTooltip shows plainText.
    action = nullptr;
    module = nullptr;
    if (valueLabel != nullptr)
        valueLabel->set_text(valueText);
    if (nameLabel != nullptr)
        nameLabel->set_text(text);
    ItemRegistry* registry = ItemRegistry::GetCurrent();
    ShowIcon(registry != nullptr ? registry->GetDefaultIcon() : nullptr);
}

// Copies state, texts, colours and icon, but not whether the object is active.
void ItemActionRow::ResetTo(const ItemActionRow& fresh)
{
    plainText = fresh.plainText;
    action = fresh.action;
    module = fresh.module;
    item = fresh.item;
    count = fresh.count;
    tooltipCount = fresh.tooltipCount;
    modeNumber = fresh.modeNumber;
    for (const auto& [label, from] : {std::pair{nameLabel, fresh.nameLabel}, std::pair{valueLabel, fresh.valueLabel}})
        if (label != nullptr && from != nullptr)
        {
            label->set_text(from->get_text());
            // The colour is copied too, or a highlighted value would stay red in the row's next
            // use.
            label->set_color(from->get_color());
        }
    if (iconImage != nullptr && fresh.iconImage != nullptr)
    {
        iconImage->set_sprite(fresh.iconImage->get_sprite());
        iconImage->set_enabled(fresh.iconImage->get_enabled());
    }
}

void ItemActionRow::ShowIcon(VantoEngine::Sprite* sprite)
{
    if (iconImage == nullptr)
        return;
    // Without a sprite the image would draw a white box.
    iconImage->set_sprite(sprite);
    iconImage->set_enabled(sprite != nullptr);
}

void ItemActionRow::SetHighlighted(bool highlighted)
{
    if (valueLabel != nullptr)
        valueLabel->set_color(highlighted ? highlightColour : normalColour);
}

// Words the action for the component's own nation, while Set words it for the player. Only the
// value is renewed; name and icon stay as they were set.
void ItemActionRow::Refresh()
{
    if (module == nullptr || valueLabel == nullptr)
        return;
    ModuleDescription* description = Describe(GetNation(), 0);
    // An unchanged text is not set again.
    if (description != nullptr && !scriptrt::StringEquals(description->effectText, valueLabel->get_text()))
        valueLabel->set_text(description->effectText);
}

bool ItemActionRow::FillTooltip()
{
    // Only zero matters here: it means the row has no tooltip.
    if (tooltipCount == 0)
        return false;
    scriptrt::String* line = plainText;
    if (module != nullptr && action != nullptr)
    {
        ModuleDescription* description = Describe(GetNation(), 0);
        // Returns before the panel is touched, so its content stays as it was.
        if (description == nullptr)
            return false;
        // The title "Tax" with the effect "+5" gives "Tax: +5".
        line = ScreenText::Fill(kLineFormat, ScreenText::Chars(description->title),
                                ScreenText::Chars(description->effectText));
    }
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.Clear();
    panel.ShowText(nullptr);
    panel.AddLine(line, nullptr, false);
    return true;
}

SCRIPTRT_CLASS(ItemActionRow, "Game.dll", "Game", "ItemActionRow", NationComponent)
{
    using Self = ItemActionRow;
    // Only the scene data is registered; the state fields are filled at run time by Set and
    // SetPlain.
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("valueLabel", &Self::valueLabel);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("normalColour", &Self::normalColour);
    c.AddField("highlightColour", &Self::highlightColour);
}
} // namespace Game
