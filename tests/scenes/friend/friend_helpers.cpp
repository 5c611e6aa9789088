/*
 * Fills the loopback server, the master tables and the user database for a friends-screen test,
 * then drives the running screen through events and taps. SetUp starts with empty friend lists, so
 * a test replaces just the replies it needs, and must do so before the screen asks for them.
 * openScreen, send and tapNode run frames after acting, so their effects can be checked on return.
 * named finds the node to tap, while bodies, voices and popupShown read back what was sent, played
 * or shown.
 */
#include "FriendFixture.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/audio/AudioEngine.h"
#include "platform/Director.h"
#include "platform/Node.h"
#include "scenes/friend/GameFriendTopScene.h"
#include "support/Harness.h"

namespace friendtest {

// Numbers go out as text, so card 1002 becomes "1002". The id fills both userid and friendid, and
// the updated text fills both update dates, so one argument sets the last login.
json player(const std::string& id, int rank, int card, const std::string& updated, int vocal, int perform, int visual,
            int life) {
    return {{"userid", id},
            {"username", "player" + id},
            {"userrank", std::to_string(rank)},
            {"plateid", "0"},
            {"p_eventid", "0"},
            {"p_girlid", "0"},
            {"p_ranknum", "0"},
            {"p_plateid", "0"},
            {"lcharaid", std::to_string(card)},
            {"lcharalv", "10"},
            {"lcharaskilllv", "1"},
            {"lcharalife", std::to_string(life)},
            {"lcharavocal", std::to_string(vocal)},
            {"lcharaperform", std::to_string(perform)},
            {"lcharavisual", std::to_string(visual)},
            {"lcharastatus", "0"},
            {"userinfoupdatedate", updated},
            {"userinforegistdate", "2024-01-01 00:00:00"},
            {"updatedate", updated},
            {"friendid", id}};
}

std::string listReply(const json& entries) { return json{{"status", "OK"}, {"friend", entries}}.dump(); }

void FriendTest::SetUp() {
    ServedPlayerTest::SetUp();
    SceneRegistry::setStandIn("Top");
    json cards = json::array();
    struct Card {
        int id, type, skill, table;
    };
    // The third value is written as CAPTAIN_SKILL_ID and picks the table; the fourth is the row in
    // it. Card 1002 has 1 and 7, which leads to SKILL_ID 7 in master_captain_skill1.json, while
    // card 1003 points to table 2, which is not written here.
    for (const Card& c : {Card{1001, 1, 0, 0}, Card{1002, 2, 1, 7}, Card{1003, 3, 2, 5}}) {
        cards.push_back({{"ID", c.id}, {"GIRL_ID", 4}, {"RARE", 1}, {"TYPE", c.type}, {"NAME", "card"},
                         {"CAPTAIN_SKILL_ID", c.skill}, {"CAPTAIN_SKILL_SUB_ID", c.table}, {"LIFE_INIT", 100},
                         {"VOCAL_INIT", 10}, {"PERFORM_INIT", 10}, {"VISUAL_INIT", 10}});
    }
    ASSERT_TRUE(content->writeTable("master_chara.json", cards));
    ASSERT_TRUE(content->writeTable("master_captain_skill1.json",
                                    json::array({{{"SKILL_ID", 7}, {"NAME", "lead"}, {"DETAIL", "全員アップ"}}})));
    // The cache must be dropped before getInitialCharaData below, or rows read earlier could
    // answer instead of the tables just written.
    DataMaster::getInstance()->clearCache();

    setUserInfo({{"USER_ID", kSelfId}});
    Record card = DataMaster::getInstance()->getInitialCharaData(1001, 0);
    card["GIRL_NO"] = 4;
    ASSERT_TRUE(du()->userChara_insertNew(card));
    Record team = du()->userParty_get(du()->selectedPartyId);
    ASSERT_FALSE(team.empty());
    team["CHARA_ID_1"] = card.at("ID").asInt();
    ASSERT_TRUE(du()->userParty_update(team));

    answerSummary(json::array());
    for (const char* path : {kListPath, kRequestedPath, kRequestingPath}) server.replyJson(path, listReply(json::array()));
    for (const char* picture :
         {"image/friend/btn_menu1.png", "image/friend/btn_menu2.png", "image/friend/btn_menu3.png",
          "image/friend/btn_menu4.png", "image/friend/1/btn_friend_reward.png", "image/friend/frame_kensaku.png",
          "image/friend/btn_kensaku.png", "image/friend/btn_close.png", "image/friend/btn_friend_guest_on.png",
          "image/friend/btn_friend_guest_off.png", "image/friend/btn_friend_quit.png", "image/friend/btn_friend_ok.png",
          "image/friend/btn_friend_ng.png", "image/friend/btn_friend_offer.png", "image/friend/brn_offer_quit.png",
          "image/friend/1/icon_get.png", "image/system/btn_back.png", "image/live/sort_menu.png",
          "image/friend/sort_menu_short.png"}) {
        writeButton(picture, 80, 50);
    }
    writeButton("image/friend/frame_info_friend_0.png", 1070, 100);
    writeButton("image/friend/1/bg_reward.png", 900, 500);
}

void FriendTest::TearDown() {
    settle();
    ServedPlayerTest::TearDown();
}

void FriendTest::answerSummary(const json& rows) {
    server.replyJson(kSummaryPath, json{{"status", "OK"}, {"summary", rows}}.dump());
}

GameFriendTopScene* FriendTest::scene() {
    return dynamic_cast<GameFriendTopScene*>(SceneRegistry::runningMainLayer());
}

GameFriendTopScene* FriendTest::openScreen() {
    Manager::gotoScene(210);
    // EXPECT lets the helper go on after a timeout, so the result can be null and callers check it
    // before use.
    EXPECT_TRUE(testsupport::runUntil([] { return scene() != nullptr; }));
    EXPECT_TRUE(waitRequests(kSummaryPath));
    testsupport::stepSeconds(0.3);
    settle();
    return scene();
}

void FriendTest::send(const std::string& event) {
    ASSERT_NE(scene(), nullptr);
    scene()->eventFromView(event, nullptr);
    settle();
    testsupport::stepSeconds(0.3);
    settle();
}

// Searches depth first, parent before children. A hidden node ends the search of its whole
// subtree, so a null result can also mean that the node exists but is not shown.
engine::Node* FriendTest::named(engine::Node* root, const std::string& name, int tag) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name && (tag < 0 || root->getTag() == tag)) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = named(child, name, tag)) return found;
    }
    return nullptr;
}

