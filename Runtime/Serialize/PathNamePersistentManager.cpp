/*
 * Creates the program's persistence manager at start-up and maps path names to file indices and
 * back. A new path takes the next index and adds one stream entry in the base class, and no path
 * is removed here, so an index stays valid as long as the manager.
 */
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/AsyncReadManager.h"

namespace
{
PathNamePersistentManager* s_PersistentManager = nullptr;

// After the object unit, which the manager's hooks and objects need.
constexpr int32_t kPersistentManagerInitOrder = 1;

void CreatePersistentManager(void*)
{
    s_PersistentManager = VANTO_NEW(PathNamePersistentManager, kMemManager)(0, 2);
}

void DestroyPersistentManager(void*)
{
    VantoDelete(s_PersistentManager, kMemManager);
    s_PersistentManager = nullptr;
    DestroyAsyncReadManager();
}

InitCleanupRegistrar s_PersistentManagerRegistrar(&CreatePersistentManager, &DestroyPersistentManager,
                                                  kPersistentManagerInitOrder);
} // namespace

PathNamePersistentManager::PathNamePersistentManager(int32_t options, int32_t cacheCount)
    : PersistentManager(options, cacheCount)
{
}

int32_t PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    Lock();
    int32_t index = -1;
    auto found = m_PathToIndex.find(path);
    if (found != m_PathToIndex.end())
        index = found->second;
    else if (create)
    {
        index = static_cast<int32_t>(m_Paths.size());
        m_PathToIndex.emplace(path, index);
        m_Paths.push_back(path);
        // The base class's tables are addressed by the same index, so they must grow together with
        // m_Paths.
        AddStreamEntry();
    }
    Unlock();
    return index;
}

std::string PathNamePersistentManager::PathIDToPathName(int32_t fileIndex)
{
    // The path is copied under the lock, since a path added meanwhile may move the stored strings.
    Lock();
    std::string path;
    if (fileIndex >= 0 && static_cast<size_t>(fileIndex) < m_Paths.size())
        path = m_Paths[fileIndex];
    Unlock();
    return path;
}

void PathNamePersistentManager::PathIDToPathName(int32_t fileIndex, EngineString& path)
{
    const std::string standard = PathIDToPathName(fileIndex);
    path.assign(standard.data(), standard.size());
}
