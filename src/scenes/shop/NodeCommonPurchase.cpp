// NodeCommonPurchase: creation and entry, the frame, the four pages with their tabs and lists,
// the buttons, the node's own message box and its events. The store purchase is in
// NodeCommonPurchaseStore.cpp.
#include "scenes/shop/NodeCommonPurchase.h"

#include <algorithm>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/iap/TarnIap.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/shop/ShopCountdown.h"
#include "scenes/shop/ShopUi.h"
#include "widgets/ListShields.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;
using shopui::label;
using shopui::pictureButton;
using shopui::serverPath;
using shopui::verticalList;

namespace {

// These numbers are kept in "PURCHASE_PAGE_TYPE" and also serve as the tags of the tabs.
constexpr int kPageJewel = 1;
constexpr int kPageSpecial = 2;
constexpr int kPageBeginner = 3;
constexpr int kPageItemPack = 4;
constexpr int kLiveSceneId = 20;
constexpr int kWeeklyPack = 2;

// Fills in one integer, so the format may hold one integer specifier and no other. A result longer
// than 255 characters is cut by snprintf, not written past the buffer.
std::string formatted(const char* format, int value) {
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A touch shield on the node: every touch that begins is taken, nothing beneath reacts.
void shield(Node* node, int priority) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher->setPriority(listener, priority);
}

int rowCount(const RecordList& rows) { return static_cast<int>(rows.size()); }

}  // namespace

// ===================================================================================== creation

NodeCommonPurchase* NodeCommonPurchase::createWithParent(Base* owner) {
    NodeCommonPurchase* node = create();
    if (!node) return nullptr;
    node->ownerBase = owner;
    storeContext("", 0, 0, 0);
    return node;
}

NodeCommonPurchase* NodeCommonPurchase::createWithParent(Base* owner, const Record& params) {
    NodeCommonPurchase* node = create();
    if (!node) return nullptr;
    node->ownerBase = owner;
    // The context is set at creation, before the node can enter a scene, because onEnter leads to
    // startNode, which decides by the stored screen type whether to build a window.
    storeContext(textOf(params, "PRODUCT_ID"), intOf(params, "SCR_TYPE"), intOf(params, "CAMPAIGN_ID"),
              intOf(params, "SUB_ID"));
    return node;
}

NodeCommonPurchase* NodeCommonPurchase::create() { return createWithInit<NodeCommonPurchase>(); }

NodeCommonPurchase::~NodeCommonPurchase() {
    // Only the registered listener leaves: another node may be waiting for its outcome.
    if (StorePlugin::listener() == static_cast<StoreListener*>(this)) StorePlugin::removeListener();
}

bool NodeCommonPurchase::init() {
    if (!BaseNode::init()) return false;
    setName("NodeCommonPurchase");
    // Each new node makes itself the store's listener, taking the place of the one before. It
    // registers ahead of StorePlugin::init, so that the listener is in place while the store
    // starts.
    StorePlugin::setListener(this);
    StorePlugin::setDebug(true);
    StorePlugin::init();
    return true;
}

void NodeCommonPurchase::onEnter() {
    BaseNode::onEnter();
    getSize();
    // Makes beginPage skip the button sound for the page that opens by itself; the sound belongs
    // to the pages shown after it.
    isFirstPage = true;
    // The callback keeps the node alive; a node that left the scene meanwhile builds nothing.
    RefPtr<NodeCommonPurchase> self(this);
    TarnIap::getInstance()->check([self](TarnIap::SwitchMode) {
        if (self->isRunning()) self->startNode();
    });
}

void NodeCommonPurchase::startNode() {
    const int screenType = AppData::getInt("PURCHASE_SCR_TYPE");
    // Types 1 to 3 are agents without a window: pageLayer and balanceLabel stay null, and
    // beginPage and update check for that. Any other type, 0 included, gets the full window.
    if (screenType < 1 || screenType > 3) {
        // The frame is built once. A node that enters again keeps it, together with the lists read
        // by initValues, and only has its page rebuilt.
        if (!pageLayer) {
            initValues();
            setUpUi();
        }
        refreshPage();
    }
    scheduleUpdate();
}

