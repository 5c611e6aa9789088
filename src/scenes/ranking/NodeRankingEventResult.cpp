#include "scenes/ranking/NodeRankingEventResult.h"

#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/WidgetPictures.h"

using records::intOf;
using records::textOf;

namespace {

std::string formatInt(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

engine::Label* label(engine::Label* made, const char* colour, float width, float height, engine::TextHAlignment h) {
    made->setTextColor(Manager::hexToColor(colour, 255));
    made->setDimensions(width, height);
    made->setAlignment(h, engine::TextVAlignment::CENTER);
    return made;
}

}  // namespace

NodeRankingEventResult* NodeRankingEventResult::createWithParent(Base* owner, BaseNode* parent) {
    NodeRankingEventResult* panel = create();
    if (!panel) return nullptr;
    panel->ownerBase = owner;
    panel->parentNode = parent;
    return panel;
}

NodeRankingEventResult* NodeRankingEventResult::create() { return engine::createWithInit<NodeRankingEventResult>(); }

bool NodeRankingEventResult::init() {
    if (!BaseNode::init()) return false;
    setName("NodeRankingEventResult");
    return true;
}

void NodeRankingEventResult::onEnter() {
    BaseNode::onEnter();
    getSize();
    initValues();
    setUpUi();
    setListener();
}

void NodeRankingEventResult::eventFromView(const std::string& event, engine::Ref*) {
    rankingparts::passNavigation(this, event);
}

void NodeRankingEventResult::initValues() {
    DataUser* user = DataUser::getInstance();
    girlId = user->rankingEventResultGirlId;
    eventId = user->rankingEventResultEventId;
    pointRewardId = user->rankingEventResultParam;
    eventRow = DataMaster::getInstance()->getRankingEventInfo(eventId);
    finalPoint = 0;
    finalRank = 0;
    if (girlId >= 1) {
        const Record cheer = user->userCheerPoint_get(eventId, girlId);
        if (!cheer.empty()) {
            finalPoint = intOf(cheer, "POINT");
            finalRank = intOf(cheer, "FINAL_RANK");
        }
    } else if (pointRewardId >= 1) {
        for (const Record& cheer : user->userCheerPoint_get(eventId)) finalPoint += intOf(cheer, "POINT");
        const std::string self = textOf(user->userInfo_get(), "USER_ID");
        for (const Record& row : DataServer::getInstance()->getCheersEventRankingGroupWeeklyUserListData()) {
            if (textOf(row, "userid") == self) {
                finalPoint = intOf(row, "totalpoint");
                finalRank = intOf(row, "ranking");
                break;
            }
        }
    } else {
        const Record history = user->userRankingEventHistory_get(eventId);
        if (!history.empty()) {
            finalPoint = intOf(history, "POINT");
            finalRank = intOf(history, "FINAL_RANK");
        }
    }
}

void NodeRankingEventResult::setUpUi() {
    dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 170), visibleSize.width, visibleSize.height);
    addChild(dimLayer, 1);
    Base::addTouchBlocker(dimLayer);

    const char* frame = pointRewardId >= 1 ? "image/ranking/popup_starstage_result_pt.png"
                        : girlId >= 1      ? "image/ranking/popup_starstage_result_idol.png"
                                           : "image/ranking/popup_starstage_result_stage.png";
    frameSprite = widgetpictures::pictureOrEmpty(frame);
    frameSprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    dimLayer->addChild(frameSprite, 0);
    setUpInfo();
}

void NodeRankingEventResult::setListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void NodeRankingEventResult::setUpInfo() {
    if (eventRow.empty()) return;  // an event without its master row: nothing to tell
    const engine::Size size = frameSprite->getContentSize();

    engine::Label* title = label(Manager::getCommonLbl2(32), "FF1977", 270, 40, engine::TextHAlignment::LEFT);
    title->setString(textOf(eventRow, "TEXT") + "ステージ");
    title->setPosition(40, size.height - 70);
    frameSprite->addChild(title, 1);

    engine::Label* points = label(Manager::getCommonLbl(12), "ffffff", 85, 20, engine::TextHAlignment::RIGHT);
    points->setString(Manager::getCommaFormat(finalPoint));
    points->setPosition(120, size.height - 130);
    frameSprite->addChild(points, 1);

    bigNumberLabel = label(Manager::getCommonLbl2(52), "FCFF00", 200, 60, engine::TextHAlignment::RIGHT);
    engine::Label* unit = label(Manager::getCommonLbl2(36), "FCFF00", 60, 60, engine::TextHAlignment::LEFT);
    if (pointRewardId >= 1) {
        bigNumberLabel->setString(Manager::getCommaFormat(finalPoint));
        unit->setString("Pt.");
    } else {
        bigNumberLabel->setString(formatInt("%i", finalRank));
        unit->setString("位");
    }
    bigNumberLabel->setPosition(210, size.height - 160);
    unit->setPosition(420, size.height - 160);
    frameSprite->addChild(bigNumberLabel, 1);
    frameSprite->addChild(unit, 1);

    setUpRewards();
    setUpButtons();
}

