// The event multiplier pop-ups of the live start: spend two (four, three) times the song's cost
// for that many times the event reward. Three variants:
//   - stamina (a song that is not an event song, score and team score events): x1, x2 of the
//     stamina, into DataUser::scoreEventStaminaKeisu, stored as "SCORE_EVENT_STAMINA_KEISU";
//   - event item (an event song of those events, from the spurt on): x1, x2, x4 of the items,
//     into DataUser::scoreEventItemKeisu, stored as "SCORE_EVENT_ITEM_KEISU";
//   - exchange (exchange events, from the spurt on): x1, x2, x3 of the stamina, into
//     DataUser::scoreEventStaminaKeisu, stored as "EXCHANGE_EVENT_ITEM_KEISU".
// The stored choice is lit again only while the player can afford it (else it becomes 1.0). A
// shortage never closes the pop-up: it opens the stamina recovery offer or a notice above it.
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;
using records::intOf;
using records::textOf;
using namespace liveselect;
using namespace widgetpictures;

namespace {

using Kind = NodeGameLiveMusicSelect::MultiplierKind;

// Shared by the menu of multiplier buttons and the menus of the no and yes buttons.
constexpr int kButtonMenuTag = 200;

// Each variant has a key of its own. Stamina and exchange write the same DataUser field, but their
// stored choices don't overwrite each other.
const char* storedKey(Kind kind) {
    switch (kind) {
        case Kind::kStamina: return "SCORE_EVENT_STAMINA_KEISU";
        case Kind::kEventItem: return "SCORE_EVENT_ITEM_KEISU";
        case Kind::kExchange: return "EXCHANGE_EVENT_ITEM_KEISU";
    }
    return "";
}

std::string number(int value) { return std::to_string(value); }

// For n = 2 and lit, the result is "image/event/btn_num2_on.png". The number is the factor itself,
// not the button's index.
std::string buttonPicture(int n, bool lit) {
    char name[64];
    std::snprintf(name, sizeof name, lit ? "image/event/btn_num%d_on.png" : "image/event/btn_num%d_off.png", n);
    return name;
}

// The parent picture holds the label, so the returned pointer is of use only while that picture is
// on screen.
engine::Label* addLabel(engine::Node* parent, const std::string& text, engine::TextHAlignment alignment,
                        const char* colour, const Vec2& position, float width) {
    engine::Label* label = Manager::getCommonLbl(18);
    label->setLineHeight(28);
    label->setDimensions(width, 50);
    label->setAdditionalKerning(-0.5f);
    label->setAlignment(alignment);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setString(text);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

}  // namespace

// The live type decides what have and cost count: event items for an event song, stamina for any
// other. The caller must pass both in that unit.
void NodeGameLiveMusicSelect::showUseDoubleStaminaPopup(int have, int cost) {
    const bool eventSong = DataUser::getInstance()->liveType == LiveType::kEventSongs;
    buildMultiplierPopup(eventSong ? MultiplierKind::kEventItem : MultiplierKind::kStamina, have, cost);
}

void NodeGameLiveMusicSelect::showUseDoubleStaminaPopupByExchange(int have, int cost) {
    buildMultiplierPopup(MultiplierKind::kExchange, have, cost);
}

// Builds the pop-up in its x1 state and then restores the stored choice through onMultiplier, the
// same path a tap takes. The kind, have and cost are kept in members because later taps calculate
// from them.
void NodeGameLiveMusicSelect::buildMultiplierPopup(MultiplierKind kind, int have, int cost) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    // A pop-up still open is removed and its buttons forgotten first, so that the button list
    // holds just the new ones.
    if (multiplierLayer && multiplierLayer->getParent()) multiplierLayer->removeFromParent();
    multiplierButtons.clear();
    multiplierKind = kind;
    multiplierHave = have;
    multiplierCost = cost;
    multiplierItemName.clear();
    // Exchange events have no item to name, so the name stays empty and the lead text below uses a
    // fixed word instead.
    if (kind != MultiplierKind::kExchange) {
        const int itemId = intOf(master->getEvent(user->liveEventId), "SCORE_EVENT_ITEM_ID");
        multiplierItemName = textOf(master->getScoreEventItemData(itemId), "NAME");
    }
    const bool itemVariant = kind == MultiplierKind::kEventItem;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    multiplierLayer = engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), w, h);
    addChild(multiplierLayer, OverlayTag::kOverlayZOrder);
    Base::addTouchBlocker(multiplierLayer);
    engine::Layer* inner = engine::Layer::create();
    inner->setContentSize(engine::Size(w, h));
    multiplierLayer->addChild(inner);
    engine::Sprite* picture =
        widgetpictures::pictureOrEmpty(itemVariant ? "image/event/popup_ptup.png" : "image/event/popup_itemup.png");
    picture->setPosition(w / 2, h / 2);
    inner->addChild(picture);

    using engine::TextHAlignment;
    // The three labels start at factor 1: with have 50 and cost 15 they read 15, 50 and 35.
    // onMultiplier rewrites them for another factor.
    multiplierCostLabel = addLabel(picture, number(cost), TextHAlignment::LEFT, "d6006b", Vec2(320, 157), 360);
    multiplierHaveLabel = addLabel(picture, number(have), TextHAlignment::CENTER, "363636", Vec2(90, 118), 360);
    multiplierAfterLabel =
        addLabel(picture, number(have - cost), TextHAlignment::CENTER, "d6006b", Vec2(170, 118), 360);
    if (itemVariant) {
        addLabel(picture, Manager::fillMessage("%s消費", {multiplierItemName}), TextHAlignment::RIGHT, "363636",
                 Vec2(0, 157), 280);
        addLabel(picture, Manager::fillMessage("%s", {multiplierItemName}), TextHAlignment::LEFT, "363636",
                 Vec2(150, 118), 200);
    }

    // The position in this list is the button's index and tag. lightMultiplierButton works out the
    // picture number from the index alone, so a change to the factors has to be made there too.
    switch (kind) {
        case MultiplierKind::kStamina: multiplierFactors = {1, 2}; break;
        case MultiplierKind::kEventItem: multiplierFactors = {1, 2, 4}; break;
        case MultiplierKind::kExchange: multiplierFactors = {1, 2, 3}; break;
    }
    std::vector<engine::MenuItem*> items;
    for (size_t i = 0; i < multiplierFactors.size(); ++i) {
        // Only the first button starts lit, which matches the factor of 1.0 that startLive sets
        // before it opens the pop-up.
        const std::string face = buttonPicture(multiplierFactors[i], i == 0);
        const int index = static_cast<int>(i);
        engine::MenuItemImage* button = imageButton(face, [this, index](engine::Ref*) { onMultiplier(index, true); });
        button->setTag(index);
        multiplierButtons.push_back(button);
        items.push_back(button);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->alignItemsHorizontally();
    menu->setPosition(w / 2, 198);
    inner->addChild(menu, 2, kButtonMenuTag);

    // The stored choice, only while it is still affordable.
    const float stored = AppData::getFloat(storedKey(kind));
    // Stays -1 for a stored 1.0 or a factor this variant doesn't have; the pop-up then simply
    // keeps its x1 state.
    int storedIndex = -1;
    bool affordable = false;
    if (stored == 2.0f) {
        storedIndex = 1;
        // The whole multiplied cost must be covered: a song of 15 needs 30 for x2, so 29 isn't
        // enough. The stamina variant looks at the current stamina, the others at the amount
        // passed in.
        affordable = kind == MultiplierKind::kStamina ? user->userStamina >= 2 * cost : 2 * cost <= have;
    } else if (stored == 4.0f && kind == MultiplierKind::kEventItem) {
        storedIndex = 2;
        affordable = 4 * cost <= have;
    } else if (stored == 3.0f && kind == MultiplierKind::kExchange) {
        storedIndex = 2;
        affordable = have >= 3 * cost;
    }
    if (storedIndex >= 0) {
        if (affordable) {
            // Besides lighting the button, this puts the factor back into DataUser, where
            // startLive has just reset it to 1.0. It makes no sound, since nobody tapped.
            onMultiplier(storedIndex, false);
        } else {
            // Only the stored value needs changing: the button and the labels already stand at x1.
            AppData::setFloat(storedKey(kind), 1.0f);
        }
    }

    // The %s is the event item's name, or the word for event points in an exchange event.
    const char* lead = kind == MultiplierKind::kEventItem ? "%sの消費が多い場合、" : "%sを多く獲得できます。";
    engine::Label* leadLabel = Manager::getCommonLbl(18);
    leadLabel->setLineHeight(28);
    leadLabel->setDimensions(360, 50);
    leadLabel->setAdditionalKerning(-0.5f);
    leadLabel->setString(
        Manager::fillMessage(lead, {kind == MultiplierKind::kExchange ? std::string("イベントPt") : multiplierItemName}));
    leadLabel->setPosition(80, itemVariant ? 250.0f : 228.5f);
    picture->addChild(leadLabel);

    engine::MenuItemImage* no = addImageButton(inner, "image/system/btn_no.png", Vec2(w / 2 - 100, 70), 2, 0,
                                               [this](engine::Ref* sender) { onMultiplierNo(sender); });
    no->getParent()->setTag(kButtonMenuTag);
    engine::MenuItemImage* yes = addImageButton(inner, "image/system/btn_yes.png", Vec2(w / 2 + 100, 70), 2, 0,
                                                [this](engine::Ref* sender) { onMultiplierYes(sender); });
    yes->getParent()->setTag(kButtonMenuTag);

    // Only the inner layer grows; the dark layer with its touch blocker covers the panel at full
    // size from the start.
    inner->setScale(0.0f);
    inner->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

// Button i carries the number i + 1, except that the third is 4 in the event item variant. Index 1
// in an exchange event gives num1 off, num2 on and num3 off.
void NodeGameLiveMusicSelect::lightMultiplierButton(int index, bool thirdIsFour) {
    for (size_t i = 0; i < multiplierButtons.size(); ++i) {
        const int n = (thirdIsFour && i == 2) ? 4 : static_cast<int>(i) + 1;
        setButtonPicture(multiplierButtons[i], buttonPicture(n, static_cast<int>(i) == index));
    }
}

// Serves the stamina variant as well: that one has two buttons, so the rule for the third has no
// effect.
void NodeGameLiveMusicSelect::setUserDoubleStaminaBtn(int index) { lightMultiplierButton(index, true); }

void NodeGameLiveMusicSelect::setUserDoubleStaminaBtnByExchange(int index) { lightMultiplierButton(index, false); }

// Takes a choice, from a tap or from the stored value, and either refuses it or applies it
// everywhere at once: buttons, DataUser, stored value and labels. An index outside the factors, or
// a pop-up without buttons, is ignored.
void NodeGameLiveMusicSelect::onMultiplier(int index, bool withSound) {
    if (index < 0 || index >= static_cast<int>(multiplierFactors.size()) || multiplierButtons.empty()) return;
    DataUser* user = DataUser::getInstance();
    if (withSound) Manager::playSE("se_btn_light", true);
    const int factor = multiplierFactors[index];
    const bool itemVariant = multiplierKind == MultiplierKind::kEventItem;
    // Stamina is read afresh, as it can change while the pop-up stays open; the item count is the
    // one given at opening.
    const int have = itemVariant ? multiplierHave : user->userStamina;
    const int cost = factor * multiplierCost;

    // Factor 1 isn't checked, because startLive has already refused a song whose plain cost isn't
    // covered. With cost 20 and 45 in hand, x2 (40) passes and x3 (60) is refused.
    if (factor != 1 && have < cost) {
        if (itemVariant) {
            showNgPop(Manager::fillMessage("%sの数が不足しています", {multiplierItemName}));
        } else if (user->userStamina < user->userStaminaMax) {
            // Recovery is offered only below the maximum; with full stamina there is nothing to
            // refill, so a notice appears instead.
            if (ownerBase) ownerBase->showStaminaRecoverWayPopup();
        } else {
            showNgPop("スタミナが不足しています");
        }
        // Leaves before anything is written, so the previous choice stays lit and in force.
        return;
    }
    if (multiplierKind == MultiplierKind::kExchange) {
        setUserDoubleStaminaBtnByExchange(index);
    } else {
        setUserDoubleStaminaBtn(index);
    }
    if (itemVariant) {
        user->scoreEventItemKeisu = static_cast<float>(factor);
    } else {
        user->scoreEventStaminaKeisu = static_cast<float>(factor);
    }
    // Stored on each accepted choice, not on yes, so it is remembered even if the player then
    // declines.
    AppData::setFloat(storedKey(multiplierKind), static_cast<float>(factor));
    multiplierCostLabel->setString(number(cost));
    multiplierAfterLabel->setString(number(have - cost));
    if (!itemVariant) multiplierHaveLabel->setString(number(user->userStamina));
}

namespace {

// Takes the pointer by reference so that the member itself becomes null and a removed layer isn't
// used again.
void closeLayer(engine::LayerColor*& layer) {
    if (layer && layer->getParent()) layer->removeFromParent();
    layer = nullptr;
}

}  // namespace

// Drops the buttons before the layer: with an empty list onMultiplier returns at its first check
// and doesn't reach the labels that went with the layer. The factor in DataUser stays until the
// next startLive resets it.
void NodeGameLiveMusicSelect::onMultiplierNo(engine::Ref*) {
    Manager::playSE("se_btn_negative", true);
    multiplierButtons.clear();
    closeLayer(multiplierLayer);
}

// Nothing is calculated here, since onMultiplier wrote the factor when it was chosen. It goes
// straight to the slide-out, so the steps that follow offerMultiplier in startLive don't run on
// this path and the live type stays as it was.
void NodeGameLiveMusicSelect::onMultiplierYes(engine::Ref*) {
    Manager::playSE("se_btn_negative", true);
    multiplierButtons.clear();
    closeLayer(multiplierLayer);
    hideNodes("gotoGuestSelect");
}
