// The development game server: the loopback server of tools/loopback on 127.0.0.1 at a free port,
// answering with the request and reply forms of the game-server client. A development tool,
// never linked into the game. Its answers live in its own handlers, one file per area of the
// server client (handlers/*.cpp); each adds its paths in an add...Handlers function called by
// the constructor. Every request is logged as one line (method and path, never a header or a
// body, so no token); paths without a handler answer 404. Its clock is the game's
// (engine::Clock): the wall clock in a server of its own, the game's frame clock when it runs in
// the game's process, so that both tell the same time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ContentWriter.h"
#include "loopback/GameServer.h"

namespace devserver {

// The resource version of the development content: the server announces it and a prepared
// profile holds it, so no resource pack is downloaded.
inline constexpr int kResourceVersion = 1;
// The program's build number that the server information announces.
inline constexpr int kAppVersion = 12;
// The versions of the news, update and maintenance pages the web version file announces; a
// prepared profile has read them all, so the home opens no news.
inline constexpr int kWebVersion = 1;
// The status of a report whose body the server cannot take, where the endpoint has no code of
// its own for it.
inline constexpr const char* kInvalidInput = "NG_PARAM";
// The purchase-record service's status for a body it cannot take (a refusal: 200 or above).
inline constexpr int kPurchaseRecordRefused = 400;

class DevServer {
public:
    struct Options {
        // The development private key: the server's data pairs (user id, tokens) are made with it.
        std::string privateKeyPem;
        // Receives each log line as it is made (the server's thread); may be empty.
        std::function<void(const std::string&)> onLog;
        // The player is the year-old one of DevProfile.h: the friend lists hold its friends and
        // requests (yearold::kFriends, kReceivedRequests, kSentRequests).
        bool yearOld = false;
    };

    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    int port() const { return loopback_.port(); }
    std::string baseUrl() const { return loopback_.baseUrl(); }
    // Every log line so far.
    std::vector<std::string> logLines() const;
    // A test option: while stopped, the server answers nothing (every connection is given up, as
    // by a server that is down) and logs nothing; started again it answers as before.
    void setStopped(bool stopped) { loopback_.setUnreachable(stopped); }

    // For the handlers.
    testsupport::GameServer& loopback() { return loopback_; }
    const content::ContentWriter& writer() const { return writer_; }
    bool yearOld() const { return options_.yearOld; }

    // The players of this run, as the registration and the token handshake made them known: the
    // id a registration gave (with the name and rank it was sent), and each access token issued
    // to an id. A request is the player's whose access token its authorization header carries.
    struct Player {
        std::string id;  // empty: a token this run did not issue (or none)
        std::string name;
        int rank = 0;
    };
    void registered(const Player& player);
    void issued(const std::string& accessToken, const std::string& userId);
    Player playerOf(const testsupport::ReceivedRequest& request) const;
    // The access token of the request's authorization header; empty when it carries none.
    static std::string accessTokenOf(const testsupport::ReceivedRequest& request);

    // The live reports of the run. A report whose reply was lost (cut, garbled, held too long) is
    // sent again as it was, and the second time changes nothing. A player's lives are told apart
    // by the score report: one stating a song's totals other than those the server holds for the
    // player begins the player's next live (liveBegun). Any other live report is taken
    // (takeReport answers true and keeps it as the last of its path from the player) unless it is
    // the last one taken on its path from the player, with no live begun since: then the handler
    // answers as for a report taken and changes nothing. `report` is the body in a form that
    // leaves out what a sending again may change (the moment of the send, the stamina of the
    // moment).
    void liveBegun(const testsupport::ReceivedRequest& request);
    bool takeReport(const testsupport::ReceivedRequest& request, const std::string& report);

private:
    void log(const std::string& line);

    Options options_;
    content::ContentWriter writer_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<Player> players_;
    std::vector<std::pair<std::string, std::string>> tokens_;  // access token, user id
    // User id: path: the last report taken there since the player's last live began.
    std::map<std::string, std::map<std::string, std::string>> lastReports_;
    // Last: stopped (and its thread joined) before the members its handlers use go.
    testsupport::GameServer loopback_;
};

// The handlers, by area of the server client.
void addServerInfoHandlers(DevServer& server);
void addRegistrationHandlers(DevServer& server);
void addLoginHandlers(DevServer& server);
void addAccountHandlers(DevServer& server);
void addPresentHandlers(DevServer& server);
void addFriendHandlers(DevServer& server);
void addLiveHandlers(DevServer& server);
void addCheerHandlers(DevServer& server);
void addScoreEventHandlers(DevServer& server);
void addTeamScoreEventHandlers(DevServer& server);
void addExchangeEventHandlers(DevServer& server);
void addCoopHandlers(DevServer& server);
void addMenuHandlers(DevServer& server);
void addUserLogHandlers(DevServer& server);
void addResourceSizeHandlers(DevServer& server);
void addChartMakerHandlers(DevServer& server);
void addPurchaseRecordHandlers(DevServer& server);

// A JSON reply {"status": status, ...members} from members given as JSON text pieces.
testsupport::ScriptedReply statusReply(const std::string& status, const std::string& members = "");
// "\"name\":\"<key block>\",\"data\":\"<data block>\"" for a plain text.
std::string pairMembers(const DevServer& server, const std::string& keyName, const std::string& dataName,
                        const std::string& plain);

}  // namespace devserver
