// The profile pop-up over the friends screen and the other menu, against the loopback server:
// which request opens it and which face it shows; the content built from the reply (rank, comment,
// counts, plate badge); the name and comment edits through the word check; the other face's
// friend request, report and copy; the back button; the way home from an opening that keeps
// failing; and the plate picker (grid, paging, saving).
#include <gtest/gtest.h>

#include <cmath>

#include "FriendFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/UserDb.h"
#include "platform/ActivityBridge.h"
#include "platform/EditBox.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/friend/GameFriendTopScene.h"
#include "scenes/friend/NodeGameProfile.h"
#include "scenes/menu/GameMenuTopScene.h"
#include "support/FaultSweep.h"
#include "support/Harness.h"
#include "support/TinyPng.h"
#include "widgets/NodeCommonSlider.h"

namespace {

using friendtest::json;
using friendtest::kSelfId;

// The stub server stores replies and counts requests by these exact strings, so a path here has to
// match the one the client sends byte for byte, or a count stays at 0.
constexpr const char* kProfGet = "/api/v1/user/profget/";
constexpr const char* kProfUpdate = "/api/v1/user/profupdate/";
constexpr const char* kRegCheck = "/api/v1/user/regcheck/";
constexpr const char* kUpdate2 = "/api/v1/user/update2/";
constexpr const char* kViolation = "/api/v1/user/violataion/";
constexpr const char* kFriendRequest = "/api/v1/friend/request/";

// A "/user/profget/" reply: counts 1..12 by kind and difficulty, "mother" 99, plate none.
json profileReply(const json& changes = json::object()) {
    // Numbers are sent as strings, the form the tests override them in. Both request statuses at
    // "0" mean no friend request either way, which is the one state in which the other face offers
    // its request button.
    json reply = {{"status", "OK"}, {"comment", "やっほー"}, {"editstatus", "0"}, {"plateid", "1"},
                  {"p_eventid", "0"}, {"p_girlid", "0"},     {"p_ranknum", "0"}, {"p_plateid", "0"},
                  {"requestedstatus", "0"}, {"requestingstatus", "0"}};
    // The counter runs through the kinds in order: clearcount takes 1 to 4, fullcombo 5 to 8,
    // playcount 9 to 12. The content test counts in the same order, so reordering either list
    // breaks the match. "mother" does not advance the counter, and 99 lies outside 1 to 12, so it
    // can be recognised if it ever reaches a label.
    int n = 1;
    for (const char* kind : {"clearcount", "fullcombo", "playcount"}) {
        for (const char* difficulty : {"easy", "normal", "hard", "expert"}) reply[std::string(kind) + difficulty] = std::to_string(n++);
        reply[std::string(kind) + "mother"] = "99";
    }
    // Applied last, so a change overrides the default of the same key, and a key without a default
    // is simply added.
    for (const auto& [key, value] : changes.items()) reply[key] = value;
    return reply;
}

// Fixture for the pop-up tests. SetUp leaves a state in which an opening succeeds: pictures,
// master rows, a stored player and an OK reply for each path. A test changes just the part it is
// about, then goes through open(), which returns once the content is built.
class ProfileTest : public friendtest::FriendTest {
protected:
    void SetUp() override {
        // The base has to run first, since the lines below already use its server and content
        // members.
        FriendTest::SetUp();
        engine::ActivityBridge::reset();
        setUserInfo({{"USER_NAME", "みく"}, {"COMMENT", "こんにちは"}, {"USER_RANK", 7}});
        // With this flag true, opening the player's own profile reads it by profget. With false,
        // the opening sends profupdate instead and sets the flag, so the tests that wait for a
        // profget reply rely on true.
        AppData::setBool("IS_PROFILE_SEND", true);
        for (const char* picture :
             {"image/another/header_profile.png", "image/another/btn_name_change.png", "image/another/btn_edit.png",
              "image/another/btn_copy.png", "image/another/btn_report.png", "image/system/popup_4.png",
              "image/system/btn_no.png", "image/system/btn_yes.png", "image/system/btn_ok.png",
              "image/system/btn_home.png", "image/another/header_plate.png", "image/system/btn_ok1.png",
              "image/another/btn_left.png", "image/another/btn_right.png", "image/another/frame_select.png",
              "image/another/frame_selected.png", "image/another/bar_scroll.png", "image/system/popup_3.png"}) {
            writeButton(picture, 80, 50);
        }
        // Frames get their own sizes, larger than the 80 by 50 used for the button pictures.
        writeButton("image/another/frame_profile.png", 560, 580);
        writeButton("image/another/frame_plate.png", 900, 400);
        // Ids 0 to 44 cover the largest grid here, 40 plates with ids 0 to 39. Both name families
        // are needed: a plate of an event draws plate_rewardplate, one without draws plate_group.
        for (int id = 0; id < 45; ++id) {
            writeDownloaded("image/item/profile/plate_group" + std::to_string(id) + ".png", 240, 50);
            writeDownloaded("image/item/profile/plate_rewardplate" + std::to_string(id) + ".png", 240, 50);
        }
        // Girl 4 and event 5 are the rows that addPlates and the badge cases refer to. Event 9 is
        // deliberately absent, so it can serve as the unknown event.
        ASSERT_TRUE(content->writeTable("master_girl.json", json::array({{{"ID", 4}, {"NAME", "あおい"}}})));
        ASSERT_TRUE(content->writeTable(
            "master_ranking_event.json",
            json::array({{{"ID", 5}, {"START_YEAR", 2016}, {"START_MONTH", 1}, {"START_DAY", 1}, {"END_YEAR", 2016},
                          {"END_MONTH", 1}, {"END_DAY", 31}}})));
        // Without this, master rows cached earlier in the process could be used in place of the
        // tables just written.
        DataMaster::getInstance()->clearCache();
        answerProfile();
        for (const char* path : {kProfUpdate, kRegCheck, kUpdate2, kViolation, kFriendRequest})
            server.replyJson(path, R"({"status":"OK"})");
    }

