// NodeGameLessonCharaList: the panel around the grid (layout by mode, slider and arrows), what a
// tap on a card does in each mode, the partner choice, clear, confirm and back, the first-visit
// tutorials and the panel's events.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/SortFilterPopup.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonSlider.h"
#include "widgets/NodeCommonTutorial.h"
#include "widgets/SelectionOrderObj.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace {

// Builds the panel around the grid by listMode and routes what happens in it. setUpUi creates the
// nodes, sorts them into the left and right slide groups, fills the grid and starts the slide-in.
// A tap arrives in eventFromView as "onCommonCharaTap", and onCardTap then either stores a base
// card and slides the panel out, or changes a selection. Partner and material ids and the lesson
// totals live in DataUser, while marks and numbers live in chosenOrder_ and selectionOrder, so
// each choice, removal or clear has to update both sides. Leaving goes through hideNodes, whose
// event returns to eventFromView and is passed to ownerBase.
struct ModeLook {
    const char* header;
    const char* background;  // null: none
    // Sent to the owner once "onBack" arrives in eventFromView. All nine rows have one, so it is
    // passed on without a null check, unlike background.
    const char* backEvent;
};

// Modes 1 to 9.
const ModeLook kModes[9] = {
    {"image/lesson/header_memberlist.png", nullptr, "backToPartyTopFromCharaList"},
    {"image/lesson/header_lesson.png", "image/bg/bg11.png", "backToPartyTopFromLesson"},
    {"image/lesson/header_lesson.png", "image/bg/bg11.png", "backToLessonBaseFromSozaiSelect"},
    {"image/lesson/header_lecture.png", nullptr, "backToPartyTopFromEvolve"},
    {"image/lesson/header_bye.png", "image/bg/bg12.png", "backToPartyTopFromSale"},
    {"image/lesson/header_memberlist.png", "image/bg/bg11.png", "backToPartyTopFromMemberList"},
    {"image/lesson/header_lesson.png", "image/bg/bg11.png", "backToLessonBaseFromSozaiSelectOnSkillupItem"},
    {"image/lesson/header_lecture.png", nullptr, "backToPartyTopFromEvolveOnRareupItem"},
    {"image/exchange/header_exchange.png", nullptr, "backToLessonBaseFromSozaiSelect"},
};

// Mode 1 gives kModes[0] and mode 9 gives kModes[8]. Any other mode, such as the initial 0, gives
// null, which callers have to check before reading a field.
const ModeLook* lookOf(int mode) { return mode >= 1 && mode <= 9 ? &kModes[mode - 1] : nullptr; }

// The event a base choice sends after the slide-out, by mode; null for the other modes.
const char* baseChoiceEvent(int mode) {
    // onCardTap asks only for modes 2, 4, 7 and 8, so the null of the default case does not reach
    // hideNodes from there.
    switch (mode) {
        case 2: return "onLessonBaseSelected";
        case 4: return "onEvolveCharaSelected";
        case 7: return "onLessonBaseSelectedOnSkillupItem";
        case 8: return "onEvolveCharaSelectedOnRareupItem";
        default: return nullptr;
    }
}

// Must list the same names as baseChoiceEvent. A name added only there would come back to
// eventFromView after the slide-out and never be passed to the owner, leaving the choice without
// effect.
bool isBaseChoiceEvent(const std::string& event) {
    return event == "onLessonBaseSelected" || event == "onLessonBaseSelectedOnSkillupItem" ||
           event == "onEvolveCharaSelected" || event == "onEvolveCharaSelectedOnRareupItem";
}

}  // namespace

Menu* NodeGameLessonCharaList::pictureButton(const std::string& picture, const Vec2& position,
                                             const std::function<void(Ref*)>& onTap, int itemTag, const char* name) {
    auto* item = MenuItemImage::create(picture, picture, onTap);
    // Scripts tap it by name: the one given, else its picture's file name without extension.
    item->setName(name ? std::string(name) : widgetpictures::nameAfterPicture(picture));
    // With -1 the item keeps the tag it was created with. The tag goes on the item, not on the
    // menu that is returned, so a search by tag has to look inside the menu.
    if (itemTag != -1) item->setTag(itemTag);
    Menu* menu = Menu::create(item, nullptr);
    // The item sits at its menu's origin, so the menu's position alone places the button, and
    // moving the menu in a slide moves the button with it.
    item->setPosition(Vec2::ZERO);
    menu->setPosition(position);
    return menu;
}

