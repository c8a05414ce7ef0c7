/*
 * Keeps keys sorted in a circular list whose head has a null key, which ends every walk without a
 * separate test for the head. Keys must therefore not be null. Order comes from the caller's
 * comparison, and nodes come from a pool owned by the dictionary.
 */
#include "Runtime/Graphics/Tessellator/SweepDictionary.h"

#include <new>

#include "Runtime/Graphics/Tessellator/TessellatorAllocator.h"

namespace
{
constexpr int kDefaultNodesPerBucket = 512;
}

SweepDictionary::SweepDictionary(const TessellatorAllocator& hooks, LessEqual lessEqual, void* context)
    : m_Hooks(hooks), m_LessEqual(lessEqual), m_Context(context)
{
    m_Head.next = m_Head.previous = &m_Head;
}

SweepDictionary* SweepDictionary::Create(const TessellatorAllocator& hooks, LessEqual lessEqual, void* context)
{
    SweepDictionary* dictionary = NewWithHooks<SweepDictionary>(hooks, hooks, lessEqual, context);
    if (dictionary == nullptr)
        return nullptr;
    dictionary->m_Nodes = BucketPool::Create(hooks, "Dict", sizeof(Node),
                                             ClampBucketCount(hooks.dictNodeBucketSize, kDefaultNodesPerBucket));
    if (dictionary->m_Nodes == nullptr)
    {
        Destroy(dictionary);
        return nullptr;
    }
    return dictionary;
}

void SweepDictionary::Destroy(SweepDictionary* dictionary)
{
    if (dictionary == nullptr)
        return;
    const TessellatorAllocator& hooks = dictionary->m_Hooks;
    BucketPool::Destroy(dictionary->m_Nodes);
    DeleteWithHooks(hooks, dictionary);
}

SweepDictionary::Node* SweepDictionary::InsertBefore(Node* node, void* key)
{
    // `node` itself is not compared; the walk starts at the one before it. An equal key stops the
    // walk, so equals keep insertion order: adding 20 to 10, 20, 30 places it between 20 and 30.
    do
    {
        node = node->previous;
    } while (node->key != nullptr && !m_LessEqual(m_Context, node->key, key));

    // Allocated before any link changes, so a failure leaves the list intact.
    void* memory = m_Nodes->Allocate();
    if (memory == nullptr)
        return nullptr;
    Node* added = new (memory) Node{key, node->next, node};
    node->next->previous = added;
    node->next = added;
    return added;
}

SweepDictionary::Node* SweepDictionary::Search(void* key)
{
    Node* node = &m_Head;
    do
    {
        node = node->next;
    } while (node->key != nullptr && !m_LessEqual(m_Context, key, node->key));
    return node;
}

// The node must not be the head, which is not from the pool. The key is left to its owner.
void SweepDictionary::Delete(Node* node)
{
    node->next->previous = node->previous;
    node->previous->next = node->next;
    m_Nodes->Free(node);
}
