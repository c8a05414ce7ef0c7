/*
 * Announces a started construction and decides at each update whether the alert still applies. The
 * title is composed once, at creation, from the text table and the building's name, so later
 * changes to either do not reach it. Updates read the remaining days first and the province's
 * owner afterwards.
 */
#include "Game/Rules/Notifications/ConstructionNotification.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ConstructionNotification* ConstructionNotification::New(Construction* construction)
{
    auto* notification = static_cast<ConstructionNotification*>(scriptrt::ObjectNew(StaticClass()));
    notification->Init(0, kCategory, kTypeId);
    notification->construction = construction;
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* key = scriptrt::StringNew(Keys::kConstructionStartedTextKey);
    // Without a live text table the key itself serves as the format, so the title still shows
    // something.
    const std::string format = scriptrt::StringToUTF8(VantoEngine::IsAlive(texts) ? texts->Get(key) : key);
    const BuildingDefinition* definition = construction != nullptr ? construction->definition : nullptr;
    // The display name is preferred, then the definition's key; with neither, the slot is filled
    // with an empty string.
    scriptrt::String* name = definition == nullptr
                                 ? nullptr
                                 : (definition->displayName != nullptr ? definition->displayName : definition->key);
    const std::string text =
        FillTextSlot(format, "{0}", name != nullptr ? scriptrt::StringToUTF8(name) : std::string());
    notification->title = scriptrt::StringNew(text.c_str());
    return notification;
}

void ConstructionNotification::Update()
{
    // Tested before the province, so a finished construction ends its alert without an error even
    // when it has no province.
    if (construction == nullptr || construction->daysLeft <= 0)
    {
        MarkDone(true);
        return;
    }
    if (construction->province == nullptr)
    {
        GameLog::Error(Keys::kConstructionWithoutProvinceText);
        return;
    }
    const Nation* owner = construction->province->GetOwner();
    if (!Nation::IsAlive(owner))
    {
        GameLog::Error(Keys::kConstructionWithoutOwnerText);
        return;
    }
    // The flag follows the owner: true once the province belongs to a nation other than the
    // player's, false while it is the player's.
    MarkDone(!owner->IsPlayer());
}

SCRIPTRT_CLASS(ConstructionNotification, "Game.dll", "Game", "ConstructionNotification", Notification)
{
    c.AddField("construction", &ConstructionNotification::construction);
}
} // namespace Game
