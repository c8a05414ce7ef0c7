#pragma once

#include <string>

// The user folders and the temporary folder of one test process. Test processes run side by side (CTest's
// shards, two clones' suites at once), and what one writes to the user's folders (player preferences, saves,
// caches) another would read; nor may a test write into the real user's home. Made under $TMPDIR (else /tmp)
// before the engine starts, so every test and every program a test runs sees them through HOME, the XDG
// folder variables and TMPDIR; removed with their contents when the process ends normally.
class TestProcessFolders
{
public:
    TestProcessFolders();
    ~TestProcessFolders();
    TestProcessFolders(const TestProcessFolders&) = delete;
    TestProcessFolders& operator=(const TestProcessFolders&) = delete;

private:
    std::string m_Root;
};
