/*
 * Writes figures into labels and hides those that are zero, negative ones staying visible.
 * SetTotals does so for the four labels of a widget, and SetValue is static so that term rows can
 * use it for theirs.
 */
#include "Game/UI/Peace/PeaceTotals.h"

#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
bool PeaceTotals::SetValue(VantoEngine::UI::Text* label, int32_t value)
{
    VantoEngine::Transform* parent = VantoEngine::IsAlive(label) ? label->get_transform()->get_parent() : nullptr;
    // The figure still counts without a label, so SetTotals can show the widget for it.
    if (parent == nullptr)
        return value != 0;
    parent->get_gameObject()->SetActive(value != 0);
    label->set_text(ScreenText::Number(value));
    return value != 0;
}

void PeaceTotals::SetTotals(int32_t ownAmount, int32_t enemyAmount, int32_t ownPoints, int32_t enemyPoints)
{
    bool any = SetValue(ownAmountLabel, ownAmount);
    // The call stands left of the || on purpose: the other way round, the first non-zero figure
    // would leave the later labels unwritten.
    any = SetValue(enemyAmountLabel, enemyAmount) || any;
    any = SetValue(ownPointsLabel, ownPoints) || any;
    any = SetValue(enemyPointsLabel, enemyPoints) || any;
    get_gameObject()->SetActive(any);
}

SCRIPTRT_CLASS(PeaceTotals, "Game.dll", "Game", "PeaceTotals", VantoEngine::NovaBehaviour)
{
    c.AddField("ownAmountLabel", &PeaceTotals::ownAmountLabel);
    c.AddField("ownPointsLabel", &PeaceTotals::ownPointsLabel);
    c.AddField("enemyAmountLabel", &PeaceTotals::enemyAmountLabel);
    c.AddField("enemyPointsLabel", &PeaceTotals::enemyPointsLabel);
}
} // namespace Game
