// The star-point list (picker mode 7) with the last cheer summary: each featured row's stage,
// corrected with the player's own points of that row's event, and the stacked card frames.
#include <gtest/gtest.h>

#include "scenes/ranking/EventSceneFixture.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "support/CheerContent.h"
#include "support/PlayerFrameFixture.h"

using namespace rankingtest;
using nlohmann::json;

namespace {

class StarPointStageTest : public EventSceneTest {};

TEST_F(StarPointStageTest, EachEventsRowShowsItsStageWithItsOwnPoints) {
    writeEvents({State::Running, State::Running}, {3});
    ASSERT_TRUE(testsupport::cheer::writeTeam(*content, {3, 3, 3, 8, 9, 9, 9}));
    du()->selectedPartyId = 1;
    writePicture("image/ranking/frame_idol_member.png", 200, 60);
    writePicture("image/live/popup_distribution_alphabtn.png", 200, 100);
    du()->liveStarPoint = 40;
    // Ten of event 11's total are the player's; event 12 holds 60 given here and not yet counted.
    du()->userCheerPoint_insert({{"EVENT_ID", 12}, {"GIRL_ID", 3}, {"POINT", 60}, {"FINAL_RANK", 0}});
    json reply = {{"status", "OK"},
                  {"events", json::array()},
                  {"totalpoints", json::array()},
                  {"list", json::array({{{"ei", 11}, {"gi", 3}, {"tp", 150}}, {{"ei", 12}, {"gi", 3}, {"tp", 250}}})},
                  {"userpoints", json::array({{{"ei", 11}, {"gi", 3}, {"tp", 150}, {"up", 10}, {"st", 2}},
                                              {{"ei", 12}, {"gi", 3}, {"tp", 250}, {"up", 0}, {"st", 2}}})}};
    server.replyJson("/api/v1/cheers/rankingsummary/", reply.dump());
    DataServer::getInstance()->getCheersEventSummary({{"EVENT_ID", 0}, {"GIRLS", ""}, {"EVENTS", ""}});
    settle();
    ASSERT_EQ(DataServer::getInstance()->getCheersEventSummaryMGData().size(), 2u);
    // The ranking screens showed event 11 last: event 12's row still counts its own points.
    du()->rankingEventRewardGirlId2 = 11;

    auto* holder = engine::LayerColor::create(engine::Color4B(30, 30, 30, 0), 1136, 640);
    layer->addChild(holder, 1, NodeRankingSearch::kHostLayerTag);
    NodeRankingSearch* picker = NodeRankingSearch::createWithParent(layer, NodeRankingSearch::kModeStarPoints);
    picker->setTag(1);
    holder->addChild(picker);
    step(1);

    ASSERT_EQ(picker->entries.size(), 4u);  // idol 3 twice, 8 and 9 without an event
    struct Row {
        int event;
        std::string stage;
        int frames;
    } rows[] = {{11, "2", 3}, {12, "3", 3}, {0, "", 1}};  // 150 - 10 + 0 = 140; 250 - 0 + 60 = 310
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records::intOf(picker->entries[i], "EVENT_ID"), rows[i].event) << i;
        engine::Node* button = picker->listContainer->getChildByTag(int(i));
        ASSERT_NE(button, nullptr);
        int frames = 0;
        std::string stage;
        for (engine::Node* child : button->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (!sprite || sprite->getResourceName() != "image/ranking/frame_idol_member.png") continue;
            ++frames;
            if (auto* number = dynamic_cast<engine::Label*>(child->getChildByName("stage"))) stage = number->getString();
        }
        EXPECT_EQ(frames, rows[i].frames) << i << ": two back frames behind the front one";
        EXPECT_EQ(stage, rows[i].stage) << i;
    }
}

}  // namespace
