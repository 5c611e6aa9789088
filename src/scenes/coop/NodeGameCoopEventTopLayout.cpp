// NodeGameCoopEventTop: the widgets of the panel (title and period, back, gacha and rule buttons,
// the entry or finish button, team tabs, category buttons, battle range), the team and category
// switches, the matching and battle countdowns and the count-up text. Buttons are named for
// scripts: "btn_back", "btn_teamvs_gacha", "btn_teamvs_rule", "btn_teamvs_entry" or
// "btn_teamvs_fin", "tab1".. by tab position, "category1".."category3", "btn_range".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

std::string picture(const std::string& name) { return Manager::getPathServerImage(name); }
std::string tabPicture(int teams, int position, const char* state) {
    char name[96];
    std::snprintf(name, sizeof name, "image/event/coop/btn_tab_teamvs%d_%d_%s.png", teams, position, state);
    return picture(name);
}
const Color3B kShortTint(255, 180, 180);

}  // namespace

MenuItemImage* NodeGameCoopEventTop::addImageButton(Node* parent, const std::string& path, const Vec2& at, int z,
                                                    int tag, const std::string& name,
                                                    void (NodeGameCoopEventTop::*handler)(Ref*)) {
    auto* item = MenuItemImage::create(path, path, [this, handler](Ref* sender) { (this->*handler)(sender); });
    if (!item) return nullptr;
    item->setName(name);
    item->setTag(tag);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(at);
    parent->addChild(menu, z);
    return item;
}

// ===================================================================================== building

void NodeGameCoopEventTop::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    colorLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(colorLayer);
    baseLayer = Layer::create();
    baseLayer->setContentSize(Size(w, h));
    colorLayer->addChild(baseLayer);

    bgSprite = widgetpictures::pictureOrEmpty(picture("image/bg/bg_teamvs.png"));
    bgSprite->setAnchorPoint(Vec2::ZERO);
    bgSprite->setPosition(Vec2::ZERO);
    baseLayer->addChild(bgSprite, 0);
    rightNodes.push_back(bgSprite);

    Label* title = Manager::getCommonLbl(20);
    title->setHorizontalAlignment(TextHAlignment::LEFT);
    title->setDimensions(330, 30);
    title->setLineHeight(30);
    title->setTextColor(Manager::hexToColor("ff338d", 255));
    title->setString(textOf(eventMasterData, "TITLE"));
    title->setPosition(140, 590);
    bgSprite->addChild(title, 2);

    char period[160];
    std::snprintf(period, sizeof period, "【開催期間】%d/%d %02d:%02d～%d/%d %02d:%02d",
                  intOf(eventMasterData, "START_MONTH"), intOf(eventMasterData, "START_DAY"),
                  intOf(eventMasterData, "START_HOUR"), intOf(eventMasterData, "START_MINUTE"),
                  intOf(eventMasterData, "END_MONTH"), intOf(eventMasterData, "END_DAY"),
                  intOf(eventMasterData, "END_HOUR"), intOf(eventMasterData, "END_MINUTE"));
    Label* periodLabel = Manager::getCommonLbl(16);
    periodLabel->setHorizontalAlignment(TextHAlignment::LEFT);
    periodLabel->setDimensions(330, 30);
    periodLabel->setLineHeight(30);
    periodLabel->setTextColor(Manager::hexToColor("333333", 255));
    periodLabel->setString(period);
    periodLabel->setPosition(140, 562);
    bgSprite->addChild(periodLabel, 2);

    const bool waiting = checkEntryStatus();
    if (!waiting) {
        const char* back = "image/system/btn_back.png";
        if (auto* item = MenuItemImage::create(back, back, [this](Ref*) { eventFromView("onHomeBtn", nullptr); })) {
            item->setName("btn_back");
            Menu* menu = Menu::create(item, nullptr);
            menu->setPosition(60, 600);
            bgSprite->addChild(menu, 3);
        }
        addImageButton(bgSprite, picture("image/event/coop/btn_teamvs_gacha.png"), Vec2(1060, 590), 3, 0,
                       "btn_teamvs_gacha", &NodeGameCoopEventTop::gotoGacha);
    }
    addImageButton(bgSprite, picture("image/event/coop/btn_teamvs_rule.png"), Vec2(960, 590), 3, 0, "btn_teamvs_rule",
                   &NodeGameCoopEventTop::onRule);

    // The entry or the finish button.
    const int entry = intOf(serverCoopEventStatusData, "ENTRY");
    const int room = intOf(serverCoopEventStatusData, "cooproom_id");
    const bool newestShown = latestEntryIsCurrentRoom ||
                             (!hasLatestEntry && !finishedBattleList.empty() &&
                              intOf(finishedBattleList.front(), "COOPROOM_ID") == room);
    std::string button;
    if (currentOpen == 0 && (showResultStatus || entry == 2) && newestShown)
        button = "btn_teamvs_fin";
    else if (finishedBattleList.empty() && entry != 1 && currentOpen == 0)
        button = "btn_teamvs_entry";
    if (!button.empty()) {
        if (MenuItemImage* item = addImageButton(bgSprite, picture("image/event/coop/" + button + ".png"),
                                                 Vec2(960, 80), 3, 0, button, &NodeGameCoopEventTop::onEntry)) {
            if (DataUser::getInstance()->userStamina < intOf(coopEventMasterData, "NEED_STAMINA"))
                item->setColor(kShortTint);
        }
    }

    teamTabButtons.clear();
    addTeamTabs();
    addCategoryButtons();

    teamBoards.assign(teamTabButtons.size(), nullptr);
    modCoopStatus();
    modBgCursor();
    setListData(false);
    setUpList();

    if (!waiting) addRangeFrame();

    countdownLabel = Manager::getCommonLbl(16);
    countdownLabel->setHorizontalAlignment(TextHAlignment::LEFT);
    countdownLabel->setVerticalAlignment(TextVAlignment::BOTTOM);
    countdownLabel->setTextColor(Manager::hexToColor("ffffff", 255));
    countdownLabel->setDimensions(450, 26);
    countdownLabel->setString("");
    countdownLabel->setPosition(660, 20);
    baseLayer->addChild(countdownLabel, 3);
    rightNodes.push_back(countdownLabel);

    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameCoopEventTop::addTeamTabs() {
    const int teams = teamCount();
    const int entry = intOf(serverCoopEventStatusData, "ENTRY");
    const bool fromStatus = (entry == 1 || entry == 2) && currentOpen != 9 &&
                            (intOf(serverCoopEventStatusData, "started") != 0 || currentOpen == 0);
    auto addTab = [this](const std::string& path, int position, int tag, float x) {
        if (MenuItemImage* tab = addImageButton(bgSprite, path, Vec2(x, 546), 1, tag, "tab" + std::to_string(position),
                                                &NodeGameCoopEventTop::onChangeTeam))
            teamTabButtons.push_back(tab);
    };
    if (fromStatus) {
        addTab(tabPicture(teams, 1, "on"), 1, selfTeamId, 95);
        int position = 2;
        for (int t = 1; t <= teams; ++t) {
            if (t == selfTeamId) continue;
            addTab(tabPicture(teams, position, "off"), position, t, 215);
            ++position;
        }
        return;
    }
    for (int t = 1; t <= teams; ++t) {
        addTab(tabPicture(teams, t, t == 1 ? "on" : "off"), t, t, 120.0f * t - 25);
        Record zero;
        for (int c = 1; c <= 3; ++c) zero["RESULT_" + std::to_string(c)] = 0.0;
        teamScoreData["TEAM_" + std::to_string(t)] = zero.toValueMap();
    }
}

