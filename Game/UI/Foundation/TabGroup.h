#pragma once

// A tab group: one page of a window shown at a time, chosen by its tabs. A tab's widget is its selected
// look, shown only while its page is; the tab's button is on the widget's parent (the tab's object), so
// an unselected tab stays tappable. The group's label shows the selected tab's text. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitWidget;
} // namespace WidgetKit

namespace Game
{
class TabGroup;
class TabGroupPage;

class TabEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TabEntry)
public:
    // Scene data.
    TabGroupPage* page = nullptr;
    WidgetKit::KitWidget* widget = nullptr;
    scriptrt::String* text = nullptr;
    scriptrt::String* textKey = nullptr;
    // State.
    TabGroup* owner = nullptr;

    // The tab's button calls OnClick; a key that is not empty replaces the text with the key's text.
    void Init();
    void OnClick();
};

class TabGroup : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TabGroup)
public:
    // Scene data: the two settings are written into each tab widget's border at its left and right (the
    // room its caption keeps at its ends).
    float tabSettingA = 1.0f;
    float tabSettingB = 35.0f;
    VantoEngine::UI::Text* labelTarget = nullptr;
    scriptrt::List<TabEntry*>* tabs = nullptr;
    // State.
    TabEntry* selected = nullptr;

    void Construct();
    // Every tab set up, then the first one's page opened. A group without tabs shows nothing.
    void Start();
    // The tab of the page becomes the selected one: its page selected and its widget shown, the label
    // showing its text; every other tab's page deselected and widget hidden. A page of no tab changes
    // nothing.
    void Select(TabGroupPage* page);
    TabEntry* GetSelected() const { return selected; }
};
} // namespace Game