void NodeCommonPurchase::initValues() {
    // Both lists are read once for the node's lifetime. refreshPage works from these copies, while
    // the packs of a campaign are read again each time their page is built.
    DataMaster* master = DataMaster::getInstance();
    purchaseList = master->getPurchaseList();
    bannerList = master->getCampaignBannersForShop();
}

void NodeCommonPurchase::update(float) {
    if (!balanceLabel) return;
    DataUser* user = DataUser::getInstance();
    // Paid and free diamonds are shown as one sum, for example 300 + 50 as 350. Reading it every
    // frame lets the label follow a purchase without any event.
    balanceLabel->setString(Manager::getCommaFormat(user->userCandy + user->userFreeCandy));
}

void NodeCommonPurchase::callBackFunc(int) {}

// ===================================================================================== the frame

void NodeCommonPurchase::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // The invisible full-screen layer carries the touch shield and holds the whole window. Only
    // pageLayer, at z 1, is emptied when the page changes; the frame at 0, the breakdown button at
    // 2, and the balance and close button at 3 are its siblings and stay.
    auto* base = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    shield(base, -1);
    addChild(base, 0);
    pageLayer = Layer::create();
    pageLayer->setContentSize(Size(w, h));
    base->addChild(pageLayer, 1);

    Sprite* frame = widgetpictures::pictureOrEmpty("image/shop/popup_selljuel.png");
    frame->setPosition(w / 2, h / 2);
    base->addChild(frame, 0);

    Menu* close = pictureButton("image/shop/btn_close.png", 1, "onBack", [this](Ref* s) { onBack(s); });
    close->setPosition(w - 40, h - 64);
    base->addChild(close, 3);

    Sprite* balanceFrame = widgetpictures::pictureOrEmpty("image/shop/frame_jewel.png");
    balanceFrame->setAnchorPoint(Vec2(0, 1));
    balanceFrame->setPosition(802, 550);
    base->addChild(balanceFrame, 3);
    balanceLabel = label(Manager::getCommonLbl(18), "ffffff", 144, 24, TextHAlignment::RIGHT);
    balanceLabel->setPosition(0, 0);
    balanceFrame->addChild(balanceLabel, 2);

    Menu* info = pictureButton(formatted("image/shop/btn_menu%d.png", 4), 1, "onHaveInfo",
                               [this](Ref* s) { onHaveInfo(s); });
    info->setPosition(1005, 533);
    base->addChild(info, 2);
}

// ===================================================================================== pages

void NodeCommonPurchase::refreshPage() {
    switch (AppData::getInt("PURCHASE_PAGE_TYPE")) {
        case kPageSpecial: return showBuySpecial(nullptr);
        case kPageBeginner: return showBuyBeginer(nullptr);
        case kPageItemPack: return showBuyItemPack(nullptr);
        case kPageJewel: return showBuyJewel(nullptr);
        default:
            // A value outside 1 to 4, such as a key never stored, is written back as the jewel
            // page, so later readers of the key get a valid page.
            AppData::setInt("PURCHASE_PAGE_TYPE", kPageJewel);
            return showBuyJewel(nullptr);
    }
}

bool NodeCommonPurchase::beginPage(int page) {
    // An agent that never built its frame has no page to show.
    if (isPageBuilding || !pageLayer) return false;
    if (!isFirstPage) Manager::playSE("se_btn_positive", true);
    isPageBuilding = true;
    isFirstPage = false;
    // The order matters: refreshMenu reads this key to decide which tab is lit, and it adds the
    // tabs to pageLayer, so it has to follow both the store and the clearing.
    AppData::setInt("PURCHASE_PAGE_TYPE", page);
    pageLayer->removeAllChildrenWithCleanup(true);
    refreshMenu();
    return true;
}

