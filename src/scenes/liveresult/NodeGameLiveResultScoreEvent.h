// NodeGameLiveResultScoreEvent: the score-event page of the live result (EventPointPage) with the
// score event's personal rewards ("master_score_event_reward_personal.json") and item icon.
#pragma once

#include "data/master/DataMaster.h"
#include "scenes/liveresult/EventPointPage.h"

class NodeGameLiveResultScoreEvent : public EventPointPage {
public:
    static NodeGameLiveResultScoreEvent* createWithParent(Base* scene) {
        return createFor<NodeGameLiveResultScoreEvent>(scene);
    }

protected:
    RecordList rewardTable(int eventDetailId) const override {
        return DataMaster::getInstance()->getScoreEventRewardPersonal(eventDetailId);
    }
    const char* itemIconFormat() const override { return "image/event/score/%d/icon_score_event_item_small.png"; }
};
