/*
 * Turns the name of an archive's first node into the directory where its files are mounted.
 */
#include "Runtime/AssetBundles/AssetBundleMountPaths.h"

#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace
{
bool StartsWith(const EngineString& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}
} // namespace

EngineString GetArchiveMountName(const EngineString& nodeName)
{
    if (StartsWith(nodeName, "CustomAssetBundle") || StartsWith(nodeName, "CAB"))
        return nodeName + "/";
    // BuildPlayer-Level1.sharedAssets gives BuildPlayer-Level1/, while the prefixes above keep
    // their extension.
    if (StartsWith(nodeName, "BuildPlayer"))
        return DeletePathNameExtension(GetLastPathNameComponent(nodeName)) + "/";
    return EngineString();
}

EngineString GetArchiveMountPath(const EngineString& nodeName)
{
    return EngineString("archive:/") + GetArchiveMountName(nodeName);
}
