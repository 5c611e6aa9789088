// FirebaseDatabaseController: the coop team message board's store on the realtime database. One
// message is one pushed child of "message_board" / "<room>_<team>", a map from column name to
// value built from BoardColumn records ({"key", "type", "val"}; type 0 integer, 1 double, 2 bool,
// 3 text).
//
// This is the writing side the live needs (postMessage); the board panel's listener and reads
// come with the coop event screens.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "data/Record.h"
#include "platform/Ref.h"
#include "platform/rtdb/RealtimeDatabase.h"

class FirebaseDatabaseController : public engine::Ref {
public:
    static FirebaseDatabaseController* getInstance();

    // Writes one new child at first/second; done(true) once the write succeeded, done(false)
    // when it failed, always on the main thread and never inside this call. done is copied and
    // destroyed on the main thread only, so it may hold engine references.
    void postMessage(std::string first, std::string second, RecordList columns, std::function<void(bool)> done);

    // One column record {"key", "type", "val"}.
    static Record column(const std::string& key, int type, RecordValue value);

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
