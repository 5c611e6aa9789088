#include "scenes/coop/FirebaseDatabaseController.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/MainThread.h"
#include "platform/PageQueue.h"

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

FirebaseDatabaseCallbackRef* FirebaseDatabaseCallbackRef::create() {
    auto* callback = new FirebaseDatabaseCallbackRef();
    callback->autorelease();
    return callback;
}

// The inbox of an attached listener: received values and completions in the order the
// database's thread handed them over. While anything waits in it, one drain is on the main
// thread's queue; a drain takes a frame's share of entries and leaves the rest to the next
// frame's. A message waits packed (MessagePack, a fifth of the parsed value's memory) in pages of
// its own that go back to the system as they are drained: a long history is handed over far
// faster than it is drained, and the board keeps what it shows in a form of its own.
struct BoardInbox {
    struct Entry {
        bool message = true;  // its value is the next in packed
        int id = 0;           // a completion
        bool ok = false;
    };
    std::mutex mutex;
    std::deque<Entry> entries;
    engine::PageQueue packed;  // the messages' values, in order
    bool drainPosted = false;
    bool active = true;  // false once the listener is removed: messages left are dropped

    void add(Entry entry, const std::vector<std::uint8_t>* value, const std::shared_ptr<BoardInbox>& self) {
        std::lock_guard<std::mutex> lock(mutex);
        if (value) packed.push(value->data(), value->size());
        entries.push_back(entry);
        if (drainPosted) return;
        drainPosted = true;
        engine::MainThread::post([self] { drain(self); });
    }

    static void drain(const std::shared_ptr<BoardInbox>& inbox) {
        // A frame's share: the messages of a long history cost a few microseconds each.
        constexpr int kShare = 400;
        std::vector<std::uint8_t> value;
        for (int taken = 0;; ++taken) {
            Entry entry;
            bool active = false;
            {
                std::lock_guard<std::mutex> lock(inbox->mutex);
                if (inbox->entries.empty()) {
                    inbox->drainPosted = false;
                    return;
                }
                if (taken == kShare) {
                    // Posted from inside the drain: it runs in the next frame's.
                    engine::MainThread::post([inbox] { drain(inbox); });
                    return;
                }
                entry = inbox->entries.front();
                inbox->entries.pop_front();
                if (entry.message) inbox->packed.pop(value);
                active = inbox->active;
            }
            FirebaseDatabaseController* store = FirebaseDatabaseController::getInstance();
            if (!entry.message) store->finish(entry.id, entry.ok);
            else if (active) store->receive(engine::DbValue::from_msgpack(value, true, false));
        }
    }
};

FirebaseDatabaseMessageHandleListener::FirebaseDatabaseMessageHandleListener(std::shared_ptr<BoardInbox> inbox)
    : inbox_(std::move(inbox)) {}

FirebaseDatabaseMessageHandleListener::FirebaseDatabaseMessageHandleListener()
    : inbox_(std::make_shared<BoardInbox>()) {}

void FirebaseDatabaseMessageHandleListener::onChildAdded(const engine::DbSnapshot& snapshot, const std::string&) {
    const std::vector<std::uint8_t> value = snapshot.messagePack();
    inbox_->add(BoardInbox::Entry(), &value, inbox_);
}

engine::DbReference FirebaseDatabaseController::node(const std::string& first, const std::string& second) {
    engine::DbApp* app = engine::DbApp::getInstance();
    if (!app) return engine::DbReference();
    return engine::RealtimeDatabase::getInstance(app)->getReference().child(first).child(second);
}

int FirebaseDatabaseController::keep(FirebaseDatabaseCallbackRef* callback) {
    const int id = nextPending_++;
    pending_.emplace(id, callback);
    return id;
}

void FirebaseDatabaseController::postMessage(std::string first, std::string second, RecordList columns,
                                             std::function<void(bool)> done) {
    // The completion may hold engine references, whose counts are not atomic: it is kept here
    // and copied, run and dropped on the main thread only. The database thread hands over no
    // more than its number and the result.
    FirebaseDatabaseCallbackRef* callback = FirebaseDatabaseCallbackRef::create();
    callback->keyText = second;
    callback->postDone = std::move(done);
    const int id = keep(callback);
    auto deliver = [id, inbox = inbox_](bool ok) { handOver(inbox, id, ok); };
    engine::DbReference board = node(first, second);
    if (!board.isValid()) {
        deliver(false);
        return;
    }
    // Counted as work in flight until the completion is on the main thread's queue.
    engine::MainThread::beginWork();
    board.pushChild().setValue(messageValue(columns)).onCompletion([deliver](const engine::DbFuture& future) {
        deliver(future.status() == engine::DbFuture::Status::Complete && future.error() == engine::DbError::None);
        engine::MainThread::endWork();
    });
}

