// NodeGameExchangeBase: the two steps of the panel, the wanted-card list, the material icons and
// the exchange itself with its two logs.
#include "scenes/exchange/NodeGameExchangeBase.h"

#include <algorithm>
#include <cmath>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "scenes/exchange/GameExchangeScene.h"
#include "widgets/ListShields.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonTutorial.h"
#include "widgets/WidgetPictures.h"
#include "framework/EntryScope.h"

using namespace engine;
using records::intOf;

namespace {

// Used twice: as the suffix of the saved flag, giving IS_SHOW_TUTORIAL_150, and as the
// tutorialStep put into DataUser for the page. A changed value therefore also means a new flag.
constexpr int kTutorialStep = 150;
// The material icons on the step-2 frame, in selection order.
const Vec2 kIconPlaces[NodeGameExchangeBase::kIconSlots] = {{80, 214},  {197, 214}, {314, 214},
                                                              {137, 105}, {253, 105}, {369, 105}};
// The wanted-card grid: three columns of 174 points, rows of 255, at least 430 high.
constexpr float kGridWidth = 543.0f;
constexpr float kGridMinHeight = 430.0f;
// Three columns take 522 of the 543 points of kGridWidth; the remaining 21 stay free at the right
// edge.
constexpr float kColumnWidth = 174.0f;
constexpr float kRowHeight = 255.0f;

// A picture button alone in its menu at the position.
Menu* buttonMenu(MenuItemImage* item, const Vec2& position) {
    // The item sits at the menu's origin, so the position given to the menu is where the button
    // appears.
    Menu* menu = Menu::create(item, nullptr);
    item->setPosition(Vec2::ZERO);
    menu->setPosition(position);
    return menu;
}

// Named after the picture's file name without its extension ("frame_step1"): scripts tap it by name.
MenuItemImage* pictureItem(const std::string& picture, const ccMenuCallback& onTap) {
    MenuItemImage* item = MenuItemImage::create(picture, picture, onTap);
    item->setName(widgetpictures::nameAfterPicture(picture));
    return item;
}

Sprite* placed(const std::string& picture, const Vec2& position) {
    Sprite* sprite = widgetpictures::pictureOrEmpty(picture);
    sprite->setPosition(position);
    return sprite;
}

// The finger that bobs over a step frame, forever.
Sprite* bobbingPointer(Node* frame, float x) {
    // The two moves cancel out (20 points down, then 20 up, one second each), so the endless
    // repetition never drifts. The tag is how setPointers finds the finger again, since no member
    // keeps it.
    Sprite* pointer = widgetpictures::pictureOrEmpty("image/exchange/icon_finger.png");
    pointer->setPosition(x, frame->getContentSize().height * 0.25f);
    pointer->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.0f, Vec2(0, -20)), MoveBy::create(1.0f, Vec2(0, 20)))));
    frame->addChild(pointer, 1, NodeGameExchangeBase::kPointerTag);
    return pointer;
}

}  // namespace

// The owner is set only after init has run, so init must not use ownerBase. Whatever needs the
// scene is done from onEnter.
NodeGameExchangeBase* NodeGameExchangeBase::createWithParent(Base* scene) {
    auto* panel = createWithInit<NodeGameExchangeBase>();
    if (panel) panel->ownerBase = scene;
    return panel;
}

bool NodeGameExchangeBase::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameExchangeBase");
    return true;
}

// contentLayer doubles as the mark that the panel is built. Values are reset before setUpUi runs,
// and only on the first entry: a second entry returns early and so keeps the idol, the wanted card
// and the materials already chosen.
void NodeGameExchangeBase::onEnter() {
    EntryScope entry;  // the entry's reads on one connection, its pictures looked up once
    BaseNode::onEnter();
    if (contentLayer) return;  // entering again keeps what was built
    getSize();
    initValues();
    setUpUi();
}

// Gives null when there is no owner or the owner is another kind of scene, so the result has to be
// checked before use.
GameExchangeScene* NodeGameExchangeBase::scene() const { return dynamic_cast<GameExchangeScene*>(ownerBase); }

