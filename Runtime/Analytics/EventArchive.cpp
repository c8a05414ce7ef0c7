/*
 * Treats each digit-named subfolder of the archive as one block, sizes it by its four known files,
 * and deletes from the lowest id upward until the total fits the capacity. Nothing is remembered
 * between calls: trimming lists and measures the folders anew.
 */
#include "Runtime/Analytics/EventArchive.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"

namespace VantoEngine::Analytics
{
std::vector<EngineString> ListArchivedBlocks(const EngineString& archiveFolder)
{
    std::vector<std::pair<uint64_t, EngineString>> found;
    FileEntryInfoArray entries(kMemCloudService);
    const EngineString absolute = GetFileSystem().ToAbsolute(archiveFolder.c_str());
    if (IsDirectoryCreated(archiveFolder) &&
        GetFileSystem().Enumerate(absolute.c_str(), entries, false, kFileEnumerateSkipVisibleFiles))
    {
        for (const FileEntryInfo& entry : entries)
        {
            if (!entry.isDirectory)
                continue;
            const char* slash = std::strrchr(entry.path, '/');
            const char* name = slash != nullptr ? slash + 1 : entry.path;
            if (*name < '0' || *name > '9')
                continue;
            // Sorting uses the number, since as text "10" would come before "9". The name is kept
            // beside it because callers need the folder exactly as spelled.
            found.emplace_back(std::strtoull(name, nullptr, 10), EngineString(name));
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<EngineString> names;
    names.reserve(found.size());
    for (auto& [id, name] : found)
        names.push_back(std::move(name));
    return names;
}

uint64_t GetArchivedBlockSize(const EngineString& archiveFolder, const EngineString& folderName)
{
    const EngineString folder = AppendPathName(archiveFolder, folderName);
    uint64_t size = 0;
    // Files under other names are not counted, and absent ones add nothing.
    for (const char* file : {"e", "s", "g", "d"})
    {
        const EngineString path = AppendPathName(folder, EngineString(file));
        if (IsFile(path))
            size += GetFileLength(path);
    }
    return size;
}

size_t TrimEventArchive(const EngineString& archiveFolder, uint64_t capacity, const EngineString& keep)
{
    const std::vector<EngineString> names = ListArchivedBlocks(archiveFolder);
    std::vector<uint64_t> sizes;
    uint64_t total = 0;
    for (const EngineString& name : names)
    {
        sizes.push_back(GetArchivedBlockSize(archiveFolder, name));
        total += sizes.back();
    }
    size_t deleted = 0;
    // With sizes 400, 300 and 500 and a capacity of 900, deleting the first brings 1200 down to
    // 800 and the loop stops.
    for (size_t i = 0; i < names.size() && total > capacity; ++i)
    {
        // The kept block still counts towards the total, so the archive can stay above the
        // capacity.
        if (names[i] == keep)
            continue;
        // The size is subtracted only after a successful deletion. A folder that stays makes the
        // loop go on to the next newer one.
        if (DeletePathIfExists(AppendPathName(archiveFolder, names[i]), true))
        {
            total -= sizes[i];
            ++deleted;
        }
    }
    return deleted;
}
} // namespace VantoEngine::Analytics
