/*
 * Shows the diamond packs in a scrolling list beside the player's balance and reports the tapped
 * pack to the host. The first onEnter builds the panel and starts the update that rewrites the
 * balance. A buy button's tag is its row's index in packs, from which onBuy takes productId before
 * it sends the event. That event carries no sender, so the choice is held in productId alone.
 */
#include "scenes/shop/NodeGameShopJewel.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "scenes/shop/NodeCommonPurchase.h"
#include "scenes/shop/ShopUi.h"
#include "widgets/ListShields.h"
#include "widgets/WidgetPictures.h"

using records::textOf;

namespace {
constexpr float kListWidth = 607;
// Three and a half rows of 147, so half of a fourth row shows at the lower edge while the list is
// at its top.
constexpr float kListHeight = 514.5f;
constexpr float kRow = 147;
}  // namespace

NodeGameShopJewel* NodeGameShopJewel::createWithParent(Base* owner) {
    NodeGameShopJewel* panel = create();
    if (!panel) return nullptr;
    panel->ownerBase = owner;
    return panel;
}

NodeGameShopJewel* NodeGameShopJewel::create() { return engine::createWithInit<NodeGameShopJewel>(); }

bool NodeGameShopJewel::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameShopJewel");
    return true;
}

void NodeGameShopJewel::onEnter() {
    BaseNode::onEnter();
    getSize();
    if (contentLayer) return;  // built once
    setUpUi();
    // Reached only on the first entry, when balanceLabel exists; later entries return above and do
    // not schedule the update again.
    scheduleUpdate();
}

void NodeGameShopJewel::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    engine::LayerColor* layer =
        shopui::addPanelFrame(this, "image/shop/header_corejuel.png", [this](engine::Ref* s) { onBack(s); });
    engine::Sprite* frame = widgetpictures::pictureOrEmpty("image/shop/frame_jewel.png");
    frame->setAnchorPoint(engine::Vec2(0, 1));
    frame->setPosition(496, h - 27);
    layer->addChild(frame, 3);
    rightNodes.push_back(frame);
    balanceLabel = shopui::label(Manager::getCommonLbl(18), "000000", 180, 30, engine::TextHAlignment::RIGHT);
    balanceLabel->enableOutline(engine::Color4B::WHITE, 2);
    balanceLabel->setPosition(0, 1);
    // As a child of the frame the label slides together with it. Its text comes from update.
    frame->addChild(balanceLabel, 2);

    packs = DataMaster::getInstance()->getPurchaseList();
    const int n = static_cast<int>(packs.size());
    // Never lower than the window: up to 3 packs give 514.5, 5 packs give 735. Rows are counted
    // down from this height, so a short list starts at the upper edge.
    const float height = std::max(static_cast<float>(n) * kRow, kListHeight);
    auto* layout = engine::ui::Layout::create();
    layout->setContentSize(engine::Size(kListWidth, height));
    for (int i = 0; i < n; ++i) {
        engine::Sprite* pack = shopui::serverPicture("image/shop/" + textOf(packs[static_cast<size_t>(i)], "IMAGE") + ".png");
        // The centre of the row, half a row below its upper edge: with 5 packs, i = 1 gives 735 -
        // 147 - 73.5 = 514.5. The x is half of kListWidth.
        pack->setPosition(303.5f, height - static_cast<float>(i) * kRow - 73.5f);
        layout->addChild(pack, 1);
        engine::Menu* buy =
            shopui::pictureButton("image/shop/btn_buy.png", i, "onBuy", [this](engine::Ref* s) { onBuy(s); });
        buy->setPosition(491, 54);
        pack->addChild(buy, 3);
    }
    // The shields below take their edges from this same point, 40 and 554.5, so moving the list
    // here moves them along.
    const engine::Vec2 at((w - kListWidth) / 2 + 220, 40);
    engine::Node* list = shopui::verticalList(engine::Size(kListWidth, kListHeight), layout, at);
    layer->addChild(list, 1, kListTag);
    rightNodes.push_back(list);
    listshields::addAround(layer, w, at.y, at.y + kListHeight, 1, "");

    setOutPosition();
    showNodes("onEndShowNodes");

    if (!ownerBase) return;
    // Called while the new agent is not yet on the host, so it cannot act on that one.
    ownerBase->closeShopPurchasePopup();
    if (NodeCommonPurchase* agent = NodeCommonPurchase::createWithParent(ownerBase))
        ownerBase->addChild(agent, -999999, OverlayTag::kShopPurchasePanel);
}

void NodeGameShopJewel::update(float) {
    if (!balanceLabel) return;
    DataUser* user = DataUser::getInstance();
    // Both diamond counts are added up anew each time, so a changed balance shows without the
    // panel being told.
    balanceLabel->setString(Manager::getCommaFormat(user->userCandy + user->userFreeCandy));
}

void NodeGameShopJewel::onBuy(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    Manager::playSE("se_btn_positive", true);
    btnEffect(item);
    // Without a node the index is -1, which the range check refuses along with tags past the end;
    // productId then keeps its last value and no event goes out.
    const int index = item ? item->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(packs.size())) return;
    productId = textOf(packs[static_cast<size_t>(index)], "PRODUCT_ID");
    if (ownerBase) ownerBase->eventFromView("onBuyFromJewel", nullptr);
}

void NodeGameShopJewel::onBack(engine::Ref* sender) {
    if (isAnimating) return;
    // Set ahead of hideNodes so that a second tap during the slide-out stops at the check above.
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    hideNodes("backToTopFromJewel");
}

void NodeGameShopJewel::eventFromView(const std::string& event, engine::Ref*) {
    if (event == "backToTopFromJewel" && ownerBase) ownerBase->eventFromView("backToTopFromJewel", nullptr);
}
