// The friends screen over a served player: the encrypted database (a team whose leader is an owned
// card of idol 4), the card and captain-skill tables (card 1001 cute without a captain skill, 1002
// cool with skill 7 of table 1, 1003 fine with a skill of a missing table), the loopback server
// answering the friend requests (empty by default), the screen's pictures, and helpers that open
// the screen, find its buttons by name and tap them by screen point.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/Record.h"
#include "support/ServedPlayerFixture.h"

class GameFriendTopScene;

namespace friendtest {

using nlohmann::json;

inline constexpr const char* kSummaryPath = "/api/v1/friend/summary/";
inline constexpr const char* kListPath = "/api/v1/friend/list/";
inline constexpr const char* kRequestedPath = "/api/v1/friend/requested/";
inline constexpr const char* kRequestingPath = "/api/v1/friend/requesting/";
inline constexpr const char* kSearchPath = "/api/v1/friend/search/";
inline constexpr const char* kSelfId = "123";

// A server entry of another player (the reply form of the friend lists).
json player(const std::string& id, int rank = 1, int card = 1001, const std::string& updated = "2024-04-01 11:00:00",
            int vocal = 100, int perform = 100, int visual = 100, int life = 100);
// {"status":"OK","friend":[entries]}
std::string listReply(const json& entries);

class FriendTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Summary rows ("userinfoid", "friendid", "status").
    void answerSummary(const json& rows);
    // The friends screen (scene 210) once its summary has come and the home panel slid in.
    GameFriendTopScene* openScreen();
    static GameFriendTopScene* scene();
    // Sends the event to the scene and runs the frames that follow (slides, requests).
    void send(const std::string& event);

    // The first shown node named so under root whose tag is the given one (any tag for -1).
    static engine::Node* named(engine::Node* root, const std::string& name, int tag = -1);
    // Taps the centre of the node by its screen point and settles.
    void tapNode(engine::Node* node);
    // The request bodies sent to the path, oldest first.
    std::vector<json> bodies(const std::string& path) const;
    // The voices played so far ("friend/friendnew4_1"), and whether a voice was stopped.
    static std::vector<std::string> voices();
    static bool voiceStopped();
    // The open data-driven pop-up's title and message joined by " / ", "" when none is open.
    static std::string popupShown();
};

}  // namespace friendtest
