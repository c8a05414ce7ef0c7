/*
 * Rolls the credits and cross-fades two picture layers. Each showing gathers the records of the
 * game and the content packs, makes sections if there are too few, rebuilds the picture list and
 * starts a routine that waits at the top. The routines and the frame update share the scrolling
 * flag and the position: a routine sets the position to the top and turns the flag on after its
 * wait, then the update moves the list down until reaching the bottom starts another wait. The
 * fade keeps its own clock, apart from the scroll.
 */
#include "Game/UI/Title/CreditsWindow.h"

#include <algorithm>

#include "Game/Data/ContentPacks/ContentPackManager.h"
#include "Game/Data/ContentPacks/CreditsSectionRecord.h"
#include "Game/UI/Title/CreditsData.h"
#include "Game/UI/Title/CreditsSection.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/RawImage.h"

namespace Game
{
namespace
{
// The primary pointer: the first mouse button, or a touch.
constexpr int32_t kPrimaryButton = 0;
} // namespace

void CreditsWindow::Construct()
{
    ownPictures = scriptrt::List<VantoEngine::Texture*>::New();
    pictures = scriptrt::List<VantoEngine::Texture*>::New();
    sections = scriptrt::List<CreditsSection*>::New();
}

void CreditsWindow::OnStart()
{
    if (auto* rect = VantoEngine::TryCast<VantoEngine::RectTransform>(get_transform()))
        rect->set_sizeDelta({0.0f, 0.0f});
    pictures = BuildPictureList();
}

void CreditsWindow::OnShowing()
{
    GameWindowBase::OnShowing();
    scriptrt::List<CreditsSectionRecord*>* records = CreditsData::GameSections();
    // Without a text table nothing below runs: no pack sections, no new picture list, no scroll
    // start.
    if (records == nullptr)
        return;
    if (ContentPackManager* packs = ContentPackManager::GetInstance())
        for (int32_t pack = 0; pack < packs->GetPackCount(); ++pack)
        {
            scriptrt::List<CreditsSectionRecord*>* own = packs->GetCreditsSections(pack);
            for (int32_t i = 0; i < own->Count(); ++i)
                records->Add((*own)[i]);
        }
    // Only records of the two known kinds make sections: counting the others too would build the whole
    // list again at every opening.
    int32_t shown = 0;
    for (int32_t i = 0; i < records->Count(); ++i)
        if ((*records)[i]->kind == CreditsSectionRecord::kKeyedTitle ||
            (*records)[i]->kind == CreditsSectionRecord::kLiteralTitle)
            ++shown;
    // With four game sections, two pack records of known kinds and one of another kind, shown is
    // 6: the first opening makes six sections, and the next finds 6 < 6 false and makes none.
    if (sections->Count() < shown)
        for (int32_t i = 0; i < records->Count(); ++i)
        {
            CreditsSectionRecord* record = (*records)[i];
            // Fill copies the title and the names as they stand, so the record is resolved first.
            record->Resolve();
            CreditsSection* made = nullptr;
            if (record->kind == CreditsSectionRecord::kKeyedTitle)
                made = CreateSection(titleSectionPrefab);
            else if (record->kind == CreditsSectionRecord::kLiteralTitle)
                made = CreateSection(literalSectionPrefab);
            if (made != nullptr)
                made->Fill(record);
        }
    pictures = BuildPictureList();
    // A layer the scene left without a picture starts with the list's first ones rather than blank.
    if (pictures->Count() > 0)
    {
        if (VantoEngine::IsAlive(pictureA) && pictureA->get_texture() == nullptr)
            pictureA->set_texture((*pictures)[0]);
        // The remainder lets a single picture serve both layers, as 1 % 1 is 0; with two or more,
        // layer B gets the second.
        if (VantoEngine::IsAlive(pictureB) && pictureB->get_texture() == nullptr)
            pictureB->set_texture((*pictures)[1 % pictures->Count()]);
    }
    RunScrollRoutine(StartRoutine());
}

void CreditsWindow::RunScrollRoutine(scriptrt::Enumerator routine)
{
    // Only one routine may run: a leftover one would turn scrolling on in the middle of the new
    // one's wait.
    if (m_ScrollRoutine != nullptr)
        StopCoroutine(m_ScrollRoutine);
    m_ScrollRoutine = StartCoroutine(routine);
}

scriptrt::Enumerator CreditsWindow::StartRoutine()
{
    scrolling = false;
    co_yield VantoEngine::WaitForSeconds::New(startDelay);
    if (VantoEngine::IsAlive(scrollBar))
        scrollBar->set_value(1.0f);
    position = 1.0f;
    co_yield VantoEngine::WaitForSeconds::New(topPause);
    scrolling = true;
}

scriptrt::Enumerator CreditsWindow::TopPauseRoutine()
{
    if (VantoEngine::IsAlive(scrollBar))
        scrollBar->set_value(1.0f);
    position = 1.0f;
    // With the flag off, Update leaves the bar at the top until the pause is over.
    scrolling = false;
    co_yield VantoEngine::WaitForSeconds::New(topPause);
    scrolling = true;
}

void CreditsWindow::Update()
{
    const float seconds = VantoEngine::Time::get_deltaTime();
    UpdateScroll(seconds);
    UpdateFade(seconds);
}

scriptrt::List<VantoEngine::Texture*>* CreditsWindow::BuildPictureList() const
{
    auto* list = scriptrt::List<VantoEngine::Texture*>::New();
    if (ContentPackManager* packs = ContentPackManager::GetInstance())
        for (int32_t pack = 0; pack < packs->GetPackCount(); ++pack)
        {
            scriptrt::List<VantoEngine::Texture*>* entries = packs->GetPictureEntries(pack);
            for (int32_t i = 0; i < entries->Count(); ++i)
                list->Add((*entries)[i]);
        }
    // Pack pictures come before the window's own, which decides what blank layers start with.
    for (int32_t i = 0; ownPictures != nullptr && i < ownPictures->Count(); ++i)
        list->Add((*ownPictures)[i]);
    return list;
}

CreditsSection* CreditsWindow::CreateSection(CreditsSection* sectionTemplate)
{
    if (!VantoEngine::IsAlive(sectionTemplate))
        return nullptr;
    CreditsSection* made = VantoEngine::Object::Instantiate(sectionTemplate, contentParent, true);
    made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    // The templates sleep in the scene; their copies show.
    made->get_gameObject()->SetActive(true);
    sections->Add(made);
    return made;
}

void CreditsWindow::UpdateScroll(float seconds)
{
    // Holding the pointer pauses the scroll; afterwards it goes on from position, which is not
    // read back from the bar.
    if (!scrolling || !IsShown() || VantoEngine::Input::GetMouseButton(kPrimaryButton))
        return;
    // The speed is a share of the whole scroll range per second: at 0.05 a run from 1 to 0 takes
    // 20 seconds, however long the list is.
    position -= scrollSpeed * seconds;
    if (position < 0.0f)
        RunScrollRoutine(TopPauseRoutine());
    else if (VantoEngine::IsAlive(scrollBar))
        scrollBar->set_value(position);
}

void CreditsWindow::UpdateFade(float seconds)
{
    // A fade takes one second and then holds. Fading to A with holdTime 5, a is 0.25 at 0.25 s,
    // stays 1 from 1 s on, and just past 6 s the direction flips; the next fade starts from 1 - 0
    // = 1, so nothing jumps.
    fadeClock += seconds;
    float a = 0.0f;
    if (fadeToA)
        a = std::min(fadeClock, 1.0f);
    else if (fadeClock < 1.0f)
        a = 1.0f - fadeClock;
    if (fadeClock > holdTime + 1.0f)
    {
        const bool wasToA = fadeToA;
        fadeToA = !fadeToA;
        fadeClock = 0.0f;
        // Without pictures there is nothing to put in (and nothing to step through).
        if (pictures != nullptr && pictures->Count() > 0)
        {
            // The list may have become shorter since the last change, and the remainder keeps the
            // index inside it: from 4, with three pictures, it goes to 6 % 3 = 0.
            pictureIndex = (pictureIndex + 2) % pictures->Count();
            // The layer that has faded out is at alpha 0, so its picture changes unseen before it
            // fades in again.
            VantoEngine::UI::RawImage* hidden = wasToA ? pictureB : pictureA;
            if (VantoEngine::IsAlive(hidden))
                hidden->set_texture((*pictures)[pictureIndex]);
        }
    }
    if (VantoEngine::IsAlive(fadeA))
        fadeA->set_alpha(a);
    if (VantoEngine::IsAlive(fadeB))
        fadeB->set_alpha(1.0f - a);
}

SCRIPTRT_CLASS(CreditsWindow, "Game.dll", "Game", "CreditsWindow", GameWindowBase)
{
    c.AddField("contentParent", &CreditsWindow::contentParent);
    c.AddField("titleSectionPrefab", &CreditsWindow::titleSectionPrefab);
    c.AddField("literalSectionPrefab", &CreditsWindow::literalSectionPrefab);
    c.AddField("scrollBar", &CreditsWindow::scrollBar);
    c.AddField("scrollSpeed", &CreditsWindow::scrollSpeed);
    c.AddField("topPause", &CreditsWindow::topPause);
    c.AddField("startDelay", &CreditsWindow::startDelay);
    c.AddField("pictureA", &CreditsWindow::pictureA);
    c.AddField("fadeA", &CreditsWindow::fadeA);
    c.AddField("pictureB", &CreditsWindow::pictureB);
    c.AddField("fadeB", &CreditsWindow::fadeB);
    c.AddField("holdTime", &CreditsWindow::holdTime);
    c.AddField("ownPictures", &CreditsWindow::ownPictures);
    c.AddMethod<&CreditsWindow::Construct>(".ctor");
    c.AddMethod<&CreditsWindow::Update>("Update");
    c.AddMethod<&CreditsWindow::Open>("Open");
    // MenuBuilder gives its close button this window and the same name, so the two strings must
    // change together.
    c.AddMethod<&CreditsWindow::Close>("Close");
}
} // namespace Game
