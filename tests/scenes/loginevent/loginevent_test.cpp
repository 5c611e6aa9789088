// The login stamp event: the walk over the day table (pages, days placed once, the background of
// the row after today), the stamps, the reward pop-up and its grid, the scene's OK button, and the
// chain of passes through the login-event check down to the home.
#include <gtest/gtest.h>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/UserDb.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/loginevent/LoginEventScene.h"
#include "support/FaultSweep.h"
#include "support/Harness.h"
#include "support/ServedPlayerFixture.h"
#include "support/TinyPng.h"

namespace {

using engine::Vec2;
using testsupport::spritesOf;

// The path doubles as the stamps' identity: stamps() picks sprites out of the scene by comparing
// their resource name with it.
constexpr const char* kStamp = "image/event/login/icon_get_event.png";

// One day row of an event: day, page, background, stamp place, reward.
nlohmann::json dayRow(int day, int page, const std::string& bg, float x, float y, int itemNum = 100) {
    // Title, message, item type and item id are the same in every row, so rows of one day can be
    // told apart only by their item count, as in "×10", "×20", "×30".
    return {{"DAY", day},      {"PAGE", page},   {"BG", bg},           {"X", x},
            {"Y", y},          {"TITLE", "ログインボーナス"}, {"MESSAGE", "day"}, {"ITEM_TYPE", 0},
            {"ITEM_ID", 1},    {"ITEM_NUM", itemNum}};
}

class LoginEventTest : public testsupport::ServedPlayerTest {
protected:
    // The base set-up runs first because the steps below write into the player content it
    // prepares. The written button and stamp sizes give the taps and the scene pictures to work
    // with.
    void SetUp() override {
        ServedPlayerTest::SetUp();
        SceneRegistry::setStandIn("Top");
        writePicture("image/system/btn_ok.png", 120, 60);
        writePicture("image/login/btn_ok.png", 100, 60);
        writePicture(kStamp, 50, 50);
        // The backgrounds go under the writable directory, the same full path the tests later hand
        // to spritesOf. "missing.png" is deliberately not among them, which the last test depends
        // on.
        for (const char* bg : {"card_a.png", "card_b.png"})
            ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/image/bg/" + bg, 16, 9));
    }
    // Events open for thirty days from the player's start.
    void writeEvents(const std::vector<int>& ids) {
        nlohmann::json events = nlohmann::json::array();
        for (int id : ids) events.push_back({{"ID", id}, {"NAME", "イベント" + std::to_string(id)}, {"LIMIT_DAY", 30}});
        ASSERT_TRUE(content->writeTable("master_login_event.json", events));
    }
    void writeDays(int eventId, const nlohmann::json& rows) {
        // Each event has its own detail table, named by its id, so an event can have day rows
        // without being listed by writeEvents. The last test uses that for event 4.
        ASSERT_TRUE(content->writeTable("master_login_event_detail_" + std::to_string(eventId) + ".json", rows));
    }
    // The pending record of today's pass for the event.
    static void pending(int eventId, int day) {
        // Replaces the whole record, so nothing of an earlier pass is left in it. START_ID and
        // EVENT_ID are equal here, and TITLE has the form writeEvents gives its names. Call it
        // before enterEvent(), which consumes the record.
        DataUser::getInstance()->loginEventResult = {
            {"DAY", day}, {"START_ID", eventId}, {"EVENT_ID", eventId}, {"TITLE", "イベント" + std::to_string(eventId)}};
    }
    LoginEventScene* enterEvent() { return enter(LoginEventScene::create()); }
    // Runs the stamp sequence until the reward pop-up is up and its pop-in has run.
    bool waitGainPop(LoginEventScene* scene) {
        // The ten extra steps run even when the wait times out. The result tells whether the
        // pop-up came, so callers assert on it before they look inside the pop-up.
        bool up = runUntil([&] { return scene->getChildByTag(LoginEventScene::kGainPopTag) != nullptr; }, 4.0);
        step(10);
        return up;
    }
    // Looks at direct children only and returns them in child order. Hidden sprites are included,
    // so today's stamp is counted even before it appears.
    static std::vector<engine::Node*> stamps(LoginEventScene* scene) {
        std::vector<engine::Node*> out;
        for (engine::Node* child : scene->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->getResourceName() == kStamp)
                out.push_back(child);
        return out;
    }
    // Needs the pop-up to be up: the walk starts at the node found by tag and dereferences it, so
    // assert waitGainPop first. The result is null if the pop-up holds no scroll view.
    static engine::ui::ScrollView* rewardArea(LoginEventScene* scene) {
        engine::ui::ScrollView* found = nullptr;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            // The walk does not stop at a hit, so with several scroll views the last one in
            // depth-first order would be returned.
            if (auto* area = dynamic_cast<engine::ui::ScrollView*>(node)) found = area;
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(scene->getChildByTag(LoginEventScene::kGainPopTag));
        return found;
    }
    // One pass: stamp, pop-up OK, the scene's OK.
    void passThrough() {
        // The scene is looked up afresh because each pass runs in its own scene, and a pointer
        // from the pass before may be gone.
        auto* scene = dynamic_cast<LoginEventScene*>(SceneRegistry::runningMainLayer());
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(waitGainPop(scene));
        // The order of the two taps matters: the scene's own button at (996, 38) stays disabled
        // until the pop-up's button at (568, 70) has closed the pop-up.
        tap(568, 70);
        tap(996, 38);
        step(2);
    }
};

TEST_F(LoginEventTest, DayWithThreeRewardsShowsOneStampAndThreeRewardsInARow) {
    // Day 3 has three rows, but only the first carries a real place. The other two sit at (0, 0),
    // so a stamp made for each row would show up as five stamps instead of three.
    writeDays(1, {dayRow(1, 1, "card_a.png", 100, 400), dayRow(2, 1, "card_a.png", 200, 400),
                  dayRow(3, 1, "card_a.png", 300, 400, 10), dayRow(3, 1, "card_a.png", 0, 0, 20),
                  dayRow(3, 1, "card_a.png", 0, 0, 30), dayRow(4, 1, "card_b.png", 400, 400)});
    pending(1, 3);
    LoginEventScene* scene = enterEvent();
    // Entering the scene takes the pending record out of the user data, so the same pass cannot be
    // started from it twice.
    EXPECT_TRUE(DataUser::getInstance()->loginEventResult.empty());
    ASSERT_EQ(scene->todayRows.size(), 3u);
    std::vector<engine::Node*> placed = stamps(scene);
    ASSERT_EQ(placed.size(), 3u);  // days 1, 2 and 3
    EXPECT_EQ(placed[0]->getPosition(), Vec2(100, 400));
    EXPECT_TRUE(placed[0]->isVisible());
    // Stamps are created in day order, which puts today's last. The earlier days' stamps are
    // visible from the start, while today's waits hidden at ten times its size and shrinks to
    // scale 1 by the time the pop-up is up.
    EXPECT_EQ(scene->todayStamp, placed[2]);
    EXPECT_FALSE(scene->todayStamp->isVisible());
    EXPECT_FLOAT_EQ(scene->todayStamp->getScale(), 10.0f);
    // The background of the row after today.
    EXPECT_EQ(spritesOf(scene, writableDir() + "resource/image/bg/card_b.png").size(), 1u);
    EXPECT_TRUE(spritesOf(scene, writableDir() + "resource/image/bg/card_a.png").empty());

    ASSERT_TRUE(waitGainPop(scene));
    // This is the full list in order, so an additional or repeated sound during the stamp sequence
    // fails the test too.
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"se_chara_item_get", "se_rank_up"}));
    EXPECT_FLOAT_EQ(scene->todayStamp->getScale(), 1.0f);
    engine::ui::ScrollView* area = rewardArea(scene);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getPosition(), Vec2(50, 44));
    // Three rewards fit into one row, so scrolling is switched off; the six rewards of the next
    // test turn the scroll bar on.
    EXPECT_FALSE(area->isScrollBarEnabled());
    EXPECT_FALSE(area->isInertiaScrollEnabled());
    std::vector<float> xs;
    std::vector<std::string> counts;
    for (engine::Node* child : area->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            counts.push_back(label->getString());
            // A count label hangs 50 below the centre of its reward's cell. With the single row
            // centred at y 70, that gives 20.
            EXPECT_FLOAT_EQ(label->getPositionY(), 70 - 50);
            xs.push_back(label->getPositionX());
        }
    }
    // Cells are 110 apart and a row is centred on x 220, so three rewards land at 220 - 110, 220
    // and 220 + 110.
    EXPECT_EQ(xs, (std::vector<float>{110, 220, 330}));
    EXPECT_EQ(counts, (std::vector<std::string>{"×10", "×20", "×30"}));
    // The heading is the TITLE of the pending record. The day rows carry a different title text,
    // so a mix-up of the two would be noticed.
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(scene->getChildByTag(LoginEventScene::kGainPopTag)),
                                      "イベント1"));
}

