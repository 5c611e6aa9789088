// The gains page over time: the per-frame states, the tap, the rank-up and item pop-ups, the card
// reveal, the boost and place flashes, the OK button and the choice of the next page.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/ResultParts.h"
#include "scenes/liveresult/NodeGameLiveResultGain.h"
#include "widgets/NodeCommonCustomLabel.h"
#include "widgets/NodeCommonTutorial.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using widgetpictures::formatInt;
using records::intOf;
using widgetpictures::pictureOrEmpty;

namespace {

// The flags are a list of their own beside the card ids; a card without a flag counts as not new.
bool isNewCard(size_t index) {
    const RecordValueList& isNew = DataUser::getInstance()->liveGainCharaIsNew;
    return index < isNew.size() && isNew[index].asInt() != 0;
}

// Opens the card detail pop-up of the dropped card; answers whether it opened (the framework
// refuses it before the tutorial's step 6 and while another pop-up is open).
bool openCardDetail(Base* owner, size_t index) {
    const RecordValueList& ids = DataUser::getInstance()->liveGainCharaIds;
    if (!owner || index >= ids.size()) return false;
    owner->showCharaDetailPopup({{"type", 25}, {"userCharaId", ids[index].asInt()}});
    // Whether the pop-up opened is read from the owner's children, by its tag.
    return owner->getChildByTag(OverlayTag::kCharaDetail) != nullptr;
}

// Stopping the actions also drops callbacks still queued on the node. For a card that is the step
// that advances dropIndex, so the tap handler can advance it without counting the card twice.
void showAtOnce(Node* node) {
    node->stopAllActions();
    node->setOpacity(255);
    node->setScale(1.0f);
    node->setVisible(true);
}

}  // namespace

// ======================================================================================= frames

void NodeGameLiveResultGain::update(float) {
    // The usual way is 0 (count-up), 10 and 11 in turn for each dropped card, 20, 21 if items
    // dropped, 999, then 1000. States without a branch here, such as -1, 11, 21 and 1000, do
    // nothing per frame and wait for a callback or a tap.
    switch (pageState) {
        case 0: updateCountUp(); break;
        case 10: updateDropCards(); break;
        case 20:
            if (!DataUser::getInstance()->liveGainItemIds.empty()) {
                Manager::playSE("se_chara_item_get", true);
                // Set before the pop-up is built, so the next frame does not open a second one;
                // its OK leads on to 999.
                pageState = 21;
                showItemGetPop();
            } else {
                pageState = 999;
            }
            break;
        case 999: endOfGains(); break;
        default:
            if (pageState >= 2000 && pageState <= 2060) updateSendCount();
            break;
    }
}

// Decides first whether the count is over, then copies the label values into the visible texts and
// starts the experience bar.
void NodeGameLiveResultGain::updateCountUp() {
    // The rank-up waits for the experience and result counts but not for the coins, which are
    // paused while the pop-up is open. Clearing the flag and leaving state 0 keep it from opening
    // again on the next frame; its OK returns to 0.
    if (rankUpPending && expCountLabel->isEnd() && resultValueCountLabel->isEnd()) {
        rankUpPending = false;
        pageState = -1;
        showRankUpPop();
        coinCountLabel->pauseCountUp();
    } else if (expCountLabel->isEnd() && coinCountLabel->isEnd() && resultValueCountLabel->isEnd()) {
        if (DataUser::getInstance()->selectedBoostItemId >= 1) showBoostImage();
        pageState = 10;
    }

    // The texts follow the labels, also in the frame that leaves the state.
    const int seen = expCountLabel->currentValue;
    if (seen > expLabelSeen) {
        expCountedInRank += seen - expLabelSeen;
        expLabelSeen = seen;
    }
    char text[64];
    // Capped at the rank's maximum: 90 at the start plus 20 counted, of 100, shows "100/100".
    std::snprintf(text, sizeof text, "%d/%d", std::min(currentExp + expCountedInRank, currentExpMax), currentExpMax);
    expLabel->setString(text);
    coinLabel->setString(Manager::getCommaFormat(double(beforeUserCoin) + coinCountLabel->currentValue));

    // The bar jumps to the segment's final fill while the number still counts.
    if (expCountLabel->isCounting() && !expBarMoving) {
        // Starts the bar once per counting segment; the rank-up's OK clears the flag so that the
        // next segment moves it again.
        expBarMoving = true;
        Manager::playMeterSE("se_meter_up");
        expBar->stopAllActions();
        const float fill = expFill(expCountLabel->targetValue - expLabelSeen + currentExp);
        expBar->runAction(Sequence::create(ScaleTo::create(0.2f, fill, 1.0f), CallFunc::create([] {
                                               Manager::stopMeterSE();
                                           })));
    }
}

