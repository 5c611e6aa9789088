// NodeGameLessonLessonBase: the screen of the lesson confirm panel (layout, tabs, partner frame,
// item rows with their held buttons, status frame, the lesson button's checks and what follows
// the lesson's posts). The rules are in NodeGameLessonLessonRules.cpp.
#include "scenes/lesson/NodeGameLessonLessonBase.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "scenes/lesson/LessonPanelParts.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using lessonparts::addLabel;
using lessonparts::formatted;
using records::intOf;
using records::textOf;

namespace {

constexpr float kRightX = 850.0f;
const Vec2 kExpLabelOnCards(kRightX, 150);
const Vec2 kExpLabelOnItems(kRightX + 170, 110);
// This grey is applied as a tint by setPlusBtnsColor and replaces normalPlusColor, so that colour
// has to be remembered before the first greying.
const Color3B kGreyPlus(128, 128, 128);

// The eleven slots of the partner frame around its centre: rows of four, three and four.
Vec2 partnerSlot(int slot) {
    // The result is an offset from the frame's centre, so it suits only a parent that sits at that
    // centre, as sozaiIconLayer does. Slot 0 gives (0 - 1.5) * 104 = -156 and y 110; slot 5 is the
    // middle of the row of three and gives (0, 0); slot 10 gives 156 and y -110.
    constexpr float kPitch = 104.0f, kRowPitch = 110.0f;
    const int row = slot < 4 ? 0 : slot < 7 ? 1 : 2;
    const int first = row == 0 ? 0 : row == 1 ? 4 : 7;
    const int inRow = row == 1 ? 3 : 4;
    const float x = (static_cast<float>(slot - first) - static_cast<float>(inRow - 1) / 2.0f) * kPitch;
    return Vec2(x, kRowPitch - kRowPitch * static_cast<float>(row));
}

}  // namespace

NodeGameLessonLessonBase* NodeGameLessonLessonBase::createWithParent(Base* owner) {
    auto* panel = createFor<NodeGameLessonLessonBase>(owner);
    if (panel) panel->setName("NodeGameLessonLessonBase");
    return panel;
}

bool NodeGameLessonLessonBase::init() { return BaseNode::init(); }

void NodeGameLessonLessonBase::onFirstEnter() {
    getSize();
    // The values are loaded before the layout because setUpUi draws the card picture, the skill
    // line and the status frame from baseCharaData and baseCharaMasterData.
    initValues();
    setUpUi();
}

void NodeGameLessonLessonBase::onEnter() {
    BaseNode::onEnter();
    if (ownerBase) ownerBase->closeLoading();
    // The per-frame update drives the repeat of a held plus or minus button. Without it a touch
    // would give its first step and nothing more.
    scheduleUpdate();
}

void NodeGameLessonLessonBase::initValues() {
    DataUser* user = DataUser::getInstance();
    hasRareSozai = false;
    // The panel keeps its own copies of the card and its master row, and the status frame is drawn
    // from them. A change to the stored card shows here only after baseCharaData has been set
    // again.
    baseCharaData = user->userChara_get(user->selectedLessonCharaId);
    baseCharaMasterData = DataMaster::getInstance()->getCharaData(intOf(baseCharaData, "CHARA_ID"));
    expCap = user->getMaxLvNeedExp(baseCharaData, baseCharaMasterData);
}

void NodeGameLessonLessonBase::eventFromView(const std::string& event, Ref*) {
    if (!ownerBase) return;
    // The scene may drop this panel while it handles the event. The extra reference keeps the
    // object alive until the method returns.
    RefPtr<NodeGameLessonLessonBase> keep(this);
    // These names are the ones onBack and onSozaiSelectBtn hand to hideNodes, so the scene hears
    // of the tap only through this method and not from the button handlers themselves.
    if (event == "onBack")
        ownerBase->eventFromView("backToCharaListFromLessonBase", nullptr);
    else if (event == "onLessonSozaiSelect")
        ownerBase->eventFromView("onLessonSozaiSelect", nullptr);
}

// ============================================================================ layout