TEST_F(LoginEventTest, RewardGridRowsOfFourCentredOnTheArea) {
    nlohmann::json rows = nlohmann::json::array();
    // Six rewards for one day, with counts 1 to 6, make one full row of four and a rest of two.
    for (int i = 0; i < 6; ++i) rows.push_back(dayRow(1, 1, "card_a.png", 100, 100, i + 1));
    writeDays(1, rows);
    pending(1, 1);
    LoginEventScene* scene = enterEvent();
    ASSERT_TRUE(waitGainPop(scene));
    engine::ui::ScrollView* area = rewardArea(scene);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isScrollBarEnabled());
    EXPECT_EQ(area->getInnerContainerSize(), engine::Size(470, 272));
    std::vector<Vec2> places;
    // Adds the label's offset of 50 back to get the cell centres.
    for (engine::Node* child : area->getChildren())
        if (dynamic_cast<engine::Label*>(child)) places.push_back(child->getPosition() + Vec2(0, 50));
    // Each row is centred by itself on x 220. Four cells start at 220 - 1.5 × 110 = 55, and the
    // two left over start at 220 - 55 = 165. The first row is the upper one, at y 206, and the
    // second lies 136 below it at 70.
    EXPECT_EQ(places, (std::vector<Vec2>{{55, 206}, {165, 206}, {275, 206}, {385, 206}, {165, 70}, {275, 70}}));
}

