// The sprite's mesh shared with renderers on other threads: the main thread remakes the mesh while readers
// it handed references to read theirs and drop them, as render-node preparation and the draw jobs do.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Graphics/Sprites/SpriteTestSupport.h"

namespace
{
using SpriteSharingTest = SpriteTestBase;

// References handed from the main thread to the readers, as a job queue would.
class SpriteSharingQueue
{
public:
    void Push(SharedSpriteRenderData* data)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Items.push_back(data);
        }
        m_Changed.notify_one();
    }
    // Null once closed and drained.
    SharedSpriteRenderData* Pop()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return !m_Items.empty() || m_Closed; });
        if (m_Items.empty())
            return nullptr;
        SharedSpriteRenderData* data = m_Items.front();
        m_Items.pop_front();
        return data;
    }
    void Close()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Closed = true;
        }
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<SharedSpriteRenderData*> m_Items;
    bool m_Closed = false;
};

TEST_F(SpriteSharingTest, ReadersKeepTheMeshTheyHoldWhileTheSpriteIsRemade)
{
    Texture2D& texture = NewTexture(64, 32);
    Sprite& sprite = NewSprite();
    // Two pivots: every mesh is one of two quads, 4 units wide.
    const Vector2f pivots[2] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f)};
    const float lefts[2] = {0.0f, -4.0f};
    SpriteSharingQueue queue;
    std::atomic<int> inconsistent{0};
    std::atomic<int> read{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back(
            [&]
            {
                while (SharedSpriteRenderData* data = queue.Pop())
                {
                    const bool known = data->vertices[0].pos.x == lefts[0] || data->vertices[0].pos.x == lefts[1];
                    const bool whole = data->vertices.size() == 4 && data->indices.size() == 6 &&
                                       data->vertices[1].pos.x - data->vertices[0].pos.x == 4.0f &&
                                       data->vertices[3].pos.x == data->vertices[1].pos.x &&
                                       data->vertices[2].pos.x == data->vertices[0].pos.x;
                    float uvs = 0.0f;
                    for (const SpriteVertex& vertex : data->vertices)
                        uvs += vertex.uv.x;
                    if (!known || !whole || uvs < 0.0f)
                        inconsistent.fetch_add(1);
                    read.fetch_add(1);
                    data->Release();
                }
            });
    const int kRounds = 2000;
    for (int round = 0; round < kRounds; ++round)
    {
        sprite.Initialize(&texture, Rectf(0, 0, 64, 32), pivots[round % 2], 16.0f, 0, Sprite::kSpriteMeshRect,
                          Vector4f(), false, -1.0f);
        sprite.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // Acquired on the main thread, as the renderer does while it prepares its nodes.
        for (int reference = 0; reference < 3; ++reference)
        {
            SharedSpriteRenderData* data = sprite.GetRenderData().GetSharedData();
            data->AddRef();
            queue.Push(data);
        }
    }
    queue.Close();
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(3 * kRounds, read.load());
    EXPECT_EQ(0, inconsistent.load());
    EXPECT_EQ(1, sprite.GetRenderData().GetSharedData()->GetRefCount());
}
} // namespace
