#include "Game/Tween/TweenStepper.h"

#include <cstdint>

#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/HideFlags.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The joined tweens of one hook, each at its `stepperSlot`; a null entry is the hole of one that left.
struct TweenStepperList
{
    scriptrt::List<TweenEngine*>* tweens = nullptr;
    bool holes = false;
};

// Tweens step in the update hook, or in the fixed-step hook when their object has a rigid body (a
// tween's choice is made on waking, before it joins); the late hook runs them all.
TweenStepperList g_FrameStepTweens;
TweenStepperList g_FixedStepTweens;
TweenStepper* g_TweenStepper = nullptr;
int32_t g_TweenStepperWalks = 0; // walks under way (a hook may launch or stop tweens mid-walk)
uint64_t g_TweenStepperJoins = 0;
// The main thread's count of dictionary writes when the last late walk began, if that walk found no
// tween facing a target and none joined during it. Only a written table can gain a look target, so
// until a dictionary changes or a tween joins the late walk would find nothing to do.
constexpr uint64_t kLateWalkNeeded = UINT64_MAX;
uint64_t g_LateWalkIdleAt = kLateWalkNeeded;

scriptrt::List<TweenEngine*>& StepperTweens(TweenStepperList& list)
{
    if (list.tweens == nullptr)
        list.tweens = scriptrt::List<TweenEngine*>::New();
    return *list.tweens;
}

// Closes the holes, keeping the order of the rest.
void CloseStepperHoles(TweenStepperList& list)
{
    scriptrt::List<TweenEngine*>& tweens = StepperTweens(list);
    int32_t kept = 0;
    for (int32_t i = 0; i < tweens.Count(); ++i)
    {
        TweenEngine* tween = tweens[i];
        if (tween == nullptr)
            continue;
        tween->stepperSlot = kept;
        tweens[kept++] = tween;
    }
    for (int32_t i = kept; i < tweens.Count(); ++i)
        tweens[i] = nullptr;
    tweens.size = kept;
    list.holes = false;
}

void ForgetStepperTweens(TweenStepperList& list)
{
    scriptrt::List<TweenEngine*>& tweens = StepperTweens(list);
    for (int32_t i = 0; i < tweens.Count(); ++i)
        if (TweenEngine* tween = tweens[i]; tween != nullptr)
            tween->stepperSlot = -1;
    tweens.Clear();
    list.holes = false;
}

// A hook of a walk: true when the tween has late work (it faces a target).
using TweenStepperHook = bool (*)(TweenEngine& tween);

bool FrameStepHook(TweenEngine& tween)
{
    tween.Update();
    return false;
}

bool FixedStepHook(TweenEngine& tween)
{
    tween.FixedUpdate();
    return false;
}

bool LateStepHook(TweenEngine& tween)
{
    if (!tween.FacesTarget())
        return false;
    tween.LateUpdate();
    return true;
}

// Whether a hook said its tween has late work.
bool WalkStepperList(TweenStepperList& list, TweenStepperHook hook)
{
    bool lateWork = false;
    if (g_TweenStepperWalks == 0 && list.holes)
        CloseStepperHoles(list);
    scriptrt::List<TweenEngine*>& tweens = StepperTweens(list);
    const int32_t count = tweens.Count();
    ++g_TweenStepperWalks;
    // Thousands of tweens outgrow the cache: then the tween a few places on, and the table of the one
    // nearer, are fetched while this one steps (each hook reads the table's version first). A short list
    // stays cached, and fetching ahead would only cost it.
    constexpr int32_t kFetchAheadFrom = 4096;
    constexpr int32_t kTweenAhead = 8;
    constexpr int32_t kTableAhead = 4;
    const bool fetchAhead = count >= kFetchAheadFrom;
    // The count is asked again: a hook that destroys the stepper itself empties the list.
    for (int32_t i = 0; i < count && i < tweens.Count(); ++i)
    {
        if (fetchAhead && i + kTweenAhead < tweens.Count())
        {
            if (const TweenEngine* ahead = tweens[i + kTweenAhead])
                __builtin_prefetch(&ahead->arguments);
            if (const TweenEngine* ahead = tweens[i + kTableAhead]; ahead != nullptr && ahead->arguments != nullptr)
                __builtin_prefetch(&ahead->arguments->version);
        }
        if (TweenEngine* tween = tweens[i]; tween != nullptr)
            lateWork = hook(*tween) || lateWork;
    }
    --g_TweenStepperWalks;
    return lateWork;
}