// ============================================================================ layout

void NodeGameLessonCharaList::setUpUi() {
    // requiredCount and listMode must be set before this runs: the mode picks which nodes exist,
    // and in the exchange the count both sizes selectionOrder and is printed on the label. Nodes
    // that belong to other modes stay null.
    const float w = visibleSize.width, h = visibleSize.height;
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(baseLayer, 0);
    Base::addTouchBlocker(baseLayer);

    const ModeLook* look = lookOf(listMode);
    if (look && look->background) {
        const std::string path = Manager::getPathServerImage(look->background);
        // A background that is not on the device is left out and the panel still opens, on the
        // fully transparent layer made above.
        if (FileUtils::getInstance()->isFileExist(path)) {
            if (Sprite* background = Sprite::create(path)) {
                background->setAnchorPoint(Vec2::ZERO);
                baseLayer->addChild(background, 0);
            }
        }
    }
    // The size given here is the mode's selection limit. In modes 1, 4, 6 and 8 selectionOrder
    // stays null, which is why the code that marks and clears cards tests it first.
    if (listMode == 2 || listMode == 3 || listMode == 7)
        selectionOrder = std::make_unique<SelectionOrderObj>(kPartnerLimit);
    else if (listMode == 5)
        selectionOrder = std::make_unique<SelectionOrderObj>(kSaleLimit);
    else if (listMode == kExchangeMaterialMode)
        selectionOrder = std::make_unique<SelectionOrderObj>(requiredCount);
    const bool exchange = listMode == kExchangeMaterialMode;

    Sprite* header = widgetpictures::pictureOrEmpty(look ? look->header : "");
    header->setAnchorPoint(Vec2(0, 1));
    header->setPosition(0, h);
    baseLayer->addChild(header, 2);
    leftNodes.push_back(header);
    Menu* back = pictureButton("image/system/btn_back.png", Vec2(60, h - 44), [this](Ref* s) { onBack(s); }, -1, "onBack");
    baseLayer->addChild(back, 3);
    leftNodes.push_back(back);
    // The exchange scene's own home button comes back once the list has slid in.
    if (!exchange) showHomeBtnOnNode();

    // These modes raise the slider from y 36 to 81 and centre the arrows on the screen height
    // instead of 40 below it. In modes 3, 5 and 9 the freed strip holds the buttons at y 30 or 36.
    const bool lowBar = listMode == 3 || listMode == 5 || listMode == 7 || exchange;
    // The panel is the slider's parent node, so its "onSlide" events arrive in eventFromView,
    // which scrolls the grid from the slider's value.
    slider = NodeCommonSlider::createWithParentNode(this, {{"TYPE", 0},
                                                           {"WIDTH", 800},
                                                           {"HEIGHT", 17},
                                                           {"IMAGE_NAME", "image/another/bar_scroll.png"},
                                                           {"DEFAULT", 0}});
    slider->setPosition(166, lowBar ? 81 : 36);
    baseLayer->addChild(slider, 3);
    rightNodes.push_back(slider);

    const float arrowY = lowBar ? h / 2 : h / 2 - 40;
    Menu* left = pictureButton("image/another/btn_left.png", Vec2(80, arrowY), [this](Ref* s) { onLeft(s); }, -1, "onLeft");
    Menu* right =
        pictureButton("image/another/btn_right.png", Vec2(w - 80, arrowY), [this](Ref* s) { onRight(s); }, -1, "onRight");
    baseLayer->addChild(left, 3);
    baseLayer->addChild(right, 3);
    rightNodes.push_back(left);
    rightNodes.push_back(right);

    // The evolve modes get three tabs in place of the sort button, so sortButton is null in modes
    // 4 and 8 and the tab pointers are null in the others.
    if (listMode == 4 || listMode == 8) {
        Sprite* tabFrame = widgetpictures::pictureOrEmpty("image/lesson/frame_lecture_top.png");
        tabFrame->setPosition(w / 2, h - 110);
        baseLayer->addChild(tabFrame, 2);
        rightNodes.push_back(tabFrame);
        const float tw = tabFrame->getContentSize().width, th = tabFrame->getContentSize().height;
        static const char* const kPictures[3] = {"image/lesson/btn_lecture_top_left_on.png",
                                                 "image/lesson/btn_lecture_top_center_off.png",
                                                 "image/lesson/btn_lecture_top_right_off.png"};
        // Pointers to the member pointers, so that the loop fills evolveTabAll, evolveTabReady and
        // evolveTabLoveMax themselves.
        MenuItemImage** tabs[3] = {&evolveTabAll, &evolveTabReady, &evolveTabLoveMax};
        std::vector<MenuItem*> items;
        // Each tab is tagged with its index and calls the same onSort as the sort button does, so
        // the sender's tag tells the tabs apart. Their x offsets from the frame's middle are -220,
        // 0 and +220.
        for (int i = 0; i < 3; ++i) {
            *tabs[i] = MenuItemImage::create(kPictures[i], kPictures[i], [this](Ref* s) { onSort(s); });
            (*tabs[i])->setTag(i);
            (*tabs[i])->setPosition(tw / 2 + 220.0f * static_cast<float>(i - 1), th / 2);
            items.push_back(*tabs[i]);
        }
        Menu* menu = Menu::createWithArray(items);
        menu->setPosition(Vec2::ZERO);
        tabFrame->addChild(menu, 1);
    } else {
        sortButton = MenuItemImage::create("image/another/btn_sort_up1.png", "image/another/btn_sort_up1.png",
                                           [this](Ref* s) { onSort(s); });
        sortButton->setName("onSort");
        Menu* menu = Menu::create(sortButton, nullptr);
        sortButton->setPosition(Vec2::ZERO);
        menu->setPosition(w - 150, h - 110);
        baseLayer->addChild(menu, 3);
        rightNodes.push_back(menu);
    }

    if (exchange) {
        Sprite* gridFrame = widgetpictures::pictureOrEmpty("image/exchange/frame_step2_choice.png");
        gridFrame->setPosition(w / 2, h / 2 - 40);
        baseLayer->addChild(gridFrame, 0);
        rightNodes.push_back(gridFrame);
    } else {
        Sprite* countFrame = widgetpictures::pictureOrEmpty("image/lesson/frame_membernum.png");
        countFrame->setAnchorPoint(Vec2::ZERO);
        countFrame->setPosition(130, h - 130);
        baseLayer->addChild(countFrame, 2);
        rightNodes.push_back(countFrame);
        // The two count labels exist only outside the exchange. They must be created before
        // updateCardLabel is called below.
        cardCountLabel = Manager::getCommonLbl(20);
        cardMaxLabel = Manager::getCommonLbl(20);
        cardMaxLabel->setTextColor(Manager::hexToColor("333333", 255));
        countFrame->addChild(cardCountLabel, 1);
        countFrame->addChild(cardMaxLabel, 1);
        updateCardLabel();

        Sprite* gridFrame = widgetpictures::pictureOrEmpty(listMode == 3 || listMode == 5 ? "image/lesson/popup_list2.png"
                                                                                          : "image/lesson/popup_list.png");
        gridFrame->setPosition(w / 2, 40 + viewHeight / 2);
        baseLayer->addChild(gridFrame, 0);
        rightNodes.push_back(gridFrame);
    }

    // The order matters: clearList moves buttons out of sight and updateListOrder then places the
    // shown ones. Calling clearList last would leave the grid looking empty. updateList keeps the
    // same order.
    setUpList();
    clearList();
    updateListOrder();

    if (exchange) {
        for (Menu* menu : {pictureButton("image/lesson/btn_lesson_clear.png", Vec2(820, 30), [this](Ref* s) { onClear(s); },
                                         -1, "onClear"),
                           pictureButton("image/lesson/btn_lesson_decision.png", Vec2(1010, 30),
                                         [this](Ref* s) { onSozaiSelectOk(s); }, -1, "onSozaiSelectOk")}) {
            baseLayer->addChild(menu, 3);
            rightNodes.push_back(menu);
        }
        requiredCountLabel = Manager::getCommonLbl(16);
        requiredCountLabel->setHorizontalAlignment(TextHAlignment::CENTER);
        requiredCountLabel->setDimensions(193, 35);
        requiredCountLabel->setTextColor(Manager::hexToColor("333333", 255));
        // Shows the number needed, not the number chosen. Nothing in the tap handling rewrites it,
        // so it stays the same while cards are picked.
        requiredCountLabel->setString(std::to_string(requiredCount));
        requiredCountLabel->setPosition(130, h - 130);
        baseLayer->addChild(requiredCountLabel, 3);
        leftNodes.push_back(requiredCountLabel);
    }

    if (listMode == 3 || listMode == 5) {
        const bool sale = listMode == 5;
        Sprite* bar = widgetpictures::pictureOrEmpty(sale ? "image/lesson/frame_bye_under.png"
                                                          : "image/lesson/frame_lesson_under2.png");
        bar->setPosition(w / 2 - 60, 36);
        baseLayer->addChild(bar, 2);
        leftNodes.push_back(bar);
        const float bw = bar->getContentSize().width, bh = bar->getContentSize().height;
        coinLabel = Manager::getCommonLbl(22);
        totalLabel = Manager::getCommonLbl(22);
        for (Label* label : {coinLabel, totalLabel}) {
            label->setHorizontalAlignment(TextHAlignment::CENTER);
            label->setTextColor(Manager::hexToColor("333333", 255));
            label->setDimensions(200, 30);
            bar->addChild(label, 1);
        }
        // The 100 and 15 taken off are half the label box of 200 by 30 set above, so a change of
        // that size has to be made here too. For a bar 800 wide the two x values are 100 and 500.
        coinLabel->setPosition(bw / 4 - 100, bh / 2 - 15);
        totalLabel->setPosition(bw * 3 / 4 - 100, bh / 2 - 15);

        std::vector<Menu*> buttons;
        if (sale) {
            buttons.push_back(pictureButton("image/lesson/btn_rare1.png", Vec2(110, 36),
                                         [this](Ref* s) { onRareOneAll(s); }, kRareOneAllTag, "onRareOneAll"));
            buttons.push_back(pictureButton("image/lesson/btn_lesson_clear.png", Vec2(w - 300, 36),
                                         [this](Ref* s) { onClear(s); }, -1, "onClear"));
            buttons.push_back(pictureButton("image/lesson/btn_bye_buy.png", Vec2(w - 130, 36),
                                         [this](Ref* s) { onSalePopup(s); }, kSaleButtonTag, "onSalePopup"));
        } else {
            buttons.push_back(pictureButton("image/lesson/btn_lesson_clear.png", Vec2(w - 300, 36),
                                         [this](Ref* s) { onClear(s); }, -1, "onClear"));
            buttons.push_back(pictureButton("image/lesson/btn_lesson_decision.png", Vec2(w - 130, 36),
                                         [this](Ref* s) { onSozaiSelectOk(s); }, -1, "onSozaiSelectOk"));
        }
        for (Menu* menu : buttons) {
            baseLayer->addChild(menu, 3);
            rightNodes.push_back(menu);
        }
        // Called only after both labels exist, because setTotalCostLabel returns without doing
        // anything while either of them is null.
        if (sale)
            setTotalSaleLabel();
        else
            setTotalCostLabel();
    }

    // Comes after every node has been put into leftNodes or rightNodes, the two groups that take
    // part in the slide.
    setOutPosition();
    // The name is the event sent when the slide-in ends. For the exchange, "showHomeBtn" makes
    // eventFromView turn the owner's home button on again.
    showNodes(exchange ? "showHomeBtn" : "onEndShowNodes");
    showTutorialPage();
}

