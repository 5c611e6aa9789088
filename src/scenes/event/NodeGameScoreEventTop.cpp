/*
 * Drives one visit to the score event: picks the phase, loads the figures, builds two columns of
 * nodes and then reacts to buttons and a frame counter. Values come first, because the layout
 * reads the phase, the distances to the next reward and the login flag straight from the members.
 * Buttons that leave the panel go through a slide-out that names an event, and that name comes
 * back through eventFromView, which forwards it to the owner or opens the rule pages. The result
 * period also writes to the player's data, so a load there can file rewards.
 */
#include "scenes/event/NodeGameScoreEventTop.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "scenes/event/EventRules.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// Event story stages among the personal rewards.
constexpr int kItemTypeEventStory = 7;

}  // namespace

NodeGameScoreEventTop* NodeGameScoreEventTop::createWithParent(Base* owner) {
    return BaseNode::createFor<NodeGameScoreEventTop>(owner);
}

NodeGameScoreEventTop::~NodeGameScoreEventTop() = default;

bool NodeGameScoreEventTop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameScoreEventTop");
    return true;
}

// Without scheduleUpdate the engine would not call update(), and the personal board would never
// turn.
void NodeGameScoreEventTop::onEnter() {
    BaseNode::onEnter();
    scheduleUpdate();
}

// The order matters: getSize comes before setUpUi, which positions by visibleSize, and initValues
// before it too, since the widgets are chosen from phase and figures. toShowResult is sent last,
// so the owner hears of it when the panel is already built.
void NodeGameScoreEventTop::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    if (toShowResult) sendToOwner("toShowResult");
}

