/*
 * Shows the exchange event's rewards and carries an exchange from the tap to the stored result.
 * The point balance comes from the server reply that led to this panel, the number of exchanges
 * made from the local history. A tap notes the row in selectedIndex and posts the price as
 * negative points; after the server's answer countSelected stores the present and the new count,
 * and showCounted updates the row and leads to the gain popup. The later steps find their row
 * through selectedIndex and child tags, so the tags set while building the list must match the
 * lookups in rowNode.
 */
#include "scenes/event/NodeGameExchangeEventTop.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "scenes/mission/MissionPopups.h"
#include "widgets/ListShields.h"
#include "widgets/NodeCommonRule.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kCellHeight = 114;
constexpr float kListWidth = 592;
// Exactly four cells high (4 x 114), so a list of up to four rows has nothing to scroll.
constexpr float kListWindow = 456;

// Returns the label after adding it, so that callers can give it the tag or name by which it is
// found later.
Label* addLabel(Node* parent, int size, TextHAlignment align, const Size& box, const std::string& colour,
                const std::string& text, const Vec2& at, int z) {
    Label* label = widgetpictures::label(false, size, align, box, colour, text);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

// A one-picture button in its own menu at the point of the parent, its item named for scripts.
MenuItemImage* addButton(Node* parent, const std::string& picture, const Vec2& at, int z, const char* name,
                         std::function<void(Ref*)> onTap, int itemTag = -1) {
    Menu* menu = widgetpictures::buttonMenu(picture, std::move(onTap), itemTag);
    menu->setPosition(at);
    parent->addChild(menu, z);
    // The item is looked up by the same tag the menu was built with. If it is missing or of
    // another class the result is null, which callers must test before use.
    auto* item = dynamic_cast<MenuItemImage*>(widgetpictures::buttonOf(menu, itemTag));
    if (item) item->setName(name);
    return item;
}

// Builds an instant from separate columns such as START_YEAR and START_MONTH. The tm structure
// counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
time_t localMinute(const Record& row, const std::string& prefix) {
    std::tm tm{};
    tm.tm_year = intOf(row, prefix + "YEAR") - 1900;
    tm.tm_mon = intOf(row, prefix + "MONTH") - 1;
    tm.tm_mday = intOf(row, prefix + "DAY");
    tm.tm_hour = intOf(row, prefix + "HOUR");
    tm.tm_min = intOf(row, prefix + "MINUTE");
    tm.tm_sec = 0;
    tm.tm_isdst = 0;
    return Clock::makeTime(tm);
}

// A maximum of 0 means no limit. With a maximum of 3, a count of 2 still passes and a count of 3
// does not; a negative maximum never passes.
bool exchangeable(int max, int count) { return max == 0 || (max >= 1 && count < max); }

// For a limited reward the number left is shown: a maximum of 5 with 2 used reads 3. A maximum of
// 0 has to be caught first, since the subtraction would give a negative number.
std::string remainingText(int max, int count) {
    return max == 0 ? "無制限" : Manager::getCommaFormat(max - count) + "回";
}

void showTypeZeroPopup(Base* owner, const char* title, const char* message) {
    if (owner) owner->showPopup({{"type", 0}, {"title", title}, {"message", message}, {"positiveSelector", ""}});
}

}  // namespace

NodeGameExchangeEventTop* NodeGameExchangeEventTop::createWithParent(Base* owner) {
    return BaseNode::createFor<NodeGameExchangeEventTop>(owner);
}

NodeGameExchangeEventTop* NodeGameExchangeEventTop::create() { return createWithInit<NodeGameExchangeEventTop>(); }

NodeGameExchangeEventTop::~NodeGameExchangeEventTop() {
    // Takes the listener out of the dispatcher, which would otherwise go on calling into a
    // destroyed panel.
    if (detailListener) Director::getInstance()->getEventDispatcher()->removeEventListener(detailListener);
}

bool NodeGameExchangeEventTop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameExchangeEventTop");
    return true;
}

