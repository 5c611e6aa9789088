// NodeGameLessonCharaList, mode 5: choosing cards for sale, the sale pop-up, the warning for rare
// cards and the sale itself. The coins and the deletion of the cards are one player-database
// batch, so a sale is written whole or not at all.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/SelectionOrderObj.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

// The level comes from the player's card and the rarity from its master row. Adding and removing a
// card both use this price, so the total returns to its former value as long as the level stays
// the same while the card is chosen.
int NodeGameLessonCharaList::salePrice(const Record& card) const {
    DataMaster* master = DataMaster::getInstance();
    return master->getSaleByRare(intOf(card, "LEVEL"), intOf(master->getCharaData(intOf(card, "CHARA_ID")), "RARE"));
}

// One tap chooses and the next one releases, decided by the button's own isSelected. saleIds and
// saleTotal must change together, because the sale pays out the total and deletes the IDs without
// comparing them.
void NodeGameLessonCharaList::onSaleTap(NodeCommonCharaButton* button, const Record& card) {
    const int id = intOf(card, "ID");
    if (!button->isSelected) {
        Manager::playSE("se_btn_light", true);
        btnEffect(button);
        // Checked before anything is recorded, so a tap beyond the limit leaves the button
        // unmarked and the list and total as they were.
        if (static_cast<int>(saleIds.size()) >= kSaleLimit) {
            char message[128];
            std::snprintf(message, sizeof message, "売却は一度に\n%d枚までしかできません。", kSaleLimit);
            if (ownerBase)
                ownerBase->showPopup({{"type", 0}, {"title", "売却"}, {"message", message}, {"positiveSelector", ""}});
            return;
        }
        markChosen(button);
        saleIds.push_back(id);
        saleTotal += salePrice(card);
        setTotalSaleLabel();
        return;
    }
    unmarkChosen(button);
    auto it = std::find(saleIds.begin(), saleIds.end(), id);
    // An ID that is not in the list never added to the total, so nothing may be subtracted for it.
    if (it == saleIds.end()) return;
    saleIds.erase(it);
    saleTotal -= salePrice(card);
    setTotalSaleLabel();
}

void NodeGameLessonCharaList::onRareOneAll(Ref* sender) {
    // Drops any choice made by hand first, so the pop-up offers only the cards found by this loop
    // and none is listed twice.
    onClear(nullptr);
    for (const Record& card : DataUser::getInstance()->userCharaList) {
        // Favourites are left out, as are all cards whose rarity is not exactly 1.
        if (intOf(card, "RARE") != 1 || intOf(card, "FAVORITE") != 0) continue;
        // Decided from the card, not its button: most cards have none.
        if (!saleChoosable(card)) continue;
        saleIds.push_back(intOf(card, "ID"));
        saleTotal += salePrice(card);
        setTotalSaleLabel();
    }
    // Passing the sender on lets onSalePopup recognise this button by its tag. If no card
    // qualified, no pop-up opens.
    if (!saleIds.empty()) onSalePopup(sender);
}

void NodeGameLessonCharaList::setTotalSaleLabel() {
    // Without its labels the panel simply shows nothing; saleTotal itself is kept by the callers
    // and does not depend on them.
    if (!coinLabel || !totalLabel) return;
    coinLabel->setString(Manager::getCommaFormat(DataUser::getInstance()->userCoin));
    totalLabel->setString(Manager::getCommaFormat(saleTotal));
    coinLabel->setTextColor(Manager::hexToColor("333333", 255));
    totalLabel->setTextColor(Manager::hexToColor("333333", 255));
}