TEST_F(LoginEventTest, FirstDayOfTheSecondPageShowsOnlyThatPage) {
    writeDays(1, {dayRow(1, 1, "card_a.png", 100, 400), dayRow(2, 1, "card_a.png", 200, 400),
                  dayRow(3, 2, "card_b.png", 150, 300), dayRow(4, 2, "card_b.png", 250, 300)});
    pending(1, 3);
    LoginEventScene* scene = enterEvent();
    std::vector<engine::Node*> placed = stamps(scene);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getPosition(), Vec2(150, 300));
    // Page 2 also has day 4, but the list ends with today's row, so it holds day 3 alone.
    EXPECT_EQ(scene->pageRows.size(), 1u);
}

TEST_F(LoginEventTest, TodayAsTheLastDayTakesTheLastRowsBackground) {
    // No row follows today, so the background cannot come from the next one. The two rows name
    // different pictures to show that the last row's is used and not the first one's.
    writeDays(1, {dayRow(1, 1, "card_a.png", 100, 400), dayRow(2, 1, "card_b.png", 200, 400)});
    pending(1, 2);
    LoginEventScene* scene = enterEvent();
    EXPECT_EQ(spritesOf(scene, writableDir() + "resource/image/bg/card_b.png").size(), 1u);
    EXPECT_EQ(stamps(scene).size(), 2u);
}