void NodeGameLessonLessonBase::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(baseLayer, 0);
    Base::addTouchBlocker(baseLayer);

    const std::string backgroundPath = Manager::getPathServerImage("image/bg/bg11.png");
    // The background is optional: with no file, or one that can't be loaded, the panel goes on
    // without it. It is also left out of leftNodes and rightNodes, unlike the pieces placed below.
    if (FileUtils::getInstance()->isFileExist(backgroundPath)) {
        if (Sprite* background = Sprite::create(backgroundPath)) {
            background->setAnchorPoint(Vec2::ZERO);
            baseLayer->addChild(background, 0);
        }
    }

    // Left: header, back, caption, the base card, (status frame), the lesson button.
    Sprite* header = widgetpictures::pictureOrEmpty("image/lesson/header_lesson.png");
    header->setAnchorPoint(Vec2(0, 1));
    header->setPosition(0, h);
    baseLayer->addChild(header, 2);
    leftNodes.push_back(header);
    Menu* back = NodeGameLessonCharaList::pictureButton("image/system/btn_back.png", Vec2(60, h - 44),
                                                        [this](Ref* s) { onBack(s); }, -1, "onBack");
    baseLayer->addChild(back, 3);
    leftNodes.push_back(back);
    Sprite* caption = widgetpictures::pictureOrEmpty("image/lesson/txt_targetmember.png");
    caption->setPosition(230, h - 110);
    baseLayer->addChild(caption, 2);
    leftNodes.push_back(caption);
    // The picture depends on both the card's id and its "STATUS". A null result simply leaves the
    // place empty, and nothing later relies on this node.
    if (Sprite* card = NodeCommonCharaButton::createCardWithShadow(intOf(baseCharaData, "CHARA_ID"),
                                                                   intOf(baseCharaData, "STATUS"))) {
        card->setScale(0.75f);
        card->setPosition(40, 20);
        baseLayer->addChild(card, 1);
        leftNodes.push_back(card);
    }
    Menu* lesson = NodeGameLessonCharaList::pictureButton("image/lesson/btn_lesson.png", Vec2(450, 60),
                                                          [this](Ref* s) { onConfirmLesson(s); }, -1,
                                                          "onConfirmLesson");
    baseLayer->addChild(lesson, 3);
    leftNodes.push_back(lesson);
    showHomeBtnOnNode();

    // Right: the tabs on their frame, the partner frames, the item area, the labels.
    Sprite* tabFrame = widgetpictures::pictureOrEmpty("image/lesson/frame_lesson_before.png");
    tabFrame->setPosition(kRightX, 520);
    baseLayer->addChild(tabFrame, 2);
    rightNodes.push_back(tabFrame);
    const Size tf = tabFrame->getContentSize();
    // The starting pictures must agree with the starting value of tab, which is kTabCards: left
    // on, right off. Each button has the same picture for its normal and pressed state, and
    // onTabBtn swaps them when the tab changes.
    cardsTabButton = MenuItemImage::create("image/lesson/btn_lesson_left_on.png", "image/lesson/btn_lesson_left_on.png",
                                           [this](Ref* s) { onTabBtn(s); });
    itemsTabButton = MenuItemImage::create("image/lesson/btn_lesson_right_off.png",
                                           "image/lesson/btn_lesson_right_off.png", [this](Ref* s) { onTabBtn(s); });
    // onTabBtn tells the two buttons apart by these tags alone; the names play no part in that
    // choice.
    cardsTabButton->setTag(kTabCards);
    itemsTabButton->setTag(kTabItems);
    cardsTabButton->setName("tab0");
    itemsTabButton->setName("tab1");
    cardsTabButton->setPosition(-110, 0);
    itemsTabButton->setPosition(110, 0);
    Menu* tabs = Menu::create(cardsTabButton, itemsTabButton, nullptr);
    tabs->setPosition(tf.width / 2, tf.height / 2);
    tabFrame->addChild(tabs, 1);

    emptySozaiFrame = MenuItemImage::create("image/lesson/frame_lesson_opp1.png", "image/lesson/frame_lesson_opp1.png",
                                            [this](Ref* s) { onSozaiSelectBtn(s); });
    filledSozaiFrame = MenuItemImage::create("image/lesson/frame_lesson_opp2.png", "image/lesson/frame_lesson_opp2.png",
                                             [this](Ref* s) { onSozaiSelectBtn(s); });
    // One name for both: only the one shown matches a script's path.
    emptySozaiFrame->setName("onSozaiSelect");
    filledSozaiFrame->setName("onSozaiSelect");
    sozaiIconLayer = Node::create();
    const Size ff = filledSozaiFrame->getContentSize();
    // The layer's origin is put at the middle of the filled frame, since partnerSlot returns
    // offsets around a centre. As a child of that frame it also hides and shows with it.
    sozaiIconLayer->setPosition(ff.width / 2, ff.height / 2);
    filledSozaiFrame->addChild(sozaiIconLayer, 1);
    // Both frames lie on the same spot and are meant to show one at a time. They stay visible
    // together only until updateSozaiInfo, at the end of setUpUi, picks one by whether partners
    // are chosen.
    Menu* partnerFrames = Menu::create(emptySozaiFrame, filledSozaiFrame, nullptr);
    partnerFrames->setPosition(kRightX, 320);
    baseLayer->addChild(partnerFrames, 2);
    rightNodes.push_back(partnerFrames);

    itemArea = widgetpictures::pictureOrEmpty("image/lesson/frame_lesson_program.png");
    itemArea->setPosition(kRightX, 310);
    // The item rows are built at once but hidden, because the panel opens on the partner tab.
    // onTabBtn shows and hides this area as a whole, so the rows are not rebuilt on a tab change.
    itemArea->setVisible(false);
    baseLayer->addChild(itemArea, 1);
    rightNodes.push_back(itemArea);

    expLabel = addLabel(baseLayer, 15, "", "333333", kExpLabelOnCards, TextHAlignment::CENTER, 3);
    rightNodes.push_back(expLabel);

    Sprite* under = widgetpictures::pictureOrEmpty("image/lesson/frame_lesson_under1.png");
    under->setPosition(kRightX, 70);
    baseLayer->addChild(under, 2);
    rightNodes.push_back(under);
    const Size uf = under->getContentSize();
    coinLabel = addLabel(under, 15, "", "333333", Vec2(uf.width / 2 - 10, uf.height / 2), TextHAlignment::RIGHT);
    costLabel = addLabel(under, 15, "", "333333", Vec2(uf.width - 20, uf.height / 2), TextHAlignment::RIGHT);

    setUpItemList();
    // The first call creates the status frame and is given leftNodes to register it in. It
    // therefore comes before setOutPosition and showNodes, so that the frame is in place when the
    // panel is moved in.
    setBaseCharaInfo();
    setOutPosition();
    showNodes("onEndShowNodes");
    updateSozaiInfo();
}

