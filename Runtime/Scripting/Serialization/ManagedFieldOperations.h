#pragma once

// The operations of managed field kinds, one set per transfer kind, and the native values that the
// pointer-wrapper classes keep behind their managed objects.

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

struct TransferKindOperations;

// The built-in kinds by their low key byte (1, 2, 3, 5, 6, 7); null for others.
const TransferKindOperations* GetBuiltInTransferKindOperations(uint16_t kind);

// Rectangle margins of the immediate-mode GUI, as stored ("RectOffset", four "int"). The managed
// RectOffset wraps one until the GUI module brings its own.
struct SerializedRectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    static const char* GetTypeString() { return "RectOffset"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};

// A reference inside a GUI style: "PPtr<Texture2D>" or "PPtr<Font>" in the binary kinds,
// {"instanceID": identifier} in JSON.
template <bool kFont> struct SerializedStyleReference
{
    int32_t instanceID = 0;

    static const char* GetTypeString() { return kFont ? "PPtr<Font>" : "PPtr<Texture2D>"; }
    int32_t GetInstanceID() const { return instanceID; }
    void SetInstanceID(int32_t value) { instanceID = value; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        PPtrDetail::TransferInstanceID(instanceID, transfer);
    }
    template <typename TransferFunction> void TransferAs(TransferFunction& transfer, const char* name)
    {
        if constexpr (requires { transfer.TransferInstanceIDReference(*this, name); })
            transfer.TransferInstanceIDReference(*this, name);
        else
            transfer.Transfer(*this, name);
    }
};

struct SerializedGUIStyleState
{
    SerializedStyleReference<false> background;
    ColorRGBAf textColor{0, 0, 0, 1};

    static const char* GetTypeString() { return "GUIStyleState"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        background.TransferAs(transfer, "m_Background");
        transfer.Transfer(textColor, "m_TextColor");
    }
};

// The stored layout of an immediate-mode GUI style. The managed GUIStyle wraps one until the GUI module
// brings its own.
struct SerializedGUIStyle
{
    EngineString name;
    SerializedGUIStyleState states[8];
    SerializedRectOffset border, margin, padding, overflow;
    SerializedStyleReference<true> font;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    int32_t textClipping = 0;
    int32_t imagePosition = 0;
    Vector2f contentOffset{0, 0};
    float fixedWidth = 0;
    float fixedHeight = 0;
    bool stretchWidth = true;
    bool stretchHeight = false;

    static const char* GetTypeString() { return "GUIStyle"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kStateNames[8] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                   "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
        transfer.TransferString(name, "m_Name", 1);
        transfer.Align();
        for (int i = 0; i < 8; ++i)
            transfer.Transfer(states[i], kStateNames[i]);
        transfer.Transfer(border, "m_Border");
        transfer.Transfer(margin, "m_Margin");
        transfer.Transfer(padding, "m_Padding");
        transfer.Transfer(overflow, "m_Overflow");
        font.TransferAs(transfer, "m_Font");
        transfer.Transfer(fontSize, "m_FontSize");
        transfer.Transfer(fontStyle, "m_FontStyle");
        transfer.Transfer(alignment, "m_Alignment");
        transfer.Transfer(wordWrap, "m_WordWrap");
        transfer.Transfer(richText, "m_RichText");
        transfer.Align();
        transfer.Transfer(textClipping, "m_TextClipping");
        transfer.Transfer(imagePosition, "m_ImagePosition");
        transfer.Transfer(contentOffset, "m_ContentOffset");
        transfer.Transfer(fixedWidth, "m_FixedWidth");
        transfer.Transfer(fixedHeight, "m_FixedHeight");
        transfer.Transfer(stretchWidth, "m_StretchWidth");
        transfer.Transfer(stretchHeight, "m_StretchHeight");
        transfer.Align();
    }
};

// Managed wrapper objects (AnimationCurve, Gradient, RectOffset, GUIStyle) keep their native value's address in
// the first field after the header; null when the wrapper has none.
constexpr int32_t kManagedPointerWrapperOffset = 16;
template <typename Native> Native* GetWrappedNative(ScriptingObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    return *reinterpret_cast<Native**>(reinterpret_cast<uint8_t*>(wrapper) + kManagedPointerWrapperOffset);
}
