// The year-old player's rows and team board (DevProfile.h, yearold). Every row is one the game's
// own steps would have left over a year on the development content: cards drawn as the grants make
// them (with the album row of each), items granted through the grant step by kind, presents of the
// content's items waiting in the box, the record of every song of the content at every difficulty,
// currency gained and spent with its log, the received missions of the year's ended events, and the
// team board's messages as the coop screen, the live, the home and the gacha post them (the fixed
// messages filled through the checked formatter) from the room's two teammates.
#include <algorithm>
#include <string>
#include <vector>

#include "DevProfile.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/coop/FirebaseDatabaseController.h"

namespace devserver {

namespace {

using records::intOf;
using records::textOf;

constexpr int kDay = 24 * 60 * 60;

std::string text(long long value) { return std::to_string(value); }

// The master ids of a table's rows, in the table's order.
std::vector<int> idsOf(const char* table) {
    std::vector<int> ids;
    for (const Record& row : DataMaster::getInstance()->getJson_v2(table)) ids.push_back(intOf(row, "ID"));
    return ids;
}

bool writeCards(DataUser* user, std::string& error) {
    const std::vector<int> charas = idsOf("master_chara.json");
    if (charas.empty()) {
        error = "the content has no cards";
        return false;
    }
    for (size_t i = user->userChara_get_all().size(); i < static_cast<size_t>(yearold::kCards); ++i) {
        Record card = DataMaster::getInstance()->getInitialCharaData(charas[i % charas.size()], 0);
        if (card.empty() || !user->userChara_insertNew(card)) {
            error = "card " + text(static_cast<long long>(i) + 1) + " could not be made";
            return false;
        }
        user->userAlbumCheckAndUpdate(card);
    }
    Record info = user->userInfo_get();
    info["USER_CARD_MAX"] = yearold::kCards;
    user->userInfo_update(info);
    return true;
}

// Main and sub items, the score event's ticket, name plates of the ended ranking events and
// time-limited tickets, one row a piece: kItemRows rows over the five kinds.
bool writeItems(DataUser* user, std::string& error) {
    const int now = static_cast<int>(engine::Clock::now());
    // Not 2, the free diamonds: they come with their log.
    for (int id : idsOf("master_main_item.json"))
        if (id != 2) user->addItemByType(0, id, 100, now);
    for (int id : idsOf("master_sub_item.json")) user->addItemByType(1, id, 30, now);
    for (int id : idsOf("master_score_event_item.json")) user->addItemByType(3, id, 50, now);
    const std::vector<int> girls = idsOf("master_girl.json");
    const std::vector<int> rankings = idsOf("master_ranking_event.json");
    int plates = 0;
    for (int event : rankings)
        for (int girl : girls) {
            if (plates == 30) break;
            user->userPlateItem_insert({{"EVENT_ID", event},
                                        {"GIRL_ID", girl},
                                        {"PLATE_ID", 1 + plates % 3},
                                        {"RANK_NUM", 100 + plates},
                                        {"ACTIVE", 0}});
            ++plates;
        }
    const std::vector<int> limited = idsOf("master_time_limit_item.json");
    if (limited.empty()) {
        error = "the content has no time-limited items";
        return false;
    }
    const auto rows = [user] {
        return static_cast<int>(user->userItem_get().size() + user->userPlateItem_get().size()) +
               static_cast<int>(userdb::UserDb::readRows("SELECT ITEM_ID FROM userScoreEventItem").size()) +
               static_cast<int>(userdb::UserDb::readRows("SELECT ID FROM userTimeLimitItem").size());
    };
    for (int i = 0, left = yearold::kItemRows - rows(); i < left; ++i)
        user->addItemByType(4, limited[static_cast<size_t>(i) % limited.size()], 1, now);
    if (rows() != yearold::kItemRows) {
        error = "the items came to " + text(rows()) + " rows";
        return false;
    }
    return true;
}

bool writePresents(DataUser* user, std::string& error) {
    struct Kind {
        int type, id, num;
        const char* title;
    };
    const Kind kinds[] = {{0, 1, 1000, "ログインボーナス"},
                          {0, 2, 5, "イベント報酬"},
                          {1, 1001, 3, "ミッション報酬"},
                          {0, 3, 10, "お詫び"}};
    const int now = static_cast<int>(engine::Clock::now());
    for (int i = 0; i < yearold::kPresents; ++i) {
        const Kind& kind = kinds[i % 4];
        const int at = now - (yearold::kPresents - i) * (kDay / 2);
        if (!user->userPresent_insert({{"EVENT", "SUPPORT"},
                                       {"EVENT_ID", text(i + 1)},
                                       {"TITLE", kind.title},
                                       {"MESSAGE", std::string(kind.title) + "です"},
                                       {"ITEM_TYPE", kind.type},
                                       {"ITEM_ID", kind.id},
                                       {"ITEM_NUM", kind.num},
                                       {"STATUS", 0},
                                       {"SYSTEM_FIRST_TIME", at},
                                       {"SYSTEM_ACCESS_TIME", at}})) {
            error = "present " + text(i + 1) + " could not be filed";
            return false;
        }
    }
    return true;
}

void writeSongs(DataUser* user) {
    int n = 0;
    for (const Record& title : DataMaster::getInstance()->getJson_v2("master_title.json")) {
        const int song = intOf(title, "ID"), difficulty = intOf(title, "LEVEL");
        // A row the profile's first steps made (the timing check's song) is played over.
        const bool held = intOf(user->userMusic_get(song, difficulty), "MUSIC_ID") == song;
        ++n;
        const int plays = 40 - 5 * difficulty + n;
        const Record row{{"MUSIC_ID", text(song)},
                         {"DIFFICULTY", text(difficulty)},
                         {"PLAY_COUNT", text(plays)},
                         {"HIGH_SCORE", text(200000 + 10000 * difficulty + n)},
                         {"MAX_COMBO", text(100 * difficulty)},
                         {"FULL_COMBO_COUNT", text(plays / 4)},
                         {"CELAR_COUNT", text(plays - 2)},
                         {"MISSION_CLEAR", "0"},
                         {"OTHER", "0"}};
        if (held)
            user->userMusic_update(row);
        else
            user->userMusic_insert(row);
    }
}

// Free currency gained and spent through the year, each change with its log entry: the balance ends
// where it began; with the profile's first entry the log holds kCurrencyLogRows.
void writeCurrencyLog(DataUser* user) {
    const int logged = intOf(userdb::UserDb::readRow("SELECT count(*) AS N FROM userCandyLog"), "N");
    for (int i = logged; i < yearold::kCurrencyLogRows; ++i) {
        if (i % 2 == 0) {
            user->userCandyLog_push("LOGIN_BONUS", "", 0, 5);
            user->addItem(2, 5);
        } else {
            user->consumeCandy(5, "STAMINA_RECOVERY");
        }
    }
}

// The missions of the year's ended events, received: kMissions missions, kMissionHistoryRows rows
// (ten missions an event, the events' ids after the content's).
bool writeMissions(DataUser* user, std::string& error) {
    const int now = static_cast<int>(engine::Clock::now());
    for (int i = 0; i < yearold::kMissionHistoryRows; ++i) {
        const int event = 1001 + i / 10;
        const int at = now - (yearold::kMissionHistoryRows - i) * (kDay / 3);
        user->userMissionHistory_insert({{"TYPE", "3"},
                                         {"EVENT_ID", text(event)},
                                         {"MISSION_ID", text(1001 + i % yearold::kMissions)},
                                         {"STATUS", "3"},
                                         {"SYSTEM_FIRST_TIME", text(at)},
                                         {"SYSTEM_ACCESS_TIME", text(at)}});
    }
    if (user->userMissionHistory_get().size() < static_cast<size_t>(yearold::kMissionHistoryRows)) {
        error = "the mission history was not written";
        return false;
    }
    return true;
}

}  // namespace

bool writeYearOldRows(std::string& error) {
    DataUser* user = DataUser::getInstance();
    if (!writeCards(user, error) || !writeItems(user, error) || !writePresents(user, error)) return false;
    writeSongs(user);
    writeCurrencyLog(user);
    return writeMissions(user, error);
}

bool writeYearOldBoard(std::string& error, int count) {
    struct Mate {
        const char* id;
        const char* name;
        int card;
    };
    // The development server's teammates in room 1, team 1.
    const Mate mates[] = {{"300000001", "チームメイトA", 1003}, {"300000002", "チームメイトB", 1005}};
    DataMaster* master = DataMaster::getInstance();
    const RecordList fixed = master->getCoopFixedMessage(2);
    const RecordList& titles = master->getJson_v2("master_title.json");
    if (fixed.empty() || titles.empty()) {
        error = "the content has no coop messages or songs";
        return false;
    }
    using K = BoardMessageKind;
    const auto fill = [master](K kind, const std::vector<MessageArg>& args) {
        return Manager::fillMessage(master->getCoopFixedMessage(3, static_cast<int>(kind)), args);
    };

    engine::DbApp* app = engine::DbApp::create();
    engine::RealtimeDatabase* db = engine::RealtimeDatabase::getInstance(app);
    db->setPersistenceEnabled(true);
    const engine::DbReference board = db->getReference(yearold::kBoardPath);
    // One write of every message (the keys pushed in order), persisted as one file.
    engine::DbValue messages = engine::DbValue::object();
    const long long now = engine::Clock::now();
    const long long first = now - 3 * kDay;
    for (int i = 0; i < count; ++i) {
        const Mate& from = mates[i % 2];
        const Mate& to = mates[(i + 1) % 2];
        K kind;
        std::string message, toId;
        if (i < 2) {
            kind = K::Entry;
            message = fill(kind, {"自分のチーム"});
        } else {
            switch (i % 6) {
                case 0:
                case 1:
                    kind = K::Player;
                    message = textOf(fixed[static_cast<size_t>(i / 6) % fixed.size()], "MESSAGE");
                    break;
                case 2: {
                    kind = K::LiveResult;
                    const Record& title = titles[static_cast<size_t>(i / 6) % titles.size()];
                    message = fill(
                        kind, {from.name, textOf(title, "TITLE"), Manager::getDifficultyString(intOf(title, "LEVEL"))});
                    break;
                }
                case 3:
                    kind = K::GiveStamina;
                    toId = to.id;
                    message = fill(kind, {from.name, to.name, 1 + i % 5});
                    break;
                case 4:
                    kind = K::GachaDraw;
                    message = fill(kind, {from.name, "UR カード"});
                    break;
                default:
                    kind = K::HomeLogin;
                    message = fill(kind, {from.name});
                    break;
            }
        }
        const long long sent = first + (now - 60 - first) * i / count;
        messages[board.pushChild().key()] = {{"s", sent},    {"tm", 1},         {"t", static_cast<int>(kind)},
                                             {"u", from.id}, {"ut", toId},      {"h", from.name},
                                             {"m", message}, {"lc", from.card}, {"ls", 0}};
    }
    engine::DbFuture written = board.updateChildren(messages);
    written.wait();
    const bool ok = written.status() == engine::DbFuture::Status::Complete && written.error() == engine::DbError::None;
    // Ended, so what was written is in its file; the game's start opens it afresh.
    engine::DbApp::destroyAll();
    if (!ok) error = "the coop board could not be written";
    return ok;
}

}  // namespace devserver