    // A picture among the downloaded resources.
    static void writeDownloaded(const std::string& name, int width, int height) {
        // A failed ASSERT returns from this helper alone and the caller goes on. When it happens
        // during SetUp, gtest still skips the test body.
        ASSERT_TRUE(testsupport::writeTinyPng(engine::FileUtils::getInstance()->getWritablePath() + "resource/" + name,
                                              width, height));
    }
    // The reply is rebuilt from the defaults on each call, so changes from an earlier call do not
    // carry over.
    void answerProfile(const json& changes = json::object()) { server.replyJson(kProfGet, profileReply(changes).dump()); }

    // Gives null for a null host, for a missing overlay and for a panel of another type, so
    // callers can test a single pointer.
    static NodeGameProfile* profileOn(Base* host) {
        return host ? dynamic_cast<NodeGameProfile*>(
                          testsupport::findByTagPath(host, {OverlayTag::kProfile, OverlayTag::kProfilePanel}))
                    : nullptr;
    }
    // The profile opened over the host and its opening request answered.
    NodeGameProfile* open(Base* host, const Record& record) {
        // The reply has to be configured before this call, because the content is built from it.
        // If the panel or its content does not appear, the EXPECT records the failure and the
        // function still returns: gtest's ASSERT macros cannot be used in a function that returns
        // a value. Callers therefore check the pointer themselves.
        host->showProfilePopup(record);
        settle();
        NodeGameProfile* popup = profileOn(host);
        EXPECT_TRUE(runUntil([&] { return popup && popup->contentBuilt; }));
        // Gives the opening time to finish, so that the taps that follow meet a pop-up at rest.
        stepSeconds(0.3);
        settle();
        return popup;
    }
    // The id equal to the stored player's is what selects the own face; rank and name are only
    // display data.
    NodeGameProfile* openOwn(Base* host) { return open(host, {{"userid", kSelfId}, {"userrank", 7}, {"username", "みく"}}); }
    NodeGameProfile* openOther(Base* host) {
        return open(host, {{"userid", "77"}, {"userrank", 12}, {"username", "name"}, {"lcharaid", 1002}});
    }
    static std::string text(engine::Node* root, const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(named(root, name));
        return label ? label->getString() : "<none>";
    }
    // Types into the box and presses return.
    void enter(engine::ui::EditBox* box, const std::string& typed) {
        // On a null box this leaves the helper alone, so the test goes on and its next expectation
        // fails as well.
        ASSERT_NE(box, nullptr);
        box->openKeyboard();
        box->replaceText(typed);
        // Return is what ends the edit and starts the pop-up's handling of the text; replacing the
        // text alone submits nothing.
        box->pressReturn();
        settle();
    }
    std::string textOfInfo(const char* key) { return du()->userInfo_get().at(key).asString(); }
    static std::string buttonPicture(engine::MenuItemImage* button) {
        auto* sprite = button ? dynamic_cast<engine::Sprite*>(button->getNormalImage()) : nullptr;
        return sprite ? sprite->getResourceName() : std::string();
    }
    // A running total for the whole test, so later checks in a test expect 2 or 3, or compare
    // against a number taken beforehand.
    size_t count(const char* path) const { return server.requestsTo(path).size(); }
    static engine::Node* picker(NodeGameProfile* popup) { return popup->pickerDimLayer; }
    // Opens the picker and lets it grow.
    void openPicker(NodeGameProfile* popup) {
        tapNode(named(popup, "onPlate"));
        stepSeconds(0.2);
        ASSERT_NE(picker(popup), nullptr);
    }
    // Plate i has picture i and rank i + 1; odd ones belong to event 5, even ones to no event.
    // Plate 3 is thus event 5, rank 4, and plate 2 is event 0, rank 3. The default activeIndex of
    // -1 matches no plate, so none is in use.
    void addPlates(int n, int activeIndex = -1) {
        for (int i = 0; i < n; ++i)
            du()->userPlateItem_insert({{"EVENT_ID", i % 2 ? 5 : 0}, {"GIRL_ID", 4}, {"PLATE_ID", i}, {"RANK_NUM", i + 1},
                                        {"ACTIVE", i == activeIndex ? 1 : 0}});
    }
    // The percentage is on a scale of 0 to 100, and is read only after 0.2 seconds so that the
    // scroll has ended.
    float percentAfter(NodeGameProfile* popup, const char* arrow) {
        tapNode(named(picker(popup), arrow));
        stepSeconds(0.2);
        return popup->plateScrollView->getScrolledPercentHorizontal();
    }
};

// ===================================================================================== opening

TEST_F(ProfileTest, OwnProfileIsSentFirstThenReadBackAndAnotherIdIsAnotherPlayer) {
    // Overrides the true from SetUp, and has to come before the opening, which is when the flag is
    // read.
    AppData::setBool("IS_PROFILE_SEND", false);
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    NodeGameProfile* popup = openOwn(friends);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isOwnProfile);
    EXPECT_EQ(count(kProfUpdate), 1u);
    EXPECT_EQ(count(kProfGet), 0u);
    EXPECT_TRUE(AppData::getBool("IS_PROFILE_SEND"));
    // The content of the player's own data: the stored comment.
    EXPECT_EQ(text(popup, "commentLabel"), "こんにちは");
    friends->closeProfilePopup();

