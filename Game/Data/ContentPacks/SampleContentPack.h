#pragma once

// A content pack built into a world description (the sample's, before a generated world is written over
// it), for the tests and the benchmarks: a content object beside the session whose manifest makes the
// pack's singleton, and the singleton's prefab with `programs` programs ("content.program.N") of `tasks`
// tasks each ("...task.M"), every task open to the player and complete once the player's kind-8 value
// reaches 600 + 100 x M. Empty, with the reason in `error`, when the description has no place for them.
// The same pack as a bundle file for the content folder: the data tool's description of it, and the
// content object that loads it at start-up.

#include <algorithm>
#include <cstdint>
#include <string>

namespace samplecontentpack
{
inline std::string ProgramKey(int32_t index)
{
    return "content.program." + std::to_string(index);
}

// The pack's singleton prefab, "Content Pack", as a game object of a description.
inline std::string PackPrefab(int32_t programs, int32_t tasks)
{
    std::string programList;
    for (int32_t p = 0; p < programs; ++p)
    {
        const std::string key = ProgramKey(p);
        std::string taskList;
        for (int32_t t = 0; t < tasks; ++t)
            taskList += std::string(t == 0 ? "" : ", ") + "{\"identifier\": \"" + key + ".task." + std::to_string(t) +
                        "\", \"progressReward\": 5, \"progressPenalty\": 5, \"startConditions\": [{\"moduleKind\": 8, "
                        "\"memberName\": \"Value\", \"comparison\": 3, \"threshold\": -1.0}], "
                        "\"completionConditions\": [{\"moduleKind\": 8, \"memberName\": \"Value\", \"comparison\": 3, "
                        "\"threshold\": " +
                        std::to_string(600 + 100 * t) + ".0}]}";
        programList += std::string(p == 0 ? "" : ", ") + "{\"name\": \"" + key + "\", \"key\": \"" + key +
                       "\", \"intervalAfterSuccess\": 20, \"intervalAfterFailure\": 40, \"objectiveStages\": "
                       "[{\"objectives\": [" +
                       taskList + "]}]}";
    }
    return "{\"name\": \"Content Pack\", \"components\": [{\"script\": \"Game.ContentPack\", \"fields\": "
           "{\"programs\": [" +
           programList + "]}}]}";
}

// The manifest of a pack whose only prefab is its singleton, on an object named `name`, with one quiet
// song (volume 0.25, no clip) for the game's playlist.
inline std::string ManifestObject(const std::string& name)
{
    return "{\"name\": \"" + name +
           "\", \"components\": [{\"script\": \"Game.ContentManifest\", \"fields\": {\"prefabs\": "
           "[{\"gameObject\": \"Content Pack\"}], \"soundListB\": [{\"volume\": 0.25}]}}]}";
}

// The data tool's entry of the pack as the bundle `file`: its main object the manifest under the name
// the game loads, beside the singleton's prefab. `mainObject` names the manifest's object otherwise (a
// bundle the game finds no manifest in).
inline std::string ContentBundleEntry(const std::string& file, int32_t programs, int32_t tasks,
                                      const std::string& mainObject = "ContentManifest")
{
    return "{\"file\": \"" + file + "\", \"mainObject\": \"" + mainObject + "\", \"gameObjects\": [" +
           ManifestObject(mainObject) + ", " + PackPrefab(programs, tasks) + "]}";
}

// A description of the data tool writing only that bundle.
inline std::string ContentBundleDescription(const std::string& file, int32_t programs, int32_t tasks,
                                            const std::string& mainObject = "ContentManifest")
{
    return "{\"assemblies\": [{\"name\": \"Game.dll\"}], \"assetBundles\": [" +
           ContentBundleEntry(file, programs, tasks, mainObject) + "]}";
}

// The description with the content object beside the session, its pack to be loaded from the content
// folder at start-up. Empty, with the reason in `error`, when the description has no session.
inline std::string WithContentFolder(std::string description, std::string& error)
{
    const size_t session = description.find("\"name\": \"Session\"");
    const size_t atScene = session == std::string::npos ? session : description.rfind('{', session);
    if (atScene == std::string::npos)
    {
        error = "the description has no session";
        return {};
    }
    description.insert(atScene, "{\"name\": \"Content\", \"components\": [{\"script\": \"Game.DebugOptions\"}]},\n");
    return description;
}

inline std::string WithContentPack(std::string description, int32_t programs, int32_t tasks, std::string& error)
{
    const std::string prefab = PackPrefab(programs, tasks) + ",\n";
    const std::string content =
        "{\"name\": \"Content\", \"components\": [{\"script\": \"Game.ContentManifest\", \"fields\": {\"prefabs\": "
        "[{\"gameObject\": \"Content Pack\"}]}}, {\"script\": \"Game.DebugOptions\", \"fields\": {\"contentBuiltIn\": "
        "true, \"manifest\": {\"gameObject\": \"Content\", \"component\": \"Game.ContentManifest\"}}}]},\n";
    // The pack's prefab among the scenario's prefabs, the content object beside the session.
    const size_t campaign = description.find("\"name\": \"Coast Campaign\"");
    const size_t session = description.find("\"name\": \"Session\"");
    const size_t atPrefab = campaign == std::string::npos ? campaign : description.rfind('{', campaign);
    const size_t atScene = session == std::string::npos ? session : description.rfind('{', session);
    if (atPrefab == std::string::npos || atScene == std::string::npos)
    {
        error = "the description has no place for the content pack";
        return {};
    }
    // From the back, so the earlier place stays where it was found.
    description.insert(std::max(atPrefab, atScene), atPrefab > atScene ? prefab : content);
    description.insert(std::min(atPrefab, atScene), atPrefab > atScene ? content : prefab);
    return description;
}
} // namespace samplecontentpack
