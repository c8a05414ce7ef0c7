/*
 * Builds the API's exceptions in two steps, as a script's own constructor call would: allocate the
 * managed object, then run a constructor on it. The shorter constructors pass on to the
 * two-argument one, which alone fills the fields, so the error code is set whichever way the
 * exception is made.
 */
#include "ScriptingAPI/Core/VantoException.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
VantoException* VantoExceptionAllocate()
{
    auto* made = static_cast<VantoException*>(scriptrt::ObjectNew(VantoException::StaticClass()));
    // Raises instead of returning null, so the New overloads can construct the result without a
    // check of their own.
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an exception.");
    return made;
}
} // namespace

VantoException* VantoException::New()
{
    VantoException* made = VantoExceptionAllocate();
    made->Construct();
    return made;
}

VantoException* VantoException::New(scriptrt::String* text)
{
    VantoException* made = VantoExceptionAllocate();
    made->Construct(text);
    return made;
}

VantoException* VantoException::New(scriptrt::String* text, scriptrt::Exception* inner)
{
    VantoException* made = VantoExceptionAllocate();
    made->Construct(text, inner);
    return made;
}

void VantoException::Construct()
{
    Construct(scriptrt::StringNew(kVantoExceptionDefaultMessage), nullptr);
}

void VantoException::Construct(scriptrt::String* text)
{
    Construct(text, nullptr);
}

void VantoException::Construct(scriptrt::String* text, scriptrt::Exception* inner)
{
    // Stored as given: a null text stays null, and the default message is used only by the
    // constructor without arguments.
    message = text;
    innerException = inner;
    hResult = kHResult;
}

SCRIPTRT_CLASS(VantoException, "VantoEngine.dll", "VantoEngine", "VantoException", scriptrt::Exception)
{
    c.Sealed().Serializable();
    // All three overloads share the constructor name, so the casts pick which one each line
    // registers.
    c.AddMethod<static_cast<void (VantoException::*)()>(&VantoException::Construct)>(".ctor");
    c.AddMethod<static_cast<void (VantoException::*)(scriptrt::String*)>(&VantoException::Construct)>(".ctor");
    c.AddMethod<static_cast<void (VantoException::*)(scriptrt::String*, scriptrt::Exception*)>(
        &VantoException::Construct)>(".ctor");
}
} // namespace VantoEngine
