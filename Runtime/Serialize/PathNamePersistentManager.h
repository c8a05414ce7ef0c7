#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/PersistentManager.h"

// The persistence manager over a table of path names: a file's index is the position of its path.
class PathNamePersistentManager : public PersistentManager
{
public:
    PathNamePersistentManager(int32_t options, int32_t cacheCount);

    using PersistentManager::InsertPathName;
    int32_t InsertPathName(const std::string& path, bool create) override;
    // Empty for an index without a path.
    std::string PathIDToPathName(int32_t fileIndex) override;
    void PathIDToPathName(int32_t fileIndex, EngineString& path) override;

private:
    std::map<std::string, int32_t> m_PathToIndex;
    std::vector<std::string> m_Paths;
};