void NodeGameCoopEventTop::addCategoryButtons() {
    for (int i = 1; i <= 3; ++i) {
        const Vec2 at(150.0f + 150.0f * (i - 1), 500);
        Sprite* plain = widgetpictures::pictureOrEmpty(picture("image/event/coop/btn_teamvs_off.png"));
        plain->setPosition(at);
        bgSprite->addChild(plain, 1);
        Sprite* on = widgetpictures::pictureOrEmpty(picture("image/event/coop/btn_teamvs_on.png"));
        on->setPosition(at);
        on->setVisible(false);
        bgSprite->addChild(on, 1);
        categoryOnSprites[static_cast<size_t>(i)] = on;
        Sprite* opponent = widgetpictures::pictureOrEmpty(picture("image/event/coop/btn_teamvs_opponent_on.png"));
        opponent->setPosition(at);
        opponent->setVisible(false);
        bgSprite->addChild(opponent, 1);
        categoryOpponentSprites[static_cast<size_t>(i)] = opponent;
        if (MenuItemImage* button = addImageButton(bgSprite, picture("image/event/coop/btn_teamvs_off.png"), at, 2, i,
                                                   "category" + std::to_string(i),
                                                   &NodeGameCoopEventTop::onChangeCategory))
            button->setOpacity(0);
    }
}