// Resets the choice on both sides: the panel's own fields and the copy in DataUser that is shared
// with the picker and the material list. Resetting only one of them would let the guards in the
// button handlers disagree with what is shown.
void NodeGameExchangeBase::initValues() {
    busy = false;
    shownGirlId = 0;
    wantedCharaId = 0;
    phase = 0;
    // No list has -1 entries, so the exchange button cannot light, and onExchange cannot pass its
    // check, before a wanted card has been tapped. With 0 here an empty material list would
    // already match.
    requiredCount = -1;
    DataUser* user = DataUser::getInstance();
    user->exchangeGirlId = 0;
    user->exchangeTargetCharaId = 0;
    user->exchangeMaterialIds.clear();
    charaTable = DataMaster::getInstance()->getCharaData();
}

// ============================================================================ layout

void NodeGameExchangeBase::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    contentLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(contentLayer, 0);
    Base::addTouchBlocker(contentLayer);

    Sprite* header = placed("image/exchange/header_exchange.png", Vec2(240, 598));
    contentLayer->addChild(header, 3);
    // The tap goes through eventFromView rather than straight to the scene change, because that is
    // where a busy panel drops it.
    Menu* back = buttonMenu(pictureItem("image/system/btn_back.png",
                                        [this](Ref*) {
                                            Manager::playSE("se_btn_positive", true);
                                            eventFromView("onHomeBtn", nullptr);
                                        }),
                            Vec2(50, h - 43));
    contentLayer->addChild(back, 3);
    if (ownerBase) {
        ownerBase->showCommonHeader2();
        ownerBase->showHomeBtn();
    }

    // Step 1.
    Sprite* title1 = placed("image/exchange/title_step1.png", Vec2(280, h - 150));
    contentLayer->addChild(title1, 0);
    step1Frame = pictureItem("image/exchange/frame_step1.png", [this](Ref* s) { onShowGirlSearchPopup(s); });
    Menu* step1 = buttonMenu(step1Frame, Vec2(260, h - 409));
    contentLayer->addChild(step1, 2, kStep1MenuTag);
    bobbingPointer(step1Frame, step1Frame->getContentSize().width * 0.5f + 10);

    // Step 2.
    Sprite* title2 = placed("image/exchange/title_step2.png", Vec2(820, h - 150));
    contentLayer->addChild(title2, 0);
    step2Frame = pictureItem("image/exchange/frame_step2.png", [this](Ref* s) { onSozaiSelectBtn(s); });
    Menu* step2 = buttonMenu(step2Frame, Vec2(820, h - 355));
    contentLayer->addChild(step2, 2);
    // The icons get a layer of their own so that updateSozaiInfo can clear them with
    // removeAllChildren without also removing the count label and the finger, which are children
    // of the frame itself.
    iconLayer = LayerColor::create(Color4B(0, 0, 0, 0), step2Frame->getContentSize().width,
                                   step2Frame->getContentSize().height);
    step2Frame->addChild(iconLayer, 0);
    countLabel = Manager::getCommonLbl(20);
    countLabel->setTextColor(Manager::hexToColor("333333", 255));
    countLabel->setHorizontalAlignment(TextHAlignment::RIGHT);
    countLabel->setVerticalAlignment(TextVAlignment::CENTER);
    countLabel->setDimensions(100, 40);
    countLabel->setString("-");
    countLabel->setPosition(48, 0);
    step2Frame->addChild(countLabel, 1);
    // Both fingers exist from the start; this one stays hidden until a wanted card is confirmed
    // and setPointers shows it.
    bobbingPointer(step2Frame, step2Frame->getContentSize().width * 0.5f)->setVisible(false);

    exchangeButton = pictureItem("image/exchange/btn_exchange_off.png", [this](Ref* s) { onExchange(s); });
    exchangeButton->setName("btn_exchange");  // lit or not, by one name
    // Starts unlit and disabled; updateSozaiInfo switches picture and enabled state together.
    exchangeButton->setEnabled(false);
    Menu* exchange = buttonMenu(exchangeButton, Vec2(960, 66));
    contentLayer->addChild(exchange, 2);
    Menu* cancel = buttonMenu(pictureItem("image/exchange/btn_all_cancel.png", [this](Ref* s) { onCancel(s); }),
                              Vec2(700, 66));
    contentLayer->addChild(cancel, 2);
    Sprite* arrow = placed("image/exchange/icon_exchange.png", Vec2(510, h - 355));
    contentLayer->addChild(arrow, 0);

    // The frame's centre starts 790 points beyond the right edge. It stays empty until
    // showBaseCardList fills it and brings it in with moveInRight.
    choiceFrame = placed("image/exchange/frame_step1_choice.png", Vec2(w + 790, h * 0.5f));
    contentLayer->addChild(choiceFrame, 2);

    // choiceFrame is left out of both lists because it comes and goes on its own, through
    // moveInRight and moveOutRight, while the panel's other parts stay where they are.
    leftNodes = {header, back, title1, step1, arrow};
    rightNodes = {title2, step2, exchange, cancel};
    setOutPosition();
    showNodes("onEndShowNodes");
    showTutorialPage();
}

