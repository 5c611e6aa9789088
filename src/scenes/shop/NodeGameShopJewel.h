// NodeGameShopJewel: the diamond pack list of "master_jewel_shop.json" with the diamonds held
// (updated every frame). A pack's buy button keeps its product id and sends "onBuyFromJewel"; the
// back button slides out and sends "backToTopFromJewel". Set-up places a new hidden purchase agent
// on the scene (tag 99999964), which stays for every purchase made from this list.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
}

class NodeGameShopJewel : public BaseNode {
public:
    static constexpr int kListTag = 10;

    static NodeGameShopJewel* createWithParent(Base* owner);
    static NodeGameShopJewel* create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    void onBuy(engine::Ref* sender);
    void onBack(engine::Ref* sender);

    std::string productId;
    RecordList packs;
    engine::Label* balanceLabel = nullptr;
};