void NodeGameLessonLessonBase::setUpItemList() {
    if (!itemArea) return;
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    // Removing the children destroys the old rows, so every raw pointer into them is dropped as
    // well: the view, the container, the plus pictures and both label lists. One left behind would
    // be used later by setPlusBtnsColor, onTabBtn or gotoAnimation.
    itemArea->removeAllChildren();
    itemView = nullptr;
    itemContainer = nullptr;
    expPlusButtons.clear();
    stockLabels.clear();
    usedLabels.clear();

    lessonItems = master->getSubItemDataBySystemId(3);
    itemStocks.clear();
    itemEffects.clear();
    // Rebuilding the list also forgets the used counts. Stocks and effects are then pushed once
    // per item in the same loop, so one index i is valid in all four lists.
    usedCounts.assign(lessonItems.size(), 0);
    for (const Record& item : lessonItems) {
        Record stock = user->userItem_get(intOf(item, "ID"));
        // An item the user has no row for gets a stand-alone row with a count of 0. Skipping it
        // instead would shift the stocks of all later items against lessonItems.
        if (stock.empty()) stock = {{"ITEM_NUM", 0}};
        itemStocks.push_back(std::move(stock));
        itemEffects.push_back(master->getSubItemDetail(3, intOf(item, "ID")));
    }

    // The container is at least as high as the window, so a short list still starts at the top.
    // Two items need 228, so the height stays 302 and row 0 sits at y 188; four items give 456,
    // with row 0 at y 342 and row 3 at y 0.
    const float height = std::max(kItemViewHeight, kItemRowHeight * static_cast<float>(lessonItems.size()));
    itemContainer = Node::create();
    itemContainer->setContentSize(Size(kItemViewWidth, height));
    bool firstPlus = true;
    for (size_t i = 0; i < lessonItems.size(); ++i) {
        const int row = static_cast<int>(i);
        Sprite* frame = widgetpictures::pictureOrEmpty("image/lesson/frame_lesson_item.png");
        frame->setContentSize(Size(kItemViewWidth, kItemRowHeight));
        frame->setAnchorPoint(Vec2::ZERO);
        frame->setPosition(0, height - kItemRowHeight * static_cast<float>(i + 1));
        itemContainer->addChild(frame, 1);

        Sprite* icon = widgetpictures::pictureOrEmpty(Manager::getPathServerItem(intOf(lessonItems[i], "ID")));
        icon->setPosition(60, kItemRowHeight / 2);
        frame->addChild(icon, 1);
        addLabel(frame, 20, textOf(lessonItems[i], "NAME"), "ea0000", Vec2(120, 62), TextHAlignment::LEFT);
        stockLabels.push_back(addLabel(frame, 15, formatted("%d", stockOf(i)), "333333", Vec2(300, 18),
                                       TextHAlignment::RIGHT));
        usedLabels.push_back(addLabel(frame, 24, "0", "ff5a98", Vec2(395, 40), TextHAlignment::CENTER));

        for (bool plus : {true, false}) {
            Sprite* picture =
                widgetpictures::pictureOrEmpty(plus ? "image/lesson/btn_plus.png" : "image/lesson/btn_minus.png");
            // A widget is used because holding needs the start and the end of a touch as separate
            // events, while a menu item calls back only once, at the release.
            auto* button = ui::Widget::create();
            button->setContentSize(picture->getContentSize());
            button->setAnchorPoint(Vec2(0.5f, 0.5f));
            button->setPosition(plus ? 455 : 335, kItemRowHeight / 2);
            button->setTag(row);
            picture->setAnchorPoint(Vec2::ZERO);
            button->addChild(picture, 0);
            button->setTouchEnabled(true);
            // Whatever is neither BEGAN nor MOVED ends the hold, so a cancelled touch stops the
            // repeat just as a lifted finger does. The row index is captured by value and stays
            // right only while lessonItems keeps its order.
            button->addTouchEventListener([this, row, plus](Ref*, ui::Widget::TouchEventType type) {
                if (type == ui::Widget::TouchEventType::BEGAN)
                    onItemTouchBegan(row, plus);
                else if (type != ui::Widget::TouchEventType::MOVED)
                    onItemTouchEnded(plus);
            });
            frame->addChild(button, 2);
            // Only items that give at least 1 experience are collected, so skill items keep their
            // colour when the others turn grey. The picture is stored and not the widget, because
            // the picture is what gets tinted. The first one supplies the colour that
            // setPlusBtnsColor later restores.
            if (plus && intOf(itemEffects[i], "EXP_VALUE") >= 1) {
                expPlusButtons.push_back(picture);
                if (firstPlus) normalPlusColor = picture->getColor();
                firstPlus = false;
            }
        }
    }

    const Size area = itemArea->getContentSize();
    const Vec2 corner((area.width - kItemViewWidth) / 2, (area.height - kItemViewHeight) / 2);
    itemView = ui::ScrollView::create();
    itemView->setDirection(ui::ScrollView::Direction::VERTICAL);
    itemView->setBounceEnabled(false);
    itemView->setScrollBarEnabled(false);
    itemView->setAnchorPoint(Vec2::ZERO);
    itemView->setPosition(corner);
    itemView->setContentSize(Size(kItemViewWidth, kItemViewHeight));
    itemView->setInnerContainerSize(itemContainer->getContentSize());
    itemView->addChild(itemContainer, 1);
    itemArea->addChild(itemView, 1);
    itemView->jumpToTop();
    const float centreX = corner.x + kItemViewWidth / 2;
    // Each catcher is 800 high and centred 400 beyond an edge of the window, so the two begin
    // exactly at its upper and lower edge and leave the window itself free. A change to the height
    // needs the same change, halved, in both offsets.
    lessonparts::addTapCatchers(itemArea,
                                {Vec2(centreX, corner.y + kItemViewHeight + 400), Vec2(centreX, corner.y - 400)},
                                Size(visibleSize.width * 2, 800));
}

