/*
 * Evaluates a flat, bracketed and/or token sequence for one nation and war, and builds the wording
 * that screens show for it. ConditionList::Evaluate walks the tokens once: an opening bracket
 * empties its child list, a leaf stores its own result in its state, and a closing bracket makes
 * Combine fold the children into the opening token's state. Results therefore travel through the
 * token states, and storing a changed one raises the event that observers subscribe to.
 * ConditionList::Copy gives a list its own tokens and states, so evaluating the copy leaves the
 * definition's results alone. ConditionTexts turns kinds, operators and connectors into text
 * through keys.
 */
#include "Game/Diplomacy/Wars/Actions/ConditionList.h"

#include <cstdio>
#include <thread>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/Actions/WarActionFacts.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Nations/Nation.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Applies the connector of the right-hand token. A connector other than and/or gives false
// whatever the two operands are.
bool ConditionJoin(int32_t connector, bool left, bool right)
{
    switch (connector)
    {
    case ConditionToken::kAnd:
        return left && right;
    case ConditionToken::kOr:
        return left || right;
    default:
        return false;
    }
}

// Prints up to six significant digits without trailing zeros: 5.0 becomes "5" and 2.5 stays "2.5",
// while 1234567 becomes "1.23457e+06". The longest %g output fits easily in the 32 bytes.
std::string ConditionNumberText(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}
} // namespace

// ---- ConditionTokenState ----

ConditionTokenState* ConditionTokenState::New()
{
    auto* state = static_cast<ConditionTokenState*>(scriptrt::ObjectNew(StaticClass()));
    state->displayText = scriptrt::StringNew("");
    return state;
}

// A spin lock around the subscriber list. It is not reentrant: a thread that calls Lock again
// while holding it spins forever, so nothing that may subscribe can run between Lock and Unlock.
// The acquire here pairs with the release in Unlock, which makes the previous holder's list
// changes visible.
void ConditionTokenState::Lock()
{
    bool expectedFree = false;
    while (!subscribing.compare_exchange_weak(expectedFree, true, std::memory_order_acquire))
    {
        // A failed exchange overwrites expectedFree with the value it found. Without this reset
        // the next attempt would expect true and could succeed while another thread holds the
        // lock.
        expectedFree = false;
        std::this_thread::yield();
    }
}

void ConditionTokenState::AddResultChanged(scriptrt::ManagedObject* listener, ResultHandler handler)
{
    Lock();
    resultChanged.Add(listener, handler);
    Unlock();
}

bool ConditionTokenState::RemoveResultChanged(scriptrt::ManagedObject* listener, ResultHandler handler)
{
    Lock();
    const bool removed = resultChanged.Remove(listener, handler);
    Unlock();
    return removed;
}

// The stored result starts as false, so a first evaluation to false raises nothing and a first
// evaluation to true raises once.
void ConditionTokenState::SetResult(bool value)
{
    if (value == result)
        return;
    // Stored before the handlers run, so a handler that calls GetResult sees the new value, and
    // one that sets the same value again returns early instead of recursing.
    result = value;
    // Handlers run outside the lock, so one of them may subscribe or leave.
    Lock();
    CallbackList<bool> handlers = resultChanged;
    Unlock();
    handlers.Raise(value);
}

// ---- ConditionToken ----

ConditionToken* ConditionToken::New()
{
    auto* token = static_cast<ConditionToken*>(scriptrt::ObjectNew(StaticClass()));
    token->state = ConditionTokenState::New();
    return token;
}

ConditionToken* ConditionToken::New(int32_t kind, int32_t op, float value, bool expected, int32_t connector)
{
    ConditionToken* token = New();
    token->kind = kind;
    token->op = op;
    token->value = value;
    token->expected = expected;
    token->connector = connector;
    return token;
}

ConditionTokenState* ConditionToken::GetState()
{
    // Tokens read from designer data have no state until first asked.
    if (state == nullptr)
        state = ConditionTokenState::New();
    return state;
}

// Takes the designer fields only. The state is new, so subscribers and results of the source are
// not carried over.
ConditionToken* ConditionToken::Copy(const ConditionToken& source)
{
    return New(source.kind, source.op, source.value, source.expected, source.connector);
}

