#pragma once

// The scene's pool of hint lists: named lists of text keys, each shown one message at a time in the
// popup window, in order or at random. Random hints draw from the pool's own generator, never the
// engine's global one, so that showing a hint does not shift the game's later draws. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
// A screen's own generator (xorshift): its draws are for display only.
class HintGenerator
{
public:
    explicit HintGenerator(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed) { m_State = seed != 0 ? seed : 0x9e3779b97f4a7c15ull; }
    // From min inclusive to max exclusive; min when the range is empty.
    int32_t Range(int32_t min, int32_t max);

private:
    uint64_t m_State = 1;
};

class MessagePoolEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MessagePoolEntry)
public:
    static MessagePoolEntry* New();

    scriptrt::String* Name = nullptr;
    bool IsRandom = false;
    scriptrt::List<scriptrt::String*>* MessageKeys = nullptr;
    scriptrt::List<scriptrt::String*>* Messages = nullptr;
    int32_t NextIndex = 0;

    // The fixed text without messages; a drawn one when random; otherwise the next in order, wrapping
    // (a next index outside the list starts again at the first).
    scriptrt::String* NextMessage(HintGenerator& generator);
};

class MessagePool : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MessagePool)
public:
    static MessagePool* GetInstance() { return s_Instance; }
    static void SetInstance(MessagePool* pool) { s_Instance = pool; }

    scriptrt::String* TitleKey = nullptr;
    scriptrt::List<MessagePoolEntry*>* Entries = nullptr;
    scriptrt::String* TitleText = nullptr;

    // Engine messages. Awake makes the pool the instance and seeds its generator from the wall clock.
    void Awake();
    // The title and every entry's messages looked up (the line-break marker turned into a line break).
    void Start();
    void OnDestroy();

    // While the game is playing: every entry of the name gives its next message (the last one's is
    // shown), then the popup with the title and that message (none when no entry has the name).
    void Show(scriptrt::String* name);
    // Appends the name of each entry, once per key, whose trimmed message key equals the identifier.
    void CollectTaggedEntries(scriptrt::List<scriptrt::String*>* target, scriptrt::String* identifier) const;

    HintGenerator& GetGenerator() { return m_Generator; }

private:
    static inline MessagePool* s_Instance = nullptr;
    HintGenerator m_Generator;
};
} // namespace Game
