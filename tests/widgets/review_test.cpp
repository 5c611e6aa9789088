// The store-review request: the stars and the evaluate button, the two answer frames, the
// analytics and support-mail bridge calls, the review present and the never-show mark written
// together in the real encrypted database, the 14-day postponement and the one open request.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "app/AppPlatform.h"
#include "app/BuildConfig.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonReviewPop.h"

namespace {

using namespace widgettest;

// Star i at the rating frame's (300 - 128 + 64 i, 60) on a 600 x 300 frame centred on the screen.
engine::Vec2 starAt(int i) { return engine::Vec2(268 + 300 - 128 + 64 * i, 170 + 60); }
// Both answer frames and the rating frame have their buttons at these two points. What a press
// does depends on the frame showing: left is later or never, right is evaluate, support or store
// review.
const engine::Vec2 kLeft(568 - 110, 120);
const engine::Vec2 kRight(568 + 110, 120);

// Walks the tree depth first. A hidden node ends the walk for everything below it, so pictures on
// a frame that is not showing are left out.
void collectPictures(const engine::Node* node, std::vector<std::string>& out) {
    if (!node->isVisible()) return;
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node))
        if (!sprite->getResourceName().empty()) out.push_back(sprite->getResourceName());
    for (engine::Node* child : node->getChildren()) collectPictures(child, out);
}

// Every test starts with the request already open on its rating frame, under server switch 1.
// Tests that need switch 2 change it afterwards, before they rate.
class ReviewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (const char* frame : {"popup_evaluation1", "popup_evaluation2", "popup_evaluation2_off", "popup_evaluation3"})
            writePackaged(std::string("image/rv/") + frame + ".png", 600, 300);
        for (const char* star : {"icon_star_off", "icon_star_on"}) writePackaged(std::string("image/rv/") + star + ".png", 50, 50);
        for (const char* button : {"btn_quit", "btn_eval1_off", "btn_eval1_on", "btn_eval_support", "btn_eval_review"})
            writePackaged(std::string("image/rv/") + button + ".png", 150, 60);
        du()->userRank = 10;
        du()->serverStoreReviewPop = 1;
        // The rank and the switch must be set before this check. If it fails, SetUp stops and
        // gtest does not run the test body.
        ASSERT_TRUE(du()->toShowStoreReviewPop());
        layer->showReviewPopup();
        step(10);  // the rating frame has popped in
    }
    // The hook is static and would outlive the test, so it is taken off before the base class
    // tears down.
    void TearDown() override {
        userdb::UserDb::setStatementHookForTesting(nullptr);
        WidgetTest::TearDown();
    }
    // Looks the panel up anew on each call, so it follows a popup that was closed and opened
    // again. With no panel the result is null, and pictures() then returns an empty list.
    NodeCommonReviewPop* panel() const {
        return dynamic_cast<NodeCommonReviewPop*>(
            testsupport::findByTagPath(layer, {OverlayTag::kReview, OverlayTag::kReview}));
    }
    std::vector<std::string> pictures() const {
        std::vector<std::string> out;
        if (NodeCommonReviewPop* p = panel()) collectPictures(p, out);
        return out;
    }
    // Compares whole paths, so asking for popup_evaluation2 does not match popup_evaluation2_off.
    bool shows(const std::string& picture) const {
        const auto all = pictures();
        return std::find(all.begin(), all.end(), "image/rv/" + picture + ".png") != all.end();
    }
    void tapAt(const engine::Vec2& point) {
        tap(point.x, point.y);
        step(10);
    }
    // Stars, evaluate, and the answer frame popped in.
    void rate(std::initializer_list<int> stars) {
        // Callers count stars from 1 and starAt() from 0: star 4 is starAt(3), at x 268 + 300 -
        // 128 + 192 = 632.
        for (int star : stars) tapAt(starAt(star - 1));
        tapAt(kRight);
    }
    // The command stays in front as argument 0, so the values passed with it start at index 1.
    static std::vector<engine::ActivityBridge::Call> bridge(const std::string& command) {
        std::vector<engine::ActivityBridge::Call> out;
        for (const auto& call : engine::ActivityBridge::calls())
            if (call.method == "nativeLaunch" && call.args.at(0).asString() == command) out.push_back(call);
        return out;
    }
    RecordList reviewPresents() { return du()->userPresent_get("STORE_REVIEW", "1"); }
};

