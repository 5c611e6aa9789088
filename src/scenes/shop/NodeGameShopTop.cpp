/*
 * Builds the shop's entry panel and routes its taps, either straight to the host or through a
 * slide-out first. In the second case the handler gives hideNodes an event name, and eventFromView
 * later acts on that name. The panel is complete when init ends, with the banner turn already
 * started, whereas ownerBase is set only after create returns. Code that runs while building must
 * therefore not rely on the host, and the handlers that use it test it first.
 */
#include "scenes/shop/NodeGameShopTop.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/shop/ShopUi.h"

using records::intOf;
using records::textOf;

NodeGameShopTop* NodeGameShopTop::createWithParent(Base* owner) {
    NodeGameShopTop* panel = create();
    if (!panel) return nullptr;
    panel->ownerBase = owner;
    return panel;
}

NodeGameShopTop* NodeGameShopTop::create() { return engine::createWithInit<NodeGameShopTop>(); }

bool NodeGameShopTop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameShopTop");
    banners = DataMaster::getInstance()->getCampaignBannersForShop();
    setUpUi();
    return true;
}

void NodeGameShopTop::setUpUi() {
    const float h = visibleSize.height;
    engine::LayerColor* layer =
        shopui::addPanelFrame(this, "image/shop/header_shophome.png", [this](engine::Ref* s) { onBack(s); });
    // Indexed by the button's tag, which also picks the picture: tag 0 is btn_menu1.png at (730, h
    // - 170). onMenu switches on the same numbers, so a new order has to be made in all three
    // places.
    const engine::Vec2 places[] = {{730, h - 170}, {730, h - 300}, {649, h - 430}, {919, h - 430}};
    for (int tag = 0; tag < 4; ++tag) {
        engine::Menu* menu =
            shopui::pictureButton("image/shop/btn_menu" + std::to_string(tag + 1) + ".png", tag, "onMenu",
                                  [this](engine::Ref* s) { onMenu(s); });
        menu->setPosition(places[tag]);
        layer->addChild(menu, 2);
        rightNodes.push_back(menu);
    }

    auto* bannerMenu = engine::Menu::create();
    bannerMenu->setName("onBanner");
    bannerMenu->setPosition(730, h - 560);
    for (const Record& banner : banners) {
        const std::string path = shopui::serverPath("image/shop/" + textOf(banner, "IMAGE") + ".png");
        auto* item = engine::MenuItemImage::create(path, path, [this](engine::Ref* s) { onBanner(s); });
        // The tag is the campaign's id, not an index into banners, since onBanner copies it to the
        // panel for the host.
        item->setTag(intOf(banner, "ID"));
        // Tested before this item is pushed, so it is true for the first banner only. The items
        // get no positions of their own and share one place in the menu.
        item->setVisible(bannerButtons.empty());
        bannerMenu->addChild(item);
        bannerButtons.push_back(item);
    }
    layer->addChild(bannerMenu, 2, kBannerMenuTag);
    rightNodes.push_back(bannerMenu);

    setOutPosition();
    showNodes("onEndShowNodes");
    rotateBanners(0);
}

// Each turn starts the next one from its last action, so the banners go round for as long as the
// actions run: with 3 of them 0, 1, 2 and then 0 again.
void NodeGameShopTop::rotateBanners(int shown) {
    const int n = static_cast<int>(bannerButtons.size());
    // A single banner would be its own successor and fade itself out; with none, the modulo below
    // would divide by zero.
    if (n < 2) return;
    const int next = (shown + 1) % n;
    engine::MenuItem* current = bannerButtons[static_cast<size_t>(shown)];
    engine::MenuItem* following = bannerButtons[static_cast<size_t>(next)];
    // The two sequences are timed to meet: the old button fades from 3.0 to 3.25 s and is hidden,
    // the new one appears at 3.25 s and ends its fade at 3.5 s, when the next turn begins. A
    // change to one delay needs the matching change to the other.
    current->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f), engine::FadeOut::create(0.25f),
                                                engine::Hide::create()));
    following->runAction(engine::Sequence::create(engine::DelayTime::create(3.25f), engine::Show::create(),
                                                  engine::FadeIn::create(0.25f),
                                                  engine::CallFunc::create([this, next] { rotateBanners(next); })));
    shownBanner = next;
}

