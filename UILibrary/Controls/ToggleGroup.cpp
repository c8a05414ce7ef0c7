/*
 * Keeps the list of joined toggles and turns the others off when one goes on. The work is
 * re-entrant: TurnOthersOff calls each member's Set, which comes back to HasAnyOn and then runs
 * listeners that may change the list during the walk. TurnAllOff uses the same walk with the
 * switch-off rule lifted.
 */
#include "UILibrary/Controls/ToggleGroup.h"

#include <string>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void ToggleGroup::Construct()
{
    m_AllowSwitchOff = false;
    if (m_Toggles == nullptr)
        m_Toggles = scriptrt::List<Toggle*>::New();
}

int32_t ToggleGroup::IndexOf(Toggle* toggle)
{
    // Compares plain pointers rather than using the engine's equality, so a destroyed toggle can
    // still be found and removed.
    for (int32_t i = 0; i < m_Toggles->Count(); ++i)
        if ((*m_Toggles)[i] == toggle)
            return i;
    return -1;
}

void ToggleGroup::AddMember(Toggle* toggle)
{
    // None is no member: every walk of the list calls its members.
    if (IsAlive(toggle) && IndexOf(toggle) < 0)
        m_Toggles->Add(toggle);
}

void ToggleGroup::RemoveMember(Toggle* toggle)
{
    // A toggle that is not in the list is ignored, so leaving twice does no harm.
    if (const int32_t index = IndexOf(toggle); index >= 0)
        m_Toggles->RemoveAt(index);
}

void ToggleGroup::CheckMember(Toggle* toggle)
{
    if (toggle != nullptr && IndexOf(toggle) >= 0)
        return;
    // ToString cannot be called on a null toggle, so the text for it is given here.
    const std::string toggleText = toggle == nullptr ? "null" : scriptrt::StringToUTF8(toggle->ToString());
    scriptrt::RaiseCoreException("ArgumentException", "Toggle %s is not part of ToggleGroup %s", toggleText.c_str(),
                                 scriptrt::StringToUTF8(ToString()).c_str());
}

void ToggleGroup::TurnOthersOff(Toggle* toggle)
{
    // Checked before the walk, so a toggle from outside raises the error while every member keeps
    // its value.
    CheckMember(toggle);
    TurnMembersOff(toggle);
}

void ToggleGroup::TurnMembersOff(Toggle* except)
{
    // Listeners may add or remove members while this runs. One that takes members out shifts the rest
    // down under the walk, so it starts again: members already off fire nothing a second time.
    for (int32_t i = 0; i < m_Toggles->Count(); ++i)
    {
        Toggle* member = (*m_Toggles)[i];
        // With except null, as TurnAllOff passes it, this skips just the members that the engine
        // counts as null.
        if (Object::op_Equality(member, except))
            continue;
        member->Set(false, true);
        // If A, B and C are listed and A's listener removes A, B moves into slot 0 and would be
        // passed over. Setting i to -1 makes the loop's increment restart at 0.
        if (i >= m_Toggles->Count() || (*m_Toggles)[i] != member)
            i = -1;
    }
}

bool ToggleGroup::HasAnyOn()
{
    for (int32_t i = 0; i < m_Toggles->Count(); ++i)
        if ((*m_Toggles)[i]->get_isOn())
            return Object::op_Inequality((*m_Toggles)[i], nullptr);
    return false;
}

scriptrt::Enumerator ToggleGroup::MembersOn(ToggleGroup* group)
{
    // Runs as the caller walks the sequence, so a toggle turned on after the call but before its
    // turn is still included.
    for (int32_t i = 0; i < group->m_Toggles->Count(); ++i)
        if ((*group->m_Toggles)[i]->get_isOn())
            co_yield (*group->m_Toggles)[i];
}

void ToggleGroup::TurnAllOff()
{
    const bool allowed = m_AllowSwitchOff;
    // Without this, the last member on would find no other one on and turn itself back on in Set.
    // The setting is put back afterwards.
    m_AllowSwitchOff = true;
    TurnMembersOff(nullptr);
    m_AllowSwitchOff = allowed;
}

SCRIPTRT_CLASS(ToggleGroup, kUIAssembly, kUINamespace, "ToggleGroup", WidgetBehaviour)
{
    using Self = ToggleGroup;
    using scriptrt::kFieldPrivate;
    c.Sealed();
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Toggle Group"), 32); });
    MarkSerialized(c.AddField("m_AllowSwitchOff", &Self::m_AllowSwitchOff, kFieldPrivate));
    // Not saved, because enabled toggles add themselves again.
    c.AddField("m_Toggles", &Self::m_Toggles, scriptrt::kFieldPrivateNotSerialized);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_allowSwitchOff>("get_allowSwitchOff");
    c.AddMethod<&Self::set_allowSwitchOff>("set_allowSwitchOff");
    c.AddMethod<&Self::AddMember>("AddMember");
    c.AddMethod<&Self::RemoveMember>("RemoveMember");
    c.AddMethod<&Self::CheckMember>("CheckMember");
    c.AddMethod<&Self::TurnOthersOff>("TurnOthersOff");
    c.AddMethod<&Self::HasAnyOn>("HasAnyOn");
    c.AddMethod<&Self::OnMembers>("OnMembers");
    c.AddMethod<&Self::TurnAllOff>("TurnAllOff");
}
} // namespace VantoEngine::UI
