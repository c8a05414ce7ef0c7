/*
 * Builds the tab row and its shared window from the scene entries, then decides which tab the
 * window shows. Waking clones the window first, then one button per entry, and subscribes to the
 * map camera and the tutorial manager. Tab changes go through SelectTab, which sets the selected
 * tab, shows or hides the window and then refreshes the buttons. Province taps also use the last
 * focus and a remembered tab to find the way back from a foreign nation. Guide page changes
 * compare the selected tab with the raised markers.
 */
#include "Game/UI/Hud/CategoryMenu.h"

#include <initializer_list>
#include <utility>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Hud/CategoryEntry.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Tutorials/HintMarker.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The cast relies on the menu having subscribed with itself as listener; the two tutorial handlers
// below rely on the same.
void MenuProvinceClicked(scriptrt::ManagedObject* listener, ProvinceView* view, bool)
{
    static_cast<CategoryMenu*>(listener)->OnProvinceClicked(view);
}
void MenuPageChanged(scriptrt::ManagedObject* listener, TutorialPage*)
{
    static_cast<CategoryMenu*>(listener)->ShowMarkers();
}
void MenuGuideChanged(scriptrt::ManagedObject* listener, TutorialEntry*)
{
    static_cast<CategoryMenu*>(listener)->HideMarkers();
}

HintMarker* FirstRaised(scriptrt::TypedArray<HintMarker*>* markers)
{
    // A null array gives null, as do dead or unraised markers; with several raised, the first in
    // array order wins.
    for (size_t i = 0; markers != nullptr && i < markers->Length(); ++i)
        if (HintMarker* marker = (*markers)[i]; VantoEngine::IsAlive(marker) && marker->raised)
            return marker;
    return nullptr;
}

// The menu's own markers: the templates it clones from may sit under it too, and their markers belong to
// the clones (the window collects its own).
scriptrt::TypedArray<HintMarker*>* OwnMarkers(CategoryMenu& menu)
{
    scriptrt::TypedArray<HintMarker*>* found = menu.GetComponentsInChildren<HintMarker>(true);
    const auto inTemplate = [&menu](HintMarker* marker)
    {
        VantoEngine::Transform* place = marker->get_transform();
        for (VantoEngine::Component* original :
             std::initializer_list<VantoEngine::Component*>{menu.windowTemplate, menu.tabButtonTemplate})
            if (VantoEngine::IsAlive(original) && place->IsChildOf(original->get_transform()))
                return true;
        return false;
    };
    // Packs the kept markers to the front in place. The write index never passes the read index,
    // so no unread marker is overwritten: of A, T, B with T in a template, B moves to slot 1 and
    // kept ends at 2.
    size_t kept = 0;
    for (size_t i = 0; i < found->Length(); ++i)
        if (!inTemplate((*found)[i]))
            (*found)[kept++] = (*found)[i];
    scriptrt::TypedArray<HintMarker*>* own = scriptrt::NewArray<HintMarker*>(kept);
    for (size_t i = 0; i < kept; ++i)
        (*own)[i] = (*found)[i];
    return own;
}

// The first image under the button's own object: the widget the tutorial marks.
VantoEngine::UI::Image* MarkedWidget(CategoryTabButton& button)
{
    scriptrt::TypedArray<VantoEngine::UI::Image*>* images =
        button.GetComponentsInChildren<VantoEngine::UI::Image>(true);
    // The search also returns an image on the button's own object, which is passed over. With no
    // other image the result is null and the tab gets no highlight.
    for (size_t i = 0; i < images->Length(); ++i)
        if ((*images)[i]->get_gameObject() != button.get_gameObject())
            return (*images)[i];
    return nullptr;
}
} // namespace

void CategoryMenu::Construct()
{
    entries = scriptrt::List<CategoryEntry*>::New();
}

