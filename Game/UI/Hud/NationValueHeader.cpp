/*
 * Writes the score and the relation of the nation focused on the map into two labels, on each
 * refresh reading the session, the shown nation and its modules anew. The score comes first and
 * needs no relation label; the relation part then decides whether its label is visible before it
 * fills it.
 */
#include "Game/UI/Hud/NationValueHeader.h"

#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Leaves a label alone when its text is already right, as refreshes often bring the same value.
void SetHeaderText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label) && !scriptrt::StringEquals(label->get_text(), text))
        label->set_text(text);
}
} // namespace

void NationValueHeader::Refresh()
{
    GameSession* session = GameSession::GetCurrent();
    ShownNationInfo* shown = session != nullptr ? GameSession::GetSelectedNationStatic() : nullptr;
    Nation* nation = shown != nullptr ? shown->GetShownNation(false) : nullptr;
    if (nation == nullptr)
        return;
    IntValueModule* score = IntValueModule::Of(nation->GetKind1Module());
    // A nation without the score module shows 0.
    SetHeaderText(valueLabel, ScreenText::Number(score != nullptr ? score->GetValue() : 0));
    if (!VantoEngine::IsAlive(relationLabel))
        return;
    Nation* player = session->GetPlayerNation();
    const bool own = nation == player;
    NationComponent::SetActiveIfChanged(relationLabel->get_gameObject(), !own);
    if (own)
        return;
    // Without live relations the label stays visible with its former text.
    if (NationRelations* relations = session->GetRelations(); VantoEngine::IsAlive(relations))
        SetHeaderText(relationLabel, relations->GetRelationText(nation, player));
}

SCRIPTRT_CLASS(NationValueHeader, "Game.dll", "Game", "NationValueHeader", SelectedNationWidget)
{
    using Self = NationValueHeader;
    c.AddField("valueLabel", &Self::valueLabel);
    c.AddField("relationLabel", &Self::relationLabel);
}
} // namespace Game
