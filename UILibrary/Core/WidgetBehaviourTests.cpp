// The UI behaviour base: the engine reaches every hook by message name through its real dispatch, an
// override in a derived class without registrations of its own, and the two queries.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace widgetbehaviourtests
{
using VantoEngine::UI::WidgetBehaviour;
using WidgetHooks = std::vector<std::string>;

constexpr const char* kWidgetBehaviourTestAssembly = "WidgetBehaviourTests.dll";

// Hooks of every recorder in the order they ran. The list is shared by the whole file, so a test
// that adds two recorders would see their hooks mixed.
WidgetHooks s_WidgetHooksHeard;

// Overrides every hook, each calling the base first, and registers none of them.
class WidgetHookRecorder final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WidgetHookRecorder)
public:
// `#Name` turns the argument into a string, so VANTO_WIDGET_HOOK(Awake) records "Awake". The macro
// fits the hooks that return void; the two bool queries keep the base's bodies.
#define VANTO_WIDGET_HOOK(Name)                                                                                        \
    void Name() override                                                                                               \
    {                                                                                                                  \
        WidgetBehaviour::Name();                                                                                       \
        s_WidgetHooksHeard.push_back(#Name);                                                                           \
    }
    VANTO_WIDGET_HOOK(Awake)
    VANTO_WIDGET_HOOK(OnEnable)
    VANTO_WIDGET_HOOK(Start)
    VANTO_WIDGET_HOOK(OnDisable)
    VANTO_WIDGET_HOOK(OnDestroy)
    VANTO_WIDGET_HOOK(OnRectTransformDimensionsChange)
    VANTO_WIDGET_HOOK(OnBeforeTransformParentChanged)
    VANTO_WIDGET_HOOK(OnTransformParentChanged)
    VANTO_WIDGET_HOOK(OnDidApplyAnimationProperties)
    VANTO_WIDGET_HOOK(OnCanvasGroupChanged)
    VANTO_WIDGET_HOOK(OnCanvasHierarchyChanged)
#undef VANTO_WIDGET_HOOK
};
// With an empty registration body, the engine can find these hooks only through the entries of the
// base class.
SCRIPTRT_CLASS(WidgetHookRecorder, kWidgetBehaviourTestAssembly, "UITests", "WidgetHookRecorder", WidgetBehaviour) {}

// The base as it is.
class PlainWidget final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PlainWidget)
};
SCRIPTRT_CLASS(PlainWidget, kWidgetBehaviourTestAssembly, "UITests", "PlainWidget", WidgetBehaviour) {}

// Runs behaviours inside the engine fixture, with helpers that put a behaviour into the frame
// updates, raise the engine's notifications and place a canvas group above an object.
class WidgetBehaviourTest : public uilibrarytests::UIEngineTest
{
protected:
    WidgetBehaviourTest() : UIEngineTest(kWidgetBehaviourTestAssembly) {}
    void SetUp() override
    {
        UIEngineTest::SetUp();
        // The list outlives a test, so hooks recorded by an earlier one are dropped before this
        // one starts.
        s_WidgetHooksHeard.clear();
    }
    void TearDown() override
    {
        // The list holds raw native pointers, so it is emptied before the base teardown runs.
        m_Updated.clear();
        UIEngineTest::TearDown();
    }

