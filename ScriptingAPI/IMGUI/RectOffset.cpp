/*
 * Wraps a native block of four edge offsets as a managed object, with each read and write
 * forwarded to the engine through a bound internal call. The wrapper either owns its block, made
 * by the Init call, or borrows one that belongs to a style. m_SourceStyle alone decides which:
 * when it is null, finalising releases the block. No edge values are cached on the managed side,
 * so a borrowed wrapper shows the current native numbers.
 */
#include "ScriptingAPI/IMGUI/RectOffset.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// Each call is bound by its full managed signature, parameter types included, so the string must
// match the name the engine registers exactly.
const Binding::InternalCall<void(RectOffset*)> s_RectOffsetInit("VantoEngine.RectOffset::Init()");
const Binding::InternalCall<void(RectOffset*)> s_RectOffsetCleanup("VantoEngine.RectOffset::Cleanup()");
const Binding::InternalCall<int32_t(RectOffset*)> s_RectOffsetGetLeft("VantoEngine.RectOffset::get_left()");
const Binding::InternalCall<void(RectOffset*, int32_t)>
    s_RectOffsetSetLeft("VantoEngine.RectOffset::set_left(System.Int32)");
const Binding::InternalCall<int32_t(RectOffset*)> s_RectOffsetGetRight("VantoEngine.RectOffset::get_right()");
const Binding::InternalCall<void(RectOffset*, int32_t)>
    s_RectOffsetSetRight("VantoEngine.RectOffset::set_right(System.Int32)");
const Binding::InternalCall<int32_t(RectOffset*)> s_RectOffsetGetTop("VantoEngine.RectOffset::get_top()");
const Binding::InternalCall<void(RectOffset*, int32_t)>
    s_RectOffsetSetTop("VantoEngine.RectOffset::set_top(System.Int32)");
const Binding::InternalCall<int32_t(RectOffset*)> s_RectOffsetGetBottom("VantoEngine.RectOffset::get_bottom()");
const Binding::InternalCall<void(RectOffset*, int32_t)>
    s_RectOffsetSetBottom("VantoEngine.RectOffset::set_bottom(System.Int32)");
// The two sums are asked of the engine instead of being added up here.
const Binding::InternalCall<int32_t(RectOffset*)> s_RectOffsetGetHorizontal("VantoEngine.RectOffset::get_horizontal()");
const Binding::InternalCall<int32_t(RectOffset*)> s_RectOffsetGetVertical("VantoEngine.RectOffset::get_vertical()");
} // namespace

RectOffset* RectOffset::New()
{
    auto* made = static_cast<RectOffset*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a rect offset.");
    // ObjectNew only makes the managed object; until Construct has run it has no native block
    // behind it.
    made->Construct();
    return made;
}

// For borrowed blocks. The source style must not be null, or the wrapper would count as the owner
// and release the block when finalised.
RectOffset* RectOffset::New(scriptrt::ManagedObject* sourceStyle, void* source)
{
    auto* made = static_cast<RectOffset*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a rect offset.");
    made->Construct(sourceStyle, source);
    return made;
}

void RectOffset::Construct()
{
    // Init receives the object itself, and m_SourceStyle is left unset, which marks the wrapper as
    // the owner.
    s_RectOffsetInit(this);
}

void RectOffset::Construct(scriptrt::ManagedObject* sourceStyle, void* source)
{
    // No native call is made, since the block exists already and stays the property of the style.
    m_SourceStyle = sourceStyle;
    m_Ptr = source;
}

// A failed clean-up still lets the root finaliser run, and is then raised again.
void RectOffset::Finalize()
{
    try
    {
        // A borrowed block is skipped, because the style it lies in is responsible for it.
        if (m_SourceStyle == nullptr)
            s_RectOffsetCleanup(this);
    }
    catch (...)
    {
        // The root finaliser is called once on either path: here before the exception goes on, or
        // below after a normal clean-up.
        ManagedObject::Finalize();
        throw;
    }
    ManagedObject::Finalize();
}

int32_t RectOffset::get_left()
{
    return s_RectOffsetGetLeft(this);
}
void RectOffset::set_left(int32_t value)
{
    s_RectOffsetSetLeft(this, value);
}
int32_t RectOffset::get_right()
{
    return s_RectOffsetGetRight(this);
}
void RectOffset::set_right(int32_t value)
{
    s_RectOffsetSetRight(this, value);
}
int32_t RectOffset::get_top()
{
    return s_RectOffsetGetTop(this);
}
void RectOffset::set_top(int32_t value)
{
    s_RectOffsetSetTop(this, value);
}
int32_t RectOffset::get_bottom()
{
    return s_RectOffsetGetBottom(this);
}
void RectOffset::set_bottom(int32_t value)
{
    s_RectOffsetSetBottom(this, value);
}
int32_t RectOffset::get_horizontal()
{
    return s_RectOffsetGetHorizontal(this);
}
int32_t RectOffset::get_vertical()
{
    return s_RectOffsetGetVertical(this);
}

scriptrt::String* RectOffset::ToString()
{
    ObjectArray* args = scriptrt::NewArray<scriptrt::ManagedObject*>(4);
    if (args == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory formatting a rect offset.");
    // The order left, right, top, bottom has to match the placeholders {0} to {3}. Offsets 1, 2, 3
    // and 4 give "RectOffset (l:1 r:2 t:3 b:4)".
    const int32_t values[] = {get_left(), get_right(), get_top(), get_bottom()};
    for (int i = 0; i < 4; ++i)
        (*args)[static_cast<size_t>(i)] = scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &values[i]);
    return TextFormatting::Format(scriptrt::StringNew("RectOffset (l:{0} r:{1} t:{2} b:{3})"), args);
}

SCRIPTRT_CLASS(RectOffset, "VantoEngine.dll", "VantoEngine", "RectOffset", scriptrt::ManagedObject)
{
    using Self = RectOffset;
    c.Sealed();
    c.Finalizer();
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    c.AddField("m_SourceStyle", &Self::m_SourceStyle, scriptrt::kFieldPrivate);
    // The cast chooses the parameterless overload of Construct; the borrowing one is not
    // registered as a constructor.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::get_left>("get_left");
    c.AddMethod<&Self::set_left>("set_left");
    c.AddMethod<&Self::get_right>("get_right");
    c.AddMethod<&Self::set_right>("set_right");
    c.AddMethod<&Self::get_top>("get_top");
    c.AddMethod<&Self::set_top>("set_top");
    c.AddMethod<&Self::get_bottom>("get_bottom");
    c.AddMethod<&Self::set_bottom>("set_bottom");
    c.AddMethod<&Self::get_horizontal>("get_horizontal");
    c.AddMethod<&Self::get_vertical>("get_vertical");
    c.AddMethod<&Self::ToString>("ToString");
}
} // namespace VantoEngine