// ============================================================================ paging

void NodeGameLessonCharaList::onLeft(Ref* sender) {
    Manager::playSE("se_swipe", true);
    btnEffect(dynamic_cast<Node*>(sender));
    page(-1);
}

void NodeGameLessonCharaList::onRight(Ref* sender) {
    Manager::playSE("se_swipe", true);
    btnEffect(dynamic_cast<Node*>(sender));
    page(+1);
}

// Moves by whole view widths, counted from the page that holds the current scroll position. With a
// scrollable width of 2000 and a view of 939 there are ceil(2.13) = 3 pages. At scrollX 939 the
// current page is floor(3 * 939 / 2000) = 1, so right goes to 1878 / 2000, or 93.9 percent, and
// left goes to 0.
void NodeGameLessonCharaList::page(int direction) {
    if (!listView) return;
    // A grid no wider than its view has one page: the arrows go nowhere.
    const float scrollable = scrollableWidth();
    if (scrollable <= 0) return;
    const float pages = std::ceil(scrollable / viewWidth);
    const float current = std::floor(pages * scrollX / scrollable);
    float fraction = viewWidth * (current + static_cast<float>(direction)) / scrollable;
    // The ends are clamped. In the same example, right from page 2 would be 2817 / 2000 and
    // becomes 100 percent, while left from page 0 would be negative and becomes 0.
    if (direction < 0 && fraction < 0) fraction = 0;
    if (direction > 0 && fraction > 1) fraction = 1;
    listView->scrollToPercentHorizontal(fraction * 100, 0.1f, false);
}

