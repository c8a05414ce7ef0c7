/*
 * Resolves a resource path to a live item data asset and lets go of it again. Load sets the asset
 * from the path and Unload clears it. Both catch managed exceptions and log them, so a caller
 * learns the outcome by testing the asset for null.
 */
#include "Game/Data/ScenarioAssetReference.h"

#include "Game/Model/Base/GameLog.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Scenes/Resources.h"

namespace Game
{
namespace
{
std::string DescribeFailure(const scriptrt::ManagedException& raised)
{
    auto* exception = static_cast<scriptrt::Exception*>(raised.Object());
    return std::string(ScenarioAssetReference::kFailurePrefix) + scriptrt::StringToUTF8(exception->GetMessage());
}
} // namespace

ScenarioAssetReference* ScenarioAssetReference::New()
{
    auto* reference = static_cast<ScenarioAssetReference*>(scriptrt::ObjectNew(StaticClass()));
    reference->path = scriptrt::StringNew("");
    return reference;
}

bool ScenarioAssetReference::HasPath() const
{
    return path != nullptr && path->Length() > 0;
}

void ScenarioAssetReference::Load()
{
    // Cleared first, so a load that throws or finds another type does not leave the earlier asset
    // looking current. Load does not unload that earlier asset; a caller reloading calls Unload
    // before it.
    asset = nullptr;
    try
    {
        asset = VantoEngine::TryCast<ScenarioItemData>(VantoEngine::Resources::Load(path));
    }
    catch (const scriptrt::ManagedException& raised)
    {
        GameLog::Error(DescribeFailure(raised));
    }
}

void ScenarioAssetReference::Unload()
{
    try
    {
        if (asset != nullptr)
            VantoEngine::Resources::UnloadAsset(asset);
    }
    catch (const scriptrt::ManagedException& raised)
    {
        GameLog::Error(DescribeFailure(raised));
    }
    // Outside the try, so the reference ends empty even when the engine throws.
    asset = nullptr;
}

scriptrt::String* ScenarioAssetReference::ToString() const
{
    const std::string text =
        "[item data at \"" + (path != nullptr ? scriptrt::StringToUTF8(path) : std::string()) + "\"]";
    return scriptrt::StringNew(text.c_str());
}

SCRIPTRT_CLASS(ScenarioAssetReference, "Game.dll", "Game", "ScenarioAssetReference", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("path", &ScenarioAssetReference::path);
    // Kept by the engine's copy of a scenario; the data tool writes it empty.
    c.AddField("asset", &ScenarioAssetReference::asset);
}
} // namespace Game
