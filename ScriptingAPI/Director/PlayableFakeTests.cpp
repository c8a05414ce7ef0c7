// Playables over a fake graph: input bounds, list editing of an animation playable's inputs (fewer and
// more sources than inputs), the connection a failed AddInput leaves out, equality by hash code, the
// generic mixer's creation and a script playable that no director bound.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScriptingAPI/Director/AnimationPlayable.h"
#include "ScriptingAPI/Director/Playable.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace playablefaketests
{
using scriptingapitests::Raised;
using VantoEngine::Experimental::Director::AnimationPlayable;
using VantoEngine::Experimental::Director::CustomAnimationPlayable;
using VantoEngine::Experimental::Director::GenericMixerPlayable;
using VantoEngine::Experimental::Director::Playable;
using VantoEngine::Experimental::Director::Playables;

struct PlayableFakeNode
{
    std::vector<Playable> inputs; // a null handle: disconnected
    std::vector<float> weights;
};

// The graph: nodes by address; node i lives at the address of nodes[i].
struct PlayableFakeState
{
    PlayableFakeNode nodes[8];
    std::vector<std::string> calls;
    bool connectSucceeds = true;
    int created = 0;
};
PlayableFakeState s_PlayableFake;

PlayableFakeNode* FakePlayableNode(const Playable* playable)
{
    for (PlayableFakeNode& node : s_PlayableFake.nodes)
        if (playable->m_Handle == &node)
            return &node;
    return nullptr;
}
Playable PlayableFakeOf(int index)
{
    return Playable{&s_PlayableFake.nodes[index], 1};
}
int PlayableFakeIndex(const Playable& playable)
{
    const PlayableFakeNode* node = FakePlayableNode(&playable);
    return node != nullptr ? static_cast<int>(node - s_PlayableFake.nodes) : -1;
}

bool FakePlayableIsValid(const Playable* playable)
{
    return FakePlayableNode(playable) != nullptr && playable->m_Version == 1;
}
int32_t FakePlayableInputCount(const Playable* playable)
{
    return static_cast<int32_t>(FakePlayableNode(playable)->inputs.size());
}
void FakePlayableGetInput(const Playable* playable, int32_t index, Playable* input)
{
    const PlayableFakeNode* node = FakePlayableNode(playable);
    if (index >= 0 && static_cast<size_t>(index) < node->inputs.size())
        *input = node->inputs[static_cast<size_t>(index)];
}
void FakePlayableSetWeight(const Playable* playable, int32_t index, float weight)
{
    s_PlayableFake.calls.push_back("SetWeight(" + std::to_string(index) + "," + std::to_string(weight) + ")");
    FakePlayableNode(playable)->weights[static_cast<size_t>(index)] = weight;
}
float FakePlayableGetWeight(const Playable* playable, int32_t index)
{
    return FakePlayableNode(playable)->weights[static_cast<size_t>(index)];
}
bool FakePlayablesConnect(const Playable* source, const Playable* target, int32_t, int32_t port)
{
    s_PlayableFake.calls.push_back("Connect(" + std::to_string(PlayableFakeIndex(*source)) + "," +
                                   std::to_string(port) + ")");
    if (!s_PlayableFake.connectSucceeds)
        return false;
    PlayableFakeNode* node = FakePlayableNode(target);
    if (port == -1)
    {
        node->inputs.push_back(*source);
        node->weights.push_back(0.0f);
    }
    else
        node->inputs[static_cast<size_t>(port)] = *source;
    return true;
}
void FakePlayablesDisconnect(const Playable* target, int32_t port)
{
    s_PlayableFake.calls.push_back("Disconnect(" + std::to_string(port) + ")");
    FakePlayableNode(target)->inputs[static_cast<size_t>(port)] = Playable{};
}
void FakeGenericMixerCreate(GenericMixerPlayable* playable)
{
    ++s_PlayableFake.created;
    playable->m_Handle = &s_PlayableFake.nodes[7];
    playable->m_Version = 1;
}

// A script playable, as a game would derive one.
class PlayableFakeScript final : public CustomAnimationPlayable
{
    SCRIPTRT_MANAGED_CLASS(PlayableFakeScript)
};
SCRIPTRT_CLASS(PlayableFakeScript, "VantoEngine.dll", "PlayableFakeTests", "PlayableFakeScript",
               CustomAnimationPlayable)
{
}

class PlayableFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        s_PlayableFake = PlayableFakeState{};
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Experimental.Director.Playable::INTERNAL_CALL_IsValidInternal", &FakePlayableIsValid);
        add("VantoEngine.Experimental.Director.Playable::INTERNAL_CALL_GetInputCountInternal", &FakePlayableInputCount);
        add("VantoEngine.Experimental.Director.Playable::INTERNAL_CALL_GetInputInternal", &FakePlayableGetInput);
        add("VantoEngine.Experimental.Director.Playable::INTERNAL_CALL_SetInputWeightFromIndexInternal",
            &FakePlayableSetWeight);
        add("VantoEngine.Experimental.Director.Playable::INTERNAL_CALL_GetInputWeightInternal", &FakePlayableGetWeight);
        add("VantoEngine.Experimental.Director.Playables::INTERNAL_CALL_ConnectInternal", &FakePlayablesConnect);
        add("VantoEngine.Experimental.Director.Playables::INTERNAL_CALL_DisconnectInternal", &FakePlayablesDisconnect);
        add("VantoEngine.Experimental.Director.GenericMixerPlayable::InternalCreate", &FakeGenericMixerCreate);
    }
    void TearDown() override
    {
        s_PlayableFake = PlayableFakeState{};
        ScriptingApiFakeTest::TearDown();
    }

    // Node 0 with inputs from nodes 1..count, each of weight 0.5.
    static AnimationPlayable Parent(int count)
    {
        PlayableFakeNode& node = s_PlayableFake.nodes[0];
        for (int i = 1; i <= count; ++i)
        {
            node.inputs.push_back(PlayableFakeOf(i));
            node.weights.push_back(0.5f);
        }
        return AnimationPlayable{PlayableFakeOf(0)};
    }

    static scriptrt::List<AnimationPlayable>* Sources(std::initializer_list<int> nodes)
    {
        auto* sources = scriptrt::List<AnimationPlayable>::New();
        for (int node : nodes)
            sources->Add(AnimationPlayable{PlayableFakeOf(node)});
        return sources;
    }

    // The inputs of node 0 as node numbers (-1 disconnected) with their weights.
    static std::string Inputs()
    {
        std::string text;
        const PlayableFakeNode& node = s_PlayableFake.nodes[0];
        for (size_t i = 0; i < node.inputs.size(); ++i)
            text += std::to_string(PlayableFakeIndex(node.inputs[i])) + ":" +
                    std::to_string(node.weights[i]).substr(0, 3) + " ";
        return text;
    }
};