// ============================================================================ taps

void NodeGameLessonCharaList::onCardTap(NodeCommonCharaButton* button) {
    // The button's tag is its row's index, so the card is looked up anew at each tap. A tag that
    // matches no row ends the tap silently.
    const Record* row = rowAt(button->getTag());
    if (!row) return;
    switch (listMode) {
        case 1: onPartyTap(button, *row); break;
        case 3: onPartnerTap(button, *row); break;
        case kExchangeMaterialMode: onMaterialTap(button, *row); break;
        case 5: onSaleTap(button, *row); break;
        case 2:
        case 4:
        case 7:
        case 8: {
            // One base per slide-out: a second tap while the panel slides away is not a second
            // choice.
            if (isAnimating) return;
            Manager::playSE("se_btn_positive", true);
            btnEffect(button);
            // Stored before the slide-out starts, because the event that follows carries only a
            // name and no card.
            DataUser::getInstance()->selectedLessonCharaId = intOf(*row, "ID");
            hideNodes(baseChoiceEvent(listMode));
            break;
        }
        // Mode 6 ends here: the member list is view only, so a tap on a card changes nothing.
        default: break;
    }
}

// The button's own isSelected decides between adding and removing. Each branch changes the mark,
// the id list and the lesson totals together; changing one without the others would leave the
// shown cost out of step with the cards chosen.
void NodeGameLessonCharaList::onPartnerTap(NodeCommonCharaButton* button, const Record& card) {
    DataUser* user = DataUser::getInstance();
    const int id = intOf(card, "ID");
    if (!button->isSelected) {
        Manager::playSE("se_btn_light", true);
        btnEffect(button);
        // Checked before anything is marked, so a refused tap leaves no trace beyond its sound and
        // effect. With 11 partners chosen, tapping a twelfth card only brings up the message,
        // while tapping a chosen one still removes it.
        if (static_cast<int>(user->lessonPartnerIds.size()) >= kPartnerLimit) {
            char message[128];
            std::snprintf(message, sizeof message, "レッスン相手は一度に\n%d人までしか\n選べません。", kPartnerLimit);
            if (ownerBase)
                ownerBase->showPopup({{"type", 0}, {"title", "レッスン相手"}, {"message", message}, {"positiveSelector", ""}});
            return;
        }
        markChosen(button);
        user->lessonPartnerIds.push_back(id);
        addPartnerValues(card, +1);
        return;
    }
    unmarkChosen(button);
    auto it = std::find(user->lessonPartnerIds.begin(), user->lessonPartnerIds.end(), id);
    // An id that is not in the list takes nothing off the totals, so they always lose only what
    // was added for a listed partner.
    if (it == user->lessonPartnerIds.end()) return;
    user->lessonPartnerIds.erase(it);
    addPartnerValues(card, -1);
}

