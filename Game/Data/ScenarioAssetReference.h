#pragma once

// How a scenario reaches its item data: the resource path the designer gives and the asset loaded from
// it. Loading and unloading never throw; a failure is logged as an error with the reference's prefix.

#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ScenarioItemData;

class ScenarioAssetReference : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioAssetReference)
public:
    static constexpr const char* kFailurePrefix = "ScenarioAssetReference: ";

    static ScenarioAssetReference* New();

    scriptrt::String* path = nullptr;
    // Null until loaded, and when the path holds no item data.
    ScenarioItemData* asset = nullptr;

    // The item data at the path; a resource of another type leaves the asset null, silently.
    void Load();
    // The asset given back to the engine, the reference left empty.
    void Unload();
    // Whether there is anything to load: a path.
    bool HasPath() const;
    scriptrt::String* ToString() const;
};
} // namespace Game