void CategoryMenu::Wake()
{
    GameWindowBase::Wake();
    // Made beside the menu at once: the start puts it behind its siblings there.
    window = VantoEngine::Object::Instantiate<CategoryWindow>(&Checked::Ref(windowTemplate, "the category window"),
                                                              get_transform()->get_parent(), false);
    // The window must exist before the loop, since each entry has its item contents built into it.
    window->menu = this;
    tabButtons = scriptrt::List<CategoryTabButton*>::New();
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        CategoryEntry& entry = Checked::Ref((*entries)[i], "a category entry");
        entry.name = TextTable::LookUp(entry.nameKey);
        entry.tooltip = TextTable::LookUp(entry.tooltipKey);
        CategoryTabButton* button = VantoEngine::Object::Instantiate<CategoryTabButton>(
            &Checked::Ref(tabButtonTemplate, "the category tab template"), tabButtonParent, false);
        button->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        // Named by its key, so a script or a test can tap it.
        button->get_gameObject()->set_name(entry.nameKey);
        tabButtons->Add(button);
        // The index is the entry's position in the list. ShowMarkers compares it with a marker's
        // number, so reordering the entries changes which tab a marker belongs to.
        button->index = i;
        button->menu = this;
        button->SetTooltip(entry.tooltip);
        if (VantoEngine::IsAlive(button->iconImage))
            button->iconImage->set_sprite(entry.icon);
        button->tabName = entry.name;
        if (VantoEngine::IsAlive(button->nameLabel))
            button->nameLabel->set_text(entry.name);
        button->tutorialId = entry.tutorialId;
        // A null or empty id means the tutorial has nothing to mark here. The id is set before
        // Init runs.
        if (entry.highlightId != nullptr && entry.highlightId->Length() > 0)
            if (VantoEngine::UI::Image* marked = MarkedWidget(*button))
            {
                auto* highlight = marked->get_gameObject()->AddComponent<TutorialHighlight>();
                highlight->SetId(entry.highlightId);
                highlight->Init();
            }
        window->BuildItemContents(entry.items, button);
        // If several entries are flagged, the last one wins; with none, province taps leave the
        // window alone.
        if (entry.isDefault)
            defaultTab = button;
    }
    Checked::Ref(ScreenLinkRegistry::GetInstance(), "the screen-link registry").SetMenu(this);
    // The result is dropped: the line is here only for the check, before the session's camera is
    // asked for.
    Checked::Ref(GameSession::GetCurrent(), "the current game session");
    ListenToCamera();
    hintMarkers = OwnMarkers(*this);
    // The manager is kept so that OnDestroy unsubscribes from the same object it subscribed to
    // here.
    if (TutorialManager* tutorials = TutorialManager::OfSession())
    {
        tutorials->GuidePageChanged.Add(this, &MenuPageChanged);
        tutorials->GuideChanged.Add(this, &MenuGuideChanged);
        manager = tutorials;
    }
}

void CategoryMenu::OnStart()
{
    // Runs after waking, so it also clears any tab selected in between.
    ResetWindow();
    ListenToCamera();
}

// The map camera registers with the session when it wakes, which may be after the HUD.
void CategoryMenu::ListenToCamera()
{
    MapCameraController* mapCamera = GameSession::GetLiveMapCamera();
    // Called on wake and again at start, so a live camera already held ends it here; otherwise
    // each tap would be handled twice.
    if (VantoEngine::IsAlive(camera) || mapCamera == nullptr)
        return;
    mapCamera->ProvinceButtonClicked.Add(this, &MenuProvinceClicked);
    camera = mapCamera;
}

void CategoryMenu::OnDestroy()
{
    // Either publisher may be gone before the menu. A live one must drop the menu, or it would go
    // on calling a destroyed listener.
    if (VantoEngine::IsAlive(manager))
    {
        manager->GuidePageChanged.Remove(this, &MenuPageChanged);
        manager->GuideChanged.Remove(this, &MenuGuideChanged);
    }
    if (VantoEngine::IsAlive(camera))
        camera->ProvinceButtonClicked.Remove(this, &MenuProvinceClicked);
    GameWindowBase::OnDestroy();
}

void CategoryMenu::ResetWindow()
{
    if (!VantoEngine::IsAlive(window))
        return;
    VantoEngine::Transform* place = window->get_transform();
    // The false keeps the local placement instead of the world one, so the window takes its layout
    // from the new parent.
    place->SetParent(get_transform()->get_parent(), false);
    place->set_localScale({1.0f, 1.0f, 1.0f});
    place->SetAsFirstSibling();
    ForgetSelectedTab();
}

void CategoryMenu::ForgetSelectedTab()
{
    // A closed window is opened again by the player, on the tab the player chooses.
    selectedTab = nullptr;
    // The focus is cleared with the remembered tab: the next foreign tap then counts as a move and
    // stores the tab open at that time.
    rememberedTab = nullptr;
    lastFocus = nullptr;
    RefreshTabs();
}