void NodeGameLessonCharaList::markChosen(NodeCommonCharaButton* button) {
    button->setCharaSaleSelected(true);
    // The number is fetched once and used for both the button and chosenOrder_. A second getOrder
    // call could give another number, and a remade button would then show a different one. Without
    // selectionOrder, -1 is stored for "no number".
    const int order = selectionOrder ? selectionOrder->getOrder() : -1;
    if (selectionOrder) button->setCharaSelectedOrder(order);
    button->toShowFavoriteBtn = false;
    chosenOrder_[button->userCharaId] = order;
}

void NodeGameLessonCharaList::unmarkChosen(NodeCommonCharaButton* button) {
    button->setCharaSaleSelected(false);
    // Has to come before unsetCharaSelectedOrder, since the number to free is read from the
    // button. Once freed, it can be given to a later choice.
    if (selectionOrder) selectionOrder->unsetOrder(button->selectedOrder);
    button->unsetCharaSelectedOrder();
    button->toShowFavoriteBtn = true;
    chosenOrder_.erase(button->userCharaId);
    Manager::playSE("se_btn_negative", true);
    btnEffect(button);
}

// Points straight into DataUser, so clearing through it clears the shared list; the caller does
// not own it. The sale also numbers its cards but keeps them in saleIds, so mode 5 gets null here
// and onClear empties that list itself.
std::vector<int>* NodeGameLessonCharaList::numberedChoice() const {
    DataUser* user = DataUser::getInstance();
    if (listMode == 3) return &user->lessonPartnerIds;
    if (listMode == kExchangeMaterialMode) return &user->exchangeMaterialIds;
    return nullptr;
}

