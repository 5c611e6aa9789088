// DataServer: the score-event and team score-event summaries and rankings, and the campaign
// points of the exchange-event screen. (The reports a live sends, score-event, team score-event
// and exchange points, are in DataServerLiveReports.cpp.)
#include "app/Manager.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::intField;
using servertext::JsonBody;

namespace {

// {"eventid":"E"}
std::string summaryBody(const Record& p) { return JsonBody().quoted("eventid", intField(p, "EVENT_ID")).str(); }

// {"eventid":"E","offset":O,"count":C} and, for one team's ranking, ,"teamid":T
std::string pageBody(const Record& p, bool withTeam) {
    // The body is built in steps because "teamid" is appended only on request. EVENT_ID 12, OFFSET
    // 20 and COUNT 10 give {"eventid":"12","offset":20,"count":10}; with withTeam and TEAM_ID 3,
    // ,"teamid":3 follows the count.
    JsonBody body;
    body.quoted("eventid", intField(p, "EVENT_ID")).number("offset", intField(p, "OFFSET")).number("count",
                                                                                                  intField(p, "COUNT"));
    // TEAM_ID is read only here, so a caller that passes false may leave it out of its params.
    if (withTeam) body.number("teamid", intField(p, "TEAM_ID"));
    return body.str();
}

// The three names are reply members that completeRanking reads: the array of rows, the ranked
// value inside each row, and the player's own place, which goes to the meta record beside the
// totals. A wrong name raises no error; it just reads as an empty page or a 0.
const DataServer::RankingKind kScorePointRanking{"scoreeventpointranking", "totaleventpoint", "pointranking"};
const DataServer::RankingKind kScoreHighScoreRanking{"scoreeventhighscoreranking", "highscore", "highscoreranking"};
// The closing true makes completeRanking read "teamid" in each row as well; this is also the
// ranking whose request names a team.
const DataServer::RankingKind kTeamPointRanking{"teamscoreeventpointranking", "totaleventpoint", "pointranking",
                                                true};
// Without the closing true the rows are read without "teamid".
const DataServer::RankingKind kTeamHighScoreRanking{"teamscoreeventhighscoreranking", "highscore",
                                                    "highscoreranking"};

}  // namespace

// ===================================================================================== score event

void DataServer::getScoreEventSummary(Record params) {
    // The params are kept in a member because the alert's retry and the token replay call the
    // overload without arguments, which rebuilds the body from them. A newer call replaces them,
    // so a later resend carries the newest params.
    getScoreEventSummaryParams = std::move(params);
    getScoreEventSummary();
}
void DataServer::getScoreEventSummary() {
    // The last argument asks for the authorization header, which the requests made before a token
    // exists (registration, name check) leave out.
    sendPost(Manager::getEnvApiUrl("/scoreevent/summary/"), summaryBody(getScoreEventSummaryParams),
             &DataServer::onGetScoreEventSummaryComplete, true);
}
void DataServer::onGetScoreEventSummaryComplete(HttpClient*, HttpResponse* response) {
    // The kind must be the one senderOfKind maps to this same request: after a token renewal the
    // request is found again by that number alone. The cast picks the overload without arguments,
    // which resends the kept params.
    completeRecord(response, RequestKind::kGetScoreEventSummary,
                   static_cast<Sender>(&DataServer::getScoreEventSummary),
                   {{"totalusereventpoint"}, {"pointranking"}, {"highscoreranking"}, {"totaleventpoint"},
                    {"highscore"}},
                   scoreEventSummaryData, "onGetScoreEventSummaryComplete");
}

void DataServer::getScoreEventPointRankingData(Record params) {
    getScoreEventPointRankingDataParams = std::move(params);
    getScoreEventPointRankingData();
}
void DataServer::getScoreEventPointRankingData() {
    // A ranking of players, so no "teamid" is sent. To turn the page, the caller passes new params
    // with another OFFSET.
    sendPost(Manager::getEnvApiUrl("/scoreevent/pointranking/"), pageBody(getScoreEventPointRankingDataParams, false),
             &DataServer::onGetScoreEventPointRankingDataComplete, true);
}
void DataServer::onGetScoreEventPointRankingDataComplete(HttpClient*, HttpResponse* response) {
    // The rows replace the list, they are not added to it: after OFFSET 0 and then OFFSET 20, only
    // the second page is held. A screen that shows both must keep the first itself.
    completeRanking(response, RequestKind::kGetScoreEventPointRankingData,
                    static_cast<Sender>(&DataServer::getScoreEventPointRankingData), kScorePointRanking,
                    scoreEventPointRankingMetaData, scoreEventPointRankings,
                    "onGetScoreEventPointRankingDataComplete");
}

