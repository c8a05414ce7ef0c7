#pragma once

// Display texts a screen resolves together: each entry either a key of the text table (mode 0) or a
// literal text (mode 1); any other mode keeps the text it has. The list is reachable through the one
// instance that started last. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class TextEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextEntry)
public:
    static constexpr int32_t kKeyMode = 0;
    static constexpr int32_t kLiteralMode = 1;

    static TextEntry* New(int32_t mode, scriptrt::String* source);
    void Construct();

    int32_t mode = kKeyMode;
    scriptrt::String* source = nullptr;
    scriptrt::List<scriptrt::String*>* lines = nullptr;
    scriptrt::String* resolvedText = nullptr;

    void Resolve();
    int32_t GetMode() const { return mode; }
    scriptrt::List<scriptrt::String*>* GetLines() const { return lines; }
    scriptrt::String* GetResolvedText() const { return resolvedText; }
};

class TextEntryList : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TextEntryList)
public:
    // Scene data.
    scriptrt::List<TextEntry*>* entries = nullptr;

    void Construct();
    void Start() { s_Instance = this; }
    void OnDestroy();

    static TextEntryList* GetInstance();
    scriptrt::List<TextEntry*>* GetEntries() const { return entries; }
    // Every entry in list order.
    void ResolveAll();

    // The list that started last (a collector root).
    static TextEntryList* s_Instance;
};
} // namespace Game
