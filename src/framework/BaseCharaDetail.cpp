// Base: the card detail pop-up (the card's two pictures with the flip between them, and the OK
// button that closes it).
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonCharaButton.h"

using namespace engine;

namespace {

using records::intOf;

bool boolOf(const Record& r, const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->second.asBool();
}

constexpr int kTypeUserChara = 25;
constexpr int kTypeMasterChara = 26;
constexpr float kCardScale = 0.9f;

}  // namespace

void Base::showCharaDetailPopup(Record description) {
    DataUser* user = DataUser::getInstance();
    if (!user->isTutorialEnd && user->tutorialStep < 6) return;
    int type = intOf(description, "type");
    if (type == kTypeUserChara && intOf(description, "userCharaId") == 0) return;
    if (type == kTypeMasterChara && intOf(description, "masterCharaId") == 0) return;
    if (isPopupOpen) return;

    isPopupOpen = true;
    popupDescription = std::move(description);
    LayerColor* layer = addDimmedLayer(OverlayTag::kCharaDetail, 170);
    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    layer->addChild(inner);

    bool toRotate = boolOf(popupDescription, "toRotate");
    detailFavorite = 0;

    int masterId = 0;
    int status = 0;
    if (type == kTypeUserChara) {
        Record card = user->userChara_get(intOf(popupDescription, "userCharaId"));
        masterId = intOf(card, "CHARA_ID");
        status = intOf(card, "STATUS");
        detailFavorite = intOf(card, "FAVORITE");
    } else {
        masterId = intOf(popupDescription, "masterCharaId");
    }
    popupDescription["saved_masterCharaId"] = masterId;
    popupDescription["saved_status"] = status;

    unevolvedCardNode = NodeCommonCharaButton::createCardWithShadow(masterId, 0);
    evolvedCardNode = NodeCommonCharaButton::createCardWithShadow(masterId, 1);
    for (Node* card : {unevolvedCardNode, evolvedCardNode}) {
        card->setPosition(320, visibleSize.height / 2 - 24);
        card->setScale(kCardScale);
        if (toRotate) card->setRotation(-4);
        inner->addChild(card);
    }
    (status == 0 ? evolvedCardNode : unevolvedCardNode)->setVisible(false);

    addPopupButton(inner, "image/system/btn_ok.png", Vec2(visibleSize.width - 240, 41), [this](Ref*) {
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_positive", true);
        closeCharaDetailPopup();
        eventFromView("onCloseCharaDetailPopup", nullptr);
    });
    popIn(inner);
}

void Base::closeCharaDetailPopup() {
    Node* overlay = getChildByTag(OverlayTag::kCharaDetail);
    if (!overlay) return;
    isPopupOpen = false;
    overlay->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0e-7f), RemoveSelf::create()));
    unevolvedCardNode = nullptr;
    evolvedCardNode = nullptr;
}
