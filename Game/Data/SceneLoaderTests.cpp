// The scene loader over a stand-in for the engine's background load (whose progress a test sets), its
// quit and device generation; the remote texture's addresses, bounds and decoding, from local files only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Game/Data/ImageFetch.h"
#include "Game/Data/ImageHeader.h"
#include "Game/Data/Keys.h"
#include "Game/Data/RemoteTexture.h"
#include "Game/Data/SceneLoader.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Scenes/AsyncOperation.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "UILibrary/Graphics/RawImage.h"

namespace sceneloadertests
{
// The stand-in's loads: each a progress the test sets and whether activation is allowed.
struct FakeLoad
{
    int32_t index = -1;
    bool additive = false;
    float progress = 0.0f;
    // Starts out allowed, so the false a test reads can only have come from the loader's own
    // set_allowSceneActivation call.
    bool allowActivation = true;
    int32_t activationsAllowed = 0; // frames on which the loader allowed it
};
// Owns the loads, while the operations hold raw pointers to them. Each load has its own heap
// block, so its address stays good when the vector grows, and so does a reference a test keeps to
// it.
std::vector<std::unique_ptr<FakeLoad>> s_Loads;
// The operations made over them: emptied before the loads go, so that their finaliser, which may run in
// a later test with the engine's own release, finds no native load to release.
std::vector<VantoEngine::AsyncOperation*> s_Operations;

// Takes the place of the engine's load call and records what was asked. The scene name and the
// last flag are ignored, as the loader picks its scene by index. The load makes no progress by
// itself: it stays at 0 until a test writes to it.
VantoEngine::AsyncOperation* FakeLoadScene(scriptrt::String*, int32_t index, bool additive, bool)
{
    auto load = std::make_unique<FakeLoad>();
    load->index = index;
    load->additive = additive;
    VantoEngine::AsyncOperation* operation = VantoEngine::AsyncOperation::New();
    // Taken before the unique pointer is moved into s_Loads. The move hands over ownership but
    // leaves the load at the same address, so m_Ptr still points to it.
    operation->m_Ptr = load.get();
    s_Loads.push_back(std::move(load));
    s_Operations.push_back(operation);
    return operation;
}
float FakeProgress(VantoEngine::AsyncOperation* operation)
{
    return static_cast<FakeLoad*>(operation->m_Ptr)->progress;
}
void FakeAllowActivation(VantoEngine::AsyncOperation* operation, bool allow)
{
    auto* load = static_cast<FakeLoad*>(operation->m_Ptr);
    load->allowActivation = allow;
    load->activationsAllowed += allow ? 1 : 0;
}
// The stand-in's operations own no native load: nothing to release.
void FakeDestroy(VantoEngine::AsyncOperation* operation)
{
    operation->m_Ptr = nullptr;
}

// One engine call to replace: the name is the key it is registered under, the signature is the one
// its call slot is resolved by, and real keeps the function found before the replacement.
struct Substitute
{
    const char* name;
    const char* signature;
    void* function;
    void* real = nullptr;
};

class SceneLoaderTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The tests count loads from zero and read s_Loads[0], so each starts with none.
        s_Loads.clear();
        for (Substitute& call : m_Calls)
        {
            call.real = scriptrt::FindInternalCall(call.name);
            scriptrt::AddInternalCall(call.name, call.function);
            // Comes after the registration, so that the slot finds the function just registered.
            // TearDown keeps the same order for the real one.
            VantoEngine::Binding::InternalCallSlot::ResolveAgain(call.signature);
        }
    }
    void TearDown() override
    {
        DestroyMade();
        for (VantoEngine::AsyncOperation* operation : s_Operations)
            operation->m_Ptr = nullptr;
        s_Operations.clear();
        for (Substitute& call : m_Calls)
        {
            // A name that had no function before the test has nothing to put back.
            if (call.real != nullptr)
                scriptrt::AddInternalCall(call.name, call.real);
            VantoEngine::Binding::InternalCallSlot::ResolveAgain(call.signature);
        }
        // Freed only after every operation's m_Ptr has been set to null above, so no operation is
        // left pointing to a freed load.
        s_Loads.clear();
        ScreenTest::TearDown();
    }

    // Makes a loader on an object that is inactive until its fields are set. The tests call Start
    // and Update themselves, so each call stands for one known step of the loader's life.
    Game::SceneLoader* Loader(bool withTrigger)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Loader")));
        holder->SetActive(false);
        auto* loader = holder->AddComponent<Game::SceneLoader>();
        // Differs from the field's default of 1, so a load of scene 2 shows that the loader read
        // its own field.
        loader->sceneIndex = 2;
        if (withTrigger)
            loader->startTrigger = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Trigger")));
        holder->SetActive(true);
        return loader;
    }

    // Each function is stored as a plain pointer and called through the engine's binding, so its
    // parameters must agree with the signature beside it: the operation comes first for the member
    // calls, and a change to one needs the same change to the other.
    Substitute m_Calls[4] = {
        {"VantoEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal",
         "VantoEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System.String,System.Int32,"
         "System.Boolean,System.Boolean)",
         reinterpret_cast<void*>(&FakeLoadScene)},
        {"VantoEngine.AsyncOperation::get_progress", "VantoEngine.AsyncOperation::get_progress()",
         reinterpret_cast<void*>(&FakeProgress)},
        {"VantoEngine.AsyncOperation::set_allowSceneActivation",
         "VantoEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)",
         reinterpret_cast<void*>(&FakeAllowActivation)},
        {"VantoEngine.AsyncOperation::InternalDestroy", "VantoEngine.AsyncOperation::InternalDestroy()",
         reinterpret_cast<void*>(&FakeDestroy)},
    };
};

