#include "scenes/coop/FirebaseDatabaseController.h"

#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"

using records::intOf;
using records::textOf;

FirebaseDatabaseController* FirebaseDatabaseController::getInstance() {
    static FirebaseDatabaseController* instance = new FirebaseDatabaseController();
    return instance;
}

Record FirebaseDatabaseController::column(const std::string& key, BoardColumnType type, RecordValue value) {
    Record column;
    column["key"] = key;
    column["type"] = static_cast<int>(type);
    column["val"] = std::move(value);
    return column;
}

RecordList FirebaseDatabaseController::messageColumns(int team, BoardMessageKind kind, const std::string& toUserId,
                                                      const std::string& message) {
    return messageColumns(team, kind, toUserId, message, DataServer::leaderCard());
}

RecordList FirebaseDatabaseController::messageColumns(int team, BoardMessageKind kind, const std::string& toUserId,
                                                      const std::string& message, const Record& leaderCard) {
    const Record info = DataUser::getInstance()->userInfo_get();
    using T = BoardColumnType;
    return {
        column("s", T::Integer, static_cast<int>(engine::Clock::now())),
        column("tm", T::Integer, team),
        column("t", T::Integer, static_cast<int>(kind)),
        column("u", T::Text, textOf(info, "USER_ID")),
        column("ut", T::Text, toUserId),
        column("h", T::Text, textOf(info, "USER_NAME")),
        column("m", T::Text, message),
        column("lc", T::Integer, intOf(leaderCard, "CHARA_ID")),
        column("ls", T::Integer, intOf(leaderCard, "STATUS")),
    };
}

engine::DbValue FirebaseDatabaseController::messageValue(const RecordList& columns) {
    engine::DbValue value = engine::DbValue::object();
    for (const Record& column : columns) {
        auto key = column.find("key");
        auto type = column.find("type");
        if (key == column.end() || type == column.end()) continue;
        static const RecordValue kNone;
        auto it = column.find("val");
        const RecordValue& val = it == column.end() ? kNone : it->second;
        const std::string name = key->second.asString();
        switch (type->second.asInt()) {
            case static_cast<int>(BoardColumnType::Integer): value[name] = static_cast<int64_t>(val.asInt()); break;
            case static_cast<int>(BoardColumnType::Text): value[name] = val.asString(); break;
            case static_cast<int>(BoardColumnType::Bool): value[name] = val.asBool(); break;
            case static_cast<int>(BoardColumnType::Double): value[name] = val.asDouble(); break;
            default: break;
        }
    }
    return value;
}

void FirebaseDatabaseController::postMessage(std::string first, std::string second, RecordList columns,
                                             std::function<void(bool)> done) {
    // The callback may hold engine references (RefPtr), whose counts are not atomic: it is kept
    // here and copied, run and dropped on the main thread only. The database thread hands over
    // no more than its number and the result.
    const int id = nextPending_++;
    if (done) pending_.emplace(id, std::move(done));
    auto deliver = [id](bool ok) {
        engine::MainThread::post([id, ok] { getInstance()->finish(id, ok); });
    };
    engine::DbApp* app = engine::DbApp::getInstance();
    if (!app) {
        deliver(false);
        return;
    }
    engine::DbReference node =
        engine::RealtimeDatabase::getInstance(app)->getReference().child(first).child(second).pushChild();
    // Counted as work in flight until the completion is on the main thread's queue.
    engine::MainThread::beginWork();
    node.setValue(messageValue(columns)).onCompletion([deliver](const engine::DbFuture& future) {
        deliver(future.status() == engine::DbFuture::Status::Complete && future.error() == engine::DbError::None);
        engine::MainThread::endWork();
    });
}

void FirebaseDatabaseController::finish(int id, bool ok) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    std::function<void(bool)> done = std::move(it->second);
    pending_.erase(it);
    done(ok);
}
