/*
 * Packs the regular files directly inside a folder into one LZ4 archive in that same folder, then
 * deletes the originals. ReadDataFiles loads the contents into memory and sorts the list by name;
 * PackDataArchive walks that list twice, first to write data and nodes, then to remove what was
 * packed. Deletion starts only once Finalize has succeeded.
 */
#include "Tools/DataTool/DataArchivePacker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/Compression.h"

namespace
{
constexpr char kArchiveName[] = "data.vanto3d";
constexpr uint32_t kBlockSize = 128 * 1024;

struct PackedFile
{
    std::string name;
    std::vector<char> bytes;
};

bool ReadDataFiles(const std::filesystem::path& folder, std::vector<PackedFile>& files, std::string& error)
{
    std::error_code failure;
    std::filesystem::directory_iterator walk(folder, failure);
    if (failure)
    {
        error = "cannot list " + folder.string() + ": " + failure.message();
        return false;
    }
    for (const std::filesystem::directory_entry& entry : walk)
    {
        // Folders are passed over, and so is an archive left by an earlier run: otherwise it would
        // be packed into the new one and then deleted by the removal loop.
        if (!entry.is_regular_file() || entry.path().filename() == kArchiveName)
            continue;
        std::ifstream input(entry.path(), std::ios::binary);
        PackedFile file;
        file.name = entry.path().filename().string();
        file.bytes.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
        if (input.bad())
        {
            error = "cannot read " + entry.path().string();
            return false;
        }
        files.push_back(std::move(file));
    }
    // A stable order makes the archive the same from run to run.
    std::sort(files.begin(), files.end(), [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });
    return true;
}
} // namespace

bool PackDataArchive(const std::string& dataFolder, std::string& error)
{
    const std::filesystem::path folder(dataFolder);
    std::vector<PackedFile> files;
    if (!ReadDataFiles(folder, files, error))
        return false;

    const std::string archivePath = (folder / kArchiveName).string();
    ArchiveWriter writer;
    bool written = writer.Initialize(archivePath.c_str()) && writer.BeginBlock(false, kStoreLz4, 1, kBlockSize);
    // Start of the next file within the uncompressed data: sizes 100, 50 and 30 give offsets 0,
    // 100 and 150.
    uint64_t offset = 0;
    for (const PackedFile& file : files)
    {
        // After the first failure the short-circuit skips the later writer calls, Finalize
        // included.
        written = written && writer.AddData(file.bytes.data(), file.bytes.size()) &&
                  writer.AddNode(file.name.c_str(), kNodeSerializedFile, offset, file.bytes.size());
        offset += file.bytes.size();
    }
    uint32_t crc = 0;
    written = written && writer.Finalize(crc);
    if (!written)
    {
        error = "cannot write the archive " + archivePath;
        return false;
    }

    // A failed removal stops the loop: files earlier in the name order are already gone, and the
    // archive stays.
    for (const PackedFile& file : files)
    {
        std::error_code failure;
        if (!std::filesystem::remove(folder / file.name, failure))
        {
            error = "cannot remove " + (folder / file.name).string() + ": " + failure.message();
            return false;
        }
    }
    return true;
}