// Equality is exact, which suits whole numbers such as day counts; a computed fraction may miss
// its bound by a rounding step. With a NaN on either side only operator 1 (!=) holds.
bool ConditionToken::Compare(float x, int32_t op, float y)
{
    switch (op)
    {
    case 0:
        return x == y;
    case 1:
        return x != y;
    case 2:
        return x > y;
    case 3:
        return x >= y;
    case 4:
        return x < y;
    case 5:
        return x <= y;
    default:
        return false;
    }
}

// Reads one fact and compares it, without touching the token's state; ConditionList::Evaluate
// stores the answer. A fact that cannot be read makes the leaf false under every operator, so !=
// does not hold for a missing war or side either.
bool ConditionToken::Evaluate(Nation* nation, War* war) const
{
    switch (kind)
    {
    case kOpen:
    case kClose:
        return true;
    case kInDefenderBloc:
    {
        if (war == nullptr)
            return false;
        // Operator 0 asks for membership to equal the expected flag and operator 1 for it to
        // differ. With expected true and a nation outside the bloc, operator 0 gives false and
        // operator 1 gives true.
        const bool inBloc = IsInDefenderBloc(war, nation);
        if (op == 0)
            return expected == inBloc;
        if (op == 1)
            return expected != inBloc;
        return false;
    }
    case kDaysSinceLastAction:
    {
        const int32_t last = LastActionDayOf(nation);
        // A negative day means there is no last action to count from, so even "more than 5 days"
        // is false for such a nation.
        if (last < 0)
            return false;
        // Widened to 64 bits so that the subtraction cannot overflow. With today at 12 and the
        // last action on day 7, x is 5, and operator 2 with value 4 holds.
        return Compare(static_cast<float>(int64_t{WarActionToday()} - last), op, value);
    }
    case kKind5Value:
        return Compare(Kind5ValueOf(nation), op, value);
    case kWarBalance:
    {
        const WarFront* link = war != nullptr ? war->GetLink() : nullptr;
        const FrontSide* side = link != nullptr ? link->GetSideOf(nation) : nullptr;
        if (side == nullptr)
            return false;
        // The balance is taken from the nation's own side, so the same token can give different
        // answers for the two opponents.
        return Compare(static_cast<float>(link->GetBalanceFor(side)), op, value);
    }
    default:
        return false;
    }
}

// ---- ConditionTexts ----

ConditionTexts* ConditionTexts::New()
{
    auto* texts = static_cast<ConditionTexts*>(scriptrt::ObjectNew(StaticClass()));
    texts->kind4SubjectKey = scriptrt::StringNew(Keys::kConditionKind4SubjectKey);
    texts->kind5SubjectKey = scriptrt::StringNew(Keys::kConditionKind5SubjectKey);
    texts->kind2SubjectKey = scriptrt::StringNew(Keys::kConditionKind2SubjectKey);
    texts->kind3SubjectKey = scriptrt::StringNew(Keys::kConditionKind3SubjectKey);
    texts->isWordKey = scriptrt::StringNew(Keys::kConditionIsWordKey);
    texts->isNotWordKey = scriptrt::StringNew(Keys::kConditionIsNotWordKey);
    texts->operatorWordKeys = scriptrt::List<scriptrt::String*>::New();
    // The position in this list is the operator number, so the key array must keep the order of
    // the cases in ConditionToken::Compare.
    for (const char* key : Keys::kConditionOperatorWordKeys)
        texts->operatorWordKeys->Add(scriptrt::StringNew(key));
    texts->andWordKey = scriptrt::StringNew(Keys::kConditionAndWordKey);
    texts->orWordKey = scriptrt::StringNew(Keys::kConditionOrWordKey);
    texts->valueFormat = scriptrt::StringNew(Keys::kConditionValueFormat);
    texts->boolFormat = scriptrt::StringNew(Keys::kConditionBoolFormat);
    return texts;
}

// Resolves a key through the text table, which is kept between calls and fetched again once it is
// no longer alive. With no table to be had, the key itself is returned, so a screen shows the key
// rather than a blank.
scriptrt::String* ConditionTexts::Text(scriptrt::String* key)
{
    if (key == nullptr)
        return scriptrt::StringNew("");
    if (!VantoEngine::IsAlive(table))
        table = TextTable::GetInstance();
    return VantoEngine::IsAlive(table) ? table->Get(key) : key;
}

