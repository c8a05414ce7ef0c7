#pragma once

#include "Runtime/Objects/ListNode.h"

// An object drawing from data that another object owns (a canvas's batches), told when that data goes
// before it does. The owner keeps its users in an AssetUserList; a user leaves the list when destroyed.
class AssetUser
{
public:
    AssetUser() : m_AssetUserNode(this) {}
    virtual ~AssetUser() = default;
    AssetUser(const AssetUser&) = delete;
    AssetUser& operator=(const AssetUser&) = delete;

    // The data is being destroyed: the user drops everything it holds of it.
    virtual void OnAssetDeleted() = 0;

    ListNode<AssetUser>& GetAssetUserNode() { return m_AssetUserNode; }

private:
    ListNode<AssetUser> m_AssetUserNode;
};

using AssetUserList = List<AssetUser>;

// Unlinks every user, then tells it that the data goes.
inline void NotifyAssetUsersDeleted(AssetUserList& users)
{
    while (!users.empty())
    {
        AssetUser& user = users.front();
        user.GetAssetUserNode().RemoveFromList();
        user.OnAssetDeleted();
    }
}
