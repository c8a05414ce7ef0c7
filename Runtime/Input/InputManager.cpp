/*
 * Keeps the input state of a frame and turns it into named axes and buttons. Key bits, pointer
 * deltas and joystick values are written first; ProcessInput then merges the joysticks and steps
 * each axis, after which the getters answer by name. ClearFrameState drops the per-frame part and
 * leaves held keys alone. Axes refer to keys by code but are defined and saved by key name, so
 * InitializeClass must build the name table before an axis list is made or loaded. Joystick name
 * registration and the default cursor live here too.
 */
#include "Runtime/Input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/JoystickNames.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
constexpr int kInputManagerVersion = 2;
// Highest values, both inclusive: joystick 0 stands for the unnumbered "joystick button" names, 1
// to 11 for numbered ones, each with buttons 0 to 19.
constexpr int kMaxJoystick = 11;
constexpr int kMaxJoystickButton = 19;

// The key-name table and its reverse map, built by the class initialiser.
struct KeyNames
{
    // Indexed by key code; an empty string marks a code without a name.
    EngineString names[kKeyCodeCount];
    std::map<EngineString, int, std::less<>, stl_allocator<std::pair<const EngineString, int>, kMemManager>> codes;
};
// Null outside InitializeClass and CleanupClass; lookups then give "" or 0.
KeyNames* s_KeyNames = nullptr;

void FillKeyNames(EngineString (&names)[kKeyCodeCount])
{
    const std::pair<int, const char*> fixed[] = {
        {8, "backspace"},      {9, "tab"},           {12, "clear"},        {13, "return"},      {19, "pause"},
        {27, "escape"},        {32, "space"},        {127, "delete"},      {266, "[.]"},        {267, "[/]"},
        {268, "[*]"},          {269, "[-]"},         {270, "[+]"},         {271, "enter"},      {272, "equals"},
        {273, "up"},           {274, "down"},        {275, "right"},       {276, "left"},       {277, "insert"},
        {278, "home"},         {279, "end"},         {280, "page up"},     {281, "page down"},  {300, "numlock"},
        {301, "caps lock"},    {302, "scroll lock"}, {303, "right shift"}, {304, "left shift"}, {305, "right ctrl"},
        {306, "left ctrl"},    {307, "right alt"},   {308, "left alt"},    {309, "right cmd"},  {310, "left cmd"},
        {311, "left super"},   {312, "right super"}, {313, "alt gr"},      {314, "compose"},    {315, "help"},
        {316, "print screen"}, {317, "sys req"},     {318, "break"},       {319, "menu"},       {320, "power"},
        {321, "euro"},         {322, "undo"},
    };
    for (const auto& [code, name] : fixed)
        names[code] = name;
    // Printable characters name themselves, so code 97 is "a". Codes 65 to 90, the upper-case
    // letters, and 37, the percent sign, get no name.
    for (int code = 33; code <= 122; ++code)
    {
        if ((code <= 64 || code >= 91) && code != 37)
            names[code] = EngineString(1, static_cast<char>(code));
    }
    // Fills 160 to 255, right up to the "[0]" of the next loop at 256.
    for (int i = 0; i < 96; ++i)
        names[160 + i] = Format("world %d", i);
    for (int i = 0; i < 10; ++i)
        names[256 + i] = Format("[%d]", i);
    // Codes count from 282 but names from 1: 282 is "f1", 296 is "f15".
    for (int i = 0; i < 15; ++i)
        names[282 + i] = Format("f%d", i + 1);
    for (int i = 0; i < 7; ++i)
        names[kMouseButtonKeyCode + i] = Format("mouse %d", i);
    for (int joystick = 0; joystick <= kMaxJoystick; ++joystick)
    {
        for (int button = 0; button <= kMaxJoystickButton; ++button)
        {
            // Joystick 0 takes 330 to 349 and each later one the next 20 codes. Joystick 2, button
            // 3 is 350 + 20 + 3 = 373.
            const int code = joystick == 0 ? 330 + button : 350 + (joystick - 1) * 20 + button;
            names[code] = GetJoystickButtonName(joystick, button);
        }
    }
}

struct JoystickNameEntry
{
    EngineString name;
    int flag;
};

struct JoystickNameRecord
{
    // Far enough back that the first Refresh goes through even at time 0: 0 - (-2) is more than 1.
    double lastRefreshTime = -2.0;
    std::vector<EngineString> platformNames;
    std::vector<JoystickNameEntry> registeredNames;

