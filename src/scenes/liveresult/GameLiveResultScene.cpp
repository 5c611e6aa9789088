/*
 * Runs the result screens after a live as a chain of page nodes and passes named events between
 * the pages, their popups and the server's answers. On entry it starts the music, the movie and
 * the score page; from then on eventFromView gets an event name and swaps pages, talks to the
 * server or hands the name to the gains page. The chain leads from the score through missions,
 * gains and an event page to the love page, and gotoTop leaves the scene. Giving star points is a
 * round trip of summary request, picker, choice, send and effect, with the chosen ids kept in
 * DataUser.
 */
#include "scenes/liveresult/GameLiveResultScene.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "scenes/liveresult/NodeGameLiveResultExchangeEvent.h"
#include "scenes/liveresult/NodeGameLiveResultGain.h"
#include "scenes/liveresult/NodeGameLiveResultLove.h"
#include "scenes/liveresult/NodeGameLiveResultMission.h"
#include "scenes/liveresult/NodeGameLiveResultScore.h"
#include "scenes/liveresult/NodeGameLiveResultScoreEvent.h"
#include "scenes/liveresult/NodeGameLiveResultTeamScoreEvent.h"
#include "scenes/liveresult/StarPoints.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "widgets/NodeCommonMovieAnim.h"
#include "framework/EntryScope.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// A comma is added only when there is text already, so the parts a, b and c become a,b,c and an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += ",";
        text += part;
    }
    return text;
}

}  // namespace

Scene* GameLiveResultScene::createScene() { return SceneRegistry::wrap(GameLiveResultScene::create()); }

GameLiveResultScene* GameLiveResultScene::create() { return createWithInit<GameLiveResultScene>(); }

GameLiveResultScene::GameLiveResultScene() {
    setName("GameLiveResultScene");
    // Clears the director's cached data before the pages of this scene load their own pictures.
    Director::getInstance()->purgeCachedData();
}