void FriendTest::tapNode(engine::Node* node) {
    // A fatal check leaves this helper alone; the calling test still runs on after the failure is
    // recorded.
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    testsupport::tap(centre.x, centre.y);
    settle();
}

std::vector<json> FriendTest::bodies(const std::string& path) const {
    std::vector<json> out;
    // With exceptions turned off, a body that is not JSON becomes a discarded value instead of
    // throwing, and it keeps its place in the order.
    for (const auto& request : server.requests())
        if (request.path == path) out.push_back(json::parse(request.body, nullptr, false));
    return out;
}

std::vector<std::string> FriendTest::voices() {
    std::vector<std::string> out;
    const std::string prefix = "sound/system_voice/";
    // Cuts the 19-character prefix and the last 4 characters, so the extension must be a dot and
    // three letters.
    for (const std::string& path : playedPaths())
        if (path.rfind(prefix, 0) == 0) out.push_back(path.substr(prefix.size(), path.size() - prefix.size() - 4));
    return out;
}

bool FriendTest::voiceStopped() { return !engine::AudioEngine::log().named("stop").empty(); }

std::string FriendTest::popupShown() {
    // If another scene is running, scene() is null, and a negative popupType means no pop-up; both
    // give the empty text.
    Base* base = scene();
    if (!base || popupType(base) < 0) return "";
    return popupText(base, "title") + " / " + popupText(base, "message");
}

}  // namespace friendtest
