// NodeGameFriendInvite: the invitation campaign's reward picture over a touch-swallowing dim layer,
// springing open over 0.1 s, with one stamp per friend booked for the campaign (at most eight, in
// two rows of four). Eight bookings or more mark the campaign complete
// ("IS_SHOW_FRIEND_INVITE_CLEAR_1"), so the next friends screen offers no invitation button. The
// close button sends "closeInviteNode" to the scene once.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class LayerColor;
}  // namespace engine

class NodeGameFriendInvite : public BaseNode {
public:
    static constexpr int kMaxStamps = 8;

    static NodeGameFriendInvite* createWithParent(Base* scene);
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void initValues();
    void setUpUi();
    void onBack(engine::Ref* sender);

    // Where stamp i stands, for a visible height h.
    static engine::Vec2 stampPosition(int index, float height);

    // ---- members ----
    engine::LayerColor* baseLayer = nullptr;
    RecordList inviteList;
    int inviteEventId = 1;

protected:
    void onFirstEnter() override;
};
