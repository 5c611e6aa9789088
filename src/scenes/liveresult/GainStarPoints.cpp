// The star-point distribution of the gains page: the idol panel that the picker's choice opens,
// its buttons, and the send effect of the states 2000 to 3000 (the stage bar counts down to the
// stage's end, stage-ups flash for 60 frames each, changed places flash).
#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/ResultParts.h"
#include "scenes/liveresult/NodeGameLiveResultGain.h"
#include "scenes/ranking/CheerEvents.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using widgetpictures::formatInt;
using records::intOf;
using records::textOf;
using widgetpictures::pictureOrEmpty;

namespace {

// Shared by the opening check, the choice of an idol and the yes button. The empty
// positiveSelector names no event for OK; onLiveResultCheersSend works on a copy in which it fills
// that field in.
const Record kNoStarPoints = {{"type", 0},
                              {"title", "振り分け済みです"},
                              {"message", "既に振り分け済みです"},
                              {"positiveSelector", ""},
                              {"positiveBtnTitle", "OK"}};

// A label of the idol panel: bold, white unless a colour is given, right aligned and vertically
// centred in its box, kerning -1.
Label* panelLabel(int size, const Size& box, const std::string& text, TextHAlignment align = TextHAlignment::RIGHT,
                  const char* colour = "ffffff") {
    Label* label = widgetpictures::label(true, size, align, box, colour, text);
    label->setAdditionalKerning(-1);
    return label;
}

// A label that keeps its text's width, centred on x, scaled down to 136 points when wider.
Label* nameOnBase(int size, float height, const std::string& text, const Vec2& centreBottom) {
    // A box width of 0 leaves the width to the text, so it can be measured below. A text 170 wide
    // gets the scale 0.8 and starts 68 left of the given x, half of its drawn 136; a text of 136
    // or less keeps its size.
    Label* label = panelLabel(size, Size(0, height), text, TextHAlignment::CENTER);
    label->enableOutline(Manager::hexToColor("5598f7", 255), 2);
    const float width = label->getContentSize().width;
    const float scale = width > 136.0f ? 136.0f / width : 1.0f;
    label->setScale(scale);
    label->setPosition(centreBottom.x - width * scale / 2, centreBottom.y);
    return label;
}


// Picks the rarity icon of a team card. Any status other than 0 selects the plus variant, and a
// rarity outside 2 to 4 falls back to the N icons, so there is a path for every input.
const char* rarityMark(int rare, int status) {
    const bool evolved = status != 0;
    switch (rare) {
        case 2: return evolved ? "image/system/icon_rplus.png" : "image/system/icon_r.png";
        case 3: return evolved ? "image/system/icon_srplus.png" : "image/system/icon_sr.png";
        case 4: return evolved ? "image/system/icon_urplus.png" : "image/system/icon_ur.png";
        default: return evolved ? "image/system/icon_nplus.png" : "image/system/icon_n.png";
    }
}

// The first row whose columns hold the values; null when none does.
const Record* firstWith(const RecordList& rows, const char* key1, int value1, const char* key2 = nullptr,
                        int value2 = 0) {
    // The result points into the caller's list, so that list has to outlive it. This is why the
    // callers hold the server's lists in locals before they search them. Without key2 the first
    // column alone decides.
    for (const Record& row : rows)
        if (intOf(row, key1) == value1 && (!key2 || intOf(row, key2) == value2)) return &row;
    return nullptr;
}

}  // namespace

// ================================================================================== the choice

void NodeGameLiveResultGain::setUpList4girl() {
    // Entry to the distribution. During the tutorial the point check is skipped, so the idol list
    // is asked for even with no points.
    DataUser* user = DataUser::getInstance();
    if (user->isTutorialEnd && user->liveStarPoint < 1) {
        showOwnerPopup(kNoStarPoints);
        // Nothing is left to give: OK leads on, so the page never waits without a button.
        showOkButton();
        return;
    }
    // The scene answers this event by requesting the point summary; when that has arrived it opens
    // the picker, and the picked idol comes back through onCharaFromGirlid.
    if (ownerBase) ownerBase->eventFromView("setUpList4girl", nullptr);
}

