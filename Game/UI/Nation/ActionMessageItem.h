#pragma once

// One line describing a nation action: the words the module of its kind gives it (title, detail, icon),
// the nation it concerns (a flag, or its name after the title), a province or a special text. It hides
// itself for actions the player must not see: those of a hidden module outside a developer build, the
// kind-22 bloc actions of the hidden list, and bloc-member actions that name no member of another's
// bloc. Pooled by its owners: a hidden item is a free one. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class NationActionDefinition;
class Province;

class ActionMessageItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ActionMessageItem)
public:
    // The bloc kind of the hidden list and of the member rule, and the two kinds with special texts.
    static constexpr int32_t kBlocActionKind = 22;
    static constexpr int32_t kNamesNationKind = 4;
    static constexpr int32_t kValueTextKind = 28;
    static constexpr int32_t kNameTextKind = 25;

    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::Text* detailText = nullptr;
    VantoEngine::GameObject* marker = nullptr;
    VantoEngine::GameObject* flagObject = nullptr; // optional
    VantoEngine::UI::Image* flagImage = nullptr;   // optional
    bool tooltipEnabled = false;
    // State.
    bool moduleHidden = false;
    bool extra = true;
    scriptrt::String* title = nullptr;
    scriptrt::String* detail = nullptr;
    VantoEngine::Sprite* iconSprite = nullptr;

    // Fills the item for the action (`value` non-zero describes its undoing), or deactivates it. A text
    // replaces the module's words; a nation is shown as flag or name; a province names the detail.
    void Setup(NationActionDefinition* action, float value, Nation* nation, Province* province, scriptrt::String* text,
               Nation* target);
    // The texts and icon into the components that exist.
    void Apply();
    // The detail as the bare value.
    void SetupValue(float value);
    bool FillTooltip() override;

    static bool IsHiddenAction(const NationActionDefinition* action);
    template <size_t N> static bool ContainsName(const scriptrt::String* name, const char* const (&list)[N])
    {
        for (const char* entry : list)
            if (NameIs(name, entry))
                return true;
        return false;
    }

    bool IsModuleHidden() const { return moduleHidden; }
    scriptrt::String* GetTitle() const { return title; }
    scriptrt::String* GetDetail() const { return detail; }
    VantoEngine::Sprite* GetIconSprite() const { return iconSprite; }
    bool GetExtra() const { return extra; }
    VantoEngine::UI::Text* GetDetailText() const { return detailText; }

private:
    static bool NameIs(const scriptrt::String* name, const char* expected);
    // Also writes the kind-4 detail (the named nation).
    bool ShouldHide(const NationActionDefinition& action, Nation* target);
    void Deactivate();
};
} // namespace Game
