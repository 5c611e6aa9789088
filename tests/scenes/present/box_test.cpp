// The present box screen: paging and receive all, the page that falls back, the empty tab and the
// tab buttons, real presents and their form link, rows without an icon, a failing support
// request, and receives that cannot be stored.
#include <string>
#include <vector>

#include "PresentFixture.h"
#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Menu.h"
#include "scenes/present/GamePresentListScene.h"
#include "scenes/present/NodeGamePresentList.h"
#include "support/FaultSweep.h"
#include "support/PlayerFrameFixture.h"

using presenttest::PresentTest;
using records::intOf;
using records::textOf;

namespace {

std::vector<std::string> openedUrls() {
    std::vector<std::string> out;
    for (const auto& call : app::Application::log().named("openURL")) out.push_back(call.args.at(0).asString());
    return out;
}

// The menu item named `name` on the panel's base layer, or null.
engine::Node* named(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = named(child, name)) return found;
    }
    return nullptr;
}

// The design position of a button's menu (its parent).
engine::Vec2 buttonAt(engine::Node* item) { return item && item->getParent() ? item->getParent()->getPosition() : engine::Vec2(-1, -1); }

}  // namespace

TEST_F(PresentTest, ReceiveAllTakesThePageOfTwentyAndTheRebuiltBoxShowsTheRest) {
    std::vector<int> ids;
    for (int i = 0; i < 21; ++i) ids.push_back(addPresent(0, 1, 10));
    NodeGamePresentList* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(pageLabel(), "1/2");
    ASSERT_EQ(box->pageRows.size(), 20u);

    engine::Clock::advance(5);  // the receive time is the time of the tap
    const std::string now = std::to_string(static_cast<long long>(engine::Clock::now()));
    box->onAllReceive(nullptr);
    for (int i = 1; i < 21; ++i) {  // newest first: every row but the oldest
        EXPECT_EQ(textOf(present(ids[i]), "STATUS"), "9") << i;
        EXPECT_EQ(textOf(present(ids[i]), "SYSTEM_ACCESS_TIME"), now) << i;
    }
    EXPECT_EQ(textOf(present(ids[0]), "STATUS"), "0");
    EXPECT_EQ(popupType(scene()), 27);
    EXPECT_EQ(popupText(scene(), "message"), "20個のプレゼントを\n受け取りました。");
    EXPECT_EQ(popupText(scene(), "positiveSelector"), "onReceived");

    pressPopup(scene(), "positiveSelector");
    box = reopened();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pageRows.size(), 1u);
    EXPECT_EQ(pageLabel(), "1/1");
}

TEST_F(PresentTest, APageLeftPastTheEndFallsBack) {
    for (int i = 0; i < 20; ++i) addPresent(0, 1, 10);
    NodeGamePresentList* box = openBox(0, 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(du()->presentListPage, 0);
    EXPECT_EQ(box->pageRows.size(), 20u);
    EXPECT_EQ(pageLabel(), "1/1");
}

TEST_F(PresentTest, PageTurnsRedrawTheListAndTheLabelOnly) {
    for (int i = 0; i < 45; ++i) addPresent(0, 1, 10);
    NodeGamePresentList* box = openBox();
    ASSERT_NE(box, nullptr);
    box->onLeft(nullptr);  // page 0: nothing
    EXPECT_EQ(pageLabel(), "1/3");
    box->onRight(nullptr);
    box->onRight(nullptr);
    box->onRight(nullptr);  // the last page: nothing
    EXPECT_EQ(panel(), box);
    EXPECT_EQ(pageLabel(), "3/3");
    EXPECT_EQ(box->pageRows.size(), 5u);
    EXPECT_EQ(receiveButtons(), 5);
}

TEST_F(PresentTest, TabButtonsStandByWhatTheBoxHolds) {
    const float w = engine::Director::getInstance()->getVisibleSize().width;
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    struct Case {
        bool received;
        float eventX;
    } cases[] = {{false, w - 332}, {true, w - 522}};
    for (const Case& c : cases) {
        if (c.received) addPresent(0, 1, 10, 9);
        NodeGamePresentList* box = openBox();
        ASSERT_NE(box, nullptr);
        // An empty tab: the empty picture and the inactive receive-all, no list and no label.
        EXPECT_TRUE(box->pageRows.empty());
        EXPECT_EQ(box->scrollView, nullptr);
        EXPECT_EQ(pageLabel(), "<none>");
        EXPECT_EQ(named(box, "onAllReceive"), nullptr);
        EXPECT_FALSE(testsupport::spritesOf(box, "image/present/popup_nopresent.png").empty());
        EXPECT_FALSE(testsupport::spritesOf(box, "image/present/btn_noreceive_all.png").empty());
        EXPECT_EQ(buttonAt(named(box, "onRealPresentList")), engine::Vec2(c.eventX, h - 50)) << c.received;
        EXPECT_EQ(named(box, "onReceivedList") != nullptr, c.received);
        if (c.received) {
            EXPECT_EQ(buttonAt(named(box, "onReceivedList")), engine::Vec2(w - 332, h - 50));
        }
    }
}

TEST_F(PresentTest, TheReceivedTabShowsTheTwentyLatestWithoutButtonsOrPages) {
    for (int i = 0; i < 25; ++i) addPresent(0, "1", 10, 9, 1000 + i);
    NodeGamePresentList* box = openBox(1);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->pageRows.size(), 20u);
    EXPECT_EQ(textOf(box->pageRows.front(), "SYSTEM_ACCESS_TIME"), "1024");
    EXPECT_EQ(receiveButtons(), 0);
    EXPECT_EQ(pageLabel(), "<none>");
    box->onReceivedList(nullptr);  // back to tab 0
    EXPECT_EQ(du()->presentListMode, 0);
    ASSERT_NE(reopened(), nullptr);
}

