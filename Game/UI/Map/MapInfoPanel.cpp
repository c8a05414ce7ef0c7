/*
 * Fills and clears a map panel made of text meshes and textured renderers. The public methods go
 * through small helpers that skip dead or unassigned scene references, so a panel with only some
 * parts wired still works. Rows are handed out in order through rowsInUse, which AddRow advances
 * and ClearRows resets.
 */
#include "Game/UI/Map/MapInfoPanel.h"

#include <algorithm>

#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
void SetText(Packages::TextMesh::MeshText* mesh, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(mesh))
        mesh->set_text(text);
}

void SetIcon(VantoEngine::Renderer* renderer, VantoEngine::Texture* texture)
{
    if (!VantoEngine::IsAlive(renderer))
        return;
    // The texture goes onto the renderer's own material instance, so other renderers keep theirs.
    // Whoever tears the panel down has that instance to free.
    if (VantoEngine::Material* material = renderer->get_material())
        material->set_mainTexture(texture);
}

void SetActive(VantoEngine::Component* component, bool active)
{
    // Compares with the object's own active flag, so SetActive is called only on a real change.
    if (VantoEngine::IsAlive(component) && component->get_gameObject()->get_activeSelf() != active)
        component->get_gameObject()->SetActive(active);
}

// A row needs both an icon slot and a text slot, so the shorter array sets the limit: 8 icons and
// 6 texts give 6 rows.
size_t RowCount(const MapInfoPanel& panel)
{
    if (panel.rowIcons == nullptr || panel.rowTexts == nullptr)
        return 0;
    return std::min(panel.rowIcons->Length(), panel.rowTexts->Length());
}
} // namespace

void MapInfoPanel::SetTitle(scriptrt::String* text)
{
    SetText(titleText, text);
}

void MapInfoPanel::SetSubtitle(scriptrt::String* text)
{
    SetText(subtitleText, text);
}

void MapInfoPanel::ShowName(scriptrt::String* text, VantoEngine::Texture* icon)
{
    SetActive(nameText, true);
    SetText(nameText, text);
    SetIcon(nameIcon, icon);
}

// Emptying the text also locks the name: SetNameVisible(true) then does nothing until ShowName
// gives it text again.
void MapInfoPanel::HideName()
{
    SetActive(nameText, false);
    SetText(nameText, scriptrt::StringNew(""));
    SetIcon(nameIcon, nullptr);
}

void MapInfoPanel::SetNameVisible(bool visible)
{
    if (!VantoEngine::IsAlive(nameText))
        return;
    const scriptrt::String* text = nameText->get_text();
    if (text != nullptr && text->Length() > 0)
        SetActive(nameText, visible);
}

void MapInfoPanel::AddRow(VantoEngine::Texture* icon, scriptrt::String* text)
{
    if (rowsInUse < 0 || static_cast<size_t>(rowsInUse) >= RowCount(*this))
        return;
    VantoEngine::Renderer* renderer = (*rowIcons)[static_cast<size_t>(rowsInUse)];
    // Only the icon's object is switched, here and in ClearRows, so a row's text must share that
    // object or hang below it to follow.
    SetActive(renderer, true);
    SetIcon(renderer, icon);
    Packages::TextMesh::MeshText* row = (*rowTexts)[static_cast<size_t>(rowsInUse)];
    SetText(row, text);
    if (VantoEngine::IsAlive(renderer))
        renderer->get_transform()->set_localPosition(
            {rowX, rowTopY - rowSpacing * static_cast<float>(rowsInUse), 0.0f});
    // The row counts as used even if its renderer or text is dead, so later rows keep their
    // positions.
    ++rowsInUse;
}

void MapInfoPanel::ClearRows()
{
    // Goes over the whole icon array and not just the rows in use, so rows left active in the
    // scene go off as well.
    for (size_t i = 0; rowIcons != nullptr && i < rowIcons->Length(); ++i)
        SetActive((*rowIcons)[i], false);
    rowsInUse = 0;
    SetActive(bigIcon, false);
}

void MapInfoPanel::ShowBigIcon(VantoEngine::Texture* texture)
{
    SetActive(bigIcon, true);
    SetIcon(bigIcon, texture);
}

SCRIPTRT_CLASS(MapInfoPanel, "Game.dll", "Game", "MapInfoPanel", VantoEngine::NovaBehaviour)
{
    using Self = MapInfoPanel;
    c.AddField("titleText", &Self::titleText);
    c.AddField("subtitleText", &Self::subtitleText);
    c.AddField("nameText", &Self::nameText);
    c.AddField("nameIcon", &Self::nameIcon);
    c.AddField("rowIcons", &Self::rowIcons);
    c.AddField("rowTexts", &Self::rowTexts);
    c.AddField("bigIcon", &Self::bigIcon);
    c.AddField("rowX", &Self::rowX);
    c.AddField("rowTopY", &Self::rowTopY);
    c.AddField("rowSpacing", &Self::rowSpacing);
}
} // namespace Game