// Handles the picked pair of event and idol. After the tutorial it finds the running event, works
// out the score to send, stores the ids for the scene's send and builds the panel. In the tutorial
// a plain question popup stands in for the panel.
void NodeGameLiveResultGain::onCharaFromGirlid(int eventId, int girlId) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const Record girl = master->getGirlInfo(girlId);
    if (!user->isTutorialEnd) {
        // The tutorial accepts a choice at sub-step 5 alone; at any other sub-step the call
        // changes nothing.
        if (user->tutorialSubStep != 5) return;
        // The tutorial's send is tied to no event, hence the id 0. The scene makes no server
        // request for it and goes straight on to the completion event.
        user->cheerSendEventId = 0;
        user->cheerSendGirlId = girlId;
        user->cheerSendGroupId = intOf(girl, "GROUP_ID");
        char message[256];
        std::snprintf(message, sizeof message, "「%s」に%dpt\n振り分けますか？", textOf(girl, "NAME").c_str(),
                      user->liveStarPoint);
        showOwnerPopup({{"type", 39},
                        {"title", "振り分けますか？"},
                        {"message", std::string(message)},
                        {"negativeSelector", ""},
                        {"positiveSelector", "onLiveResultCheersSend"},
                        {"girlid", girlId}});
        return;
    }

    // This check comes before the ids are stored, so a refused choice leaves the previous
    // cheerSend values as they were.
    if (user->liveStarPoint < 1) {
        showOwnerPopup(kNoStarPoints);
        return;
    }
    const cheerevents::OpenEvent* match = nullptr;
    // match points into this vector and its row is still read while the panel is built, so the
    // vector must stay alive to the end of the method.
    const std::vector<cheerevents::OpenEvent> events = cheerevents::openEvents();
    for (const cheerevents::OpenEvent& event : events) {
        if (event.id() == eventId && event.features(girlId)) {
            match = &event;
            break;
        }
    }
    // Reached when the event is no longer among the open ones or does not feature the idol. An
    // entry with the event id 0, which the scene lists for an idol without an event, has to match
    // an open event here as well.
    if (!match) {
        showOwnerPopup({{"type", 0},
                        {"title", "終了"},
                        {"message", "イベントは終了しました"},
                        {"positiveSelector", "onCloseCheerGirlPopup"},
                        {"positiveBtnTitle", "OK"}});
        return;
    }
    // teamBonus returns the bonus and also fills the list of cards behind it. The score made from
    // it is what the panel shows; the scene's sendCheers calculates its own score with the same
    // two functions.
    std::vector<starpoints::BonusCard> cards;
    const int bonus = starpoints::teamBonus(girlId, &cards);
    const int score = starpoints::sendScore(user->liveStarPoint, bonus);
    // The scene's sendCheers reads these three ids from DataUser when the yes button is pressed,
    // so they have to be set before the panel can be used.
    user->cheerSendEventId = eventId;
    user->cheerSendGirlId = girlId;
    user->cheerSendGroupId = intOf(girl, "GROUP_ID");
    // Has to run before buildIdolPanel, which draws the stage, the missing points and the places
    // from the members filled here.
    readCheerSummary(girlId, match->row);
    buildIdolPanel(girlId, girl, match->row, score, bonus, cards);
}