// Passes a null sender, so the owner can rely only on the event name. Without an owner the event
// is dropped silently.
void NodeGameScoreEventTop::sendToOwner(const char* event) {
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

// ==================================================================================== values

void NodeGameScoreEventTop::initValues() {
    DataUser* user = DataUser::getInstance();
    // Set before the first early return, so that setUpUi, which still runs after a return, finds a
    // phase that gives an inert go button.
    phase = eventrules::kOutsidePeriod;
    if (user->liveEventDetailId == 0) {
        Manager::gotoScene(0);
        return;
    }
    boardCountdown = 0;
    boardPageIndex = 0;
    boardPages.clear();
    DataMaster* master = DataMaster::getInstance();
    // Two ids are in play: liveEventId finds the schedule row that phaseOf reads, while
    // liveEventDetailId finds the score event's own row, rewards, history and pictures.
    eventRow = master->getEvent(user->liveEventId);
    scoreEventRow = eventMasterRow();
    const int now = userrows::nowSeconds();
    phase = eventrules::phaseOf(eventRow, now);
    if (phase == eventrules::kOutsidePeriod) {
        Manager::gotoScene(0);
        return;
    }

    // Rows and summary must both be loaded before the two calls below, which compare each row's
    // POINT with totalEventPoint.
    personalRewardRows = personalRewards();
    readSummary();
    setNextRewardData();
    setNextStoryData();
    const Record item = user->userScoreEventItem_get(intOf(scoreEventRow, "SCORE_EVENT_ITEM_ID"));
    eventItemCount = item.empty() ? 0 : intOf(item, "ITEM_NUM");
    // Both flags are cleared before the phase branches, which are what may raise them; clearing
    // them later would lose the login pop-up or the result event.
    showLoginBonus = false;
    toShowResult = false;

    if (phase == eventrules::kPlayPeriod) {
        loginCheckResult = loginCheck();
        // Only raises a flag here. The pop-up itself waits for setUpUi, when the panel has been
        // laid out.
        if (records::cell(loginCheckResult, "is_new").asBool()) showLoginBonus = true;
        // A day not stored gives nothing now and is counted at a later visit.
        const auto stored = loginCheckResult.find("is_stored");
        // A result without an is_stored entry counts as stored; only an explicit false brings up
        // the notice.
        if (stored != loginCheckResult.end() && !stored->second.asBool() && ownerBase) ownerBase->showSaveFailedPopup();
    } else if (phase == eventrules::kResultPeriod) {
        deliverFinalRewards();
    }
}

// Takes the first row above the player's total, which is the nearest one as long as the rows come
// in ascending POINT order. With a total of 1200 and rows at 500, 1000 and 1500 the third row is
// kept and nextRewardPoint is 300. A row equal to the total counts as reached. When no row is
// left, nextRewardPoint stays 0, and that 0 is the signal other methods test before using
// nextRewardRow.
void NodeGameScoreEventTop::setNextRewardData() {
    nextRewardPoint = 0;
    for (const Record& row : personalRewardRows) {
        if (intOf(row, "POINT") > totalEventPoint) {
            nextRewardRow = row;
            nextRewardPoint = intOf(row, "POINT") - totalEventPoint;
            return;
        }
    }
}

// Same search as setNextRewardData, limited to story rows and keeping only the distance. 0 means
// that no story stage lies ahead, which setUpUi shows as "---".
void NodeGameScoreEventTop::setNextStoryData() {
    nextStoryPoint = 0;
    for (const Record& row : personalRewardRows) {
        if (intOf(row, "ITEM_TYPE") == kItemTypeEventStory && intOf(row, "POINT") > totalEventPoint) {
            nextStoryPoint = intOf(row, "POINT") - totalEventPoint;
            return;
        }
    }
}

Record NodeGameScoreEventTop::eventMasterRow() {
    return DataMaster::getInstance()->getScoreEvent(DataUser::getInstance()->liveEventDetailId);
}

RecordList NodeGameScoreEventTop::personalRewards() {
    return DataMaster::getInstance()->getScoreEventRewardPersonal(DataUser::getInstance()->liveEventDetailId);
}

void NodeGameScoreEventTop::readSummary() {
    const Record summary = DataServer::getInstance()->getScoreEventSummaryData();
    totalEventPoint = intOf(summary, "totaleventpoint");
    highScore = intOf(summary, "highscore");
    totalUserEventPoint = intOf(summary, "totalusereventpoint");
    pointRanking = intOf(summary, "pointranking");
    highScoreRanking = intOf(summary, "highscoreranking");
}

Record NodeGameScoreEventTop::loginCheck() {
    return DataUser::getInstance()->scoreEventLoginCheck(DataUser::getInstance()->liveEventDetailId);
}

// The file name is joined into a path that still holds %d, and the event id goes along as its
// argument. A percent sign in the file name would therefore be taken as part of the format.
std::string NodeGameScoreEventTop::eventPicture(const char* file) const {
    return eventparts::serverPicture((std::string("image/event/score/%d/") + file).c_str(),
                                     DataUser::getInstance()->liveEventDetailId);
}

// The picture suffix is not the page number: page 0 uses picture 2, page 1 uses picture 1, and any
// negative page gives the frame behind both.
std::string NodeGameScoreEventTop::boardPicture(int page) const {
    return page < 0 ? "image/event/frame_top_personal_0.png"
                    : page == 0 ? "image/event/frame_top_personal_2.png" : "image/event/frame_top_personal_1.png";
}

std::vector<int> NodeGameScoreEventTop::boardRanks() const { return {pointRanking, highScoreRanking}; }

void NodeGameScoreEventTop::addStandings(Node* layer, float y) {
    const bool tally = phase == eventrules::kTallyPeriod;
    // The second frame starts at nine digits: 99999999 still uses the first, 100000000 the second.
    // The choice follows the figure even in the tally period, when the text hides it.
    Sprite* total = widgetpictures::pictureOrEmpty(totalUserEventPoint >= 100000000 ? "image/event/frame_top_all_2.png"
                                                                                     : "image/event/frame_top_all_1.png");
    total->setPosition(kLeftX, y);
    layer->addChild(total, 1);
    // Being in leftNodes is what makes the frame move with the left column; a node only added to
    // the layer would not be part of that list.
    leftNodes.push_back(total);
    eventparts::numberLine(total, tally ? "集計中" : Manager::getCommaFormat(totalUserEventPoint), tally ? "" : "Pt");
}

// Files kinds 0 (all-players total), 1 (point rank) and 2 (high-score rank) in turn. A figure
// below 1 is skipped and does not count as a failure, so an unranked player can still complete.
// After a refusal the later kinds are not tried and history is left untouched, since its fields
// are set only once every kind has passed.
bool NodeGameScoreEventTop::fileFinalRewards(Record& history) {
    DataUser* user = DataUser::getInstance();
    const int eventId = user->liveEventDetailId;
    bool kept = true;
    if (totalUserEventPoint >= 1) kept = user->addScoreEventReward(eventId, 0, totalUserEventPoint);
    if (kept && pointRanking >= 1) kept = user->addScoreEventReward(eventId, 1, pointRanking);
    if (kept && highScoreRanking >= 1) kept = user->addScoreEventReward(eventId, 2, highScoreRanking);
    if (!kept) return false;
    history["FINAL_TOTAL_EVENT_POINT_RANK"] = pointRanking;
    history["FINAL_HIGH_SCORE_RANK"] = highScoreRanking;
    history["FINAL_TOTAL_USER_EVENT_POINT"] = totalUserEventPoint;
    return true;
}

Record NodeGameScoreEventTop::readHistory() {
    return DataUser::getInstance()->userScoreEventHistory_get(DataUser::getInstance()->liveEventDetailId);
}

void NodeGameScoreEventTop::writeHistory(const Record& history) {
    DataUser::getInstance()->userScoreEventHistory_update(history);
}

// Answers true for every history here, so each delivery that was stored is followed by the result
// event; an override can be more selective.
bool NodeGameScoreEventTop::resultToShow(const Record&) const { return true; }

void NodeGameScoreEventTop::deliverFinalRewards() {
    Record history = readHistory();
    // A player without points gets no share of the all-players total or of the ranks either.
    // toShowResult stays false on this path, so no result is announced.
    if (totalEventPoint < 1) {
        // Nothing to deliver, only the mark; one that is not stored is written at the next visit.
        userdb::Batch batch;
        history["PRESENT_STATUS"] = 1;
        history["SYSTEM_ACCESS_TIME"] = userrows::nowSeconds();
        writeHistory(history);
        if (ownerBase)
            ownerBase->commitOrShowSaveFailed(batch, "point event delivery mark");
        else
            batch.commit();
        return;
    }
    // Guards against paying twice: the status is written in the same batch as the presents, so a
    // non-zero value means that they were stored with it.
    if (intOf(history, "PRESENT_STATUS") != 0) return;  // delivered on an earlier visit

    userdb::Batch batch;  // the presents of every kind with the history that marks them delivered
    const bool kept = fileFinalRewards(history);
    if (kept) {
        // These fields are common to every event kind; the ranks and the all-players total were
        // already put into history by fileFinalRewards.
        history["PRESENT_STATUS"] = 1;
        history["SYSTEM_ACCESS_TIME"] = userrows::nowSeconds();
        history["FINAL_TOTAL_EVENT_POINT"] = totalEventPoint;
        history["FINAL_HIGH_SCORE"] = highScore;
        writeHistory(history);
    }
    // The batch is all or nothing: a kind that was not kept leaves every kind unfiled and the delivery
    // open (the next visit files them all), and says so.
    if (!ownerBase) return;
    if (!ownerBase->commitOrShowSaveFailed(batch, "point event final rewards")) return;
    if (kept) {
        // Reached only after the commit succeeded and every kind was kept, so the result is not
        // announced for rewards that were not stored.
        toShowResult = resultToShow(history);
    } else {
        ownerBase->showSaveFailedPopup();
    }
}

// ==================================================================================== screen

void NodeGameScoreEventTop::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const bool tally = phase == eventrules::kTallyPeriod;

    auto* layer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(layer, 0);
    contentLayer = layer;

    addStandings(layer, h - 215);

    // The personal board: page 0 the ranks, page 1 the points.
    Sprite* board = widgetpictures::pictureOrEmpty(boardPicture(-1));
    board->setPosition(kLeftX, h - 365);
    layer->addChild(board, 1);
    leftNodes.push_back(board);
    const Size boardSize = board->getContentSize();
    // Pages join boardPages in call order, and changePersonalBoard uses that order as the page
    // index, so the ranks must be added before the points.
    auto addPage = [&](const std::string& picture) {
        Layer* page = Layer::create();
        page->setContentSize(boardSize);
        // Lets the fades of changePersonalBoard reach the face and the labels; otherwise setting
        // the page's opacity would leave its children fully visible.
        page->setCascadeOpacityEnabled(true);
        Sprite* face = widgetpictures::pictureOrEmpty(picture);
        face->setPosition(boardSize.width / 2, boardSize.height / 2);
        page->addChild(face, 0);
        board->addChild(page, 1);
        boardPages.push_back(page);
        return page;
    };
    Layer* ranks = addPage(boardPicture(0));
    // The tally text wins over any rank. Outside the tally, 0 means no rank and gives "---", while
    // 1234 becomes the separated figure followed by "位".
    auto rankText = [tally](int rank) {
        if (tally) return std::string("集計中");
        return rank == 0 ? std::string("---") : Manager::getCommaFormat(rank) + "位";
    };
    const std::vector<int> shownRanks = boardRanks();
    const float rankPitch = 44;
    // Centres the block of ranks 8 points below the middle of the board. Two ranks land at +14 and
    // -30 from the middle, the same heights as the two lines of the points page; a single rank
    // would land at -8.
    const float firstRankY = boardSize.height / 2 + rankPitch * static_cast<float>(shownRanks.size() - 1) / 2 - 8;
    for (size_t i = 0; i < shownRanks.size(); ++i)
        eventparts::centredLabel(ranks, rankText(shownRanks[i]),
                                 Vec2(boardSize.width / 2 + 60, firstRankY - rankPitch * static_cast<float>(i)),
                                 "rank" + std::to_string(i));
    Layer* points = addPage(boardPicture(1));
    // The confirm button exists only while a reward lies ahead, as its pop-up has no row to show
    // otherwise.
    if (nextRewardPoint != 0) {
        Menu* confirm = widgetpictures::buttonMenu("image/event/btn_confirm.png", [this](Ref* s) { onNextReward(s); }, 0);
        confirm->setPosition(boardSize.width - 50, boardSize.height / 2 - 30);
        points->addChild(confirm, 2);
    }
    eventparts::numberLine(points, Manager::getCommaFormat(totalEventPoint), "Pt",
                           Vec2(boardSize.width / 2 + 40, boardSize.height / 2 + 14));
    if (nextRewardPoint >= 1) {
        eventparts::numberLine(points, Manager::getCommaFormat(nextRewardPoint), "Pt",
                               Vec2(boardSize.width / 2 + 40, boardSize.height / 2 - 30));
    } else {
        // Shown when every threshold is reached, and also when the values were never loaded,
        // because both leave nextRewardPoint at 0.
        eventparts::centredLabel(points, "Max", Vec2(boardSize.width / 2 + 40, boardSize.height / 2 - 30), "next_reward");
    }

    // The event story.
    const int story = intOf(scoreEventRow, "STORY");
    // An event whose STORY is below 1 gets no story frame at all, and the position stays empty.
    if (story >= 1) {
        Sprite* frame = widgetpictures::pictureOrEmpty("image/event/frame_eventstory.png");
        frame->setPosition(kLeftX, h - 110);
        layer->addChild(frame, 1);
        leftNodes.push_back(frame);
        const Size size = frame->getContentSize();
        Menu* button = widgetpictures::buttonMenu(eventPicture("sell_eventstory.png"),
                                               [this](Ref* s) { onEventStory(s); }, 0);
        button->setName("onEventStory");
        button->setPosition(size.width / 4, size.height / 2);
        frame->addChild(button, 1);
        if (nextStoryPoint == 0) {
            eventparts::centredLabel(frame, "---", Vec2(size.width * 0.7f, size.height / 2), "next_story", 300);
        } else {
            eventparts::numberLine(frame, Manager::getCommaFormat(nextStoryPoint), "Pt",
                                   Vec2(size.width * 0.7f, size.height / 2));
        }
        // Looks for the first status row of this story with STATUS 1 and stops there, so at most
        // one mark is added.
        for (const Record& status : DataUser::getInstance()->userEventStoryStatus_get()) {
            if (intOf(status, "EVENT_ID") != story || intOf(status, "STATUS") != 1) continue;
            Sprite* mark = widgetpictures::pictureOrEmpty("image/event/icon_new.png");
            mark->setName("icon_new");
            MenuItem* item = widgetpictures::buttonOf(button, 0);
            const Size buttonSize = item ? item->getContentSize() : Size();
            // The mark is a child of the menu, whose origin is the button's centre, so minus half
            // the width and plus half the height is the button's upper left corner. If the button
            // is not found, the size is zero and the mark sits on the centre.
            mark->setPosition(-buttonSize.width / 2, buttonSize.height / 2);
            button->addChild(mark, 2);
            // One pulse takes two seconds, one to fade in and one to fade out, and repeats for as
            // long as the mark exists.
            mark->runAction(RepeatForever::create(Sequence::create(FadeIn::create(1.0f), FadeOut::create(1.0f))));
            break;
        }
    }

    // The row of three buttons.
    if (phase == eventrules::kTallyPeriod) {
        Sprite* inert = widgetpictures::pictureOrEmpty("image/event/btn_ranking_no.png");
        inert->setName("btn_ranking_no");
        inert->setPosition(kLeftX - 170, kButtonRowY);
        layer->addChild(inert, 1);
        leftNodes.push_back(inert);
    } else {
        Menu* ranking = widgetpictures::buttonMenu("image/event/btn_ranking.png", [this](Ref* s) { onRanking(s); }, 0);
        ranking->setPosition(kLeftX - 170, kButtonRowY);
        layer->addChild(ranking, 1);
        leftNodes.push_back(ranking);
    }
    Menu* rewards = widgetpictures::buttonMenu("image/event/btn_reward.png", [this](Ref* s) { onRewardList(s); }, 0);
    rewards->setPosition(kLeftX, kButtonRowY);
    layer->addChild(rewards, 1);
    leftNodes.push_back(rewards);
    Menu* rule = widgetpictures::buttonMenu("image/event/btn_rule.png", [this](Ref* s) { onRule(s); }, 0);
    rule->setPosition(kLeftX + 170, kButtonRowY);
    layer->addChild(rule, 1);
    leftNodes.push_back(rule);

    // The event item.
    Sprite* itemFrame = widgetpictures::pictureOrEmpty("image/event/frame_top_subitem2.png");
    itemFrame->setPosition(kRightX, kButtonRowY + 120);
    layer->addChild(itemFrame, 1);
    rightNodes.push_back(itemFrame);
    const Size itemSize = itemFrame->getContentSize();
    Sprite* itemIcon = widgetpictures::pictureOrEmpty(
        eventPicture("icon_score_event_item_small.png"));
    itemIcon->setPosition(itemSize.width / 4, itemSize.height / 2);
    itemFrame->addChild(itemIcon, 1);
    eventparts::numberLine(itemFrame, Manager::getCommaFormat(eventItemCount), "個",
                           Vec2(itemSize.width * 0.65f, itemSize.height / 2));

    // The go button.
    if (phase == eventrules::kPlayPeriod || phase == eventrules::kResultPeriod) {
        const bool play = phase == eventrules::kPlayPeriod;
        // Play and result period share this button but not its picture, name or target: play leads
        // to the event music, result to scene 200. The handler captures play by value because it
        // runs long after this method has returned.
        Menu* go = widgetpictures::buttonMenu(
            eventPicture(play ? "btn_go_event1.png" : "btn_go_event3.png"),
            [this, play](Ref* s) {
                // Returns at once because onEventMusic plays the sound and the button effect
                // itself; falling through would play them twice.
                if (play) return onEventMusic(s);
                Manager::playSE("se_btn_positive", true);
                btnEffect(dynamic_cast<Node*>(s));
                Manager::gotoScene(200);
            },
            0);
        go->setName(play ? "onEventMusic" : "onPresentBox");
        go->setPosition(kRightX, kButtonRowY);
        layer->addChild(go, 1);
        rightNodes.push_back(go);
    } else {
        Sprite* inert = widgetpictures::pictureOrEmpty(eventPicture("btn_go_event2.png"));
        inert->setName("btn_go_event2");
        inert->setPosition(kRightX, kButtonRowY);
        layer->addChild(inert, 1);
        rightNodes.push_back(inert);
    }

    if (showLoginBonus) {
        // Cleared before the call, so the bonus pop-up opens once for each check that raised the
        // flag.
        showLoginBonus = false;
        onShowLoginBonus();
    }
    // Both calls come last, since the columns are moved through leftNodes and rightNodes and every
    // node must be in its list by then. Nodes are first put outside, then slid in.
    setOutPosition();
    showNodes("onEndShowNodes");
}

