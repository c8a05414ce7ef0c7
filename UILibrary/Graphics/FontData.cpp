/*
 * Creates the record of a text's font settings, repairs its sizes after loading and registers it
 * with the script runtime. New gives a blank record, CreateDefault fills one in on top of that,
 * and OnAfterDeserialize brings loaded sizes into an order the best fit can use.
 */
#include "UILibrary/Graphics/FontData.h"

#include <algorithm>

#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Older data stored these fields under their own names, without the member prefix.
constexpr char kFontDataFormerFont[] = "font";
constexpr char kFontDataFormerFontSize[] = "fontSize";
constexpr char kFontDataFormerFontStyle[] = "fontStyle";
constexpr char kFontDataFormerAlignment[] = "alignment";
constexpr char kFontDataFormerRichText[] = "richText";
} // namespace

FontData* FontData::New()
{
    auto* data = static_cast<FontData*>(scriptrt::ObjectNew(StaticClass()));
    if (data == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a text's font data.");
    return data;
}

FontData* FontData::CreateDefault()
{
    FontData* data = New();
    // Fields not assigned here (font, style, align by geometry and both overflow modes) keep the
    // zero values that New leaves.
    data->m_FontSize = 14;
    data->m_BestFit = false;
    data->m_MinSize = 10;
    data->m_MaxSize = 40;
    data->m_Alignment = TextAnchor::UpperLeft;
    data->m_RichText = true;
    data->m_LineSpacing = 1.0f;
    return data;
}

void FontData::OnAfterDeserialize()
{
    // The order matters: std::clamp needs a lower bound no greater than the upper one, and the
    // size is a bound in the next two lines. A loaded size of 500 with best fit 20 to 100 becomes
    // 300 with 20 to 300; size 14 with a minimum of 20 and a maximum of 8 becomes 14 with 14 to
    // 14.
    m_FontSize = std::clamp(m_FontSize, 0, kFontDataMaxSize);
    m_MinSize = std::clamp(m_MinSize, 0, m_FontSize);
    m_MaxSize = std::clamp(m_MaxSize, m_FontSize, kFontDataMaxSize);
}

SCRIPTRT_CLASS(FontData, kUIAssembly, kUINamespace, "FontData", scriptrt::ManagedObject)
{
    using Self = FontData;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Sealed();
    c.Serializable();
    c.Interface(ISerializationCallbackReceiver::StaticClass());
    // The former name is a template argument, which can be a named array with static storage but
    // not a string literal. Fields marked without one have no older name to look for.
    MarkSerialized<kFontDataFormerFont>(c.AddField("m_Font", &Self::m_Font, kFieldPrivate));
    MarkSerialized<kFontDataFormerFontSize>(c.AddField("m_FontSize", &Self::m_FontSize, kFieldPrivate));
    MarkSerialized<kFontDataFormerFontStyle>(c.AddField("m_FontStyle", &Self::m_FontStyle, kFieldPrivate));
    MarkSerialized(c.AddField("m_BestFit", &Self::m_BestFit, kFieldPrivate));
    MarkSerialized(c.AddField("m_MinSize", &Self::m_MinSize, kFieldPrivate));
    MarkSerialized(c.AddField("m_MaxSize", &Self::m_MaxSize, kFieldPrivate));
    MarkSerialized<kFontDataFormerAlignment>(c.AddField("m_Alignment", &Self::m_Alignment, kFieldPrivate));
    MarkSerialized(c.AddField("m_AlignByGeometry", &Self::m_AlignByGeometry, kFieldPrivate));
    MarkSerialized<kFontDataFormerRichText>(c.AddField("m_RichText", &Self::m_RichText, kFieldPrivate));
    MarkSerialized(c.AddField("m_HorizontalOverflow", &Self::m_HorizontalOverflow, kFieldPrivate));
    MarkSerialized(c.AddField("m_VerticalOverflow", &Self::m_VerticalOverflow, kFieldPrivate));
    MarkSerialized(c.AddField("m_LineSpacing", &Self::m_LineSpacing, kFieldPrivate));

    c.AddMethod<&Self::CreateDefault>("CreateDefault");
    // The text class can register the same accessor names through this template, so the list is
    // kept in one place.
    AddFontDataAccessors<Self>(c);
    c.AddMethod<&Self::OnBeforeSerialize>("OnBeforeSerialize", kVirtual);
    c.AddMethod<&Self::OnAfterDeserialize>("OnAfterDeserialize", kVirtual);
}
} // namespace VantoEngine::UI