// Takes places, points and stage of the idol from the last summary answer and keeps them in
// members. The panel shows them first, and the send effect later counts from them to the new
// values.
void NodeGameLiveResultGain::readCheerSummary(int girlId, const Record& event) {
    DataServer* server = DataServer::getInstance();
    DataUser* user = DataUser::getInstance();
    const int eventId = intOf(event, "ID");
    const RecordList list = server->getCheersEventSummaryWCData();
    const RecordList userPoints = server->getCheersEventSummaryMGData();
    const RecordList totals = server->getCheersEventSummaryMGBData();
    // Cleared before the early returns, so that an idol without a summary row shows no places or
    // points left over from an earlier choice.
    cheerUserRank = 0;
    cheerTotalRank = 0;
    cheerPointBefore = 0;
    if (eventId < 1 || list.empty() || userPoints.empty()) return;
    const Record* row = firstWith(userPoints, "eventid", eventId, "girlid", girlId);
    if (!row) return;

    cheerUserRank = intOf(*row, "userrank");
    // Kept as a member because showPointSendEffect and updateSendCount look up later stages in it
    // after this event's row is gone.
    cheerStageList = starpoints::stagesOf(eventId);
    cheerStagePointFrom = intOf(*row, "totalpoint");
    // The player's own share comes from the player's rows, which the last send brought up to date.
    const RecordList own = user->userCheerPoint_get(eventId);
    // Replaces the player's share inside the idol's total. With a total of 5000 of which 300 are
    // the player's, and 450 in the player's own row, the result is 450 + 4700 = 5150. Without an
    // own row the server's total stands.
    if (const Record* mine = firstWith(own, "GIRL_ID", girlId))
        cheerStagePointFrom = intOf(*mine, "POINT") + (intOf(*row, "totalpoint") - intOf(*row, "userpoint"));
    // For the given points the stage lookup yields the stage number, its span and the points still
    // missing to its end. The last two set the width of the bar.
    const starpoints::Stage stage = starpoints::stageOf(cheerStageList, cheerStagePointFrom);
    if (stage.found) {
        cheerStagePointTo = stage.span;
        cheerPointToAdd = stage.missing;
        cheerStage = stage.stage;
    }
    if (const Record* total = firstWith(totals, "eventid", eventId)) {
        // These come from the event's totals, not from the idol's row: the place and the points of
        // the player in the whole event. The points are the start value of the counter in the send
        // effect.
        cheerTotalRank = intOf(*total, "userrank");
        cheerPointBefore = intOf(*total, "userpoint");
        cheerPointShown = cheerPointBefore;
        // The scene sends this value along as CURRENT_TOTAL_POINT.
        user->cheerSendCurrentTotalPoint = cheerPointBefore;
    }
}

// ================================================================================== the panel

Node* NodeGameLiveResultGain::idolBase() const { return cheerPanel ? cheerPanel->getChildByTag(kIdolBaseTag) : nullptr; }

// Looks among the panel's direct children first and then on the idol base, because the stage
// number, the bar and the missing points hang on the base while places, event points and menus
// hang on the panel. Tags must therefore differ across both parents. Null when there is no panel
// or no such node.
Node* NodeGameLiveResultGain::panelNode(int tag) const {
    if (!cheerPanel) return nullptr;
    if (Node* node = cheerPanel->getChildByTag(tag)) return node;
    Node* base = idolBase();
    return base ? base->getChildByTag(tag) : nullptr;
}