// Returns the first banner in list order that fits the page. A beginner banner is known by a
// LIMIT_HOUR above 0, the other two by PACK_TYPE_ID, 1 for special and 2 for item packs. An empty
// record means there is no such campaign, and refreshMenu then leaves out the tab.
Record NodeCommonPurchase::bannerOf(PackPage kind) const {
    for (const Record& banner : bannerList) {
        const bool match = kind == PackPage::Beginner ? intOf(banner, "LIMIT_HOUR") > 0
                                                      : intOf(banner, "PACK_TYPE_ID") == (kind == PackPage::Special ? 1 : 2);
        if (match) return banner;
    }
    return Record();
}

void NodeCommonPurchase::refreshMenu() {
    int page = AppData::getInt("PURCHASE_PAGE_TYPE");
    if (page < kPageJewel || page > kPageItemPack) {
        page = kPageJewel;
        AppData::setInt("PURCHASE_PAGE_TYPE", page);
    }
    // Tabs are placed from the top down and each campaign tab exists only while bannerOf finds its
    // banner. The return value lets a countdown badge be hung on the tab just made.
    const auto addTab = [&](const char* format, int number, int tabPage, float y, const char* name,
                            void (NodeCommonPurchase::*handler)(Ref*)) {
        const std::string state = tabPage == page ? "on" : "off";
        std::string picture = format;
        // The state goes in first because formatted can only fill the number: "btn_shop%i_%s.png"
        // becomes "btn_shop%i_on.png" and then "btn_shop1_on.png". A "%s" left in would make
        // snprintf read an argument that was not passed.
        picture.replace(picture.find("%s"), 2, state);
        Menu* tab = pictureButton(serverPath(formatted(picture.c_str(), number)), tabPage, name,
                                  [this, handler](Ref* s) { (this->*handler)(s); });
        tab->setPosition(136, y);
        pageLayer->addChild(tab, 2);
        return tab;
    };
    const auto addBadge = [&](Menu* tab, const Record& banner) {
        // Relies on the button's first child being its MenuItemSprite. The badge becomes a child
        // of that item, so it follows the item's position and scale, and its own position is
        // counted from the item's corner.
        auto* item = static_cast<MenuItemSprite*>(tab->getChildren().front());
        const Size tabSize = item->getContentSize();
        Sprite* badge = shopui::serverPicture("image/shop/bg_left_time.png");
        badge->setPosition(tabSize.width / 2, tabSize.height);
        item->addChild(badge, 3);
        const Size badgeSize = badge->getContentSize();
        Label* left = label(Manager::getCommonLbl(14), "000000", badgeSize.width, badgeSize.height,
                            TextHAlignment::CENTER);
        left->setVerticalAlignment(TextVAlignment::CENTER);
        left->setPosition(0, 0);
        // The remaining time is written once, when the tabs are built, and does not tick; the next
        // page change or refresh writes it anew.
        left->setString(shopcountdown::text(shopcountdown::untilEnd(banner), "あと"));
        badge->addChild(left, 3);
        // One round takes 2.4 s: a second of rest, 0.2 s up, 0.2 s down and another second of
        // rest. The two moves cancel out (+10 and -10), so the badge does not drift over many
        // rounds.
        badge->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(1.0f), EaseOut::create(MoveBy::create(0.2f, Vec2(0, 10)), 3.0f),
                             EaseIn::create(MoveBy::create(0.2f, Vec2(0, -10)), 3.0f), DelayTime::create(1.0f))));
    };

    // The tabs close up when a campaign is missing. With all of them the heights are 470, 370, 270
    // and 170; without the beginner tab y is still 470 at the special one, which then stands at
    // 370, and the item packs at 270.
    float y = 470;
    addTab("image/shop/btn_shop%i_%s.png", 1, kPageJewel, y, "showBuyJewel", &NodeCommonPurchase::showBuyJewel);
    if (!bannerOf(PackPage::Beginner).empty()) {
        y = 370;
        addTab("image/shop/btn_campaign_%d_%s.png", 0, kPageBeginner, y, "showBuyBeginer",
               &NodeCommonPurchase::showBuyBeginer);
    }
    const Record special = bannerOf(PackPage::Special);
    if (!special.empty()) {
        y -= 100;
        addBadge(addTab("image/shop/btn_campaign_%d_%s.png", 1, kPageSpecial, y, "showBuySpecial",
                        &NodeCommonPurchase::showBuySpecial),
                 special);
    }
    const Record itemPack = bannerOf(PackPage::ItemPack);
    if (!itemPack.empty()) {
        y -= 100;
        addBadge(addTab("image/shop/btn_campaign_%d_%s.png", 2, kPageItemPack, y, "showBuyItemPack",
                        &NodeCommonPurchase::showBuyItemPack),
                 itemPack);
    }
}

