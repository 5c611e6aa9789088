// The game-server client against a real loopback server: the frame test fixture plus a
// GameServer that every host of the build points at, the test public key, a new player's database
// and the client put back to its start state.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "net/DataServer.h"
#include "support/ContentFixture.h"
#include "support/FrameFixture.h"
#include "support/GameServer.h"
#include "support/ZipBuilder.h"

namespace nettest {

// Paths on the loopback server.
inline constexpr const char* kApi = "/api/v1";
inline constexpr const char* kOneTimeUrl = "/api/v1/resource/dl";
inline constexpr const char* kInfoPage = "/info/info_android.php";

// Archives for the download tests: makeZip(members, store).
using testsupport::makeZip;

// Every label text under the node, depth first.
std::vector<std::string> textsUnder(const engine::Node* node);
bool contains(const std::vector<std::string>& texts, const std::string& text);
int count(const std::vector<std::string>& items, const std::string& item);

class NetTest : public testsupport::FrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    DataServer* ds() const { return DataServer::getInstance(); }
    std::string apiPath(const std::string& path) const { return std::string(kApi) + path; }

    // Runs frames until the event has reached the layer (count times in all).
    bool waitEvent(const std::string& event, int times = 1);
    // Runs frames until the network-error alert is up.
    bool waitAlert();
    // The alert's message ("" when no alert is up).
    std::string alertMessage() const;
    // Taps the alert's OK button once its pop-in has run.
    void tapAlertOk();
    // Runs frames until nothing is in flight any more.
    void settle();
    // Taps the button of the layer's pop-up (the save-failure notice) once its pop-in has run.
    void tapNoticeOk();
    // Every fault point of the writes a reply brings (testsupport::sweepFaultPoints): prepare()
    // puts the state and the scripted reply in place, send() sends the request. A run whose
    // writes are refused shows the save-failure notice, never the network alert, and reports no
    // success; its button stores the kept reply, so every run ends with the reply stored once and
    // `event` sent once. Then one run whose batch cannot begin (the file's write lock held): the
    // notice too, and its button stores the same state. Answers the number of runs that showed the notice.
    int sweepReplyWrites(const std::function<void()>& prepare, const std::function<void()>& send,
                         const std::string& event);
    // Runs the call, waits until the server has one more request to the API path and its
    // completion has run; the request as the server got it.
    testsupport::ReceivedRequest sendAndSettle(const std::string& path, const std::function<void()>& send);

    // The body the server got for the sender's call with the params, replying the given body.
    std::string sent(const std::string& path, void (DataServer::*send)(Record), const Record& params,
                     const std::string& reply = R"({"status":"OK"})");
    // The same for a send again from the kept params.
    std::string resent(const std::string& path, void (DataServer::*send)(),
                       const std::string& reply = R"({"status":"OK"})");

    // A reply object holding encrypted pairs: {"status":"OK", key: ..., data: ...} for each.
    std::string pairReply(const std::vector<std::tuple<std::string, std::string, std::string>>& pairs) const;

    // The player's status row with some columns replaced.
    void setUserInfo(const Record& values);
    // An owned card and a team with its first member (the leader card's sources).
    struct Card {
        int id, charaId, level, status;
        int vocal = 0, perform = 0, visual = 0, life = 0, skillLevel = 3;
    };
    static void addCard(const Card& card);
    static void addTeam(int id, int priority, int firstCard);
    // A trigger that makes the database refuse every insert into the present box (or its removal).
    static bool refusePresentInserts(bool refuse);
    // One song-record row (the other columns 0).
    static void addSongRecord(int musicId, int difficulty, int highScore, int clears, int fullCombos = 0);

    // Scripts "OK" for the path, runs the send and returns the body that reached the server.
    std::string sentBody(const std::string& path, const std::function<void()>& send);
    std::string sentBody(const std::string& path, void (DataServer::*send)()) {
        return sentBody(path, [this, send] { (ds()->*send)(); });
    }

    // The stored "timeZone" and the zone check's memory, as a device in Japan has them.
    std::string resourceDir() const { return writableDir() + "resource/"; }

    testsupport::GameServer server;
    std::unique_ptr<testsupport::ContentFixture> content;
    testsupport::RecordingBase* layer = nullptr;
};

}  // namespace nettest