void NodeGameExchangeEventTop::onEnter() {
    BaseNode::onEnter();
    getSize();
    // A false result means the scene is already being left, so neither nodes nor frame updates are
    // started.
    if (!initValues()) return;
    setUpUi();
    if (ownerBase) ownerBase->closeLoading();
    // Comes last so that frame updates begin only after setUpUi has made the nodes.
    scheduleUpdate();
}

time_t NodeGameExchangeEventTop::startTime(const Record& eventRow) { return localMinute(eventRow, "START_"); }

time_t NodeGameExchangeEventTop::completeTime(const Record& eventRow) { return localMinute(eventRow, "COMPLETE_"); }

bool NodeGameExchangeEventTop::initValues() {
    const DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    eventRecord = master->getEvent(user->liveEventId);
    exchangeRecord = master->getExchangeEvent(user->liveEventDetailId);
    // Read from the reply kept by the server client, which is why the scene creates this panel
    // after the point query has been answered and not before.
    eventPoint = intOf(DataServer::getInstance()->getExchangeEventData(), "eventpoint");
    mainRewards = master->getExchangeEventRewardMain(user->liveEventDetailId);
    mainRewardIndex = 0;
    selectedIndex = 0;
    showcaseCounter = kShowcaseFrames;
    showcaseSide = 0;
    personalRewards = master->getExchangeEventRewardPersonal(user->liveEventDetailId);
    const time_t now = Clock::now();
    // The period includes its start and excludes its end: at exactly the COMPLETE minute the event
    // is over and the player is sent home.
    if (now < startTime(eventRecord) || now >= completeTime(eventRecord)) {
        Manager::gotoScene(0);
        return false;
    }
    return true;
}

void NodeGameExchangeEventTop::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(baseLayer, 0);
    contentLayer = baseLayer;
    Base::addTouchBlocker(baseLayer);

    Sprite* background =
        widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/" + textOf(exchangeRecord, "BG")));
    background->setAnchorPoint(Vec2::ZERO);
    baseLayer->addChild(background, 0);

    Sprite* header = widgetpictures::pictureOrEmpty("image/event/header_exchange.png");
    header->setPosition(240, h - 50);
    baseLayer->addChild(header, 3);
    leftNodes.push_back(header);
    Menu* back = widgetpictures::buttonMenu("image/system/btn_back.png", [this](Ref* s) { onBack(s); }, -1);
    back->setPosition(80, h - 50);
    baseLayer->addChild(back, 3);
    if (MenuItem* item = widgetpictures::buttonOf(back, -1)) item->setName("onBack");
    leftNodes.push_back(back);

    pageLayer = Layer::create();
    // Has the same z of 0 as the background and is drawn above it because it was added later.
    // Moving this call before the background's would hide the page.
    baseLayer->addChild(pageLayer);
    rightNodes.push_back(pageLayer);
    pageLayer->setVisible(true);

    Sprite* frame = widgetpictures::pictureOrEmpty("image/event/frame_exchange.png");
    frame->setAnchorPoint(Vec2(0, 0.5f));
    frame->setPosition(501, h * 0.5f);
    pageLayer->addChild(frame, 0);

    setUpPersonalRewadList();

    mainRewardIndex = 0;
    addCardDeatilView();
    setUpShowcase();

    // Called once the header, the page and the rule button have been filed in leftNodes and
    // rightNodes; a node filed later would not be there for this step.
    setOutPosition();
    showNodes("onEndShowNodes");
}

