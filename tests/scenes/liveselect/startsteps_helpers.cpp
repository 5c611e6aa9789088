/*
 * Prepares, drives and reads the steps between song selection and the start of a live. SetUp gives
 * the player neutral values, writes the pictures that tests tap and registers a replacement for
 * GameLiveScene that copies the hand-over out of DataUser into live. Server answers and database
 * rows are put in place first, then the open helpers move a real select scene or a recording layer
 * through events and stepped time. The readers find nodes by their position in a parent and turn
 * them into text or picture paths that tests can compare.
 */
#include <algorithm>
#include <cmath>

#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/ActivityBridge.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "scenes/liveselect/StartStepsFixture.h"

namespace liveselecttest {

namespace {

// Both axes must differ by less than half a point. That absorbs float rounding and still keeps
// nodes one point apart separate: for 176, a node at 176.4 matches and one at 176.5 does not.
bool near(const engine::Vec2& a, const engine::Vec2& b) {
    return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f;
}

}  // namespace

void StartStepsTest::SetUp() {
    LiveSelectTest::SetUp();
    writeSongs({1, 2, 12});
    AppData::setInt("AUTOPLAY_SWITCH", 0);
    AppData::setInt("AUTOPLAY_SWITCH_CONFIRM", 1);
    DataUser* user = DataUser::getInstance();
    // Tests compute with this 100: a song that costs 15 leaves 85.
    user->userStamina = 100;
    user->selectedPartyId = 1;
    user->selectedSpecialMusicKind = 0;
    // Factors of 1 leave the costs as the tables give them. A test that wants an event's rate sets
    // its own, for example 2, which turns 15 into 30.
    user->scoreEventStaminaKeisu = 1.0f;
    user->scoreEventItemKeisu = 1.0f;
    // DataUser is a shared instance, so the guest, the fetch times and the use counts are given
    // fixed values here. A test that needs others sets them after this SetUp.
    user->selectedGuestData.clear();
    user->serverFriendGetTime = 0;
    user->serverBestFriendGetTime = 0;
    user->guestListUseCount = 0;
    user->bestFriendListUseCount = 0;
    // The pictures whose buttons the tests tap.
    for (const auto& [name, w, h] :
         std::vector<std::tuple<std::string, int, int>>{{"image/live/frame_info_friend_0.png", 1070, 110},
                                                        {"image/live/btn_play.png", 120, 120},
                                                        {"image/live/btn_ok.png", 160, 100},
                                                        {"image/system/btn_back.png", 80, 60},
                                                        {"image/live/btn_left.png", 60, 80},
                                                        {"image/live/btn_right.png", 60, 80},
                                                        {"image/live/btn_auto_on.png", 90, 60},
                                                        {"image/live/btn_auto_off.png", 90, 60},
                                                        {"image/system/btn_yes.png", 200, 70},
                                                        {"image/system/btn_no.png", 200, 70},
                                                        {"image/system/btn_ok.png", 200, 70},
                                                        {"image/live/popup_auto_confirm.png", 600, 400},
                                                        {"image/live/btn_checkbox_off.png", 40, 40},
                                                        {"image/live/btn_checkbox_on.png", 40, 40},
                                                        {"image/live/frame_confirm2.png", 1000, 260},
                                                        {"image/system/popup_4.png", 700, 400},
                                                        {"image/another/btn_close.png", 60, 60},
                                                        {"image/live/btn_start_boost0.png", 300, 80},
                                                        {"image/live/btn_start_boost11.png", 300, 80},
                                                        {"image/live/btn_start_boost12.png", 300, 80},
                                                        {"image/live/btn_start_boost13.png", 300, 80},
                                                        {"image/live/btn_boost11.png", 200, 120},
                                                        {"image/live/btn_boost12.png", 200, 120},
                                                        {"image/live/btn_boost13.png", 200, 120},
                                                        {"image/live/icon_boost_check.png", 30, 30}}) {
        // The sizes matter to the tests' coordinates, because a button is hit within its picture.
        // The 700 by 400 of popup_4.png, for instance, gives the offsets 350 and 200 with which
        // the boost test finds the close button. A change here needs the same change there.
        writePicture(name, w, h);
    }
    // The live records the hand-over when the switch makes it.
    SceneRegistry::set("GameLiveScene", [this] {
        // Runs when the scene is made and not during SetUp, so it sees the values at the moment of
        // the hand-over. It captures the fixture, which therefore has to outlive the
        // registration's use.
        DataUser* u = DataUser::getInstance();
        // Counts how often the scene was made. The other fields are overwritten at each creation,
        // so after a second one they describe the last hand-over; check made first.
        live.made += 1;
        live.musicId = u->selectedMusicId;
        live.difficulty = u->selectedDifficulty;
        live.partyId = u->selectedPartyId;
        live.boostItemId = u->selectedBoostItemId;
        live.isCheckPlay = u->isCheckPlay;
        live.playCountPending = u->isPlayCountPending;
        live.isCoopEventLive = u->isCoopEventLive;
        live.coopEventBattleEndTime = u->coopEventBattleEndTime;
        live.guest = u->selectedGuestData;
        live.guestId = records::textOf(u->selectedGuestData, "USER_ID");
        live.autoplay = AppData::getInt("AUTOPLAY_SWITCH");
        return SceneRegistry::createStandIn("GameLiveScene");
    });
}

// ===================================================================================== server lists

std::string StartStepsTest::guestJson(const GuestRow& g) {
    // The server sends numbers as quoted text, so each number is wrapped: 1002 becomes "1002" with
    // its quotes. The friendid repeats the guest's own id for a friend and is empty for anyone
    // else. Texts go in without escaping, so an id with a quote or a backslash would break the
    // JSON.
    auto text = [](int v) { return "\"" + std::to_string(v) + "\""; };
    return R"({"userid":")" + g.id + R"(","username":"name-)" + g.id + R"(","userrank":"20","lcharaid":)" +
           text(g.leader) + R"(,"lcharalv":)" + text(g.level) + R"(,"lcharalife":)" + text(g.life) +
           R"(,"lcharavocal":)" + text(g.vocal) + R"(,"lcharaperform":)" + text(g.perform) + R"(,"lcharavisual":)" +
           text(g.visual) + R"(,"lcharastatus":"0","userinfoupdatedate":")" + g.updated +
           R"(","userinforegistdate":"2024-01-01 00:00:00","friendid":")" + (g.isFriend ? g.id : "") +
           R"(","userexits":true,"requestingstatus":"2","requestedstatus":"2"})";
}

