#pragma once

// The base of the designer's definition records (provinces, civilisations, unit types, ...): every
// record has its key and its name texts in the same place, prepares its display texts, initialises
// itself and may link itself to other records through the world index when the index is built.

#include "Game/Model/Base/TextLookup.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class WorldIndex;

class DefinitionRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DefinitionRecord)
public:
    scriptrt::String* key = nullptr;
    scriptrt::String* displayName = nullptr; // the name the selection lists show
    scriptrt::String* nameKey = nullptr;
    bool enabled = true;

    // The record's own text step; the base keeps displayName unless nameKey has a non-empty text.
    virtual void PrepareTexts(TextLookup text);
    virtual void Initialise() {}
    virtual void Link(WorldIndex& index) { static_cast<void>(index); }
    // Logs a line when the record's key is empty.
    void Validate() const;

protected:
    // displayName = the text of nameKey, or the game's fallback name when that text is empty.
    void TakeTextOrFallback(TextLookup text);
    // As TakeTextOrFallback, then the name placeholder inside the text becomes the record's key.
    void TakeTextWithPlaceholder(TextLookup text);
};

// The text of a key, never null (a missing lookup gives the key itself).
scriptrt::String* LookUpText(TextLookup text, scriptrt::String* key);
bool IsEmptyText(const scriptrt::String* text);
// The key, or the fallback when it is unset: null, or empty as a saved scene gives an unset key back.
scriptrt::String* TextKeyOr(scriptrt::String* key, const char* fallback);
} // namespace Game
