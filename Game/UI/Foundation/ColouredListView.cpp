/*
 * Makes the list component's managed collections in its registered constructor; until Construct
 * has run, the four pointers are null.
 */
#include "Game/UI/Foundation/ColouredListView.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ColouredListView::Construct()
{
    // Calling this again swaps in new empty collections, so rows and labels have to be added after
    // it.
    rows = scriptrt::List<VantoEngine::GameObject*>::New();
    labels = scriptrt::List<VantoEngine::UI::Text*>::New();
    rowsByKey = scriptrt::Dictionary<scriptrt::String*, VantoEngine::GameObject*>::New();
    labelsByKey = scriptrt::Dictionary<scriptrt::String*, VantoEngine::UI::Text*>::New();
}

SCRIPTRT_CLASS(ColouredListView, "Game.dll", "Game", "ColouredListView", VantoEngine::NovaBehaviour)
{
    using Self = ColouredListView;
    // The colours are registered as fields, while the collections are left to the constructor.
    c.AddField("normalColour", &Self::normalColour);
    c.AddField("warningColour", &Self::warningColour);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
