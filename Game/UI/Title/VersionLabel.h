#pragma once

// The title screen's version line: the game's version text and the name of the installed content
// pack, following the content-pack manager when a pack finishes loading.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class VersionLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(VersionLabel)
public:
    // Scene data.
    VantoEngine::UI::Text* versionText = nullptr;

    void Start();
    void OnDestroy();
    void SetText(scriptrt::String* packText);
    void OnContentLoaded(int32_t status);
    // The pack text of the named pack that comes last in the manager's list (empty without one).
    static scriptrt::String* PackText();
    static scriptrt::String* PackTextOf(scriptrt::String* name);
};
} // namespace Game
