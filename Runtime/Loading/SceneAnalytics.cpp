/*
 * Forwards scene loads and load timings to the analytics service, but never creates the service
 * itself. Both entry points go through CreatedService, which gives null until a manager exists and
 * its service was made.
 */
#include "Runtime/Loading/SceneAnalytics.h"

#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoAnalyticsManager.h"
#include "Runtime/Analytics/VantoConnectService.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Settings/BuildSettings.h"

namespace
{
VantoEngine::Analytics::VantoAnalytics* CreatedService()
{
    const VantoAnalyticsManager* manager = GetVantoAnalyticsManagerPtr();
    return manager != nullptr ? manager->GetAnalyticsIfCreated() : nullptr;
}
} // namespace

void ReportSceneLoadedToAnalytics(int32_t sceneHandle, const AwakeFromLoadQueue&, int32_t mode)
{
    // The start-up load starts the player session first, and with it the service.
    if (VantoEngine::Analytics::VantoConnectService* session = VantoEngine::Analytics::GetVantoConnectService())
        session->OnSceneLoaded(mode);
    // Looked up after the session call, because that call may just have made the service; an
    // earlier lookup would miss the first load.
    VantoEngine::Analytics::VantoAnalytics* service = CreatedService();
    // Without a service the scene is not searched for, and the one null test below covers both
    // cases.
    const VantoScene* scene = service != nullptr ? GetRuntimeSceneManager().GetSceneByHandle(sceneHandle) : nullptr;
    if (scene == nullptr)
        return;
    const BuildSettings* build = GetBuildSettingsPtr();
    // Without build settings the level count is reported as 0.
    const auto totalLevels = static_cast<uint32_t>(build != nullptr ? build->GetSceneCount() : 0);
    service->OnSceneLoaded(scene->GetName(), scene->GetBuildIndex(), totalLevels);
}

void ReportSceneTimingsToAnalytics(const float* timingsMs, const char* operationName)
{
    if (VantoEngine::Analytics::VantoAnalytics* service = CreatedService())
        service->OnScenePerformance(timingsMs, operationName != nullptr ? operationName : "");
}
