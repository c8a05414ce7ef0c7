#include "Game/UI/Tutorials/TutorialHighlight.h"

#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
void HighlightGuideChanged(scriptrt::ManagedObject* listener, TutorialEntry* guide)
{
    static_cast<TutorialHighlight*>(listener)->OnGuideChanged(guide);
}
void HighlightPageChanged(scriptrt::ManagedObject* listener, TutorialPage* page)
{
    static_cast<TutorialHighlight*>(listener)->OnGuidePageChanged(page);
}

bool Lists(const scriptrt::List<scriptrt::String*>* ids, const scriptrt::String* id)
{
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i)
        if (scriptrt::StringEquals((*const_cast<scriptrt::List<scriptrt::String*>*>(ids))[i], id))
            return true;
    return false;
}
} // namespace

void TutorialHighlight::Init()
{
    Leave();
    TutorialManager* found = TutorialManager::OfSession();
    if (found == nullptr)
        return;
    manager = found;
    manager->GuideChanged.Add(this, &HighlightGuideChanged);
    manager->GuidePageChanged.Add(this, &HighlightPageChanged);
}

void TutorialHighlight::Leave()
{
    if (VantoEngine::IsAlive(manager))
    {
        manager->GuideChanged.Remove(this, &HighlightGuideChanged);
        manager->GuidePageChanged.Remove(this, &HighlightPageChanged);
    }
    manager = nullptr;
}

void TutorialHighlight::SwitchOff()
{
    switchedOff = true;
    highlighted = false;
}

void TutorialHighlight::OnDestroy()
{
    Leave();
}

void TutorialHighlight::OnGuideChanged(TutorialEntry*)
{
    // Every announcement starts unmarked; a page that marks follows as its own event.
    highlighted = false;
}

void TutorialHighlight::OnGuidePageChanged(TutorialPage* page)
{
    highlighted = !switchedOff && page != nullptr && id != nullptr && Lists(page->highlightIds, id);
}

SCRIPTRT_CLASS(TutorialHighlight, "Game.dll", "Game", "TutorialHighlight", VantoEngine::NovaBehaviour)
{
    c.AddField("id", &TutorialHighlight::id);
    c.AddMethod<&TutorialHighlight::OnDestroy>("OnDestroy");
}
} // namespace Game