int NodeGameLessonLessonBase::stockOf(size_t i) const {
    // An index past the list counts as a stock of 0, so callers need no range check of their own.
    return i < itemStocks.size() ? intOf(itemStocks[i], "ITEM_NUM") : 0;
}

// ============================================================================ status and partners

void NodeGameLessonLessonBase::setBaseCharaInfo() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    lessonparts::readyStatusFrame(statusFrame, "image/lesson/frame_status_lesson_before.png", Vec2(450, 250), baseLayer,
                                  leftNodes);
    // The old layers belong to the frame's former contents, so their pointers are cleared before
    // anything new is made. afterStatusLayer stays null when the method returns early below.
    currentStatusLayer = afterStatusLayer = nullptr;
    const Record& card = baseCharaData;
    const int rarity = intOf(baseCharaMasterData, "RARE");
    const int level = intOf(card, "LEVEL");
    const int cap = master->getMaxLevelByRare(rarity, intOf(card, "STATUS"));

    currentStatusLayer = Node::create();
    // A plain node's opacity doesn't reach its children by default. Without this the fades at the
    // end of the method would leave the labels and the bar fully visible.
    currentStatusLayer->setCascadeOpacityEnabled(true);
    statusFrame->addChild(currentStatusLayer, 1);
    addLabel(currentStatusLayer, 20, formatted("%d", level), "333333", Vec2(60, 190), TextHAlignment::RIGHT);
    addLabel(currentStatusLayer, 16, formatted("/%d", cap), "333333", Vec2(62, 190), TextHAlignment::LEFT);
    // A card at its level cap gets a full bar, and the fraction towards a next level is not
    // computed for it.
    lessonparts::addExpBar(currentStatusLayer, Vec2(130, 200),
                           level >= cap ? 1.0f
                                        : lessonparts::expFraction(intOf(card, "LEVEL_EXP"),
                                                                   master->getNextExpByRare(level, rarity)));

    // The four stats are put on the frame itself and not on a fading layer, so they stay still
    // while level and experience alternate. They run downwards 26 apart, at y 150, 124, 98 and 72.
    const char* stats[] = {"LIFE", "PERFORM", "VOCAL", "VISUAL"};
    for (int i = 0; i < 4; ++i)
        addLabel(statusFrame, 16, formatted("%d", intOf(card, stats[i])), "333333",
                 Vec2(200, 150 - 26 * static_cast<float>(i)), TextHAlignment::RIGHT);

    std::string skill;
    const int skillId = intOf(baseCharaMasterData, "SKILL_ID");
    if (skillId == 0) {
        skill = "なし";
    } else {
        const Record row = master->getSkill(skillId, intOf(baseCharaMasterData, "SKILL_SUB_ID"),
                                            intOf(card, "SKILL_LEVEL"));
        // A skill row whose "ID" is -1 counts as not found and leaves the text empty, which
        // differs from the "なし" of a card that has no skill at all.
        if (intOf(row, "ID") != -1) skill = textOf(row, "NAME") + formatted("（Lv.%d/%d）", intOf(card, "SKILL_LEVEL"), 10);
    }
    addLabel(statusFrame, 16, skill, "333333", Vec2(20, 30), TextHAlignment::LEFT);

    // The cast cuts off the fraction, and the colour is chosen from the cut value: 12.7 shows as a
    // pink 12, while 0.5 shows as a dark 0.
    const int chance = static_cast<int>(shownSkillChance());
    addLabel(statusFrame, 20, formatted("%d", chance), chance > 0 ? "ff5a98" : "333333", Vec2(300, 30),
             TextHAlignment::RIGHT);
    addLabel(statusFrame, 13, "％", "333333", Vec2(302, 30), TextHAlignment::LEFT);

    // With no pending experience there is nothing to preview, so only the current layer exists and
    // it doesn't fade.
    if (user->lessonExpTotal <= 0) return;
    // The level-up is worked out on a copy. baseCharaData must stay untouched here, since this
    // method runs again after each change of the pending lesson and would otherwise add the
    // experience repeatedly.
    Record after = card;
    user->calcLvUp(after, baseCharaMasterData, user->lessonExpTotal);
    afterStatusLayer = Node::create();
    afterStatusLayer->setCascadeOpacityEnabled(true);
    statusFrame->addChild(afterStatusLayer, 1);
    const int newLevel = intOf(after, "LEVEL");
    addLabel(afterStatusLayer, 20, formatted("%d", newLevel), newLevel > level ? "ff5a98" : "333333", Vec2(60, 190),
             TextHAlignment::RIGHT);
    addLabel(afterStatusLayer, 16, formatted("/%d", intOf(after, "MAX_LV")), "333333", Vec2(62, 190), TextHAlignment::LEFT);
    lessonparts::addExpBar(afterStatusLayer, Vec2(130, 200),
                           level >= cap ? 1.0f
                                        : lessonparts::expFraction(intOf(after, "LEVEL_EXP"), intOf(after, "NEED_EXP")));
    afterStatusLayer->setOpacity(0);
    // Both loops last 3 seconds and run opposite to each other: current values until 1.0, a
    // cross-fade until 1.5, the new values until 2.5, and back by 3.0. The after layer starts at
    // opacity 0 to match. Changing a delay in only one of them would let the layers drift apart
    // and overlap.
    currentStatusLayer->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.0f), FadeOut::create(0.5f),
                                                                    DelayTime::create(1.0f), FadeIn::create(0.5f))));
    afterStatusLayer->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.0f), FadeIn::create(0.5f),
                                                                  DelayTime::create(1.0f), FadeOut::create(0.5f))));
}