// Builds the whole panel anew for one idol. Nodes that the effect or the buttons need later get a
// tag and are found again through panelNode; the rest is placed once and not touched again.
void NodeGameLiveResultGain::buildIdolPanel(int girlId, const Record& girl, const Record& event, int score, int bonus,
                                            const std::vector<starpoints::BonusCard>& cards) {
    DataUser* user = DataUser::getInstance();
    // The former popup goes first, so two panels are never stacked when another idol is chosen.
    removePagePopup();
    Node* holder = addPagePopup();
    cheerPanel = pictureOrEmpty("image/live/popup_distribution2.png");
    cheerPanel->setPosition(visibleOrigin + Vec2(visibleSize.width / 2, visibleSize.height / 2));
    holder->addChild(cheerPanel);

    Sprite* base = pictureOrEmpty("image/ranking/frame_idol_base.png");
    base->setPosition(100, 300);
    cheerPanel->addChild(base, 1, kIdolBaseTag);
    // Children of the base are placed in the base's own coordinates, so its middle is half its
    // size and not its position on the panel.
    const Vec2 baseCentre(base->getContentSize().width / 2, base->getContentSize().height / 2);

    auto place = [](Node* parent, Node* node, const Vec2& at, int z, int tag = Node::INVALID_TAG) {
        node->setPosition(at);
        parent->addChild(node, z, tag);
    };

    // Points, bonus and the count to send.
    Label* points = panelLabel(14, Size(62, 20), formatInt("%i", user->liveStarPoint));
    points->setLineHeight(20);
    place(cheerPanel, points, Vec2(560, 492), 3);
    Label* bonusText = panelLabel(14, Size(62, 20), formatInt("%i%%", bonus));
    bonusText->setLineHeight(20);
    place(cheerPanel, bonusText, Vec2(550, 439), 3);
    Label* toSend = panelLabel(22, Size(62, 20), formatInt("%i", score));
    toSend->setLineHeight(20);
    place(cheerPanel, toSend, Vec2(548, 253), 3);

    // The idol on her base.
    const std::string picturePath =
        Manager::getPathServerImage(formatInt("image/chara/icon/info_pic/img_long_idol%d.png", girlId));
    // A picture that is not on the device is left out; the frame, the names and the stage are
    // still drawn.
    if (FileUtils::getInstance()->isFileExist(picturePath)) {
        if (Sprite* picture = Sprite::create(picturePath)) place(base, picture, baseCentre, 1);
    }
    place(base, pictureOrEmpty("image/ranking/frame_idol_cover_on.png"), baseCentre, 1);
    const Record group = DataMaster::getInstance()->getGroupInfo(intOf(girl, "GROUP_ID"));
    base->addChild(nameOnBase(14, 24, textOf(group, "NAME"), Vec2(75, 430)), 1);
    base->addChild(nameOnBase(28, 60, textOf(girl, "NAME"), Vec2(75, 404)), 1);

    Label* stage = panelLabel(40, Size(60, 70), formatInt("%i", cheerStage), TextHAlignment::CENTER);
    stage->enableOutline(Manager::hexToColor("5598f7", 255), 3);
    place(base, stage, Vec2(85, 23), 1, kStageNumberTag);

    cheerStageLabel = widgetpictures::outlined(true, 22, TextHAlignment::CENTER, Size(200, 30), "ff00ff", "ffffff", 3,
                                          "stage up!");
    cheerStageLabel->setAdditionalKerning(-1);
    cheerStageLabel->setRotation(15);
    cheerStageLabel->setVisible(false);
    // Remembered here because each stage-up flash is handed this colour together with the label.
    cheerColor = cheerStageLabel->getColor();
    place(base, cheerStageLabel, Vec2(140, 98), 1);

    // The inner rectangle leaves a border of 2 points on each side, so only the middle is
    // stretched when the bar's width changes and its ends keep their shape.
    ui::Scale9Sprite* bar = ui::Scale9Sprite::create("image/ranking/bar_stage_short.png", Rect(0, 0, 112, 14),
                                                     Rect(2, 2, 108, 10));
    // An empty sprite takes the picture's place when it can't be loaded, so the calls below still
    // have an object to work on.
    if (!bar) bar = ui::Scale9Sprite::create();
    // With the anchor at the lower left corner the bar keeps its left end in place and changes
    // width to the right.
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setPreferredSize(Size(stageBarWidth(), 14));
    place(base, bar, Vec2(33, 16), 1, kStageBarTag);

    Label* missing = widgetpictures::outlined(true, 12, TextHAlignment::RIGHT, Size(60, 16), "333333", "ffffff", 2,
                                         Manager::getCommaFormat(cheerPointToAdd));
    missing->setAdditionalKerning(-1);
    place(base, missing, Vec2(84, 1), 1, kStagePointsTag);

    // Places and the player's event points.
    place(cheerPanel, panelLabel(20, Size(112, 24), placeText(cheerUserRank), TextHAlignment::CENTER), Vec2(116, 19), 3,
          kUserPlaceTag);
    place(cheerPanel, panelLabel(20, Size(112, 24), placeText(cheerTotalRank), TextHAlignment::CENTER), Vec2(334, 19),
          3, kTotalPlaceTag);
    place(cheerPanel, panelLabel(18, Size(112, 24), Manager::getCommaFormat(cheerPointBefore) + "Pt."), Vec2(554, 19), 3,
          kEventPointsTag);

    // The cards of the team that raise the bonus.
    for (size_t i = 0; i < cards.size(); ++i) {
        // Cards stand 67 points apart and the icon and bonus text move along with them: the third
        // card has an offset of 134 and its picture sits at x 358.
        const float dx = 67.0f * float(i);
        Sprite* card = pictureOrEmpty(Manager::getPathServerCharaImage(cards[i].charaId, 0, 11));
        card->setScale(0.4f);
        place(cheerPanel, card, Vec2(224 + dx, 373), 1);
        place(cheerPanel, pictureOrEmpty(rarityMark(cards[i].rare, cards[i].status)), Vec2(200 + dx, 410), 2);
        Label* up = panelLabel(14, Size(56, 20), formatInt("+%i%%", cards[i].bonus), TextHAlignment::CENTER);
        up->enableOutline(Manager::hexToColor("5598f7", 255), 2);
        place(cheerPanel, up, Vec2(195 + dx, 291), 1);
    }

    Sprite* icon = pictureOrEmpty(Manager::getPathServerImage("image/event/ranking/" + textOf(event, "ICON")));
    icon->setScale(0.9f);
    place(cheerPanel, icon, Vec2(240, 188), 1, kEventIconTag);

    char question[512];
    std::snprintf(question, sizeof question, "%sステージに参加中の\n「%s」に%dpt振り分けますか？",
                  textOf(event, "TEXT").c_str(), textOf(girl, "NAME").c_str(), score);
    Label* ask = widgetpictures::outlined(true, 20, TextHAlignment::LEFT, Size(368, 80), "333333", "ffffff", 2, question);
    ask->setAdditionalKerning(-1);
    place(cheerPanel, ask, Vec2(300, 144), 1, kQuestionTag);

    place(cheerPanel, widgetpictures::buttonMenu("image/ranking/btn_no.png", [this](Ref* s) { onBackRankingSearch(s); }, 1),
          Vec2(305, 103), 2, kBackMenuTag);
    place(cheerPanel,
          widgetpictures::buttonMenu("image/live/btn_ok.png", [this](Ref* s) { onGetCheersEventSendFinish(s); }, 1),
          Vec2(427, 103), 2, kOkMenuTag);
    place(cheerPanel,
          widgetpictures::buttonMenu("image/ranking/btn_yes.png", [this](Ref* s) { onLiveResultCheersSend(s); }, 1),
          Vec2(552, 103), 2, kYesMenuTag);
    // The yes and OK menus both exist from the start and OK is merely hidden. It appears in
    // showPointSendEffectEnd, once the effect is over.
    setPanelButtons(true, false);
}