TEST_F(PresentTest, ARealPresentIsMarkedAndOpensItsFormLinkWithoutAGrant) {
    const int coins = du()->userCoin;
    const int id = addPresent(200, "1", 1, 0, -1, "a b&c");
    NodeGamePresentList* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->pageRows.empty());  // real presents are left out of tab 0 ...
    engine::Node* event = named(box, "onRealPresentList");
    ASSERT_NE(event, nullptr);
    EXPECT_NE(named(event, "new_icon"), nullptr);  // ... but marked on the event button

    box = openBox(2);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->pageRows.size(), 1u);
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(box->listLayer), "2027/1/31まで"));
    engine::Node* button = named(box->listLayer, "onUse");
    ASSERT_NE(button, nullptr);
    box->onUse(button);
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{"https://example.test/form?uid=123&t=a+b%26c"}));
    EXPECT_EQ(textOf(present(id), "STATUS"), "9");
    EXPECT_EQ(du()->userCoin, coins);
    EXPECT_EQ(popupType(scene()), -1);
    EXPECT_EQ(panel(), box);  // no redraw

    box = openBox(2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pageRows.size(), 1u);  // it stays in its tab
    box = openBox();
    EXPECT_EQ(named(named(box, "onRealPresentList"), "new_icon"), nullptr);
}

TEST_F(PresentTest, ARealPresentWithoutALinkOrMasterRowIsStillMarked) {
    struct Case {
        const char* url;
        bool masterRow;
    } cases[] = {{"0.0000000", true}, {"https://x.test/", false}};
    for (const Case& c : cases) {
        if (c.masterRow)
            writeRealPresent({{"Url", c.url}, {"LIMIT", "0"}});
        else
            content->writeTable("master_real_present.json", nlohmann::json::array({{{"ItemType", 200}, {"ItemId", 9}}}));
        const int id = addPresent(200, "1", 1);
        NodeGamePresentList* box = openBox(2);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(testsupport::contains(testsupport::labelTexts(box->listLayer), "0"));
        box->onUse(named(box->listLayer, "onUse"));
        EXPECT_TRUE(openedUrls().empty()) << c.url;
        EXPECT_EQ(textOf(present(id), "STATUS"), "9") << c.url;
        userdb::UserDb::write("DELETE FROM userPresent");
    }
}

TEST_F(PresentTest, ARowWithoutItsIconHasNoButtonButReceiveAllTakesIt) {
    const int missing = addPresent(1, 77, 1);  // no icon file for sub item 77
    const int shown = addPresent(0, 1, 10);
    NodeGamePresentList* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(receiveButtons(), 1);
    box->onAllReceive(nullptr);
    EXPECT_EQ(textOf(present(missing), "STATUS"), "9");
    EXPECT_EQ(textOf(present(shown), "STATUS"), "9");
    EXPECT_EQ(popupText(scene(), "message"), "2個のプレゼントを\n受け取りました。");
}

TEST_F(PresentTest, OneReceiveShowsItsPopUpAndBackLeavesForTheHomeOnce) {
    const int id = addPresent(0, 1, 10);
    NodeGamePresentList* box = openBox();
    ASSERT_NE(box, nullptr);
    box->onUse(named(box->listLayer, "onUse"));
    EXPECT_EQ(textOf(present(id), "STATUS"), "9");
    EXPECT_EQ(popupText(scene(), "message"), "1個のプレゼントを\n受け取りました。");
    scene()->closePopup();

    box->onBack(nullptr);
    box->onBack(nullptr);  // busy while sliding out
    EXPECT_TRUE(box->isAnimating);
    stepSeconds(0.5);
    EXPECT_TRUE(runUntil([] { return runningName() == "Top"; }));
}

TEST_F(PresentTest, AFailingSupportRequestLeavesTheAlertAndNoPanel) {
    server.replyJson(presenttest::kSupportPath, "", 500);
    addPresent(0, 1, 10);
    du()->presentListMode = 0;
    Manager::gotoScene(200);
    step(1);
    ASSERT_TRUE(waitRequests(presenttest::kSupportPath));
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_NE(scene()->getChildByTag(OverlayTag::kAlert), nullptr);
}