    // Lets the engine start the behaviour: it takes part in the frames' updates from now on.
    void Updated(WidgetBehaviour* behaviour)
    {
        // The leading `::` picks the engine's native class; the scripting class of the same name
        // lives in VantoEngine.
        m_Updated.push_back(static_cast<::NovaBehaviour*>(behaviour->GetNativePtr()));
    }
    // The engine's notifications, each as the engine raises it: a size change of the rectangle, a new
    // parent, animation writing the behaviour, an enclosing canvas group changing, the canvas
    // hierarchy changing.
    void NotifyAll(VantoEngine::GameObject* holder, WidgetBehaviour* behaviour, VantoEngine::GameObject* newParent,
                   UI::CanvasGroup& group)
    {
        static_cast<VantoEngine::RectTransform*>(holder->get_transform())->set_sizeDelta({40.0f, 30.0f});
        holder->get_transform()->SetParent(newParent->get_transform(), false);
        static_cast<::NovaBehaviour*>(behaviour->GetNativePtr())->AwakeFromLoad(kAnimationAwakeFromLoad);
        group.SetAlpha(0.5f);
        NativeOf(holder).QueryTransform()->SendMessageToHierarchy(kOnCanvasHierarchyChanged, MessageData());
    }
    // Makes a new object with a canvas group and moves the given object under it. The returned
    // reference is the native group, so a test can change its alpha directly.
    UI::CanvasGroup& GroupAbove(VantoEngine::GameObject* gameObject)
    {
        ::GameObject& native = CreateGameObjectWithHideFlags("Group", true, 0, {"RectTransform", "CanvasGroup"});
        Track(native);
        auto* group = static_cast<UI::CanvasGroup*>(native.QueryComponentByType(&TypeOf::CanvasGroup));
        EXPECT_NE(nullptr, group);
        gameObject->get_transform()->SetParent(
            static_cast<VantoEngine::Transform*>(GetOrCreateScriptingWrapper(native.QueryTransform())), false);
        return *group;
    }
};

TEST_F(WidgetBehaviourTest, TheLifecycleReachesTheOverridesByMessageName)
{
    VantoEngine::GameObject* holder = MakeRectObject("Widget");
    auto* widget = AddBehaviour<WidgetHookRecorder>(holder);
    ASSERT_NE(nullptr, widget);
    // Awake and OnEnable have already run when AddBehaviour returns. Start is still missing,
    // because it waits for a frame in which the behaviour is updated.
    EXPECT_EQ((WidgetHooks{"Awake", "OnEnable"}), s_WidgetHooksHeard);
    Updated(widget);
    Frame();
    EXPECT_EQ((WidgetHooks{"Awake", "OnEnable", "Start"}), s_WidgetHooksHeard);

    s_WidgetHooksHeard.clear();
    // Disabling and enabling the component gives the first OnDisable and OnEnable, and switching
    // the game object off and on gives the second pair. Destroying the enabled widget then gives
    // OnDisable before OnDestroy. Awake and Start do not come again.
    widget->set_enabled(false);
    widget->set_enabled(true);
    holder->SetActive(false);
    holder->SetActive(true);
    // The widget's native pointer leaves the update list before the widget is destroyed, so the
    // list does not keep a pointer to a dead object.
    m_Updated.clear();
    VantoEngine::Object::DestroyImmediate(widget);
    EXPECT_EQ((WidgetHooks{"OnDisable", "OnEnable", "OnDisable", "OnEnable", "OnDisable", "OnDestroy"}),
              s_WidgetHooksHeard);
}