// Sets the three buttons together: back and yes share one switch, OK has its own. Each is disabled
// as well as hidden. Passing false twice locks the panel while a step is under way.
void NodeGameLiveResultGain::setPanelButtons(bool backAndYes, bool ok) {
    for (int tag : {kBackMenuTag, kYesMenuTag, kOkMenuTag}) {
        const bool shown = tag == kOkMenuTag ? ok : backAndYes;
        if (MenuItem* item = widgetpictures::buttonOf(dynamic_cast<Menu*>(panelNode(tag)), 1)) {
            item->setEnabled(shown);
            item->setVisible(shown);
        }
    }
}

// The filled part is the share of the stage already reached: with 25 points missing of a span of
// 100, the bar has three quarters of its full width. The check for values below 1 also keeps the
// division away from a span of 0, and the clamp covers more points missing than the span holds.
float NodeGameLiveResultGain::stageBarWidth() const {
    if (cheerPointToAdd < 1 || cheerStagePointTo < 1) return 0.0f;
    const float width = kStageBarWidth - float(cheerPointToAdd) / float(cheerStagePointTo) * kStageBarWidth;
    return std::clamp(width, 0.0f, kStageBarWidth);
}

// ================================================================================== its buttons

void NodeGameLiveResultGain::onBackRankingSearch(Ref*) {
    Manager::playSE("se_btn_negative", true);
    // All buttons are locked first, so that a second tap can't start a send while the page goes
    // back to the idol list.
    setPanelButtons(false, false);
    eventFromView("showSelectIdol", nullptr);
}

// Locks the panel and hands the send to the scene, which builds the request from the ids stored in
// DataUser. The answer returns to this page as showPointSendEffect.
void NodeGameLiveResultGain::onLiveResultCheersSend(Ref*) {
    Manager::playSE("se_btn_positive", true);
    setPanelButtons(false, false);
    // Checked again at the press, because the scene sets the points to 0 when a send has
    // completed.
    if (DataUser::getInstance()->liveStarPoint < 1) {
        removePagePopup();
        // A copy of the shared notice with its own selector: here OK has to close the panel's flow
        // and lead back to the idol list.
        Record notice = kNoStarPoints;
        notice["positiveSelector"] = "onCloseCheerGirlPopup";
        showOwnerPopup(notice);
        return;
    }
    if (ownerBase) ownerBase->eventFromView("onLiveResultCheersSend", nullptr);
}

void NodeGameLiveResultGain::onGetCheersEventSendFinish(Ref*) {
    Manager::playSE("se_btn_positive", true);
    // No case in updateSendCount matches 1000, so the effect does nothing more from here on.
    pageState = 1000;
    eventFromView("onGetCheersEventSendFinish", nullptr);
}