void NodeGameExchangeBase::showTutorialPage() {
    char key[64];
    std::snprintf(key, sizeof key, "IS_SHOW_TUTORIAL_%d", kTutorialStep);
    // Without an owner the method returns before the flag is written, so the page is not counted
    // as shown. With one, the flag is saved before the page is created, which limits it to a
    // single attempt even if creation gives null.
    if (AppData::getBool(key) || !ownerBase) return;
    AppData::setBool(key, true);
    DataUser* user = DataUser::getInstance();
    // The step and sub-step are stored before the page is created, so they are already in place
    // when createWithParent runs.
    user->tutorialStep = kTutorialStep;
    user->tutorialSubStep = 1;
    if (auto* page = NodeCommonTutorial::createWithParent(ownerBase, this, Record()))
        ownerBase->addChild(page, OverlayTag::kOverlayZOrder, GameExchangeScene::kTutorialTag);
}

// Either frame or finger may be absent, in which case that half is skipped; the method can be
// called before setUpUi.
void NodeGameExchangeBase::setPointers(bool step1, bool step2) {
    if (Node* p = step1Frame ? step1Frame->getChildByTag(kPointerTag) : nullptr) p->setVisible(step1);
    if (Node* p = step2Frame ? step2Frame->getChildByTag(kPointerTag) : nullptr) p->setVisible(step2);
}

// ============================================================================ step 1

void NodeGameExchangeBase::onShowGirlSearchPopup(Ref*) {
    // Works only while nothing is chosen: phase 0 and no idol in DataUser. Once a card is
    // confirmed the way back is the cancel button. busy remains set until onSetSearchGirl clears
    // it, and the event name handed to hideNodes is the one eventFromView answers by opening the
    // picker.
    if (phase != 0 || DataUser::getInstance()->exchangeGirlId != 0 || busy) return;
    busy = true;
    hideNodes("onShowGirlSearchPopup");
}

// The same route from the name button inside the list. An idol is already chosen here, so the
// phase and idol checks of onShowGirlSearchPopup would block it; only busy is tested, and the list
// has to be moved out as well.
void NodeGameExchangeBase::onShowGirlSearchPopupFromList(Ref*) {
    if (busy) return;
    busy = true;
    moveOutRight(choiceFrame);
    hideNodes("onShowGirlSearchPopup");
}

void NodeGameExchangeBase::onSetSearchGirl() {
    // Must come before showBaseCardList, which returns at once while busy is set.
    busy = false;
    Manager::playSE("se_btn_positive", true);
    const int girl = DataUser::getInstance()->exchangeGirlId;
    if (girl != shownGirlId) {
        // A different idol invalidates the wanted card, which belonged to the previous one: its
        // picture, its id in both places and the shown count go together. The picture is only on
        // the frame when a wanted card is set.
        if (wantedCharaId != 0 && step1Frame) step1Frame->removeChildByTag(kWantedPictureTag);
        wantedCharaId = 0;
        DataUser::getInstance()->exchangeTargetCharaId = 0;
        if (countLabel) countLabel->setString("-");
        shownGirlId = girl;
        showBaseCardList();
        setPointers(false, false);
    }
    showNodes("onEndShowNodes");
}