TEST_F(ReviewTest, EvaluateWithoutAStarDoesNothing) {
    tapAt(kRight);
    EXPECT_TRUE(shows("popup_evaluation1"));
    EXPECT_TRUE(bridge("onGA").empty());
    EXPECT_TRUE(playedPaths().empty());
    EXPECT_EQ(panel()->starCount, 0);
}

TEST_F(ReviewTest, TheLastStarPressedCountsAndItsRatingIsReported) {
    // The index is 4, so five stars count. The next press on index 1 lowers the count to 2: a
    // press sets the rating, it does not add to it.
    tapAt(starAt(4));
    EXPECT_EQ(panel()->starCount, 5);
    tapAt(starAt(1));
    EXPECT_EQ(panel()->starCount, 2);
    EXPECT_TRUE(playedPaths().empty());  // stars are silent
    const auto all = pictures();
    EXPECT_EQ(std::count(all.begin(), all.end(), "image/rv/icon_star_on.png"), 2);
    EXPECT_TRUE(shows("btn_eval1_on"));
    tapAt(kRight);
    const auto ga = bridge("onGA");
    ASSERT_EQ(ga.size(), 1u);
    // The label is built from the final count, so the earlier press on the fifth star leaves no
    // trace in the report.
    EXPECT_EQ(ga[0].args, (engine::ValueVector{engine::Value("onGA"), engine::Value("wuq"), engine::Value("eval"),
                                               engine::Value("STAR_2"), engine::Value(1), engine::Value(0),
                                               engine::Value(0)}));
    EXPECT_TRUE(shows("popup_evaluation3"));
    EXPECT_FALSE(shows("popup_evaluation1"));
    EXPECT_EQ(soundCount("se_btn_positive"), 1);
}

TEST_F(ReviewTest, ThreeStarsOrFewerAreNegativeFourOrMorePositive) {
    struct Case {
        int stars;
        const char* frame;
    } cases[] = {{1, "popup_evaluation3"}, {3, "popup_evaluation3"}, {4, "popup_evaluation2_off"}, {5, "popup_evaluation2_off"}};
    // 3 and 4 are the two sides of the limit; 1 and 5 are the ends of the range.
    for (const Case& c : cases) {
        rate({c.stars});
        EXPECT_TRUE(shows(c.frame)) << c.stars;
        // Opening the request again brings back the rating frame, whose stars rate() has to press.
        layer->closeReviewPopup();
        layer->showReviewPopup();
        step(10);
    }
}

TEST_F(ReviewTest, StoreReviewWithSwitchTwoGrantsThePresentOnceBeforeTheStoreOpens) {
    // The popup was opened under switch 1, yet the frame with the present appears below, so the
    // switch is still consulted after opening.
    du()->serverStoreReviewPop = 2;
    rate({4});
    EXPECT_TRUE(shows("popup_evaluation2"));
    bool storeOpenBeforeInsert = false;
    // The hook sees each statement before it runs, and returning true lets it through. It notes
    // whether the store had been opened by the time the present was inserted.
    userdb::UserDb::setStatementHookForTesting([&](const std::string& sql) {
        if (sql.find("INSERT INTO userPresent") != std::string::npos)
            storeOpenBeforeInsert = app::Application::log().count("openURL") > 0;
        return true;
    });
    tapAt(kRight);
    // Taken off before the presents are read, since the hook writes to a local variable of this
    // test.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    const RecordList presents = reviewPresents();
    // Also covers the flag above, which would stay false if no insert had run at all.
    ASSERT_EQ(presents.size(), 1u);
    EXPECT_EQ(records::intOf(presents[0], "ITEM_TYPE"), 0);
    EXPECT_EQ(records::intOf(presents[0], "ITEM_ID"), 2);
    EXPECT_EQ(records::intOf(presents[0], "ITEM_NUM"), 60);
    EXPECT_EQ(records::intOf(presents[0], "STATUS"), 0);
    EXPECT_EQ(records::textOf(presents[0], "TITLE"), "ダイヤ × 60");
    EXPECT_EQ(records::textOf(presents[0], "MESSAGE"), "ストアレビューご協力のお礼です。");
    EXPECT_FALSE(storeOpenBeforeInsert);
    const auto opened = app::Application::log().named("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args.at(0).asString(), buildconfig::kStoreReviewUrl);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kReview), nullptr);
    EXPECT_FALSE(layer->isReviewOpen);

    // Never asked again, so never granted again.
    engine::Clock::advance(2000000);
    // 2000000 seconds is well past the 1209600 of a postponement, so a request that was only put
    // off would be due again here.
    EXPECT_FALSE(du()->toShowStoreReviewPop());
}

TEST_F(ReviewTest, StoreReviewWithSwitchOneGrantsNothing) {
    rate({5});
    EXPECT_TRUE(shows("popup_evaluation2_off"));
    tapAt(kRight);
    EXPECT_TRUE(reviewPresents().empty());
    EXPECT_EQ(app::Application::log().count("openURL"), 1u);
    EXPECT_FALSE(du()->toShowStoreReviewPop());
}

TEST_F(ReviewTest, APresentThatCannotBeWrittenLeavesTheRequestFreeToComeBack) {
    du()->serverStoreReviewPop = 2;
    rate({5});
    // Returning false refuses the statement, so only the insert of the present fails.
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.find("INSERT INTO userPresent") == std::string::npos; });
    tapAt(kRight);
    userdb::UserDb::setStatementHookForTesting(nullptr);
    EXPECT_TRUE(reviewPresents().empty());
    EXPECT_EQ(app::Application::log().count("openURL"), 1u);
    // The never-show mark is written together with the present, so it fails with it. The store has
    // opened all the same, and the request may come back at once, without the 14 days.
    EXPECT_TRUE(du()->toShowStoreReviewPop());
}