    void Refresh()
    {
        const double now = GetTimeSinceStartup();
        // The platform is asked for its names at most about once a second; in between, the cached
        // list is used.
        if (now - lastRefreshTime <= 1.0)
            return;
        GetJoystickNames(platformNames);
        lastRefreshTime = now;
    }
};

RuntimeStatic<JoystickNameRecord> s_JoystickNames("Player", "JoystickNames", kRuntimeStaticCreateAtInit, 0,
                                                  kMemManager);
// Null until the first SetDefaultCursor; released by DestroyCursorSettings.
CursorSettings* s_CursorSettings = nullptr;

// One row of a default axis table. Buttons are key names, resolved when the axis is made; an empty
// name becomes code 0, no button.
struct DefaultAxis
{
    const char* name;
    int32_t type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
    int32_t axis;
};

// Names repeat on purpose of lookup: "Horizontal" has a key row and a joystick row, and FindAxis
// takes the stronger one. A sensitivity of 1000 makes buttons act at once: at 0.016 s the step is
// 16, cut to 1 in a single frame.
const DefaultAxis kDefaultAxes[] = {
    {"Horizontal", 0, "right", "left", "d", "a", 3, 0.001f, 3, true, false, 0},
    {"Vertical", 0, "up", "down", "w", "s", 3, 0.001f, 3, true, false, 0},
    {"Fire1", 0, "left ctrl", "", "mouse 0", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", 0, "left alt", "", "mouse 1", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", 0, "left shift", "", "mouse 2", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", 0, "space", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Mouse X", 1, "", "", "", "", 0, 0, 0.1f, false, false, 0},
    {"Mouse Y", 1, "", "", "", "", 0, 0, 0.1f, false, false, 1},
    {"Mouse ScrollWheel", 1, "", "", "", "", 0, 0, 0.1f, false, false, 2},
    {"Horizontal", 2, "", "", "", "", 0, 0.19f, 1, false, false, 0},
    {"Vertical", 2, "", "", "", "", 0, 0.19f, 1, false, true, 1},
    {"Fire1", 0, "joystick button 0", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", 0, "joystick button 1", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", 0, "joystick button 2", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", 0, "joystick button 3", "", "", "", 1000, 0.001f, 1000, false, false, 0},
};

// Separate from the main table because Transfer also adds these rows to older saved data.
const DefaultAxis kSubmitCancelAxes[] = {
    {"Submit", 0, "return", "", "joystick button 0", "", 1000, 0.001f, 1000, false, false, 0},
    {"Submit", 0, "enter", "", "space", "", 1000, 0.001f, 1000, false, false, 0},
    {"Cancel", 0, "escape", "", "joystick button 1", "", 1000, 0.001f, 1000, false, false, 0},
};

void AppendAxes(InputManager::Axes& axes, const DefaultAxis* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const DefaultAxis& row = rows[i];
        // The reference holds only until the next emplace_back may move the elements, so each axis
        // is filled in before the loop goes on.
        InputAxis& axis = axes.emplace_back(row.name);
        axis.type = row.type;
        axis.positiveButton = StringToKeyCode(row.positive);
        axis.negativeButton = StringToKeyCode(row.negative);
        axis.altPositiveButton = StringToKeyCode(row.altPositive);
        axis.altNegativeButton = StringToKeyCode(row.altNegative);
        axis.gravity = row.gravity;
        axis.dead = row.dead;
        axis.sensitivity = row.sensitivity;
        axis.snap = row.snap;
        axis.invert = row.invert;
        axis.axis = row.axis;
    }
}

// Guards the name table and the key bit arrays, which are indexed without checks of their own.
bool InRange(int keyCode)
{
    return keyCode >= 0 && keyCode < kKeyCodeCount;
}
} // namespace

// The text belongs to the table, so the pointer is good until CleanupClass.
const char* KeyCodeToString(int keyCode)
{
    if (s_KeyNames == nullptr || !InRange(keyCode))
        return "";
    return s_KeyNames->names[keyCode].c_str();
}

int StringToKeyCode(const char* name)
{
    // 0 means no key, for an empty name as well as for an unknown one.
    if (s_KeyNames == nullptr || name == nullptr || name[0] == '\0')
        return 0;
    const auto found = s_KeyNames->codes.find(std::string_view(name));
    return found != s_KeyNames->codes.end() ? found->second : 0;
}

