// The home screen against a real loopback game server: a returning player's encrypted database
// (tutorial ended, a user id, made on the pinned day), master tables from the content writer,
// every host pointed at the server, which answers the chain's requests as a quiet day (no news,
// no support presents, no friends), the phone bridge answering from a table, and the realtime
// database behind the coop board.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Record.h"
#include "scenes/top/Top.h"
#include "support/GameServer.h"
#include "support/PlayerFrameFixture.h"

namespace toptest {

inline constexpr const char* kInfoPage = "/info/info_android.php";
inline constexpr const char* kApi = "/api/v1";

class TopTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The home as the running scene (Manager::gotoScene(0) and one frame): its entry has run.
    Top* enterHome();
    // The running home (null when another screen runs).
    static Top* home();
    // Runs frames until the home rests at step 200 with nothing in flight.
    bool runToIdle(double seconds = 10.0);
    // Runs frames until nothing has been in flight or queued for kSettledFrames frames in a row.
    void settle();
    static constexpr int kSettledFrames = 10;

    // The server information page (use_appdriver as given).
    void answerServerInfo(bool useAppdriver = false);
    // A JSON reply {"status":"OK", ...} for an API path.
    void answerApi(const std::string& path, const nlohmann::json& members = nlohmann::json::object());
    // The web version file's lines ("news,2\nupdate,0\n...").
    void answerWebVersions(int news, int update = 0, int sorry = 0);
    // An encrypted data-pair reply {"status":"OK", key: ..., data: ...}.
    std::string pairReply(const std::vector<std::tuple<std::string, std::string, std::string>>& pairs) const;

    // The paths of the requests the server got, in order (query left out); API paths without
    // the "/api/v1" prefix.
    std::vector<std::string> paths() const;
    size_t apiCount(const std::string& path) const { return server.requestCount(kApi + path); }

    // The phone bridge's int and text answers by command name (an unknown command answers -1
    // or the empty text); "getCheckStatus" may answer from a list, one entry per call (the last
    // one repeats).
    void answerNative(const std::map<std::string, int>& ints, const std::map<int, std::string>& purchases = {});
    void answerCheckStatus(std::vector<int> answers);
    // The native commands sent so far that carry the name.
    static int nativeCount(const std::string& command);

    // Master tables and player rows.
    void writeTable(const std::string& name, const nlohmann::json& rows);
    static void addTeam(int id, int priority, int firstCard);
    static void addCard(int id, int charaId, int status);
    static RecordList rows(const std::string& sql);
    // A local time in Japan as epoch seconds.
    static time_t jst(int year, int month, int day, int hour, int minute, int second = 0);
    // An event period of master rows: START_* and END_* (or the prefix given) of a local time.
    static nlohmann::json period(nlohmann::json row, const std::string& prefix, time_t when);

    // The data-driven pop-up open on the home: its value of the key ("" when none is open).
    std::string popupText(const std::string& key) const;
    // What the open pop-up's button does: closes it and sends the selector's event.
    void pressPopup(const std::string& selectorKey = "positiveSelector");

    testsupport::GameServer server;
    // The frame of each "getCheckStatus" question, in order.
    std::vector<unsigned int> checkStatusFrames;

private:
    std::vector<int> checkStatusAnswers_;
};

}  // namespace toptest