    // The first opening set the flag, so this one must read: profupdate stays at 1 and profget
    // goes from 0 to 1.
    popup = openOwn(friends);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(count(kProfUpdate), 1u);
    ASSERT_EQ(count(kProfGet), 1u);
    EXPECT_EQ(bodies(kProfGet)[0]["userid"], kSelfId);
    friends->closeProfilePopup();

    // The face follows the id's bytes alone.
    setUserInfo({{"USER_ID", "12"}});
    // Each of these would equal "12" if compared as a number or after trimming. They must still
    // open the other face, without the name edit button, and go to the server with zeros and
    // spaces intact.
    for (const char* id : {"012", " 12", "12 "}) {
        popup = open(friends, {{"userid", id}, {"username", "x"}});
        ASSERT_NE(popup, nullptr) << id;
        EXPECT_FALSE(popup->isOwnProfile) << id;
        EXPECT_EQ(bodies(kProfGet).back()["userid"], id);
        EXPECT_EQ(named(popup, "onEditName"), nullptr) << id;
        friends->closeProfilePopup();
    }
    // Still 1 after the three other ids: opening another player's profile does not send the
    // player's own.
    EXPECT_EQ(count(kProfUpdate), 1u);
}

TEST_F(ProfileTest, AnOpeningThatKeepsFailingOffersTheWayHome) {
    server.replyJson(kProfGet, "", 500);
    Manager::gotoScene(0);  // the home reached before
    settle();
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    // Opened directly and not through open(), which waits for contentBuilt and would report a
    // failure here, where the content never gets built.
    friends->showProfilePopup({{"userid", "77"}});
    ASSERT_TRUE(runUntil([&] { return friends->getChildByTag(OverlayTag::kAlert) != nullptr; }, 10));
    NodeGameProfile* popup = profileOn(friends);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->contentBuilt);
    EXPECT_EQ(named(popup, "onBack"), nullptr);  // no content: no back button
    // The retry asks again and fails again.
    tapNode(named(friends->getChildByTag(OverlayTag::kAlert), "retry"));
    // Both conditions are needed. The count alone can reach 2 before the second alert is up, and
    // an alert alone might still be the first one.
    ASSERT_TRUE(runUntil([&] { return count(kProfGet) == 2 && friends->getChildByTag(OverlayTag::kAlert); }, 10));
    tapNode(named(friends->getChildByTag(OverlayTag::kAlert), "home"));
    EXPECT_TRUE(runUntil([] { return runningName() == "Top"; }));
}

// ===================================================================================== content