// Starts one card per visit: state 11 holds the page while the card turns, and the end of
// revealCard returns to 10 with the next index.
void NodeGameLiveResultGain::updateDropCards() {
    Manager::stopMeterSE();
    // Ids and card nodes are separate lists, so the shorter one ends the reveal. With no drops at
    // all the page goes straight on to 20.
    if (dropIndex >= int(DataUser::getInstance()->liveGainCharaIds.size()) || dropIndex >= int(dropCardNodes.size())) {
        pageState = 20;
        return;
    }
    Manager::playSE("se_chara_item_get", true);
    pageState = 11;
    revealCard(dropIndex);
}

// Turns the card by running its horizontal scale between -1 and 1, then shows the new mark and
// moves on. Four steps of 0.1 s and the 0.2 s wait make 0.6 s per card.
void NodeGameLiveResultGain::revealCard(int index) {
    const size_t i = size_t(index);
    const bool isNew = isNewCard(i);
    Node* holder = dropCardNodes[i];
    holder->setVisible(true);
    auto showMark = CallFunc::create([this, i, isNew] {
        if (!isNew || i >= dropNewIcons.size()) return;
        dropNewIcons[i]->setVisible(true);
        dropNewIcons[i]->runAction(FadeIn::create(0.1f));
    });
    auto next = CallFunc::create([this, i, isNew] {
        DataUser* user = DataUser::getInstance();
        // When the detail opens, neither dropIndex nor the state changes here: the page stays in
        // 11 on this card until something else moves it on. During the tutorial this is tried only
        // from step 6.
        if (isNew && (user->isTutorialEnd || user->tutorialStep >= 6) && openCardDetail(ownerBase, i)) return;
        ++dropIndex;
        pageState = 10;
    });
    holder->runAction(Sequence::create(Spawn::create(FadeIn::create(0.1f), ScaleTo::create(0.1f, -1.0f, 1.0f)),
                                       ScaleTo::create(0.1f, 1.0f, 1.0f), ScaleTo::create(0.1f, -1.0f, 1.0f),
                                       ScaleTo::create(0.1f, 1.0f, 1.0f), showMark, DelayTime::create(0.2f), next));
}

void NodeGameLiveResultGain::endOfGains() {
    DataUser* user = DataUser::getInstance();
    // Leaving 999 first makes this run once. 1000 is also the one state in which gotoNext accepts
    // a tap.
    pageState = 1000;
    if (!user->isTutorialEnd) {
        showOkButton();
    } else if (user->coopEventSentStatus == 1 || user->coopEventSentStatus == 2) {
        endCoopBattle();
    } else {
        setUpList4girl();
    }
}

// ======================================================================================= taps