void NodeGameShopTop::onBack(engine::Ref* sender) {
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    // Changes the scene at once, with no slide-out and so no event through eventFromView.
    Manager::gotoScene(0);
}

void NodeGameShopTop::onMenu(engine::Ref* sender) {
    if (isAnimating) return;
    auto* item = dynamic_cast<engine::Node*>(sender);
    Manager::playSE("se_btn_positive", true);
    btnEffect(item);
    // Tags 0 and 3 start a slide-out and are finished in eventFromView; 1 and 2 act at once and
    // start none. A sender that is not a node gives -1 and ends in the default case.
    switch (item ? item->getTag() : -1) {
        case 0: hideNodes("onJewel"); break;
        case 1: onStamina(); break;
        case 2:
            if (ownerBase) ownerBase->checkMemberUp();
            break;
        case 3:
            hideNodes("onShowJewelBreakDownPopup");
            if (ownerBase) ownerBase->eventFromView("hideLeaderCharaImg", nullptr);
            break;
        default: break;
    }
}

void NodeGameShopTop::onStamina() {
    if (!ownerBase) return;
    DataUser* user = DataUser::getInstance();
    const auto notice = [this](const char* message) {
        ownerBase->showPopup({{"type", 0},
                              {"title", "スタミナ回復"},
                              {"message", message},
                              {"positiveSelector", ""},
                              {"positiveBtnTitle", "OK"}});
    };
    // The order matters: full and overfull stamina are turned away before the price is looked at.
    // Below the maximum, both diamond counts together must reach kDiamondPrice: 15 and 5 make 20
    // and open the recovery, while 19 in all leads to the shortage pop-up.
    if (user->userStamina == user->userStaminaMax) {
        notice("スタミナがMAXの為\n回復できません。");
    } else if (user->userStamina > user->userStaminaMax) {
        notice("スタミナがMAXを超えている\nため、回復できません。");
    } else if (user->userCandy + user->userFreeCandy >= kDiamondPrice) {
        ownerBase->showStaminaRecoverPopup();
    } else {
        ownerBase->showNotEnoughDiamondsPopup("スタミナ回復");
    }
}

void NodeGameShopTop::onBanner(engine::Ref* sender) {
    if (isAnimating) return;
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    Manager::playSE("se_btn_positive", true);
    // Must come before hideNodes: when eventFromView sends this panel to the host, the tag has to
    // hold the campaign id already.
    setTag(item->getTag());
    hideNodes("onCampaign");
    if (ownerBase) ownerBase->eventFromView("hideLeaderCharaImg", nullptr);
}

// Handles the names given to hideNodes. The diamond list and campaign events go on to the host
// unchanged, while the breakdown name is not forwarded but opens the host's pop-up.
void NodeGameShopTop::eventFromView(const std::string& event, engine::Ref*) {
    if (!ownerBase) return;
    if (event == "onJewel" || event == "onCampaign") ownerBase->eventFromView(event, this);
    if (event == "onShowJewelBreakDownPopup")
        ownerBase->showJewelBreakDownPopup({{"positiveSelector", "onCloseJewelBreakDown"}});
}

void NodeGameShopTop::debugResetCampaignPurchase() {
    if (!ownerBase) return;
    // Nothing is reset here: this only asks, and the work is left to the handler of the event
    // named in positiveSelector.
    ownerBase->showPopup({{"type", 3},
                          {"title", "デバッグ用"},
                          {"message", "課金情報リセット？"},
                          {"negativeSelector", ""},
                          {"positiveSelector", "resetUserParchase"}});
}