TEST_F(ProfileTest, ContentShowsRankCommentCountsAndEditButtonsByEditStatus) {
    // Status "1" replaces even a written comment by the default text, and "2" keeps the comment
    // but takes the edit button away. Only "0" gives the button, and an empty comment shows the
    // default there too.
    struct Case {
        const char* editStatus;
        const char* comment;
        const char* shown;
        bool editButton;
    } cases[] = {
        {"0", "やっほー", "やっほー", true},
        {"1", "やっほー", NodeGameProfile::kDefaultComment, false},
        {"0", "", NodeGameProfile::kDefaultComment, true},
        {"2", "やっほー", "やっほー", false},
    };
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.editStatus) + "/" + c.comment);
        answerProfile({{"editstatus", c.editStatus}, {"comment", c.comment}});
        NodeGameProfile* popup = openOwn(friends);
        ASSERT_NE(popup, nullptr);
        // Rank 7 is padded with zeros to three digits.
        EXPECT_EQ(text(popup, "rank"), "007");
        EXPECT_EQ(text(popup, "commentLabel"), c.shown);
        // The edit box holds the same text as the label, so an edit starts from what is shown,
        // including the default text.
        EXPECT_EQ(popup->commentBox->getText(), c.shown);
        EXPECT_EQ(named(popup, "onEditComment") != nullptr, c.editButton);
        EXPECT_NE(named(popup, "onEditName"), nullptr);
        // The box opens its keyboard whatever the edit status.
        popup->commentBox->touchDownAction(popup->commentBox, engine::ui::Widget::TouchEventType::ENDED);
        EXPECT_TRUE(popup->commentBox->isKeyboardOpen());
        popup->commentBox->closeKeyboard();
        friends->closeProfilePopup();
    }

    // Counts: four columns at x 116i - 19, rows at 147, 87 and 28; "mother" is never shown.
    NodeGameProfile* popup = openOwn(friends);
    ASSERT_NE(popup, nullptr);
    // Follows the counter in profileReply. For example fullcombo hard is the seventh value, so "7"
    // is expected in column 2, row 1, at x 116 * 2 - 19 = 213 and y 87.
    int n = 1;
    const float rows[] = {147, 87, 28};
    const char* kinds[] = {"clearcount", "fullcombo", "playcount"};
    for (int row = 0; row < 3; ++row) {
        int column = 0;
        for (const char* difficulty : {"easy", "normal", "hard", "expert"}) {
            engine::Node* label = named(popup->frame, std::string(kinds[row]) + difficulty);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(dynamic_cast<engine::Label*>(label)->getString(), std::to_string(n++));
            EXPECT_EQ(label->getPosition(), engine::Vec2(116.0f * column++ - 19.0f, rows[row]));
        }
        EXPECT_EQ(named(popup->frame, std::string(kinds[row]) + "mother"), nullptr);
    }
    EXPECT_FALSE(testsupport::contains(testsupport::labelTexts(popup), "99"));
}

TEST_F(ProfileTest, PlateBadgeShowsTheIdolPeriodAndRankItHas) {
    // The icon picture of girl 4 exists for all cases, so a missing icon in the first case comes
    // from its event id 0 and not from a missing file.
    writeDownloaded("image/chara/icon/info_pic/img_long_idol4.png", 148, 300);
    struct Case {
        const char* eventId;
        const char* rank;
        bool icon;
        const char* period;  // "<none>" when no period line
        const char* rankText;
    } cases[] = {
        {"0", "0", false, "<none>", "<none>"},
        {"5", "3", true, "2016/1/1\n ～2016/1/31", "3"},
        {"9", "0", true, "", "<none>"},  // not a known event: an empty period line
    };
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventId);
        answerProfile({{"p_eventid", c.eventId}, {"p_girlid", "4"}, {"p_ranknum", c.rank}, {"p_plateid", "2"}});
        NodeGameProfile* popup = openOther(friends);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->plateOverlay, nullptr);
        // The badge is built with the content but starts fully transparent; its labels can be read
        // from the tree all the same.
        EXPECT_EQ(popup->plateOverlay->getOpacity(), 0);
        EXPECT_EQ(text(popup->plateOverlay, "idolName"), "あおい");
        EXPECT_EQ(popup->idolIcon != nullptr, c.icon);
        EXPECT_EQ(text(popup->plateOverlay, "eventPeriod"), c.period);
        EXPECT_EQ(text(popup->plateOverlay, "plateRank"), c.rankText);
        // The picture family depends only on whether the event id is above 0, so the unknown event
        // 9 also uses plate_rewardplate2.
        const std::string plate = std::string(std::atoi(c.eventId) > 0 ? "plate_rewardplate2" : "plate_group2") + ".png";
        auto* picture = dynamic_cast<engine::Sprite*>(named(popup, "plate"));
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->getResourceName().find(plate), std::string::npos);
        friends->closeProfilePopup();
    }
}

// ===================================================================================== editing

