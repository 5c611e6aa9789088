// DataServer: the ranking page shared by every ranking (score event, team score event, songs) and
// the two song rankings of the live-select screen.
//
// A page is the reply's array exactly as it stands: never sorted, filtered, compared with "count"
// or joined to an earlier page. Each reply that parses replaces the page, so asking for page 2 and
// then page 1 leaves page 1 alone.
#include "app/Manager.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::intField;
using servertext::JsonBody;
using servertext::ReplyKey;

namespace {

// The keys of a row of the given ranking: the common ones, the ranked value and the extras.
std::vector<ReplyKey> rowKeys(const char* rankedValue, bool teamId, bool plates) {
    std::vector<ReplyKey> keys = {{"eventid"},  {"ranking"},  {"userid", true}, {rankedValue},
                                  {"username", true}, {"userrank"}, {"lcharaid"}, {"lcharalv"},
                                  {"lcharastatus"}};
    if (teamId) keys.push_back({"teamid"});
    if (plates) {
        for (const char* plate : {"plateid", "p_eventid", "p_girlid", "p_ranknum", "p_plateid"})
            keys.push_back({plate});
    }
    return keys;
}

// {"eventid":"E","musicid":M,"difficulty":D,"offset":O,"count":C}
std::string songRankingBody(const Record& p) {
    return JsonBody()
        .quoted("eventid", intField(p, "EVENT_ID"))
        .number("musicid", intField(p, "MUSIC_ID"))
        .number("difficulty", intField(p, "DIFFICULTY"))
        .number("offset", intField(p, "OFFSET"))
        .number("count", intField(p, "COUNT"))
        .str();
}

const DataServer::RankingKind kClearCountRanking{"normalclearcountranking", "clearcount", "clearcountranking",
                                                 false, true};
const DataServer::RankingKind kSongHighScoreRanking{"normalhighscoreranking", "highscore", "highscoreranking",
                                                    false, true};

}  // namespace

// ===================================================================================== the page

void DataServer::completeRanking(HttpResponse* response, int kind, Sender retry, const RankingKind& ranking,
                                 RankingMeta& meta, RecordList& page, const char* event) {
    Reply reply;
    auto empty = [&] {
        meta.clear();
        page.clear();
    };
    if (!beginEmptying(response, kind, retry, reply, empty)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    servertext::readReplyKeys(reply.json, {{"totalcount"}, {"offset"}, {"count"}, {ranking.ownPlace}}, meta);
    // A missing array or a value that is no array is an empty page; an element that is no
    // object still gives a row, every key 0 or "".
    page = servertext::readReplyRows(reply.json[ranking.array],
                                     rowKeys(ranking.rankedValue, ranking.teamId, ranking.plates));
    sendEvent(event);
}

// ===================================================================================== song rankings

void DataServer::getNormalClearCountRankingData(Record params) {
    getNormalClearCountRankingDataParams = std::move(params);
    getNormalClearCountRankingData();
}
void DataServer::getNormalClearCountRankingData() {
    sendPost(Manager::getEnvApiUrl("/normalranking/clearcountranking/"),
             songRankingBody(getNormalClearCountRankingDataParams),
             &DataServer::onGetNormalClearCountRankingDataComplete, true);
}
void DataServer::onGetNormalClearCountRankingDataComplete(HttpClient*, HttpResponse* response) {
    completeRanking(response, RequestKind::kGetNormalClearCountRankingData,
                    static_cast<Sender>(&DataServer::getNormalClearCountRankingData), kClearCountRanking,
                    normalClearCountRankingMetaData, normalClearCountRankings,
                    "onGetNormalClearCountRankingDataComplete");
}

void DataServer::getNormalHighScoreRankingData(Record params) {
    getNormalHighScoreRankingDataParams = std::move(params);
    getNormalHighScoreRankingData();
}
void DataServer::getNormalHighScoreRankingData() {
    sendPost(Manager::getEnvApiUrl("/normalranking/highscoreranking/"),
             songRankingBody(getNormalHighScoreRankingDataParams), &DataServer::onGetNormalHighScoreRankingDataComplete,
             true);
}
void DataServer::onGetNormalHighScoreRankingDataComplete(HttpClient*, HttpResponse* response) {
    completeRanking(response, RequestKind::kGetNormalHighScoreRankingData,
                    static_cast<Sender>(&DataServer::getNormalHighScoreRankingData), kSongHighScoreRanking,
                    normalHighScoreRankingMetaData, normalHighScoreRankings, "onGetNormalHighScoreRankingDataComplete");
}