float NodeGameLessonLessonBase::shownSkillChance() {
    // The chance is computed before the check for a card without a skill or at level 10, so on the
    // partner tab getSkillLvUpPercent rebuilds its list of ids even when 0 is returned. The item
    // chance has no cap of its own and is cut here, for example from 120 to 100.
    const float chance = tab == kTabItems ? std::min(itemSkillRate, 100.0f) : getSkillLvUpPercent();
    if (intOf(baseCharaMasterData, "SKILL_SUB_ID") == 0 || intOf(baseCharaMasterData, "SKILL_ID") == 0 ||
        intOf(baseCharaData, "SKILL_LEVEL") > 9)
        return 0.0f;
    return chance;
}

void NodeGameLessonLessonBase::updateLabels() {
    DataUser* user = DataUser::getInstance();
    if (coinLabel) {
        coinLabel->setString(Manager::getCommaFormat(user->userCoin));
        // The cost turns the coin label red only when it is greater than the coins held; an equal
        // amount stays dark. onConfirmLesson refuses a partner lesson by the same comparison.
        coinLabel->setTextColor(Manager::hexToColor(user->userCoin < user->lessonCoinCost ? "d80000" : "333333", 255));
    }
    if (costLabel) costLabel->setString(Manager::getCommaFormat(user->lessonCoinCost));
}

