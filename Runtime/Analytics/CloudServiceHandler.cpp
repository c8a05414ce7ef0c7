#include "Runtime/Analytics/CloudServiceHandler.h"

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileUtilities.h"

namespace VantoEngine::Analytics
{
const char* GetCloudServiceName(CloudServiceKind kind)
{
    switch (kind)
    {
    case kCloudServiceAnalytics:
        return "Analytics";
    case kCloudServiceEditor:
        return "Editor";
    default:
        return "UnknownType";
    }
}

bool CloudServiceHandler::Initialize(const EngineString& baseFolder, const EngineString& projectId)
{
    if (IsInitialized() || baseFolder.empty())
        return false;
    m_ServiceFolder = AppendPathName(AppendPathName(AppendPathName(baseFolder, EngineString("Vanto")), projectId),
                                     EngineString(GetCloudServiceName(m_Kind)));
    m_ArchiveFolder = AppendPathName(m_ServiceFolder, EngineString("ArchivedEvents"));
    if (!CreateDirectoryRecursive(m_ArchiveFolder))
        return false;
    m_Scheduler.Start();
    return m_Producer.Initialize(m_ArchiveFolder, m_Scheduler);
}

void CloudServiceHandler::Shutdown()
{
    if (!IsInitialized())
        return;
    m_Producer.Stop();
    // The last pending event's job closes the open block before the thread is joined.
    m_Scheduler.Stop();
    m_Producer.Shutdown();
}

bool CloudServiceHandler::StartEventSession(const EngineString& sessionHeader, int32_t maxEventsPerBlock,
                                            int32_t closeTimeoutSeconds)
{
    return m_Producer.Start(sessionHeader, maxEventsPerBlock, closeTimeoutSeconds);
}
} // namespace VantoEngine::Analytics