void NodeRankingEventResult::setUpRewards() {
    DataMaster* master = DataMaster::getInstance();
    RecordList shown;
    if (pointRewardId >= 1) {
        const RecordList table = master->getRankingEventPointuserReward(pointRewardId);
        for (const Record& reached : DataUser::getInstance()->rankingEventRewardList)
            for (const Record& row : table)
                if (intOf(row, "POINT") == intOf(reached, "POINT")) shown.push_back(row);
    } else {
        const RecordList table = girlId >= 1 ? master->getRankingEventIdoluserReward(intOf(eventRow, "IDOLUSER_REWARD"))
                                             : master->getRankingEventTotaluserReward(intOf(eventRow, "TOTALUSER_REWARD"));
        // Rank bands: runs of rows with one "RANK_NUM", each from the previous band's end + 1.
        int from = 1;
        for (size_t i = 0; i < table.size();) {
            const int to = intOf(table[i], "RANK_NUM");
            size_t end = i;
            while (end < table.size() && intOf(table[end], "RANK_NUM") == to) ++end;
            if (from <= finalRank && finalRank <= to) shown.insert(shown.end(), table.begin() + i, table.begin() + end);
            from = to + 1;
            i = end;
        }
    }
    float y = 40;
    if (shown.empty()) {
        engine::Label* none = label(Manager::getCommonLbl(20), "333333", 300, 30, engine::TextHAlignment::LEFT);
        none->setString("今回報酬はありません");
        none->setPosition(300, y);
        frameSprite->addChild(none, 3);
        return;
    }
    for (const Record& row : shown) {
        engine::Label* line = label(Manager::getCommonLbl(20), "333333", 300, 30, engine::TextHAlignment::LEFT);
        line->setString(textOf(row, "TITLE"));
        line->setPosition(300, y);
        frameSprite->addChild(line, 3);
        y += 65;
    }
}

void NodeRankingEventResult::setUpButtons() {
    const engine::Size size = frameSprite->getContentSize();
    DataUser* user = DataUser::getInstance();
    const bool next = user->rankingEventResultFlag == 0;
    const char* close = "image/ranking/btn_starstage_result_close.png";
    auto* item = engine::MenuItemImage::create(close, close, [this, next](engine::Ref* sender) {
        next ? onNext(sender) : onClose(sender);
    });
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(size.width - 90, 50);
    frameSprite->addChild(menu, 2, kNextButtonTag);

    if (!next) return;
    const RecordList listed = DataMaster::getInstance()->getRankingEventInfoByDate();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (intOf(listed[i], "ID") != eventId) continue;
        const char* reward = "image/ranking/btn_reward.png";
        auto* button = engine::MenuItemImage::create(reward, reward, [this](engine::Ref* s) { onRewardDetail(s); });
        button->setTag(static_cast<int>(i));
        auto* rewardMenu = engine::Menu::create(button, nullptr);
        rewardMenu->setPosition(size.width - 90, size.height - 140);
        frameSprite->addChild(rewardMenu, 2, kRewardButtonTag);
        break;
    }
}

void NodeRankingEventResult::tellOwner(const char* event) {
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

void NodeRankingEventResult::onNext(engine::Ref*) { tellOwner("onCloseRankingEventNext"); }

void NodeRankingEventResult::onClose(engine::Ref*) { tellOwner("onCloseRankingEventResult"); }

void NodeRankingEventResult::onRewardDetail(engine::Ref* sender) {
    AppData::setInt("EVENT_SELECT_POS_TMP", AppData::getInt("EVENT_SELECT_POS"));
    if (auto* node = dynamic_cast<engine::Node*>(sender)) AppData::setInt("EVENT_SELECT_POS", node->getTag());
    DataUser* user = DataUser::getInstance();
    user->rankingEventRewardGirlId = eventId;
    user->rankingEventRewardGirlId2 = eventId;
    tellOwner("onShowRewardDetailFromResult");
}