TEST_F(PlayableFakeTest, AddInputReturnsTheIndexOfEachNewInput)
{
    const AnimationPlayable parent = Parent(0);
    EXPECT_EQ(0, parent.AddInput(PlayableFakeOf(1)));
    EXPECT_EQ(1, AnimationPlayable::AddInput(parent, PlayableFakeOf(2)));
    EXPECT_EQ((std::vector<std::string>{"Connect(1,-1)", "Connect(2,-1)"}), s_PlayableFake.calls);

    s_PlayableFake.connectSucceeds = false;
    EXPECT_EQ(0u, Raised([&] { parent.AddInput(PlayableFakeOf(3)); }).find("System.InvalidOperationException: "));
    EXPECT_EQ(2, parent.get_inputCount());
}

TEST_F(PlayableFakeTest, InputBoundsAcceptMinusOneOnlyWhenAskedTo)
{
    const Playable parent = Parent(2).handle;
    EXPECT_TRUE(parent.CheckInputBounds(-1, true));
    EXPECT_TRUE(parent.CheckInputBounds(1));
    EXPECT_EQ("System.IndexOutOfRangeException: A playable's input index cannot be negative.",
              Raised([&] { parent.CheckInputBounds(-1); }));
    EXPECT_EQ("System.IndexOutOfRangeException: A playable's input index cannot be negative.",
              Raised([&] { Playables::CheckInputBounds(parent, -1); }));
    EXPECT_EQ("System.IndexOutOfRangeException: Input index 2 is out of range: the playable has 2 inputs.",
              Raised([&] { parent.CheckInputBounds(2, true); }));

    // The weight setter checks before it reaches the engine.
    EXPECT_EQ(0u, Raised([&] { parent.SetInputWeight(5, 1.0f); }).find("System.IndexOutOfRangeException"));
    EXPECT_TRUE(s_PlayableFake.calls.empty());
    EXPECT_TRUE(Playables::SetInputWeight(parent, 1, 0.25f));
    EXPECT_EQ(0.25f, Playables::GetInputWeight(parent, 1));
}

TEST_F(PlayableFakeTest, FewerSourcesThanInputsLeaveTheRestDisconnectedAtWeightZero)
{
    const AnimationPlayable parent = Parent(3);
    EXPECT_TRUE(parent.SetInputs(Sources({5})));
    EXPECT_EQ("5:1.0 -1:0.0 -1:0.0 ", Inputs());
    EXPECT_EQ((std::vector<std::string>{"Disconnect(0)", "Disconnect(1)", "Disconnect(2)", "Connect(5,0)",
                                        "SetWeight(0,1.000000)", "SetWeight(1,0.000000)", "SetWeight(2,0.000000)"}),
              s_PlayableFake.calls);
}

