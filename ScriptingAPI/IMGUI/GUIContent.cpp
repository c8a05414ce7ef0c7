/*
 * Builds contents and keeps four shared ones, which are made together on first use. Each New
 * overload allocates a bare object through NewContent and then runs the Construct with the same
 * parameters. The Temp overloads refill a shared object and hand it out, so their result holds
 * only until the next Temp of the same kind or until ClearStaticCache empties it.
 */
#include "ScriptingAPI/IMGUI/GUIContent.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
scriptrt::String* EmptyText()
{
    return scriptrt::StringNew("");
}

// Raises instead of returning null, so the New overloads can call Construct on the result
// unchecked.
GUIContent* NewContent()
{
    auto* made = static_cast<GUIContent*>(scriptrt::ObjectNew(GUIContent::StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a GUI content.");
    return made;
}
} // namespace

GUIContent* GUIContent::s_Text = nullptr;
GUIContent* GUIContent::s_Image = nullptr;
GUIContent* GUIContent::s_TextImage = nullptr;
GUIContent* GUIContent::s_None = nullptr;

GUIContent* GUIContent::New()
{
    GUIContent* made = NewContent();
    made->Construct();
    return made;
}
GUIContent* GUIContent::New(scriptrt::String* text)
{
    GUIContent* made = NewContent();
    made->Construct(text);
    return made;
}
GUIContent* GUIContent::New(scriptrt::String* text, Texture* image, scriptrt::String* tooltip)
{
    GUIContent* made = NewContent();
    made->Construct(text, image, tooltip);
    return made;
}
GUIContent* GUIContent::New(GUIContent* source)
{
    GUIContent* made = NewContent();
    made->Construct(source);
    return made;
}

void GUIContent::Construct()
{
    m_Text = EmptyText();
    m_Tooltip = EmptyText();
}

void GUIContent::Construct(scriptrt::String* text)
{
    Construct(text, nullptr, EmptyText());
}

// The empty texts set first are overwritten by the arguments, so a null text or tooltip passed
// here stays null.
void GUIContent::Construct(scriptrt::String* text, Texture* image, scriptrt::String* tooltip)
{
    Construct();
    m_Text = text;
    m_Image = image;
    m_Tooltip = tooltip;
}

// Copies the pointers only: the new content shares its texts and image with the source.
void GUIContent::Construct(GUIContent* source)
{
    Construct();
    if (source == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    m_Text = source->m_Text;
    m_Image = source->m_Image;
    m_Tooltip = source->m_Tooltip;
}

// The class initialiser's work, on first use.
void GUIContent::EnsureStatics()
{
    // s_None is assigned last, so once it is set the other three exist too. If making one of them
    // raises, s_None is still null and the next call starts over.
    if (s_None != nullptr)
        return;
    s_Text = New();
    s_Image = New();
    s_TextImage = New();
    s_None = New(EmptyText());
}

// Hands every caller the same object, so "no content" can be tested by comparing pointers, as
// GUILayout does. A change made through it would show everywhere.
GUIContent* GUIContent::get_none()
{
    EnsureStatics();
    return s_None;
}

// Two results of this overload are one object: after Temp("A") and then Temp("B"), both pointers
// show "B".
GUIContent* GUIContent::Temp(scriptrt::String* text)
{
    EnsureStatics();
    s_Text->m_Text = text;
    s_Text->m_Tooltip = EmptyText();
    return s_Text;
}

// Uses a different object from the text overload, so one temporary of each kind can be in use at
// once.
GUIContent* GUIContent::Temp(Texture* image)
{
    EnsureStatics();
    s_Image->m_Image = image;
    s_Image->m_Tooltip = EmptyText();
    return s_Image;
}

// Drops the callers' texts and images, so the shared contents no longer refer to them. The text
// goes to null here, not to the empty text.
void GUIContent::ClearStaticCache()
{
    EnsureStatics();
    s_Text->m_Text = nullptr;
    s_Text->m_Tooltip = EmptyText();
    s_Image->m_Image = nullptr;
    s_Image->m_Tooltip = EmptyText();
    s_TextImage->m_Text = nullptr;
    s_TextImage->m_Image = nullptr;
}

SCRIPTRT_CLASS(GUIContent, "VantoEngine.dll", "VantoEngine", "GUIContent", scriptrt::ManagedObject)
{
    using Self = GUIContent;
    c.Sealed();
    c.AddField("m_Text", &Self::m_Text, scriptrt::kFieldPrivate);
    c.AddField("m_Image", &Self::m_Image, scriptrt::kFieldPrivate);
    c.AddField("m_Tooltip", &Self::m_Tooltip, scriptrt::kFieldPrivate);
    c.AddStaticField("s_Text", &Self::s_Text, scriptrt::kFieldPrivate);
    c.AddStaticField("s_Image", &Self::s_Image, scriptrt::kFieldPrivate);
    c.AddStaticField("s_TextImage", &Self::s_TextImage, scriptrt::kFieldPrivate);
    c.AddStaticField("none", &Self::s_None);
    // The four constructors share one name, and the cast picks the overload each line registers.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(scriptrt::String*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(scriptrt::String*, Texture*, scriptrt::String*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(GUIContent*)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::get_text>("get_text");
    c.AddMethod<&Self::set_text>("set_text");
    c.AddMethod<&Self::set_image>("set_image");
    c.AddMethod<&Self::set_tooltip>("set_tooltip");
    c.AddMethod<static_cast<GUIContent* (*)(scriptrt::String*)>(&Self::Temp)>("Temp");
    c.AddMethod<static_cast<GUIContent* (*)(Texture*)>(&Self::Temp)>("Temp");
    c.AddMethod<&Self::ClearStaticCache>("ClearStaticCache");
}
} // namespace VantoEngine