TEST_F(LoginEventTest, OkButtonWaitsHiddenAndDisabledUntilThePopupCloses) {
    // The event has to be listed because the scene's button runs the login-event check again, and
    // that check must find nothing after event 1 for the chain to reach "Top".
    writeEvents({1});
    writeDays(1, {dayRow(1, 1, "card_a.png", 100, 400)});
    pending(1, 1);
    LoginEventScene* scene = enterEvent();
    ASSERT_NE(scene->okButton, nullptr);
    // The place belongs to the menu that holds the item, hence the step to the parent.
    EXPECT_EQ(scene->okButton->getParent()->getPosition(), Vec2(996, 38));
    EXPECT_FALSE(scene->okButton->isVisible());
    EXPECT_FALSE(scene->okButton->isEnabled());
    // The first tap comes while the stamp sequence is still running and the button is hidden. It
    // must neither leave the scene nor disturb the sequence.
    tap(996, 38);
    ASSERT_TRUE(waitGainPop(scene));
    tap(996, 38);  // under the pop-up
    step(2);
    EXPECT_EQ(runningName(), "LoginEventScene");
    EXPECT_FALSE(scene->okButton->isVisible());
    EXPECT_EQ(scene->phase, 0);

    // Closing the pop-up is what shows and enables the button and moves the phase on from 0, so
    // the same tap at (996, 38) now has an effect.
    tap(568, 70);
    EXPECT_EQ(scene->getChildByTag(LoginEventScene::kGainPopTag), nullptr);
    EXPECT_TRUE(scene->okButton->isVisible());
    EXPECT_TRUE(scene->okButton->isEnabled());
    EXPECT_EQ(scene->phase, LoginEventScene::kPopClosed);
    tap(996, 38);
    step(2);
    EXPECT_EQ(runningName(), "Top");  // no further event
}

TEST_F(LoginEventTest, TwoOpenEventsWithRewardsTodayGiveTwoPassesThenHome) {
    writeEvents({1, 2, 3});
    writeDays(1, {dayRow(1, 1, "card_a.png", 100, 400, 10)});
    writeDays(2, {dayRow(1, 1, "card_b.png", 100, 400, 20)});
    writeDays(3, {dayRow(2, 1, "card_b.png", 100, 400, 30)});  // nothing for a first day
    DataUser* user = DataUser::getInstance();
    // Starting from id 0, the check returns the lowest event, 1. The result has to be stored in
    // the field because the scene reads its record from there.
    user->loginEventResult = user->loginEventCheck(0);  // as the home's check chain leaves it
    ASSERT_EQ(records::intOf(user->loginEventResult, "START_ID"), 1);
    Manager::gotoScene(4);
    step(1);
    std::vector<std::string> titles;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(runningName(), "LoginEventScene") << pass;
        // The title is read before passThrough(), which replaces the running scene.
        titles.push_back(dynamic_cast<LoginEventScene*>(SceneRegistry::runningMainLayer())->title);
        passThrough();
    }
    // The third event has no row for its first day: its pass goes straight on.
    ASSERT_TRUE(runUntil([] { return runningName() == "Top"; }, 2.0)) << runningName();
    EXPECT_EQ(titles, (std::vector<std::string>{"イベント1", "イベント2"}));
    // One present is stored for each event with a reward today. Event 3 has rows for day 2 only
    // and adds none.
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'LOGIN_EVENT'"), 2);
}

