// NodeRankingEventRewardList: the reward tables of the cheer ranking events ("スターステージ報酬";
// SceneRegistry panel "NodeRankingEventRewardList", z 999999999 in overlay mode):
// the total user ranking's rewards by rank band, the idol user rankings' rewards and the point
// rewards (or the idol reward's description) of the event chosen in the stored
// "EVENT_SELECT_POS" among the date-arranged events. It tells its owner "onGetCheersEventRewardInfo"
// once the period is set, and the owner answers with showDetail(); in overlay mode
// (DataUser::rankingEventSceneMode not 0) its back button asks the owner to remove it
// ("onCloseRewardListFromOther").
//
// This is the overlay the result pop-ups open; the period menu and the normal mode of the cheer
// ranking event scene come with those screens.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class NodeRankingEventRewardList : public BaseNode {
public:
    static constexpr int kBackButtonTag = 21;

    static NodeRankingEventRewardList* createWithParent(Base* owner);
    static NodeRankingEventRewardList* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    // Draws the three columns of the selected event.
    virtual void showDetail();

    // ---- members ----
    RecordList events;
    int eventCount = 8;
    int selectedIndex = -1;
    engine::Node* leftContent = nullptr;
    engine::Node* middleContent = nullptr;
    engine::Node* rightContent = nullptr;

private:
    void onBack(engine::Ref* sender);
    engine::Node* column(const RecordList& rows, const char* key, float x);
};