void CategoryMenu::SelectTab(CategoryTabButton* tab, bool toggle)
{
    // The same tab without toggle falls to the other branch and is shown again, so callers that
    // need the window open pass false.
    if (selectedTab == tab && toggle)
    {
        window->Hide();
        selectedTab = nullptr;
    }
    else
    {
        selectedTab = tab;
        window->ShowTab(tab);
        window->Show();
    }
    // Comes last, so the buttons refresh against the final selection.
    RefreshTabs();
}

void CategoryMenu::CloseWindow()
{
    // Passing the selected tab with toggle always takes the closing branch, even when no tab is
    // selected, as null then equals null.
    SelectTab(selectedTab, true);
}

CategoryEntry* CategoryMenu::GetEntry(int32_t index) const
{
    // An index outside the list, or a missing list, gives null instead of failing.
    return entries != nullptr && index >= 0 && index < entries->Count() ? (*entries)[index] : nullptr;
}

void CategoryMenu::RefreshTabs()
{
    // The list is null until the menu has woken.
    for (int32_t i = 0; tabButtons != nullptr && i < tabButtons->Count(); ++i)
        (*tabButtons)[i]->RefreshSelection();
}

void CategoryMenu::OnProvinceClicked(ProvinceView* view)
{
    // No view, no province or no owner all end as a null owner, which is treated like the player's
    // own land when going back.
    Province* province = view != nullptr ? view->GetProvince() : nullptr;
    Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
    if (!window->IsShown() || defaultTab == nullptr)
        return;
    if (TutorialManager::ScenarioHasTutorialsOff())
        return;
    // A click that picks provinces belongs to the pick, which may have brought the window where it is.
    if (const MapModeController* map = MapModeController::GetCurrent();
        map != nullptr && GameButton::IsPickMode(map->GetMode()))
        return;
    // Only a click the window takes moves its focus: one it refused leaves the next to take the open tab.
    Nation* const focusBefore = std::exchange(lastFocus, owner);
    // With the war tab open, a tap on nation A remembers war and shows the default tab. A second
    // tap on A leaves war remembered because the focus has not moved, and a tap on the player's
    // own province then reopens war.
    if (owner != nullptr && owner != GetPlayerNation())
    {
        // Taken only as the focus moves: from one foreign nation to another the open tab is already the
        // default one, and that is what the player's return then shows.
        if (owner != focusBefore)
            rememberedTab = selectedTab;
        // No toggle: if the default tab is already open, toggling would close the window.
        SelectTab(defaultTab, false);
        clickedNation = owner;
    }
    else if (owner != focusBefore && rememberedTab != nullptr)
    {
        SelectTab(rememberedTab, false);
    }
}

void CategoryMenu::ShowMarkers()
{
    // Both are stored before the early return, so HideMarkers can still hide whichever was found.
    raisedMenuMarker = FirstRaised(hintMarkers);
    raisedWindowMarker = FirstRaised(window->GetHintMarkers());
    if (raisedMenuMarker == nullptr || raisedWindowMarker == nullptr || selectedTab == nullptr)
        return;
    // A marker numbered 0 belongs to the first tab: with that tab open the window's marker shows,
    // with the third tab open (index 2) it is hidden.
    if (selectedTab->index == raisedMenuMarker->number)
        raisedWindowMarker->Show();
    else
        raisedWindowMarker->Hide();
}

void CategoryMenu::HideMarkers()
{
    // Either one may be null if ShowMarkers found none, or destroyed since.
    for (HintMarker* marker : {raisedMenuMarker, raisedWindowMarker})
        if (VantoEngine::IsAlive(marker))
            marker->Hide();
    raisedMenuMarker = nullptr;
    raisedWindowMarker = nullptr;
}

SCRIPTRT_CLASS(CategoryMenu, "Game.dll", "Game", "CategoryMenu", GameWindowBase)
{
    using Self = CategoryMenu;
    c.AddField("windowTemplate", &Self::windowTemplate);
    c.AddField("tabButtonTemplate", &Self::tabButtonTemplate);
    c.AddField("tabButtonParent", &Self::tabButtonParent);
    c.AddField("entries", &Self::entries);
    // Construct makes the entry list, which the menu builder adds to without creating it.
    c.AddMethod<&Self::Construct>(".ctor");
    // The window's close button is bound to this name by the menu builder, so both must change
    // together.
    c.AddMethod<&Self::CloseWindow>("CloseWindow");
}
} // namespace Game
