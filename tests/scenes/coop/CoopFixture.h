// The coop event screen's tests: the real scene (Manager::gotoScene(4000)) over a real player
// (encrypted database), generated master tables, a loopback game server answering "/coop/status/"
// and "/coop/entry/" as each test scripts, and the engine's realtime database (no persistence).
//
// The event: coop id 7 (events row 1007), two teams of three, categories 1 to 3, entry for 120 s
// after a room's start, battles of 60 minutes, 10 stamina to enter, team rewards 1 and personal
// rewards 1; it started a day ago, its entries end in an hour and it ends in two. The player is
// "me" ("Me") with 30 stamina of 40 and leader card 1003 (status 1).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Record.h"
#include "support/ServedPlayerFixture.h"

class GameCoopEventTopScene;
class NodeGameCoopEventTop;
namespace engine {
class Label;
class Node;
}  // namespace engine

namespace cooptest {

using nlohmann::json;

inline constexpr int kEvent = 7;
inline const std::string kStatusPath = "/api/v1/coop/status/";
inline const std::string kEntryPath = "/api/v1/coop/entry/";

// One room member of a status reply.
struct Member {
    std::string id;
    int team;
    double scores[3] = {0, 0, 0};
    int stamina = 30;
    int stock = 0;
    int rank = 5;
    std::string name = "";  // the id when empty ("Me" for "me")
};

class CoopTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The event's period (local times as epoch seconds).
    void writeEvent(time_t start, time_t entryEnd, time_t end);
    // The coop master row with the columns given over the defaults.
    void writeCoop(const json& columns = json::object());
    // A status reply: "status" and the room, with the members (ranked in list order in every
    // category, each team's own arrays "u1_c" for the player's team and "u2_c" for the other).
    static json statusReply(const std::string& status, int room, int team, int started, int finished,
                            time_t startdate, const std::vector<Member>& members = {});
    void answerStatus(const json& reply);
    void answerEntry(const json& reply);
    // The body of the last status request.
    json lastStatusBody() const;
    // The player's battle row of the room (or the rows with the columns over the defaults).
    static void insertBattle(int room, int status, const Record& columns = {});
    static Record battle(int room);

    // Scene 4000 entered and its first status answered (panels built, one frame more).
    GameCoopEventTopScene* open();
    GameCoopEventTopScene* scene() const;
    NodeGameCoopEventTop* panel() const;
    // Frames until the panel's step machine is done (the untouched layer gone).
    bool runSteps();

    // The children under "message_board/<key>", in key (posting) order.
    static json board(const std::string& key);
    // The label texts shown under a node.
    static std::vector<std::string> texts(engine::Node* node);
    // A picture by its resource name (downloaded), for the panel's images.
    void writeResource(const std::string& name, int width = 80, int height = 60);

    time_t now = 0;

private:
    time_t coopEntryEnd_ = 0;
    json coopColumns_ = json::object();
};

}  // namespace cooptest