GameLiveResultScene::~GameLiveResultScene() {
    // The dispatcher must not keep listeners whose target is gone, or a later event would reach a
    // destroyed scene.
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

void GameLiveResultScene::onEnter() {
    EntryScope entry;  // the entry's reads on one connection, its pictures looked up once
    Base::onEnter();
    initValues();
    setUpUi();
    // Updates start last, because update reads the track id and the flag that initValues sets.
    scheduleUpdate();
}

void GameLiveResultScene::initValues() {
    musicSwitched = false;
    // The id is kept so that update can ask how this one track is doing.
    firstTrackId = Manager::playBGM("bgm_after_live1", false, false);
}

void GameLiveResultScene::setUpUi() {
    movie = NodeCommonMovieAnim::createWithParent(this, {{"MOVIE_TYPE", 3}});
    if (movie) addChild(movie);
    scorePage = makePage<NodeGameLiveResultScore>();
}

// Waits for the first track and then starts the second. States 0 and 1 mean to keep waiting; any
// other state switches, and the flag is set so that this happens once per entry.
void GameLiveResultScene::update(float) {
    if (musicSwitched) return;
    const int state = Manager::getBgmState(firstTrackId);
    if (state == 0 || state == 1) return;
    musicSwitched = true;
    Manager::playBGM("bgm_after_live2", false, true);
}

// Creates a page, puts it at the origin and adds it to the scene, whose node tree then holds it;
// the pointer returned is for access only. If creation fails the caller's member becomes null,
// which toGainPage and dropPage accept.
template <class Page>
Page* GameLiveResultScene::makePage() {
    Page* page = Page::createWithParent(this);
    if (!page) return nullptr;
    page->setAnchorPoint(Vec2::ZERO);
    page->setPosition(Vec2::ZERO);
    addChild(page, kPageZOrder);
    return page;
}

// Takes the member by reference and clears it before the node is removed, so that code running
// during the removal already finds no page. A null page is accepted, so callers need not know
// which pages exist.
template <class Page>
void GameLiveResultScene::dropPage(Page*& page) {
    if (!page) return;
    Page* gone = page;
    page = nullptr;
    gone->removeFromParent();
}

void GameLiveResultScene::toGainPage(const std::string& event) {
    if (gainPage) gainPage->eventFromView(event, nullptr);
}

// The central switch for events from pages, popups and server answers. Some names trigger work
// here, others are passed on to the gains page, and a name not listed has no effect.
void GameLiveResultScene::eventFromView(const std::string& event, Ref*) {
    DataUser* user = DataUser::getInstance();
    if (event == "gotoResultMission") {
        gotoResultMission();
    } else if (event == "gotoResultGain") {
        gotoResultGain();
    } else if (event == "onCloseCharaDetailPopup") {
        toGainPage(event);
    } else if (event == "gotoResultScoreEvent" || event == "gotoResultExchangeEvent" ||
               event == "gotoResultTeamScoreEvent") {
        gotoResultEvent(event);
    } else if (event == "gotoResultLove") {
        gotoResultLove();
    } else if (event == "gotoTop") {
        gotoTop();
    } else if (event == "onPostFriendRequestComplete") {
        onPostFriendRequestComplete();
    } else if (event == "onLiveResultCheersSend") {
        sendCheers();
    } else if (event == "onGetCheersEventSendComplete") {
        onCheersSent();
    } else if (event == "onGetCheersEventSendComplete4tutorial") {
        if (!user->isTutorialEnd) toGainPage("onTutorialNext");
    } else if (event == "onGetCheersEventSendFinish") {
        // After the tutorial the gains page closes the idol's panel; during it the same event
        // advances the tutorial.
        toGainPage(user->isTutorialEnd ? "onCloseCheerGirlPopup" : "onTutorialNext");
    } else if (event == "onGetCheersEventSendIsOver") {
        toGainPage("showSelectIdol");
    } else if (event == "setUpList4girl") {
        requestCheerSummary();
    } else if (event == "onGetCheersEventSummaryComplete") {
        openPicker();
    } else if (event == "closeGirlSearchPopup4List") {
        closePicker();
    } else if (event == "showSelectIdol" || event == "resetStatus") {
        toGainPage(event);
    } else if (event == "onCloseCheerGirlPopup") {
        // The button of the page's "終了" and "振り分け済みです" notices: back to the idol list.
        toGainPage(event);
    }
}

// ================================================================================== page chain

void GameLiveResultScene::gotoResultMission() {
    DataUser* user = DataUser::getInstance();
    // The mission page is skipped when there are no rewards to show, but the tutorial includes it
    // in either case.
    if (user->isTutorialEnd && user->liveGainMissionRewards.empty()) {
        dropPage(scorePage);
        gainPage = makePage<NodeGameLiveResultGain>();
        return;
    }
    // The score page is left in place beneath the mission page; gotoResultGain removes both.
    missionPage = makePage<NodeGameLiveResultMission>();
}

void GameLiveResultScene::gotoResultGain() {
    dropPage(missionPage);
    dropPage(scorePage);
    gainPage = makePage<NodeGameLiveResultGain>();
}

// Follows the gains page with one of three event pages. eventFromView passes no other names, so
// the last branch stands for the team score event.
void GameLiveResultScene::gotoResultEvent(const std::string& event) {
    dropPage(gainPage);
    if (event == "gotoResultScoreEvent")
        scoreEventPage = makePage<NodeGameLiveResultScoreEvent>();
    else if (event == "gotoResultExchangeEvent")
        exchangeEventPage = makePage<NodeGameLiveResultExchangeEvent>();
    else
        teamScoreEventPage = makePage<NodeGameLiveResultTeamScoreEvent>();
}

void GameLiveResultScene::gotoResultLove() {
    // The picker has a layer of its own on the scene and would not disappear with the gains page.
    removeChildByTag(kPickerLayerTag);
    dropPage(gainPage);
    dropPage(scoreEventPage);
    dropPage(exchangeEventPage);
    dropPage(teamScoreEventPage);
    lovePage = makePage<NodeGameLiveResultLove>();
}

// Ends the result and picks the next scene: the tutorial's next step, the co-op event or the usual
// way back.
void GameLiveResultScene::gotoTop() {
    dropPage(lovePage);
    DataUser* user = DataUser::getInstance();
    // Ends the tutorial's fifth step: the event endTutorial_5 is reported, and the user data moves
    // to step 6 with sub-step 0 before the scene changes.
    if (!user->isTutorialEnd && user->tutorialStep == 5) {
        char step[32];
        std::snprintf(step, sizeof step, "endTutorial_%d", 5);
        NativeLauncher::nativeLaunch("onTrackEvent", "tutorial", step, "", 0, 0, 0);
        user->tutorialStep = 6;
        user->tutorialSubStep = 0;
        Manager::gotoScene(3, 0);
        return;
    }
    if (user->coopEventSentStatus == 1 || user->coopEventSentStatus == 2) {
        // The event's type and ids are stored before the change to scene 4000. The detail id comes
        // from the co-op event, and the event's own id is looked up in the master data with it.
        user->liveEventType = 4;
        user->liveEventDetailId = user->coopEventId;
        user->liveEventId = intOf(DataMaster::getInstance()->getEvent(4, user->coopEventId), "ID");
        user->coopEventRoomId = 0;
        Manager::gotoScene(4000, 0);
        return;
    }
    Manager::gotoScene(10, 0);
}

void GameLiveResultScene::onPostFriendRequestComplete() {
    if (!lovePage) return;
    // A hidden love page is not told that the request ended, but the notice below appears either
    // way.
    if (lovePage->isVisible()) lovePage->eventFromView("endRequest", nullptr);
    showPopup({{"type", 0},
               {"title", "フレンド申請"},
               {"message", "フレンド申請が完了しました"},
               {"positiveBtnTitle", "OK"},
               {"positiveSelector", ""}});
}

// ================================================================================== star points

void GameLiveResultScene::sendCheers() {
    DataUser* user = DataUser::getInstance();
    // The tutorial sends nothing to the server. Raising the completion event directly takes it
    // through the same onCheersSent as a real answer.
    if (!user->isTutorialEnd) {
        eventFromView("onGetCheersEventSendComplete", nullptr);
        return;
    }
    // The score is worked out from the points and the team at the moment of sending, so this must
    // happen before onCheersSent sets the points to 0.
    const int bonus = starpoints::teamBonus(user->cheerSendGirlId);
    DataServer::getInstance()->getCheersEventSend({{"EVENT_ID", user->cheerSendEventId},
                                                   {"GROUP_ID", user->cheerSendGroupId},
                                                   {"GIRL_ID", user->cheerSendGirlId},
                                                   {"SCORE", starpoints::sendScore(user->liveStarPoint, bonus)},
                                                   {"CURRENT_TOTAL_POINT", user->cheerSendCurrentTotalPoint}});
}

void GameLiveResultScene::onCheersSent() {
    DataUser* user = DataUser::getInstance();
    // The points are spent now. The gains page checks this value before each choice and send, so a
    // further attempt ends in its notice.
    user->liveStarPoint = 0;
    if (user->isTutorialEnd) {
        // The effect brings up the OK button itself when it is over, so no popup is needed here.
        if (gainPage) gainPage->showPointSendEffect();
        return;
    }
    showPopup({{"type", 1},
               {"title", "振り分けました！"},
               {"message", "スターPt.を振り分けて、メンバーのスターステージをUP!\n"
                           "LIVEをプレイして、もっとスターPt.をゲットしよう！"},
               {"notice", "※スターPt.の集計・反映には、少し時間がかかる場合がございます。"},
               {"positiveSelector", "onGetCheersEventSendComplete4tutorial"},
               {"positiveBtnTitle", "OK"}});
}

// Collects the team's idols with the player's points for the running events and asks the server
// for the matching summary. The tutorial skips the request and goes straight to the picker.
void GameLiveResultScene::requestCheerSummary() {
    DataUser* user = DataUser::getInstance();
    if (!user->isTutorialEnd) {
        eventFromView("onGetCheersEventSummaryComplete", nullptr);
        return;
    }
    // The team's cards and the events' points on one connection, let go before the request.
    auto reads = std::make_unique<userdb::ReadBatch>();
    std::vector<int> teamIdols;
    for (const cheerevents::TeamCard& card : cheerevents::teamCards()) teamIdols.push_back(card.idol());
    const std::vector<cheerevents::OpenEvent> events = cheerevents::openEvents();

    // One entry per running event that features a candidate idol; (0, idol) when none does.
    std::vector<std::pair<int, int>> entries;
    for (const Record& girl : DataMaster::getInstance()->getGirlListOrdebyInitial()) {
        const int girlId = intOf(girl, "ID");
        if (intOf(girl, "IGNORE_ALBUM") == 1) continue;
        // Just the idols found on the team's cards can be given points; the rest are left out of
        // the request.
        if (std::find(teamIdols.begin(), teamIdols.end(), girlId) == teamIdols.end()) continue;
        bool featured = false;
        for (const cheerevents::OpenEvent& event : events) {
            if (!event.features(girlId)) continue;
            // An idol featured in two events gets two entries: idol 7 in events 3 and 5 gives (3,
            // 7) and (5, 7).
            entries.emplace_back(event.id(), girlId);
            featured = true;
        }
        if (!featured) entries.emplace_back(0, girlId);
    }

    // Each event id is listed once, in the order of its first entry, so that no event is read or
    // reported twice.
    std::vector<int> eventIds;
    for (const auto& entry : entries)
        if (std::find(eventIds.begin(), eventIds.end(), entry.first) == eventIds.end()) eventIds.push_back(entry.first);
    // The points of every listed event in one read: an idol's own points are her first row of the
    // event, an event's total the sum of its rows (an event id of 0 has none).
    std::map<std::pair<std::string, std::string>, int> idolPoints;
    std::map<std::string, int> eventPoints;
    for (const Record& row : user->userCheerPoint_getEvents(eventIds)) {
        // emplace leaves an existing key alone, which is what keeps the first row. The sum below
        // takes in every row: 100 and 250 points make an event total of 350.
        idolPoints.emplace(std::make_pair(textOf(row, "EVENT_ID"), textOf(row, "GIRL_ID")), intOf(row, "POINT"));
        eventPoints[textOf(row, "EVENT_ID")] += intOf(row, "POINT");
    }
    std::vector<std::string> girls;
    for (const auto& [eventId, girlId] : entries) {
        // The map's keys are the texts of the rows, so the numbers are turned into text for the
        // search. An idol without a row counts with 0 points.
        auto own = idolPoints.find(std::make_pair(std::to_string(eventId), std::to_string(girlId)));
        girls.push_back(cheerevents::summaryIdolEntry(eventId, girlId, own == idolPoints.end() ? 0 : own->second));
    }
    std::vector<std::string> totals;
    for (int eventId : eventIds)
        totals.push_back(cheerevents::summaryEventEntry(eventId, eventPoints[std::to_string(eventId)]));
    reads.reset();
    DataServer::getInstance()->getCheersEventSummary({{"EVENT_ID", 0},
                                                      {"GIRLS", joined(girls)},
                                                      {"GET_ENABLE_EVENTS", joined(totals)},
                                                      {"EVENTS", ""},
                                                      {"LOADING", 1}});
}

void GameLiveResultScene::openPicker() {
    // A second summary answer while the picker is open must not put another layer on top.
    if (getChildByTag(kPickerLayerTag)) return;
    LayerColor* layer = LayerColor::create(Color4B(30, 30, 30, 0), visibleSize.width, visibleSize.height);
    addChild(layer, 1, kPickerLayerTag);
    if (NodeRankingSearch* picker = NodeRankingSearch::createWithParent(this, NodeRankingSearch::kModeStarPoints)) {
        picker->setTag(kPickerTag);
        layer->addChild(picker);
    }
    // Sent once the layer is in place, and also when no picker could be created.
    toGainPage("onGetCheersEventSummaryComplete");
}

// Removes the picker and tells the gains page how it ended. Without a gains page there is nobody
// to tell.
void GameLiveResultScene::closePicker() {
    removeChildByTag(kPickerLayerTag);
    if (!gainPage) return;
    DataUser* user = DataUser::getInstance();
    if (user->isTutorialEnd) {
        // After the tutorial both target ids have to be set for the choice to count; otherwise the
        // page returns to waiting. The tutorial looks at the one id and sends nothing when no idol
        // was picked.
        const bool picked = user->cheerTargetGirlId2 >= 1 && user->cheerTargetGirlId >= 1;
        gainPage->eventFromView(picked ? "onSetSearchGirl" : "onStandByNext", nullptr);
    } else if (user->cheerTargetGirlId >= 1) {
        gainPage->eventFromView("onSetSearchGirl", nullptr);
    }
}