void NodeGameLessonCharaList::onMaterialTap(NodeCommonCharaButton* button, const Record& card) {
    std::vector<int>& chosen = DataUser::getInstance()->exchangeMaterialIds;
    const int id = intOf(card, "ID");
    if (!button->isSelected) {
        Manager::playSE("se_btn_light", true);
        btnEffect(button);
        // With a requiredCount of 3, the first three cards are added and a fourth only brings up
        // the message, without a mark or an id.
        if (static_cast<int>(chosen.size()) == requiredCount) {
            if (ownerBase)
                ownerBase->showPopup({{"type", 0},
                                      {"title", "枚数オーバー"},
                                      {"message", "交換に必要な枚数をオーバーしています"},
                                      {"positiveSelector", ""}});
            return;
        }
        markChosen(button);
        chosen.push_back(id);
        return;
    }
    unmarkChosen(button);
    // The last entry of the card's id goes.
    auto it = std::find(chosen.rbegin(), chosen.rend(), id);
    // erase needs a forward iterator, and a reverse iterator's base() points one element past the
    // one it names, hence the step with next. For ids 7, 9, 7 and a tap on card 7, it names index
    // 2, so the last 7 is erased and 7, 9 remain.
    if (it != chosen.rend()) chosen.erase(std::next(it).base());
}

// Adds one partner's share with sign +1 and takes the same share off with -1. This only cancels
// out while selectedLessonCharaId stays the same, because the share is worked out again from the
// base card on each call.
void NodeGameLessonCharaList::addPartnerValues(const Record& card, int sign) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const Record base = user->userChara_get(user->selectedLessonCharaId);
    const Record baseMaster = master->getCharaData(intOf(base, "CHARA_ID"));
    const Record partnerMaster = master->getCharaData(intOf(card, "CHARA_ID"));
    // The cost depends on the base card's level and rarity, not on the partner. If it is 500,
    // three partners cost 1500 and removing any one of them leaves 1000. The experience below
    // depends on the partner's level and rarity instead.
    user->lessonCoinCost += sign * master->getLessonCoinByRare(intOf(base, "LEVEL"), intOf(baseMaster, "RARE"));
    user->lessonExpTotal += sign * master->getGiveExpByRare(intOf(card, "LEVEL"), intOf(partnerMaster, "RARE"));
    // Counts the partners that match the base card in both NO and RARE; the same NO with another
    // rarity adds nothing.
    if (intOf(baseMaster, "NO") == intOf(partnerMaster, "NO") && intOf(baseMaster, "RARE") == intOf(partnerMaster, "RARE"))
        user->lessonLuckTotal += sign;
    setTotalCostLabel();
}

// ============================================================================ buttons

