/*
 * Builds the world the input field tests run in: an engine input scope, a font texture device, a
 * dynamic font and a scripted shell keyboard, installed by SetUp and released by TearDown.
 * MakeField creates a field whose text events TextEventProbe appends to s_Heard. A test queues key
 * events first and then calls FieldFrame, which lets the selected object handle them and rebuilds
 * the canvas. s_Heard and s_ShellKeyboard are static and outlive a test, so SetUp resets both.
 */
#include "UILibrary/Controls/InputFieldTestSupport.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Platform/KeyboardOnScreen.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/SystemEventData.h"

namespace inputfieldtests
{
// Works in both directions: the shell functions below write it when the engine opens, shows or
// hides the keyboard, and a test edits it to play the person typing.
ShellKeyboardScript s_ShellKeyboard;

void TextEventProbe::OnChanged(scriptrt::String* text)
{
    s_Heard.push_back("changed:" + scriptrt::StringToUTF8(text));
}

void TextEventProbe::OnEnded(scriptrt::String* text)
{
    s_Heard.push_back("end:" + scriptrt::StringToUTF8(text));
}

// MakeField looks these two methods up by the strings given here, so a name has to change in both
// places at once.
SCRIPTRT_CLASS(TextEventProbe, eventsystemtests::kEventSystemTestAssembly, "UITests", "TextEventProbe",
               VantoEngine::UI::WidgetBehaviour)
{
    c.AddMethod<&TextEventProbe::OnChanged>("OnChanged");
    c.AddMethod<&TextEventProbe::OnEnded>("OnEnded");
}

namespace
{
// The function is registered under the name without parentheses, while the slot that calls it is
// resolved again by the signature with them.
constexpr const char* kInputFieldPlatformCall = "VantoEngine.Application::get_platform";
constexpr const char* kInputFieldPlatformSignature = "VantoEngine.Application::get_platform()";
int32_t s_InputFieldPlatform = PlatformScope::kWithKeyboard;

int32_t InputFieldTestPlatform()
{
    return s_InputFieldPlatform;
}

// The lambdas capture nothing and work on s_ShellKeyboard alone, so the engine's keyboard code
// runs against plain memory.
ShellKeyboardFunctions InputFieldShellKeyboard()
{
    ShellKeyboardFunctions shell;
    shell.setParams = [](int, int, int multiline, int secure, int, const char* text, const char*)
    {
        s_ShellKeyboard.created = true;
        // Done and canceled are cleared on opening, so that the ending of an earlier keyboard does
        // not carry over into this one. Active is left to show and hide.
        s_ShellKeyboard.done = false;
        s_ShellKeyboard.canceled = false;
        s_ShellKeyboard.text = text != nullptr ? text : "";
        // The caret starts behind the initial text and is counted in UTF-8 bytes: "go" gives 2.
        s_ShellKeyboard.selectionStart = static_cast<int>(s_ShellKeyboard.text.size());
        s_ShellKeyboard.selectionLength = 0;
        s_ShellKeyboard.secure = secure;
        s_ShellKeyboard.multiline = multiline;
        // A count instead of a flag lets a test tell one keyboard for a tap from two.
        ++s_ShellKeyboard.opened;
    };
    shell.show = [] { s_ShellKeyboard.active = true; };
    shell.hide = [] { s_ShellKeyboard.active = false; };
    shell.setText = [](const char* utf8) { s_ShellKeyboard.text = utf8 != nullptr ? utf8 : ""; };
    shell.getText = [] { return s_ShellKeyboard.text; };
    shell.isActive = [] { return s_ShellKeyboard.active; };
    shell.isDone = [] { return s_ShellKeyboard.done; };
    shell.wasCanceled = [] { return s_ShellKeyboard.canceled; };
    shell.setInputHidden = [](bool) {};
    shell.isCreated = [] { return s_ShellKeyboard.created; };
    shell.getSelection = [](int* start, int* length)
    {
        *start = s_ShellKeyboard.selectionStart;
        *length = s_ShellKeyboard.selectionLength;
    };
    return shell;
}
} // namespace

PlatformScope::PlatformScope(int32_t platform)
{
    // Read before the replacement is registered, because the destructor has no other source for
    // the former function.
    m_Previous = scriptrt::FindInternalCall(kInputFieldPlatformCall);
    s_InputFieldPlatform = platform;
    scriptrt::AddInternalCall(kInputFieldPlatformCall, reinterpret_cast<void*>(&InputFieldTestPlatform));
    VantoEngine::Binding::InternalCallSlot::ResolveAgain(kInputFieldPlatformSignature);
}

PlatformScope::~PlatformScope()
{
    scriptrt::AddInternalCall(kInputFieldPlatformCall, m_Previous);
    VantoEngine::Binding::InternalCallSlot::ResolveAgain(kInputFieldPlatformSignature);
}

void InputFieldEngineTest::SetUp()
{
    ControlEngineTest::SetUp();
    m_Input = std::make_unique<eventsystemtests::EngineInputScope>();
    m_PreviousIMGUI = GetIIMGUI();
    // The slot is emptied before Initialize, and the former module is kept for TearDown to put
    // back.
    SetIIMGUI(nullptr);
    IMGUIModule::Initialize();
    TextRendering::InitializeFontEngine();
    m_Swap.Install(m_Device);
    GetGraphicsCaps().maxTextureSize = 4096;
    GetGraphicsCaps().usesCPUFontTextureUpdates = false;
    TextEventProbe::s_Heard.clear();
    s_ShellKeyboard = ShellKeyboardScript();
    SetShellKeyboardFunctions(InputFieldShellKeyboard());
    // The clipboard outlives a test, so a leftover text could otherwise satisfy or spoil a copy or
    // paste check.
    VantoEngine::GUIUtility::set_systemCopyBuffer(Str(""));
    ASSERT_NE(nullptr, GetGUIEventManager());
    GetGUIEventManager()->Clear();

    // The font is assembled by hand: it gets an instance ID and its defaults, then size, case
    // conversion, font name and texture, and only then AwakeFromLoad.
    auto* font = static_cast<TextRendering::Font*>(
        ::Object::AssignNewInstanceID(VANTO_NEW(TextRendering::Font, kMemTest)(kMemTest)));
    font->Reset();
    font->m_FontSize = 16;
    font->GetImpl().m_ConvertCase = TextRendering::kDynamicFontConvertCase;
    font->GetImpl().m_FontNames.emplace_back("DejaVu Sans");
    auto* texture =
        static_cast<::Texture2D*>(::Object::AssignNewInstanceID(VANTO_NEW(::Texture2D, kMemTest)(kMemTest)));
    texture->Reset();
    // The link to the texture is an instance ID, so the texture must have been given one before
    // this line.
    font->m_Texture = PPtr<::Texture>(texture->GetInstanceID());
    font->AwakeFromLoad(2);
    m_FontObjects = {font, texture};
    m_Font = static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(font));
    EventFrame(); // the module becomes active: the field's input source
}