TEST_F(SceneLoaderTest, AnUntriggeredLoaderLoadsOnItsFirstFrameAndActivatesOnTheFirstFrameThatSeesPointNine)
{
    Game::SceneLoader* loader = Loader(false);
    loader->Start();
    EXPECT_TRUE(s_Loads.empty()) << "nothing at start without a trigger";
    loader->Update();
    ASSERT_EQ(1u, s_Loads.size());
    FakeLoad& load = *s_Loads[0];
    EXPECT_EQ(2, load.index);
    EXPECT_FALSE(load.additive) << "the scene replaces the current one";
    EXPECT_FALSE(load.allowActivation) << "held back";
    EXPECT_TRUE(loader->IsStarted());
    // 0.89 lies just below kReadyProgress, so a threshold set slightly too low fails here.
    for (const float progress : {0.3f, 0.89f})
    {
        load.progress = progress;
        loader->Update();
        EXPECT_FALSE(load.allowActivation) << progress;
    }
    // The same float literal as kReadyProgress, so the loader's >= holds on exact equality and no
    // rounding comes into it.
    load.progress = 0.9f;
    loader->Update();
    EXPECT_TRUE(load.allowActivation) << "the first frame at 0.9";
    EXPECT_EQ(1u, s_Loads.size()) << "one load";
}

TEST_F(SceneLoaderTest, ATriggeredLoaderBeginsAtStartAndItsFirstFrameBeginsNoSecondLoad)
{
    Game::SceneLoader* loader = Loader(true);
    loader->Start();
    ASSERT_EQ(1u, s_Loads.size());
    EXPECT_TRUE(loader->IsStarted());
    VantoEngine::AsyncOperation* first = loader->GetOperation();
    // With the progress still 0, each Update sees started set, finds 0 below 0.9 and does nothing.
    // Had Start left started false, the first of them would begin a load of its own: s_Loads would
    // hold two and GetOperation would return another operation.
    for (int frame = 0; frame < 3; ++frame)
        loader->Update();
    EXPECT_EQ(1u, s_Loads.size());
    EXPECT_EQ(first, loader->GetOperation());
    s_Loads[0]->progress = 0.9f;
    loader->Update();
    EXPECT_TRUE(s_Loads[0]->allowActivation);
}

