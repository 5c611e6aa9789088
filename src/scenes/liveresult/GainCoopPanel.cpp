// The coop battle panel of the gains page: the battle points the live added per category, the way
// to the minimum entry and the personal rewards of the event, stamped as reached (those reached by
// this live with an animation); and the coop ending, where the star points expire.
#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/NodeGameLiveResultGain.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using widgetpictures::formatDouble;
using records::intOf;
using records::textOf;
using widgetpictures::pictureOrEmpty;

namespace {

constexpr const char* kStampPicture = "image/event/coop/icon_teamvs_get.png";
constexpr float kListWidth = 472.0f;
constexpr float kListHeight = 258.0f;

// Puts the category number into the key: "category_score_%dt" with 1 reads the cell
// "category_score_1t".
double categoryValue(const Record& reply, const char* format, int category) {
    return records::cell(reply, widgetpictures::formatInt(format, category)).asDouble();
}

// A stamp as it stays: opacity 200, scale 0.8.
Sprite* stillStamp(const Vec2& at) {
    // These end values match the last steps of the animated stamp in setUpCoopPanel, so swapping
    // one for the other does not show.
    Sprite* stamp = pictureOrEmpty(kStampPicture);
    stamp->setPosition(at);
    stamp->setOpacity(200);
    stamp->setScale(0.8f);
    return stamp;
}

}  // namespace