scriptrt::String* ConditionTexts::SubjectText(const ConditionToken& token)
{
    switch (token.GetKind())
    {
    case ConditionToken::kInDefenderBloc:
        return Text(kind2SubjectKey);
    case ConditionToken::kDaysSinceLastAction:
        return Text(kind3SubjectKey);
    case ConditionToken::kKind5Value:
        // The numbers in the key names are token kinds: kKind5Value is kind 4 and kWarBalance is
        // kind 5, hence the apparent shift by one.
        return Text(kind4SubjectKey);
    case ConditionToken::kWarBalance:
        return Text(kind5SubjectKey);
    default:
        return scriptrt::StringNew("");
    }
}

scriptrt::String* ConditionTexts::OperatorText(const ConditionToken& token)
{
    const int32_t op = token.GetOperator();
    if (token.IsBoolKind())
        return op == 0 ? Text(isWordKey) : op == 1 ? Text(isNotWordKey) : scriptrt::StringNew("");
    // Checks the list's length as well as the operator range, because the word list is designer
    // data and may hold fewer than six entries.
    if (operatorWordKeys == nullptr || op < 0 || op > 5 || op >= operatorWordKeys->Count())
        return scriptrt::StringNew("");
    return Text((*operatorWordKeys)[op]);
}

scriptrt::String* ConditionTexts::ValueText(const ConditionToken& token)
{
    if (token.IsBracket())
        return scriptrt::StringNew("");
    if (token.IsBoolKind())
        return OperatorText(token);
    return scriptrt::StringNew(ConditionNumberText(token.GetValue()).c_str());
}

scriptrt::String* ConditionTexts::ConnectorText(const ConditionToken& token)
{
    switch (token.GetConnector())
    {
    case ConditionToken::kAnd:
        return Text(andWordKey);
    case ConditionToken::kOr:
        return Text(orWordKey);
    default:
        return scriptrt::StringNew("");
    }
}

// The two formats number their slots differently: the bool format takes the operator word first
// and the subject second, the value format takes subject, operator word and value.
scriptrt::String* ConditionTexts::FormatCondition(const ConditionToken& token)
{
    const auto utf8 = [](scriptrt::String* text) { return text != nullptr ? scriptrt::StringToUTF8(text) : ""; };
    if (token.IsBoolKind())
        return scriptrt::StringNew(FillTextSlot(FillTextSlot(utf8(boolFormat), "{0}", utf8(OperatorText(token))), "{1}",
                                                utf8(SubjectText(token)))
                                       .c_str());
    return scriptrt::StringNew(
        FillTextSlot(FillTextSlot(FillTextSlot(utf8(valueFormat), "{0}", utf8(SubjectText(token))), "{1}",
                                  utf8(OperatorText(token))),
                     "{2}", utf8(ValueText(token)))
            .c_str());
}

// ---- ConditionList ----

ConditionList* ConditionList::New(int32_t category)
{
    auto* list = static_cast<ConditionList*>(scriptrt::ObjectNew(StaticClass()));
    list->category = category;
    list->tokens = scriptrt::List<ConditionToken*>::New();
    return list;
}

// Null tokens are dropped, so an index in the copy can be lower than in the definition. A
// definition without a token list gives an empty list, which evaluates to true.
ConditionList* ConditionList::Copy(const ConditionList& definition, ConditionTexts* texts)
{
    ConditionList* list = New(definition.category);
    for (int32_t i = 0; definition.tokens != nullptr && i < definition.tokens->Count(); ++i)
    {
        const ConditionToken* source = (*definition.tokens)[i];
        if (source == nullptr)
            continue;
        ConditionToken* copy = ConditionToken::Copy(*source);
        if (texts != nullptr)
            copy->GetState()->SetDisplayText(texts->FormatCondition(*copy));
        list->tokens->Add(copy);
    }
    return list;
}

// Needs the children's results to be stored already, which the walk ensures because inner brackets
// close before outer ones. A bracket without children is true.
void ConditionList::Combine(ConditionToken& bracket)
{
    ConditionTokenState& state = *bracket.GetState();
    const GameList<ConditionToken*>& children = state.GetChildren();
    bool result = true;
    // Each child joins its left neighbour's own result, not a running total.
    for (size_t i = 0; i < children.size(); ++i)
    {
        // For F and T and T the steps are F, then F and T = false, then T and T = true, so the
        // bracket is true although its first child is false. The first child is joined with true,
        // so under "and" it passes its own result on.
        const bool left = i == 0 ? true : children[i - 1]->GetState()->GetResult();
        result = ConditionJoin(children[i]->GetConnector(), left, children[i]->GetState()->GetResult());
    }
    state.SetResult(result);
}

