/*
 * Turns guide events into a lock on the one control that shares this object. Awake settles which
 * kind of control that is, then Subscribe attaches to the session's manager and replays its
 * current guide. From then on OnTutorialChanged works out whether the key is allowed, and Apply
 * passes the result to the control and the overlay. The kind must be known before the first
 * replay, since without one the event is ignored.
 */
#include "Game/UI/Tutorials/GuidedElement.h"

#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/ActionRing/MapActionButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Toggle.h"

namespace Game
{
namespace
{
void LockGuideChanged(scriptrt::ManagedObject* listener, TutorialEntry* topic)
{
    static_cast<GuidedElement*>(listener)->OnTutorialChanged(topic);
}

bool ListsKey(scriptrt::List<scriptrt::String*>* keys, const scriptrt::String* key)
{
    for (int32_t i = 0; keys != nullptr && i < keys->Count(); ++i)
        if (scriptrt::StringEquals((*keys)[i], key))
            return true;
    return false;
}
} // namespace

void GuidedElement::Awake()
{
    allowed = true;
    if (kind == kNoControl)
        FindControl();
    Subscribe();
}

void GuidedElement::FindControl()
{
    // A ring button carries a plain button too; its own lock is taken first so that a tap on it still
    // answers with the denied sound.
    if ((actionButton = GetComponent<MapActionButton>()) != nullptr)
        kind = kActionButton;
    else if ((button = GetComponent<VantoEngine::UI::Button>()) != nullptr)
        kind = kButton;
    else if ((toggle = GetComponent<VantoEngine::UI::Toggle>()) != nullptr)
        kind = kToggle;
    else
        kind = kNoControl;
}

void GuidedElement::OnEnable()
{
    Subscribe();
}

void GuidedElement::Subscribe()
{
    TutorialManager* found = TutorialManager::OfSession();
    // Awake and OnEnable both come here, so a second call with the same manager ends at once. When
    // the session has no manager, the present subscription is left alone.
    if (found == nullptr || found == manager)
        return;
    if (VantoEngine::IsAlive(manager))
        manager->GuideChanged.Remove(this, &LockGuideChanged);
    manager = found;
    // Removing before adding keeps this listener from standing twice in the new manager's event.
    manager->GuideChanged.Remove(this, &LockGuideChanged);
    manager->GuideChanged.Add(this, &LockGuideChanged);
    // The event reports changes only, so a guide that is already running has to be judged here.
    OnTutorialChanged(manager->GetCurrentGuide());
}

void GuidedElement::SetKey(scriptrt::String* value)
{
    key = value;
    // Without a living manager the key is just stored; Subscribe judges it when it finds one.
    if (VantoEngine::IsAlive(manager))
        OnTutorialChanged(manager->GetCurrentGuide());
}

void GuidedElement::OnDestroy()
{
    if (VantoEngine::IsAlive(manager))
        manager->GuideChanged.Remove(this, &LockGuideChanged);
    manager = nullptr;
}

void GuidedElement::OnTutorialChanged(TutorialEntry* topic)
{
    if (kind == kNoControl)
        return;
    if (topic != nullptr && topic->isGuide)
    {
        // A guide with no current page yet is judged by its first page. If there is neither, the
        // code falls through to the unlocked state at the end.
        TutorialPage* page = topic->GetCurrentPage() != nullptr ? topic->GetCurrentPage() : topic->FirstPage();
        if (page != nullptr)
        {
            if (page->allowedIds != nullptr && page->allowedIds->Count() > 0)
            {
                // With "a" and "b" allowed, key "b" unlocks the control, while "c" or a null key
                // locks it.
                allowed = key != nullptr && ListsKey(page->allowedIds, key);
                Apply(allowed, true);
            }
            else
            {
                allowed = false;
                Apply(false, false);
            }
            return;
        }
    }
    allowed = true;
    Apply(true, false);
}

void GuidedElement::Apply(bool value, bool overlayPermitted)
{
    switch (kind)
    {
    case kActionButton:
        if (VantoEngine::IsAlive(actionButton))
            actionButton->SetLocked(!value);
        break;
    case kToggle:
        if (VantoEngine::IsAlive(toggle))
            toggle->set_interactable(value);
        break;
    case kButton:
        if (VantoEngine::IsAlive(button))
            button->set_interactable(value);
        break;
    default:
        break;
    }
    // The overlay needs both flags. Apply(true, false), used when no guide runs, unlocks the
    // control yet hides the overlay; Apply(false, true), for a key that is not listed, hides it as
    // well.
    SetOverlay(overlayPermitted && value);
}

void GuidedElement::SetAllowed(bool value)
{
    // Sets the lock without asking the guide; the next guide event or SetKey call with a living
    // manager judges it afresh.
    allowed = value;
    Apply(value, true);
}

void GuidedElement::SetOverlay(bool value)
{
    if (kind != kNoControl && VantoEngine::IsAlive(overlay) && overlay->get_activeSelf() != value)
        overlay->SetActive(value);
}

SCRIPTRT_CLASS(GuidedElement, "Game.dll", "Game", "GuidedElement", VantoEngine::NovaBehaviour)
{
    using Self = GuidedElement;
    c.AddField("key", &Self::key);
    c.AddField("overlay", &Self::overlay);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