void NodeGameCoopEventTop::setUpUiLater() {
    if (currentOpen != 0 && currentOpen != 1) return;
    DataUser* user = DataUser::getInstance();
    const Record& status = serverCoopEventStatusData;
    const int startdate = intOf(status, "startdate");
    auto repeatTick = [this](void (NodeGameCoopEventTop::*tick)()) {
        Action* action = RepeatForever::create(
            Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, tick] { (this->*tick)(); })));
        action->setTag(countdownActionTag);
        runAction(action);
    };
    const int now = static_cast<int>(Clock::now());
    if (checkEntryStatus()) {
        userCoopEventBattleHistoryData =
            user->userCoopEventBattleHistory_get(user->liveEventDetailId, intOf(status, "cooproom_id"));
        if (intOf(userCoopEventBattleHistoryData, "STATUS") == COOP_EVENT_HISTORY_STATUS_ENTRY) {
            matchingDeadline = startdate + intOf(coopEventMasterData, "ENTRY_ENABLE_TIME");
            if (now <= matchingDeadline) repeatTick(&NodeGameCoopEventTop::onMatchingTick);
        }
    }
    if (intOf(status, "ENTRY") == 1 && intOf(status, "started") == 1) {
        userCoopEventBattleHistoryData =
            user->userCoopEventBattleHistory_get(user->liveEventDetailId, intOf(status, "cooproom_id"));
        if (intOf(userCoopEventBattleHistoryData, "STATUS") == COOP_EVENT_HISTORY_STATUS_MATCH) {
            battleEndTime = startdate + intOf(coopEventMasterData, "BATTLE_TIME") * 60;
            if (now <= battleEndTime) repeatTick(&NodeGameCoopEventTop::onBattleTick);
        }
    }
}

void NodeGameCoopEventTop::onMatchingTick() {
    const int now = static_cast<int>(Clock::now());
    if (matchingDeadline > now - 2) {
        countdownLabel->setString("マッチング待機中 あと" + std::to_string(std::max(0, matchingDeadline - now)) + "秒");
        return;
    }
    matchingDeadline = -1;
    stopActionByTag(countdownActionTag);
    sendToScene("onGetCoopEventStatus4Entry");
}

void NodeGameCoopEventTop::onBattleTick() {
    const int now = static_cast<int>(Clock::now());
    if (battleEndTime > now - 2) {
        countdownLabel->setString("バトル終了まで あと" + Manager::getShortTimeFormat(std::max(0, battleEndTime - now), 2));
        return;
    }
    battleEndTime = -1;
    stopActionByTag(countdownActionTag);
    if (!ownerBase) return;
    ownerBase->closePopup();
    ownerBase->closeToBuyPopup();
    ownerBase->showPopup({{"type", 0},
                          {"title", "バトル終了"},
                          {"message", "バトルが終了しました"},
                          {"positiveSelector", "onReload"},
                          {"positiveBtnTitle", "OK"}});
}

void NodeGameCoopEventTop::setListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    listener->onTouchCancelled = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// ===================================================================================== switches

void NodeGameCoopEventTop::modBgCursor() {
    for (int i = 1; i <= 3; ++i) {
        Sprite* on = categoryOnSprites[static_cast<size_t>(i)];
        Sprite* opponent = categoryOpponentSprites[static_cast<size_t>(i)];
        if (!on || !opponent) continue;
        const bool shown = i == showCategory;
        on->setVisible(shown && showTeamId == selfTeamId);
        opponent->setVisible(shown && showTeamId != selfTeamId);
    }
}

void NodeGameCoopEventTop::onChangeCategoryFromMode(int category) {
    previousCategory = showCategory;
    showCategory = category;
    modBgCursor();
    setListData(false);
    setUpList();
}

void NodeGameCoopEventTop::onChangeTeamFromMode(int teamId) {
    showTeamId = teamId;
    const int teams = teamCount();
    for (size_t p = 0; p < teamTabButtons.size(); ++p) {
        const bool on = teamTabButtons[p]->getTag() == teamId;
        if (p < teamBoards.size() && teamBoards[p]) teamBoards[p]->setVisible(on);
        widgetpictures::setButtonPicture(teamTabButtons[p], tabPicture(teams, static_cast<int>(p) + 1, on ? "on" : "off"));
    }
    modBgCursor();
    setListData(false);
    setUpList();
}

// ===================================================================================== battle range

std::string NodeGameCoopEventTop::battlePeriodText(const Record& battle) const {
    const time_t start = intOf(battle, "START_TIME");
    const time_t end = start + static_cast<time_t>(intOf(coopEventMasterData, "BATTLE_TIME")) * 60;
    const std::tm from = Clock::localTime(start);
    const std::tm to = Clock::localTime(end);
    char text[96];
    std::snprintf(text, sizeof text, "%i/%i %02d:%02d～%i/%i %02d:%02d", from.tm_mon + 1, from.tm_mday, from.tm_hour,
                  from.tm_min, to.tm_mon + 1, to.tm_mday, to.tm_hour, to.tm_min);
    return text;
}

