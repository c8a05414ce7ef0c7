#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The folder for temporary files: $TMPDIR when it names an absolute folder, else /tmp. The test main gives
// each test process one of its own.
inline std::string TemporaryDirectory()
{
    const char* folder = std::getenv("TMPDIR");
    if (folder != nullptr && folder[0] == '/')
        return folder;
    return "/tmp";
}

// A fresh folder under the temporary folder for a test's files, removed with its contents when the
// owner goes away.
class TemporaryFolder
{
public:
    TemporaryFolder() = default;
    ~TemporaryFolder()
    {
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // False when the folder could not be made.
    [[nodiscard]] bool Create(const std::string& prefix)
    {
        std::string pattern = TemporaryDirectory();
        pattern.append("/").append(prefix).append("-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            return false;
        m_Path = pattern;
        return true;
    }

    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
};