TEST_F(ReviewTest, LaterPostponesForFourteenDays) {
    tapAt(kLeft);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kReview), nullptr);
    EXPECT_EQ(soundCount("se_btn_negative"), 1);
    EXPECT_FALSE(du()->toShowStoreReviewPop());
    // 14 days are 14 x 86400 = 1209600 seconds. The checks fall ten seconds before and ten after
    // that, which leaves room for the frames stepped in between.
    engine::Clock::advance(1209600 - 10);
    EXPECT_FALSE(du()->toShowStoreReviewPop());
    engine::Clock::advance(20);
    EXPECT_TRUE(du()->toShowStoreReviewPop());
}

TEST_F(ReviewTest, NeverFromEitherAnswerFrameEndsTheRequests) {
    rate({2});
    // Two stars lead to the negative frame, where the left button means never and not later, as it
    // does on the rating frame.
    tapAt(kLeft);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kReview), nullptr);
    engine::Clock::advance(2000000);
    EXPECT_FALSE(du()->toShowStoreReviewPop());
}

TEST_F(ReviewTest, SupportSendsTheMailEachTimeAndTheRequestStays) {
    rate({1});
    tapAt(kRight);
    // A second press on the same frame must send a second mail, so the button is neither used up
    // nor does it close the popup.
    tapAt(kRight);
    const auto mails = bridge("onMailSupport");
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].args.at(1).asString(),
              std::string("mailto:") + buildconfig::kSupportMail +
                  "?subject=[ハルシオンアリーナ！]お問い合わせ&body=不具合内容、お問い合わせ内容をご記入頂き、送信をお願いいたします。");
    EXPECT_EQ(mails[0].args.at(2).asString(), "");
    EXPECT_EQ(mails[0].args.at(4).asInt(), 0);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kReview), nullptr);
    EXPECT_TRUE(shows("popup_evaluation3"));
}

TEST_F(ReviewTest, ASecondRequestWhileOneIsOpenChangesNothing) {
    NodeCommonReviewPop* first = panel();
    tapAt(starAt(2));
    layer->showReviewPopup();
    step(10);
    EXPECT_EQ(panel(), first);
    // Index 2 gave three stars. Keeping them shows that the open panel was left alone and not
    // rebuilt in place.
    EXPECT_EQ(first->starCount, 3);
}

TEST_F(ReviewTest, TouchesBeneathThePopupReachNothing) {
    int touched = 0;
    owner->setContentSize(engine::Size(1136, 640));
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it, as the count is above zero after the increment.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++touched > 0; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    // Outside the 600 x 300 frame, which spans x 268 to 868 and y 170 to 470, so it is the area
    // around the frame that has to hold the touch back.
    tap(100, 600);
    EXPECT_EQ(touched, 0);
}

}  // namespace