// Fills the page with the balance, the closing time and one cell per reward, then cuts the list to
// a scrolling window. No pointers to the changing parts are kept: each gets a tag by which the
// exchange steps find it again.
void NodeGameExchangeEventTop::setUpPersonalRewadList() {
    const float w = visibleSize.width;
    addLabel(pageLayer, 16, TextHAlignment::CENTER, Size(300, 30), "363636", Manager::getCommaFormat(eventPoint),
             Vec2(529, 570), 3)
        ->setTag(kPointsLabelTag);
    char deadline[64];
    // Month 3, day 31, hour 15 and minute 0 give "3月31日 15:00まで"; only the minute is padded to two
    // digits.
    std::snprintf(deadline, sizeof deadline, "%d月%d日 %d:%02dまで", intOf(eventRecord, "COMPLETE_MONTH"),
                  intOf(eventRecord, "COMPLETE_DAY"), intOf(eventRecord, "COMPLETE_HOUR"),
                  intOf(eventRecord, "COMPLETE_MINUTE"));
    addLabel(pageLayer, 16, TextHAlignment::CENTER, Size(300, 30), "363636", deadline, Vec2(816, 570), 3)
        ->setName("deadline");

    const int n = static_cast<int>(personalRewards.size());
    // Five rows need 570. Three would need 342 and are raised to the window's 456, so that a short
    // list starts at the top edge instead of hanging lower.
    const float listHeight = std::max(n * kCellHeight, kListWindow);
    auto* layout = ui::Layout::create();
    layout->setContentSize(Size(kListWidth, listHeight));
    layout->setTag(0);
    DataMaster* master = DataMaster::getInstance();
    // Every row's history on one connection; the rows of rewards seen for the first time are
    // written together (a lost one reads as count 0 again next time).
    userdb::Batch histories;
    // Runs parallel to personalRewards: counts[i] belongs to reward i, and the cell loop below
    // depends on that.
    std::vector<int> counts;
    for (const Record& row : personalRewards) counts.push_back(historyCount(row));
    histories.commit();
    for (int i = 0; i < n; ++i) {
        const Record& row = personalRewards[static_cast<size_t>(i)];
        const int count = counts[static_cast<size_t>(i)];
        const int max = intOf(row, "NUM_EXCHANGE_MAX");
        Sprite* cell = widgetpictures::pictureOrEmpty("image/event/cell_exchange.png");
        // Rows are placed from the top down while y grows upward, and 57 is half a cell. In a list
        // 570 high, row 0 has its centre at 513 and row 4 at 57.
        cell->setPosition(285, listHeight - i * kCellHeight - 57);
        layout->addChild(cell, 1, kCellTag + i);
        Sprite* icon = master->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"), 80, textOf(row, "IMG"));
        icon->setPosition(70, 54);
        cell->addChild(icon, 1);
        Sprite* mark = widgetpictures::pictureOrEmpty("image/event/icon_get.png");
        mark->setPosition(70, 54);
        // The mark is made for each row and merely hidden, so that showCounted can fade it in when
        // the last exchange is used up. Unlimited rewards do not show it.
        mark->setVisible(max >= 1 && count >= max);
        cell->addChild(mark, 1, kMarkTag + i);
        addLabel(cell, 20, TextHAlignment::LEFT, Size(300, 30), "ea0000", textOf(row, "TITLE"), Vec2(126, 16), 3);
        addLabel(cell, 20, TextHAlignment::LEFT, Size(230, 30), "363636", Manager::getCommaFormat(intOf(row, "POINT")),
                 Vec2(208, 56), 3)
            ->setName("price");
        addLabel(cell, 20, TextHAlignment::LEFT, Size(230, 30), "363636", remainingText(max, count), Vec2(418, 56), 3)
            ->setTag(kRemainingTag + i);
        // A used-up row gets no button at all. The button's tag is the row index, which onExchange
        // reads back to learn what was tapped.
        if (exchangeable(max, count)) {
            addButton(cell, "image/event/btn_exchange.png", Vec2(472, 34), 2, "onExchange",
                      [this](Ref* s) { onExchange(s); }, i);
        }
    }

    auto* view = ui::ScrollView::create();
    view->setContentSize(Size(kListWidth, kListWindow));
    // The scrolled area must be as large as the layout, or the rows beyond it could not be
    // reached.
    view->setInnerContainerSize(layout->getContentSize());
    view->setBounceEnabled(false);
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(w * 0.5f - 64, 44);
    view->addChild(layout, 1);
    // Comes after the inner size and the layout are set, so the top it goes to is that of the
    // finished list.
    view->jumpToTop();
    // The view and the layout inside it both have tag 0; rowNode goes through them in that order.
    view->setTag(0);
    pageLayer->addChild(view, 1);
    view->setScrollBarColor(Color3B(255, 255, 255));

    // Every tap above and below the list window goes to these, so cells scrolled out of sight take none.
    listshields::addAround(pageLayer, w, view->getPositionY(), view->getPositionY() + kListWindow, 1, "blocker");

    MenuItemImage* rule =
        addButton(baseLayer, "image/event/btn_rule.png", Vec2(w - 52, 44), 2, "onRule", [this](Ref* s) { onRule(s); });
    // The button hangs on baseLayer and so does not move with pageLayer. Its parent, the menu, is
    // filed, which takes the item along.
    if (rule) rightNodes.push_back(rule->getParent());
}