// Builds both the table's names and the text looked up by GetJoystickButtonKeyCode, so the two
// can't drift apart.
EngineString GetJoystickButtonName(int joystick, int button)
{
    char text[100];
    if (joystick == 0)
        std::snprintf(text, sizeof(text), "joystick button %d", button);
    else
        std::snprintf(text, sizeof(text), "joystick %d button %d", joystick, button);
    return EngineString(text);
}

int GetJoystickButtonKeyCode(int joystick, int button)
{
    // Goes through the name and not the arithmetic: joystick 2, button 3 becomes "joystick 2
    // button 3", which the table maps to 373.
    if (joystick < 0 || joystick > kMaxJoystick || button < 0 || button > kMaxJoystickButton)
        return 0;
    return StringToKeyCode(GetJoystickButtonName(joystick, button).c_str());
}

InputAxis::InputAxis(const char* name) : m_Name(name), m_NameHash(HashString32(name)) {}

// Name and hash must change together, since FindAxis skips an axis on a hash mismatch before
// comparing names.
void InputAxis::SetName(const char* name)
{
    m_Name = name;
    m_NameHash = HashString32(name);
}

void InputAxis::ApplyGravity(float dt)
{
    if (gravity == 0.0f)
        return;
    // The clamp at 0 stops overshoot: with gravity 3 and dt 0.1 the step is 0.3, so a value of 0.2
    // ends at 0 and not at -0.1.
    const float step = gravity * dt;
    if (m_Value > 0.0f)
        m_Value = std::max(0.0f, m_Value - step);
    else if (m_Value < 0.0f)
        m_Value = std::min(0.0f, m_Value + step);
}

void InputAxis::Update(const InputManager& input, float dt)
{
    // An inverted axis stores its value negated between frames. This undoes that, so the smoothing
    // below works in the plain direction; the end of the method negates again.
    if (invert)
        m_Value = -m_Value;

    if (type == kAxisKeyOrMouseButton)
    {
        // GetKey also counts a key pressed and released within this frame, so a quick tap still
        // moves the axis.
        auto held = [&input](int a, int b) { return input.GetKey(a) || input.GetKey(b); };
        const bool positive = held(positiveButton, altPositiveButton);
        const bool negative = held(negativeButton, altNegativeButton);
        m_RawValue = 0.0f;
        // Opposite keys cancel out: raw is 0, and the smoothed value stays where it is, without
        // gravity.
        if (positive && negative)
        {
        }
        else if (positive)
        {
            // With snap, a reversal spends one frame at exactly 0 and grows from the next frame
            // on; the raw value is 1 at once.
            if (snap && m_Value < 0.0f)
                m_Value = 0.0f;
            else
            {
                // With sensitivity 3 and dt 0.1, holding the key gives 0.3, 0.6, 0.9, then 1.2 cut
                // to 1.
                m_Value += dt * sensitivity;
                // While the value is still on the other side, gravity speeds the return: with
                // gravity 3 as well, -0.9 goes to -0.6 and then -0.3 in one frame.
                if (m_Value < 0.0f)
                    m_Value += dt * gravity;
            }
            m_Value = std::min(m_Value, 1.0f);
            m_RawValue = 1.0f;
        }
        else if (negative)
        {
            // The mirror image of the positive case; keep the two in step.
            if (snap && m_Value > 0.0f)
                m_Value = 0.0f;
            else
            {
                m_Value -= dt * sensitivity;
                if (m_Value > 0.0f)
                    m_Value -= dt * gravity;
            }
            m_Value = std::max(m_Value, -1.0f);
            m_RawValue = -1.0f;
        }
        else
            ApplyGravity(dt);
    }
    else if (type == kAxisMouseMovement)
    {
        switch (axis)
        {
        case 0:
            m_RawValue = input.mouseDelta.x;
            break;
        case 1:
            m_RawValue = input.mouseDelta.y;
            break;
        case 3:
            m_RawValue = input.mouseScrollDelta.x;
            break;
        // Vertical scroll serves axis 2, as in the default scroll wheel row, and any number
        // without a case of its own.
        default:
            m_RawValue = input.mouseScrollDelta.y;
            break;
        }
        // Neither scaled by dt nor clamped, as the delta is already one frame's movement: 30 at
        // sensitivity 0.1 gives 3.
        m_Value = m_RawValue * sensitivity;
    }
    else if (type == kAxisJoystick)
    {
        // joystickNumber is a row index; 0, the default, reads the row ProcessInput merges from
        // all the others.
        m_RawValue = input.GetJoystickAxis(joystickNumber, axis);
        const float v = m_RawValue * sensitivity;
        if (v > 1.0f)
            m_Value = 1.0f;
        else if (v < -1.0f)
            m_Value = -1.0f;
        else if (v > -dead && v < dead)
            m_Value = 0.0f;
        else if (v > 0.0f)
            m_Value = (v - dead) / (1.0f - dead);
        else
            m_Value = -((-v - dead) / (1.0f - dead));
    }

    if (invert)
    {
        // The raw value was computed afresh above, so it is negated just here and needs no undoing
        // at the start.
        m_Value = -m_Value;
        m_RawValue = -m_RawValue;
    }
}