void NodeCommonPurchase::showBuyJewel(Ref*) {
    if (!beginPage(kPageJewel)) return;
    const float w = visibleSize.width;
    const int n = rowCount(purchaseList);
    // Two products a row, rounded up: 7 products give (7 + 1) / 2 = 4 rows and 4 * 124 + 24 = 520.
    // With 5 products 3 rows would need only 396, so the height is held at the 400 of the view and
    // the first row still starts at its top.
    const float height = std::max(400.0f, static_cast<float>((n + 1) / 2) * 124 + 24);
    auto* layout = ui::Layout::create();
    layout->setContentSize(Size(840, height));
    for (int i = 0; i < n; ++i) {
        const int c = i % 2;
        const int r = i / 2;
        Sprite* product = shopui::serverPicture("image/shop/" + textOf(purchaseList[static_cast<size_t>(i)], "IMAGE") + ".png");
        // Coordinates grow upward, so rows are counted down from the height. In a layout 520 high,
        // row 0 lies at 444 and row 3 at 520 - 372 - 76 = 72; the columns lie at 214 and 628.
        product->setPosition(static_cast<float>(c * 414 + 214), height - static_cast<float>(r * 124) - 76);
        layout->addChild(product, 1);
        // The tag is the product's index in purchaseList, which onSelect reads back; the list must
        // therefore keep its order while the page is shown.
        Menu* buy = pictureButton("image/shop/btn_buy.png", i, "onSelect", [this](Ref* s) { onSelect(s); });
        buy->setPosition(326, 38);
        product->addChild(buy, 3);
    }
    // The extra 100 moves the list right of the centre, as the tab column stands on the left at x
    // 136.
    const Vec2 at((w - 840) / 2 + 100, 100);
    pageLayer->addChild(verticalList(Size(840, 400), layout, at), 1, kListTag);

    // The screen above and below the list takes its touches.
    listshields::addAround(pageLayer, w, at.y, at.y + 400, 1, "", [this](Ref* s) { onDmy(s); });
    endPage();
}

void NodeCommonPurchase::showBuySpecial(Ref*) { showCampaignPage(kPageSpecial, PackPage::Special); }
void NodeCommonPurchase::showBuyBeginer(Ref*) { showCampaignPage(kPageBeginner, PackPage::Beginner); }
void NodeCommonPurchase::showBuyItemPack(Ref*) { showCampaignPage(kPageItemPack, PackPage::ItemPack); }

void NodeCommonPurchase::showCampaignPage(int page, PackPage kind) {
    // When the page's campaign is no longer in bannerList, the player gets the tabs and an empty
    // page, and endPage still runs.
    if (!beginPage(page)) return;
    const Record banner = bannerOf(kind);
    if (!banner.empty()) {
        // The banner from the list only supplies the ID here; the record read again by that ID
        // gives the background's number and the campaign for the list.
        const Record full = DataMaster::getInstance()->getCampaignBanner(intOf(banner, "ID"));
        Sprite* background = shopui::serverPicture(formatted("image/shop/bg_campaign_%d.png", intOf(full, "PACK_TYPE_ID")));
        background->setPosition(668, 300);
        pageLayer->addChild(background, 1);
        setUpPackList(intOf(full, "ID"), kind);
    }
    endPage();
}

