#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder under /tmp for a test's files, removed with its contents when the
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
        std::string pattern;
        pattern.reserve(prefix.size() + 12);
        pattern.append("/tmp/").append(prefix).append("-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            return false;
        m_Path = pattern;
        return true;
    }

    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
};
