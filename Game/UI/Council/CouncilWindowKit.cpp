/*
 * Opens the window, shows its live sections when the content is refreshed, and puts the progress
 * bar back to zero.
 */
#include "Game/UI/Council/CouncilWindowKit.h"

#include "Game/UI/Council/CouncilSection.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void CouncilWindowKit::Open()
{
    // The window is shown first because OnShown resets the bar only if the content is active in
    // the hierarchy.
    ShowWithCallback(nullptr);
    OnShown();
}

void CouncilWindowKit::RefreshContent()
{
    if (sections == nullptr)
        return;
    // Empty or destroyed entries are skipped, so one lost section doesn't keep the others from
    // showing.
    for (int32_t i = 0; i < sections->Count(); ++i)
        if (CouncilSection* section = (*sections)[i]; VantoEngine::IsAlive(section))
            section->Show();
}

void CouncilWindowKit::OnShown()
{
    if (progressBar != nullptr && VantoEngine::IsAlive(contentRoot) && contentRoot->get_activeInHierarchy())
        progressBar->set_value(0.0f);
}

SCRIPTRT_CLASS(CouncilWindowKit, "Game.dll", "Game", "CouncilWindowKit", GameWindowBase)
{
    using Self = CouncilWindowKit;
    c.AddField("progressBar", &Self::progressBar);
    c.AddField("contentRoot", &Self::contentRoot);
    c.AddField("sections", &Self::sections);
    c.AddMethod<&Self::Open>("Open");
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