void FirebaseDatabaseController::getMessageList(const std::string& first, const std::string& second, Record,
                                                std::function<void()> done) {
    FirebaseDatabaseCallbackRef* callback = FirebaseDatabaseCallbackRef::create();
    callback->keyText = second;
    callback->readDone = std::move(done);
    const int id = keep(callback);
    auto deliver = [id, inbox = inbox_] { handOver(inbox, id, true); };
    // The board attached to is not looked up again: while the listener's first report of a long
    // history runs, a lookup would wait for it.
    engine::DbReference board =
        listening_ && first == attachedFirst_ && second == attachedSecond_ ? attachedBoard_ : node(first, second);
    if (!board.isValid()) {
        deliver();
        return;
    }
    engine::MainThread::beginWork();
    board.getValue().onCompletion([deliver](const engine::DbFuture&) {
        deliver();
        engine::MainThread::endWork();
    });
}

void FirebaseDatabaseController::handOver(const std::shared_ptr<BoardInbox>& inbox, int id, bool ok) {
    if (!inbox) {
        engine::MainThread::post([id, ok] { getInstance()->finish(id, ok); });
        return;
    }
    BoardInbox::Entry entry;
    entry.message = false;
    entry.id = id;
    entry.ok = ok;
    inbox->add(entry, nullptr, inbox);
}

void FirebaseDatabaseController::finish(int id, bool ok) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    engine::RefPtr<FirebaseDatabaseCallbackRef> callback = std::move(it->second);
    pending_.erase(it);
    if (callback->postDone) callback->postDone(ok);
    if (callback->readDone) callback->readDone();
}

void FirebaseDatabaseController::setColumnData(const std::string&, RecordList columns) { columns_ = std::move(columns); }

void FirebaseDatabaseController::setupMessageHandle(const std::string& first, const std::string& second) {
    if (listening_) return;
    engine::DbReference board = node(first, second);
    if (!board.isValid()) return;
    listening_ = true;
    attachedFirst_ = first;
    attachedSecond_ = second;
    inbox_ = std::make_shared<BoardInbox>();
    listener_ = std::make_unique<FirebaseDatabaseMessageHandleListener>(inbox_);
    attachedBoard_ = board;
    board.addChildListener(listener_.get());
}

void FirebaseDatabaseController::removeAllHandle(const std::string&, const std::string&) {
    if (!listening_) return;
    listening_ = false;
    // Detached where it was attached, whatever path the caller names, so no freed listener stays
    // in the database.
    engine::DbReference board = attachedBoard_;
    attachedBoard_ = engine::DbReference();
    if (board.isValid()) {
        board.removeAllValueListeners();
        board.removeAllChildListeners();
    }
    // A removal waits for a callback in progress; values already handed over are dropped (the
    // completions among them still run, in their order).
    listener_.reset();
    if (inbox_) {
        std::lock_guard<std::mutex> lock(inbox_->mutex);
        inbox_->active = false;
    }
    inbox_.reset();
}

bool FirebaseDatabaseController::messageRecord(const engine::DbValue& value, const RecordList& columns,
                                               Record& message) {
    message.clear();
    if (!value.is_object()) return false;
    for (const Record& column : columns) {
        const std::string key = textOf(column, "key");
        auto it = value.find(key);
        if (it == value.end()) continue;
        switch (intOf(column, "type")) {
            case static_cast<int>(BoardColumnType::Integer):
                // The board's integers are 32 bits wide once received: the low 32 bits stay.
                if (it->is_number_integer())
                    message[key] = static_cast<int>(static_cast<uint32_t>(it->get<int64_t>() & 0xffffffffLL));
                break;
            case static_cast<int>(BoardColumnType::Text):
                if (it->is_string()) message[key] = it->get<std::string>();
                break;
            default: break;
        }
    }
    return true;
}

void FirebaseDatabaseController::receive(const engine::DbValue& value) {
    Record message;
    if (!messageRecord(value, columns_, message)) return;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kReceiveEvent, &message);
}