bool NodeGameLiveResultGain::onTouchBegan(Touch*, Event*) {
    // While the page is animating, the touch is not claimed and nothing is skipped.
    if (isAnimating) return false;
    if (pageState == 0) {
        Manager::playSE("se_btn_positive", true);
        // The labels only jump to their ends; the state change is left to the next updateCountUp,
        // so a pending rank-up still gets its pop-up.
        expCountLabel->toEnd();
        coinCountLabel->toEnd();
        resultValueCountLabel->toEnd();
        expBar->stopAllActions();
        expBar->setScale(expFill(expCountLabel->targetValue - expLabelSeen + currentExp), 1.0f);
        // Stopping the bar's actions also drops the callback that would have ended the meter
        // sound, so it is ended here.
        Manager::stopMeterSE();
    } else if (pageState == 11) {
        const size_t count = std::min(DataUser::getInstance()->liveGainCharaIds.size(), dropCardNodes.size());
        // One tap shows all remaining cards but halts at a new one whose detail opens. With four
        // cards, dropIndex 1 and card 2 new, cards 1 and 2 appear and dropIndex stays at 2.
        while (size_t(dropIndex) < count) {
            const size_t i = size_t(dropIndex);
            Manager::playSE("se_btn_positive", true);
            showAtOnce(dropCardNodes[i]);
            if (isNewCard(i)) {
                if (i < dropNewIcons.size()) showAtOnce(dropNewIcons[i]);
                if (openCardDetail(ownerBase, i)) return true;
            }
            ++dropIndex;
        }
        // With the index at the end, the next updateDropCards goes on to 20.
        pageState = 10;
    }
    return true;
}

// ======================================================================================= OK

void NodeGameLiveResultGain::showOkButton() {
    // A second call keeps the present button, so buttons never pile up.
    if (okMenu) return;
    okMenu = widgetpictures::buttonMenu("image/live/btn_ok.png", [this](Ref* sender) { gotoNext(sender); }, kOkItemTag);
    okMenu->setPosition(859, 54);
    okMenu->setName("gainsOk");  // on the scene, beside the page
    // With an owner the button is not a child of the page, so removeOkButton has to take it away
    // separately.
    Node* parent = ownerBase ? static_cast<Node*>(ownerBase) : this;
    parent->addChild(okMenu, 2);
}

void NodeGameLiveResultGain::removeOkButton() {
    if (!okMenu) return;
    Menu* menu = okMenu;
    // A null member means that there is no button, which lets showOkButton build a new one.
    okMenu = nullptr;
    menu->removeFromParent();
}

// Leaves the page by the first case that applies: tutorial, score event, exchange event, team
// score event, star points left, then the love page. If several event flags are set, the earlier
// one wins.
void NodeGameLiveResultGain::gotoNext(Ref* sender) {
    if (pageState != 1000) return;
    DataUser* user = DataUser::getInstance();
    if (!user->isTutorialEnd) {
        // The tutorial accepts the tap at sub-step 1 only. The state remains 1000 on this path, so
        // it is the move to 2 that keeps a second tap from adding another tutorial layer.
        if (user->tutorialSubStep != 1) return;
        Manager::playSE("se_btn_positive", true);
        removeOkButton();
        user->tutorialSubStep = 2;
        addChild(NodeCommonTutorial::createWithParent(ownerBase, this, Record()), 5, kTutorialTag);
        return;
    }
    Manager::playSE("se_btn_positive", true);
    removeOkButton();
    // From here a further tap fails the check for 1000, and update has nothing to do for -1.
    pageState = -1;
    const Record& result = user->liveResult;
    if (records::cell(result, "toShowScoreEventGain").asBool()) {
        hideNodes("gotoResultScoreEvent");
    } else if (records::cell(result, "toShowExchangeEventGain").asBool()) {
        hideNodes("gotoResultExchangeEvent");
    } else if (records::cell(result, "toShowTeamScoreEventGain").asBool()) {
        hideNodes("gotoResultTeamScoreEvent");
    } else if (user->liveStarPoint >= 1) {
        // Reached only when no event page follows, so the question about undistributed points is
        // not asked on the event paths.
        Manager::playSE("se_btn_positive", true);
        btnEffect(dynamic_cast<Node*>(sender));
        showOwnerPopup({{"type", 3},
                        {"name", "starPointsLeft"},
                        {"title", "振り分けしていません"},
                        {"message", "振り分けしないと獲得したスターPt.は失効して\nしまいますがよろしいですか？"},
                        {"negativeSelector", "resetStatus"},
                        {"positiveSelector", "gotoResultLove"}});
    } else {
        // The picker layer hangs on the owner and not on the page, so it is removed by its own
        // tag.
        if (ownerBase) ownerBase->removeChildByTag(kPickerLayerTag);
        hideNodes("gotoResultLove");
    }
}