void NodeCommonPurchase::setUpList4Special(int campaignId) { setUpPackList(campaignId, PackPage::Special); }
void NodeCommonPurchase::setUpList4Beginer(int campaignId) { setUpPackList(campaignId, PackPage::Beginner); }
void NodeCommonPurchase::setUpList4ItemPack(int campaignId) { setUpPackList(campaignId, PackPage::ItemPack); }

void NodeCommonPurchase::setUpPackList(int campaignId, PackPage kind) {
    DataMaster* master = DataMaster::getInstance();
    // Worked out once and written on each pack card below, since they all belong to this one
    // campaign.
    const std::string left = shopcountdown::text(shopcountdown::campaignLeft(master->getCampaignBanner(campaignId)));
    campaignDetailList = master->getCampaignDetailCanPurchaseonly(campaignId);

    const bool beginner = kind == PackPage::Beginner;
    const float pitch = beginner ? 276 : 182;
    const int n = rowCount(campaignDetailList);
    // Here the view is exactly one row high, so the pitch is both the row height and the smallest
    // layout height. Three item packs make 2 rows and 364 points, and the player scrolls to the
    // second row; an empty list still gives a layout of one row.
    const float height = std::max(pitch, static_cast<float>((n + 1) / 2) * pitch);
    auto* layout = ui::Layout::create();
    layout->setContentSize(Size(956, height));
    for (int i = 0; i < n; ++i) {
        const Record& row = campaignDetailList[static_cast<size_t>(i)];
        const int c = i % 2;
        const int r = i / 2;
        const std::string single = textOf(row, "BTN");
        // A row is shown either as a pack card with its own buy button or as one picture button.
        // Item packs always take the card; the other kinds take it only when "BTN" is empty. The
        // two ways lead to different handlers: the card buys directly, the picture button goes
        // through onBuyCampaignConfirm.
        if (kind == PackPage::ItemPack || single.empty()) {
            Sprite* pack = shopui::serverPicture("image/shop/" + textOf(row, "IMAGE") + ".png");
            pack->setPosition(static_cast<float>(c * 410 + 265), height - static_cast<float>(r) * pitch - pitch / 2);
            layout->addChild(pack, 1);
            Label* countdown = label(Manager::getCommonLbl(14), "ffffff", 300, 30, TextHAlignment::RIGHT);
            countdown->setPosition(54, 105);
            countdown->setString(left);
            pack->addChild(countdown, 3);
            // As in the jewel list, the tag is the row's index, here in campaignDetailList, which
            // is replaced each time a pack list is built.
            Menu* buy = pictureButton("image/shop/btn_campaign_buy.png", i, "onBuyCampaign",
                                      [this](Ref* s) { onBuyCampaign(s); });
            if (beginner) {
                buy->setPosition(326, 38);
            } else {
                buy->getChildren().front()->setScale(0.85f);
                buy->setPosition(326, 24);
            }
            pack->addChild(buy, 3);
            const int limit = intOf(row, "PURCHASE_ COUNT");
            if (!beginner && limit > 0) {
                Sprite* badge = shopui::serverPicture("image/shop/bg_purchase_count.png");
                badge->setPosition(326, -4);
                pack->addChild(badge, 3);
                const Size badgeSize = badge->getContentSize();
                Label* count = label(Manager::getCommonLbl(14), "000000", badgeSize.width, badgeSize.height,
                                     TextHAlignment::CENTER);
                count->setVerticalAlignment(TextVAlignment::CENTER);
                count->setPosition(0, 0);
                // Each stored purchase of this campaign and sub id counts as one. With a limit of
                // 3 and one row stored, the badge reads "あと2回". A limit of 0 shows no badge.
                const int bought = rowCount(DataUser::getInstance()->userPurchase_get(intOf(row, "ID"), intOf(row, "SUB_ID")));
                count->setString("あと" + std::to_string(limit - bought) + "回");
                badge->addChild(count, 3);
            }
        } else {
            Menu* button = pictureButton(serverPath("image/shop/" + single + ".png"), i, "onBuyCampaignConfirm",
                                         [this](Ref* s) { onBuyCampaignConfirm(s); });
            // Beginner buttons take their place from the data, in the layout's own coordinates;
            // the other kind has a fixed place.
            if (beginner)
                button->setPosition(records::cell(row, "BTN_X").asFloat(), records::cell(row, "BTN_Y").asFloat());
            else
                button->setPosition(777, 70);
            layout->addChild(button, 2);
        }
    }
    const Vec2 at((visibleSize.width - 956) / 2 + 100, beginner ? 70 : 121);
    pageLayer->addChild(verticalList(Size(956, pitch), layout, at), 1, kListTag);
}

