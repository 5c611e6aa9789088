/*
 * Supplies the score event reward list with the team event's rows, pictures and pages.
 * readStanding gathers the player's and the team's ranks into members, and buildPage reads them
 * for the figure above each rank list, so the standing has to be read before a page is built. The
 * rank pages lay out their tiers downwards on a node and pass the depth reached on to addTierList;
 * the personal page is left to the base class.
 */
#include "scenes/event/NodeGameTeamScoreEventRewardList.h"

#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

NodeGameTeamScoreEventRewardList* NodeGameTeamScoreEventRewardList::createWithParent(Base* owner) {
    return BaseNode::createFor<NodeGameTeamScoreEventRewardList>(owner);
}

bool NodeGameTeamScoreEventRewardList::init() {
    if (!NodeGameScoreEventRewardList::init()) return false;
    setName("NodeGameTeamScoreEventRewardList");
    return true;
}

Record NodeGameTeamScoreEventRewardList::eventMasterRow() {
    return DataMaster::getInstance()->getTeamScoreEvent(DataUser::getInstance()->liveEventDetailId);
}

// The player's figures come from the summary record, but the team's rank is found by matching the
// history's "TEAM_ID" against the per-team rows. teamRanking is cleared first, so a call that
// finds no row does not keep an old rank.
void NodeGameTeamScoreEventRewardList::readStanding() {
    DataServer* server = DataServer::getInstance();
    const Record summary = server->getTeamScoreEventSummaryData();
    totalEventPoint = intOf(summary, "totaleventpoint");
    teamPointRanking = intOf(summary, "teampointranking");
    teamHighScoreRanking = intOf(summary, "teamhighscoreranking");
    allPointRanking = intOf(summary, "allpointranking");
    DataUser* user = DataUser::getInstance();
    const int ownTeam = intOf(user->userTeamScoreEventHistory_get(user->liveEventDetailId), "TEAM_ID");
    teamRanking = 0;
    for (const Record& row : server->getTeamScoreEventSummaryDatas())
        if (intOf(row, "teamid") == ownTeam) teamRanking = intOf(row, "ranking");  // the last row of the team
}

RecordList NodeGameTeamScoreEventRewardList::mainRows() {
    return DataMaster::getInstance()->getTeamScoreEventRewardMain(DataUser::getInstance()->liveEventDetailId);
}

RecordList NodeGameTeamScoreEventRewardList::personalRows() {
    return DataMaster::getInstance()->getTeamScoreEventRewardPersonal(DataUser::getInstance()->liveEventDetailId);
}

std::string NodeGameTeamScoreEventRewardList::tabPicture(int tab, bool on) const {
    return widgetpictures::formatInt(on ? "image/event/team_score/btn_team_reward_top_%d_on.png"
                                     : "image/event/team_score/btn_team_reward_top_%d_off.png",
                                  tab + 1);
}

std::string NodeGameTeamScoreEventRewardList::tabFramePicture() const {
    return "image/event/team_score/frame_team_reward_top.png";
}

std::string NodeGameTeamScoreEventRewardList::pageFramePicture(int tab) const {
    return widgetpictures::formatInt("image/event/team_score/frame_reward_right_%d.png", tab + 1);
}

void NodeGameTeamScoreEventRewardList::buildPage(int tab) {
    DataMaster* master = DataMaster::getInstance();
    const int eventId = DataUser::getInstance()->liveEventDetailId;
    switch (tab) {
        case 0:
            return setUpPersonalRewadList();
        case 1: {
            addCurrentFigure(1, "image/event/frame_nowranking.png", rankFigure(allPointRanking, "0"));
            Node* tiers = Node::create();
            // layoutTiers fills the node and returns the depth it reached, counted from the 0
            // passed in; addTierList takes both.
            addTierList(1, tiers, layoutTiers(tiers, master->getTeamScoreEventRewardAllPointRank(eventId), 0,
                                              "image/event/frame_reward_ranking_", 100));
            return;
        }
        case 2:
            return setUpTeamBlocks();
        default: {
            addCurrentFigure(3, "image/event/frame_nowranking.png", rankFigure(teamHighScoreRanking, "---"));
            Node* tiers = Node::create();
            addTierList(3, tiers, layoutTiers(tiers, master->getTeamScoreEventRewardScoreRank(eventId), 0,
                                              "image/event/frame_reward_ranking_", 100));
            return;
        }
    }
}

// With no reward rows the loop does not run, and an empty node is added at depth 0 under the
// standing figures.
void NodeGameTeamScoreEventRewardList::setUpTeamBlocks() {
    Sprite* header = addCurrentFigure(2, "image/btn_dmy.png", rankFigure(teamPointRanking, "---"), Vec2(659, -191));
    // The team's rank is a child of the member rank's sprite, so its place is relative to that
    // sprite and the two move together.
    Label* team = widgetpictures::label(false, 16, TextHAlignment::CENTER, Size(200, 30), "363636",
                                     rankFigure(teamRanking, "---"));
    team->setName("current_team");
    team->setPosition(-56, 0);
    header->addChild(team, 3);

    // Team blocks: runs of one "TEAM_RANK_NUM", each under its bar, its tiers' places from 1.
    const RecordList rows =
        DataMaster::getInstance()->getTeamScoreEventRewardPointRank(DataUser::getInstance()->liveEventDetailId);
    Node* layer = Node::create();
    float depth = 0;
    int previousTeamRank = 0;
    bool first = true;
    // The inner loop moves i and takes at least one row each time, because rows[i] matches its own
    // number, so the outer loop ends. Only neighbouring rows are joined: 1, 1, 2 gives two blocks,
    // but 1, 2, 1 would give three.
    for (size_t i = 0; i < rows.size();) {
        const int teamRank = intOf(rows[i], "TEAM_RANK_NUM");
        RecordList block;
        for (; i < rows.size() && intOf(rows[i], "TEAM_RANK_NUM") == teamRank; ++i) block.push_back(rows[i]);
        const float gap = first ? 0 : kTeamBarGap;
        Sprite* bar = widgetpictures::pictureOrEmpty("image/event/team_score/bar_team_tanking.png");
        // depth counts downwards and y is its negative. The first bar stands at -16 and its tiers
        // start at 43; if they end at 343, the next bar stands at -(343 + 20 + 16) = -379 and its
        // tiers start at 406.
        bar->setPosition(265, -(depth + gap + 16));
        layer->addChild(bar, 1);
        char caption[64];
        // A later number that skips ranks also covers the gap: blocks 1, 2 and 5 get the captions
        // 1, 2 and 3〜5.
        if (first || teamRank == previousTeamRank + 1) {
            std::snprintf(caption, sizeof caption, "%d位チーム", teamRank);
        } else {
            std::snprintf(caption, sizeof caption, "%d〜%d位チーム", previousTeamRank + 1, teamRank);
        }
        Label* barLabel = widgetpictures::label(false, 18, TextHAlignment::CENTER,
                                             Size(bar->getContentSize().width, 28), "ffffff", caption);
        barLabel->setName("team_caption");
        bar->addChild(barLabel, 1);
        depth += gap + kTeamBarStep;
        depth = layoutTiers(layer, block, depth, "image/event/team_score/frame_team_reward_ranking_", 160);
        previousTeamRank = teamRank;
        first = false;
    }
    addTierList(2, layer, depth);
}