void DataServer::getScoreEventHighScoreRankingData(Record params) {
    // These params are separate from the point ranking's, so both rankings can be under way, and
    // be resent, without disturbing each other.
    getScoreEventHighScoreRankingDataParams = std::move(params);
    getScoreEventHighScoreRankingData();
}
void DataServer::getScoreEventHighScoreRankingData() {
    sendPost(Manager::getEnvApiUrl("/scoreevent/highscoreranking/"),
             pageBody(getScoreEventHighScoreRankingDataParams, false),
             &DataServer::onGetScoreEventHighScoreRankingDataComplete, true);
}
void DataServer::onGetScoreEventHighScoreRankingDataComplete(HttpClient*, HttpResponse* response) {
    // Same path as the point ranking, but the kind makes it read "highscore" in the rows and
    // "highscoreranking" as the own place, into its own meta record and list.
    completeRanking(response, RequestKind::kGetScoreEventHighScoreRankingData,
                    static_cast<Sender>(&DataServer::getScoreEventHighScoreRankingData), kScoreHighScoreRanking,
                    scoreEventHighScoreRankingMetaData, scoreEventHighScoreRankings,
                    "onGetScoreEventHighScoreRankingDataComplete");
}

// ===================================================================================== team score event

void DataServer::getTeamScoreEventSummary(Record params) {
    getTeamScoreEventSummaryParams = std::move(params);
    getTeamScoreEventSummary();
}
void DataServer::getTeamScoreEventSummary() {
    sendPost(Manager::getEnvApiUrl("/teamscoreevent/summary/"), summaryBody(getTeamScoreEventSummaryParams),
             &DataServer::onGetTeamScoreEventSummaryComplete, true);
}
void DataServer::onGetTeamScoreEventSummaryComplete(HttpClient*, HttpResponse* response) {
    // Written out here rather than passed to completeRecord, because this reply fills two members:
    // a record and a list of lines per team.
    Sender retry = static_cast<Sender>(&DataServer::getTeamScoreEventSummary);
    Reply reply;
    // Both members are emptied together, so the lines of an earlier event cannot stand beside the
    // summary of a newer one.
    auto empty = [this] {
        teamScoreEventSummaryData.clear();
        teamScoreEventSummaryDatas.clear();
    };
    // False means the reply has already been dealt with and nothing is left to read; retry is
    // handed over so that the request can be sent again.
    if (!beginEmptying(response, RequestKind::kGetTeamScoreEventSummary, retry, reply, empty)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // These members lie at the top level of the reply; the lines per team are in an array of their
    // own and are read below.
    servertext::readReplyKeys(reply.json,
                              {{"teamid"}, {"teampointranking"}, {"teamhighscoreranking"}, {"totaleventpoint"},
                               {"highscore"}, {"allpointranking"}},
                              teamScoreEventSummaryData);
    // One line per team in reply order; the two dates are read as numbers (a text reads 0).
    const std::vector<servertext::ReplyKey> lineKeys = {
        {"id"}, {"eventid"}, {"teamid"}, {"ranking"}, {"totalentryusercount"}, {"totalusereventpoint"},
        {"registdate"}, {"updatedate"}};
    // The whole list is replaced. A reply without the array gives an empty list, not an error.
    teamScoreEventSummaryDatas = servertext::readReplyRows(reply.json["teamscoreeventsummary"], lineKeys);
    // Sent last, once the record and the list are both filled, since a listener may read them as
    // soon as it has the event.
    sendEvent("onGetTeamScoreEventSummaryComplete");
}

void DataServer::getTeamScoreEventPointRankingData(Record params) {
    getTeamScoreEventPointRankingDataParams = std::move(params);
    getTeamScoreEventPointRankingData();
}
void DataServer::getTeamScoreEventPointRankingData() {
    // With true the body names the team: EVENT_ID 7, OFFSET 0, COUNT 50 and TEAM_ID 3 give
    // {"eventid":"7","offset":0,"count":50,"teamid":3}. The caller must therefore set TEAM_ID.
    sendPost(Manager::getEnvApiUrl("/teamscoreevent/pointranking/"),
             pageBody(getTeamScoreEventPointRankingDataParams, true),
             &DataServer::onGetTeamScoreEventPointRankingDataComplete, true);
}
void DataServer::onGetTeamScoreEventPointRankingDataComplete(HttpClient*, HttpResponse* response) {
    completeRanking(response, RequestKind::kGetTeamScoreEventPointRankingData,
                    static_cast<Sender>(&DataServer::getTeamScoreEventPointRankingData), kTeamPointRanking,
                    teamScoreEventPointRankingMetaData, teamScoreEventPointRankings,
                    "onGetTeamScoreEventPointRankingDataComplete");
}

void DataServer::getTeamScoreEventHighScoreRankingData(Record params) {
    getTeamScoreEventHighScoreRankingDataParams = std::move(params);
    getTeamScoreEventHighScoreRankingData();
}
void DataServer::getTeamScoreEventHighScoreRankingData() {
    // Over all teams: no "teamid", whatever the params hold.
    sendPost(Manager::getEnvApiUrl("/teamscoreevent/highscoreranking/"),
             pageBody(getTeamScoreEventHighScoreRankingDataParams, false),
             &DataServer::onGetTeamScoreEventHighScoreRankingDataComplete, true);
}
void DataServer::onGetTeamScoreEventHighScoreRankingDataComplete(HttpClient*, HttpResponse* response) {
    // The request covers all teams and the row keys of this kind hold no "teamid", so a row does
    // not tell the player's team.
    completeRanking(response, RequestKind::kGetTeamScoreEventHighScoreRankingData,
                    static_cast<Sender>(&DataServer::getTeamScoreEventHighScoreRankingData), kTeamHighScoreRanking,
                    teamScoreEventHighScoreRankingMetaData, teamScoreEventHighScoreRankings,
                    "onGetTeamScoreEventHighScoreRankingDataComplete");
}

// ===================================================================================== campaign points

void DataServer::postCampaignData(Record params) {
    postCampaignDataParams = std::move(params);
    postCampaignData();
}
void DataServer::postCampaignData() {
    const Record& p = postCampaignDataParams;
    // The id travels as text and the points as a number: CAMPAIGN_ID 5 and CAMPAIGN_POINT 30 give
    // {"campaignid":"5","campaignpoint":30}.
    std::string body = JsonBody()
                           .quoted("campaignid", intField(p, "CAMPAIGN_ID"))
                           .number("campaignpoint", intField(p, "CAMPAIGN_POINT"))
                           .str();
    sendPost(Manager::getEnvApiUrl("/campaign/point/"), body, &DataServer::onPostCampaignDataComplete, true);
}
void DataServer::onPostCampaignDataComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::postCampaignData);
    Reply reply;
    if (!beginEmptying(response, RequestKind::kPostCampaignData, retry, reply, [this] { campaignData.clear(); }))
        return;
    // The reply has two levels of result: "status" is checked first, and "campaignstatus" counts
    // only when that is "OK".
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // Only 400 refuses here (unlike the exchange points, 401 and 201 are ordinary codes).
    const int code = reply.json["campaignstatus"].int_value();
    // A refusal ends here: campaignData gets no points and no event is sent, so the scene learns
    // of it only through the pop-up.
    if (code == 400) return showRefusalPopup(code);
    // A missing or non-numeric "campaignpoint" is stored as 0.
    campaignData["campaignpoint"] = reply.json["campaignpoint"].int_value();
    // Only 202 picks the "20x" event. 200, 201, 401 and a missing code, which reads as 0, all send
    // the plain one.
    sendEvent(code == 202 ? "onPostCampaignDataComplete20x" : "onPostCampaignDataComplete");
}