void NodeGameLessonCharaList::onClear(Ref* sender) {
    DataUser* user = DataUser::getInstance();
    // A null sender clears the choice without sound or tap effect, so code can call this as well
    // as the button.
    if (sender) {
        Manager::playSE("se_btn_negative", true);
        btnEffect(dynamic_cast<Node*>(sender));
    }
    if (std::vector<int>* chosen = numberedChoice()) chosen->clear();
    // Emptied before the buttons are handled, so that a button made later for a card that was
    // chosen does not get its old mark back.
    chosenOrder_.clear();
    for (const Record& card : user->userCharaList) {
        // A button not made yet is made with no choice on it.
        NodeCommonCharaButton* button = builtButtonAt(intOf(card, "_TARGET_INDEX"));
        if (!button) continue;
        button->setCharaSelected(false);
        button->unsetCharaSelectedOrder();
        // Once the marks are gone, the modes with a multiple choice work out again for each built
        // button whether its card can be picked.
        if (listMode == 3 || listMode == 5 || listMode == kExchangeMaterialMode) checkIconEnable(button, card);
    }
    if (listMode == 3) {
        // Restarts the numbering. The totals below are set to 0 directly rather than taken off
        // partner by partner, so the result does not depend on the ids that were just cleared.
        if (selectionOrder) selectionOrder->clearOrder();
        user->lessonPartnerIds.clear();
        user->lessonCoinCost = 0;
        user->lessonExpTotal = 0;
        user->lessonLuckTotal = 0;
        setTotalCostLabel();
    } else if (listMode == kExchangeMaterialMode) {
        if (selectionOrder) selectionOrder->clearOrder();
    } else if (listMode == 5) {
        if (selectionOrder) selectionOrder->clearOrder();
        saleIds.clear();
        saleTotal = 0;
        setTotalSaleLabel();
    }
}

void NodeGameLessonCharaList::onSozaiSelectOk(Ref* sender) {
    if (isAnimating) return;
    // Set before anything else so that a second tap on this button or on back returns at once and
    // the owner is not told twice.
    isAnimating = true;
    // The owner may drop the panel while handling the event below, and the lines after it still
    // use this object.
    RefPtr<NodeGameLessonCharaList> keep(this);
    // The owner is told while the panel is still in place; "onBack" follows only after the
    // slide-out. The event carries no ids, as the chosen ones are already in DataUser.
    if (ownerBase) ownerBase->eventFromView("updateListByLessonSozaiSelect", nullptr);
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("onBack");
}

void NodeGameLessonCharaList::onBack(Ref* sender) {
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // The owner hears nothing yet. When the slide-out ends, eventFromView receives "onBack" and
    // sends the mode's own backEvent. The choice is not cleared on this path.
    hideNodes("onBack");
}

void NodeGameLessonCharaList::setTotalCostLabel() {
    // The labels exist only in modes with a bottom bar, so in other modes the totals can change
    // without a display.
    if (!coinLabel || !totalLabel) return;
    DataUser* user = DataUser::getInstance();
    coinLabel->setString(Manager::getCommaFormat(user->userCoin));
    totalLabel->setString(Manager::getCommaFormat(user->lessonCoinCost));
    // Red only when the cost is above the coins owned: with 1000 coins, a cost of 1000 stays dark
    // and 1001 turns red.
    coinLabel->setTextColor(Manager::hexToColor(user->lessonCoinCost > user->userCoin ? "d80000" : "333333", 255));
}

void NodeGameLessonCharaList::onDmy(Ref*) { engine::log("dmy"); }

void NodeGameLessonCharaList::updateList() {
    // The owned cards' joined data is renewed first, so that the steps after it build the grid and
    // its count from current rows.
    DataUser::getInstance()->setJoinUserCharaData();
    initValues();
    setUpList();
    clearList();
    updateListOrder();
    updateCardLabel();
}

// The rows come back as copies in the order of userCharaList, not of ids. With cards 3, 5, 8 owned
// and ids 8, 3, 8, 99 the result is 3, 8: a repeated id gives one row and an id that is not owned
// gives none.
RecordList NodeGameLessonCharaList::getSelectedIds(std::vector<int> ids) {
    RecordList rows;
    for (const Record& card : DataUser::getInstance()->userCharaList)
        if (std::find(ids.begin(), ids.end(), intOf(card, "ID")) != ids.end()) rows.push_back(card);
    return rows;
}