TEST_F(SceneLoaderTest, QuitLogsItsLineAndEndsThePlayerAndTheDeviceGenerationIsNoneHere)
{
    // Cleared first, so that the request checked below can only come from Quit.
    m_Input->SetQuitRequested(false);
    {
        LogCapture log;
        Game::SceneLoader::Quit();
        EXPECT_EQ(1u, log.CountOf(Game::Keys::kQuitLogLine));
    }
    EXPECT_TRUE(m_Input->GetQuitRequested());
    // Cleared again, so that the quit request does not outlast the test that made it.
    m_Input->SetQuitRequested(false);
    EXPECT_EQ(0, Game::SceneLoader::GetDeviceGeneration());
}

// The remote texture with the bundle's data folder in a folder of the test's own.
class RemoteTextureTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(m_Folder.Create("remote-texture"));
        // Read before SetDataFolderPath replaces it, for TearDown to restore.
        m_SavedDataFolder = GetDataFolderPath();
        m_Data = m_Folder.GetPath() + "/Data";
        std::filesystem::create_directories(m_Data + "/Images");
        SetDataFolderPath(m_Data.c_str());
    }
    void TearDown() override
    {
        // The starter set by FakeDownloads captures this fixture, so it must be gone before the
        // fixture is; a later https address would otherwise call into a destroyed test.
        Game::SetImageFetchStarter({});
        SetDataFolderPath(m_SavedDataFolder);
        ScreenTest::TearDown();
    }

    // What the test's downloads hold: each completes when the test sets `done`.
    struct Download
    {
        std::vector<std::string> addresses; // started, in order
        // Goes up in FakeFetch's constructor and down in its destructor, so 1 means the behaviour
        // still holds its download and 0 that it has let go of it.
        int alive = 0;                      // fetches not yet destroyed
        bool done = false;
        std::string error;
        std::vector<uint8_t> bytes;
    };
    // Keeps no state of its own: each answer is read from the fixture's Download at the moment of
    // the call, so a test can complete or fail a fetch that is already running by changing
    // m_Download.
    class FakeFetch final : public Game::ImageFetch
    {
    public:
        explicit FakeFetch(Download& download) : m_Download(download) { ++m_Download.alive; }
        ~FakeFetch() override { --m_Download.alive; }
        // A copy would not raise the count in alive but would lower it when destroyed, so copying
        // is ruled out.
        FakeFetch(const FakeFetch&) = delete;
        FakeFetch& operator=(const FakeFetch&) = delete;
        bool IsDone() override { return m_Download.done; }
        std::string GetError() override { return m_Download.error; }
        std::vector<uint8_t> GetBytes() override { return m_Download.bytes; }

    private:
        Download& m_Download;
    };
    // Every https address of the test goes to m_Download, never to the network.
    void FakeDownloads()
    {
        // Resets the count and the list of addresses as well, so it may only be called while no
        // fetch is alive: a fetch that outlived the reset would take alive to -1.
        m_Download = Download();
        Game::SetImageFetchStarter(
            [this](const std::string& address)
            {
                m_Download.addresses.push_back(address);
                return std::make_unique<FakeFetch>(m_Download);
            });
    }

    // A 3 × 2 PNG as the engine encodes it.
    static std::vector<uint8_t> SmallPng()
    {
        VantoEngine::Texture2D* source = VantoEngine::Texture2D::New(3, 2);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
                source->SetPixel(x, y, {0.2f * x, 0.5f * y, 1.0f, 1.0f});
        source->Apply();
        scriptrt::TypedArray<uint8_t>* encoded = source->EncodeToPNG();
        // The encoded bytes are an array separate from the texture, so the texture can go before
        // they are copied into the vector below.
        VantoEngine::Object::DestroyImmediate(source);
        const auto* begin = static_cast<const uint8_t*>(encoded->Data());
        return {begin, begin + encoded->Length()};
    }
    // A PNG header that declares the size and has no image after it.
    static std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height)
    {
        std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        // Width then height, four bytes each with the highest first: 640 is written as 0, 0, 2,
        // 128. They land at offsets 16 to 23, right after the chunk's name.
        for (const uint32_t side : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<uint8_t>(side >> shift));
        bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
        return bytes;
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = m_Data + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the path is returned. The folder in the name must exist
        // already; SetUp makes Images.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // A texture widget with the remote texture on its object, and the frame that starts it.
    Game::RemoteTexture* Show(const std::string& url, bool snap = true)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Picture")));
        // Inactive until the address and the snap flag are set, so that the behaviour does not
        // start without them.
        holder->SetActive(false);
        m_Rect = holder->AddComponent<VantoEngine::RectTransform>();
        // Unlike the 3 × 2 of SmallPng, so a test can tell a snapped widget from one left alone.
        m_Rect->set_sizeDelta({50.0f, 40.0f});
        holder->AddComponent<VantoEngine::UI::RawImage>();
        m_Widget = holder->AddComponent<WidgetKit::KitTexture>();
        auto* remote = holder->AddComponent<Game::RemoteTexture>();
        remote->url = scriptrt::StringNew(url.c_str());
        remote->snapToSize = snap;
        holder->SetActive(true);
        Frame(0.1); // its Start, which runs the download
        return remote;
    }

    Download m_Download;
    TemporaryFolder m_Folder;
    EngineString m_SavedDataFolder;
    std::string m_Data;
    // Both pointers belong to the object of the latest Show. After a second Show they no longer
    // describe the first picture.
    VantoEngine::RectTransform* m_Rect = nullptr;
    WidgetKit::KitTexture* m_Widget = nullptr;
};

