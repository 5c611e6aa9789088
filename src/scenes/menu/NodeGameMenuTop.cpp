#include "scenes/menu/NodeGameMenuTop.h"


#include "app/AppData.h"
#include "app/AppPlatform.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Scene.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;

namespace {

// Indices count from 0 while the picture names count from 1: index 6 is btn_menu7.png and index 7
// is btn_menu8.png.
constexpr int kMenuButtons = 11;
constexpr int kContactButton = 6;
constexpr int kHandOverButton = 7;

}  // namespace

bool NodeGameMenuTop::init() {
    if (!BaseNode::init()) return false;
    getSize();
    setUpUi();
    return true;
}

void NodeGameMenuTop::onEnter() {
    BaseNode::onEnter();
    // Without this update() would not run, and a page asked for through sceneSubMode would not
    // open.
    scheduleUpdate();
}

void NodeGameMenuTop::setUpUi() {
    baseLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(baseLayer, 0);

    engine::Sprite* header = widgetpictures::pictureOrEmpty("image/another/header_anotherhome.png");
    header->setPosition(240, 598);
    baseLayer->addChild(header, 3);

    auto* back = engine::MenuItemImage::create("image/system/btn_back.png", "image/system/btn_back.png",
                                               [](engine::Ref*) {
                                                   Manager::playSE("se_btn_positive", true);
                                                   Manager::gotoScene(0);
                                               });
    back->setName("btn_back");
    auto* backMenu = engine::Menu::create(back, nullptr);
    backMenu->setPosition(50, visibleSize.height - 43);
    baseLayer->addChild(backMenu, 3);

    frame = widgetpictures::pictureOrEmpty("image/another/popup_1.png");
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 50);
    baseLayer->addChild(frame, 0);

    // Both calls attach their buttons to the frame and measure from its height, so the frame must
    // exist by now.
    addMenuButtons();
    addRewardButton();

    baseLayer->setScale(0);
    baseLayer->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

