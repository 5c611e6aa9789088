// NodeGameFriendSearch: the one player found by the id search, built on entering from the search
// result the server client holds. The row's buttons follow the two request statuses
// ("REQUESTING_STATUS", "REQUESTED_STATUS"): (0, 0) request, (1, 0) withdraw, (0, 1) accept and
// refuse, (2, 2) remove, any other pair none. A press hides and switches off that button and sends
// its request at once (no busy test, no question). Back sends "showLeaderCharaImg" and
// "backToTopFromSearchFriend".
#pragma once

#include <string>

#include "scenes/friend/FriendRows.h"

class NodeGameFriendSearch : public FriendRowList {
public:
    static NodeGameFriendSearch* createWithParent(Base* scene);
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void setUpUi();

    // ---- members ----
    Record searchedFriendInfo;

protected:
    void onFirstEnter() override;

private:
    void addStateButtons(engine::Node* row);
};
