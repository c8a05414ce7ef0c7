/*
 * Writes the controller's bonus count for one unit type into a label and hides its own object when
 * there is none to show. The owner sets side and definition, then calls Refresh, as no engine
 * message here does.
 */
#include "Game/UI/War/StockBonusLabel.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void StockBonusLabel::Construct()
{
    textKey = scriptrt::StringNew(kDefaultTextKey);
}

void StockBonusLabel::Refresh()
{
    const Nation* controller = definition != nullptr && side != nullptr && side->GetForces() != nullptr
                                   ? side->GetEffectiveController()
                                   : nullptr;
    // Leaves the text and visibility as they were, unlike a missing record, which hides the
    // object.
    if (controller == nullptr)
        return;
    const NationModuleHost* host = controller->GetModuleHost();
    const StockRecord* record = host != nullptr ? host->FindItem(definition) : nullptr;
    if (record == nullptr)
    {
        NationComponent::SetActiveIfChanged(get_gameObject(), false);
        return;
    }
    const int32_t bonus = record->GetAvailableBonus();
    NationComponent::SetActiveIfChanged(get_gameObject(), bonus != 0);
    // At 0 the object is already hidden, and the label keeps its old text.
    if (bonus == 0 || !VantoEngine::IsAlive(label))
        return;
    // Negative numbers bring their own sign: 3 gives "+3", -2 gives "-2".
    const std::u16string number = (bonus > 0 ? u"+" : u"") + ScreenText::Utf16(std::to_string(bonus));
    label->set_text(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(textKey)), number));
}

SCRIPTRT_CLASS(StockBonusLabel, "Game.dll", "Game", "StockBonusLabel", VantoEngine::NovaBehaviour)
{
    using Self = StockBonusLabel;
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddField("textKey", &Self::textKey);
    c.AddField("label", &Self::label);
}
} // namespace Game
