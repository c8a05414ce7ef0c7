/*
 * Writes two scene settings into a given highlight, then runs Init on the highlights below this
 * object; InitialiseChildren can also be called by itself.
 */
#include "Game/UI/Foundation/ChildWidgetInitialiser.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"

namespace Game
{
void ChildWidgetInitialiser::Configure(TutorialHighlight* target)
{
    TutorialHighlight& highlight = Checked::Ref(target, "the highlight to configure");
    highlight.SetId(firstSetting);
    highlight.marker = secondSetting;
    // Comes last so that a target among the children is initialised with its new id and marker
    // already in place.
    InitialiseChildren();
}

void ChildWidgetInitialiser::InitialiseChildren()
{
    scriptrt::TypedArray<TutorialHighlight*>* highlights = GetComponentsInChildren<TutorialHighlight>(true);
    for (size_t i = 0; i < highlights->Length(); ++i)
        (*highlights)[i]->Init();
}

SCRIPTRT_CLASS(ChildWidgetInitialiser, "Game.dll", "Game", "ChildWidgetInitialiser", VantoEngine::NovaBehaviour)
{
    c.AddField("firstSetting", &ChildWidgetInitialiser::firstSetting);
    c.AddField("secondSetting", &ChildWidgetInitialiser::secondSetting);
}
} // namespace Game