// Gives each button a menu of its own, so the position belongs to the menu and is measured inside
// the frame. The handler is a member function pointer, called on this page when the button is
// tapped.
engine::MenuItemImage* NodeGameMenuTop::addFrameButton(const std::string& path, const Vec2& position, int zOrder,
                                                       void (NodeGameMenuTop::*handler)(engine::Ref*)) {
    auto* item = engine::MenuItemImage::create(path, path, [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    item->setName(widgetpictures::nameAfterPicture(path));  // "btn_menu2": scripts tap it by name
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(position);
    frame->addChild(menu, zOrder);
    return item;
}

void NodeGameMenuTop::addMenuButtons() {
    const bool review = AppData::getInt("systemMode") == 2;
    const float frameHeight = frame->getContentSize().height;
    int column = 0;
    int row = 0;
    for (int i = 0; i < kMenuButtons; ++i) {
        const bool reviewHidden = review && (i == kContactButton || i == kHandOverButton);
        // Skipping before the column advances closes the gap. In this mode indices 6 and 7 are
        // left out, so index 8 moves from column 2 to column 0 of row 2, and index 10 ends at
        // column 2 of the same row.
        if (reviewHidden) continue;  // its cell goes to the next button
        // Unlike the case above, a missing hand-over button (code 0) still uses up its cell, so
        // the buttons after it keep their places.
        const bool noHandOver = i == kHandOverButton && DataUser::getInstance()->serverContinueCode == 0;
        if (!noHandOver) {
            const std::string picture = "image/another/btn_menu" + std::to_string(i + 1) + ".png";
            engine::MenuItemImage* item = addFrameButton(
                picture, Vec2(200 + 312 * column, frameHeight - 86 - 110 * row), 1, &NodeGameMenuTop::onMenu);
            // The tag is the button's index and not its cell, so the owner gets the same number
            // for a page even when the buttons have moved up.
            item->setTag(i);
        }
        if (++column == 3) {
            column = 0;
            ++row;
        }
    }
}

// Counts the days from the share's date to the Saturday and adds them to noon of that date. A
// Wednesday share (tm_wday 3) gives 3 days and a Sunday share (0) gives 6. On Saturday itself
// 11:59 gives 0, so the button is back a minute later, and 12:00 gives 7.
time_t NodeGameMenuTop::nextShareTime(time_t lastShare) {
    const std::tm local = engine::Clock::localTime(lastShare);
    int days = 6 - local.tm_wday;
    if (local.tm_wday == 6) days = local.tm_hour < 12 ? 0 : 7;
    std::tm noon{};
    noon.tm_year = local.tm_year;
    noon.tm_mon = local.tm_mon;
    noon.tm_mday = local.tm_mday;
    noon.tm_hour = 12;
    noon.tm_isdst = 0;
    return engine::Clock::makeTime(noon) + static_cast<time_t>(days) * 86400;
}

void NodeGameMenuTop::addRewardButton() {
    DataUser* user = DataUser::getInstance();
    // This is column 2 of row 3 in the button grid (200 + 312 * 2 and 86 + 110 * 3), the twelfth
    // cell, which the eleven menu buttons never reach.
    const Vec2 position(824, frame->getContentSize().height - 416);
    if (user->userPresent_get("TWITTER", "1").empty()) {
        rewardButton = addFrameButton(Manager::getPathServerImage("image/home/btn_to_twitter.png"), position, 2,
                                      &NodeGameMenuTop::onFollow);
        return;
    }
    RecordList shares = user->userPresent_get("TWITTER", "2");
    if (!shares.empty()) {
        // The last row of the list is taken as the latest share.
        const time_t last = records::intOf(shares.back(), "SYSTEM_FIRST_TIME");
        // At exactly noon the comparison fails and the button is offered again; before that
        // rewardButton stays null.
        if (engine::Clock::now() < nextShareTime(last)) return;
    }
    rewardButton = addFrameButton(Manager::getPathServerImage("image/home/btn_weekly_tweet.png"), position, 2,
                                  &NodeGameMenuTop::onTweet);
}

void NodeGameMenuTop::update(float) {
    // The request is left in sceneSubMode meanwhile, so it is picked up on a later frame.
    if (isAnimating) return;
    DataUser* user = DataUser::getInstance();
    // Pairs of sceneSubMode and button index: mode 4 acts like a tap on index 3, 6 like index 5
    // and 11 like index 1.
    static constexpr int kModes[][2] = {{4, 3}, {6, 5}, {11, 1}};
    for (const auto& [mode, entry] : kModes) {
        if (user->sceneSubMode != mode) continue;
        // Cleared before the page is opened, or the next frame would open it again.
        user->sceneSubMode = 0;
        // This node only carries the tag that onMenu reads; it is never added to the scene.
        engine::Node* sender = engine::Node::create();
        sender->setTag(entry);
        onMenu(sender);
        return;
    }
}

void NodeGameMenuTop::onMenu(engine::Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    if (auto* node = dynamic_cast<engine::Node*>(sender)) setTag(node->getTag());
    if (ownerBase) ownerBase->eventFromView("onMenu", this);
}

// "EVENT" and the event id must match the pair that addRewardButton looks up, and
// "SYSTEM_FIRST_TIME" is the time from which it works out the next share.
bool NodeGameMenuTop::storeReward(const char* eventId, const char* message) {
    const int now = static_cast<int>(engine::Clock::now());
    const bool written = DataUser::getInstance()->userPresent_insert({
        {"EVENT", "TWITTER"},
        {"EVENT_ID", eventId},
        {"TITLE", "ダイヤ×20個"},
        {"MESSAGE", message},
        {"ITEM_TYPE", 0},
        {"ITEM_ID", 2},
        {"ITEM_NUM", 20},
        {"STATUS", 0},
        {"SYSTEM_FIRST_TIME", now},
        {"SYSTEM_ACCESS_TIME", now},
    });
    if (!written && ownerBase) ownerBase->showSaveFailedPopup();
    return written;
}

void NodeGameMenuTop::onFollow(engine::Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    if (auto* item = dynamic_cast<engine::MenuItemImage*>(sender)) {
        // The button goes before the reward is stored, so a second tap cannot add a second row.
        item->setVisible(false);
        item->setEnabled(false);
    }
    storeReward("1", "Twitterフォローのお礼");
    app::Application::openURL(buildconfig::kFollowUrl);
}

void NodeGameMenuTop::onTweet(engine::Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    if (auto* item = dynamic_cast<engine::MenuItemImage*>(sender)) {
        item->setVisible(false);
        item->setEnabled(false);
    }
    storeReward("2", "Twitter投稿のお礼");
    DataServer::getInstance()->getTweetText();
}
