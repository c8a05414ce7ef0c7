#pragma once

// The designer's condition list that must hold before a nation uses war actions in a war: a flat
// sequence of tokens forming a bracketed and/or expression over four facts of the nation and the war
// (membership of the defender's bloc, days since its last war action, the value of its kind-5 module,
// the war balance from its side). Each token carries a display text and a state object that screens
// observe while the list is evaluated. Evaluation runs on the main thread; only the subscription to a
// token's result-changed event is safe against concurrent subscribers.

#include <atomic>
#include <cstdint>
#include <string>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ConditionToken;
class Nation;
class TextTable;
class War;

class ConditionTokenState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ConditionTokenState)
public:
    using ResultHandler = CallbackList<bool>::Function;

    static ConditionTokenState* New();

    // Subscriptions from several threads are all kept.
    void AddResultChanged(scriptrt::ManagedObject* listener, ResultHandler handler);
    bool RemoveResultChanged(scriptrt::ManagedObject* listener, ResultHandler handler);
    // Raises the result-changed event when the result differs from the stored one.
    void SetResult(bool value);
    bool GetResult() const { return result; }
    bool HasChildren() const { return !children.empty(); }
    scriptrt::String* GetDisplayText() const { return displayText; }
    void SetDisplayText(scriptrt::String* value) { displayText = value; }
    bool GetScreenFlag() const { return screenFlag; }
    void SetScreenFlag(bool value) { screenFlag = value; }
    // The tokens directly inside this bracket, filled during evaluation.
    GameList<ConditionToken*>& GetChildren() { return children; }

private:
    void Lock();
    void Unlock() { subscribing.store(false, std::memory_order_release); }

    CallbackList<bool> resultChanged;
    std::atomic<bool> subscribing{false};
    bool result = false;
    scriptrt::String* displayText = nullptr;
    bool screenFlag = false;
    GameList<ConditionToken*> children;
};

class ConditionToken : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ConditionToken)
public:
    enum Kind : int32_t
    {
        kOpen = 0,
        kClose = 1,
        kInDefenderBloc = 2,
        kDaysSinceLastAction = 3,
        kKind5Value = 4,
        kWarBalance = 5,
    };
    enum Connector : int32_t
    {
        kAnd = 0,
        kOr = 1,
    };

    // A fresh state either way; the copy takes kind, operator, value, expected and connector.
    static ConditionToken* New();
    static ConditionToken* New(int32_t kind, int32_t op, float value, bool expected, int32_t connector);
    static ConditionToken* Copy(const ConditionToken& source);

    bool IsBoolKind() const { return kind == kInDefenderBloc; }
    bool IsBracket() const { return kind < kInDefenderBloc; }
    bool IsOpen() const { return kind == kOpen; }
    bool IsClose() const { return kind == kClose; }
    int32_t GetKind() const { return kind; }
    int32_t GetOperator() const { return op; }
    float GetValue() const { return value; }
    bool GetExpected() const { return expected; }
    int32_t GetConnector() const { return connector; }
    ConditionTokenState* GetState();

    // Brackets are true and kinds above 5 false; see the kinds above for the leaves.
    bool Evaluate(Nation* nation, War* war) const;
    // x OP y with x on the left: 0 =, 1 !=, 2 >, 3 >=, 4 <, 5 <=; any other operator false.
    static bool Compare(float x, int32_t op, float y);

    // Designer data.
    int32_t kind = 0;
    int32_t op = 0;
    float value = 0.0f;
    bool expected = false;
    int32_t connector = kAnd;

private:
    ConditionTokenState* state = nullptr;
};

// The keys and formats the token texts are made of. Every key defaults to a fixed text; the text
// table is fetched on first need.
class ConditionTexts : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ConditionTexts)
public:
    static ConditionTexts* New();

    scriptrt::String* FormatCondition(const ConditionToken& token);
    scriptrt::String* SubjectText(const ConditionToken& token);
    scriptrt::String* OperatorText(const ConditionToken& token);
    scriptrt::String* ValueText(const ConditionToken& token);
    scriptrt::String* ConnectorText(const ConditionToken& token);

    // Designer data: subjects of kinds 4, 5, 2 and 3; the kind-2 words for operators 0 and 1; the
    // words for operators 0 to 5 of the value kinds; the connector words; the two formats ({0}, {1},
    // {2}: subject, operator word, value; {0}, {1}: operator word, subject).
    scriptrt::String* kind4SubjectKey = nullptr;
    scriptrt::String* kind5SubjectKey = nullptr;
    scriptrt::String* kind2SubjectKey = nullptr;
    scriptrt::String* kind3SubjectKey = nullptr;
    scriptrt::String* isWordKey = nullptr;
    scriptrt::String* isNotWordKey = nullptr;
    scriptrt::List<scriptrt::String*>* operatorWordKeys = nullptr;
    scriptrt::String* andWordKey = nullptr;
    scriptrt::String* orWordKey = nullptr;
    scriptrt::String* valueFormat = nullptr;
    scriptrt::String* boolFormat = nullptr;

private:
    scriptrt::String* Text(scriptrt::String* key);

    TextTable* table = nullptr;
};

class ConditionList : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ConditionList)
public:
    static ConditionList* New(int32_t category);
    // The definition's category and a copy of every token in order, each copy's display text made by
    // the texts (when given).
    static ConditionList* Copy(const ConditionList& definition, ConditionTexts* texts);

    // Empty, or not starting with an open bracket: true without evaluating anything. Otherwise the
    // last closed bracket's result (false when none closed); a close bracket or a leaf met outside
    // every bracket is skipped.
    bool Evaluate(Nation* nation, War* war);
    // A problem of the token sequence (close without open, open left unclosed), or empty.
    std::string CheckBrackets() const;

    // The token walk the evaluation and the condition screens share: tokens in order over a stack of
    // open brackets. An open is visited and pushed, a close visited and popped, any other token visited
    // as a leaf of the innermost bracket; a null token, and a close or leaf met with no bracket open,
    // are skipped. Each visit gets the token, its index and the innermost open bracket (none for a
    // top-level open). The stack is the caller's, so a walk may run while another is under way.
    template <class Open, class Leaf, class Close>
    void Walk(GameList<ConditionToken*>& stack, Open&& open, Leaf&& leaf, Close&& close) const
    {
        stack.clear();
        for (int32_t i = 0; tokens != nullptr && i < tokens->Count(); ++i)
        {
            ConditionToken* token = (*tokens)[i];
            if (token == nullptr)
                continue;
            ConditionToken* top = stack.empty() ? nullptr : stack.back();
            if (token->IsOpen())
            {
                open(token, i, top);
                stack.push_back(token);
            }
            else if (top == nullptr)
            {
                continue;
            }
            else if (token->IsClose())
            {
                close(token, i, top);
                stack.pop_back();
            }
            else
            {
                leaf(token, i, top);
            }
        }
        stack.clear();
    }

    int32_t category = 0;
    scriptrt::List<ConditionToken*>* tokens = nullptr;

private:
    static void Combine(ConditionToken& bracket);
    GameList<ConditionToken*> openBrackets; // the walk's stack, kept to spare allocations
};
} // namespace Game