void NodeGameLessonLessonBase::updateSozaiInfo() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    updateLabels();
    // The flag is worked out afresh from the current partners. It has to be cleared before the
    // early returns, or a rare partner since released would still bring up the warning in
    // onConfirmLesson.
    hasRareSozai = false;
    if (!emptySozaiFrame || !filledSozaiFrame) return;
    const std::vector<int>& ids = user->lessonPartnerIds;
    if (ids.empty()) {
        emptySozaiFrame->setVisible(true);
        filledSozaiFrame->setVisible(false);
        if (expLabel) expLabel->setString("");
        return;
    }
    emptySozaiFrame->setVisible(false);
    filledSozaiFrame->setVisible(true);
    sozaiIconLayer->removeAllChildren();
    // sozaiIcons holds plain pointers to the nodes just removed from the layer, so it is emptied
    // together with it.
    sozaiIcons.clear();
    if (expLabel) expLabel->setString(Manager::getCommaFormat(user->lessonExpTotal));
    for (size_t i = 0; i < ids.size() && i < static_cast<size_t>(kPartnerSlots); ++i) {
        const Record card = user->userChara_get(ids[i]);
        const int charaId = intOf(card, "CHARA_ID");
        // The icons only show the partners: the panel ignores their taps.
        if (NodeCommonCharaButton* icon =
                NodeCommonCharaButton::createWithParent(ownerBase, this, charaId, ids[i], kPartnerIconWidth)) {
            icon->setPosition(partnerSlot(static_cast<int>(i)));
            sozaiIconLayer->addChild(icon, 1);
            sozaiIcons.push_back(icon);
        }
        // A "RARE" of 2 or more sets the flag and 1 does not, which fits the two stars named in
        // the warning text of onConfirmLesson.
        if (intOf(master->getCharaData(charaId), "RARE") > 1) hasRareSozai = true;
    }
}