template <class TransferFunction> void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.TransferString(m_Name, "m_Name");
    transfer.Align();
    transfer.TransferString(descriptiveName, "descriptiveName");
    transfer.Align();
    transfer.TransferString(descriptiveNegativeName, "descriptiveNegativeName");
    transfer.Align();
    // This order, negative before positive, is the order in which the fields are transferred; the
    // two arrays must stay in step.
    int32_t* const buttons[] = {&negativeButton, &positiveButton, &altNegativeButton, &altPositiveButton};
    const char* const names[] = {"negativeButton", "positiveButton", "altNegativeButton", "altPositiveButton"};
    for (int i = 0; i < 4; ++i)
    {
        // Buttons are stored as key names, not codes. Code 0 has no name, so it is written as ""
        // and reads back as 0.
        EngineString keyName(KeyCodeToString(*buttons[i]));
        transfer.TransferString(keyName, names[i]);
        transfer.Align();
        if constexpr (kIsReadingTransfer<TransferFunction>)
        {
            // A button whose field was not read keeps its current code.
            if (DidReadLastField(transfer))
                *buttons[i] = StringToKeyCode(keyName.c_str());
        }
    }
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity");
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joystickNumber, "joyNum");
    // The transfer writes m_Name directly, past SetName, so the hash is brought up to date here;
    // otherwise lookups by name would miss a loaded axis.
    m_NameHash = HashString32(m_Name.c_str());
}

InputManager::InputManager(MemLabelIdentifier label) : GlobalGameManager(label)
{
    // Needs the key-name table: without it each default button would resolve to 0.
    MakeDefaultAxes();
}

const TypeRecord* InputManager::GetType() const
{
    return &TypeOf::InputManager;
}

void InputManager::InitializeClass()
{
    // A repeated call does nothing, so callers need not know whether the table exists.
    if (s_KeyNames != nullptr)
        return;
    s_KeyNames = VANTO_NEW(KeyNames, kMemManager)();
    FillKeyNames(s_KeyNames->names);
    // The first code of a name wins; every name in the table is unique.
    for (int code = kKeyCodeCount - 1; code > 0; --code)
    {
        // Counting down makes the lowest code the last one written. Code 0 is left out because it
        // is the answer for a name not found.
        if (!s_KeyNames->names[code].empty())
            s_KeyNames->codes[s_KeyNames->names[code]] = code;
    }
}

void InputManager::CleanupClass()
{
    VantoDelete(s_KeyNames, kMemManager);
    // Null again, so lookups fall back to "" and 0 and a later InitializeClass can rebuild the
    // table.
    s_KeyNames = nullptr;
}

void InputManager::Reset()
{
    GlobalGameManager::Reset();
    compositionString.clear();
    MakeDefaultAxes();
}

void InputManager::MakeDefaultAxes()
{
    // AppendAxes only adds, so without this a Reset would double the list.
    m_Axes.clear();
    AppendAxes(m_Axes, kDefaultAxes, std::size(kDefaultAxes));
    AddSubmitCancelAxes();
}

void InputManager::AddSubmitCancelAxes()
{
    AppendAxes(m_Axes, kSubmitCancelAxes, std::size(kSubmitCancelAxes));
}

void InputManager::Set(KeySet& keys, int keyCode, bool value)
{
    // 32 keys to a word: code 373 is bit 21 of word 11, as 11 × 32 + 21 = 373. Callers check the
    // range first.
    const uint32_t bit = 1u << (keyCode & 31);
    if (value)
        keys[keyCode >> 5] |= bit;
    else
        keys[keyCode >> 5] &= ~bit;
}

