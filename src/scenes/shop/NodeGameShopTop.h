// NodeGameShopTop: the shop home, built in init. Its back button opens the home screen; its four
// menu buttons (tags 0 to 3) open the diamond list (slide-out, then "onJewel"), the stamina
// recovery and the member-cap raise after their checks, and the diamond breakdown (slide-out,
// then the breakdown pop-up whose OK sends "onCloseJewelBreakDown"); one button per campaign
// banner offered (only one shown at a time, turning every 3.5 s) opens that campaign (the panel
// takes the banner's id as its tag and sends "onCampaign" with itself as sender).
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class MenuItem;
}

class NodeGameShopTop : public BaseNode {
public:
    static constexpr int kBannerMenuTag = 20;
    static constexpr int kDiamondPrice = 20;

    static NodeGameShopTop* createWithParent(Base* owner);
    static NodeGameShopTop* create();
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    void onMenu(engine::Ref* sender);
    void onBanner(engine::Ref* sender);
    void onBack(engine::Ref* sender);
    // Developer hook, bound to no control.
    void debugResetCampaignPurchase();

    RecordList banners;
    int shownBanner = 0;
    std::vector<engine::MenuItem*> bannerButtons;  // children of the banner menu

private:
    void rotateBanners(int shown);
    void onStamina();
    void showNotEnoughDiamonds(const char* title);
};
