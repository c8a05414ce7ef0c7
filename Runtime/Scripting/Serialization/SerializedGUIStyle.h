#pragma once

// The native records behind the immediate-mode GUI's managed RectOffset and GUIStyle, with their stored
// layouts. Managed-field serialization reads and writes them through the managed wrappers; the GUI module's
// GUIStyle adds its drawing and measuring to the same record, so a stored skin and a drawn style are one
// object.

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

// Rectangle margins ("RectOffset", four "int").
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

// One look of a style: the background texture (0 for none) and the text colour.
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

// A style, with the defaults of a new one. The stored order differs from the field order; `clipOffset` is
// not stored.
struct SerializedGUIStyle
{
    static constexpr int kStateCount = 8;
    static constexpr int kRectOffsetCount = 4;

    EngineString m_Name;
    // The eight looks, in the order the managed side numbers them (0 to 7).
    SerializedGUIStyleState m_Normal, m_Hover, m_Active, m_Focused;
    SerializedGUIStyleState m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
    // The four offsets, numbered 0 to 3 in this order.
    SerializedRectOffset m_Border, m_Margin, m_Padding, m_Overflow;
    SerializedStyleReference<true> m_Font;
    int32_t m_Alignment = 0; // anchor 0 to 8: rows upper, middle, lower of columns left, centre, right
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = 0;  // 0 overflow, otherwise clip
    int32_t m_ImagePosition = 0; // 0 image left of text, 1 image above text, 2 image only, 3 text only
    Vector2f m_ContentOffset{0, 0};
    Vector2f clipOffset{0, 0}; // extra offset when clipping
    float m_FixedWidth = 0;    // 0: not fixed
    float m_FixedHeight = 0;
    int32_t m_FontSize = 0; // 0: the font's own size
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

    // Index 0 to 7; the caller checks it.
    SerializedGUIStyleState& GetState(int index);
    const SerializedGUIStyleState& GetState(int index) const
    {
        return const_cast<SerializedGUIStyle*>(this)->GetState(index);
    }
    // Index 0 to 3 (border, margin, padding, overflow); the caller checks it.
    SerializedRectOffset& GetRectOffset(int index);

    static const char* GetTypeString() { return "GUIStyle"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kStateNames[kStateCount] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                             "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
        transfer.TransferString(m_Name, "m_Name", 1);
        transfer.Align();
        for (int i = 0; i < kStateCount; ++i)
            transfer.Transfer(GetState(i), kStateNames[i]);
        transfer.Transfer(m_Border, "m_Border");
        transfer.Transfer(m_Margin, "m_Margin");
        transfer.Transfer(m_Padding, "m_Padding");
        transfer.Transfer(m_Overflow, "m_Overflow");
        m_Font.TransferAs(transfer, "m_Font");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_Alignment, "m_Alignment");
        transfer.Transfer(m_WordWrap, "m_WordWrap");
        transfer.Transfer(m_RichText, "m_RichText");
        transfer.Align();
        transfer.Transfer(m_TextClipping, "m_TextClipping");
        transfer.Transfer(m_ImagePosition, "m_ImagePosition");
        transfer.Transfer(m_ContentOffset, "m_ContentOffset");
        transfer.Transfer(m_FixedWidth, "m_FixedWidth");
        transfer.Transfer(m_FixedHeight, "m_FixedHeight");
        transfer.Transfer(m_StretchWidth, "m_StretchWidth");
        transfer.Transfer(m_StretchHeight, "m_StretchHeight");
        transfer.Align();
    }
};

inline SerializedGUIStyleState& SerializedGUIStyle::GetState(int index)
{
    static constexpr SerializedGUIStyleState SerializedGUIStyle::*kStates[kStateCount] = {
        &SerializedGUIStyle::m_Normal,   &SerializedGUIStyle::m_Hover,    &SerializedGUIStyle::m_Active,
        &SerializedGUIStyle::m_Focused,  &SerializedGUIStyle::m_OnNormal, &SerializedGUIStyle::m_OnHover,
        &SerializedGUIStyle::m_OnActive, &SerializedGUIStyle::m_OnFocused};
    return this->*kStates[index];
}

inline SerializedRectOffset& SerializedGUIStyle::GetRectOffset(int index)
{
    static constexpr SerializedRectOffset SerializedGUIStyle::*kRectOffsets[kRectOffsetCount] = {
        &SerializedGUIStyle::m_Border, &SerializedGUIStyle::m_Margin, &SerializedGUIStyle::m_Padding,
        &SerializedGUIStyle::m_Overflow};
    return this->*kRectOffsets[index];
}
