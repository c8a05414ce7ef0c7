#include "Game/Rules/Separatism/SeparatismManager.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"

namespace Game
{
void SeparatismManager::Awake()
{
    if (levels == nullptr)
        levels = scriptrt::List<SeparatismLevel*>::New();
}

void SeparatismManager::Init(bool)
{
    LinkLevels();
    RebuildRecords();
}

void SeparatismManager::Shutdown()
{
    ClearRecords();
    alerts.clear();
}

void SeparatismManager::ClearRecords()
{
    // A province keeps no link to a record the manager no longer holds.
    for (ProvinceSeparatism* record : records)
        if (Province* province = record->GetProvince(); province != nullptr && province->GetSeparatism() == record)
            province->SetSeparatism(nullptr);
    records.clear();
}

void SeparatismManager::LinkLevels()
{
    if (levels == nullptr || levels->Count() < 2)
        return;
    SeparatismLevel* preceding = nullptr;
    for (int32_t i = 0; i < levels->Count(); ++i)
    {
        SeparatismLevel* level = (*levels)[i];
        if (level == nullptr)
            continue;
        level->index = i;
        level->LoadDisplayText();
        if (firstLevel == nullptr)
            firstLevel = level;
        if (preceding != nullptr)
        {
            preceding->next = level;
            level->previous = preceding;
        }
        preceding = level;
    }
}

void SeparatismManager::RebuildRecords()
{
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    if (!Nation::IsAlive(player) || firstLevel == nullptr)
        return;
    ClearRecords();
    alerts.clear();
    playerNation = player;
    for (Province* province : player->GetProvinces())
        if (IsSeparatistProvince(province))
            records.push_back(ProvinceSeparatism::New(province, firstLevel, this));
}

void SeparatismManager::Refresh()
{
    if (!Nation::IsAlive(playerNation) || firstLevel == nullptr)
        return;
    GameList<ProvinceSeparatism*> kept;
    for (ProvinceSeparatism* record : records)
    {
        Province* province = record->GetProvince();
        if (province != nullptr && province->GetOwner() == playerNation && IsSeparatistProvince(province))
        {
            kept.push_back(record);
            continue;
        }
        if (province != nullptr && province->GetSeparatism() == record)
            province->SetSeparatism(nullptr);
        std::erase(alerts, province);
    }
    records = std::move(kept);
    for (Province* province : playerNation->GetProvinces())
        if (IsSeparatistProvince(province) && province->GetSeparatism() == nullptr)
            records.push_back(ProvinceSeparatism::New(province, firstLevel, this));
}

bool SeparatismManager::IsSeparatistProvince(const Province* province) const
{
    return province != nullptr && Nation::IsAlive(playerNation) && !playerNation->SharesProvinceCulture(province);
}

void SeparatismManager::ResetAllRecords()
{
    for (ProvinceSeparatism* record : records)
        record->ResetToFirstLevel();
    alerts.clear();
}

SCRIPTRT_CLASS(SeparatismManager, "Game.dll", "Game", "SeparatismManager", VantoEngine::NovaBehaviour)
{
    c.AddField("levels", &SeparatismManager::levels);
    c.AddField("alertThreshold", &SeparatismManager::alertThreshold);
    c.AddField("conversionModifier", &SeparatismManager::conversionModifier);
    c.AddMethod<&SeparatismManager::Awake>("Awake");
}
} // namespace Game
