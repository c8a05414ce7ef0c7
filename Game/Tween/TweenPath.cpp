/*
 * Paths enter a shared dictionary under their lower-cased name, and callers get a path's points as
 * a fresh array. Register writes the dictionary and GetNodes reads it; both lower-case the name,
 * so they meet on the same key, and both go through Registry, which makes the dictionary on first
 * use. Lookup and editor drawing share CopyNodes, so neither hands out the live list.
 */
#include "Game/Tween/TweenPath.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
scriptrt::Dictionary<scriptrt::String*, TweenPath*>* TweenPath::registry = nullptr;

scriptrt::Dictionary<scriptrt::String*, TweenPath*>& TweenPath::Registry()
{
    if (registry == nullptr)
        registry = scriptrt::Dictionary<scriptrt::String*, TweenPath*>::New();
    return *registry;
}

void TweenPath::Construct()
{
    pathName = scriptrt::StringNew("");
    initialName = scriptrt::StringNew("");
    nodes = scriptrt::List<VantoEngine::Vector3>::New();
    nodes->Add(VantoEngine::Vector3::get_zero());
    nodes->Add(VantoEngine::Vector3::get_zero());
}

// The result of the add is dropped, so a path named "Dock" that registers after one named "dock"
// stays out of the registry with no word from here.
void TweenPath::Register()
{
    // References go in as themselves, not by address.
    Registry().TryAddEntry(scriptrt::StringToLower(pathName), this);
}

scriptrt::TypedArray<VantoEngine::Vector3>* TweenPath::GetNodes(scriptrt::String* name)
{
    void* slot = Registry().FindValue(scriptrt::StringToLower(name));
    // The lookup gives the address of the stored reference, not the reference itself, hence the
    // extra dereference below.
    if (slot == nullptr)
    {
        const std::string text =
            std::string(Keys::kTweenPathNotFoundText) + "\"" + scriptrt::StringToUTF8(name) + "\".";
        VantoEngine::Debug::Log(scriptrt::StringNew(text.c_str()));
        return nullptr;
    }
    return (*static_cast<TweenPath**>(slot))->CopyNodes();
}

scriptrt::TypedArray<VantoEngine::Vector3>* TweenPath::CopyNodes() const
{
    // A null list counts as empty, so callers get an array of length 0 and not null.
    const int32_t count = nodes != nullptr ? nodes->Count() : 0;
    auto* copy = scriptrt::NewArray<VantoEngine::Vector3>(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        (*copy)[static_cast<size_t>(i)] = (*nodes)[i];
    return copy;
}

void TweenPath::DrawGizmo()
{
    if (!get_enabled() || nodes == nullptr || nodes->Count() < 2)
        return;
    TweenEngine::DrawSplineGizmo(CopyNodes(), pathColor);
}

SCRIPTRT_CLASS(TweenPath, "Game.dll", "Game", "TweenPath", VantoEngine::NovaBehaviour)
{
    c.AddField("pathName", &TweenPath::pathName);
    c.AddField("pathColor", &TweenPath::pathColor);
    c.AddField("nodes", &TweenPath::nodes);
    c.AddField("initialName", &TweenPath::initialName);
    c.AddStaticField("registry", &TweenPath::registry);
    c.AddMethod<&TweenPath::Construct>(".ctor");
    c.AddMethod<&TweenPath::Register>("Awake");
    c.AddMethod<&TweenPath::GetNodes>("GetNodes");
    c.AddMethod<&TweenPath::DrawGizmo>("OnDrawGizmos");
}
} // namespace Game