// ===================================================================================== buttons

void NodeCommonPurchase::playButtonSound(bool positive) {
    // During a live the sound is handed to the owner as an event instead of being played here;
    // without an owner the press stays silent.
    if (DataUser::getInstance()->currentSceneId == kLiveSceneId) {
        if (ownerBase) ownerBase->eventFromView(positive ? "onPlayPositiveSound" : "onPlayNegativeSound", nullptr);
        return;
    }
    Manager::playSE(positive ? "se_btn_positive" : "se_btn_negative", true);
}

void NodeCommonPurchase::onSelect(Ref* sender) {
    playButtonSound(true);
    auto* item = dynamic_cast<Node*>(sender);
    btnEffect(item);
    // A sender that is not a node gives -1, which the range check refuses together with a tag past
    // the end of the list.
    const int index = item ? item->getTag() : -1;
    if (index < 0 || index >= rowCount(purchaseList)) return;
    // The context has to be stored before onPurchase, which is called without arguments. A plain
    // diamond pack passes type 0 and no campaign; a campaign pack passes 2 with its ids.
    storeContext(textOf(purchaseList[static_cast<size_t>(index)], "PRODUCT_ID"), 0, 0, 0);
    onPurchase();
}

void NodeCommonPurchase::onBuyCampaign(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* item = dynamic_cast<Node*>(sender);
    btnEffect(item);
    onBuyCampaignFromIndex(item ? item->getTag() : -1);
}

// Shared by the buy button and the message box, whose event carries no sender, so it takes a bare
// index and checks the range itself.
void NodeCommonPurchase::onBuyCampaignFromIndex(int index) {
    if (index < 0 || index >= rowCount(campaignDetailList)) return;
    // This refers into campaignDetailList, which a page refresh replaces, so the row must not be
    // read after onPurchase.
    const Record& row = campaignDetailList[static_cast<size_t>(index)];
    chosenSubId = intOf(row, "SUB_ID");
    chosenProductId = textOf(row, "PRODUCT_ID");
    storeContext(chosenProductId, 2, intOf(row, "ID"), chosenSubId);
    onPurchase();
}

void NodeCommonPurchase::onBuyCampaignConfirm(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* item = dynamic_cast<Node*>(sender);
    const int index = item ? item->getTag() : -1;
    if (index < 0 || index >= rowCount(campaignDetailList)) return;
    const Record& row = campaignDetailList[static_cast<size_t>(index)];
    chosenSubId = intOf(row, "SUB_ID");
    chosenProductId = textOf(row, "PRODUCT_ID");
    // Only a weekly pack pressed on a Sunday asks first, with the row's own "CONFIRM" text. On
    // other days, and for other packs, the press goes straight on to onBuyCampaign.
    if (intOf(row, "PURCHASE_TYPE") == kWeeklyPack && shopui::isSunday()) {
        // The box answers with an event name alone, so the row is remembered here for the
        // onBuyFromPopupCampaign branch of eventFromView.
        rememberedIndex = index;
        Manager::playSE("se_btn_positive", true);
        btnEffect(item);
        showPopup({{"type", 3},
                   {"title", "ご注意"},
                   {"message", textOf(row, "CONFIRM")},
                   {"negativeSelector", ""},
                   {"positiveSelector", "onBuyFromPopupCampaign"}});
        return;
    }
    onBuyCampaign(sender);
}

