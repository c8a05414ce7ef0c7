#pragma once

// A list of action definitions as rows: each row is a copy of the template under the row parent
// with the icon and the text of the record its definition names in the session's module of its kind.
// A definition without a kind is logged and gets no row; one whose record is missing is logged and
// its row stays without icon and text. Clearing destroys the rows.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class EffectListRow;
class NationActionDefinition;

class EffectListView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EffectListView)
public:
    static constexpr const char* kNoKindError = "An effect without a module kind has no row in the effect list";
    // The definition's key, then the kind.
    static constexpr const char* kNoRecordFormat = "The module of kind {1} has no record {0} for the effect list";

    // Scene data.
    VantoEngine::GameObject* rowParent = nullptr;
    VantoEngine::GameObject* rowTemplate = nullptr;
    // State.
    scriptrt::List<EffectListRow*>* rows = nullptr;

    void Awake();

    // Each element in order; nothing for none.
    void AddAll(scriptrt::TypedArray<NationActionDefinition*>* definitions);
    // Needs a session with its module templates and a module of the definition's kind.
    void Add(NationActionDefinition* definition);
    void Clear();
};
} // namespace Game
