/*
 * Raises one value of a province by a fixed amount, and writes such an effect out as display text.
 * BuildingDefinition copies these effects through Copy and runs them through Apply when a building
 * is completed. The text side is separate: a BuildingEffectKindInfo supplies the name and the
 * effect only its amount.
 */
#include "Game/Model/Definitions/BuildingEffect.h"

#include <cstdint>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Items/ItemText.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Adds in 64 bits, where two 32-bit values cannot overflow, then clamps: 2147483640 + 10 gives
// 2147483647 instead of wrapping to a negative number.
int32_t SaturatingAdd(int32_t value, int32_t amount)
{
    const int64_t sum = static_cast<int64_t>(value) + amount;
    return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : sum));
}
} // namespace

BuildingEffect* BuildingEffect::New(int32_t effectKind, int32_t effectAmount)
{
    auto* effect = static_cast<BuildingEffect*>(scriptrt::ObjectNew(StaticClass()));
    effect->kind = effectKind;
    effect->amount = effectAmount;
    return effect;
}

BuildingEffect* BuildingEffect::Copy(const BuildingEffect* other)
{
    return other != nullptr ? New(other->kind, other->amount) : New(0, 0);
}

// Amounts are added, so applying an effect twice raises the value twice. A kind with no case
// changes nothing.
void BuildingEffect::Apply(Province* province) const
{
    if (province == nullptr)
        return;
    switch (kind)
    {
    case kEconomy:
        province->SetEconomicValue(province->GetEconomicValue() + static_cast<float>(amount));
        break;
    case kPopulation:
        province->SetSecondValue(province->GetSecondValue() + static_cast<float>(amount));
        break;
    case kCounter:
        // This value lives in the province's info record, so a province without one is left
        // unchanged.
        if (ProvinceInfo* info = province->GetInfo())
            info->weight = SaturatingAdd(info->weight, amount);
        break;
    case kIncome:
        province->SetLevel(SaturatingAdd(province->GetLevel(), amount));
        break;
    default:
        break;
    }
}

// The effect must not be null. The result is also kept in displayText, which the next call
// replaces.
scriptrt::String* BuildingEffectKindInfo::FormatEffect(const BuildingEffect* effect)
{
    // Starts again from the name key on each call, so an earlier call's amount is not carried into
    // the new text.
    displayText = LookUpItemText(nameKey);
    // An amount of 0 takes the positive sign.
    const std::string sign =
        LookUpItemTextUtf8(effect->amount >= 0 ? Keys::kBuildingEffectPositiveSign : Keys::kBuildingEffectNegativeSign);
    const std::string amount =
        FillTextSlot(FillTextSlot(Keys::kBuildingEffectFormat, "{0}", sign), "{1}", std::to_string(effect->amount));
    const std::string name = displayText != nullptr ? scriptrt::StringToUTF8(displayText) : std::string();
    displayText = scriptrt::StringNew((name + amount).c_str());
    return displayText;
}

SCRIPTRT_CLASS(BuildingEffect, "Game.dll", "Game", "BuildingEffect", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("kind", &BuildingEffect::kind);
    c.AddField("amount", &BuildingEffect::amount);
}

SCRIPTRT_CLASS(BuildingEffectKindInfo, "Game.dll", "Game", "BuildingEffectKindInfo", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("kind", &BuildingEffectKindInfo::kind);
    c.AddField("nameKey", &BuildingEffectKindInfo::nameKey);
    c.AddField("icon", &BuildingEffectKindInfo::icon);
    c.AddField("buttonIcon", &BuildingEffectKindInfo::buttonIcon);
    c.AddField("displayText", &BuildingEffectKindInfo::displayText);
}
} // namespace Game
