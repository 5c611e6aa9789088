// NodeRankingEventTotal: the total ranking of one cheer ranking event (all idols together), a
// pop-up over the hidden event list made by the cheer ranking event scene on
// "gotoRankingGroupDo" from the last total ranking reply (the one the detail page fetched). It
// shows the event's period by state and the two lists of players (RankingUserList: 550 x 390 at
// (300, 120), at least 390 high); a coming event shows "まだ開催されていません" instead of the
// list. Its close button ("btn_close") sends "onCloseEventTotal" once (isClosing).
#pragma once

#include <string>

#include "data/Record.h"
#include "scenes/ranking/NodeRankingUserPanel.h"

namespace engine {
class Sprite;
}  // namespace engine

class NodeRankingEventTotal : public NodeRankingUserPanel {
public:
    static NodeRankingEventTotal* createWithParent(Base* owner, BaseNode* parent);

    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void initValues();
    void setUpUi();
    void setUpInfo() {}
    void onClose(engine::Ref* sender);

    int eventId = 0;
    Record currentEvent;
    bool isClosing = false;
    engine::Sprite* totalFrame = nullptr;

protected:
    void onFirstEnter() override;
};