void InputManager::SetKeyState(int keyCode, bool pressed)
{
    if (!InRange(keyCode))
        return;
    // Read before the held bit is overwritten below, because down and up are recorded only on a
    // change. Repeated reports of a held key therefore give a single GetKeyDown.
    const bool held = IsSet(m_CurrentKeys, keyCode);
    if (pressed && !held)
        Set(m_KeysDown, keyCode, true);
    else if (!pressed && held)
        Set(m_KeysUp, keyCode, true);
    Set(m_CurrentKeys, keyCode, pressed);
}

// The down bit is included so that a key pressed and released between two frames is still seen as
// held once.
bool InputManager::GetKey(int keyCode) const
{
    return InRange(keyCode) && (IsSet(m_CurrentKeys, keyCode) || IsSet(m_KeysDown, keyCode));
}

bool InputManager::GetKeyDown(int keyCode) const
{
    return InRange(keyCode) && IsSet(m_KeysDown, keyCode);
}

bool InputManager::GetKeyUp(int keyCode) const
{
    return InRange(keyCode) && IsSet(m_KeysUp, keyCode);
}

void InputManager::SetJoystickAxis(int row, int axis, float value)
{
    // Values outside the table are dropped. Row 0 can be written, but the next ProcessInput
    // recomputes it.
    if (row >= 0 && row < kJoystickRowCount && axis >= 0 && axis < kJoystickAxisCount)
        m_JoystickAxes[row][axis] = value;
}

float InputManager::GetJoystickAxis(int row, int axis) const
{
    if (row >= 0 && row < kJoystickRowCount && axis >= 0 && axis < kJoystickAxisCount)
        return m_JoystickAxes[row][axis];
    return 0.0f;
}

void InputManager::ProcessInput()
{
    // Row 0 takes, for each axis, the value furthest from 0 over the other rows: 0.3 and -0.8 give
    // -0.8. It is zeroed first, or last frame's peak would stay, and it is done before the axes
    // update, because they read it.
    float* combined = m_JoystickAxes[0];
    std::fill(combined, combined + kJoystickAxisCount, 0.0f);
    for (int row = 1; row < kJoystickRowCount; ++row)
    {
        for (int axis = 0; axis < kJoystickAxisCount; ++axis)
        {
            if (std::fabs(m_JoystickAxes[row][axis]) > std::fabs(combined[axis]))
                combined[axis] = m_JoystickAxes[row][axis];
        }
    }
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager dt is 0: key axes stop ramping, while mouse and joystick axes, which
    // don't use dt, still follow their input.
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

void InputManager::ClearFrameState()
{
    // Has to run after the frame's readers, since it erases the down and up events. Held keys and
    // joystick values persist until they are set again.
    std::fill(std::begin(m_KeysDown), std::end(m_KeysDown), 0u);
    std::fill(std::begin(m_KeysUp), std::end(m_KeysUp), 0u);
    mouseDelta = Vector2f();
    mouseScrollDelta = Vector2f();
    inputString.clear();
}

void InputManager::ResetInputState()
{
    for (InputAxis& axis : m_Axes)
        axis.SetValue(0.0f);
    // Held keys are dropped without an up event, and a release reported later gives none either,
    // as the key no longer counts as held.
    std::fill(std::begin(m_CurrentKeys), std::end(m_CurrentKeys), 0u);
    std::fill(std::begin(m_KeysDown), std::end(m_KeysDown), 0u);
    std::fill(std::begin(m_KeysUp), std::end(m_KeysUp), 0u);
    for (float(&row)[kJoystickAxisCount] : m_JoystickAxes)
        std::fill(std::begin(row), std::end(row), 0.0f);
    mouseDelta = Vector2f();
    mouseScrollDelta = Vector2f();
}

template <class Value> float InputManager::FindAxis(const char* name, Value value) const
{
    const uint32_t hash = HashString32(name);
    float best = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        // The hash rejects most axes cheaply; the name is still compared because two names can
        // share a hash.
        if (axis.GetNameHash() != hash || axis.GetName() != name)
            continue;
        const float candidate = value(axis);
        // Among axes of one name the value furthest from 0 wins, sign kept: 0.4 from keys and -0.7
        // from a stick give -0.7. An unknown name gives 0, just like an axis at rest.
        if (std::fabs(candidate) > std::fabs(best))
            best = candidate;
    }
    return best;
}

