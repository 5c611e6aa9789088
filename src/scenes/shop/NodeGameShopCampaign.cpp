/*
 * Builds the pack panel of one campaign and turns taps on its buttons into a purchase request to
 * the host. The factory stores the host and the campaign id, and the first onEnter builds the
 * panel from the master data. Each buy button carries its row's index in packs as its tag; choose
 * maps that tag back to the row and leaves subId and productId on the panel before the event goes
 * out. For that reason packs must keep its order and length while the buttons exist.
 */
#include "scenes/shop/NodeGameShopCampaign.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "scenes/shop/NodeCommonPurchase.h"
#include "scenes/shop/ShopCountdown.h"
#include "scenes/shop/ShopUi.h"
#include "widgets/WidgetPictures.h"

using records::intOf;
using records::textOf;

namespace {
constexpr int kWeeklyPack = 2;
// Height of one row of two cards and also of the visible window, so the list shows one row at a
// time.
constexpr float kLine = 296;
constexpr float kListWidth = 1056;
}  // namespace

// The id is set only after create has returned, so init cannot load the banner or the packs and
// building has to wait for onEnter.
NodeGameShopCampaign* NodeGameShopCampaign::createWithParent(Base* scene, int campaignId) {
    NodeGameShopCampaign* panel = create();
    if (!panel) return nullptr;
    panel->ownerBase = scene;
    panel->campaignId = campaignId;
    return panel;
}

NodeGameShopCampaign* NodeGameShopCampaign::create() { return engine::createWithInit<NodeGameShopCampaign>(); }

bool NodeGameShopCampaign::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameShopCampaign");
    return true;
}

void NodeGameShopCampaign::onEnter() {
    BaseNode::onEnter();
    getSize();
    // Built once: a panel taken off and put back keeps what it showed.
    if (!contentLayer) setUpUi();
}

void NodeGameShopCampaign::setUpUi() {
    const float w = visibleSize.width;
    engine::LayerColor* layer =
        shopui::addPanelFrame(this, "image/shop/header_campaign.png", [this](engine::Ref* s) { onBack(s); });

    DataMaster* master = DataMaster::getInstance();
    const Record banner = master->getCampaignBanner(campaignId);
    engine::Sprite* picture =
        shopui::serverPicture("image/shop/popup_campaign" + std::to_string(intOf(banner, "ID")) + ".png");
    picture->setPosition(records::floatOf(banner, "IMAGE_X"), records::floatOf(banner, "IMAGE_Y"));
    layer->addChild(picture, 0);
    rightNodes.push_back(picture);

    timeLeft = shopcountdown::text(shopcountdown::campaignLeft(banner));
    packs = master->getCampaignDetailCanPurchaseonly(campaignId);
    const int n = static_cast<int>(packs.size());
    // Two packs share a row, rounded up: 3 packs give 2 rows and 592, and an empty list still gets
    // one row of 296.
    const float height = std::max(static_cast<float>((n + 1) / 2) * kLine, kLine);
    auto* layout = engine::ui::Layout::create();
    layout->setContentSize(engine::Size(kListWidth, height));
    for (int i = 0; i < n; ++i) {
        const Record& row = packs[static_cast<size_t>(i)];
        const std::string large = textOf(row, "BTN");
        if (!large.empty()) {
            engine::Menu* button = shopui::pictureButton(shopui::serverPath("image/shop/" + large + ".png"), i,
                                                         "onConfirm", [this](engine::Ref* s) { onConfirm(s); });
            button->setPosition(826, 114);
            layout->addChild(button, 2);
            // A large pack takes no card, but its index stays used: position and tag of the next
            // card still follow from i.
            continue;
        }
        engine::Sprite* card = shopui::serverPicture("image/shop/" + textOf(row, "IMAGE") + ".png");
        // Slots fill from left to right and from the top down, with y measured from the bottom of
        // the layout. With 4 packs the height is 592, so i = 3 lands at x = 505 + 265 = 770 and y
        // = 592 - 296 - 148 = 148.
        card->setPosition(static_cast<float>((i % 2) * 505 + 265), height - static_cast<float>(i / 2) * kLine - 148);
        layout->addChild(card, 1);
        engine::Label* left = shopui::label(Manager::getCommonLbl(18), "ff0000", 300, 30, engine::TextHAlignment::LEFT);
        left->setPosition(144, 13);
        left->setString(timeLeft);
        card->addChild(left, 3);
        engine::Menu* buy = shopui::pictureButton("image/shop/btn_campaign_buy.png", i, "onBuy",
                                                  [this](engine::Ref* s) { onBuy(s); });
        buy->setPosition(365, 51);
        card->addChild(buy, 3);
    }
    engine::Node* list =
        shopui::verticalList(engine::Size(kListWidth, kLine), layout, engine::Vec2((w - kListWidth) / 2, 40));
    layer->addChild(list, 1, kListTag);
    rightNodes.push_back(list);

    // Comes after every push to the slide lists, so that header, back button, picture and list all
    // take part in the slide-in.
    setOutPosition();
    showNodes("onEndShowNodes");

    if (!ownerBase) return;
    // The close call comes before the new agent is added, so it cannot act on the agent that this
    // panel is about to use.
    ownerBase->closeCampaignPurchasePopup();
    if (NodeCommonPurchase* agent = NodeCommonPurchase::createWithParent(ownerBase))
        ownerBase->addChild(agent, -999999, OverlayTag::kCampaignPurchasePanel);
}

// A missing sender, or one that is not a node, gives index -1 and is refused like a tag past the
// end; subId and productId then keep their earlier values. The returned pointer leads into packs
// and is good only as long as that list is not changed.
const Record* NodeGameShopCampaign::choose(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    const int index = item ? item->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(packs.size())) return nullptr;
    const Record& row = packs[static_cast<size_t>(index)];
    subId = intOf(row, "SUB_ID");
    productId = textOf(row, "PRODUCT_ID");
    return &row;
}

void NodeGameShopCampaign::onBuy(engine::Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    if (!choose(sender)) return;
    if (ownerBase) ownerBase->eventFromView("onBuyFromCampaign", this);
}

void NodeGameShopCampaign::onConfirm(engine::Ref* sender) {
    const Record* row = choose(sender);
    if (!row) return;
    // choose has already stored this pack, so the event sent on a yes finds subId and productId
    // set. The return below keeps onBuy from sending the purchase event before the player has
    // answered.
    if (intOf(*row, "PURCHASE_TYPE") == kWeeklyPack && shopui::isSunday()) {
        Manager::playSE("se_btn_positive", true);
        btnEffect(dynamic_cast<engine::Node*>(sender));
        if (ownerBase)
            ownerBase->showPopup({{"type", 3},
                                  {"title", "ご注意"},
                                  {"message", textOf(*row, "CONFIRM")},
                                  {"negativeSelector", ""},
                                  {"positiveSelector", "onBuyFromCampaign"}});
        return;
    }
    // onBuy chooses the same row again with the same result and adds the sound and the button
    // effect, so neither is played here.
    onBuy(sender);
}

void NodeGameShopCampaign::onBack(engine::Ref* sender) {
    if (isAnimating) return;
    // Raised before the slide-out starts, so a second tap is ignored.
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    hideNodes("backToTopFromCampaign");
}

// Receives the name given to hideNodes and passes it on to the host without a sender; other events
// are dropped.
void NodeGameShopCampaign::eventFromView(const std::string& event, engine::Ref*) {
    if (event == "backToTopFromCampaign" && ownerBase) ownerBase->eventFromView("backToTopFromCampaign", nullptr);
}
