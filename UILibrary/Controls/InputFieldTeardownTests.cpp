// What an edit survives: a listener that destroys or disables its field while the field reports, a field
// disabled while its keyboard is open, and what is left of the caret afterwards (the object stays, its
// mesh does not come back).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Runtime/Input/GUIEventManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/InputFieldTestSupport.h"

namespace inputfieldtests
{
using VantoEngine::IsAlive;
using VantoEngine::UI::InputField;
using Heard = std::vector<std::string>;

// A listener that breaks the field it listens to: destroys its game object or the field alone, or
// disables the field.
class FieldBreaker final : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(FieldBreaker)
public:
    enum class How
    {
        DestroyObject,
        DestroyField,
        Disable,
    };
    void Break(scriptrt::String*)
    {
        if (!IsAlive(s_Field) || !s_Field->get_enabled())
            return;
        if (s_How == How::DestroyObject)
            VantoEngine::Object::DestroyImmediate(s_Field->get_gameObject());
        else if (s_How == How::DestroyField)
            VantoEngine::Object::DestroyImmediate(s_Field);
        else
            s_Field->set_enabled(false);
    }
    static inline InputField* s_Field = nullptr;
    static inline How s_How = How::DestroyObject;
};

SCRIPTRT_CLASS(FieldBreaker, eventsystemtests::kEventSystemTestAssembly, "UITests", "FieldBreaker",
               VantoEngine::UI::WidgetBehaviour)
{
    c.AddMethod<&FieldBreaker::Break>("Break");
}

class InputFieldTeardownTest : public InputFieldEngineTest
{
protected:
    void SetUp() override
    {
        InputFieldEngineTest::SetUp();
        m_Platform.emplace(PlatformScope::kWithoutKeyboard);
        m_Breaker = AddBehaviour<FieldBreaker>(MakeRectObject("Breaker", m_Canvas));
    }
    void TearDown() override
    {
        FieldBreaker::s_Field = nullptr;
        m_Platform.reset();
        InputFieldEngineTest::TearDown();
    }
    // The field's event (value-changed or end-edit) runs the breaker.
    void BreakOn(InputField* field, VantoEngine::CallbackEvent<scriptrt::String*>* event, FieldBreaker::How how)
    {
        FieldBreaker::s_Field = field;
        FieldBreaker::s_How = how;
        event->AddListener(VantoEngine::EventAction<scriptrt::String*>::Create(
            m_Breaker, scriptrt::ClassGetMethodFromName(FieldBreaker::StaticClass(), "Break", 1)));
    }
    // The exceptions the log heard, one per line.
    static std::string Raised(const LogCapture& log)
    {
        std::string raised;
        for (const LogCapture::Message& message : log.Messages())
            if (message.text.find("Exception") != std::string::npos)
                raised += message.text + "\n";
        return raised;
    }
    // The caret object the field made beside its text, found by name.
    static VantoEngine::GameObject* CaretObject(VantoEngine::Transform* textParent)
    {
        for (int32_t i = 0; i < textParent->get_childCount(); ++i)
        {
            VantoEngine::GameObject* child = textParent->GetChild(i)->get_gameObject();
            if (Utf8(child->get_name()).ends_with(InputField::kCaretObjectSuffix))
                return child;
        }
        return nullptr;
    }

    std::optional<PlatformScope> m_Platform;
    FieldBreaker* m_Breaker = nullptr;
};

