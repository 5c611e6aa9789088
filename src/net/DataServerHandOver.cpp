// DataServer: the data hand-over between two devices, the daily backup and the PIN.
//
// Sending device: postUserData uploads the whole player database and keeps the continue code the
// server answers; later checkMigrated learns whether another device took the data, and wipes
// this one when it did. Receiving device: postMigrationCode checks the typed code and, once the
// server hands the data over ("finish" 1), restores it; postMigrationFinish closes the hand-over.
//
// The take-over only reports success for a restore that completed: the restore is atomic, so
// when it does not complete the database stays as it was and no hand-over setting is written; the
// save-failure notice's button restores the kept reply again (a reply whose data cannot be read
// gets the network-error alert, which sends the same request again). Telling the server "done" for a half-taken
// copy would make the old device wipe itself while the new one lacks the data.
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::intField;
using servertext::JsonBody;
using servertext::textField;

namespace {

constexpr int kPlatformCode = 2;
constexpr const char* kUploadFormat = "{\"data\":%s,\"os\":\"%i\"}";
// What the dump gives for a database without tables (one that could not be opened): never an
// upload, the server would keep it as the player's data.
constexpr const char* kEmptyDump = "{\"db\":{}}";

// A hand-over setting and its working-state mirror, written together.
void storeWithMirror(const char* key, int value, int& mirror) {
    AppData::setInt(key, value);
    mirror = value;
}

// The code this device issued, its time and the outstanding mark, back to none.
void forgetOutstandingCode(DataUser* user) {
    AppData::setString("continueCode", "");
    storeWithMirror("continueCodeStart", 0, user->continueCodeStart);
    storeWithMirror("continueCodeOrgDevice", 0, user->continueCodeOrgDevice);
}

// {"cc":"code","finish":"F","os":"2"}
std::string continueCodeBody(const Record& params) {
    return JsonBody()
        .text("cc", textField(params, "MIGRATION_CODE"))
        .quoted("finish", intField(params, "FINISH"))
        .quoted("os", kPlatformCode)
        .str();
}

// initialize resets the server switches too; they come from the server information, not from the
// player data, so they are put back afterwards.
void reinitializeKeepingSwitches(DataUser* user, bool withStatus) {
    const int useSsl = user->serverUseSsl;
    const bool useReward = user->serverUseReward;
    const bool useAppdriver = user->serverUseAppdriver;
    user->initialize();
    if (withStatus) user->setUserStatus();
    user->serverUseSsl = useSsl;
    user->serverUseReward = useReward;
    user->serverUseAppdriver = useAppdriver;
}

}  // namespace

// ===================================================================================== upload document

bool DataServer::uploadDocument(std::string& body) {
    bool complete = false;
    const std::string dump = DataUser::getInstance()->sqliteGetAllData(complete);
    // A dump that a failed read cut short is not the player's data: it never leaves.
    if (!complete) engine::log("the player data is not sent: the player database was not read whole");
    if (!complete || dump == kEmptyDump) return false;
    // The document is the dump inside a small frame; a copy cut at the bound would be unreadable.
    const size_t frame = format(kUploadFormat, "", kPlatformCode).size();
    if (dump.size() > kFormatLimit - frame) return false;
    body = format(kUploadFormat, dump.c_str(), kPlatformCode);
    return body.size() == dump.size() + frame;
}

void DataServer::showUploadRefusal(const char* event) {
    showEndpointPopup("エラー", "データの送信に失敗しました。", event);
}

// ===================================================================================== sending device

void DataServer::postUserData() {
    std::string body;
    if (!uploadDocument(body)) return showUploadRefusal("onPostUserDataNgSend");
    sendPost(Manager::getEnvApi2Url("/user/send/"), body, &DataServer::onPostUserDataComplete, true);
}

void DataServer::onPostUserDataComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::postUserData;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kPostUserData, retry, reply)) return;
    if (reply.status == "NG_SEND") return showUploadRefusal("onPostUserDataNgSend");
    if (reply.status != "OK") return finishCompletion(reply, retry);
    DataUser* user = DataUser::getInstance();
    const int now = static_cast<int>(engine::Clock::now());
    AppData::setString("continueCode", reply.json["continueCode"].string_value());
    storeWithMirror("continueCodeStart", now, user->continueCodeStart);
    storeWithMirror("continueCodeOrgDevice", 1, user->continueCodeOrgDevice);
    sendEvent("onPostUserDataComplete");
}

void DataServer::checkMigrated() {
    const std::string body = JsonBody().quoted("os", kPlatformCode).str();
    sendPost(Manager::getEnvApi2Url("/user/getcontinue/"), body, &DataServer::onCheckMigratedComplete, true);
}