int NodeGameExchangeEventTop::historyCount(const Record& row) const {
    // A reward's history is found by ID and SUB_ID together, so rewards that share an ID but
    // differ in SUB_ID are counted apart.
    return intOf(DataUser::getInstance()->userExchangeEventHistory_get(intOf(row, "ID"), intOf(row, "SUB_ID")),
                 "EXCHANGE_COUNT");
}

// Finds a node of the selected row, so selectedIndex must be set first. With index 2, kMarkTag
// leads to the cell tagged kCellTag + 2 and then to its child kMarkTag + 2, while kCellTag gives
// the cell itself. A missing step on the way gives null.
Node* NodeGameExchangeEventTop::rowNode(int tagBase) const {
    Node* view = pageLayer ? pageLayer->getChildByTag(0) : nullptr;
    Node* layout = view ? view->getChildByTag(0) : nullptr;
    Node* cell = layout ? layout->getChildByTag(kCellTag + selectedIndex) : nullptr;
    if (!cell || tagBase == kCellTag) return cell;
    return cell->getChildByTag(tagBase + selectedIndex);
}

// Checks the tap against the local state and sends the price, but stores nothing. The count and
// the present wait for the server's answer in eventFromView.
void NodeGameExchangeEventTop::onExchange(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    auto* item = dynamic_cast<Node*>(sender);
    // A sender that is not a node gives -1, which the range test below turns away.
    const int index = item ? item->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(personalRewards.size())) return;
    // Remembered for the replies, which do not say which reward they are about.
    selectedIndex = index;
    const Record& row = personalRewards[static_cast<size_t>(index)];
    // Read from the history again, since exchanges made while the panel is open have raised it
    // above the value the list was built with.
    const int count = historyCount(row);
    const int max = intOf(row, "NUM_EXCHANGE_MAX");
    // A row keeps its button after its last exchange until the list is built anew, so the limit
    // has to be tested here as well.
    if (!exchangeable(max, count)) {
        showTypeZeroPopup(ownerBase, "交換可能回数", "交換可能回数を\nオーバーしています");
        return;
    }
    // A balance equal to the price is enough. The server may still refuse on its own figures, and
    // its 301 reply brings up the same notice.
    if (eventPoint < intOf(row, "POINT")) {
        showTypeZeroPopup(ownerBase, "ポイント不足", "ポイントが不足しています");
        return;
    }
    Record post;
    post["EVENT_ID"] = DataUser::getInstance()->liveEventDetailId;
    // Spending is a negative gain: a reward costing 300 posts -300.
    post["EVENT_POINT"] = -intOf(row, "POINT");
    DataServer::getInstance()->postExchangeEventData(post);
}

