// NodeGameFriendList: the friends as the game server holds them, one player row each, under the
// counter "n/50" (n may pass 50). It asks for the list on entering and builds its screen when the
// scene passes on "onGetFriendListComplete"; at every arrival the guests (userBestFriend) who are
// no longer friends are deleted, in one batch. The list starts by last login (sort entry 7); the
// sort button steps 0 to 5 and never back to 7.
//
// Every row has the guest switch (up to three guests kept on the device; every change resets
// DataUser::bestFriendListUseCount and the held best-friend search result) and the remove button,
// which asks before it sends "/friend/remove/". Back sends "showLeaderCharaImg" and "backToTop".
#pragma once

#include <string>

#include "scenes/friend/FriendRows.h"

namespace engine {
class Label;
class MenuItemImage;
}  // namespace engine

class NodeGameFriendList : public FriendRowList {
public:
    static constexpr int kFriendMaxShown = 50;
    static constexpr int kGuestLimit = 3;

    static NodeGameFriendList* createWithParent(Base* scene);
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUiLater() override;
    bool isBestFriend(const std::string& userId) const;
    void onRemove(engine::Ref* sender);
    void onBestFriend(engine::Ref* sender);

    // ---- members ----
    RecordList bestFriendListData;
    engine::MenuItemImage* bestFriendButton = nullptr;
    engine::Label* friendNumLabel = nullptr;

protected:
    void onFirstEnter() override;
    void addRowButtons(engine::Node* row, const Record& entry, int index) override;
    void beforeRows() override;

private:
    void onListArrived();
    void registerGuest();
    void releaseGuest();
    void refreshGuests();
    std::string selectedUserId() const;
};