// Counts updates rather than seconds, so dt is unused. The counter starts at 0, which makes the
// first update turn the board at once from page 0 to page 1 and hide page 0, both pages having
// been built visible. After that, the update that brings the counter from 1 to 0 turns the page
// and sets it back to 182.
void NodeGameScoreEventTop::update(float) {
    if (boardCountdown >= 1) {
        --boardCountdown;
        if (boardCountdown != 0) return;
    }
    changePersonalBoard();
    boardCountdown = kBoardTurnFrames;
}

void NodeGameScoreEventTop::changePersonalBoard() {
    // With fewer than two pages there is nothing to turn to; this also covers the time before
    // setUpUi has filled the list and keeps the modulo below from dividing by zero.
    if (boardPages.size() < 2) return;
    boardPageIndex = (boardPageIndex + 1) % static_cast<int>(boardPages.size());
    for (size_t i = 0; i < boardPages.size(); ++i) {
        Node* page = boardPages[i];
        // Stops a fade still running from the previous turn. Its closing callback could otherwise
        // hide the page that is now meant to be shown.
        page->stopAllActions();
        if (static_cast<int>(i) == boardPageIndex) {
            page->setVisible(true);
            page->setOpacity(0);
            // The delay equals the fade-out time of the outgoing page, so one page is gone before
            // the next appears.
            page->runAction(Sequence::create(DelayTime::create(0.1f), FadeIn::create(0.1f)));
        } else {
            page->runAction(Sequence::create(FadeOut::create(0.1f), CallFunc::create([page] { page->setVisible(false); })));
        }
    }
}