// ================================================================================== send effect

void NodeGameLiveResultGain::showPointSendEffect() {
    // A repeated call before the effect has made its first step is ignored and keeps the targets
    // already set.
    if (pageState == 2000) return;
    DataServer* server = DataServer::getInstance();
    const RecordList totals = server->getCheersEventSendTotalResult();
    const RecordList users = server->getCheersEventSendUserResult();
    // An empty answer counts as place 0, the same value that stands for no place before the send.
    cheerTotalRankAfter = totals.empty() ? 0 : intOf(totals.front(), "userrank");
    cheerUserRankAfter = users.empty() ? 0 : intOf(users.front(), "userrank");
    const int sent = intOf(server->getCheersEventSendData(), "sendpoint");
    // Defaults for points that fit no stage. If the idol already stands above stage 1,
    // updateSendCount then skips the count and goes straight to the places.
    cheerStageAfter = 1;
    cheerPointToAddEnd = 0;
    // The final value of the counter: 1200 points before and 300 sent give 1500. The steps in
    // between may miss it, so updateSendCount sets it exactly at the end.
    cheerPointAfter = cheerPointBefore + sent;
    if (const Record* row = firstWith(cheerStageList, "STAGE", cheerStage)) cheerStagePointTo = intOf(*row, "POINT");
    // Finds the target stage from the idol's points including those just sent. The stage may lie
    // several above the present one; the effect then passes through them one at a time.
    const starpoints::Stage after = starpoints::stageOf(cheerStageList, cheerStagePointFrom + sent);
    if (after.found) {
        cheerPointToAddEnd = after.missing;
        cheerStageAfter = after.stage;
    }
    widgetpictures::burst(idolBase(), "particle/particle_cheer.plist", Vec2(16, 70), 2, 0.3f);
    // Set last, when all targets are ready, since this state is what lets updateSendCount begin.
    pageState = 2000;
}