TEST_F(ProfileTest, NameAndCommentAreCheckedThenStoredThenSentOnce) {
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    NodeGameProfile* popup = openOwn(friends);
    ASSERT_NE(popup, nullptr);

    // Editing shows the box's text and hides the label until it ends.
    tapNode(named(popup, "onEditName"));
    EXPECT_TRUE(popup->nameBox->isKeyboardOpen());
    EXPECT_FALSE(popup->nameLabel->isVisible());
    // Label and box show the same text, so exactly one of them is visible at a time: the box's
    // font alpha is 255 while editing and 0 afterwards.
    EXPECT_EQ(popup->nameBox->getFontColor().a, 255);
    popup->nameBox->replaceText("");
    popup->nameBox->pressReturn();
    settle();
    EXPECT_TRUE(popup->nameLabel->isVisible());
    EXPECT_EQ(popup->nameBox->getFontColor().a, 0);
    // Empty: the stored name again, nothing sent; the stored name: nothing sent.
    EXPECT_EQ(popup->nameBox->getText(), "みく");
    EXPECT_EQ(popup->nameLabel->getString(), "みく");
    enter(popup->nameBox, "みく");
    EXPECT_EQ(count(kRegCheck), 0u);

    enter(popup->nameBox, "りん");
    ASSERT_TRUE(waitRequests(kRegCheck));
    const auto check = server.requestsTo(kRegCheck).at(0);
    const json body = json::parse(check.body);
    EXPECT_TRUE(body.contains("key"));
    EXPECT_EQ(body["username"], "りん");
    // The check goes out with rank "1" although the stored rank is 7, and without the
    // authorization header.
    EXPECT_EQ(body["userrank"], "1");
    EXPECT_FALSE(check.hasHeader("AuthorizationOAuth"));
    // update2 follows only after the check's OK. The new name is already stored by the time this
    // request arrives, which the next line reads back.
    ASSERT_TRUE(waitRequests(kUpdate2));
    EXPECT_EQ(textOfInfo("USER_NAME"), "りん");
    EXPECT_EQ(popup->nameLabel->getString(), "りん");

    answerProfile();
    // Opening this profile was a read, but taking the count here keeps the wait below correct
    // whatever was sent before.
    const size_t profileSends = count(kProfUpdate);
    enter(popup->commentBox, "はじめまして");
    ASSERT_TRUE(waitRequests(kProfUpdate, profileSends + 1));
    EXPECT_EQ(textOfInfo("COMMENT"), "はじめまして");
    EXPECT_EQ(bodies(kProfUpdate).back()["comment"], "はじめまして");
    // Lets any late request arrive before the totals are compared. A comment passes the same word
    // check as a name, hence 2 checks, but is sent by profupdate, so update2 stays at 1.
    settle();
    EXPECT_EQ(count(kUpdate2), 1u);
    EXPECT_EQ(count(kRegCheck), 2u);

    // Refused by the check: the notice, nothing stored, the label keeps the text.
    server.replyJson(kRegCheck, R"({"status":"12112"})");
    enter(popup->nameBox, "だめ");
    ASSERT_TRUE(waitRequests(kRegCheck, 3));
    EXPECT_EQ(popupShown(), "入力エラー / 無効な文字が入力されています。");
    EXPECT_EQ(textOfInfo("USER_NAME"), "りん");
    EXPECT_EQ(popup->nameLabel->getString(), "だめ");
    EXPECT_EQ(count(kUpdate2), 1u);
}

TEST_F(ProfileTest, TheWordCheckOverTheMenuStoresAndSendsOnce) {
    // This scene opens the profile by itself, so the test looks for the pop-up and does not call
    // open().
    Manager::gotoScene(236);
    ASSERT_TRUE(runUntil([] { return dynamic_cast<GameMenuTopScene*>(SceneRegistry::runningMainLayer()) != nullptr; }));
    auto* menu = dynamic_cast<GameMenuTopScene*>(SceneRegistry::runningMainLayer());
    NodeGameProfile* popup = nullptr;
    // The pop-up is looked up again on each pass, since it may not exist yet during the first
    // ones.
    ASSERT_TRUE(runUntil([&] { return (popup = profileOn(menu)) && popup->contentBuilt; }));
    stepSeconds(0.3);
    settle();
    enter(popup->nameBox, "りん");
    ASSERT_TRUE(waitRequests(kUpdate2));
    // Extra time, so that a second update2 caused by the same completion would show up in the
    // count.
    stepSeconds(0.2);
    settle();
    EXPECT_EQ(count(kUpdate2), 1u);
    EXPECT_EQ(textOfInfo("USER_NAME"), "りん");
    // The completion of a check the pop-up did not start changes nothing.
    menu->eventFromView("onCheckUserRegComplete", nullptr);
    settle();
    EXPECT_EQ(count(kUpdate2), 1u);

    // Back: the owner closes it, hears "closeProfilePopup" and frees its menu.
    EXPECT_TRUE(menu->menuBusy);
    // Both taps come before any time is stepped, so the second falls within the closing slide,
    // while the pop-up is still in the tree. The pointer must not be used after the steps below,
    // when the owner has removed it.
    tapNode(named(popup, "onBack"));
    tapNode(named(popup, "onBack"));  // during the slide: nothing
    stepSeconds(0.3);
    settle();
    EXPECT_FALSE(menu->isProfileOpen);
    EXPECT_EQ(menu->getChildByTag(OverlayTag::kProfile), nullptr);
    EXPECT_FALSE(menu->menuBusy);
}

