/*
 * Gives the process a private folder tree and points the home, XDG and temporary folder variables
 * into it. The constructor makes the root, fixes the shader cache location, then redirects the
 * variables; the destructor deletes the tree but leaves the variables as they are.
 */
#include "Testing/TestProcessFolders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Testing/TemporaryFolder.h"

namespace
{
// The software renderer keeps its compiled shaders in the user's cache: they stay where they were, so that
// each process does not compile them again.
void KeepShaderCacheOfTheUser()
{
    // A location that is already set wins.
    if (std::getenv("MESA_SHADER_CACHE_DIR") != nullptr)
        return;
    std::string cache;
    if (const char* folder = std::getenv("XDG_CACHE_HOME"); folder != nullptr && folder[0] == '/')
        cache = folder;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        cache = std::string(home) + "/.cache";
    // With no XDG_CACHE_HOME and HOME=/home/u this gives /home/u/.cache/mesa_shader_cache.
    if (!cache.empty())
        ::setenv("MESA_SHADER_CACHE_DIR", (cache + "/mesa_shader_cache").c_str(), 1);
}
} // namespace

TestProcessFolders::TestProcessFolders()
{
    std::string pattern = TemporaryDirectory() + "/vanto-tests-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::fprintf(stderr, "test main: no folder of its own under %s; the user's folders are used\n",
                     TemporaryDirectory().c_str());
        return;
    }
    m_Root = pattern;
    // Must run before the loop below, which replaces the HOME and XDG_CACHE_HOME it reads.
    KeepShaderCacheOfTheUser();
    const struct
    {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_STATE_HOME", "home/.local/state"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"TMPDIR", "tmp"},
    };
    for (const auto& entry : folders)
    {
        const std::string path = m_Root + "/" + entry.folder;
        std::error_code error;
        std::filesystem::create_directories(path, error);
        ::setenv(entry.variable, path.c_str(), 1);
    }
}

TestProcessFolders::~TestProcessFolders()
{
    // Empty when mkdtemp failed, so there is nothing to remove.
    if (m_Root.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(m_Root, error);
}
