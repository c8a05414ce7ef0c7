/*
 * Shows one requirement of a war operation as a row with an icon, an amount against the need and a
 * bonus, and fills the tooltip for it. A row is filled either with a plain stock count or with
 * what an order has already committed. Both ways store the entry, the requirement and the
 * bonus-only flag first, then run the same display steps, which read that state. The tooltip reads
 * it again later, so it describes whatever the row was last given.
 */
#include "Game/UI/War/ActionRequirementRow.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapTooltipTrigger.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
// Only the keys are set here. They are registered fields, so a key replaced before SetUp runs
// decides which text is looked up.
void ActionRequirementRow::Construct()
{
    needLabelKey = scriptrt::StringNew(Keys::kRequirementNeedKey);
    bonusLabelKey = scriptrt::StringNew(Keys::kRequirementBonusKey);
}

// The label texts are looked up once and kept, so a later change to a key or to the text table
// doesn't show until SetUp runs again.
void ActionRequirementRow::SetUp()
{
    NationComponent::SetUp();
    needLabel = TextTable::LookUp(needLabelKey);
    bonusLabelText = TextTable::LookUp(bonusLabelKey);
}

// Without a requirement or an action the row keeps what it showed before. A null entry is
// accepted: the amount comes from inStock, and only the tooltip is lost, since FillTooltip needs
// the entry. Clearing the order keeps a reused row from holding on to its last one.
void ActionRequirementRow::Set(ForceEntry* entry, OperationRequirement* shown, WarOperationDefinition* action,
                               int32_t inStock)
{
    if (shown == nullptr || action == nullptr)
        return;
    stock = entry;
    requirement = shown;
    order = nullptr;
    bonusOnly = action->holdsStacks;
    ShowAmount(inStock);
    ShowBonus(shown);
    ShowItem();
}

// Unlike Set, this needs the entry, because the amount is read from the entry's assignment to the
// order. The order must have a definition.
void ActionRequirementRow::SetForOrder(WarOperation* ordered, ForceEntry* entry, OperationRequirement* shown,
                                       bool attacker)
{
    if (entry == nullptr || shown == nullptr || ordered == nullptr)
        return;
    stock = entry;
    requirement = shown;
    order = ordered;
    attackerSide = attacker;
    bonusOnly = ordered->GetDefinition()->holdsStacks;
    const OperationAssignment* held = entry->FindAssignment(ordered, false);
    // No assignment yet counts as 0 committed, which gives the missing colour when anything is
    // needed.
    ShowAmount(held != nullptr ? held->committed : 0);
    ShowBonus(shown);
    ShowItem();
}

// The shown amount is capped at the need: 7 of 5 gives 5 and 5, and -2 of 5 gives 0 and 5. The
// inner max keeps the upper bound from falling below 0, which std::clamp requires. The need itself
// is printed unclamped.
scriptrt::String* ActionRequirementRow::FormatAmount(int32_t shown, int32_t needed, bool bonusOnlyAction)
{
    if (bonusOnlyAction)
        return scriptrt::StringNew("");
    const int32_t clamped = std::clamp(shown, 0, std::max(0, needed));
    return ScreenText::Fill(Keys::kRequirementAmountFormat, ScreenText::Utf16(std::to_string(clamped)),
                            ScreenText::Utf16(std::to_string(needed)));
}

// With a need of 5, an amount of 0 is missing, 3 is partial, and 5 or 9 is enough. A need of 0 or
// less always counts as enough, because the clamped amount is then 0 and neither test holds.
VantoEngine::Color ActionRequirementRow::ColourFor(int32_t shown, int32_t needed) const
{
    const int32_t clamped = std::clamp(shown, 0, std::max(0, needed));
    if (needed >= 1 && clamped == 0)
        return missingColour;
    if (clamped < needed)
        return partialColour;
    return enoughColour;
}

// Reads the requirement and bonusOnly from the fields, so callers must store both first.
void ActionRequirementRow::ShowAmount(int32_t amount)
{
    if (!VantoEngine::IsAlive(amountLabel) || requirement == nullptr)
        return;
    amountLabel->set_text(FormatAmount(amount, requirement->amount, bonusOnly));
    amountLabel->set_color(ColourFor(amount, requirement->amount));
}

void ActionRequirementRow::ShowBonus(const OperationRequirement* shown)
{
    if (!VantoEngine::IsAlive(bonusLabel) || shown == nullptr)
        return;
    // A weight of 0 writes an empty text instead of skipping the label, so a reused row loses its
    // previous bonus.
    bonusLabel->set_text(shown->weight == 0 ? scriptrt::StringNew("") : FormatBonus(shown->weight));
}

void ActionRequirementRow::ShowItem()
{
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    // A missing session, index, requirement or item key all end in a null item, which switches the
    // icon off below.
    const UnitType* item =
        index != nullptr && requirement != nullptr && !ScreenText::IsNullOrEmpty(requirement->itemKey)
            ? index->Find(requirement->itemKey)
            : nullptr;
    if (VantoEngine::IsAlive(iconImage))
    {
        // Without a picture the image would draw a white box; a reused row drops its last item's.
        VantoEngine::Sprite* picture = item != nullptr ? item->GetIcon() : nullptr;
        iconImage->set_sprite(picture);
        iconImage->set_enabled(picture != nullptr);
    }
    if (item != nullptr)
        itemName = item->displayName;
}

scriptrt::String* ActionRequirementRow::FormatBonus(int32_t value)
{
    return MapTooltipTrigger::FormatSigned(value);
}

// These checks come before the panel is touched, so returning false leaves its content as it was.
bool ActionRequirementRow::FillTooltip()
{
    if (requirement == nullptr || stock == nullptr || stock->forces == nullptr || stock->forces->side == nullptr ||
        stock->forces->side->GetEffectiveController() == nullptr)
        return false;
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->ShowText(itemName);
    const auto line = [](const scriptrt::String* label, scriptrt::String* value)
    { return ScreenText::Fill(Keys::kRequirementLineFormat, ScreenText::Chars(label), ScreenText::Chars(value)); };
    // Matches the row, whose amount is blank for a bonus-only action. The full need is given here,
    // whatever is in stock. With a weight of 0 as well, the tooltip holds just the item name.
    if (!bonusOnly)
        panel->AddLine(line(needLabel, ScreenText::Number(requirement->amount)), needLineIcon, false);
    if (requirement->weight != 0)
        panel->AddLine(line(bonusLabelText, FormatBonus(requirement->weight)), bonusLineIcon, false);
    return true;
}

// Registers the labels, icons, colours and keys. What Set and SetForOrder store is not listed. The
// names are plain strings, so renaming a member doesn't change them.
SCRIPTRT_CLASS(ActionRequirementRow, "Game.dll", "Game", "ActionRequirementRow", NationComponent)
{
    using Self = ActionRequirementRow;
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("amountLabel", &Self::amountLabel);
    c.AddField("bonusLabel", &Self::bonusLabel);
    c.AddField("needLineIcon", &Self::needLineIcon);
    c.AddField("bonusLineIcon", &Self::bonusLineIcon);
    c.AddField("enoughColour", &Self::enoughColour);
    c.AddField("missingColour", &Self::missingColour);
    c.AddField("partialColour", &Self::partialColour);
    c.AddField("needLabelKey", &Self::needLabelKey);
    c.AddField("bonusLabelKey", &Self::bonusLabelKey);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
