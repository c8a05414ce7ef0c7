#pragma once

// The argument of a scenario action that a module publishes as a named member: the text that names
// what it acts on (a nation), an ignore flag, an amount read as a float or a whole number, and a
// second text. Reading such a member answers the shared instance of its form; writing a parameter of
// that form to it (an action definition, through NationModule::ApplyModifier) performs the action.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ActionParameter : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ActionParameter)
public:
    enum class Form : int32_t
    {
        Basic = 0,
        Int = 1,
        Float = 2,
        Text = 3,
        TextAndInt = 4,
    };

    Form form = Form::Basic;
    scriptrt::String* keyText = nullptr;
    bool ignore = false;
    int32_t intAmount = 0;
    float floatAmount = 0.0f;
    scriptrt::String* secondText = nullptr;

    // The key text and the second text without white space at either end, as every action reads them.
    scriptrt::String* GetKey() const;
    scriptrt::String* GetSecondText() const;

    // The shared default instance of a form: what a parameter member answers when read.
    static ActionParameter* Shared(Form form);
    // A parameter of the form for the key text, the amount (cut toward zero for the whole-number forms)
    // and the text (the text forms keep it).
    static ActionParameter* New(Form form, scriptrt::String* keyText, float amount, scriptrt::String* text);
    // The object as a parameter, or null when it is none.
    static ActionParameter* Of(scriptrt::ManagedObject* object);
    // The text without white space at either end: the text itself when it has none there, null for null.
    static scriptrt::String* Trimmed(scriptrt::String* text);
};
} // namespace Game