// ==================================================================================== pop-ups

void NodeGameScoreEventTop::popupWith(const std::string& framePicture, Node*& frameOut, Layer*& innerOut) {
    innerOut = widgetpictures::addPopupLayer(this, 170, kPopupTag);
    Sprite* frame = widgetpictures::pictureOrEmpty(framePicture);
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    innerOut->addChild(frame, 1);
    frameOut = frame;
    Menu* ok = widgetpictures::buttonMenu("image/system/btn_ok.png", [this](Ref*) {
        Manager::playSE("se_btn_negative", true);
        // Finds the pop-up by its tag instead of a captured pointer. It is the last statement
        // because removing the layer also takes the pressed button with it.
        removeChildByTag(kPopupTag);
    }, kPopupOkTag);
    ok->setPosition(visibleSize.width / 2, 140);
    innerOut->addChild(ok, 2);
    widgetpictures::popIn(innerOut);
}

void NodeGameScoreEventTop::onNextReward(Ref* sender) {
    // nextRewardRow holds a usable row only when nextRewardPoint is not 0.
    if (nextRewardPoint == 0) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    Node* frame = nullptr;
    Layer* inner = nullptr;
    popupWith("image/event/pop_up_next.png", frame, inner);
    const Size size = frame->getContentSize();
    const int missing = intOf(nextRewardRow, "POINT") - totalEventPoint;
    // Kept without separators, so that its length equals the digit count that the colour rule
    // below depends on.
    const std::string number = std::to_string(missing);
    const int n = static_cast<int>(number.size());
    // "あと" and " Pt" in grey, the blank and the number (letters 2 to n + 2) in pink.
    widgetpictures::twoColour(
        frame, [&size] { return widgetpictures::label(false, 19, TextHAlignment::CENTER, Size(size.width, 30), "363636", ""); },
        "あと " + number + " Pt", "d6006b", [n](int i) { return i >= 2 && i <= n + 2; }, Vec2(0, 171), 2);
    Sprite* icon = DataMaster::getInstance()->getIconSprite(intOf(nextRewardRow, "ITEM_TYPE"),
                                                            intOf(nextRewardRow, "ITEM_ID"), 80,
                                                            textOf(nextRewardRow, "IMG"));
    // A reward without an icon still gets its pop-up, with the texts alone.
    if (icon) {
        icon->setPosition(size.width / 2, 104);
        frame->addChild(icon, 2);
    }
    Label* title = widgetpictures::label(false, 19, TextHAlignment::CENTER, Size(size.width, 30), "363636",
                                      textOf(nextRewardRow, "TITLE"));
    title->setPosition(0, 24);
    frame->addChild(title, 2);
}