// ============================================================================ tutorials

void NodeGameLessonCharaList::showTutorialPage() {
    int step = 0;
    if (listMode == 2) step = 120;
    if (listMode == 4 || listMode == 8) step = 130;
    // A panel without an owner returns before the flag is written, so the tutorial is still shown
    // on a later visit.
    if (step == 0 || !ownerBase) return;
    char key[64];
    // Mode 2 uses the key ending in 120, and modes 4 and 8 share the one ending in 130, so seeing
    // the page in either of them counts for both. The flag is set before the page is made.
    std::snprintf(key, sizeof key, "IS_SHOW_TUTORIAL_%d", step);
    if (AppData::getBool(key)) return;
    AppData::setBool(key, true);
    DataUser* user = DataUser::getInstance();
    user->tutorialStep = step;
    user->tutorialSubStep = 1;
    if (auto* page = NodeCommonTutorial::createWithParent(ownerBase, this, Record()))
        ownerBase->addChild(page, OverlayTag::kOverlayZOrder, kTutorialTag);
}

void NodeGameLessonCharaList::onTutorialNext() {
    if (!ownerBase) return;
    ownerBase->removeChildByTag(kTutorialTag);
    DataUser* user = DataUser::getInstance();
    // Modes 2 and 4 have a second page: the first call raises tutorialSubStep from 1 to 2 and
    // opens it, and the next call only removes it. In mode 8 the first call already ends the
    // tutorial.
    if ((listMode == 4 || listMode == 2) && user->tutorialSubStep < 2) {
        ++user->tutorialSubStep;
        if (auto* page = NodeCommonTutorial::createWithParent(ownerBase, this, Record()))
            ownerBase->addChild(page, OverlayTag::kOverlayZOrder, kTutorialTag);
    }
}

// ============================================================================ events

void NodeGameLessonCharaList::eventFromView(const std::string& event, Ref* sender) {
    // The owner may take the panel away in answer to what it is sent.
    RefPtr<NodeGameLessonCharaList> keep(this);
    if (event == "onSetSearchGirl") {
        // Goes into the pending filter only, so the picked idol appears in the pop-up without
        // changing the applied filter here.
        pendingFilterCharaId = *appliedChoice().pickedGirlId;
        setFilterName();
    }
    if (event == "showHomeBtn" && ownerBase) ownerBase->setHomeBtnVisible(true);
    if (event == "onSlide") {
        // The slider's value is a fraction, so 0.25 scrolls to 25 percent. The tiny duration makes
        // the grid follow the slider at once instead of gliding after it.
        if (auto* from = dynamic_cast<NodeCommonSlider*>(sender); from && listView)
            listView->scrollToPercentHorizontal(from->value * 100, 1e-9f, false);
    }
    if (event == "onCommonCharaTap") {
        if (auto* button = dynamic_cast<NodeCommonCharaButton*>(sender)) onCardTap(button);
    }
    if (event == "onBack") {
        if (const ModeLook* look = lookOf(listMode); look && ownerBase) ownerBase->eventFromView(look->backEvent, nullptr);
    }
    if (isBaseChoiceEvent(event)) {
        // Passed on under the same name. The owner finds the chosen card in selectedLessonCharaId,
        // which onCardTap set before the slide-out.
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    }
    if (event == "onTutorialNext") onTutorialNext();
    if (event == "onShowGirlSearchPopup") {
        Manager::playSE("se_btn_positive", true);
        // Only a GameLessonTopScene can open the idol search. Under another owner the cast gives
        // null and just the sound is heard.
        if (auto* scene = dynamic_cast<GameLessonTopScene*>(ownerBase)) scene->showGirlSearchPopup();
    }
}

// ============================================================================ pop-ups

Node* NodeGameLessonCharaList::addPanelPopup(int tag) {
    // The pop-up is attached to the panel itself, not to baseLayer, so it is not part of the nodes
    // that slide.
    return SortFilterPopup::addGrowingLayer(this, visibleSize, tag);
}
