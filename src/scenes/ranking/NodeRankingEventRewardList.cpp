#include "scenes/ranking/NodeRankingEventRewardList.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using records::intOf;
using records::textOf;

NodeRankingEventRewardList* NodeRankingEventRewardList::createWithParent(Base* owner) {
    NodeRankingEventRewardList* panel = create();
    if (!panel) return nullptr;
    panel->ownerBase = owner;
    return panel;
}

NodeRankingEventRewardList* NodeRankingEventRewardList::create() {
    return engine::createWithInit<NodeRankingEventRewardList>();
}

bool NodeRankingEventRewardList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeRankingEventRewardList");
    return true;
}

void NodeRankingEventRewardList::onEnter() {
    BaseNode::onEnter();
    getSize();
    initValues();
    setUpUi();
    setListener();
}

void NodeRankingEventRewardList::eventFromView(const std::string&, engine::Ref*) {}

void NodeRankingEventRewardList::initValues() {
    events = DataMaster::getInstance()->getRankingEventInfoByDate();
    eventCount = static_cast<int>(events.size());
    selectedIndex = AppData::getInt("EVENT_SELECT_POS");
}

void NodeRankingEventRewardList::setUpUi() {
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(layer, 1);
    contentLayer = engine::Layer::create();
    layer->addChild(contentLayer);
    if (DataUser::getInstance()->rankingEventSceneMode != 0) {
        // Above everything: the background covers what lies beneath.
        engine::Sprite* background = widgetpictures::pictureOrEmpty("image/bg/bg14.png");
        background->setAnchorPoint(engine::Vec2::ZERO);
        contentLayer->addChild(background, -1);
        Base::addTouchBlocker(layer);
    }
    engine::Label* title = Manager::getCommonLbl2(28);
    title->setString("スターステージ報酬");
    title->setPosition(visibleSize.width / 2 - 120, visibleSize.height - 70);
    contentLayer->addChild(title, 2);

    const char* back = "image/system/btn_back.png";
    auto* item = engine::MenuItemImage::create(back, back, [this](engine::Ref* sender) { onBack(sender); });
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(70, visibleSize.height - 60);
    contentLayer->addChild(menu, 3, kBackButtonTag);

    // The period is set: the owner answers with showDetail().
    if (ownerBase) ownerBase->eventFromView("onGetCheersEventRewardInfo", nullptr);
}

void NodeRankingEventRewardList::setListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

engine::Node* NodeRankingEventRewardList::column(const RecordList& rows, const char* key, float x) {
    engine::Node* content = engine::Node::create();
    content->setPosition(x, visibleSize.height - 160);
    float y = 0;
    for (const Record& row : rows) {
        engine::Label* line = Manager::getCommonLbl(18);
        line->setTextColor(Manager::hexToColor("333333", 255));
        line->setDimensions(290, 30);
        line->setString(textOf(row, key));
        line->setPosition(0, y);
        content->addChild(line);
        y -= 40;
    }
    contentLayer->addChild(content, 1);
    return content;
}

void NodeRankingEventRewardList::showDetail() {
    for (engine::Node** content : {&leftContent, &middleContent, &rightContent}) {
        if (*content) (*content)->removeFromParentAndCleanup(true);
        *content = nullptr;
    }
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(events.size())) return;
    const Record& event = events[static_cast<size_t>(selectedIndex)];
    DataMaster* master = DataMaster::getInstance();
    leftContent = column(master->getRankingEventTotaluserReward(intOf(event, "TOTALUSER_REWARD")), "TITLE", 200);
    middleContent = column(master->getRankingEventIdoluserReward(intOf(event, "IDOLUSER_REWARD")), "TITLE", 500);
    if (intOf(event, "POINTUSER_REWARD") >= 1)
        rightContent = column(master->getRankingEventPointuserReward(intOf(event, "POINTUSER_REWARD")), "TITLE", 800);
    else
        rightContent = column({master->getRankingEventIdolReward(intOf(event, "IDOL_REWARD"))}, "DESC", 800);
}

void NodeRankingEventRewardList::onBack(engine::Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    if (!ownerBase) return;
    DataUser* user = DataUser::getInstance();
    if (user->rankingEventSceneMode != 0) {
        ownerBase->eventFromView("onCloseRewardListFromOther", nullptr);
        return;
    }
    // Opened from the event list: it slides back in for the event shown here.
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(events.size()))
        user->rankingEventRewardGirlId = intOf(events[static_cast<size_t>(selectedIndex)], "ID");
    ownerBase->eventFromView("onCloseRewardList", nullptr);
}