void InputFieldEngineTest::TearDown()
{
    // Game objects go first, while the font their texts use still exists. Font and texture follow,
    // before m_Swap takes the test device away.
    DestroyGameObjects();
    for (::Object* object : m_FontObjects)
        DestroyAndFreeObject(object);
    m_Swap.Restore();
    GetGUIEventManager()->Clear();
    // Empty functions replace the script before ShowPendingKeyboard runs, so a request still
    // waiting does not open s_ShellKeyboard.
    SetShellKeyboardFunctions(ShellKeyboardFunctions());
    ShowPendingKeyboard(); // nothing left pending for the next test
    TextEventProbe::s_Heard.clear();
    ControlEngineTest::TearDown();
    IMGUIModule::Cleanup();
    SetIIMGUI(m_PreviousIMGUI);
    m_Input.reset();
}

VantoEngine::UI::InputField* InputFieldEngineTest::MakeField(const char* name, VantoEngine::Vector2 centre,
                                                             VantoEngine::Vector2 size,
                                                             VantoEngine::UI::InputField::LineType lineType)
{
    VantoEngine::GameObject* holder = MakeRectObject(name, m_Canvas);
    RectOf(holder)->set_sizeDelta(size);
    RectOf(holder)->set_anchoredPosition(centre);
    VantoEngine::GameObject* label = Spanning("Text", holder);
    RectOf(label)->set_pivot({0.0f, 0.0f});
    auto* text = AddBehaviour<VantoEngine::UI::Text>(label);
    text->set_font(m_Font);
    text->set_fontSize(16);
    auto* field = AddBehaviour<VantoEngine::UI::InputField>(holder);
    // Kept disabled while the text component and line type are assigned, so that it is enabled
    // with both in place.
    field->set_enabled(false);
    field->set_textComponent(text);
    field->set_lineType(lineType);
    field->set_enabled(true);
    auto* probe = holder->AddComponent<TextEventProbe>();
    // The listeners come last, so nothing that happened while the field was put together lands in
    // s_Heard.
    field->get_onValueChanged()->AddListener(VantoEngine::EventAction<scriptrt::String*>::Create(
        probe, scriptrt::ClassGetMethodFromName(TextEventProbe::StaticClass(), "OnChanged", 1)));
    field->get_onEndEdit()->AddListener(VantoEngine::EventAction<scriptrt::String*>::Create(
        probe, scriptrt::ClassGetMethodFromName(TextEventProbe::StaticClass(), "OnEnded", 1)));
    return field;
}

void InputFieldEngineTest::QueueKey(int32_t keyCode, char16_t character, int32_t modifiers)
{
    InputEvent event(0);
    event.type = VantoEngine::Event::kKeyDown;
    event.keyCode = static_cast<uint16_t>(keyCode);
    event.character = character;
    event.modifiers = modifiers;
    GetGUIEventManager()->PushBack(event);
}

void InputFieldEngineTest::QueueTyped(const char* ascii)
{
    // Widens one byte to one UTF-16 unit, which holds for ASCII only; a multi-byte UTF-8 character
    // would arrive as several wrong ones. The pointer must not be null.
    for (const char* c = ascii; *c != '\0'; ++c)
        QueueKey(0, static_cast<char16_t>(*c));
}

// The selected-update goes to whatever is selected, which need not be the field passed in, and is
// not sent when nothing is selected. LateUpdate is called by hand on the given field alone.
void InputFieldEngineTest::FieldFrame(VantoEngine::UI::InputField* field, double seconds)
{
    EventFrame();
    // What the standalone module sends the selection each frame.
    if (VantoEngine::GameObject* selected = m_EventSystem->get_selectedObject())
        VantoEngine::UI::EventDispatch::Execute(selected, VantoEngine::UI::SystemEventData::New(m_EventSystem),
                                                VantoEngine::UI::EventDispatch::get_selectedUpdateCall());
    Frame(seconds);
    static_cast<::NovaBehaviour*>(field->GetNativePtr())->LateUpdate();
    RunCanvasRebuild();
}

void InputFieldEngineTest::Focus(VantoEngine::UI::InputField* field)
{
    // Selecting is not enough, so one frame follows at once. Keys meant for the focused field are
    // therefore queued after this call.
    m_EventSystem->SetSelectedGameObject(field->get_gameObject());
    FieldFrame(field);
}
} // namespace inputfieldtests