void StartStepsTest::replyGuests(const std::vector<GuestRow>& guests) {
    std::string body = R"({"status":"OK","guest":[)";
    // The comma goes before every row but the first, which keeps the array valid for one row and
    // for none: an empty vector gives "guest":[].
    for (size_t i = 0; i < guests.size(); ++i) body += (i ? "," : "") + guestJson(guests[i]);
    server.replyJson("/api/v1/friend/guest/", body + "]}");
}

// Uses the same rows as the guest list, but under the key userinfo and for the search address. A
// test can pass one GuestRow to both helpers to make the two answers agree.
void StartStepsTest::replyBestFriends(const std::vector<GuestRow>& found) {
    std::string body = R"({"status":"OK","userinfo":[)";
    for (size_t i = 0; i < found.size(); ++i) body += (i ? "," : "") + guestJson(found[i]);
    server.replyJson("/api/v1/friend/msearch/", body + "]}");
}

// Both times are the fixed text "1", so rows added here tie on time and a test cannot rely on them
// for an order.
void StartStepsTest::addBestFriend(const std::string& id) {
    DataUser::getInstance()->userBestFriend_insert(
        {{"FRIEND_ID", id}, {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
}

void StartStepsTest::addGuestHistory(const std::string& id) {
    DataUser::getInstance()->userGuestHistory_insert(
        {{"FRIEND_ID", id}, {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
}

// ===================================================================================== scene steps

GameLiveSelectScene* StartStepsTest::openGuestSelect(int bestFriendGetTime) {
    GameLiveSelectScene* scene = openScene();
    if (!scene) return nullptr;
    // Set after the scene is open and before the event that leads to guest selection, so the value
    // is in place when the panel starts its work.
    DataUser::getInstance()->serverBestFriendGetTime = bestFriendGetTime;
    scene->eventFromView("gotoGuestSelect", nullptr);
    NodeGameLiveGuestSelect* panel = guestPanel(scene);
    // EXPECT is used because ASSERT cannot leave a function that returns a value. The && keeps
    // runUntil from touching a null panel. When the list is not built in time, the failure is
    // recorded and the scene is still returned.
    EXPECT_TRUE(panel && runUntil([&] { return panel->isListBuilt; }));
    stepSeconds(0.25);
    return scene;
}

NodeGameLiveGuestSelect* StartStepsTest::guestPanel(GameLiveSelectScene* scene) {
    // Gives null for a null scene, for no panel and for a panel of another type, so a caller needs
    // one check.
    return scene ? dynamic_cast<NodeGameLiveGuestSelect*>(scene->guestSelectPanel.get()) : nullptr;
}

// Expects a scene that is not null. The quarter second lets the panel finish its slide before
// tests tap it.
NodeGameLiveUnitSelect* StartStepsTest::openUnitSelect(GameLiveSelectScene* scene) {
    scene->eventFromView("gotoUnitSelect", nullptr);
    stepSeconds(0.25);
    return dynamic_cast<NodeGameLiveUnitSelect*>(scene->unitConfirmPanel.get());
}

NodeGameLiveUnitSelect* StartStepsTest::openUnitOnRecordingScene() {
    // The layer is made on the first call and kept for later ones, together with the events it
    // recorded. Panels add up on it, so a test that opens a second one removes the first;
    // otherwise taps and lookups could meet both.
    if (!layer) layer = runRecordingScene();
    NodeGameLiveUnitSelect* panel = NodeGameLiveUnitSelect::createWithParent(layer);
    layer->addChild(panel, 1);
    stepSeconds(0.25);
    return panel;
}

// ===================================================================================== readers

std::string StartStepsTest::picture(const engine::Node* node) const {
    // A menu item is replaced by its normal image, so buttons and plain sprites are read alike. A
    // null node fails both casts and gives an empty string, as does a node that is no sprite or
    // has no texture.
    if (auto* item = dynamic_cast<const engine::MenuItemSprite*>(node)) node = item->getNormalImage();
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return std::string();
    std::string path = sprite->getTexture()->getPath();
    for (const std::string& root : {assetsDir(), writableDir() + "resource/"}) {
        // rfind with start 0 can match at the front only, so this is a prefix test. The root is
        // cut off, and a picture from the assets or from the writable resource folder reads the
        // same, such as image/live/btn_play.png.
        if (path.rfind(root, 0) == 0) return path.substr(root.size());
    }
    return path;
}

// Joins the texts of all labels at the place. No label gives an empty string, and two labels on
// top of each other give a joined text, so an equality check also notices a label that was added
// twice.
std::string StartStepsTest::labelAt(const engine::Node* parent, const engine::Vec2& at) {
    std::string out;
    for (engine::Node* child : childrenAt(parent, at)) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) out += label->getString();
    }
    return out;
}

// Looks at direct children only, with positions relative to the parent, and returns them in the
// parent's order. A null parent gives an empty result instead of a crash.
std::vector<engine::Node*> StartStepsTest::childrenAt(const engine::Node* parent, const engine::Vec2& at) {
    std::vector<engine::Node*> out;
    if (!parent) return out;
    for (engine::Node* child : parent->getChildren()) {
        if (near(child->getPosition(), at)) out.push_back(child);
    }
    return out;
}

std::vector<engine::ValueVector> StartStepsTest::analyticsCalls() {
    std::vector<engine::ValueVector> out;
    for (const auto& call : engine::ActivityBridge::calls()) {
        // The argument list is checked for content before its first entry is read. Kept calls
        // still hold "onGA" at index 0, so the event's own values start at index 1.
        if (call.method == "nativeLaunch" && !call.args.empty() && call.args[0].asString() == "onGA")
            out.push_back(call.args);
    }
    return out;
}

// ===================================================================================== player data

void StartStepsTest::setTeamSlot(int party, int slot, int userCharaId) {
    // SQL parameters can stand for values but not for column names, so the slot is built into the
    // text and the rest is bound. Slot 4 gives SET CHARA_ID_4 = ?. Slots count from 1, and a team
    // id without a row changes nothing.
    userdb::UserDb::write("UPDATE userParty SET CHARA_ID_" + std::to_string(slot) + " = ? WHERE ID = ?",
                          {userCharaId, party});
}

void StartStepsTest::setOwnedItem(int itemId, int count) {
    // A count of 0 leaves the item listed but not owned, which is how a test takes an item away.
    DataUser::getInstance()->userItem_update({{"ITEM_ID", itemId}, {"ITEM_NUM", count}, {"UPDATE_DATE", "1"}});
}

void StartStepsTest::setCardStats(int userCharaId, int life, int vocal, int perform, int visual) {
    // The bound values follow the order of the question marks, so the card id comes last. It is
    // the id of the owned card, not of the master card. The write goes straight to the database;
    // make it before the panel is built, as the totals are computed then.
    userdb::UserDb::write("UPDATE userChara SET LIFE = ?, VOCAL = ?, PERFORM = ?, VISUAL = ? WHERE ID = ?",
                          {life, vocal, perform, visual, userCharaId});
}

}  // namespace liveselecttest