// ===================================================================================== other face

TEST_F(ProfileTest, FriendRequestShowsOnlyWithoutAnyRequestAndGoesAfterOneTap) {
    struct Case {
        const char* requested;
        const char* requesting;
        // The button needs both statuses at "0"; either one set to something else, or both,
        // removes it.
        bool shown;
    } cases[] = {{"0", "0", true}, {"1", "0", false}, {"0", "1", false}, {"2", "2", false}};
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.requested) + c.requesting);
        answerProfile({{"requestedstatus", c.requested}, {"requestingstatus", c.requesting}});
        NodeGameProfile* popup = openOther(friends);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(named(popup, "onFriendRequest") != nullptr, c.shown);
        EXPECT_FALSE(popup->nameBox->isEnabled());
        EXPECT_FALSE(popup->commentBox->isEnabled());
        friends->closeProfilePopup();
    }
    // Hidden at the tap whatever the answer.
    answerProfile();
    // Replaces the OK from SetUp, to show that a refusal does not bring the button back.
    server.replyJson(kFriendRequest, R"({"status":"NG"})");
    NodeGameProfile* popup = openOther(friends);
    tapNode(named(popup, "onFriendRequest"));
    ASSERT_TRUE(waitRequests(kFriendRequest));
    EXPECT_EQ(bodies(kFriendRequest)[0]["searchuserid"], "77");
    EXPECT_EQ(named(popup, "onFriendRequest"), nullptr);
}

TEST_F(ProfileTest, ReportAsksOnceAndCopyPutsTheIdOnTheClipboard) {
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    NodeGameProfile* popup = openOther(friends);
    ASSERT_NE(popup, nullptr);

    tapNode(named(popup, "onReport"));
    stepSeconds(0.2);
    // The question hangs on the pop-up itself and not on the screen, unlike the notices read by
    // popupShown.
    engine::Node* question = popup->getChildByTag(NodeGameProfile::kViolationPopupTag);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getLocalZOrder(), 999999999);
    EXPECT_EQ(text(question, "title"), "通報");
    EXPECT_EQ(text(question, "message"), "「name」さんを\n通報しますか？");
    tapNode(named(question, "no"));
    EXPECT_EQ(popup->getChildByTag(NodeGameProfile::kViolationPopupTag), nullptr);
    // Answering no leaves the report button in place, so the same profile can still be reported;
    // answering yes removes it.
    EXPECT_NE(named(popup, "onReport"), nullptr);
    EXPECT_TRUE(popup->contentBuilt);
    EXPECT_EQ(count(kViolation), 0u);

    tapNode(named(popup, "onReport"));
    stepSeconds(0.2);
    tapNode(named(popup->getChildByTag(NodeGameProfile::kViolationPopupTag), "yes"));
    ASSERT_TRUE(waitRequests(kViolation));
    // Comparing whole objects also rules out extra keys in the body.
    EXPECT_EQ(bodies(kViolation)[0], (json{{"violator", "77"}, {"reasonid", "100"}}));
    EXPECT_EQ(named(popup, "onReport"), nullptr);
    EXPECT_EQ(popupShown(), "通報完了 / 通報しました");
    // Closes the report notice, so that the notice read after the copy is the new one.
    pressPopup(friends, "positiveSelector");

    tapNode(named(popup, "onCopy"));
    std::vector<std::string> copied;
    // Other launches may be recorded too, so calls are filtered by method, argument count and
    // first argument. Joined with bars, "77||" stands for the id followed by two empty arguments,
    // and comparing whole lists demands exactly one such call.
    for (const auto& call : engine::ActivityBridge::calls())
        if (call.method == "nativeLaunch" && call.args.size() == 7 && call.args[0].asString() == "onClipBoard")
            copied.push_back(call.args[1].asString() + "|" + call.args[2].asString() + "|" + call.args[3].asString());
    EXPECT_EQ(copied, std::vector<std::string>{"77||"});
    EXPECT_EQ(popupShown(), "ID / コピーしました");
}

// ===================================================================================== plate picker