void NodeGameExchangeEventTop::eventFromView(const std::string& event, Ref*) {
    if (event == "onBack" && ownerBase) ownerBase->eventFromView("onBack", nullptr);
    if (event == "onRule") {
        Record params;
        params["RULE_ID"] = intOf(exchangeRecord, "RULE_ID");
        if (NodeCommonRule* rule = NodeCommonRule::createWithParent(ownerBase, this, params)) addChild(rule);
        if (ownerBase) {
            ownerBase->setCommonHeaderVisible(false);
            ownerBase->setHomeBtnVisible(false);
        }
    }
    if (event == "onRuleEnd") {
        if (ownerBase) {
            ownerBase->setCommonHeaderVisible(true);
            ownerBase->setHomeBtnVisible(true);
        }
        showNodes("onEndShowNodes");
    }
    if (event == "onPostExchangeEventDataComplete300") {
        // Takes the balance from the server's reply instead of subtracting the price here, so the
        // label shows the server's figure.
        eventPoint = intOf(DataServer::getInstance()->getExchangeEventData(), "eventpoint");
        if (Node* view = pageLayer ? pageLayer->getChildByTag(kPointsLabelTag) : nullptr) {
            if (auto* points = dynamic_cast<Label*>(view)) points->setString(Manager::getCommaFormat(eventPoint));
        }
        if (selectedIndex < 0 || selectedIndex >= static_cast<int>(personalRewards.size())) return;
        const Record& row = personalRewards[static_cast<size_t>(selectedIndex)];
        // A campaign entry takes a second request, and its exchange is counted only when that one
        // succeeds. Other rewards are filed as presents right away.
        if (intOf(row, "ITEM_TYPE") == kCampaignItemType) {
            Record post;
            post["CAMPAIGN_ID"] = intOf(row, "ITEM_ID");
            post["CAMPAIGN_POINT"] = intOf(row, "ITEM_NUM");
            DataServer::getInstance()->postCampaignData(post);
        } else {
            countSelected(true);
        }
    }
    if (event == "onPostExchangeEventDataComplete301") showTypeZeroPopup(ownerBase, "ポイント不足", "ポイントが不足しています");
    // A campaign entry puts nothing in the present box, so only the count is stored.
    if (event == "onPostCampaignDataComplete") countSelected(false);
    if (event == "onPostCampaignDataComplete20x") showTypeZeroPopup(ownerBase, "応募失敗", "不正な操作が行われました。\n(200)");
    // The save-failure notice's button: the server took the points, so the same present is filed
    // again without a new request.
    if (event == "onExchangeSaveRetry") countSelected(true);
    // The campaign entry has already been accepted, so just the count is written again.
    if (event == "onCampaignSaveRetry") countSelected(false);
}

// Writes the present, if there is one, and the raised count in a single batch, so that neither is
// kept without the other. Nothing is shown until the commit has succeeded.
void NodeGameExchangeEventTop::countSelected(bool withPresent) {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(personalRewards.size())) return;
    const Record& row = personalRewards[static_cast<size_t>(selectedIndex)];
    DataUser* user = DataUser::getInstance();
    userdb::Batch batch;
    // Taken once, so the present and the history row carry the same time.
    const std::string now = std::to_string(static_cast<long long>(Clock::now()));
    if (withPresent) {
        Record present;
        present["EVENT"] = "EXCHANGE_EVENT_PERSONAL";
        present["EVENT_ID"] = std::to_string(user->liveEventDetailId);
        for (const char* key : {"TITLE", "MESSAGE"}) present[key] = textOf(row, key);
        // The item's figures as whole numbers ("1000", never the master's "1000.0000000"), as every
        // other present stores them.
        for (const char* key : {"ITEM_TYPE", "ITEM_ID", "ITEM_NUM"}) present[key] = std::to_string(intOf(row, key));
        present["STATUS"] = "0";
        present["SYSTEM_FIRST_TIME"] = now;
        present["SYSTEM_ACCESS_TIME"] = now;
        // A refused insert brings up one notice, not two: commitOrShowSaveFailed shows it when it
        // fails itself, and the direct call covers the case where it reports success.
        if (!user->userPresent_insert(present)) {
            // Refused: the batch rolls back and nothing counts as received.
            if (ownerBase && ownerBase->commitOrShowSaveFailed(batch, "exchange present", "onExchangeSaveRetry"))
                ownerBase->showSaveFailedPopup("onExchangeSaveRetry");
            return;
        }
    }
    // Read anew on each attempt. A retry therefore starts from the stored count and does not add 1
    // to a figure that was never saved.
    Record history = user->userExchangeEventHistory_get(intOf(row, "ID"), intOf(row, "SUB_ID"));
    const int count = intOf(history, "EXCHANGE_COUNT") + 1;
    history["EXCHANGE_COUNT"] = std::to_string(count);
    history["SYSTEM_ACCESS_TIME"] = now;
    user->userExchangeEventHistory_update(history);
    if (ownerBase && !ownerBase->commitOrShowSaveFailed(batch, "exchange count",
                                                        withPresent ? "onExchangeSaveRetry" : "onCampaignSaveRetry"))
        return;
    // Last on purpose: a failed save returns above, leaving the mark and the remaining number as
    // they were for the retry.
    showCounted(count);
}