void NodeCommonPurchase::onBack(Ref* sender) {
    // A latch against repeated presses: the first one starts the closing, and later ones return
    // before the sound and the event.
    if (isAnimating) return;
    isAnimating = true;
    playButtonSound(false);
    btnEffect(dynamic_cast<Node*>(sender));
    eventFromView("backToTop", nullptr);
}

void NodeCommonPurchase::onHaveInfo(Ref*) {
    Manager::playSE("se_btn_positive", true);
    if (ownerBase) ownerBase->showJewelBreakDownPopup({{"positiveSelector", "onCloseJewelBreakDown"}});
}

void NodeCommonPurchase::onDmy(Ref*) { engine::log("dmy"); }

void NodeCommonPurchase::showOfferWall() {
    const std::string userId = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    NativeLauncher::nativeLaunch("onAppDriver", userId.c_str(), "", "", 4646, 0, 0);
}

void NodeCommonPurchase::debugResetCampaignPurchase() {
    // Only asks; the deletion happens in eventFromView when "resetUserParchase" comes back from
    // the Yes button.
    showPopup({{"type", 3},
               {"title", "デバッグ用"},
               {"message", "課金情報リセット？"},
               {"negativeSelector", ""},
               {"positiveSelector", "resetUserParchase"}});
}

// ===================================================================================== message box

void NodeCommonPurchase::showPopup(Record description) {
    // One box at a time: a request made while a box is open is dropped, not queued, so its
    // selectors are never sent. closePopup opens the way again.
    if (isShowPopup) return;
    isShowPopup = true;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    auto* dim = LayerColor::create(Color4B(30, 30, 30, 170), w, h);
    // The dim layer covers the screen and takes the touches meant for the page beneath. It is also
    // the parent of the whole box, so closePopup removes everything by this one tag.
    shield(dim, kMessageBoxPriority);
    addChild(dim, OverlayTag::kOverlayZOrder, kMessageBoxTag);
    auto* frame = Layer::create();
    frame->setContentSize(Size(w, h));
    dim->addChild(frame);

    const std::string positive = textOf(description, "positiveSelector");
    const std::string negative = textOf(description, "negativeSelector");
    const auto addButton = [&](const char* picture, const Vec2& at, bool isPositive) {
        // The selector is copied into the button's function, because the description and these
        // local helpers are gone by the time the button is pressed.
        const std::string selector = isPositive ? positive : negative;
        Menu* menu = pictureButton(picture, 1, isPositive ? "positive" : "negative", [this, selector, isPositive](Ref*) {
            RefPtr<NodeCommonPurchase> keep(this);
            Manager::playSE(isPositive ? "se_btn_positive" : "se_btn_negative", true);
            // The box closes before its event is sent, so a handler may open another box at once;
            // in the other order showPopup would refuse it and this call would then close the old
            // one.
            closePopup();
            eventFromView(selector, nullptr);
        });
        menu->setPosition(at);
        frame->addChild(menu, 2, kMessageButtonTag);
    };
    const auto addNotice = [&]() {
        Sprite* picture = widgetpictures::pictureOrEmpty("image/system/popup_4.png");
        picture->setPosition(w / 2, h / 2);
        frame->addChild(picture);
        const Size size = picture->getContentSize();
        Label* title = label(Manager::getCommonLbl2(28), "356afb", size.width - 100, 30, TextHAlignment::LEFT);
        title->enableOutline(Color4B::WHITE, 3);
        title->setPosition(20, size.height - 51);
        title->setString(textOf(description, "title"));
        picture->addChild(title);
        Label* message = label(Manager::getCommonLbl2(20), "2f2f2f", size.width - 100, 170, TextHAlignment::LEFT);
        message->setLineHeight(28);
        message->setAdditionalKerning(-0.5f);
        message->setPosition(54, 0);
        message->setString(textOf(description, "message"));
        picture->addChild(message);
    };

    // The type chooses picture and buttons: 0 has one OK button, 3 has No and Yes, and 28 shows
    // the message alone in a frame of its own. Type 44 has a fixed title and ignores the
    // description's title and message.
    switch (intOf(description, "type")) {
        case 0:
            addNotice();
            addButton("image/system/btn_ok.png", Vec2(w / 2, 130), true);
            break;
        case 3:
            addNotice();
            addButton("image/system/btn_no.png", Vec2(w / 2 - 120, 130), false);
            addButton("image/system/btn_yes.png", Vec2(w / 2 + 120, 130), true);
            break;
        case 28: {
            Sprite* picture = widgetpictures::pictureOrEmpty("image/shop/frame_finish.png");
            picture->setPosition(w / 2, h / 2);
            frame->addChild(picture);
            Label* message = label(Manager::getCommonLbl(18), "363636", 580, 130, TextHAlignment::CENTER);
            message->setVerticalAlignment(TextVAlignment::CENTER);
            message->setLineHeight(28);
            message->setAdditionalKerning(0);
            message->setPosition(0, 0);
            message->setString(textOf(description, "message"));
            picture->addChild(message);
            addButton("image/system/btn_ok1.png", Vec2(w / 2, 150), true);
            break;
        }
        case 44: {
            Sprite* picture = widgetpictures::pictureOrEmpty("image/shop/popup_purchase_error.png");
            picture->setPosition(w / 2, h / 2);
            frame->addChild(picture);
            const Size size = picture->getContentSize();
            Label* title = label(Manager::getCommonLbl2(20), "ffffff", size.width - 64, 30, TextHAlignment::LEFT);
            title->enableOutline(Manager::hexToColor("5598f7", 255), 2);
            title->setPosition(57, size.height - 54);
            title->setString("アイテムの付与に失敗しました");
            picture->addChild(title);
            addButton("image/system/btn_ok.png", Vec2(w / 2, 130), true);
            break;
        }
        default:
            break;  // only the dim layer
    }
    // Only the inner frame grows from nothing, in 0.1 s; the dim layer and its touch shield work
    // at full size from the start.
    frame->setScale(0);
    frame->runAction(ScaleTo::create(0.1f, 1.0f));
}