TEST_F(WidgetBehaviourTest, TheEnginesNotificationsReachTheOverridesByMessageName)
{
    VantoEngine::GameObject* holder = MakeRectObject("Widget");
    VantoEngine::GameObject* newParent = MakeRectObject("NewParent");
    auto* widget = AddBehaviour<WidgetHookRecorder>(holder);
    UI::CanvasGroup& group = GroupAbove(holder);
    // After GroupAbove the holder's parent is the group, so the new parent becomes the holder's
    // sibling. The holder therefore stays below the group when the "parent" row moves it, and the
    // later "canvas group" row can still reach it.
    newParent->get_transform()->SetParent(holder->get_transform()->get_parent(), false); // still in the group
    auto* native = static_cast<::NovaBehaviour*>(widget->GetNativePtr());
    struct Notification
    {
        const char* what;
        std::function<void()> raise;
        WidgetHooks heard; // a new parent may also resize the rectangle: sizes are left out below
    };
    // The rows run in this order on the same widget, and their effects stay: from the "parent" row
    // on, the holder sits under the new parent.
    const Notification notifications[] = {
        {"size",
         [&] {
             static_cast<VantoEngine::RectTransform*>(holder->get_transform())->set_sizeDelta({40.0f, 30.0f});
         },
         {"OnRectTransformDimensionsChange"}},
        {"parent",
         [&] { holder->get_transform()->SetParent(newParent->get_transform(), false); },
         {"OnBeforeTransformParentChanged", "OnTransformParentChanged"}},
        {"animation", [&] { native->AwakeFromLoad(kAnimationAwakeFromLoad); }, {"OnDidApplyAnimationProperties"}},
        {"canvas group", [&] { group.SetAlpha(0.5f); }, {"OnCanvasGroupChanged"}},
        {"canvas hierarchy",
         [&] { NativeOf(holder).QueryTransform()->SendMessageToHierarchy(kOnCanvasHierarchyChanged, MessageData()); },
         {"OnCanvasHierarchyChanged"}},
    };
    for (const Notification& notification : notifications)
    {
        // Clearing for each row also drops the Awake and OnEnable heard while the widget was being
        // set up.
        s_WidgetHooksHeard.clear();
        notification.raise();
        WidgetHooks heard;
        // A size hook counts only in the row that expects it as its first entry. If the "parent"
        // row hears OnBeforeTransformParentChanged, OnRectTransformDimensionsChange and
        // OnTransformParentChanged, the middle one is dropped and the other two are compared in
        // order. Each row needs at least one expected hook, because `heard[0]` is read without a
        // check.
        for (const std::string& hook : s_WidgetHooksHeard)
            if (hook != "OnRectTransformDimensionsChange" || notification.heard[0] == hook)
                heard.push_back(hook);
        EXPECT_EQ(notification.heard, heard) << notification.what;
    }
}

// A behaviour that overrides nothing hears all of it and does nothing: no error, no log.
TEST_F(WidgetBehaviourTest, APlainWidgetsHooksDoNothing)
{
    VantoEngine::GameObject* holder = MakeRectObject("Plain");
    VantoEngine::GameObject* newParent = MakeRectObject("NewParent");
    // Capturing starts before the behaviour is added, so messages logged during its Awake and
    // OnEnable would be counted too.
    LogCapture log;
    auto* plain = AddBehaviour<PlainWidget>(holder);
    ASSERT_NE(nullptr, plain);
    Updated(plain);
    Frame();
    UI::CanvasGroup& group = GroupAbove(holder);
    NotifyAll(holder, plain, newParent, group);
    plain->set_enabled(false);
    m_Updated.clear();
    VantoEngine::Object::DestroyImmediate(plain);
    // Checked after the destruction, so the count covers the widget's whole life, from being added
    // to being destroyed.
    EXPECT_EQ(0u, log.Count());
}

TEST_F(WidgetBehaviourTest, ActiveMeansEnabledOnAnActiveObjectAndDestroyedMeansGone)
{
    VantoEngine::GameObject* holder = MakeRectObject("Widget");
    auto* widget = AddBehaviour<PlainWidget>(holder);
    EXPECT_TRUE(widget->IsActive());
    EXPECT_FALSE(widget->IsDestroyed());
    widget->set_enabled(false);
    EXPECT_FALSE(widget->IsActive()) << "disabled";
    // The component is enabled again first, so the next false can only come from the inactive
    // object.
    widget->set_enabled(true);
    holder->SetActive(false);
    EXPECT_FALSE(widget->IsActive()) << "on an inactive object";
    VantoEngine::GameObject* child = MakeRectObject("Child", holder);
    // This behaviour is enabled and its own object was not switched off; only the parent is
    // inactive. Activating the parent is enough to make it active below.
    auto* below = AddBehaviour<PlainWidget>(child);
    EXPECT_FALSE(below->IsActive()) << "under an inactive object";
    holder->SetActive(true);
    EXPECT_TRUE(below->IsActive());

    VantoEngine::Object::DestroyImmediate(widget);
    // DestroyImmediate takes away the engine object at once, while the managed wrapper remains, so
    // a member can still be called through the same pointer.
    EXPECT_TRUE(widget->IsDestroyed());
    EXPECT_NE(nullptr, widget) << "the handle itself stays";
}
} // namespace widgetbehaviourtests
