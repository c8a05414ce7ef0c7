/*
 * Allocates options and option lists through the script runtime and describes both classes to it.
 * Creation takes two steps, ObjectNew and then Construct, and the same Construct functions are
 * registered as the script constructors, so both ways of making an object set the same fields.
 */
#include "UILibrary/Controls/DropdownOption.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
DropdownOption* DropdownOption::New(scriptrt::String* text, Sprite* image)
{
    auto* option = static_cast<DropdownOption*>(scriptrt::ObjectNew(StaticClass()));
    // A failed allocation becomes a script exception here, before Construct would write through
    // the null pointer.
    if (option == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a dropdown option.");
    option->Construct(text, image);
    return option;
}

DropdownOptionList* DropdownOptionList::New()
{
    auto* list = static_cast<DropdownOptionList*>(scriptrt::ObjectNew(StaticClass()));
    if (list == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a dropdown's option list.");
    // Gives the new object its empty inner list. Without this call get_options would return null,
    // and the dropdown's own get_options passes that result straight on.
    list->Construct();
    return list;
}

SCRIPTRT_CLASS(DropdownOption, kUIAssembly, kUINamespace, "DropdownOption", scriptrt::ManagedObject)
{
    using Self = DropdownOption;
    using scriptrt::kFieldPrivate;
    c.Serializable();
    MarkSerialized(c.AddField("m_Text", &Self::m_Text, kFieldPrivate));
    MarkSerialized(c.AddField("m_Image", &Self::m_Image, kFieldPrivate));
    // Construct has four overloads, so each cast picks one by its signature; all four share the
    // name .ctor and differ in their parameters.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(scriptrt::String*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(Sprite*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(scriptrt::String*, Sprite*)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::get_text>("get_text");
    c.AddMethod<&Self::set_text>("set_text");
    c.AddMethod<&Self::get_image>("get_image");
    c.AddMethod<&Self::set_image>("set_image");
}

SCRIPTRT_CLASS(DropdownOptionList, kUIAssembly, kUINamespace, "DropdownOptionList", scriptrt::ManagedObject)
{
    using Self = DropdownOptionList;
    c.Serializable();
    MarkSerialized(c.AddField("m_Options", &Self::m_Options, scriptrt::kFieldPrivate));
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_options>("get_options");
    c.AddMethod<&Self::set_options>("set_options");
}
} // namespace VantoEngine::UI