TEST_F(RemoteTextureTest, OnlyFilesBelowTheDataFolderAndSecureAddressesAreRead)
{
    using Kind = Game::RemoteTexture::AddressKind;
    const std::string inside = Write("Images/flag.png", SmallPng());
    std::filesystem::create_directories(m_Folder.GetPath() + "/Outside");
    // The link's own path is below the data folder but what it leads to is not, so a check of the
    // address text alone would accept it.
    std::filesystem::create_symlink(m_Folder.GetPath() + "/Outside", m_Data + "/Images/link");
    struct Case
    {
        std::string address;
        Kind kind;
    };
    // The .. cases show that the path is judged after it is resolved: Images/../Images stays
    // inside, while /../Outside leaves. The Sibling address becomes .../DataSibling, which begins
    // with the data folder's text without being below it, so a bare prefix comparison would let it
    // through. The data folder itself is refused too, as are a relative path, a named host and a
    // path without a scheme.
    const Case cases[] = {
        {"file://" + inside, Kind::LocalFile},
        {"file:" + inside, Kind::LocalFile},
        {"file://" + m_Data + "/Images/../Images/flag.png", Kind::LocalFile},
        {"file://" + m_Data + "/../Outside/secret.png", Kind::Refused},
        {"file://" + m_Data + "/Images/link/secret.png", Kind::Refused},
        {"file://" + m_Data + "Sibling/flag.png", Kind::Refused},
        {"file://" + m_Data, Kind::Refused},
        {"file://host" + inside, Kind::Refused},
        {"file:Images/flag.png", Kind::Refused},
        {"https://example.invalid/flag.png", Kind::Secure},
        {"https://", Kind::Refused},
        {"http://example.invalid/flag.png", Kind::Refused},
        {"ftp://example.invalid/flag.png", Kind::Refused},
        {inside, Kind::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, Game::RemoteTexture::Classify(c.address, m_Data).kind) << c.address;
    // An accepted file address also yields the path to read, with the scheme taken off.
    EXPECT_EQ(m_Data + "/Images/flag.png", Game::RemoteTexture::Classify("file://" + inside, m_Data).path);
    EXPECT_EQ(Kind::Refused, Game::RemoteTexture::Classify("file://" + inside, "").kind) << "no data folder";
}

TEST_F(RemoteTextureTest, ALocalImageShowsOnTheWidgetAtItsOwnSizeAndGoesWithTheBehaviour)
{
    const std::string path = Write("Images/flag.png", SmallPng());
    Game::RemoteTexture* remote = Show("file://" + path);
    VantoEngine::Texture2D* texture = remote->GetTexture();
    ASSERT_TRUE(VantoEngine::IsAlive(texture));
    EXPECT_EQ(3, texture->get_width());
    EXPECT_EQ(2, texture->get_height());
    EXPECT_EQ(texture, m_Widget->get_mainTexture());
    EXPECT_FLOAT_EQ(3.0f, m_Rect->get_sizeDelta().x) << "snapped to the texture's size";
    EXPECT_FLOAT_EQ(2.0f, m_Rect->get_sizeDelta().y);
    // Only the behaviour goes; its object and widget stay. The texture is checked a frame later,
    // so the test holds whether it is destroyed at once or with the frame's deferred destroys.
    VantoEngine::Object::DestroyImmediate(remote);
    Frame(0.1);
    EXPECT_FALSE(VantoEngine::IsAlive(texture)) << "destroyed with it";

    // This call points m_Rect at the new object, so the 50 below is the unsnapped picture's width
    // and not the first one's.
    Game::RemoteTexture* unsnapped = Show("file://" + path, false);
    ASSERT_TRUE(VantoEngine::IsAlive(unsnapped->GetTexture()));
    EXPECT_FLOAT_EQ(50.0f, m_Rect->get_sizeDelta().x) << "the widget keeps its size";
}

TEST_F(RemoteTextureTest, ARefusedOrFailedAddressAndABadOrOversizedImageLeaveNoTextureAndTheWidgetAsItWas)
{
    // One past the limit of 4096. These files hold a header and no image, so the size must be
    // judged before decoding: otherwise the reason logged would be that the image does not decode.
    Write("Images/wide.png", PngHeader(4097, 16));
    Write("Images/tall.png", PngHeader(16, 5000));
    Write("Images/empty.png", PngHeader(0, 16));
    // 16 x 16 passes the size check, so this file gets as far as the decoder and fails there.
    Write("Images/damaged.png", PngHeader(16, 16));
    Write("Images/text.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    std::vector<uint8_t> large = SmallPng();
    // A good 3 x 2 image padded to one byte over the limit: its type and size are acceptable, so
    // only the byte count can refuse it.
    large.resize(Game::RemoteTexture::kMaximumBytes + 1);
    Write("Images/large.png", large);
    struct Case
    {
        std::string url;
        const char* why;
    };
    // Each reason is searched for inside the message, so part of it is enough.
    const Case cases[] = {
        {"file://" + m_Data + "/Images/missing.png", "it cannot be read"},
        {"file://" + m_Data + "/Images/wide.png", "its image is 4097 x 16, outside 1 to 4096 on a side"},
        {"file://" + m_Data + "/Images/tall.png", "its image is 16 x 5000"},
        {"file://" + m_Data + "/Images/empty.png", "its image is 0 x 16"},
        {"file://" + m_Data + "/Images/damaged.png", "its image does not decode"},
        {"file://" + m_Data + "/Images/text.png", "it is no PNG or JPEG image"},
        {"file://" + m_Data + "/Images/large.png", "it holds more than 4 MiB"},
        {"file:///etc/hostname", "the file is not below the data folder"},
        {"http://example.invalid/flag.png", "only file: addresses"},
    };
    for (const Case& c : cases)
    {
        // A capture for each case, so the single message expected below is that case's own.
        LogCapture log;
        Game::RemoteTexture* remote = Show(c.url);
        EXPECT_EQ(nullptr, remote->GetTexture()) << c.url;
        EXPECT_EQ(nullptr, m_Widget->get_mainTexture()) << c.url;
        EXPECT_FLOAT_EQ(50.0f, m_Rect->get_sizeDelta().x) << c.url;
        // An assertion that stops the test, because the next line reads the first message and
        // there must be one.
        ASSERT_EQ(1u, log.Count()) << c.url;
        EXPECT_NE(std::string::npos, log.Messages()[0].text.find(c.why)) << log.Messages()[0].text;
        DestroyMade();
    }
}

// An https address waits for its download over the frames and then shows the image, or nothing with the
// download's error; the finished download is let go either way.
TEST_F(RemoteTextureTest, ASecureAddressShowsTheImageOnceItsDownloadCompletes)
{
    FakeDownloads();
    struct Case
    {
        const char* error;
        bool shown;
    };
    // Both cases deliver the same good image, so the error text alone decides whether it is shown.
    for (const Case& c : {Case{"", true}, Case{"403 Forbidden", false}})
    {
        LogCapture log;
        // Reset before Show, which already runs a frame: a done left over from the first case
        // would complete the second download there, and the checks for waiting would fail.
        m_Download.done = false;
        m_Download.error = c.error;
        m_Download.bytes = SmallPng();
        Game::RemoteTexture* remote = Show("https://example.invalid/flag.png");
        ASSERT_EQ(1, m_Download.alive) << c.error;
        for (int frame = 0; frame < 3; ++frame)
            Frame(0.1);
        EXPECT_EQ(nullptr, remote->GetTexture()) << "not before the download is done";
        m_Download.done = true;
        // One frame is enough for the behaviour to notice the completion, use the result and
        // release the fetch.
        Frame(0.1);
        EXPECT_EQ(0, m_Download.alive) << c.error;
        EXPECT_EQ(c.shown, VantoEngine::IsAlive(remote->GetTexture())) << c.error;
        EXPECT_EQ(c.shown ? remote->GetTexture() : nullptr, m_Widget->get_mainTexture()) << c.error;
        if (c.shown)
        {
            EXPECT_EQ(0u, log.Count());
        }
        else
        {
            ASSERT_EQ(1u, log.Count());
            EXPECT_NE(std::string::npos,
                      log.Messages()[0].text.find(
                          "RemoteTexture: \"https://example.invalid/flag.png\" shows nothing: the download failed: "
                          "403 Forbidden"))
                << log.Messages()[0].text;
        }
        DestroyMade();
    }
    // FakeDownloads ran once, before the loop, so the list covers both cases: one request each,
    // none repeated while waiting.
    EXPECT_EQ((std::vector<std::string>(2, "https://example.invalid/flag.png")), m_Download.addresses);
}

// A remote texture destroyed (itself or with its object) while its download is in flight ends the download at once;
// the download completing afterwards reaches nothing: no texture, no message, the widget as it was.
TEST_F(RemoteTextureTest, ADownloadInFlightEndsWithItsBehaviourAndItsCompletionReachesNothing)
{
    FakeDownloads();
    for (const bool wholeObject : {false, true})
    {
        LogCapture log;
        m_Download.done = false;
        m_Download.bytes = SmallPng();
        Game::RemoteTexture* remote = Show("https://example.invalid/flag.png");
        Frame(0.1);
        ASSERT_EQ(1, m_Download.alive);
        if (wholeObject)
            VantoEngine::Object::DestroyImmediate(remote->get_gameObject());
        else
            VantoEngine::Object::DestroyImmediate(remote);
        // No frame has run since the destroy, so the fetch must be released by the destruction
        // itself and not by a later update.
        EXPECT_EQ(0, m_Download.alive) << "ended with the behaviour";
        m_Download.done = true;
        for (int frame = 0; frame < 3; ++frame)
            Frame(0.1);
        // With the whole object destroyed the widget is gone too, so it is read only when the
        // behaviour alone was destroyed.
        if (!wholeObject)
        {
            EXPECT_EQ(nullptr, m_Widget->get_mainTexture());
        }
        EXPECT_EQ(0u, log.Count()) << wholeObject;
        DestroyMade();
    }
}

// Destroyed twice, or in the very frame its download completes: the download ends once, any texture it made dies with
// the behaviour, and nothing is reported.
TEST_F(RemoteTextureTest, ADestroyRepeatedOrInTheFrameOfItsCompletionEndsEverythingOnce)
{
    FakeDownloads();
    enum class How
    {
        DeferredTwice,
        ImmediateThenDeferred,
        DeferredInTheCompletingFrame,
    };
    for (const How how : {How::DeferredTwice, How::ImmediateThenDeferred, How::DeferredInTheCompletingFrame})
    {
        // A number for the failure messages, as an enum class does not print as one by itself: 0,
        // 1 and 2 in the order declared.
        const int which = static_cast<int>(how);
        LogCapture log;
        m_Download.done = false;
        m_Download.error.clear();
        m_Download.bytes = SmallPng();
        Game::RemoteTexture* remote = Show("https://example.invalid/flag.png");
        ASSERT_EQ(1, m_Download.alive) << which;
        switch (how)
        {
        case How::DeferredTwice:
            VantoEngine::Object::Destroy(remote);
            // The second request arrives while the first is still waiting for the frame to carry
            // it out.
            VantoEngine::Object::Destroy(remote);
            break;
        case How::ImmediateThenDeferred:
            VantoEngine::Object::DestroyImmediate(remote);
            // Here the behaviour is already destroyed when the deferred request is made.
            VantoEngine::Object::Destroy(remote);
            break;
        case How::DeferredInTheCompletingFrame:
            // Set before the frame runs, so the completion and the pending destroy meet in the
            // same frame. Whichever comes first, the checks below must hold.
            m_Download.done = true;
            VantoEngine::Object::Destroy(remote);
            break;
        }
        Frame(0.1);
        EXPECT_EQ(0, m_Download.alive) << which;
        // For the first two ways the download completes only now, after the behaviour is gone; for
        // the third it was done already.
        m_Download.done = true;
        Frame(0.1);
        // Asks whether the texture is alive and not whether the pointer is null: in the completing
        // frame a texture may have reached the widget and then been destroyed with the behaviour.
        EXPECT_FALSE(VantoEngine::IsAlive(m_Widget->get_mainTexture())) << which;
        EXPECT_EQ(0u, log.Count()) << which;
        DestroyMade();
    }
}

TEST_F(RemoteTextureTest, TheHeaderSizeIsReadFromPngAndJpegHeadersAndNothingElse)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int64_t width; // -1: none
        int64_t height;
    };
    const std::vector<uint8_t> png = PngHeader(640, 480);
    // The header's size ends at byte 24, so 22 bytes cut the height in half.
    std::vector<uint8_t> cutPng(png.begin(), png.begin() + 22);
    std::vector<uint8_t> wrongChunk = png;
    wrongChunk[12] = 'X';
    // A JPEG frame gives its height before its width: 0, 64, 0, 32 is 32 wide and 64 high, and 1,
    // 0, 2, 0 is 512 wide and 256 high. A segment's length counts its own two bytes, so 4 skips
    // two bytes of content, 2 skips none, and 1 is impossible. The table marker's number lies
    // among the frame markers' without being one, so it must be skipped and not read as a frame.
    const Case cases[] = {
        {"png", png, 640, 480},
        {"png cut in the header", cutPng, -1, -1},
        {"png whose first chunk is no header", wrongChunk, -1, -1},
        {"jpeg frame after an application segment",
         {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0, 64, 0, 32, 3, 1, 0x22, 0},
         32,
         64},
        {"jpeg progressive frame after fill bytes", {0xFF, 0xD8, 0xFF, 0xFF, 0xC2, 0, 11, 8, 1, 0, 2, 0}, 512, 256},
        {"jpeg with a table marker first", {0xFF, 0xD8, 0xFF, 0xC4, 0, 2, 0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 8, 1}, 8, 8},
        {"jpeg scan before any frame", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 8}, -1, -1},
        {"jpeg segment running past the end", {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 0, 0}, -1, -1},
        {"jpeg frame cut", {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0}, -1, -1},
        {"jpeg segment length below two", {0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xC0}, -1, -1},
        {"empty", {}, -1, -1},
    };
    for (const Case& c : cases)
    {
        const std::optional<Game::ImageSize> size = Game::ReadImageHeaderSize(c.bytes);
        // Stops the test when a size is found where none is expected, or the reverse; after it, an
        // empty result is the expected one and has nothing to compare.
        ASSERT_EQ(c.width >= 0, size.has_value()) << c.name;
        if (size)
        {
            EXPECT_EQ(c.width, size->width) << c.name;
            EXPECT_EQ(c.height, size->height) << c.name;
        }
    }
}
} // namespace sceneloadertests
