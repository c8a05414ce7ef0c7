/*
 * Passes the manager's unlock, reset and show on to the game-services package. The package is
 * looked up on each call and not kept, so its connection may change between calls. Creating the
 * service signs in at once; later only Show tries again, while Unlock and Reset do nothing without
 * a connection.
 */
#include "Game/Data/Achievements/AchievementService.h"

#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Platform/GameServices.h"
#include "Game/Model/Base/GameLog.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
AchievementService* AchievementService::Create(int32_t platform)
{
    if (platform == AchievementManager::kPlatformStateIPhone || platform == AchievementManager::kPlatformStateAndroid)
        return GameServicesAchievementService::New(platform == AchievementManager::kPlatformStateIPhone);
    return nullptr;
}

GameServicesAchievementService* GameServicesAchievementService::New(bool withPercent)
{
    auto* service = static_cast<GameServicesAchievementService*>(scriptrt::ObjectNew(StaticClass()));
    service->m_WithPercent = withPercent;
    service->SignIn();
    return service;
}

bool GameServicesAchievementService::IsAvailable() const
{
    const GameServices* services = GameServices::GetInstance();
    return services != nullptr && services->IsConnected();
}

void GameServicesAchievementService::SignIn()
{
    GameServices* services = GameServices::GetInstance();
    // A missing package is logged as state -1.
    GameLog::Info(std::string(Keys::kAchievementServiceStateLog) +
                  std::to_string(services != nullptr ? services->GetState() : -1));
    if (services != nullptr && !services->IsConnected())
        services->SignIn();
}

void GameServicesAchievementService::Unlock(Achievement* achievement)
{
    // An unlock made while disconnected is not queued here; the manager still marks and records
    // it.
    if (!IsAvailable() || achievement == nullptr)
        return;
    const std::string id = achievement->id != nullptr ? scriptrt::StringToUTF8(achievement->id) : std::string();
    GameLog::Info(std::string(Keys::kAchievementServiceUnlockLog) + id);
    // -1.0 is passed when no percentage is to be reported. IsAvailable above has already ruled out
    // a null instance.
    GameServices::GetInstance()->UnlockAchievement(id, m_WithPercent ? 100.0 : -1.0);
}

void GameServicesAchievementService::Reset()
{
    if (!IsAvailable())
        return;
    GameLog::Info(Keys::kAchievementServiceResetLog);
    GameServices::GetInstance()->ResetAchievements();
}

void GameServicesAchievementService::Show()
{
    if (!IsAvailable())
    {
        // The sign-in takes the place of showing: this call does not open the achievements
        // afterwards.
        SignIn();
        return;
    }
    GameServices::GetInstance()->ShowAchievements();
}
SCRIPTRT_CLASS(AchievementService, "Game.dll", "Game", "AchievementService", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(GameServicesAchievementService, "Game.dll", "Game", "GameServicesAchievementService", AchievementService)
{
}
} // namespace Game