// Makes one step of the send effect per call, chosen by pageState. The path is 2000, 2010 for
// counting, 2020 for each stage-up and back to 2010, then 2030, which visits 2040 and 2050 for
// changed places, and finally 2060 and 3000. States without a case, such as -1 and 3000, leave
// everything as it is.
void NodeGameLiveResultGain::updateSendCount() {
    auto countStep = [this] {
        // A step of 0 means that none has been chosen for this stage. It is set once and then
        // kept: a span of 900 with 300 missing gives (900 - 300) / 30 = 20. The lower limit of 1
        // is needed because the integer division yields 0 for small differences, and the count
        // would then never end.
        if (cheerPointStep == 0) cheerPointStep = std::max(1, (cheerStagePointTo - cheerPointToAdd) / 30);
        cheerPointToAdd -= cheerPointStep;
        cheerPointShown += cheerPointStep;
    };
    switch (pageState) {
        case 2000: pageState = 2010; break;
        case 2010:
            // The target lies in a higher stage, so the missing points run down to 0 and a
            // stage-up follows.
            if (cheerStage < cheerStageAfter) {
                Manager::playMeterSE("se_meter_up");
                if (cheerPointToAdd >= 1) {
                    countStep();
                    updatePointSendLabels();
                }
                // Tested after the step and not as its else branch, so the call that reaches the
                // end also finishes the stage. The last step can go below 0, which is why the
                // value is set to 0. Clearing the step makes the next stage choose its own.
                if (cheerPointToAdd <= 0) {
                    cheerPointToAdd = 0;
                    cheerPointStep = 0;
                    Manager::stopMeterSE();
                    stageUpFrames = 0;
                    pageState = 2020;
                }
            } else if (cheerStage == cheerStageAfter) {
                Manager::playMeterSE("se_meter_up");
                // In the target stage the count stops at the points that will still be missing.
                // From 300 down to 120 in steps of 20 takes nine calls.
                if (cheerPointToAdd > cheerPointToAddEnd) {
                    countStep();
                    updatePointSendLabels();
                }
                if (cheerPointToAdd <= cheerPointToAddEnd) {
                    // The last step may overshoot, so the missing points and the counter are set
                    // to their exact end values before the labels are drawn for the last time.
                    cheerPointToAdd = cheerPointToAddEnd;
                    cheerPointShown = cheerPointAfter;
                    cheerPointStep = 0;
                    Manager::stopMeterSE();
                    updatePointSendLabels();
                    pageState = 2030;
                }
            } else {
                // The present stage is above the target, so there is nothing to count; the meter
                // sound is stopped and the places are next.
                Manager::stopMeterSE();
                pageState = 2030;
            }
            break;
        case 2020:
            // The flash starts on the first frame alone; the following calls just count until
            // kStageUpFrames is reached.
            if (stageUpFrames == 0) showPointSendStageUpImage();
            if (++stageUpFrames < kStageUpFrames) break;
            // One stage per flash: going from stage 3 to 5 passes through this state twice, with
            // 2010 in between.
            ++cheerStage;
            ++cheerStageUps;
            // The last stage keeps the span of the stage before it.
            if (!cheerStageList.empty() && cheerStage != intOf(cheerStageList.back(), "STAGE")) {
                if (const Record* row = firstWith(cheerStageList, "STAGE", cheerStage))
                    cheerStagePointTo = intOf(*row, "POINT");
            }
            updatePointSendLabels();
            pageState = 2010;
            break;
        case 2030:
            // The hub for the places. Each of the two states takes over its new place and comes
            // back here, so a place already handled compares equal and the next one gets its turn.
            if (cheerUserRankAfter != cheerUserRank)
                pageState = 2040;
            else if (cheerTotalRankAfter != cheerTotalRank)
                pageState = 2050;
            else
                pageState = 2060;
            break;
        case 2040: {
            pageState = -1;
            // A smaller number is the better place, and getting a place at all after 0 counts too.
            // From 12 to 8 or from 0 to 40 flashes, while from 8 to 12 only the text changes.
            const bool better = cheerUserRankAfter < cheerUserRank || (cheerUserRankAfter >= 1 && cheerUserRank == 0);
            // Must be taken over before the state returns to 2030, which would otherwise find the
            // same difference again and never move on.
            cheerUserRank = cheerUserRankAfter;
            if (better) {
                // The state stays at -1 here, so these updates stand still during the flash until
                // the state is set anew.
                showUserRankupImage();
            } else {
                showPlaceText(kUserPlaceTag, cheerUserRank);
                pageState = 2030;
            }
            break;
        }
        case 2050: {
            pageState = -1;
            const bool better =
                cheerTotalRankAfter < cheerTotalRank || (cheerTotalRankAfter >= 1 && cheerTotalRank == 0);
            // Same order as for the player's place: the new value is stored first, so that 2030
            // sees no difference afterwards.
            cheerTotalRank = cheerTotalRankAfter;
            if (better) {
                showTotalRankupImage();
            } else {
                showPlaceText(kTotalPlaceTag, cheerTotalRank);
                pageState = 2030;
            }
            break;
        }
        case 2060:
            // Leaving 2060 at once makes sure that the closing step runs a single time.
            pageState = 3000;
            showPointSendEffectEnd();
            break;
        default: break;
    }
}

// Writes the current members into the tagged nodes of the panel. Every node is looked up afresh
// and skipped when it is absent, so a call without a panel does no harm.
void NodeGameLiveResultGain::updatePointSendLabels() {
    if (auto* stage = dynamic_cast<Label*>(panelNode(kStageNumberTag))) stage->setString(formatInt("%d", cheerStage));
    if (auto* bar = dynamic_cast<ui::Scale9Sprite*>(panelNode(kStageBarTag)))
        bar->setPreferredSize(Size(stageBarWidth(), 14));
    if (auto* missing = dynamic_cast<Label*>(panelNode(kStagePointsTag)))
        missing->setString(Manager::getCommaFormat(cheerPointToAdd));
    if (auto* points = dynamic_cast<Label*>(panelNode(kEventPointsTag)))
        points->setString(Manager::getCommaFormat(cheerPointShown) + "Pt.");
}

void NodeGameLiveResultGain::showPointSendStageUpImage() {
    Manager::playSE("se_rank_up", true);
    // The sound is played even when there is no label to flash.
    if (!cheerStageLabel) return;
    resultparts::flash(cheerStageLabel, cheerColor, idolBase(), cheerStageLabel->getPosition());
}

// The points have been given, so back and yes stay hidden and OK is the one way on.
void NodeGameLiveResultGain::showPointSendEffectEnd() { setPanelButtons(false, true); }