void NodeGameCoopEventTop::addRangeFrame() {
    rangeIndex = -1;
    if (pastBattleList.empty()) return;
    rangeFrame = widgetpictures::pictureOrEmpty(picture(checkBattleStatus() ? "image/event/coop/frame_period_on.png"
                                                                            : "image/event/coop/frame_period_off2.png"));
    rangeFrame->setPosition(520, 546);
    bgSprite->addChild(rangeFrame, 3);
    const int count = static_cast<int>(pastBattleList.size());
    const int room = intOf(serverCoopEventStatusData, "cooproom_id");
    rangeIndex = count - 1;
    std::string text;
    for (int i = 0; i < count; ++i) {
        const Record& battle = pastBattleList[static_cast<size_t>(i)];
        if (intOf(battle, "COOPROOM_ID") != room) continue;
        rangeIndex = count - 1 - i;
        text = battlePeriodText(battle);
    }
    const Size frameSize = rangeFrame->getContentSize();
    addImageButton(rangeFrame, picture("image/event/coop/frame_select_number.png"),
                   Vec2(frameSize.width - 20, frameSize.height / 2), 2, 0, "btn_range",
                   &NodeGameCoopEventTop::onShowAcList4Range);
    rangeLabel = Manager::getCommonLbl(13);
    rangeLabel->setHorizontalAlignment(TextHAlignment::CENTER);
    rangeLabel->setVerticalAlignment(TextVAlignment::BOTTOM);
    rangeLabel->setTextColor(Manager::hexToColor("333333", 255));
    rangeLabel->setDimensions(235, 26);
    rangeLabel->setString(text);
    rangeLabel->setPosition(6, 4);
    rangeFrame->addChild(rangeLabel, 3);
}

void NodeGameCoopEventTop::onShowAcList4Range(Ref*) {
    ValueVector texts;
    const bool waiting = checkEntryStatus();
    for (const Record& battle : pastBattleList) {
        const bool pending = !latestEntryData.empty() &&
                             intOf(latestEntryData, "COOPROOM_ID") == intOf(battle, "COOPROOM_ID") && waiting;
        texts.push_back(Value(pending ? std::string("マッチング待機中") : battlePeriodText(battle)));
    }
    const Vec2 at = rangeFrame ? rangeFrame->getPosition() : Vec2::ZERO;
    const float half = rangeFrame ? rangeFrame->getContentSize().height / 2 : 0;
    if (!ownerBase) return;
    ownerBase->eventParamFromView("onShowAcList4Range", {{"type", 100},
                                                         {"default", rangeIndex},
                                                         {"listCount", static_cast<int>(pastBattleList.size())},
                                                         {"rowHeight", 50},
                                                         {"margin", 0},
                                                         {"posX", at.x},
                                                         {"posY", at.y + half},
                                                         {"text", texts}});
}

void NodeGameCoopEventTop::onRangeChosen(int touchIndex) {
    const int n = static_cast<int>(pastBattleList.size());
    if (n == 0 || touchIndex < 0 || touchIndex >= n) return;
    const Record& battle = pastBattleList[static_cast<size_t>(n - 1 - touchIndex)];
    const int room = intOf(battle, "COOPROOM_ID");
    engine::log("III : %i", room);
    if (room == intOf(serverCoopEventStatusData, "cooproom_id")) {
        if (rangeLabel) rangeLabel->setVisible(true);
        sendToScene("onAcListDist4Range");
        return;
    }
    DataUser::getInstance()->coopEventRoomId = room;
    sendToScene("onReload");
}

// ===================================================================================== count-up

void NodeGameCoopEventTop::modText(Label* label, const std::string& firstText, const std::string& secondText,
                                   const std::string& valueType, double start, double current, double to) {
    if (!label) return;
    label->setString(firstText + Manager::formatCategoryValue(valueType, current) + secondText);
    if (!(current < to)) return;
    // Twenty equal steps from start, the last one landing on the target exactly.
    const double step = (to - start) / 20;
    const double done = step > 0 ? std::floor((current - start) / step + 0.5) : 20;
    const double next = done + 1 >= 20 ? to : std::min(to, start + step * (done + 1));
    label->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([=, this] {
                                          modText(label, firstText, secondText, valueType, start, next, to);
                                      })));
}

void NodeGameCoopEventTop::modBar(Sprite* bar, double ratio) {
    if (bar) bar->runAction(ScaleTo::create(1.0f, static_cast<float>(ratio), 1.0f));
}