// ======================================================================================= pop-ups

Node* NodeGameLiveResultGain::addPagePopup() { return widgetpictures::addPopupLayer(this, 170, kPopupTag); }

void NodeGameLiveResultGain::removePagePopup() {
    // Both pointers are cleared with the layer; afterwards showPlaceText finds no panel and
    // answers null.
    cheerPanel = nullptr;
    cheerStageLabel = nullptr;
    removeChildByTag(kPopupTag);
}

// Runs while currentRank is still the old rank: the pop-up shows it beside the next one with the
// stamina of both, and only the OK makes the change.
void NodeGameLiveResultGain::showRankUpPop() {
    if (currentRank < 10) {
        Manager::playSE("se_rank_up", true);
    } else {
        Manager::stopVOICE();
        char voice[48];
        // The random number modulo 10, plus 1, picks one of the voices 1 to 10.
        std::snprintf(voice, sizeof voice, "rankup/rankup%d_%d", 1, int(engine::arc4random() % 10) + 1);
        Manager::playVOICE(voice, true);
    }
    Node* inner = addPagePopup();
    Sprite* picture = pictureOrEmpty("image/live/popup_rankup.png");
    picture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(picture);

    DataMaster* master = DataMaster::getInstance();
    const Record now = master->getUserRankData(currentRank);
    const Record next = master->getUserRankData(currentRank + 1);
    const int staminaNow = intOf(now, "STAMINA");
    const int staminaNext = intOf(next, "STAMINA");
    auto text = [&](const Vec2& at, int value, const char* colour) {
        Label* label = widgetpictures::label(false, 18, TextHAlignment::CENTER, Size(100, 30), colour, formatInt("%d", value));
        label->setPosition(at);
        picture->addChild(label);
    };
    text(Vec2(260, 63), currentRank, "363636");
    text(Vec2(340, 63), currentRank + 1, "363636");
    text(Vec2(260, 13), staminaNow, "363636");
    // The new stamina is coloured only when it really rises.
    text(Vec2(340, 13), staminaNext, staminaNext > staminaNow ? "d6006b" : "363636");

    // Copied into the callback by value, since the record is gone by the time OK is tapped.
    const int nextExpMax = intOf(next, "EXP");
    Menu* ok = widgetpictures::buttonMenu("image/system/btn_ok.png", [this, nextExpMax](Ref*) {
        Manager::playSE("se_btn_negative", true);
        // Moves the page into the new rank: experience restarts at 0 with an empty bar, and the
        // cleared flag lets the bar run again. Then the experience label is set up for the next
        // segment, the coins go on from where they paused, and state 0 resumes the count-up.
        ++currentRank;
        rankLabel->setString(formatInt("%d", currentRank));
        currentExpMax = nextExpMax;
        expBar->stopAllActions();
        expBar->setScale(0.0f, 1.0f);
        currentExp = 0;
        expCountedInRank = 0;
        expBarMoving = false;
        setUpGainExpLabel(expBeforeRankUp, 0);
        coinCountLabel->resumeCountUp();
        removePagePopup();
        pageState = 0;
        Manager::playMeterSE("se_meter_up");
    }, kOkItemTag);
    ok->setPosition(visibleSize.width / 2, 120);
    inner->addChild(ok, 2, kPopupButtonTag);
    widgetpictures::popIn(inner);
}

