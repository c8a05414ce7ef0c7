/*
 * Fills one cloud save row and passes its button clicks to the window given to Set, handing over
 * the row itself so that the window can read the save's name from it.
 */
#include "Game/UI/SaveLoad/CloudSaveRow.h"

#include "Game/UI/SaveLoad/CloudSaveLoadWindow.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void CloudSaveRow::Set(scriptrt::String* name, scriptrt::String* dateText, CloudSaveLoadWindow* owner)
{
    // Kept apart from the label, so GetSaveName works even when nameLabel is missing.
    saveName = name;
    window = owner;
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(name);
    if (VantoEngine::IsAlive(dateLabel))
        dateLabel->set_text(dateText);
    // Undoes an earlier SetDownloadInteractable(false) when the same row is filled again.
    SetDownloadInteractable(true);
}

void CloudSaveRow::OnDownloadClicked()
{
    // Until Set has run, window is null and a click does nothing.
    if (VantoEngine::IsAlive(window))
        window->Download(this);
}

void CloudSaveRow::OnDeleteClicked()
{
    if (VantoEngine::IsAlive(window))
        window->Delete(this);
}

void CloudSaveRow::SetDownloadInteractable(bool value)
{
    // Switches the download button alone; deleteButton keeps its state.
    if (VantoEngine::IsAlive(downloadButton))
        downloadButton->set_interactable(value);
}

SCRIPTRT_CLASS(CloudSaveRow, "Game.dll", "Game", "CloudSaveRow", NationComponent)
{
    using Self = CloudSaveRow;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("dateLabel", &Self::dateLabel);
    c.AddField("downloadButton", &Self::downloadButton);
    c.AddField("deleteButton", &Self::deleteButton);
    c.AddMethod<&Self::OnDownloadClicked>("OnDownloadClicked");
    c.AddMethod<&Self::OnDeleteClicked>("OnDeleteClicked");
}
} // namespace Game
