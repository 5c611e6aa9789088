/*
 * Feeds the score event's top panel with team data: master rows, the player's ranks, board
 * pictures and the standings. readSummary copies the ranks into members, and boardRanks and
 * fileFinalRewards work from those copies, so it must run before them. eventMasterRow likewise has
 * to run before addStandings, which needs the team rows it loads. fileFinalRewards only changes
 * the history record it is given; writeHistory is what hands a record to DataUser.
 */
#include "scenes/event/NodeGameTeamScoreEventTop.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "scenes/event/EventRules.h"
#include "widgets/WidgetPictures.h"

using records::intOf;
using records::textOf;

namespace {
constexpr int kStandingRows = 3;
constexpr float kStandingPitch = 34.5f;
}  // namespace

NodeGameTeamScoreEventTop* NodeGameTeamScoreEventTop::createWithParent(Base* owner) {
    return BaseNode::createFor<NodeGameTeamScoreEventTop>(owner);
}

bool NodeGameTeamScoreEventTop::init() {
    if (!NodeGameScoreEventTop::init()) return false;
    setName("NodeGameTeamScoreEventTop");
    return true;
}

Record NodeGameTeamScoreEventTop::eventMasterRow() {
    const int eventId = DataUser::getInstance()->liveEventDetailId;
    teamRows = DataMaster::getInstance()->getTeamScoreEventTeam(eventId);
    return DataMaster::getInstance()->getTeamScoreEvent(eventId);
}

RecordList NodeGameTeamScoreEventTop::personalRewards() {
    return DataMaster::getInstance()->getTeamScoreEventRewardPersonal(DataUser::getInstance()->liveEventDetailId);
}

void NodeGameTeamScoreEventTop::readSummary() {
    const Record summary = DataServer::getInstance()->getTeamScoreEventSummaryData();
    totalEventPoint = intOf(summary, "totaleventpoint");
    highScore = intOf(summary, "highscore");
    teamPointRanking = intOf(summary, "teampointranking");
    teamHighScoreRanking = intOf(summary, "teamhighscoreranking");
    allPointRanking = intOf(summary, "allpointranking");
}

Record NodeGameTeamScoreEventTop::loginCheck() {
    return DataUser::getInstance()->teamScoreEventLoginCheck(DataUser::getInstance()->liveEventDetailId);
}

// The file name becomes part of a format whose %d takes the event id, so a percent sign in the
// name would be read as a format too.
std::string NodeGameTeamScoreEventTop::eventPicture(const char* file) const {
    return eventparts::serverPicture((std::string("image/event/team_score/%d/") + file).c_str(),
                                     DataUser::getInstance()->liveEventDetailId);
}

// The picture number is not the page number: a negative page gives picture 0, page 0 gives picture
// 2 and a positive page gives picture 1.
std::string NodeGameTeamScoreEventTop::boardPicture(int page) const {
    return page < 0   ? "image/event/team_score/frame_team_top_personal_0.png"
           : page == 0 ? "image/event/team_score/frame_team_top_personal_2.png"
                       : "image/event/team_score/frame_team_top_personal_1.png";
}

// All players, points in the team, high score in the team: the same order as kinds 0, 1 and 2 in
// fileFinalRewards.
std::vector<int> NodeGameTeamScoreEventTop::boardRanks() const {
    return {allPointRanking, teamPointRanking, teamHighScoreRanking};
}

void NodeGameTeamScoreEventTop::addStandings(engine::Node* layer, float y) {
    engine::Sprite* frame = widgetpictures::pictureOrEmpty("image/event/team_score/frame_team_top_all_1.png");
    frame->setPosition(kLeftX, y);
    layer->addChild(frame, 1);
    leftNodes.push_back(frame);
    const engine::Size size = frame->getContentSize();
    const RecordList standings = DataServer::getInstance()->getTeamScoreEventSummaryDatas();
    for (int i = 0; i < kStandingRows; ++i) {
        // Remains when the reply has too few rows or names a team that teamRows does not hold. The
        // tally period replaces the names even when rows are there.
        std::string name = "---";
        if (phase == eventrules::kTallyPeriod) {
            name = "集計中";
        } else if (i < static_cast<int>(standings.size())) {
            const int teamId = intOf(standings[static_cast<size_t>(i)], "teamid");
            for (const Record& team : teamRows) {
                if (intOf(team, "TEAM_ID") != teamId) continue;
                name = textOf(team, "TEAM_NAME");
                break;
            }
        }
        // The middle row sits at the frame's centre: for i = 0, 1 and 2 the offsets are +34.5, 0
        // and -34.5.
        eventparts::centredLabel(frame, name, engine::Vec2(size.width / 2, size.height / 2 + kStandingPitch * (1 - i)),
                                 "standing" + std::to_string(i));
    }
}

// Files up to three rewards and stops at the first one that is not kept. It then returns false
// with history unchanged, though earlier rewards may already have been added.
bool NodeGameTeamScoreEventTop::fileFinalRewards(Record& history) {
    DataUser* user = DataUser::getInstance();
    const int eventId = user->liveEventDetailId;
    const int ownTeam = intOf(history, "TEAM_ID");
    int teamPoints = 0;
    int teamRanking = 0;
    for (const Record& row : DataServer::getInstance()->getTeamScoreEventSummaryDatas()) {
        if (intOf(row, "teamid") != ownTeam) continue;  // a later row of the team overrides an earlier one
        teamPoints = intOf(row, "totalusereventpoint");
        teamRanking = intOf(row, "ranking");
    }
    bool kept = true;
    // The third argument is the kind of ranking. With an all-players rank of 12, a team point rank
    // of 0 and a high-score rank of 5, only kinds 0 and 2 are filed.
    if (allPointRanking >= 1) kept = user->addTeamScoreEventReward(eventId, teamRanking, 0, allPointRanking);
    // The rank within the team counts only when the team itself has a rank.
    if (kept && teamRanking != 0 && teamPointRanking >= 1)
        kept = user->addTeamScoreEventReward(eventId, teamRanking, 1, teamPointRanking);
    if (kept && teamHighScoreRanking >= 1) kept = user->addTeamScoreEventReward(eventId, teamRanking, 2, teamHighScoreRanking);
    if (!kept) return false;
    history["FINAL_TOTAL_EVENT_POINT_RANK"] = teamPointRanking;
    history["FINAL_HIGH_SCORE_RANK"] = teamHighScoreRanking;
    history["FINAL_TOTAL_USER_EVENT_POINT"] = teamPoints;
    return true;
}

Record NodeGameTeamScoreEventTop::readHistory() {
    return DataUser::getInstance()->userTeamScoreEventHistory_get(DataUser::getInstance()->liveEventDetailId);
}

void NodeGameTeamScoreEventTop::writeHistory(const Record& history) {
    DataUser::getInstance()->userTeamScoreEventHistory_update(history);
}

// A history whose "TEAM_ID" is 0 has no team result to show.
bool NodeGameTeamScoreEventTop::resultToShow(const Record& history) const { return intOf(history, "TEAM_ID") != 0; }