TEST_F(ProfileTest, PlateGridWidthAndPagingByTheArrows) {
    // Columns hold four plates and are 270 wide, plus 10, with a minimum of 810. So 13 plates need
    // 4 columns, 1090 wide, and 40 need 10, 2710 wide. A right arrow moves 810: with 1900 to
    // scroll that is 42.63 percent, then 85.26, then the end at 100. Left from the end goes back
    // to the page start at 1620, which is 85.26 percent, and not to 1900 - 810.
    struct Case {
        int plates;
        float width;
        std::vector<float> rights;  // percent after each right arrow from the start
        float leftFromEnd;
    } cases[] = {
        {0, 810, {0}, 0},
        {13, 1090, {100}, 0},
        {40, 2710, {42.63f, 85.26f, 100}, 85.26f},
    };
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plates);
        // Plates stay in the user database between cases; without this the rows of one case would
        // be added to the next and the button count would be off.
        userdb::UserDb::write("DELETE FROM userEventPlateItem");
        addPlates(c.plates);
        NodeGameProfile* popup = openOwn(friends);
        ASSERT_NE(popup, nullptr);
        openPicker(popup);
        ASSERT_NE(popup->plateScrollView, nullptr);
        EXPECT_EQ(popup->plateScrollView->getContentSize(), engine::Size(810, 290));
        engine::Node* grid = popup->plateScrollView->getChildByTag(NodeGameProfile::kPlateGridTag);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getContentSize(), engine::Size(c.width, 290));
        EXPECT_EQ(popup->plateButtons.size(), static_cast<size_t>(c.plates));
        // Cells fill column by column: index 5 is the second cell of the second column, so x is
        // 270 + 135 = 405 for 13 plates as well as for 40.
        if (c.plates > 4) { EXPECT_EQ(popup->plateButtons[5]->getPosition(), engine::Vec2(405, 175)); }
        for (float expected : c.rights) {
            EXPECT_NEAR(percentAfter(popup, "onRight"), expected, 0.01f);
            // The slider follows the list.
            const float scrollable = c.width - 810;
            // The slider runs from 0 to 1. After one arrow with 40 plates it stands at 810 / 1900,
            // about 0.426. With nothing to scroll the expected value is 0, which also avoids
            // dividing by zero.
            EXPECT_NEAR(popup->plateSlider->value, scrollable > 0 ? popup->scrollOffset / scrollable : 0, 1e-4f);
        }
        EXPECT_NEAR(percentAfter(popup, "onLeft"), c.leftFromEnd, 0.01f);
        // Goes right once more from the start, to show that paging still works after going back.
        if (c.plates == 13) { EXPECT_NEAR(percentAfter(popup, "onRight"), 100, 0.01f); }
        // OK without a choice saves nothing and closes.
        tapNode(named(picker(popup), "onPlateSave"));
        stepSeconds(0.2);
        settle();
        EXPECT_EQ(picker(popup), nullptr);
        EXPECT_EQ(count(kUpdate2), 0u);
        friends->closeProfilePopup();
    }
}

TEST_F(ProfileTest, SliderMovesTheListAtOnce) {
    addPlates(40);
    GameFriendTopScene* friends = openScreen();
    NodeGameProfile* popup = openOwn(friends);
    ASSERT_NE(popup, nullptr);
    openPicker(popup);
    // Stands in for a drag: the value is set and the slide event is passed to the pop-up by hand.
    popup->plateSlider->setValue(0.5f);
    popup->plateSlider->value = 0.5f;
    popup->eventFromView("onSlide", popup->plateSlider);
    step(2);
    EXPECT_NEAR(popup->plateScrollView->getScrolledPercentHorizontal(), 50, 0.01f);
    // 40 plates leave 2710 - 810 = 1900 to scroll, and half of that is 950.
    EXPECT_NEAR(popup->scrollOffset, 950, 0.1f);
}

