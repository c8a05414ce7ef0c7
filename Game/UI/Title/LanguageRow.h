#pragma once

// One language of the text table's list in the language window: the language's name (and icon, once
// the language records carry one); a tap chooses that language through the owner window.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class LanguageEntry;
class LanguageWindow;

class LanguageRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(LanguageRow)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    // State.
    LanguageEntry* language = nullptr;
    int32_t index = 0;
    LanguageWindow* owner = nullptr;

    void Set(LanguageEntry* record, LanguageWindow* window, int32_t position);
    // The row's button handler.
    void OnClick();
};
} // namespace Game
