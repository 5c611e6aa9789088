// NodeGameLiveResultTeamScoreEvent: the team-score-event page of the live result (EventPointPage)
// with the team score event's personal rewards ("master_team_score_event_reward_person.json") and
// item icon.
#pragma once

#include "data/master/DataMaster.h"
#include "scenes/liveresult/EventPointPage.h"

class NodeGameLiveResultTeamScoreEvent : public EventPointPage {
public:
    static NodeGameLiveResultTeamScoreEvent* createWithParent(Base* scene) {
        return createFor<NodeGameLiveResultTeamScoreEvent>(scene);
    }

protected:
    RecordList rewardTable(int eventDetailId) const override {
        return DataMaster::getInstance()->getTeamScoreEventRewardPersonal(eventDetailId);
    }
    const char* itemIconFormat() const override { return "image/event/team_score/%d/icon_score_event_item_small.png"; }
};