// Builds the list anew for shownGirlId on each call. busy is held while building, and the call
// does nothing if it is already set or setUpUi has not run.
void NodeGameExchangeBase::showBaseCardList() {
    if (busy || !choiceFrame) return;
    busy = true;
    choiceFrame->removeAllChildren();
    moveInRight(choiceFrame);

    DataMaster* master = DataMaster::getInstance();
    // An idol id of 0 or below, or one without a master row, gives an empty record. The name
    // button is then left out, but the OK button is still added, so the list can be closed.
    const Record girl = shownGirlId > 0 ? master->getGirlInfo(shownGirlId) : Record();
    if (!girl.empty()) {
        auto* nameButton =
            pictureItem("image/exchange/frame_step1_name.png", [this](Ref* s) { onShowGirlSearchPopupFromList(s); });
        Label* name = Manager::getCommonLbl2(26);
        name->setTextColor(Manager::hexToColor("ffffff", 255));
        name->setHorizontalAlignment(TextHAlignment::LEFT);
        name->setVerticalAlignment(TextVAlignment::CENTER);
        name->setDimensions(0, 50);
        name->setString(records::textOf(girl, "NAME"));
        name->setPosition(20, -20);
        nameButton->addChild(name);
        choiceFrame->addChild(buttonMenu(nameButton, Vec2(280, 530)), 2);
    }
    choiceFrame->addChild(
        buttonMenu(pictureItem("image/exchange/btn_ok3.png", [this](Ref* s) { onBaseCardSelected(s); }), Vec2(570, 45)),
        2);

    // Collects the idol's master rows that can be exchanged for, in table order. A row with
    // EXCHANGE_FLAG 0 is not offered.
    std::vector<int> candidates;
    for (const Record& row : charaTable)
        if (intOf(row, "NO") == shownGirlId && intOf(row, "EXCHANGE_FLAG") > 0) candidates.push_back(intOf(row, "ID"));
    // The cast comes before the division so that a started row counts in full: 7 cards give 2.33,
    // rounded up to 3 rows and 765 points, where integer division would give 2. With 3 cards one
    // row needs 255, and the minimum of 430 applies.
    const float rows = std::ceil(static_cast<float>(candidates.size()) / 3.0f);
    const float height = std::max(rows * kRowHeight, kGridMinHeight);
    cardContainer = ui::Layout::create();
    cardContainer->setContentSize(Size(kGridWidth, height));
    for (size_t i = 0; i < candidates.size(); ++i) {
        auto* card = NodeCommonCharaButton::createMasterWithParentAsCard(ownerBase, this, candidates[i], 160);
        // A card that could not be created leaves its cell empty; the others keep their places
        // because positions follow i.
        if (!card) continue;
        card->setName("card" + std::to_string(candidates[i]));  // "card1011": scripts tap it by name
        card->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Rows count down from the container's top, as y grows upwards. With 7 cards (height 765)
        // the fifth, i = 4, falls in column 1 and row 1: x = 174 + 87 = 261, y = 765 - 255 - 127.5
        // = 382.5.
        card->setPosition(static_cast<float>(i % 3) * kColumnWidth + kColumnWidth / 2,
                          height - static_cast<float>(i / 3) * kRowHeight - kRowHeight / 2);
        cardContainer->addChild(card, 1);
    }
    auto* view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setBounceEnabled(false);
    view->setScrollBarEnabled(true);
    view->setScrollBarColor(Color3B(230, 230, 230));
    view->setScrollBarOpacity(220);
    view->setContentSize(Size(kGridWidth, kGridMinHeight));
    view->setInnerContainerSize(cardContainer->getContentSize());
    view->setPosition(Vec2(130, 40));
    view->addChild(cardContainer);
    // The first row lies at the container's upper end, so the view has to be moved there once the
    // inner size is set and the container added.
    view->jumpToTop();
    choiceFrame->addChild(view, 1);
    // The taps on the cards scrolled out of the window go nowhere.
    const float windowY = view->getPositionY();
    listshields::addAround(choiceFrame, visibleSize.width, windowY, windowY + kGridMinHeight, 1, "");
    busy = false;
}