void NodeGameLessonCharaList::onSalePopup(Ref* sender) {
    auto* pressed = dynamic_cast<Node*>(sender);
    // Remembers where the choice came from, which decides in onSaleNo whether it is dropped. A
    // null sender, or one that is not a node, counts as a choice made by hand.
    saleFromRareOneAll = pressed && pressed->getTag() == kRareOneAllTag;
    if (saleIds.empty()) return;
    // Reset for each pop-up, so a rare card in an earlier choice does not cause a warning for this
    // one.
    saleHasRare = false;
    Manager::playSE("se_btn_positive", true);
    btnEffect(pressed);
    const RecordList rows = getSelectedIds(saleIds);

    Node* inner = addPanelPopup(kSalePopupTag);
    inner->setName("saleConfirm");
    Sprite* frame = widgetpictures::pictureOrEmpty("image/lesson/popup_bye.png");
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);

    const int n = static_cast<int>(rows.size());
    // Six cards fit in a row of height 110, and the content is never lower than the view's 220.
    // Six cards need 110 and get 220; 13 cards need three rows and get 330.
    const float contentHeight = std::max(220.0f, std::ceil(static_cast<float>(n) / 6.0f) * 110.0f);
    auto* cards = ui::ScrollView::create();
    cards->setDirection(ui::ScrollView::Direction::VERTICAL);
    cards->setBounceEnabled(false);
    cards->setContentSize(Size(630, 220));
    cards->setInnerContainerSize(Size(630, contentHeight));
    cards->setAnchorPoint(Vec2(0.5f, 0.5f));
    cards->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2 + 20));
    inner->addChild(cards, 1);
    for (int i = 0; i < n; ++i) {
        const Record& row = rows[static_cast<size_t>(i)];
        auto* button = NodeCommonCharaButton::createWithParent(ownerBase, this, intOf(row, "CHARA_ID"), intOf(row, "ID"), 90.0f);
        if (!button) continue;
        // Rows are placed from the top of the content downwards. With 13 cards the height is 330,
        // so card 0 sits at (50, 275) and card 7 at (150, 165).
        button->setPosition(50.0f + 100.0f * static_cast<float>(i % 6), contentHeight - 55.0f - 110.0f * static_cast<float>(i / 6));
        button->showRareImg(intOf(row, "RARE"));
        cards->addChild(button, 1);
        // Makes onSaleConfirm ask a second time before selling; cards of rarity 1 do not set it.
        if (intOf(row, "RARE") > 1) saleHasRare = true;
    }
    cards->jumpToTop();

    Label* total = Manager::getCommonLbl(28);
    total->setString(Manager::getCommaFormat(saleTotal));
    total->setHorizontalAlignment(TextHAlignment::CENTER);
    total->setTextColor(Manager::hexToColor("333333", 255));
    total->setDimensions(300, 34);
    total->setPosition(visibleSize.width / 2 - 150, visibleSize.height / 2 - 140);
    inner->addChild(total, 2);
    Label* count = Manager::getCommonLbl(22);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%d", n);
    count->setString(digits);
    count->setHorizontalAlignment(TextHAlignment::RIGHT);
    count->setTextColor(Manager::hexToColor("ff5a98", 255));
    count->setDimensions(100, 28);
    count->setPosition(visibleSize.width / 2 - 100, visibleSize.height / 2 - 100);
    inner->addChild(count, 2);
    Label* chosen = Manager::getCommonLbl(22);
    chosen->setString("枚選択中");
    chosen->setTextColor(Manager::hexToColor("333333", 255));
    chosen->setDimensions(0, 28);
    chosen->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 100);
    inner->addChild(chosen, 2);

    const float y = visibleSize.height / 2 - 210;
    inner->addChild(pictureButton("image/system/btn_no.png", Vec2(visibleSize.width / 2 - 150, y),
                                  [this](Ref* s) { onSaleNo(s); }, -1, "negative"),
                    3);
    inner->addChild(pictureButton("image/system/btn_yes.png", Vec2(visibleSize.width / 2 + 150, y),
                                  [this](Ref*) {
                                      Manager::playSE("se_btn_positive", true);
                                      onSaleConfirm();
                                  }, -1, "positive"),
                    3);
}

void NodeGameLessonCharaList::onSaleNo(Ref*) {
    // Refusing drops only a choice that onRareOneAll made. Cards picked by hand stay chosen, so
    // the player can go on changing the selection.
    if (saleFromRareOneAll) {
        saleFromRareOneAll = false;
        onClear(nullptr);
    }
    Manager::playSE("se_btn_negative", true);
    removeChildByTag(kSalePopupTag);
}

void NodeGameLessonCharaList::onSaleConfirm() {
    // The sale pop-up stays open under the warning and nothing is sold yet. Accepting the warning
    // leads to onSaleConfirmed, and the empty negativeSelector names no action for refusing.
    if (saleHasRare) {
        if (ownerBase)
            ownerBase->showPopup({{"type", 3},
                                  {"name", "rareSale"},
                                  {"title", "警告"},
                                  {"message", "売却するカードに\n★★以上のレアカードが\n含まれています。\nよろしいですか？"},
                                  {"positiveSelector", "onSaleConfirmed"},
                                  {"negativeSelector", ""}});
        return;
    }
    removeChildByTag(kSalePopupTag);
    onSale();
}

// Named as text in the warning's positiveSelector, so the two names have to change together. It
// does not look at saleHasRare again, which would only bring the warning back.
void NodeGameLessonCharaList::onSaleConfirmed() {
    removeChildByTag(kSalePopupTag);
    onSale();
}

void NodeGameLessonCharaList::onSale() {
    DataUser* user = DataUser::getInstance();
    {
        // Everything up to commit belongs to one batch, so a new database write that is part of
        // the sale has to go inside this block.
        userdb::Batch batch;
        // Must come before saleTotal is set to 0 below, or the player would be credited nothing.
        user->addItem(1, saleTotal);
        if (selectionOrder) selectionOrder->clearOrder();
        chosenOrder_.clear();
        saleTotal = 0;
        setTotalSaleLabel();
        RecordList sold;
        for (int id : saleIds) {
            // Each row is copied while the card still exists, since userChara_delete comes later.
            // REASON_ID is therefore set only on the copy that is posted, not on the player's own
            // row.
            Record card = user->userChara_get(id);
            card["REASON_ID"] = 1;
            sold.push_back(std::move(card));
        }
        DataServer::getInstance()->postDeletedChara(std::move(sold));
        // Still needs the full saleIds, so the list must not be emptied earlier in this block,
        // although the order and the total already are.
        user->userChara_delete(saleIds, 1);
        batch.commit();
    }
    // Runs after the batch has been committed and closed, so the list is rebuilt from the state
    // after the sale.
    updateList();
}
