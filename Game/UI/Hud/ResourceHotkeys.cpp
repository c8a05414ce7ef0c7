/*
 * Turns key presses into additions to the player nation's integer modules. Awake may switch the
 * shortcuts on from the command line; Update then walks the entries while a game is being played,
 * finds the module through ModuleOf and writes the new value with a warning in the log.
 */
#include "Game/UI/Hud/ResourceHotkeys.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/HeadlessPlay.h"
#include "Game/Modules/IntValueModule.h"
#include "ScriptingAPI/Input/Input.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void ResourceHotkeys::Awake()
{
    HeadlessPlayOptions options;
    std::string error;
    // Switches on but never off: without the option, or if the arguments cannot be parsed, the
    // scene's own setting stands.
    if (HeadlessPlay::ParseOptions(scriptrt::GetCommandLineArguments(), options, error) && options.debugEvents)
        enabled = true;
}

NationModule* ResourceHotkeys::ModuleOf(Nation* nation, const ResourceHotkey& entry)
{
    if (nation == nullptr)
        return nullptr;
    // The same kind number is looked up in one of two places, so the flag decides whether it means
    // one of the nation's modules or a slot of its state set.
    if (!entry.stateSetSlot)
        return nation->GetModuleOfKind(entry.moduleKind);
    const NationStateSet* set = nation->GetStateSet();
    return set != nullptr ? set->GetSlot(entry.moduleKind) : nullptr;
}

void ResourceHotkeys::Update()
{
    if (!enabled || entries == nullptr)
        return;
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr || session->GetGameState() != GameSession::kStatePlaying)
        return;
    Nation* player = session->GetPlayerNation();
    for (int32_t i = 0; i < entries->Count(); ++i)
    {
        const ResourceHotkey* entry = (*entries)[i];
        if (entry == nullptr || !VantoEngine::Input::GetKeyDown(static_cast<VantoEngine::KeyCode>(entry->keyCode)))
            continue;
        IntValueModule* module = IntValueModule::Of(ModuleOf(player, *entry));
        if (module == nullptr)
            continue;
        // Added in 64 bits and then clamped, so a large amount stops at the limit instead of
        // wrapping: 2147483000 + 1000 gives 2147483647.
        const int64_t sum = static_cast<int64_t>(module->GetValue()) + entry->amount;
        module->SetValue(static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
        GameLog::Warning(std::string(Keys::kResourceHotkeyUsedWarning) + std::to_string(entry->moduleKind));
    }
}

SCRIPTRT_CLASS(ResourceHotkey, "Game.dll", "Game", "ResourceHotkey", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("keyCode", &ResourceHotkey::keyCode);
    c.AddField("moduleKind", &ResourceHotkey::moduleKind);
    c.AddField("stateSetSlot", &ResourceHotkey::stateSetSlot);
    c.AddField("amount", &ResourceHotkey::amount);
}

// Update is not registered, because the HUD steps it; as an engine message too, it would count a
// press twice.
SCRIPTRT_CLASS(ResourceHotkeys, "Game.dll", "Game", "ResourceHotkeys", VantoEngine::NovaBehaviour)
{
    c.AddField("enabled", &ResourceHotkeys::enabled);
    c.AddField("entries", &ResourceHotkeys::entries);
    c.AddMethod<&ResourceHotkeys::Awake>("Awake");
}
} // namespace Game
