/*
 * Checks the mount name and the full mount path against one table, so both functions follow the
 * same rule.
 */
#include <gtest/gtest.h>

#include "Runtime/AssetBundles/AssetBundleMountPaths.h"

namespace
{
TEST(AssetBundleMountPathsTest, MountNameFollowsTheFirstNodeName)
{
    // Includes a name that is nothing but its prefix, and prefixes in the wrong letter case, which
    // give an empty name.
    const struct
    {
        const char* node;
        const char* mountName;
    } cases[] = {
        {"CAB-0123", "CAB-0123/"},
        {"CAB", "CAB/"},
        {"CustomAssetBundle-x.ext", "CustomAssetBundle-x.ext/"},
        {"BuildPlayer-Level1.sharedAssets", "BuildPlayer-Level1/"},
        {"BuildPlayer-Level1", "BuildPlayer-Level1/"},
        {"cab-0123", ""},
        {"buildplayer-Level1", ""},
        {"Other", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.mountName, GetArchiveMountName(c.node)) << c.node;
        EXPECT_EQ(EngineString("archive:/") + c.mountName, GetArchiveMountPath(c.node)) << c.node;
    }
}
} // namespace