void NodeGameLessonLessonBase::setPlusBtnsColor(bool normal) {
    // Only the tint changes. The touch listeners stay active, so whether a step on a grey button
    // has an effect is decided in usePlusItem and not here.
    for (Node* button : expPlusButtons) button->setColor(normal ? normalPlusColor : kGreyPlus);
}

// ============================================================================ buttons

void NodeGameLessonLessonBase::onTabBtn(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    DataUser* user = DataUser::getInstance();
    if (button->getTag() == kTabItems) {
        if (expLabel) expLabel->setPosition(kExpLabelOnItems.x - expLabel->getDimensions().width / 2, kExpLabelOnItems.y);
        // Tapping the tab already open stops here. Going on would throw away the pending lesson,
        // since the lines below clear it.
        if (tab == kTabItems) return;
        tab = kTabItems;
        emptySozaiFrame->setVisible(false);
        filledSozaiFrame->setVisible(false);
        itemArea->setVisible(true);
        // Both tabs share lessonExpTotal, so the partner lesson is dropped completely before items
        // can add to it. This must come before updateLabels and setBaseCharaInfo, which show these
        // sums.
        user->lessonPartnerIds.clear();
        user->lessonCoinCost = 0;
        user->lessonExpTotal = 0;
        user->lessonLuckTotal = 0;
        if (expLabel) expLabel->setString("");
        updateLabels();
        setBaseCharaInfo();
        Manager::playSE("se_btn_positive", true);
        btnEffect(button);
        widgetpictures::setButtonPicture(cardsTabButton, "image/lesson/btn_lesson_left_off.png");
        widgetpictures::setButtonPicture(itemsTabButton, "image/lesson/btn_lesson_right_on.png");
    } else {
        if (expLabel) expLabel->setPosition(kExpLabelOnCards.x - expLabel->getDimensions().width / 2, kExpLabelOnCards.y);
        if (tab == kTabCards) return;
        tab = kTabCards;
        // The partners were cleared on the way to the item tab, so this normally brings back the
        // empty frame.
        updateSozaiInfo();
        itemArea->setVisible(false);
        // The counts, their labels, the experience and the skill chance are reset as one step. If
        // one were left out, coming back to the item tab would show or use part of an abandoned
        // choice.
        std::fill(usedCounts.begin(), usedCounts.end(), 0);
        for (Label* used : usedLabels) used->setString("0");
        user->lessonExpTotal = 0;
        itemSkillRate = 0.0f;
        setPlusBtnsColor(true);
        if (expLabel) expLabel->setString("");
        setBaseCharaInfo();
        Manager::playSE("se_btn_positive", true);
        btnEffect(button);
        widgetpictures::setButtonPicture(cardsTabButton, "image/lesson/btn_lesson_left_on.png");
        widgetpictures::setButtonPicture(itemsTabButton, "image/lesson/btn_lesson_right_off.png");
    }
}

void NodeGameLessonLessonBase::onSozaiSelectBtn(Ref* sender) {
    // While the card detail overlay is open on the scene, a tap on the frame beneath it is
    // ignored.
    if (ownerBase && ownerBase->getChildByTag(OverlayTag::kCharaDetail)) return;
    // A second tap while the panel slides out would slide it out twice.
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("onLessonSozaiSelect");
    if (ownerBase) ownerBase->showLoading();
}

void NodeGameLessonLessonBase::onBack(Ref* sender) {
    if (isAnimating) return;
    // The flag is set by hand before the slide-out, so a second tap on the button is turned away
    // by the check above.
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("onBack");
}