float InputManager::GetAxis(const char* name) const
{
    return FindAxis(name, [](const InputAxis& axis) { return axis.GetValue(); });
}

float InputManager::GetAxisRaw(const char* name) const
{
    // Mouse and joystick axes give their processed value even here, with sensitivity and dead zone
    // applied.
    return FindAxis(name, [](const InputAxis& axis)
                    { return axis.type == kAxisKeyOrMouseButton ? axis.GetRawValue() : axis.GetValue(); });
}

template <class Keys> bool InputManager::AnyButtonOf(const char* name, const Keys& keys) const
{
    const uint32_t hash = HashString32(name);
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.type != kAxisKeyOrMouseButton || axis.GetNameHash() != hash || axis.GetName() != name)
            continue;
        // The negative buttons count too: pressing "left" makes GetButtonDown("Horizontal") true.
        for (int button : {axis.positiveButton, axis.negativeButton, axis.altPositiveButton, axis.altNegativeButton})
        {
            if (InRange(button) && IsSet(keys, button))
                return true;
        }
    }
    return false;
}

bool InputManager::GetButtonDown(const char* name) const
{
    return AnyButtonOf(name, m_KeysDown);
}

bool InputManager::GetButtonUp(const char* name) const
{
    return AnyButtonOf(name, m_KeysUp);
}

template <class TransferFunction> void InputManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kInputManagerVersion);
    transfer.TransferSTLStyleArray(m_Axes, "m_Axes");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Data of version 1 gets the Submit and Cancel axes here, after its own list has been
        // read, so they are added behind the stored axes.
        if (transfer.IsVersionAtMost(1))
            AddSubmitCancelAxes();
    }
}

VANTO_IMPLEMENT_TRANSFERS(InputManager);

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerByIndex(ManagerContext::kInputManager));
}

InputManager& GetInputManager()
{
    InputManager* manager = GetInputManagerPtr();
    // Callers must be sure that a manager is set; those that can run without one use
    // GetInputManagerPtr and test for null.
    VANTO_ASSERT(manager != nullptr);
    return *manager;
}

int JoystickNames::GetJoystickIndex(const char* name, bool add)
{
    JoystickNameRecord& record = *s_JoystickNames.Get();
    for (size_t i = 0; i < record.registeredNames.size(); ++i)
    {
        if (record.registeredNames[i].name == name)
        {
            // Refreshed before the platform count is read, since registered names are numbered
            // after the platform's. With two platform names, the first registered one has index 2;
            // the index shifts when that count changes, so don't keep it.
            record.Refresh();
            return static_cast<int>(i + record.platformNames.size());
        }
    }
    if (!add)
        return -1;
    record.registeredNames.push_back(JoystickNameEntry{EngineString(name), 1});
    record.Refresh();
    return static_cast<int>(record.registeredNames.size() - 1 + record.platformNames.size());
}

void JoystickNames::SetFlag(const char* name, int flag)
{
    // A name that was never registered changes nothing.
    for (JoystickNameEntry& entry : s_JoystickNames.Get()->registeredNames)
    {
        if (entry.name == name)
            entry.flag = flag;
    }
}

void SetDefaultCursor(const Object* texture, const Vector2f& hotspot)
{
    // Created even for a null texture, so GetCursorSettings is not null after the first call; the
    // null then leaves the current cursor as it was.
    if (s_CursorSettings == nullptr)
        s_CursorSettings = VANTO_NEW(CursorSettings, kMemManager)();
    if (texture == nullptr)
        return;
    // Keeps the texture's instance ID, not its pointer, so the settings don't depend on the
    // object's address.
    s_CursorSettings->current = CursorState{0, texture->GetInstanceID(), hotspot};
    s_CursorSettings->defaultCursor = s_CursorSettings->current;
    s_CursorSettings->changed = true;
}

const CursorSettings* GetCursorSettings()
{
    return s_CursorSettings;
}

void DestroyCursorSettings()
{
    VantoDelete(s_CursorSettings, kMemManager);
    // Null lets a later SetDefaultCursor allocate new settings instead of using freed ones.
    s_CursorSettings = nullptr;
}

// Ties building and freeing the key-name table to the class's registration callbacks.
VANTO_REGISTER_CLASS_WITH_CALLBACKS(InputManager, InputManager, &InputManager::InitializeClass,
                                    &InputManager::CleanupClass);
