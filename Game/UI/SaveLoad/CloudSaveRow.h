#pragma once

// One entry of the cloud store in the save and load window's cloud tab: its name, when it was last
// written, and its download and delete buttons, which hand the entry to the window. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Selectable;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class CloudSaveLoadWindow;

class CloudSaveRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(CloudSaveRow)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* dateLabel = nullptr;
    VantoEngine::UI::Selectable* downloadButton = nullptr;
    VantoEngine::UI::Selectable* deleteButton = nullptr;
    // State.
    scriptrt::String* saveName = nullptr;
    CloudSaveLoadWindow* window = nullptr;

    void Set(scriptrt::String* name, scriptrt::String* dateText, CloudSaveLoadWindow* owner);
    void OnDownloadClicked();
    void OnDeleteClicked();
    void SetDownloadInteractable(bool value);

    scriptrt::String* GetSaveName() const { return saveName; }
};
} // namespace Game