void NodeGameLessonLessonBase::onConfirmLesson(Ref* sender) {
    DataUser* user = DataUser::getInstance();
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    if (!ownerBase) return;
    auto notice = [this](const char* title, const char* message) {
        ownerBase->showPopup({{"type", 0}, {"title", title}, {"message", message}, {"positiveSelector", ""}});
    };
    if (tab == kTabItems) {
        // Skill items may give no experience, so either value alone is enough to start. Coins
        // aren't checked on this path; switching to the item tab has set the cost to 0.
        if (user->lessonExpTotal != 0 || itemSkillRate != 0.0f)
            doLesson();
        else
            notice("プログラム", "プログラムを選んでください。");
        return;
    }
    // The checks run from the hardest to the mildest: no partner, too few coins, then the rare
    // warning. The user is thus asked to confirm only a lesson that can be paid for.
    if (user->lessonPartnerIds.empty()) {
        notice("相手がいません", "レッスン相手を選んでください。");
    } else if (user->userCoin < user->lessonCoinCost) {
        notice("コイン不足", "レッスンを行うための\nコインが不足しています。");
    } else if (hasRareSozai) {
        // The lesson doesn't start here. The pop-up's positive answer is named
        // "onLessonConfirmed", a name this panel's own eventFromView doesn't handle.
        ownerBase->showPopup({{"type", 3},
                              {"title", "警告"},
                              {"message", "レッスン相手のメンバーに\n★★以上のレアメンバーが\n含まれています。\nよろしいですか？"},
                              {"negativeSelector", ""},
                              {"positiveSelector", "onLessonConfirmed"}});
    } else {
        doLesson();
    }
}

void NodeGameLessonLessonBase::onItemTouchBegan(int row, bool plus) {
    (plus ? plusIndex : minusIndex) = row;
    if (plus)
        usePlusItem();
    else
        useMinusItem();
    // The counter is set after the first step, which has already been taken. Counting from -12 up
    // to 3 needs 15 updates and makes the pause before the repeat; later rounds start from 0 and
    // need 3.
    holdCounter = kHoldStart;
}

void NodeGameLessonLessonBase::onItemTouchEnded(bool plus) {
    (plus ? plusIndex : minusIndex) = -1;
    // The rebuilt frame starts its fades from the beginning, with the current values showing
    // first.
    setBaseCharaInfo();
}

void NodeGameLessonLessonBase::update(float) {
    // A step runs other methods of the panel, and this reference keeps the object valid until the
    // update is over.
    RefPtr<NodeGameLessonLessonBase> keep(this);
    // Plus and minus share this one counter, and the step is passed in as a method pointer. The
    // counter goes back to 0 before the step is called, so the next round is already prepared
    // whatever the step does.
    auto hold = [this](void (NodeGameLessonLessonBase::*stepOnce)()) {
        if (holdCounter > repeatInterval) return;
        if (++holdCounter == repeatInterval) {
            holdCounter = 0;
            (this->*stepOnce)();
        }
    };
    if (plusIndex >= 0) hold(&NodeGameLessonLessonBase::usePlusItem);
    if (minusIndex >= 0) hold(&NodeGameLessonLessonBase::useMinusItem);
    // Only when neither button is held is the counter cleared. Lifting one finger while the other
    // still presses leaves the count running.
    if (plusIndex < 0 && minusIndex < 0) holdCounter = 0;
}

// ============================================================================ after the posts

void NodeGameLessonLessonBase::gotoAnimation() {
    RefPtr<NodeGameLessonLessonBase> keep(this);
    if (ownerBase) {
        // The list is refreshed before the animation opens, so it already holds the trained card's
        // new values by then.
        ownerBase->eventFromView("updateListByLesson", nullptr);
        ownerBase->eventFromView("gotoLessonAnimation", nullptr);
    }
    // updateSozaiInfo makes one of the partner frames visible, so it is called only on the partner
    // tab. On the item tab it would put that frame over the item rows.
    if (tab == kTabCards) {
        updateSozaiInfo();
    } else {
        // Only the labels are refreshed here: the stock is read from itemStocks, and neither
        // itemStocks nor usedCounts is changed by this method.
        for (size_t i = 0; i < stockLabels.size(); ++i) stockLabels[i]->setString(formatted("%d", stockOf(i)));
        for (Label* used : usedLabels) used->setString("0");
    }
    setBaseCharaInfo();
}