TEST_F(PresentTest, RemovingReceivedRowsEmptiesTheReceivedTab) {
    const int received = addPresent(0, "1", 10, 9, 1000);
    const int open = addPresent(0, 1, 10);
    NodeGamePresentList* box = openBox();
    ASSERT_NE(box, nullptr);
    box->onRemoveReceived(nullptr);
    EXPECT_EQ(textOf(present(received), "STATUS"), "99");
    EXPECT_EQ(textOf(present(open), "STATUS"), "0");
    EXPECT_EQ(popupText(scene(), "title"), "受け取り削除");
    pressPopup(scene(), "positiveSelector");
    reopened();
    box = openBox(1);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->pageRows.empty());  // the received tab reads STATUS 9 only
}

// A receive whose batch is not stored (the present row's write refused, or a file no commit can
// write) grants nothing, leaves its rows unreceived where they are shown and in the database,
// shows the save-failure notice and opens no form; once the disk is back, the same button of the
// rebuilt box receives.
TEST_F(PresentTest, AReceiveThatCannotBeStoredGrantsNothingAndTheSameButtonWorksLater) {
    struct Case {
        const char* step;
        int tab;
        std::vector<std::tuple<int, std::string, int>> rows;  // type, id, number
        const char* button;
        const char* received;  // the "received" pop-up's message ("" for a real present's form)
    } cases[] = {
        {"one receive", 0, {{0, "2", 100}}, "onUse", "1個のプレゼントを\n受け取りました。"},
        {"receive all", 0, {{0, "1", 500}, {0, "2", 100}}, "onAllReceive", "2個のプレゼントを\n受け取りました。"},
        {"real present", 2, {{200, "1", 1}}, "onUse", ""},
    };
    for (const Case& c : cases) {
        for (testsupport::SaveFault fault : testsupport::kSaveFaults) {
            SCOPED_TRACE(std::string(c.step) +
                         (fault == testsupport::SaveFault::LockedFile ? ", locked file" : ", refused write"));
            userdb::UserDb::write("DELETE FROM userPresent");
            app::Application::log().clear();
            std::vector<int> ids;
            for (const auto& [type, id, num] : c.rows) ids.push_back(addPresent(type, id, num));
            NodeGamePresentList* box = openBox(c.tab);
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(box->pageRows.size(), c.rows.size());
            const std::string status = testsupport::cachedStatusText();
            const size_t logRows = candyLog().size();
            auto press = [&] {
                engine::Node* button = named(panel(), c.button);
                ASSERT_NE(button, nullptr);
                if (std::string(c.button) == "onAllReceive")
                    panel()->onAllReceive(button);
                else
                    panel()->onUse(button);
            };
            testsupport::withSaveFault(fault, press, "REPLACE INTO userPresent");
            EXPECT_EQ(popupText(scene(), "title"), "保存エラー");
            EXPECT_EQ(testsupport::cachedStatusText(), status);
            EXPECT_EQ(candyLog().size(), logRows);
            for (const Record& row : box->pageRows) EXPECT_EQ(textOf(row, "STATUS"), "0");
            for (int id : ids) EXPECT_EQ(textOf(present(id), "STATUS"), "0") << id;
            EXPECT_TRUE(openedUrls().empty());

            // The notice's OK rebuilds the box from the database; there the same button receives.
            pressPopup(scene(), "positiveSelector");
            box = reopened();
            ASSERT_NE(box, nullptr);
            press();
            for (int id : ids) EXPECT_EQ(textOf(present(id), "STATUS"), "9") << id;
            for (const Record& row : box->pageRows) EXPECT_EQ(textOf(row, "STATUS"), "9");
            if (*c.received) {
                EXPECT_EQ(popupText(scene(), "message"), c.received);
                EXPECT_NE(testsupport::cachedStatusText(), status);
                scene()->closePopup();
            } else {
                EXPECT_EQ(openedUrls(), (std::vector<std::string>{"https://example.test/form?uid=123&t=gift"}));
                EXPECT_EQ(popupType(scene()), -1);
            }
        }
    }
}

// Whichever statement of a receive-all fails, the box tells what was stored (the sweep checks the
// database is the one before or after it): the save-failure notice over rows shown unreceived, or
// the "received" pop-up over rows shown received.
TEST_F(PresentTest, EveryFaultPointOfReceiveAllShowsTheRowsAsStored) {
    addPresent(0, "1", 500);
    addPresent(0, "2", 100);
    addPresent(4, "1", 1);
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [&] { ASSERT_NE(openBox(), nullptr); },
        [&] {
            NodeGamePresentList* box = panel();
            ASSERT_NE(box, nullptr);
            box->onAllReceive(named(box, "onAllReceive"));
            const bool stored = popupText(scene(), "title") != "保存エラー";
            if (stored) {
                EXPECT_EQ(popupText(scene(), "message"), "3個のプレゼントを\n受け取りました。");
            }
            for (const Record& row : box->pageRows) EXPECT_EQ(textOf(row, "STATUS"), stored ? "9" : "0");
        });
    EXPECT_GT(sweep.endedBefore, 0);
}