// Opened by setUpUi and not by a button, hence no sender and no button effect. It reads the item
// from loginCheckResult, so loginCheck must have run first.
void NodeGameScoreEventTop::onShowLoginBonus() {
    Manager::playSE("se_btn_positive", true);
    Node* frame = nullptr;
    Layer* inner = nullptr;
    popupWith("image/event/popup_event_login.png", frame, inner);
    const Size size = frame->getContentSize();
    Label* line = widgetpictures::label(false, 19, TextHAlignment::CENTER, Size(size.width, 30), "363636",
                                     "本日のログインボーナスです!");
    line->setPosition(0, 171);
    frame->addChild(line, 2);
    Sprite* icon = DataMaster::getInstance()->getIconSprite(intOf(loginCheckResult, "JOIN_ITEM_TYPE"),
                                                            intOf(loginCheckResult, "JOIN_ITEM_ID"), 80, "");
    if (icon) {
        icon->setPosition(size.width / 2, 104);
        frame->addChild(icon, 2);
    }
    Label* title = widgetpictures::label(false, 19, TextHAlignment::CENTER, Size(size.width, 30), "363636",
                                      textOf(loginCheckResult, "JOIN_ITEM_TITLE"));
    title->setPosition(0, 24);
    frame->addChild(title, 2);
}

