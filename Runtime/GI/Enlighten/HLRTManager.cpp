/*
 * Creates and ends the kit's update manager, decides how many worker threads it gets, and forwards
 * commands to it. CreateHLRTManager allocates through the kit's allocator and Release frees
 * through it, so an object made any other way must not be ended here. Systems the manager
 * allocates pass through CreateSystem, which swaps in the engine's own type.
 */
#include "Runtime/GI/Enlighten/HLRTManager.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Shims/GIKit/Allocator.h"

void HLRTManager::Release()
{
    gikit::Delete(this);
}

gikit::CpuSystem* HLRTManager::CreateSystem(const gikit::InputWorkspace& workspace, const void* visibility, int32_t)
{
    // The engine supplies its input lighting at the lowest precision whatever the caller asked for.
    return gikit::New<AtlasedSystem>("AtlasedSystem", workspace, visibility, 0);
}

void PostUpdateManagerCommand(gikit::Command& command, HLRTManager& manager)
{
    manager.Post(command);
}

int32_t GetWorkerThreadCount(int32_t processorCount, int32_t usage)
{
    // Clamped before the multiplication, so a negative usage counts as 0 and one above 100 as the
    // whole machine. One processor at 25 gives 0.25, which truncates to 0 and is raised to 1 by
    // the last line.
    const double share = std::clamp(static_cast<double>(usage) / 100.0, 0.0, 1.0);
    const int32_t count = std::min(static_cast<int32_t>(static_cast<double>(processorCount) * share), processorCount);
    return std::max(count, 1);
}

int32_t GetWorkerThreadCount()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return GetWorkerThreadCount(GetProcessorCountAlias(), settings != nullptr ? settings->GetRuntimeCPUUsage() : 25);
}

HLRTManager* CreateHLRTManager(int32_t workerCount)
{
    gikit::UpdateManagerProperties properties;
    properties.m_IrradianceOutputFormat = 6;
    properties.m_CubemapOutputFormat = 6;
    properties.m_SolveType = 1;
    properties.m_OutputFormatByteOrder = 1;
    properties.m_ProbeOutputFormat = 4;
    // Allocated under kMemGI because the group's Release frees it under that same label.
    properties.m_ThreadGroup = VANTO_NEW(HLRTThreadGroup, kMemGI)(workerCount);
    properties.m_WorkerThreadAffinity = -1;
    return gikit::New<HLRTManager>("HLRTManager", properties);
}