void DataServer::onCheckMigratedComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::checkMigrated;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kCheckMigrated, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    DataUser* user = DataUser::getInstance();
    if (reply.json["flag"].int_value() != 1) {
        forgetOutstandingCode(user);
        return sendEvent("onCheckMigratedNone");
    }
    // The data lives on another device now: this one starts again as a new player.
    user->sqliteDeleteAllData();
    reinitializeKeepingSwitches(user, false);
    forgetOutstandingCode(user);
    storeWithMirror("continueCodeDone", 0, user->continueCodeDone);
    storeWithMirror("continueCodeTargetDevice", 0, user->continueCodeTargetDevice);
    AppData::setBool("isTutorialEnd", false);
    user->isTutorialEnd = false;
    user->tutorialStep = 1;
    user->tutorialSubStep = 1;
    sendEvent("onCheckMigratedComplete");
}

// ===================================================================================== receiving device

void DataServer::postMigrationCode(Record params) {
    postMigrationCodeParams = std::move(params);
    postMigrationCode();
}

void DataServer::postMigrationCode() {
    sendPost(Manager::getEnvApi2Url("/user/continuecode/"), continueCodeBody(postMigrationCodeParams),
             &DataServer::onPostMigrationCodeComplete, true);
}

void DataServer::onPostMigrationCodeComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::postMigrationCode);
    Reply reply;
    if (!beginCompletion(response, RequestKind::kPostMigrationCode, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    if (reply.json["err"].int_value() >= 1) return sendEvent("onPostMigrationCodeError");
    if (reply.json["finish"].int_value() == 1) {
        std::string error;
        const json11::Json tables = json11::Json::parse(reply.json["db"].string_value(), error);
        // Data that cannot be read is asked for again; data that cannot be stored is stored again.
        if (!tables.is_object()) return showNetworkAlert(retry);
        const int os = reply.json["os"].int_value();
        return storeReply(
            "hand-over", [this, tables, os] { return takeOverData(tables, os); }, "onPostMigrationCodeDone");
    }
    // The code is valid; the data comes with a later reply. Read when the reply arrives.
    AppData::setString("inputContinueCode", textField(postMigrationCodeParams, "MIGRATION_CODE"));
    sendEvent(intField(postMigrationCodeParams, "DO") == 1 ? "onPostMigrationCodeDo" : "onPostMigrationCodeCheck");
}

bool DataServer::takeOverData(const json11::Json& tables, int os) {
    DataUser* user = DataUser::getInstance();
    // Atomic: true only once the new database is in place. Rows the database refuses are skipped
    // and do not count against it.
    if (!user->sqliteRestoreAllData(tables)) return false;

    const int now = static_cast<int>(engine::Clock::now());
    forgetOutstandingCode(user);
    storeWithMirror("continueCodeDone", now, user->continueCodeDone);
    storeWithMirror("continueCodeTargetDevice", 1, user->continueCodeTargetDevice);
    reinitializeKeepingSwitches(user, true);
    // Premium currency bought on another platform does not move with the data. Not stored, the
    // take-over runs again whole: the restore puts the uploaded balances back first.
    if (os == kPlatformCode) return true;
    userdb::Batch batch;
    user->consumeCandy(user->userCandy + user->userFreeCandy, "migration");
    return batch.commit();
}

void DataServer::postMigrationFinish(Record params) {
    postMigrationFinishParams = std::move(params);
    postMigrationFinish();
}

void DataServer::postMigrationFinish() {
    sendPost(Manager::getEnvApi2Url("/user/migrarionfinish/"), continueCodeBody(postMigrationFinishParams),
             &DataServer::onPostMigrationFinishComplete, true);
}

void DataServer::onPostMigrationFinishComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::postMigrationFinish);
    Reply reply;
    if (!beginCompletion(response, RequestKind::kPostMigrationFinish, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    sendEvent(reply.json["err"].int_value() >= 1 ? "onPostMigrationCodeError" : "onPostMigrationCodeFinish");
}

// ===================================================================================== backup

void DataServer::postDataBackup() {
    std::string body;
    if (!uploadDocument(body)) return showUploadRefusal("onPostDataBackupNgSend");
    sendPost(Manager::getEnvApi2Url("/user/backup/"), body, &DataServer::onPostDataBackupComplete, true);
}

void DataServer::onPostDataBackupComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::postDataBackup;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kPostDataBackup, retry, reply)) return;
    // Refused: the time stays, so the backup is still due.
    if (reply.status == "NG_SEND") return showUploadRefusal("onPostDataBackupNgSend");
    if (reply.status != "OK") return finishCompletion(reply, retry);
    AppData::setInt("lastBackupSendTime", static_cast<int>(engine::Clock::now()));
    sendEvent("onPostDataBackupComplete");
}