TEST_F(ProfileTest, SavingAnotherPlateMakesItTheOneInUseEverywhere) {
    addPlates(6, 2);  // plate 2: event 0, girl 4, picture 2, rank 3
    // Names the same plate as the active database row, so the profile and the picker start out in
    // agreement.
    answerProfile({{"p_eventid", "0"}, {"p_girlid", "4"}, {"p_plateid", "2"}, {"p_ranknum", "3"}});
    GameFriendTopScene* friends = openScreen();
    NodeGameProfile* popup = openOwn(friends);
    ASSERT_NE(popup, nullptr);
    openPicker(popup);
    // Cells are looked up through plateButtons on each call, because each opening of the picker
    // builds new buttons and an old pointer would be stale. The cell index equals the plate's
    // index in addPlates.
    auto frameShown = [&](int cell, int tag) { return popup->plateButtons.at(cell)->getChildByTag(tag)->isVisible(); };
    ASSERT_EQ(popup->plateButtons.size(), 6u);
    EXPECT_TRUE(frameShown(2, NodeGameProfile::kInUseFrameTag));
    EXPECT_TRUE(frameShown(2, NodeGameProfile::kChoiceFrameTag));
    EXPECT_FALSE(frameShown(3, NodeGameProfile::kInUseFrameTag));

    // The in-use cell and OK: nothing written, nothing sent.
    tapNode(popup->plateButtons[2]);
    tapNode(named(picker(popup), "onPlateSave"));
    stepSeconds(0.2);
    settle();
    EXPECT_EQ(count(kUpdate2), 0u);
    EXPECT_EQ(du()->userPlateItem_getActive().at("PLATE_ID").asInt(), 2);

    // Another plate (event 5, picture 3, rank 4).
    openPicker(popup);
    tapNode(popup->plateButtons[3]);
    // A tap moves only the choice frame. The in-use frame stays on plate 2 until a save, so the
    // two frames part here for the first time.
    EXPECT_TRUE(frameShown(3, NodeGameProfile::kChoiceFrameTag));
    EXPECT_FALSE(frameShown(2, NodeGameProfile::kChoiceFrameTag));
    EXPECT_TRUE(frameShown(2, NodeGameProfile::kInUseFrameTag));
    tapNode(named(picker(popup), "onPlateSave"));
    ASSERT_TRUE(waitRequests(kUpdate2));
    // Counts the rows in use, since saving has to clear the old plate's flag as well as set the
    // new one; two active rows would leave the plate in use ambiguous.
    int active = 0;
    for (const Record& plate : du()->userPlateItem_get()) {
        if (plate.at("ACTIVE").asString() == "1") {
            ++active;
            EXPECT_EQ(plate.at("PLATE_ID").asInt(), 3);
        }
    }
    EXPECT_EQ(active, 1);
    // Index 0 is this save: the earlier OK on the plate already in use sent nothing.
    const json sent = bodies(kUpdate2).at(0);
    EXPECT_EQ(sent["p_eventid"], "5");
    EXPECT_EQ(sent["p_girlid"], "4");
    EXPECT_EQ(sent["p_plateid"], "3");
    EXPECT_EQ(sent["p_ranknum"], "4");
    // The profile's plate and badge redrawn.
    EXPECT_NE(buttonPicture(popup->plateItem).find("plate_rewardplate3.png"), std::string::npos);
    EXPECT_EQ(text(popup->plateOverlay, "plateRank"), "4");
    EXPECT_EQ(text(popup->plateOverlay, "eventPeriod"), "2016/1/1\n ～2016/1/31");
    stepSeconds(0.2);
    settle();
    EXPECT_EQ(picker(popup), nullptr);

    // The next opening of the picker frames it.
    openPicker(popup);
    EXPECT_TRUE(frameShown(3, NodeGameProfile::kInUseFrameTag));
    EXPECT_FALSE(frameShown(2, NodeGameProfile::kInUseFrameTag));
}

TEST_F(ProfileTest, APlateThatCannotBeStoredIsNeitherSentNorShown) {
    addPlates(6, 2);
    answerProfile({{"p_eventid", "0"}, {"p_girlid", "4"}, {"p_plateid", "2"}, {"p_ranknum", "3"}});
    GameFriendTopScene* friends = openScreen();
    NodeGameProfile* popup = openOwn(friends);
    ASSERT_NE(popup, nullptr);
    openPicker(popup);
    tapNode(popup->plateButtons[3]);
    // The fault covers just the tap, which is enough because the plate is stored during the tap
    // itself. The database can be read normally afterwards.
    testsupport::withSaveFault(testsupport::SaveFault::LockedFile,
                               [&] { tapNode(named(picker(popup), "onPlateSave")); });
    settle();
    // rfind with position 0 tests for a prefix, so the rest of the notice may vary.
    EXPECT_EQ(popupShown().rfind("保存エラー", 0), 0u) << popupShown();
    EXPECT_EQ(du()->userPlateItem_getActive().at("PLATE_ID").asInt(), 2);
    EXPECT_EQ(count(kUpdate2), 0u);
    EXPECT_NE(buttonPicture(popup->plateItem).find("plate_group2.png"), std::string::npos);
    // The pop-up's own copy of the profile must also keep plate 2, or a later redraw would show a
    // plate that was not stored.
    EXPECT_EQ(popup->profileData.at("p_plateid").asInt(), 2);
}

TEST_F(ProfileTest, ANameThatCannotBeStoredIsNeitherSentNorShown) {
    GameFriendTopScene* friends = openScreen();
    NodeGameProfile* popup = openOwn(friends);
    ASSERT_NE(popup, nullptr);
    // The fault has to last until the word check is answered, because the name is stored only
    // then, not at the return key. The ASSERT inside leaves just this lambda.
    testsupport::withSaveFault(testsupport::SaveFault::LockedFile, [&] {
        enter(popup->nameBox, "りん");
        ASSERT_TRUE(waitRequests(kRegCheck));
        settle();
    });
    settle();
    EXPECT_EQ(popupShown().rfind("保存エラー", 0), 0u) << popupShown();
    EXPECT_EQ(textOfInfo("USER_NAME"), "みく");
    // A failed save puts the stored name back into both box and label, whereas a refusal by the
    // word check leaves the typed text in the label.
    EXPECT_EQ(popup->nameBox->getText(), "みく");
    EXPECT_EQ(popup->nameLabel->getString(), "みく");
    EXPECT_EQ(count(kUpdate2), 0u);
}

}  // namespace