void EnsureStepper()
{
    if (g_TweenStepper != nullptr && VantoEngine::IsAlive(g_TweenStepper))
        return;
    g_TweenStepper = nullptr;
    VantoEngine::GameObject* object = VantoEngine::GameObject::New(scriptrt::StringNew("TweenStepper"));
    object->set_hideFlags(VantoEngine::HideFlags::HideInHierarchy);
    VantoEngine::Object::DontDestroyOnLoad(object);
    g_TweenStepper = object->AddComponent<TweenStepper>();
}
} // namespace

void TweenStepper::Join(TweenEngine* tween)
{
    if (tween->stepperSlot >= 0)
        return;
    EnsureStepper();
    scriptrt::List<TweenEngine*>& tweens = StepperTweens(tween->usesPhysics ? g_FixedStepTweens : g_FrameStepTweens);
    tween->stepperSlot = tweens.Count();
    tweens.Add(tween);
    ++g_TweenStepperJoins;
    g_LateWalkIdleAt = kLateWalkNeeded;
}

void TweenStepper::Leave(TweenEngine* tween)
{
    const int32_t slot = tween->stepperSlot;
    if (slot < 0)
        return;
    tween->stepperSlot = -1;
    // The hole is closed before the next walk: a frame that ends thousands of tweens closes them all at once.
    for (TweenStepperList* list : {&g_FrameStepTweens, &g_FixedStepTweens})
        if (scriptrt::List<TweenEngine*>& tweens = StepperTweens(*list); slot < tweens.Count() && tweens[slot] == tween)
        {
            tweens[slot] = nullptr;
            list->holes = true;
            return;
        }
}

void TweenStepper::Update()
{
    WalkStepperList(g_FrameStepTweens, &FrameStepHook);
}

void TweenStepper::FixedUpdate()
{
    WalkStepperList(g_FixedStepTweens, &FixedStepHook);
}

void TweenStepper::LateUpdate()
{
    const uint64_t writes = scriptrt::GenericDictionary::WritesOnThisThread();
    if (writes == g_LateWalkIdleAt)
        return;
    const uint64_t joins = g_TweenStepperJoins;
    const bool frameLateWork = WalkStepperList(g_FrameStepTweens, &LateStepHook);
    const bool fixedLateWork = WalkStepperList(g_FixedStepTweens, &LateStepHook);
    const bool idle = !frameLateWork && !fixedLateWork && joins == g_TweenStepperJoins &&
                      writes == scriptrt::GenericDictionary::WritesOnThisThread();
    g_LateWalkIdleAt = idle ? writes : kLateWalkNeeded;
}

void TweenStepper::OnDestroy()
{
    // The engine went away under the tweens (its objects all destroyed): those still listed are gone with it.
    if (g_TweenStepper != this)
        return;
    g_TweenStepper = nullptr;
    ForgetStepperTweens(g_FrameStepTweens);
    ForgetStepperTweens(g_FixedStepTweens);
}

SCRIPTRT_CLASS(TweenStepper, "Game.dll", "Game", "TweenStepper", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&TweenStepper::Update>("Update");
    c.AddMethod<&TweenStepper::FixedUpdate>("FixedUpdate");
    c.AddMethod<&TweenStepper::LateUpdate>("LateUpdate");
    c.AddMethod<&TweenStepper::OnDestroy>("OnDestroy");
}
} // namespace Game