// A tap only selects: it replaces the picture and the count and can be repeated with other cards.
// The phase does not change until OK is pressed. A sender that is not a card button is ignored.
void NodeGameExchangeBase::onWantedCardTap(Ref* sender) {
    auto* card = dynamic_cast<NodeCommonCharaButton*>(sender);
    if (busy || !card) return;
    busy = true;
    Manager::playSE("se_btn_positive", true);
    if (wantedCharaId != 0 && step1Frame) step1Frame->removeChildByTag(kWantedPictureTag);
    wantedCharaId = card->masterCharaId;
    DataUser::getInstance()->exchangeTargetCharaId = wantedCharaId;
    // The flag's value is the number of materials. A row with EXCHANGE_FLAG 3 shows "3" on step 2
    // and later needs exactly three chosen cards.
    requiredCount = intOf(DataMaster::getInstance()->getCharaData(wantedCharaId), "EXCHANGE_FLAG");
    if (countLabel) countLabel->setString(std::to_string(requiredCount));
    if (Sprite* picture = NodeCommonCharaButton::createCardWithShadow(wantedCharaId, 0); picture && step1Frame) {
        // Scales the picture to the full width of the frame: on a frame 300 points wide the factor
        // would be 300 / 448.61, about 0.67.
        picture->setScale(step1Frame->getContentSize().width / kWantedPictureWidth);
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(149, 191);
        // Order 0 keeps the picture beneath the finger, which was added at order 1.
        step1Frame->addChild(picture, 0, kWantedPictureTag);
    }
    busy = false;
}

void NodeGameExchangeBase::onBaseCardSelected(Ref*) {
    Manager::playSE("se_btn_positive", true);
    if (wantedCharaId == 0) {
        // OK without a card takes the idol back too. If exchangeGirlId stayed set, the guard in
        // onShowGirlSearchPopup would keep step 1 from opening again.
        DataUser::getInstance()->exchangeGirlId = 0;
        shownGirlId = 0;
        if (countLabel) countLabel->setString("-");
        setPointers(true, false);
        phase = 0;
    } else {
        setPointers(false, true);
        // Phase 1 is what lets onSozaiSelectBtn open the material list; it also closes the step 1
        // button.
        phase = 1;
    }
    moveOutRight(choiceFrame);
}

// ============================================================================ step 2

void NodeGameExchangeBase::onSozaiSelectBtn(Ref*) {
    if (!ownerBase || ownerBase->getChildByTag(OverlayTag::kCharaDetail) || busy) return;
    busy = true;
    Manager::playSE("se_btn_positive", true);
    // On this path busy is deliberately left set while the material list is open. It is cleared
    // when eventFromView receives backToLessonBaseFromSozaiSelect.
    if (phase == 1 && wantedCharaId != 0) {
        ownerBase->setCommonHeader2Visible(false);
        ownerBase->setHomeBtnVisible(false);
        hideNodes("onLessonSozaiSelect");
        ownerBase->showLoading();
        return;
    }
    // The notice starts nothing that would report back later, so the panel is released before it
    // is shown.
    busy = false;
    ownerBase->showPopup({{"type", 0},
                          {"title", "カード未選択"},
                          {"message", "まずは、交換でゲットしたいカードを\n選択しましょう！"},
                          {"positiveSelector", ""}});
}