TEST_F(PlayableFakeTest, MoreSourcesThanInputsAppendInputsOfWeightOne)
{
    const AnimationPlayable parent = Parent(1);
    EXPECT_TRUE(AnimationPlayable::SetInputs(parent, Sources({4, 5, 6})));
    EXPECT_EQ("4:1.0 5:1.0 6:1.0 ", Inputs());
    EXPECT_EQ((std::vector<std::string>{"Disconnect(0)", "Connect(4,0)", "SetWeight(0,1.000000)", "Connect(5,-1)",
                                        "SetWeight(1,1.000000)", "Connect(6,-1)", "SetWeight(2,1.000000)"}),
              s_PlayableFake.calls);
}

TEST_F(PlayableFakeTest, ASourceThatIsNoPlayableStopsTheEdit)
{
    const AnimationPlayable parent = Parent(1);
    auto* sources = static_cast<scriptrt::ArrayList*>(scriptrt::ObjectNew(scriptrt::ArrayList::StaticClass()));
    int32_t seven = 7;
    sources->Add(scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &seven));
    EXPECT_EQ("System.InvalidCastException: A source of SetInputs is not a playable.",
              Raised([&] { parent.SetInputs(sources); }));
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([&] { parent.SetInputs(nullptr); }));
}

TEST_F(PlayableFakeTest, SetInputChecksTheIndexAndDisconnectsAValidInputFirst)
{
    const AnimationPlayable parent = Parent(2);
    s_PlayableFake.nodes[0].inputs[1] = Playable{};
    EXPECT_TRUE(parent.SetInput(PlayableFakeOf(5), 0));
    EXPECT_TRUE(parent.SetInput(PlayableFakeOf(6), 1));
    EXPECT_EQ((std::vector<std::string>{"Disconnect(0)", "Connect(5,0)", "Connect(6,1)"}), s_PlayableFake.calls);
    EXPECT_EQ(0u, Raised([&] { parent.SetInput(PlayableFakeOf(5), 2); }).find("System.IndexOutOfRangeException"));
    EXPECT_EQ(3u, s_PlayableFake.calls.size());

    EXPECT_TRUE(parent.RemoveAllInputs());
    EXPECT_EQ("-1:0.5 -1:0.5 ", Inputs());
}

TEST_F(PlayableFakeTest, EqualityIsByHashCodeAndNullIsNeverEqual)
{
    const Playable playable = PlayableFakeOf(2);
    const Playable same = PlayableFakeOf(2);
    Playable older = same;
    older.m_Version = 0;
    EXPECT_TRUE(playable.Equals(scriptrt::ValueBox(Playable::StaticClass(), &same)));
    EXPECT_FALSE(playable.Equals(scriptrt::ValueBox(Playable::StaticClass(), &older)));
    EXPECT_FALSE(playable.Equals(nullptr));
    const AnimationPlayable wrapped{same};
    EXPECT_TRUE(Playables::Equals(playable, scriptrt::ValueBox(AnimationPlayable::StaticClass(), &wrapped)));
    EXPECT_EQ(playable.GetHashCode(), wrapped.GetHashCode());
}

TEST_F(PlayableFakeTest, TheGenericMixerIsANewNodeAndConvertsWithBothFields)
{
    const GenericMixerPlayable mixer = GenericMixerPlayable::Create();
    EXPECT_EQ(1, s_PlayableFake.created);
    const Playable playable = GenericMixerPlayable::op_Implicit(mixer);
    EXPECT_EQ(&s_PlayableFake.nodes[7], playable.m_Handle);
    EXPECT_EQ(1, playable.m_Version);
    EXPECT_TRUE(playable.IsValid());
}

TEST_F(PlayableFakeTest, AScriptPlayableWithoutANodeCannotBeConstructed)
{
    auto* unbound = static_cast<PlayableFakeScript*>(scriptrt::ObjectNew(PlayableFakeScript::StaticClass()));
    scriptrt::ManagedObject* exception = nullptr;
    scriptrt::ObjectInit(unbound, &exception);
    EXPECT_EQ("System.InvalidOperationException: A PlayableFakeScript cannot be made with its constructor: the "
              "director creates each PlayableFakeScript and binds it to its node before the PlayableFakeScript "
              "constructor runs.",
              scriptingtests::ManagedExceptionText(exception));

    auto* bound = static_cast<PlayableFakeScript*>(scriptrt::ObjectNew(PlayableFakeScript::StaticClass()));
    bound->SetHandle(1, &s_PlayableFake.nodes[3]);
    exception = nullptr;
    scriptrt::ObjectInit(bound, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(3, PlayableFakeIndex(CustomAnimationPlayable::ToPlayable(bound)));
    EXPECT_EQ(0, bound->AddInput(PlayableFakeOf(4)));
    EXPECT_EQ(1, bound->get_inputCount());
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([] { CustomAnimationPlayable::ToAnimationPlayable(nullptr); }));
}
} // namespace playablefaketests
