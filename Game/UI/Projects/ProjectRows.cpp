/*
 * Fills two kinds of row: a numbered one, and one that shows a nation's part in a project and
 * leads to its capital on the map. Show copies a progress record into the texts and keeps the
 * nation, which OnClick later uses, so a tap follows the record shown last. The icon list belongs
 * to the row but is filled from outside by ProjectWindow.
 */
#include "Game/UI/Projects/ProjectRows.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Projects/NationProject.h"
#include "Game/Rules/Projects/ProjectProgress.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The text's parent row object shown or hidden with it.
void ProjectRowShowText(VantoEngine::UI::Text* text, bool shown)
{
    if (VantoEngine::IsAlive(text))
        NationComponent::SetActiveIfChanged(text->get_gameObject(), shown);
}
} // namespace

void ProjectRowBase::Awake()
{
    // ProjectWindow::FillIcons makes the list itself when it comes first; replacing it here would
    // lose those icons.
    if (icons == nullptr)
        icons = scriptrt::List<ActionEffectRow*>::New();
}

void ProjectRowBase::SetIndex(int32_t value)
{
    index = value;
    if (VantoEngine::IsAlive(rowText))
        rowText->set_text(
            ScreenText::Fill("{0}{1}", ScreenText::Utf16(kTextPrefix), ScreenText::Chars(ScreenText::Number(value))));
}

void ProjectStageRow::Show(ProjectProgress* record)
{
    if (record == nullptr)
        return;
    // A nation can have contributed with a count of 0; its row then appears without the number.
    ProjectRowShowText(countText, record->count > 0);
    if (VantoEngine::IsAlive(countText))
        countText->set_text(ScreenText::Fill("{0}{1}", ScreenText::Utf16(kTextPrefix),
                                             ScreenText::Chars(ScreenText::Number(record->count))));
    const NationProject* project = record->project;
    // Both flags are needed to hide the share: a completed project whose canComplete is false
    // still shows it.
    const bool finished = project != nullptr && project->completed && project->canComplete;
    ProjectRowShowText(percentText, !finished);
    // The cast drops the decimals, so a fraction of 0.756 reads 75.
    if (VantoEngine::IsAlive(percentText))
        percentText->set_text(ScreenText::Fill(
            "{0}{1}", ScreenText::Utf16(kPercentPrefix),
            ScreenText::Chars(ScreenText::Number(static_cast<int64_t>(record->GetFraction() * 100.0f)))));
    // Stored before the check, so a tap can't lead to the nation of an earlier record. If this
    // nation is gone, the name and flag keep their old content.
    nation = record->nation;
    if (!Nation::IsAlive(nation))
        return;
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(NationName(nation));
    if (VantoEngine::IsAlive(flagImage) && nation->GetDefinition() != nullptr)
        flagImage->set_color(nation->GetDefinition()->flagColour1);
}

void ProjectStageRow::OnClick()
{
    const GameSession* session = GameSession::GetCurrent();
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    // The nation may have gone since Show ran, so it is checked again; without a capital view the
    // tap does nothing.
    ProvinceView* capital = Nation::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    if (!VantoEngine::IsAlive(camera) || capital == nullptr)
        return;
    camera->SelectProvinceView(capital);
    camera->MoveTo(capital->GetAnchorPosition());
}

SCRIPTRT_CLASS(ProjectRowBase, "Game.dll", "Game", "ProjectRowBase", VantoEngine::NovaBehaviour)
{
    using Self = ProjectRowBase;
    c.AddField("rowText", &Self::rowText);
    c.AddField("iconParent", &Self::iconParent);
    c.AddMethod<&Self::Awake>("Awake");
}

SCRIPTRT_CLASS(ProjectStageRow, "Game.dll", "Game", "ProjectStageRow", ProjectRowBase)
{
    using Self = ProjectStageRow;
    c.AddField("countText", &Self::countText);
    c.AddField("nameText", &Self::nameText);
    c.AddField("percentText", &Self::percentText);
    c.AddField("flagImage", &Self::flagImage);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