void NodeCommonPurchase::closePopup() {
    // May be called with no box open: the tag is looked up first and the flag is cleared either
    // way.
    if (getChildByTag(kMessageBoxTag)) removeChildByTag(kMessageBoxTag);
    isShowPopup = false;
}

// ===================================================================================== events

void NodeCommonPurchase::eventFromView(const std::string& event, Ref*) {
    RefPtr<NodeCommonPurchase> keep(this);
    // The running scene's layer is asked here, not ownerBase, and it may be null; backToTop then
    // does nothing.
    Base* scene = SceneRegistry::runningMainLayer();
    if (event == "onGotoTop") Manager::gotoScene(0);
    if (event == "backToTop" && scene) {
        // Removing the layer destroys this node once the handler has returned (kept above).
        scene->closePurchasePopup();
        scene->eventFromView("onClosePurchasePopup", nullptr);
    }
    // Goes past onBuyCampaignConfirm on purpose of the flow: the player has just answered, and the
    // Sunday test would open the same box again.
    if (event == "onBuyFromPopupCampaign") onBuyCampaignFromIndex(rememberedIndex);
    // Rebuilding the page reads the purchasable packs and purchase counts again. For an agent
    // without a window, beginPage returns false and nothing is drawn.
    if (event == "onPurchaseCommonComplete") refreshPage();
    if (event == "onCampaignPurchaseFinish") {
        // The page is refreshed before the scene is told, because the scene may close this node in
        // answer: GameShopTopScene closes its campaign purchase pop-up and builds its campaign
        // panel anew.
        refreshPage();
        if (scene) scene->eventFromView("onCampaignPurchaseFinish", nullptr);
    }
    if (event == "resetUserParchase") {
        DataUser::getInstance()->userPurchase_deleteAll();
        refreshPage();
    }
}