// The next event's stamp that cannot be stored is not shown as given: the save-failure notice
// stays on this pass, and its button counts that stamp again and goes on to its pass.
TEST_F(LoginEventTest, ANextStampNotStoredShowsTheNoticeAndItsButtonCountsItAgain) {
    writeEvents({1, 2});
    writeDays(1, {dayRow(1, 1, "card_a.png", 100, 400, 10)});
    writeDays(2, {dayRow(1, 1, "card_b.png", 100, 400, 20)});
    DataUser* user = DataUser::getInstance();
    user->loginEventResult = user->loginEventCheck(0);
    Manager::gotoScene(4);
    step(1);
    auto* first = dynamic_cast<LoginEventScene*>(SceneRegistry::runningMainLayer());
    ASSERT_NE(first, nullptr);
    // Holds a reference so that the pointer stays valid for the checks below even if the scene is
    // replaced.
    engine::RefPtr<LoginEventScene> keep(first);
    ASSERT_TRUE(waitGainPop(first));
    tap(568, 70);
    auto stampsOf = [](int eventId) {
        return userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'LOGIN_EVENT' AND EVENT_ID = '" +
                                       std::to_string(eventId) + "'");
    };
    // The fault covers only the tap that counts event 2's stamp, and it is aimed at the insert
    // into userPresent. Event 1's present was stored earlier, and the notice's button later works
    // on an unimpaired database.
    testsupport::withSaveFault(testsupport::SaveFault::RefusedStatusWrite, [&] { tap(996, 38); },
                               "INSERT INTO userPresent");
    step(8);
    EXPECT_EQ(SceneRegistry::runningMainLayer(), first);
    ASSERT_TRUE(first->isPopupOpen);
    EXPECT_EQ(first->popupDescription["title"].asString(), "保存エラー");
    EXPECT_EQ(stampsOf(2), 0);
    // Present and day count must fail together. If the day stayed counted without its present, a
    // second try would find the day done and the reward would be lost.
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userLoginEvent WHERE CAST(ID AS INTEGER) = 2 AND "
                                      "CAST(LAST_LOGIN_DAY AS INTEGER) = 1"),
              0)
        << "the day is not counted either";

    // The retry runs without the fault, so exactly one present for event 2 shows that the failed
    // try left nothing behind and the second stored it once.
    ASSERT_TRUE(testsupport::tapPath(first->getChildByTag(OverlayTag::kPopup), "positive"));
    step(1);
    ASSERT_EQ(runningName(), "LoginEventScene");
    EXPECT_EQ(dynamic_cast<LoginEventScene*>(SceneRegistry::runningMainLayer())->title, "イベント2");
    EXPECT_EQ(stampsOf(2), 1);
    passThrough();
    ASSERT_TRUE(runUntil([] { return runningName() == "Top"; }, 2.0)) << runningName();
}

TEST_F(LoginEventTest, MissingBackgroundOrNoRowForTodayGoesStraightToTheNextCheck) {
    writeEvents({5});
    writeDays(5, {dayRow(1, 1, "missing.png", 100, 400)});
    writeDays(4, {dayRow(1, 1, "card_a.png", 100, 400), dayRow(3, 1, "card_a.png", 100, 400)});
    struct Case {
        // Day 2 lies in the gap between event 4's rows for days 1 and 3, and day 0 comes before
        // its first row. Event 5 has a row for the day, but its background picture does not exist.
        const char* what;
        int eventId, day;
    } cases[] = {{"missing background", 5, 1}, {"no row for today", 4, 2}, {"day 0", 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pending(c.eventId, c.day);
        // All cases continue from event 4, whichever event the record is for, so the next check
        // has event 5 to find.
        DataUser::getInstance()->loginEventResult["START_ID"] = 4;
        LoginEventScene* scene = enterEvent();
        EXPECT_TRUE(stamps(scene).empty());
        // No button was built: the scene gave up before its layout and went on to the check by
        // itself.
        EXPECT_EQ(scene->okButton, nullptr);
        // The check went on after event 4: event 5 is open, so scene 4 comes again for it.
        EXPECT_EQ(records::intOf(DataUser::getInstance()->loginEventResult, "START_ID"), 5);
        step(1);
        EXPECT_EQ(runningName(), "LoginEventScene");
        // Lets the follow-up pass come to rest before the next case overwrites the pending record.
        settle();
    }
}

}  // namespace