// Keys typed after the field stopped being edited (destroyed or disabled by a listener of an event it
// sent) edit nothing, nothing is raised, and a disabled field keeps no caret mesh however many frames
// follow: the object stays.
TEST_F(InputFieldTeardownTest, AListenerThatDestroysOrDisablesTheFieldEndsTheEditThere)
{
    using How = FieldBreaker::How;
    struct Case
    {
        bool onEndEdit;
        How how;
        const char* kept;
        Heard heard;
    };
    const Case cases[] = {
        {false, How::DestroyObject, nullptr, {"changed:a", "end:a"}}, // a destroyed field ends its edit
        {false, How::DestroyField, nullptr, {"changed:a", "end:a"}},
        {false, How::Disable, "a", {"changed:a", "end:a"}},
        {true, How::DestroyObject, nullptr, {"changed:a", "changed:ab", "end:ab"}},
        {true, How::DestroyField, nullptr, {"changed:a", "changed:ab", "end:ab"}},
        {true, How::Disable, "ab", {"changed:a", "changed:ab", "end:ab"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.onEndEdit ? "end-edit, " : "value-changed, ") + std::to_string(int(c.how)));
        InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
        field->set_caretBlinkRate(0.0f);
        VantoEngine::Transform* textParent = field->get_textComponent()->get_transform()->get_parent();
        Focus(field);
        ASSERT_TRUE(field->get_isFocused());
        ASSERT_TRUE(IsAlive(field->m_Mesh)) << "a focused field draws its caret";
        VantoEngine::Mesh* drawn = field->m_Mesh;
        BreakOn(field,
                c.onEndEdit ? static_cast<VantoEngine::CallbackEvent<scriptrt::String*>*>(field->get_onEndEdit())
                            : field->get_onValueChanged(),
                c.how);
        TextEventProbe::s_Heard.clear();
        QueueTyped("ab");
        QueueKey(13, u'\n'); // return ends a single-line edit
        QueueTyped("c");
        {
            const LogCapture log;
            FieldFrame(field);
            FieldFrame(field);
            EXPECT_EQ("", Raised(log));
        }
        EXPECT_EQ(c.heard, TextEventProbe::s_Heard);
        GetGUIEventManager()->Clear();
        if (c.kept == nullptr)
        {
            EXPECT_FALSE(IsAlive(field));
            EXPECT_FALSE(IsAlive(drawn)) << "the destroyed field took its caret mesh along";
            if (IsAlive(textParent))
                VantoEngine::Object::DestroyImmediate(textParent->get_gameObject());
            continue;
        }
        EXPECT_EQ(c.kept, Utf8(field->get_text())) << "nothing is typed into a disabled field";
        EXPECT_FALSE(field->get_isFocused());
        EXPECT_FALSE(IsAlive(drawn));
        EXPECT_FALSE(IsAlive(field->m_Mesh)) << "no caret mesh comes back";
        VantoEngine::GameObject* caret = CaretObject(textParent);
        ASSERT_NE(nullptr, caret) << "the caret object outlives the disable";
        EXPECT_EQ(InputField::kCaretHideFlags, static_cast<int32_t>(caret->get_hideFlags()));
        VantoEngine::Object::DestroyImmediate(field->get_gameObject());
    }
}

// Disabled with the keyboard open: the keyboard is hidden and forgotten, the edit ends once, and a field
// enabled again opens a fresh keyboard on its next activation.
TEST_F(InputFieldTeardownTest, AFieldDisabledWhileItsKeyboardIsOpenHidesItAndOpensAnotherLater)
{
    m_Platform.reset(); // the player's platform: an on-screen keyboard
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    field->set_text(Str("old"));
    Focus(field);
    ASSERT_TRUE(field->get_isFocused());
    ASSERT_EQ(1, s_ShellKeyboard.opened);
    s_ShellKeyboard.active = true; // the shell shows it
    s_ShellKeyboard.text = "typed";
    FieldFrame(field);
    TextEventProbe::s_Heard.clear();
    field->set_enabled(false);
    EXPECT_FALSE(s_ShellKeyboard.active);
    EXPECT_EQ(nullptr, field->m_Keyboard);
    EXPECT_EQ((Heard{"end:typed"}), TextEventProbe::s_Heard);
    s_ShellKeyboard.text = "later";
    s_ShellKeyboard.done = true;
    FieldFrame(field);
    EXPECT_EQ("typed", Utf8(field->get_text())) << "a disabled field takes nothing from the keyboard";
    EXPECT_EQ((Heard{"end:typed"}), TextEventProbe::s_Heard);

    field->set_enabled(true);
    m_EventSystem->SetSelectedGameObject(nullptr);
    Focus(field);
    EXPECT_TRUE(field->get_isFocused());
    EXPECT_EQ(2, s_ShellKeyboard.opened);
    EXPECT_NE(nullptr, field->m_Keyboard);
}

// The keyboard's done ends the edit; its end-edit listener destroys the field inside the deselection.
TEST_F(InputFieldTeardownTest, AnEndEditListenerDestroyingTheFieldWhenTheKeyboardIsDone)
{
    m_Platform.reset();
    InputField* field = MakeField("Field", {0.0f, 0.0f}, {300.0f, 40.0f});
    Focus(field);
    ASSERT_TRUE(field->get_isFocused());
    s_ShellKeyboard.active = true;
    BreakOn(field, field->get_onEndEdit(), FieldBreaker::How::DestroyObject);
    TextEventProbe::s_Heard.clear();
    s_ShellKeyboard.text = "bye";
    s_ShellKeyboard.done = true;
    {
        const LogCapture log;
        FieldFrame(field);
        FieldFrame(field);
        EXPECT_EQ("", Raised(log));
    }
    EXPECT_FALSE(IsAlive(field));
    EXPECT_FALSE(s_ShellKeyboard.active);
    EXPECT_EQ((Heard{"changed:bye", "end:bye"}), TextEventProbe::s_Heard);
}
} // namespace inputfieldtests
