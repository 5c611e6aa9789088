// FirebaseDatabaseController: the coop team message board's store on the realtime database. One
// message is one pushed child of "message_board" / "<room>_<team>", a map from column name to
// value built from BoardColumn records ({"key", "type", "val"}; type 0 integer, 1 double, 2 bool,
// 3 text).
//
// Every poster of the game (the coop screen, the live, the home, the gacha) writes the same nine
// columns through messageColumns.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "data/Record.h"
#include "platform/Ref.h"
#include "platform/rtdb/RealtimeDatabase.h"

// "t" of a board message: who wrote it and why.
enum class BoardMessageKind : int {
    Entry = 1,          // joined the room
    LiveResult = 11,    // a coop battle live's result
    GiveStamina = 20,   // a stamina gift, or stamina collected
    GachaDraw = 30,     // a UR card drawn
    HomeLogin = 50,     // back on the home while the battle runs
    Player = 999,       // written by the player on the board
};

// "type" of a column record: how its "val" is written.
enum class BoardColumnType : int { Integer = 0, Double = 1, Bool = 2, Text = 3 };

class FirebaseDatabaseController : public engine::Ref {
public:
    static FirebaseDatabaseController* getInstance();

    // Writes one new child at first/second; done(true) once the write succeeded, done(false)
    // when it failed, always on the main thread and never inside this call. done is copied and
    // destroyed on the main thread only, so it may hold engine references.
    void postMessage(std::string first, std::string second, RecordList columns, std::function<void(bool)> done);

    // One column record {"key", "type", "val"}.
    static Record column(const std::string& key, BoardColumnType type, RecordValue value);

    // The nine columns of one message of the player, in the board's order "s" (now), "tm" (the
    // player's team), "t", "u" and "h" (the player's id and name), "ut" (the addressee's id,
    // empty for all), "m", "lc" and "ls" (the leader card's "CHARA_ID" and "STATUS", 0 without
    // one). The message text is taken as it stands: a poster fills downloaded formats through
    // Manager::fillMessage first. The first form reads the leader card as DataServer::leaderCard.
    static RecordList messageColumns(int team, BoardMessageKind kind, const std::string& toUserId,
                                     const std::string& message);
    static RecordList messageColumns(int team, BoardMessageKind kind, const std::string& toUserId,
                                     const std::string& message, const Record& leaderCard);

    // The child's value of the columns: taken in order, a later column of the same key replaces
    // an earlier one, a column of another type is not written.
    static engine::DbValue messageValue(const RecordList& columns);

private:
    FirebaseDatabaseController() = default;
    // Runs and drops the callback of post id (main thread).
    void finish(int id, bool ok);

    // The callbacks of the posts not yet answered, by post id (main thread only).
    std::map<int, std::function<void(bool)>> pending_;
    int nextPending_ = 1;
};