void NodeGameExchangeEventTop::showCounted(int count) {
    // Indexes without a range test; countSelected has checked selectedIndex before calling.
    const Record& row = personalRewards[static_cast<size_t>(selectedIndex)];
    const int max = intOf(row, "NUM_EXCHANGE_MAX");
    if (Node* mark = rowNode(kMarkTag); mark && max != 0 && count >= max) {
        // Made transparent before it becomes visible, so that the fade starts from nothing and the
        // mark does not flash up first.
        mark->setOpacity(0);
        mark->setVisible(true);
        mark->runAction(FadeIn::create(1.0f));
    }
    if (auto* remaining = dynamic_cast<Label*>(rowNode(kRemainingTag))) remaining->setString(remainingText(max, count));
    openMask();
}

void NodeGameExchangeEventTop::openMask() {
    // The popup is opened from the effect's callback and not directly, so it follows the effect on
    // the exchanged row.
    missionpopup::receiveEffect(this, kMaskTag, rowNode(kCellTag), [this] { showGainItemPop(); });
}

void NodeGameExchangeEventTop::showGainItemPop() {
    Manager::playSE("se_rank_up", true);
    // The tag is what onGainOk uses to find and remove the popup.
    Layer* holder = missionpopup::open(this, kGainPopupTag, 170);
    Sprite* picture =
        missionpopup::addFrame(holder, "image/event/popup_get.png", visibleSize.width, visibleSize.height);
    const Size box = picture->getContentSize();
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(personalRewards.size())) {
        const Record& row = personalRewards[static_cast<size_t>(selectedIndex)];
        const int point = intOf(row, "POINT");
        // For a price of 500 this is 3, so characters 0 to 3, the number and the blank after it,
        // get the accent colour and the rest stays dark.
        const int digits = static_cast<int>(std::to_string(point).size());  // the blank after them is index `digits`
        widgetpictures::twoColour(
            picture,
            [box] { return widgetpictures::label(false, 19, TextHAlignment::CENTER, Size(box.width, 30), "363636", ""); },
            widgetpictures::formatInt("%d Pt交換", point), "d6006b", [digits](int i) { return i <= digits; }, Vec2(0, 171),
            1);
        Sprite* icon = DataMaster::getInstance()->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"), 80,
                                                                textOf(row, "IMG"));
        icon->setPosition(box.width * 0.5f, 104);
        picture->addChild(icon, 1);
        Label* title = addLabel(picture, 19, TextHAlignment::CENTER, Size(box.width, 30), "363636",
                                textOf(row, "TITLE"), Vec2(0, 24), 1);
        title->setTextColor(Color4B(54, 54, 54, 255));
    }
    missionpopup::addButton(holder, "image/system/btn_ok.png", visibleSize.width * 0.5f, 140, "onGainOk",
                            [this](Ref* s) { onGainOk(s); });
    missionpopup::popIn(holder);
}

void NodeGameExchangeEventTop::onGainOk(Ref*) {
    // Removing the popup also removes the button whose callback is running. The extra reference
    // keeps the panel alive until the handler returns.
    RefPtr<NodeGameExchangeEventTop> keep(this);
    Manager::playSE("se_btn_negative", true);
    // Looked up at the time of the tap, so a second tap finds no popup and does nothing more.
    if (Node* popup = getChildByTag(kGainPopupTag)) popup->removeFromParent();
}

void NodeGameExchangeEventTop::onBack(Ref* sender) {
    // Ignores further taps while the panel is moving, so the way back is started once.
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // The name given here is one eventFromView knows: its onBack branch passes the event to the
    // owner, which changes the scene.
    hideNodes("onBack");
}

void NodeGameExchangeEventTop::onRule(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // Clears the panel's nodes away for the rule page, which the onRule branch of eventFromView
    // opens; onRuleEnd brings them back with showNodes.
    hideNodes("onRule");
}