// Fills frameReward in two steps: the texts from the server's reply, then the scrolling reward
// list. Only category 1 counts for the minimum entry and for the rewards; categories 2 and 3 are
// just displayed.
void NodeGameLiveResultGain::setUpCoopPanel() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const Record event = master->getCoopEventData(user->coopEventId);
    const Record reply = DataServer::getInstance()->getPostCoopEventSendData();
    // Slot 0 stays unused, so the category number is the index.
    double total[4] = {0, 0, 0, 0};
    double added[4] = {0, 0, 0, 0};
    for (int c = 1; c <= 3; ++c) {
        total[c] = categoryValue(reply, "category_score_%dt", c);
        added[c] = categoryValue(reply, "category_score_%d", c);
    }
    // The score before this live splits the rewards into three groups. With a total of 1200 and
    // 300 added, before is 900: a reward at 900 was already reached, one at 1000 is new, and one
    // at 1500 is still open.
    const double before = total[1] - added[1];
    const double minimum = records::cell(event, "MIN_ENTRY_POINT").asDouble();

    auto text = [&](int size, TextHAlignment align, const Size& box, const Vec2& at, const char* colour,
                    const std::string& value) {
        Label* label = widgetpictures::label(true, size, align, box, colour, value);
        label->setPosition(at);
        frameReward->addChild(label, 1);
    };
    // Exactly the minimum already counts as "OK"; 700 points of 1000 show "あと300Pt.".
    text(18, TextHAlignment::RIGHT, Size(80, 24), Vec2(1003, 446), "ff629d",
         total[1] >= minimum ? std::string("OK") : formatDouble("あと%0.fPt.", minimum - total[1]));
    text(30, TextHAlignment::CENTER, Size(145, 34), Vec2(645, 357), "565656", Manager::getCommaFormat(total[1]));
    text(18, TextHAlignment::CENTER, Size(145, 24), Vec2(645, 336), "ff629d",
         "(+" + Manager::getCommaFormat(added[1]) + ")");
    text(30, TextHAlignment::CENTER, Size(145, 34), Vec2(645, 255), "565656", formatDouble("%0.f", total[2]));
    text(18, TextHAlignment::CENTER, Size(145, 24), Vec2(645, 234), "ff629d", formatDouble("(+%0.f)", added[2]));
    text(30, TextHAlignment::CENTER, Size(145, 34), Vec2(645, 153), "565656", formatDouble("%0.f", total[3]));
    text(18, TextHAlignment::CENTER, Size(145, 24), Vec2(645, 131), "ff629d", formatDouble("(+%0.f)", added[3]));

    ui::ScrollView* view = ui::ScrollView::create();
    view->setContentSize(Size(kListWidth, kListHeight));
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(612, 130);
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setBounceEnabled(false);
    view->setScrollBarEnabled(true);
    view->setScrollBarAutoHideEnabled(true);
    frameReward->addChild(view, 1);

    // Rows go downwards from the content layout's top edge (y values below 0).
    Node* content = Node::create();
    // The height used so far, as a positive number: a heading adds 42 and a reward row 65. Every y
    // below subtracts it.
    float used = 0.0f;
    int reachedNow = 0;
    bool first = true;
    int previousPoint = 0;
    for (const Record& row : master->getCoopEventPersonalReward(intOf(event, "PERSONAL_REWARD_ID"))) {
        const double point = records::cell(row, "POINT").asDouble();
        // A heading is drawn when the points differ from the row before, so rows of one threshold
        // must follow each other in the table. Two rewards at 500 and one at 1000 use 42 + 65 + 65
        // + 42 + 65 = 279. The flag gives the first row its heading even when its POINT is 0, the
        // starting value of previousPoint.
        if (first || intOf(row, "POINT") != previousPoint) {
            Sprite* heading = pictureOrEmpty("image/ranking/icon_pointranking.png");
            heading->setPosition(247, -21 - used);
            content->addChild(heading, 1);
            Label* label = widgetpictures::label(false, 20, TextHAlignment::LEFT, Size(300, 30), "ff338d",
                                            widgetpictures::formatInt("%dPt", intOf(row, "POINT")));
            label->setPosition(300, -42 - used);
            content->addChild(label, 3);
            used += 42.0f;
        }
        first = false;
        previousPoint = intOf(row, "POINT");

        // Taken after a heading has moved the row down, so that icon and stamp share one point.
        const Vec2 iconAt(235, -30 - used);
        // Without an icon the row keeps its stamp, title and height.
        if (Sprite* icon = master->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"), 60, textOf(row, "IMG"))) {
            icon->setPosition(iconAt);
            content->addChild(icon, 1);
        }
        if (point <= before) {
            content->addChild(stillStamp(iconAt), 3);
        } else if (point <= total[1]) {
            Sprite* stamp = pictureOrEmpty(kStampPicture);
            stamp->setPosition(iconAt);
            // The stamp starts transparent, hidden and at double size; the steps below show it
            // only after its delay, then shrink it to 0.8 while it fades in.
            stamp->setOpacity(0);
            stamp->setScale(2.0f);
            stamp->setVisible(false);
            content->addChild(stamp, 3);
            // Kept so that each tint to black can return to the picture's own colour.
            const Color3B own = stamp->getColor();
            const Color3B black(0, 0, 0);
            // Each newly reached reward starts half a second after the one before: the first at
            // 0.5 s, the second at 1.0 s, the third at 1.5 s.
            std::vector<FiniteTimeAction*> steps = {
                DelayTime::create(0.5f + 0.5f * float(reachedNow)),
                CallFunc::create([] { Manager::playSE("se_chara_item_get", true); }),
                Show::create(),
                Spawn::create(FadeIn::create(0.1f), EaseIn::create(ScaleTo::create(0.3f, 0.8f), 3.0f)),
                CallFunc::create([content, iconAt] { widgetpictures::burst(content, "particle/game_score.plist", iconAt, 4); }),
            };
            for (int i = 0; i < 3; ++i) {
                steps.push_back(TintTo::create(0.1f, black));
                steps.push_back(TintTo::create(0.1f, own));
            }
            steps.push_back(FadeTo::create(0.01f, 200));
            steps.push_back(DelayTime::create(0.5f));
            // The still copy is added before the animated stamp removes itself, so the reward is
            // never without a stamp. The callback uses content as a plain pointer, which holds
            // because the stamp running it is content's child.
            steps.push_back(CallFunc::create([content, iconAt] { content->addChild(stillStamp(iconAt), 3); }));
            steps.push_back(RemoveSelf::create());
            stamp->runAction(Sequence::create(steps));
            ++reachedNow;
        }
        Label* title = widgetpictures::label(false, 20, TextHAlignment::LEFT, Size(300, 30), "565656", textOf(row, "TITLE"));
        title->setPosition(275, -47 - used);
        content->addChild(title, 3);
        used += 65.0f;
    }

    // A short list still fills the view, which keeps its rows at the top instead of the bottom.
    const float height = std::max(kListHeight, used);
    ui::Layout* inner = ui::Layout::create();
    inner->setContentSize(Size(kListWidth, height));
    // Lifts the negative row positions into the layout: with 279 used, the first heading at -21
    // ends up at 258.
    content->setPosition(0, height);
    inner->addChild(content);
    view->addChild(inner, 1);
    view->setInnerContainerSize(inner->getContentSize());
    view->jumpToTop();
}

// Zeroes the star points for both ending states, so gotoNext no longer asks about points left
// over. Only status 2 also tells the player; endOfGains calls this for 1 and 2.
void NodeGameLiveResultGain::endCoopBattle() {
    DataUser* user = DataUser::getInstance();
    user->liveStarPoint = 0;
    if (user->coopEventSentStatus == 2) {
        showOwnerPopup({{"type", 0},
                        {"title", "ポイントの失効"},
                        {"message", "バトル終了のためポイントは失効しました"},
                        {"positiveSelector", ""},
                        {"positiveBtnTitle", ""}});
    }
    // Shown with or without the pop-up. endOfGains has already set state 1000, which gotoNext
    // needs to accept the tap.
    showOkButton();
}
