/*
 * Fills a row with a unit type's key, a count and the type's icon. The one-argument Show turns the
 * count into text and passes it to the other, which writes the labels first and then looks the key
 * up in the session's world index.
 */
#include "Game/UI/War/UnitRequirementRow.h"

#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void UnitRequirementRow::Show(const UnitCount* record)
{
    // Tested here too, since record->count is read before the other Show can check the record.
    if (record != nullptr)
        Show(record, ScreenText::Number(record->count));
}

void UnitRequirementRow::Show(const UnitCount* record, scriptrt::String* countText)
{
    if (record == nullptr)
        return;
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(record->key != nullptr ? record->key : scriptrt::StringNew(""));
    if (VantoEngine::IsAlive(countLabel))
        countLabel->set_text(countText);
    // Labels are already written; without a key there is nothing to look up, and the icon stays.
    if (record->key == nullptr || record->key->Length() == 0)
        return;
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    const UnitType* found = index != nullptr ? index->Find(record->key) : nullptr;
    if (found != nullptr && VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(found->GetIcon());
}

SCRIPTRT_CLASS(UnitRequirementRow, "Game.dll", "Game", "UnitRequirementRow", VantoEngine::NovaBehaviour)
{
    using Self = UnitRequirementRow;
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("countLabel", &Self::countLabel);
    c.AddField("linkedObject", &Self::linkedObject);
}
} // namespace Game