// Redraws step 2 from DataUser::exchangeMaterialIds, so it has to run after that list changes.
// Icons are rebuilt from scratch, and the finger returns to step 2 when the list is empty.
void NodeGameExchangeBase::updateSozaiInfo() {
    if (!iconLayer) return;
    iconLayer->removeAllChildren();
    DataUser* user = DataUser::getInstance();
    const std::vector<int>& ids = user->exchangeMaterialIds;
    if (ids.empty()) {
        setPointers(false, true);
    } else {
        // Only the first six materials get an icon, but the readiness test below counts the whole
        // list: eight chosen for a card that needs eight show six icons and still light the
        // button.
        const size_t shown = std::min(ids.size(), static_cast<size_t>(kIconSlots));
        for (size_t k = 0; k < shown; ++k) {
            const Record card = user->userChara_get(ids[k]);
            auto* icon = NodeCommonCharaButton::createWithParent(ownerBase, this, intOf(card, "CHARA_ID"), ids[k], 98);
            if (!icon) continue;
            icon->isEnabled = false;  // no tap event, and not greyed
            icon->setPosition(kIconPlaces[k]);
            iconLayer->addChild(icon);
        }
        setPointers(false, false);
    }
    // Equality, not a minimum: with 3 required, 2 materials leave the button off, 3 light it and 4
    // would switch it off again.
    const bool ready = static_cast<int>(ids.size()) == requiredCount;
    if (exchangeButton) {
        widgetpictures::setButtonPicture(exchangeButton, ready ? "image/exchange/btn_exchange_on.png"
                                                               : "image/exchange/btn_exchange_off.png");
        exchangeButton->setEnabled(ready);
    }
}

void NodeGameExchangeBase::onExchange(Ref*) {
    // Repeats the button's own condition, as the popup leads to cards being deleted. busy is not
    // set here; that happens when onExchangeDo arrives.
    if (static_cast<int>(DataUser::getInstance()->exchangeMaterialIds.size()) != requiredCount || !ownerBase) return;
    Manager::playSE("se_btn_positive", true);
    ownerBase->showPopup({{"type", 2},
                          {"title", "交換しますか？"},
                          {"message", "選択したカードで本当に交換しますか？"},
                          {"notice", "※交換に使うカードはなくなります。"},
                          {"positiveSelector", "onExchangeDo"},
                          {"negativeSelector", "onExchangeCancel"}});
}

void NodeGameExchangeBase::onCancel(Ref*) {
    // Without a wanted card there is nothing to clear. busy blocks the panel while the question is
    // open, and onCancelCancel releases it if the player declines.
    if (wantedCharaId == 0 || busy || !ownerBase) return;
    busy = true;
    Manager::playSE("se_btn_positive", true);
    ownerBase->showPopup({{"type", 3},
                          {"title", "選択解除"},
                          {"message", "選択されているカードを\n全て解除しますか？"},
                          {"positiveSelector", "onCancelDo"},
                          {"negativeSelector", "onCancelCancel"}});
}

// ============================================================================ the exchange

void NodeGameExchangeBase::doExchange() {
    DataUser* user = DataUser::getInstance();
    // Cleared before anything can fail, so a refused exchange leaves no result of an earlier one
    // behind for the log or the animation.
    user->exchangeResultChara.clear();
    user->exchangeUsedCharas.clear();

    // The materials as they are before the exchange; one that is no longer owned stops it.
    RecordList used;
    // An empty material list counts as not owned; otherwise the loop would pass without checking
    // anything and a card would be given for nothing.
    bool allOwned = !user->exchangeMaterialIds.empty();
    for (int id : user->exchangeMaterialIds) {
        Record card = user->userChara_get(id);
        // The row read back must carry the id that was asked for; a missing row does not, and that
        // stops the whole exchange.
        if (intOf(card, "ID") != id) allOwned = false;
        card["REASON_ID"] = 5;
        used.push_back(std::move(card));
    }
    Record card = DataMaster::getInstance()->getInitialCharaData(wantedCharaId, 0);

    bool stored = false;
    {
        userdb::Batch batch;
        // Evaluated left to right: with a material missing or no master row for the wanted card,
        // userChara_exchange is not called and no data is touched.
        const bool exchanged = allOwned && !card.empty() && user->userChara_exchange(card, user->exchangeMaterialIds);
        const bool committed = ownerBase && ownerBase->commitOrShowSaveFailed(batch, "card exchange");
        // Covers a refused exchange whose commit went through. A failed commit has already been
        // reported by commitOrShowSaveFailed, so the player gets one notice, not two. committed
        // also implies that ownerBase is not null.
        if (!exchanged && committed) ownerBase->showSaveFailedPopup();
        stored = exchanged && committed;
    }
    if (!stored) {
        // Nothing was stored: the choice stays as it was and the panel takes taps again.
        busy = false;
        return;
    }
    // From here the exchange is stored. busy stays set, and exchangeMaterialIds is kept until the
    // deleted cards have been posted.
    user->exchangeGirlId = 0;
    user->exchangeTargetCharaId = 0;
    user->exchangeResultChara = user->userChara_get(intOf(card, "ID"));
    // The copy for DataUser has to be made before the next line moves the list away; the animation
    // and the second log both read it.
    user->exchangeUsedCharas = used;
    DataServer::getInstance()->postDeletedChara(std::move(used));
}