void NodeGameLiveResultGain::showItemGetPop() {
    Node* inner = addPagePopup();
    Sprite* frame = pictureOrEmpty("image/live/frame_item_drop.png");
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 10);
    inner->addChild(frame);

    // Drops counted per item, in the order the items first dropped.
    std::vector<std::pair<int, int>> counts;
    // The linear search keeps the order of the first drops: ids 7, 3, 7 become 7 with "x2", then 3
    // with "x1".
    for (const RecordValue& id : DataUser::getInstance()->liveGainItemIds) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == id.asInt(); });
        if (it == counts.end())
            counts.emplace_back(id.asInt(), 1);
        else
            ++it->second;
    }
    const float n = float(counts.size());
    for (size_t k = 0; k < counts.size(); ++k) {
        Sprite* icon = pictureOrEmpty(Manager::getPathServerItem(counts[k].first));
        const float width = icon->getContentSize().width;
        icon->setOpacity(255);
        // Centres lie 1.25 widths apart and the row is centred in the frame: three icons 80 wide
        // sit at -100, 0 and +100 from the middle.
        icon->setPosition(frame->getContentSize().width / 2 - 0.625f * (n - 1) * width + 1.25f * float(k) * width, 168);
        frame->addChild(icon, 1);
        Label* label = Manager::getCommonLbl3(14);
        label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        label->setDimensions(width, 30);
        label->setString(formatInt("x%d", counts[k].second));
        label->setPosition(0, -34);
        // As a child of the icon, the count needs no offset for the icon's place in the row.
        icon->addChild(label);
    }

    Menu* ok = widgetpictures::buttonMenu("image/system/btn_ok.png", [this](Ref*) {
        Manager::playSE("se_btn_negative", true);
        removePagePopup();
        pageState = 999;
    }, kOkItemTag);
    ok->setPosition(visibleSize.width / 2, 120);
    inner->addChild(ok, 2, kPopupButtonTag);
    widgetpictures::popIn(inner);
}

// ======================================================================================= flashes

void NodeGameLiveResultGain::showBoostImage() {
    if (!boostIcon) return;
    // The icon's position is relative to its own parent, so it goes through world space into the
    // page's space, where the flash is drawn.
    const Vec2 onPage = convertToNodeSpace(boostIcon->getParent()->convertToWorldSpace(boostIcon->getPosition()));
    resultparts::flash(boostIcon, boostIcon->getColor(), this, onPage);
}

std::string NodeGameLiveResultGain::placeText(int place) {
    // Places start at 1; 0 or less means no place and shows a dash.
    return place >= 1 ? Manager::getCommaFormat(place) + "位" : "-";
}

// Writes the place and hands back its label for the flash; null without an open panel or when the
// tagged child is no label.
Label* NodeGameLiveResultGain::showPlaceText(int tag, int place) {
    auto* label = cheerPanel ? dynamic_cast<Label*>(cheerPanel->getChildByTag(tag)) : nullptr;
    if (label) label->setString(placeText(place));
    return label;
}

void NodeGameLiveResultGain::showPlaceFlash(int tag, int place) {
    Label* label = showPlaceText(tag, place);
    if (!label) {
        // Without a label there is no flash to wait for, so the state is set at once. Otherwise
        // the flash's callback sets it, and both ways updateSendCount carries on from 2030.
        pageState = 2030;
        return;
    }
    Manager::playSE("se_rank_up", true);
    const Size size = label->getContentSize();
    // Takes the label's position as its lower left corner: a 100 by 30 label at (200, 50) flashes
    // around (250, 65).
    const Vec2 centre = label->getPosition() + Vec2(size.width / 2, size.height / 2);
    resultparts::flash(label, label->getColor(), cheerPanel, centre, [this] { pageState = 2030; });
}

void NodeGameLiveResultGain::showUserRankupImage() { showPlaceFlash(kUserPlaceTag, cheerUserRank); }

void NodeGameLiveResultGain::showTotalRankupImage() { showPlaceFlash(kTotalPlaceTag, cheerTotalRank); }
