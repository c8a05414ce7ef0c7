#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

// A file of pseudo-random bytes in a private temporary folder, written when constructed (so it sits in
// the page cache for every case that reads it) and removed with its folder when destroyed.
class TemporaryDataFile
{
public:
    TemporaryDataFile(const char* name, size_t size)
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/vanto-bench-" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_Folder = pattern;
        const std::string path = m_Folder + "/data.bin";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return;
        std::vector<uint32_t> chunk(1 << 18);
        std::mt19937 rng(1134);
        bool written = true;
        for (size_t done = 0; done < size && written;)
        {
            for (uint32_t& word : chunk)
                word = rng();
            const size_t bytes = std::min(size - done, chunk.size() * sizeof(uint32_t));
            written = std::fwrite(chunk.data(), 1, bytes, file) == bytes;
            done += bytes;
        }
        if (std::fclose(file) == 0 && written)
            m_Path = path;
    }
    ~TemporaryDataFile()
    {
        if (!m_Folder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_Folder, ignored);
        }
    }
    TemporaryDataFile(const TemporaryDataFile&) = delete;
    TemporaryDataFile& operator=(const TemporaryDataFile&) = delete;

    // Empty when the file could not be written.
    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Folder;
    std::string m_Path;
};