// ==================================================================================== buttons

void NodeGameScoreEventTop::onEventStory(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    DataUser* user = DataUser::getInstance();
    // The jump parameters travel through DataUser and have to be set before gotoScene, as the
    // target scene is given nothing else here.
    user->sceneJumpParam = intOf(scoreEventRow, "STORY");
    user->sceneJumpParam2 = 1;
    Manager::gotoScene(44);
}

void NodeGameScoreEventTop::onEventMusic(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // Set before the scene change for the same reason as the story's jump parameters.
    DataUser::getInstance()->liveType = 2;
    Manager::gotoScene(10);
}

// Does not tell the owner directly: the name given here returns to eventFromView, which forwards
// it.
void NodeGameScoreEventTop::onRanking(Ref* sender) { eventparts::slideOutFor(this, sender, "onRankingList"); }

void NodeGameScoreEventTop::onRewardList(Ref* sender) { eventparts::slideOutFor(this, sender, "onRewardList"); }

void NodeGameScoreEventTop::onRule(Ref* sender) { eventparts::slideOutFor(this, sender, "onRule"); }

// The two list events are passed on to the owner under the same name, while the rule events are
// handled on this panel. The names must match those given to slideOutFor exactly; any other event
// is ignored without notice.
void NodeGameScoreEventTop::eventFromView(const std::string& event, Ref*) {
    if (event == "onRankingList") {
        sendToOwner("onRankingList");
    } else if (event == "onRewardList") {
        sendToOwner("onRewardList");
    } else if (event == "onRule") {
        eventparts::openRulePages(this, intOf(scoreEventRow, "RULE_ID"));
    } else if (event == "onRuleEnd") {
        eventparts::endRulePages(this);
    }
}