void NodeGameExchangeBase::onPostDeletedCharaComplete() {
    DataUser* user = DataUser::getInstance();
    // The log is built from the result and used cards in DataUser. New card 1011 for cards 2001
    // and 2002 gives the text "1011 <- 2001, 2002", sent as both EXCHANGE_WAY and RESULT, with a
    // count of 2.
    const int newCharaId = intOf(user->exchangeResultChara, "CHARA_ID");
    std::string way = std::to_string(newCharaId);
    bool first = true;
    for (const Record& used : user->exchangeUsedCharas) {
        way += (first ? " <- " : ", ") + std::to_string(intOf(used, "CHARA_ID"));
        first = false;
    }
    const Record log = {{"EXCHANGE_ID", newCharaId},
                        {"EXCHANGE_TYPE", 1},
                        {"EXCHANGE_WAY", way},
                        {"EXCHANGE_COUNT", static_cast<int>(user->exchangeUsedCharas.size())},
                        {"USE_ITEM_TYPE", 0},
                        {"USE_ITEM_COUNT", 0},
                        {"RESULT", way}};
    user->exchangeMaterialIds.clear();
    // Second and last log. Its completion arrives as onPostExchangeResultComplete, which
    // eventFromView turns into gotoExchangeAnimation for the scene.
    DataServer::getInstance()->postExchangeResult(log);
}

void NodeGameExchangeBase::showExchangeInfo() {
    if (ownerBase) ownerBase->eventFromView("onShowExchangeInfo", nullptr);
}

// ============================================================================ events

void NodeGameExchangeBase::eventFromView(const std::string& event, Ref* sender) {
    // The scene may take the panel away in answer to what it is sent.
    RefPtr<NodeGameExchangeBase> keep(this);
    Base* owner = ownerBase;
    // Leaving is refused while busy, so the scene cannot be changed from here between the
    // confirmed exchange and its logs.
    if (event == "onHomeBtn" && !busy) Manager::gotoScene(0);
    if (event == "backToLessonBaseFromSozaiSelect") busy = false;
    if (event == "onShowGirlSearchPopup") {
        Manager::playSE("se_btn_positive", true);
        if (GameExchangeScene* s = scene()) s->showGirlSearchPopup();
    }
    if (event == "onSetSearchGirl") onSetSearchGirl();
    if (event == "onCommonCharaTap") onWantedCardTap(sender);
    if ((event == "onLessonSozaiSelect" || event == "updateListByLessonSozaiSelect") && owner)
        owner->eventFromView(event, nullptr);
    if (event == "onCancelDo") {
        AppData::setBool("NOT_SHOW_EXCHANGE_INFO", true);
        // The result panel's OK button sends this same event, so cancelling and finishing an
        // exchange reach the scene by one route.
        if (owner) owner->eventFromView("onCloseExchangeResult", nullptr);
    }
    if (event == "onCancelCancel") busy = false;
    // The busy test drops a second confirmation; doExchange therefore cannot start again while the
    // first is still being saved or logged.
    if (event == "onExchangeDo" && !busy) {
        busy = true;
        doExchange();
    }
    if (event == "onExchangeCancel") busy = false;
    if (event == "onPostDeletedCharaComplete") onPostDeletedCharaComplete();
    if (event == "onPostExchangeResultComplete" && owner) owner->eventFromView("gotoExchangeAnimation", nullptr);
    if (event == "onTutorialNext" && owner) owner->removeChildByTag(GameExchangeScene::kTutorialTag);
}