// Top-level brackets are not joined with one another: for (F)(T) the second one decides and the
// list is true.
bool ConditionList::Evaluate(Nation* nation, War* war)
{
    if (tokens == nullptr || tokens->Count() == 0)
        return true;
    const ConditionToken* first = (*tokens)[0];
    if (first == nullptr || !first->IsOpen())
        return true;
    ConditionToken* lastClosed = nullptr;
    Walk(
        openBrackets,
        [](ConditionToken* token, int32_t, ConditionToken* top)
        {
            // Children from the previous evaluation must go first, or the list would grow with
            // each run. The bracket is added to its parent on opening, which keeps the children in
            // token order.
            token->GetState()->GetChildren().clear();
            if (top != nullptr)
                top->GetState()->GetChildren().push_back(token);
        },
        [&](ConditionToken* token, int32_t, ConditionToken* top)
        {
            token->GetState()->SetResult(token->Evaluate(nation, war));
            // Walk calls the leaf and close visitors only with a bracket open, so top is not null
            // here.
            top->GetState()->GetChildren().push_back(token);
        },
        [&](ConditionToken*, int32_t, ConditionToken* top)
        {
            Combine(*top);
            lastClosed = top;
        });
    return lastClosed != nullptr && lastClosed->GetState()->GetResult();
}

// Stops at the first missing token or stray close and reports its index. For (T)) the depth runs
// 1, 1, 0, -1, so token 3 is named; for ((T) it ends at 1, so one bracket is reported open.
std::string ConditionList::CheckBrackets() const
{
    int32_t depth = 0;
    for (int32_t i = 0; tokens != nullptr && i < tokens->Count(); ++i)
    {
        const ConditionToken* token = (*tokens)[i];
        if (token == nullptr)
            return "token " + std::to_string(i) + " is missing";
        if (token->IsOpen())
            ++depth;
        else if (token->IsClose() && --depth < 0)
            return "token " + std::to_string(i) + " closes a bracket that was never opened";
    }
    return depth > 0 ? std::to_string(depth) + " bracket(s) left open" : std::string();
}

SCRIPTRT_CLASS(ConditionTokenState, "Game.dll", "Game", "ConditionTokenState", scriptrt::ManagedObject) {}
// The state is not among the registered fields, which is why GetState creates it on demand.
SCRIPTRT_CLASS(ConditionToken, "Game.dll", "Game", "ConditionToken", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("kind", &ConditionToken::kind);
    c.AddField("op", &ConditionToken::op);
    c.AddField("value", &ConditionToken::value);
    c.AddField("expected", &ConditionToken::expected);
    c.AddField("connector", &ConditionToken::connector);
}
SCRIPTRT_CLASS(ConditionTexts, "Game.dll", "Game", "ConditionTexts", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("kind4SubjectKey", &ConditionTexts::kind4SubjectKey);
    c.AddField("kind5SubjectKey", &ConditionTexts::kind5SubjectKey);
    c.AddField("kind2SubjectKey", &ConditionTexts::kind2SubjectKey);
    c.AddField("kind3SubjectKey", &ConditionTexts::kind3SubjectKey);
    c.AddField("isWordKey", &ConditionTexts::isWordKey);
    c.AddField("isNotWordKey", &ConditionTexts::isNotWordKey);
    c.AddField("operatorWordKeys", &ConditionTexts::operatorWordKeys);
    c.AddField("andWordKey", &ConditionTexts::andWordKey);
    c.AddField("orWordKey", &ConditionTexts::orWordKey);
    c.AddField("valueFormat", &ConditionTexts::valueFormat);
    c.AddField("boolFormat", &ConditionTexts::boolFormat);
}
SCRIPTRT_CLASS(ConditionList, "Game.dll", "Game", "ConditionList", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("category", &ConditionList::category);
    c.AddField("tokens", &ConditionList::tokens);
}
} // namespace Game
