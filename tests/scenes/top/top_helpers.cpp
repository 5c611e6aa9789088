/*
 * Sets up the home scene tests against a scripted local server and a scripted native bridge, and
 * gives them short ways to fill tables, enter the home and wait. The set-up points the app's hosts
 * at the server and scripts a plain good answer for the requests of an ordinary entry, and a test
 * replaces single answers before it calls enterHome(). The waits run frames until the home's step
 * and the main thread's work counters say that nothing is left to do. The popup helpers read and
 * press whatever notice the running home shows.
 */
#include <ctime>

#include "TopFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/MainThread.h"
#include "platform/rtdb/RealtimeDatabase.h"

namespace toptest {

// The base set-up comes first, because the hosts and answers below use its server. The hosts are
// redirected before a scene can send a request.
void TopTest::SetUp() {
    PlayerFrameTest::SetUp();
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    DataServer::getInstance()->resetForTesting();
    setUserInfo({{"USER_ID", "U-1"}, {"USER_NAME", "Aoi"}});
    engine::DbApp::create();

    answerServerInfo();
    answerApi("/present/support/", {{"presentsupport", nlohmann::json::array()}, {"d", nlohmann::json::array()}});
    answerApi("/friend/summary/", {{"summary", nlohmann::json::array()}});
    answerApi("/user/party/");
    answerWebVersions(0);
    server.replyJson(std::string(kApi) + "/user/reg/", pairReply({{"key", "uid", "U-NEW"}}));
    server.replyJson(std::string(kApi) + "/token/get/",
                     pairReply({{"token_key", "token", "T"}, {"secret_token_key", "secret_token", "S"}}));
    answerNative({});
}

void TopTest::TearDown() {
    // Work still in flight is let out before the hosts are cleared and the data server is reset.
    // Otherwise a late reply or a new request would meet the next test's state.
    settle();
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    PlayerFrameTest::TearDown();
}

// The scene change takes effect in the next frame, so one frame is run before the home is looked
// up. The result is null if another scene came up instead.
Top* TopTest::enterHome() {
    Manager::gotoScene(0);
    step(1);
    return home();
}

Top* TopTest::home() { return dynamic_cast<Top*>(SceneRegistry::runningMainLayer()); }

bool TopTest::runToIdle(double seconds) {
    // The home is looked up anew on each check, since the scene may be replaced while waiting.
    // Step 200 alone is not enough: requests and queued callbacks may still be pending when it is
    // reached.
    return runUntil(
        [] {
            Top* top = home();
            return top && top->checkStep == 200 && engine::MainThread::workInFlight() == 0 &&
                   engine::MainThread::pendingCount() == 0;
        },
        seconds);
}

void TopTest::settle() {
    // A frame may start more (a home opened again sends its first request as it enters): settled
    // once a few frames in a row have had nothing in flight or queued.
    int quietFrames = 0;
    // One busy frame sets the count back to 0. The result of runUntil is dropped, so running out
    // of time here does not fail the test.
    runUntil([&] {
        const bool quiet = engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0;
        quietFrames = quiet ? quietFrames + 1 : 0;
        return quietFrames > kSettledFrames;
    });
}

void TopTest::answerServerInfo(bool useAppdriver) {
    nlohmann::json info = {{"now_review", 0},
                           {"use_ssl", 0},
                           {"version_app_ver", 12},
                           {"currenttime", static_cast<int>(engine::Clock::now())},
                           {"version_res_ver", 0},
                           {"status", 0},
                           {"use_appdriver", useAppdriver ? 1 : 0},
                           {"res_dl_confirm", 0}};
    server.replyJson(kInfoPage, nlohmann::json{{"info", info}}.dump());
}

void TopTest::answerApi(const std::string& path, const nlohmann::json& members) {
    nlohmann::json reply = members;
    // Set after the copy, so it replaces a "status" given among the members.
    reply["status"] = "OK";
    server.replyJson(kApi + path, reply.dump());
}

void TopTest::answerWebVersions(int news, int update, int sorry) {
    // The static address puts a "/" of its own before the path.
    server.reply("/web//web_ver.txt",
                 testsupport::ScriptedReply::text("news," + std::to_string(news) + "\nupdate," +
                                                  std::to_string(update) + "\nsorry," + std::to_string(sorry) + "\n"));
}

// Each tuple names the reply field for the key block, the field for the data block, and the plain
// text that both are made from. The two blocks come from one encrypt() call and belong together.
std::string TopTest::pairReply(const std::vector<std::tuple<std::string, std::string, std::string>>& pairs) const {
    nlohmann::json reply = {{"status", "OK"}};
    for (const auto& [keyName, dataName, plain] : pairs) {
        auto pair = content->encrypt(plain);
        reply[keyName] = pair.keyBlock;
        reply[dataName] = pair.dataBlock;
    }
    return reply.dump();
}

std::vector<std::string> TopTest::paths() const {
    std::vector<std::string> out;
    const std::string api = kApi;
    for (const auto& request : server.requests())
        out.push_back(request.path.rfind(api, 0) == 0 ? request.path.substr(api.size()) : request.path);
    return out;
}

void TopTest::answerNative(const std::map<std::string, int>& ints, const std::map<int, std::string>& purchases) {
    // The answers are captured by value, as the handler is called long after this function has
    // returned. A command without an entry gives -1.
    engine::ActivityBridge::install("nativeLaunchInt", [this, ints](const engine::ValueVector& args) {
        const std::string command = args.empty() ? "" : args[0].asString();
        if (command == "getCheckStatus") checkStatusFrames.push_back(engine::Director::getInstance()->getTotalFrames());
        if (command == "getCheckStatus" && !checkStatusAnswers_.empty()) {
            const int answer = checkStatusAnswers_.front();
            // The last answer is never removed and repeats from then on: {1, 0} gives 1, 0, 0 and
            // so on.
            if (checkStatusAnswers_.size() > 1) checkStatusAnswers_.erase(checkStatusAnswers_.begin());
            return engine::Value(answer);
        }
        auto it = ints.find(command);
        return engine::Value(it == ints.end() ? -1 : it->second);
    });
    engine::ActivityBridge::install("nativeLaunchString", [purchases](const engine::ValueVector& args) {
        const std::string command = args.empty() ? "" : args[0].asString();
        // The arguments: the command, three texts, then the three ints (the first is the index).
        const int index = args.size() > 4 ? args[4].asInt() : -1;
        auto it = purchases.find(index);
        // A text comes back just for the purchase command with a listed index. Other commands, and
        // indexes without an entry, get an empty text, which ends a loop over the purchases.
        return engine::Value(command == "getYetPurchaseData4Do" && it != purchases.end() ? it->second : "");
    });
}

void TopTest::answerCheckStatus(std::vector<int> answers) { checkStatusAnswers_ = std::move(answers); }

int TopTest::nativeCount(const std::string& command) {
    int n = 0;
    for (const std::string& name : nativeCommands()) n += name == command;
    return n;
}

void TopTest::writeTable(const std::string& name, const nlohmann::json& rows) {
    // A failed write ends this function alone, and the calling test goes on unless it checks for
    // the failure.
    ASSERT_TRUE(content->writeTable(name, rows)) << name;
    // Tables read earlier are kept in memory, so without this the new rows would not be seen.
    DataMaster::getInstance()->clearCache();
}

void TopTest::addTeam(int id, int priority, int firstCard) {
    userdb::UserDb::write("INSERT OR REPLACE INTO userParty (ID,PARTY_NAME,PRIORITY,CHARA_ID_1) VALUES (?,?,?,?)",
                          {id, "team", priority, firstCard});
}

void TopTest::addCard(int id, int charaId, int status) {
    userdb::UserDb::write(
        "INSERT INTO userChara (ID,CHARA_ID,STATUS,LEVEL,SKILL_LEVEL,LIFE,VOCAL,PERFORM,VISUAL,SYSTEM_STATUS) "
        "VALUES (?,?,?,?,?,?,?,?,?,?)",
        {id, charaId, status, 1, 1, 0, 0, 0, 0, "0"});
}

RecordList TopTest::rows(const std::string& sql) { return userdb::UserDb::readRows(sql); }

time_t TopTest::jst(int year, int month, int day, int hour, int minute, int second) {
    // The fields count the year from 1900 and the month from 0, so January 2016 becomes 116 and 0.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = 0;
    return engine::Clock::makeTime(tm);
}

// Takes the row by value and returns it, so two calls can be nested to add a start and an end. The
// prefix carries its own underscore: "END_" gives END_YEAR to END_MINUTE.
nlohmann::json TopTest::period(nlohmann::json row, const std::string& prefix, time_t when) {
    const std::tm tm = engine::Clock::localTime(when);
    row[prefix + "YEAR"] = tm.tm_year + 1900;
    row[prefix + "MONTH"] = tm.tm_mon + 1;
    row[prefix + "DAY"] = tm.tm_mday;
    row[prefix + "HOUR"] = tm.tm_hour;
    row[prefix + "MINUTE"] = tm.tm_min;
    return row;
}

// An empty text means either that no popup is open or that the open one lacks this key.
std::string TopTest::popupText(const std::string& key) const {
    Top* top = home();
    if (!top || !top->isPopupOpen) return "";
    auto it = top->popupDescription.find(key);
    return it == top->popupDescription.end() ? "" : it->second.asString();
}

void TopTest::pressPopup(const std::string& selectorKey) {
    Top* top = home();
    ASSERT_TRUE(top && top->isPopupOpen) << selectorKey;
    // Read before closing, since popupText() gives "" once the popup is gone. The event is sent
    // after closing, so a new popup that it opens stays up.
    const std::string event = popupText(selectorKey);
    top->closePopup();
    top->eventFromView(event, nullptr);
}

}  // namespace toptest
