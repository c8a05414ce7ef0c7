/*
 * Shows a marker while the running guide or its page lists this object's id, and pulses the marker
 * while it is active. Init subscribes to the manager's guide and page events; OnEnable does the
 * same on meeting a manager it does not hold yet, then replays the present guide and page. Both
 * handlers end in SetMarker, so whichever runs last decides. Leave drops both subscriptions.
 */
#include "Game/UI/Tutorials/TutorialHighlight.h"

#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/Time.h"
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
    // A null list counts as an empty one.
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i)
        if (scriptrt::StringEquals((*const_cast<scriptrt::List<scriptrt::String*>*>(ids))[i], id))
            return true;
    return false;
}
} // namespace

void TutorialHighlight::Init()
{
    // Leaving first keeps a repeated Init from registering the listeners twice. It also clears the
    // manager, so without one in the session the object ends up unsubscribed.
    Leave();
    TutorialManager* found = TutorialManager::OfSession();
    if (found == nullptr)
        return;
    manager = found;
    manager->GuideChanged.Add(this, &HighlightGuideChanged);
    manager->GuidePageChanged.Add(this, &HighlightPageChanged);
}

void TutorialHighlight::OnEnable()
{
    TutorialManager* found = TutorialManager::OfSession();
    // With the manager already held, enabling again neither subscribes nor replays the guide.
    if (found == nullptr || found == manager)
        return;
    Init();
    TutorialEntry* guide = manager->GetCurrentGuide();
    OnGuideChanged(guide);
    TutorialPage* page = guide != nullptr ? guide->GetCurrentPage() : nullptr;
    // A page with an empty list must be skipped: its handler would find no id and switch off the
    // marker that the guide's own list may just have switched on.
    if (page != nullptr && page->highlightIds != nullptr && page->highlightIds->Count() > 0)
        OnGuidePageChanged(page);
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
    // Both event handlers read this flag and, once it is set, turn the marker off whatever the
    // lists say.
    switchedOff = true;
    highlighted = false;
}

void TutorialHighlight::OnDestroy()
{
    Leave();
}

void TutorialHighlight::OnGuideChanged(TutorialEntry* guide)
{
    // The guide's own list; a page that marks follows as its own event.
    SetMarker(!switchedOff && guide != nullptr && guide->isGuide && id != nullptr && Lists(guide->highlightIds, id));
}

void TutorialHighlight::OnGuidePageChanged(TutorialPage* page)
{
    // The page's list replaces the guide's result instead of adding to it: if the guide lists "a"
    // and the page lists "b", the marker for "a" goes off.
    SetMarker(!switchedOff && page != nullptr && id != nullptr && Lists(page->highlightIds, id));
}

void TutorialHighlight::SetMarker(bool value)
{
    highlighted = value;
    if (VantoEngine::IsAlive(marker) && marker->get_activeSelf() != value)
        marker->SetActive(value);
}

void TutorialHighlight::Update()
{
    if (!VantoEngine::IsAlive(marker) || !marker->get_activeSelf())
        return;
    // The phase stands still while the marker is inactive and carries on from there when it
    // returns.
    phase += VantoEngine::Time::get_deltaTime();
    // A long frame must not leave the phase outside one period.
    while (phase > kPulsePeriodSeconds)
        phase -= kPulsePeriodSeconds;
    const float half = kPulsePeriodSeconds / 2.0f;
    // A triangle wave: it climbs from 0 to 1 in the first half of the period and falls back in the
    // second. At a quarter of the period it is 0.5, and at three quarters 1 - 0.5 = 0.5 again, so
    // the scale stays between 1 and 1 + kPulseGrowth.
    const float rising = phase <= half ? phase / half : 1.0f - (phase - half) / half;
    const float scale = rising * kPulseGrowth + 1.0f;
    marker->get_transform()->set_localScale({scale, scale, scale});
}

SCRIPTRT_CLASS(TutorialHighlight, "Game.dll", "Game", "TutorialHighlight", VantoEngine::NovaBehaviour)
{
    c.AddField("id", &TutorialHighlight::id);
    c.AddField("marker", &TutorialHighlight::marker);
    c.AddMethod<&TutorialHighlight::OnEnable>("OnEnable");
    c.AddMethod<&TutorialHighlight::Update>("Update");
    c.AddMethod<&TutorialHighlight::OnDestroy>("OnDestroy");
}
} // namespace Game
