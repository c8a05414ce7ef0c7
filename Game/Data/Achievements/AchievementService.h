#pragma once

// The platform's achievement service behind the achievement manager: the phone platforms' game-services
// package (the manager's platforms 2 and 3). The desktop service of platform 1 has no package on this
// platform, so that platform gets none. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Achievement;

class AchievementService : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AchievementService)
public:
    // Reads the platform's state of the achievement into it (the phone services keep none).
    virtual void Sync(Achievement* achievement) { static_cast<void>(achievement); }
    virtual void Unlock(Achievement* achievement) { static_cast<void>(achievement); }
    virtual void Reset() {}
    virtual void Show() {}

    // The service of the manager's platform; none for a platform without one.
    static AchievementService* Create(int32_t platform);
};

// The game-services package: available while the package is installed and connected; each operation
// does nothing otherwise, and showing signs in instead. It signs in when made.
class GameServicesAchievementService final : public AchievementService
{
    SCRIPTRT_MANAGED_CLASS(GameServicesAchievementService)
public:
    // `withPercent`: the unlock reports a completion of 100 percent (the first phone platform).
    static GameServicesAchievementService* New(bool withPercent);

    void Unlock(Achievement* achievement) override;
    void Reset() override;
    void Show() override;

    bool IsAvailable() const;
    // Logs the connection state and signs in when the package is not available.
    void SignIn();

private:
    bool m_WithPercent = false;
};
} // namespace Game
