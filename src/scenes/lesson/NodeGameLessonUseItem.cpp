/*
 * Lets the player spend items on one card, either to raise its skill level for coins or to raise
 * its status with a single item. The chosen pieces are kept in DataUser::lessonPartnerIds as
 * indexes into units, next to running totals of coins and levels. A tap changes these and rebuilds
 * the status frame. The start button checks the choice and asks for a confirmation, whose answer
 * comes back through eventFromView to doEvolve. That stores the card, takes coins and items in one
 * batch, and leaves the before and after records in DataUser for the animation that the scene
 * starts next.
 */
#include "scenes/lesson/NodeGameLessonUseItem.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/LessonPanelParts.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonItemButton.h"
#include "widgets/NodeCommonSlider.h"
#include "widgets/SelectionOrderObj.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using lessonparts::formatted;
using records::intOf;
using records::textOf;

namespace {

// Spacing of the icon grid. setUpList uses kColumn both to place the icons and to work out the
// scroll width, so the two stay in step.
constexpr float kColumn = 118;
constexpr float kRow = 128;

// A status label: size 17 (unless given) in "101010", anchored at its left middle.
Label* statusLabel(Node* parent, const std::string& text, const Vec2& at, int size = 17,
                   const char* colour = "101010") {
    Label* label = Manager::getCommonLbl(size);
    label->setString(text);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

// Labels laid one after another from the label given, at its y.
void followWith(Node* parent, Label* first, const std::vector<std::pair<std::string, std::pair<int, const char*>>>& rest) {
    // Relies on the first label being anchored at its left edge: x plus width is then where the
    // next text starts. A label at 173 that is 18 wide puts the next one at 191.
    float x = first->getPositionX() + first->getContentSize().width;
    for (const auto& [text, look] : rest) {
        Label* label = statusLabel(parent, text, Vec2(x, first->getPositionY()), look.first, look.second);
        x += label->getContentSize().width;
    }
}

// A label whose right end lies at x.
Label* rightEndedAt(Node* parent, const std::string& text, float x, float y) {
    // The width is known once the text is set, so the label is made at x 0 and then moved. For a
    // right end of 191 and a width of 18 it lands at 173.
    Label* label = statusLabel(parent, text, Vec2(0, y));
    label->setPositionX(x - label->getContentSize().width);
    return label;
}

// The bar of the status frames: full at the cap and for a need of 0, else have / need of it.
Sprite* statusBarOf(Node* parent, int have, int need, bool atCap) {
    return lessonparts::addExpBar(parent, Vec2(289, 134), atCap || need == 0 ? 1.0f : lessonparts::expFraction(have, need));
}

// Puts the picture against the layer's left edge at half its height, with z 0 so that the labels
// added at z 1 are drawn over it.
Sprite* leftPicture(Node* layer, const char* picture, const Size& frame) {
    Sprite* sprite = widgetpictures::pictureOrEmpty(picture);
    sprite->setAnchorPoint(Vec2(0.0f, 0.5f));
    sprite->setPosition(0, frame.height / 2);
    layer->addChild(sprite, 0);
    return sprite;
}

}  // namespace

NodeGameLessonUseItem* NodeGameLessonUseItem::createWithParent(Base* owner) {
    return createFor<NodeGameLessonUseItem>(owner);
}

NodeGameLessonUseItem::~NodeGameLessonUseItem() = default;

bool NodeGameLessonUseItem::init() {
    // Nothing is built here. The set-up waits for onFirstEnter, so the mode and the selected card
    // are read from DataUser when the panel is entered, not when it is created.
    if (!BaseNode::init()) return false;
    setName("NodeGameLessonUseItem");
    return true;
}

void NodeGameLessonUseItem::onFirstEnter() {
    getSize();
    // Must run before setUpUi, which picks its pictures by mode, sizes the selection order by
    // maxSelect and fills the list from units.
    initValues();
    setUpUi();
}

// ============================================================================ set-up

void NodeGameLessonUseItem::initValues() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    mode = user->lessonItemUseMode;
    baseChara = user->userChara_get(user->selectedLessonCharaId);
    baseMaster = master->getCharaData(intOf(baseChara, "CHARA_ID"));
    // These totals and the partner list live in DataUser and outlast the panel. Here the list
    // holds indexes into units, so entries left from an earlier choice would point at the wrong
    // items.
    user->lessonCoinCost = 0;
    user->lessonExpTotal = 0;
    user->lessonLuckTotal = 0;
    user->lessonPartnerIds.clear();

    units.clear();
    for (const Record& item : user->sortData(master->getSubItemData(), "ORDER", true)) {
        if (intOf(item, "SYSTEM") != mode) continue;
        // In rare-up mode an item is offered when the RARE of its detail row equals the RARE of
        // the card: a card with RARE 4 gets items for 4 and none for 3 or 5.
        if (mode == kRareUpMode &&
            intOf(master->getSubItemDetail(kRareUpMode, intOf(item, "ID")), "RARE") != intOf(baseMaster, "RARE"))
            continue;
        const Record held = user->userItem_get(intOf(item, "ID"));
        if (held.empty()) continue;
        // One entry per piece held, not per kind of item: an ITEM_NUM of 3 gives three equal
        // records, so three icons that can be chosen separately.
        for (int piece = 0; piece < intOf(held, "ITEM_NUM"); ++piece) units.push_back(item);
    }
    // Skill mode takes up to 11 pieces in one go, rare-up mode a single one.
    maxSelect = skillMode() ? 11 : 1;
}

void NodeGameLessonUseItem::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(layer);
    contentLayer = layer;
    Base::addTouchBlocker(layer);

    Sprite* background = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/bg56.png"));
    background->setAnchorPoint(Vec2::ZERO);
    layer->addChild(background, 0);
    // onItemTap draws the number shown on a chosen icon from this object and gives it back when
    // the icon is released.
    order = std::make_unique<SelectionOrderObj>(maxSelect);

    // Adds a node and files it under the side it slides with. It returns the node so that the coin
    // frame can be given its labels.
    auto place = [layer](Node* node, const Vec2& at, int z, std::vector<Node*>& side) {
        node->setPosition(at);
        layer->addChild(node, z);
        side.push_back(node);
        return node;
    };
    auto picture = [](const std::string& path) { return widgetpictures::pictureOrEmpty(path); };
    place(picture(skillMode() ? "image/lesson/header_lesson.png" : "image/lesson/header_lecture.png"), Vec2(240, 598), 3,
          leftNodes);
    place(NodeGameLessonCharaList::pictureButton("image/system/btn_back.png", Vec2::ZERO,
                                                 [this](Ref* s) { onBack(s); }, -1, "onBack"),
          Vec2(50, h - 43), 3, leftNodes);
    place(picture("image/lesson/txt_targetmember.png"), Vec2(220, h - 110), 3, leftNodes);
    place(picture("image/lesson/txt_item.png"), Vec2(680, h - 110), 3, rightNodes);
    place(picture("image/lesson/icon_left.png"), Vec2(w / 2 - 70, h / 2 - 10), 3, rightNodes);
    slider = NodeCommonSlider::createWithParentNode(this, {{"TYPE", 0},
                                                           {"WIDTH", 256},
                                                           {"HEIGHT", 13},
                                                           {"IMAGE_NAME", "image/another/bar_scroll.png"},
                                                           {"DEFAULT", 0}});
    if (slider) place(slider, Vec2(700, 142), 3, rightNodes);
    place(picture("image/lesson/frame_item_use.png"), Vec2(830, h / 2 - 2), 2, rightNodes);
    // The coin labels exist in skill mode alone, which is why updateLabels and setTotalCostLabel
    // test them for null.
    if (skillMode()) {
        Node* coinFrame = place(picture("image/lesson/frame_lesson_under1.png"), Vec2(846, 105), 2, rightNodes);
        auto coinText = [coinFrame](const Vec2& at) {
            Label* label = Manager::getCommonLbl(16);
            label->setDimensions(200, 30);
            label->setHorizontalAlignment(TextHAlignment::CENTER);
            label->setTextColor(Manager::hexToColor("363636", 255));
            label->setPosition(at);
            coinFrame->addChild(label, 1);
            return label;
        };
        coinLabel = coinText(Vec2(82, -3));
        costLabel = coinText(Vec2(358, -3));
    }
    if (Sprite* card = NodeCommonCharaButton::createCardWithShadow(intOf(baseChara, "CHARA_ID"), intOf(baseChara, "STATUS"))) {
        card->setScale(0.75f);
        place(card, Vec2(w / 3 - 91, h / 2 - 47), 1, leftNodes);
    }
    place(NodeGameLessonCharaList::pictureButton(
              skillMode() ? "image/lesson/btn_lesson.png" : "image/lesson/btn_evo_start_on.png", Vec2::ZERO,
              [this](Ref* s) { onSalePopup(s); }, -1, "onStart"),
          Vec2(1010, 50), 3, rightNodes);
    if (skillMode())
        place(NodeGameLessonCharaList::pictureButton("image/exchange/btn_all_cancel.png", Vec2::ZERO,
                                                     [this](Ref* s) { onCancel(s); }, -1, "onCancel"),
              Vec2(840, 50), 2, rightNodes);

    // The list and the status frame add themselves to rightNodes and leftNodes, so both are built
    // before setOutPosition and showNodes start the slide-in.
    setUpList();
    setBaseCharaInfo();
    setOutPosition();
    showNodes("onEndShowNodes");
    if (skillMode()) updateLabels();
}

void NodeGameLessonUseItem::setUpList() {
    const float h = visibleSize.height;
    // The view and its scroll listener are made on the first call; the inner width and the start
    // position are set on each call.
    if (!listView) {
        listView = ui::ScrollView::create();
        listView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
        listView->setBounceEnabled(false);
        listView->setScrollBarEnabled(false);
        listView->setContentSize(Size(kWindowWidth, kWindowHeight));
        listView->setAnchorPoint(Vec2::ZERO);
        listView->setScale(0.84f);
        listView->setPosition(Vec2(606, 144));
        contentLayer->addChild(listView, 2);
        rightNodes.push_back(listView);
        // The slider follows the list: whenever the content moves, its new place is passed on as a
        // fraction.
        listView->addEventListener([this](Ref*, ui::ScrollView::EventType type) {
            if ((type == ui::ScrollView::EventType::SCROLLING || type == ui::ScrollView::EventType::CONTAINER_MOVED) &&
                slider)
                slider->setValue(sliderValue());
        });
        lessonparts::addTapCatchers(contentLayer, {Vec2(130, h / 2), Vec2(1470, h / 2)}, Size(800, 800), 1);
    }
    listContent = listView->getInnerContainer();
    // Three icons to a column, rounded up: 7 units give (7 + 2) / 3 = 3 columns and a width of 3 *
    // 118 + 10 = 364. The width is not let below the window's, so a short list does not scroll.
    const int columns = static_cast<int>((units.size() + 2) / 3);
    const float width = std::max(kWindowWidth, static_cast<float>(columns) * kColumn + 10);
    listView->setInnerContainerSize(Size(width, kWindowHeight));
    listView->jumpToLeft();

    // The card has no skill if its SKILL_ID is 0 or if the master data answers with ID -1 for its
    // present skill level. The 0 is tested first, which spares the lookup.
    const bool noSkill =
        intOf(baseMaster, "SKILL_ID") == 0 ||
        intOf(DataMaster::getInstance()->getSkill(intOf(baseMaster, "SKILL_ID"), intOf(baseMaster, "SKILL_SUB_ID"),
                                                  intOf(baseChara, "SKILL_LEVEL")),
              "ID") == -1;
    // The message takes the place of the icons. With no icon to tap the choice stays empty, and
    // the start button answers with the request to choose an item.
    if (skillMode() && noSkill) {
        Label* none = Manager::getCommonLbl(22);
        none->setString("強化できるスキルがありません。");
        none->setTextColor(Manager::hexToColor("ffffff", 255));
        none->setDimensions(kWindowWidth, kWindowHeight);
        none->setHorizontalAlignment(TextHAlignment::CENTER);
        none->setVerticalAlignment(TextVAlignment::CENTER);
        none->setAnchorPoint(Vec2::ZERO);
        none->setPosition(Vec2::ZERO);
        listContent->addChild(none, 2);
        return;
    }
    for (size_t i = 0; i < units.size(); ++i) {
        NodeCommonItemButton* icon = NodeCommonItemButton::createWithParent(ownerBase, this, intOf(units[i], "ID"), 98);
        if (!icon) continue;
        // The tag is the index into units, and onItemTap reads it back. It is taken from i and not
        // from the place in icons, so an icon that could not be made does not shift the others.
        icon->setTag(static_cast<int>(i));
        // Fills downwards, then to the right: unit 4 is in column 1, row 1, at x 59 + 118 = 177
        // and y 341 - 128 = 213.
        icon->setPosition(59 + kColumn * static_cast<float>(i / 3), 341 - kRow * static_cast<float>(i % 3));
        listContent->addChild(icon, 1);
        icons.push_back(icon);
    }
}

float NodeGameLessonUseItem::sliderValue() const {
    if (!listView) return 0.0f;
    const float scrollable = listView->getInnerContainerSize().width - kWindowWidth;
    // A list no wider than its window cannot scroll: its slider stays at the start.
    if (scrollable <= 0.0f) return 0.0f;
    // The content's x runs from 0 down to -scrollable, so the negated quotient runs from 0 to 1.
    // With 200 to scroll and x at -50 the slider gets 0.25.
    return -listView->getInnerContainerPosition().x / scrollable;
}

// ============================================================================ the status frame

void NodeGameLessonUseItem::setBaseCharaInfo() {
    DataMaster* master = DataMaster::getInstance();
    lessonparts::readyStatusFrame(statusFrame, "image/lesson/frame_status_lesson_alpha.png", Vec2(279, 93),
                                  contentLayer, leftNodes);
    const int rarity = intOf(baseMaster, "RARE");
    const int cap = master->getMaxLevelByRare(rarity, intOf(baseChara, "STATUS"));
    // The cap the card would have with STATUS 1, against cap, which goes by its present STATUS.
    // The rare-up preview shows the difference.
    const int evolvedCap = master->getMaxLevelByRare(rarity, 1);
    const int level = intOf(baseChara, "LEVEL");
    // At the cap the need is asked for one level lower: a card at 40 of 40 asks for 39. The bar of
    // the status view is drawn full in that case, whatever need comes back.
    const int next = master->getNextExpByRare(level == cap ? level - 1 : level, rarity);

    const Size frame = statusFrame->getContentSize();
    auto makeLayer = [this, &frame] {
        Layer* layer = Layer::create();
        layer->setContentSize(frame);
        // Lets the fades below reach the labels and pictures inside the layer; without it,
        // changing the layer's opacity would leave them as they are.
        layer->setCascadeOpacityEnabled(true);
        statusFrame->addChild(layer);
        return layer;
    };
    statusView = makeLayer();
    preview = makeLayer();
    buildStatusView(cap, next);
    // Skill mode shows both views in turn. The two loops have equal steps, 3 + 0.5 + 3 + 0.5 = 7
    // seconds, in opposite phase, so one view fades in while the other fades out. A change to one
    // sequence has to be made in the other. Each rebuild starts again with the preview in sight.
    if (skillMode()) {
        buildSkillPreview(next);
        preview->setOpacity(255);
        statusView->setOpacity(0);
        preview->runAction(RepeatForever::create(Sequence::create(DelayTime::create(3), FadeOut::create(0.5f),
                                                                  DelayTime::create(3), FadeIn::create(0.5f))));
        statusView->runAction(RepeatForever::create(Sequence::create(DelayTime::create(3), FadeIn::create(0.5f),
                                                                     DelayTime::create(3), FadeOut::create(0.5f))));
    } else {
        buildRareUpPreview(cap, evolvedCap, next);
        // Rare-up mode does not fade: the preview is shown while the one item is chosen, and the
        // card's present values otherwise. A tap switches the two because onItemTap calls
        // setBaseCharaInfo again.
        const bool one = DataUser::getInstance()->lessonPartnerIds.size() == 1;
        preview->setVisible(one);
        statusView->setVisible(!one);
    }
}

void NodeGameLessonUseItem::buildStatusView(int cap, int next) {
    leftPicture(statusView, "image/lesson/frame_status_lesson_before.png", statusView->getContentSize());
    const int level = intOf(baseChara, "LEVEL");
    // The level ends at 191 and the cap starts there, so the slash keeps its place whether the
    // level has one digit or two.
    Label* levelLabel = rightEndedAt(statusView, formatted("%d", level), 191, 113);
    followWith(statusView, levelLabel, {{formatted("/%d", cap), {17, "101010"}}});
    statusBar = statusBarOf(statusView, intOf(baseChara, "LEVEL_EXP"), next, level == cap);
    const struct {
        const char* key;
        Vec2 at;
    } stats[] = {{"LIFE", {-9, 67}}, {"VOCAL", {-9, 20}}, {"PERFORM", {223, 67}}, {"VISUAL", {223, 20}}};
    for (const auto& stat : stats) {
        Label* label = Manager::getCommonLbl(17);
        label->setString(formatted("%d", intOf(baseChara, stat.key)));
        label->setTextColor(Manager::hexToColor("101010", 255));
        label->setDimensions(200, 30);
        label->setHorizontalAlignment(TextHAlignment::RIGHT);
        label->setPosition(stat.at);
        statusView->addChild(label, 1);
    }
}

void NodeGameLessonUseItem::buildSkillPreview(int) {
    DataUser* user = DataUser::getInstance();
    leftPicture(preview, "image/lesson/frame_status_lesson_before2.png", preview->getContentSize());
    const int skillId = intOf(baseMaster, "SKILL_ID");
    // In skill mode lessonExpTotal counts skill levels, not experience. Level 3 with chosen items
    // worth 2 previews level 5, and the sum is cut at kMaxSkillLevel as in doEvolve.
    const int projected = std::min(intOf(baseChara, "SKILL_LEVEL") + user->lessonExpTotal, kMaxSkillLevel);
    const Record skill = DataMaster::getInstance()->getSkill(skillId, intOf(baseMaster, "SKILL_SUB_ID"), projected);
    const bool hasRow = skillId != 0 && intOf(skill, "ID") != -1;
    // Two cases lack a row: a card without a skill shows the word for none, and a skill without
    // data at this level shows an empty name. Both stop before the detail text.
    const std::string name = skillId == 0 ? "なし" : hasRow ? textOf(skill, "NAME") : "";
    Label* nameLabel = statusLabel(preview, name, Vec2(159, 110));
    if (!hasRow) return;
    followWith(preview, nameLabel,
               {{"(", {17, "101010"}}, {formatted("%d", projected), {17, "ff0000"}}, {formatted("/%d)", 10), {17, "101010"}}});
    Label* detail = statusLabel(preview, textOf(skill, "DETAIL"), Vec2(31, 50));
    // statusLabel anchors at the left middle. With the anchor moved to the corner, the given
    // position is the lower left of the text box.
    detail->setAnchorPoint(Vec2::ZERO);
    detail->setDimensions(450, 52);
    detail->setLineHeight(20);
}

void NodeGameLessonUseItem::buildRareUpPreview(int cap, int evolvedCap, int next) {
    leftPicture(preview, "image/lesson/frame_status_lesson_before.png", preview->getContentSize());
    const int level = intOf(baseChara, "LEVEL");
    previewBar = statusBarOf(preview, intOf(baseChara, "LEVEL_EXP"), next, level == evolvedCap);
    Label* levelLabel = rightEndedAt(preview, formatted("%d", level), 176, 113);
    // With a cap of 40 and an evolved cap of 50 the text after the level reads "/50(+10)".
    followWith(preview, levelLabel,
               {{formatted("/%d", evolvedCap), {17, "101010"}},
                {"(", {11, "101010"}},
                {formatted("+%d", evolvedCap - cap), {11, "d6006b"}},
                {")", {11, "101010"}}});
    const struct {
        const char* key;
        const char* raise;
        Vec2 at;
    } stats[] = {{"LIFE", "EVO_LIFE_UP", {-9, 67}},
                 {"VOCAL", "EVO_VOCAL_UP", {-9, 20}},
                 {"PERFORM", "EVO_PERFORM_UP", {223, 67}},
                 {"VISUAL", "EVO_VISUAL_UP", {223, 20}}};
    for (const auto& stat : stats) {
        // These are the same EVO_ columns that doEvolve adds, so the preview matches what is
        // stored. A VOCAL of 300 with a raise of 45 reads "345(+45)".
        const int raise = intOf(baseMaster, stat.raise);
        Label* value = rightEndedAt(preview, formatted("%d", intOf(baseChara, stat.key) + raise), stat.at.x + 200,
                                    stat.at.y + 15);
        followWith(preview, value,
                   {{"(", {11, "101010"}}, {formatted("+%d", raise), {11, "d6006b"}}, {")", {11, "101010"}}});
    }
}

// ============================================================================ taps

void NodeGameLessonUseItem::eventFromView(const std::string& event, Ref* sender) {
    // Holds the panel until the event is dealt with, since the scene may remove it while handling
    // one of the calls below.
    RefPtr<NodeGameLessonUseItem> keep(this);
    if (event == "onCommonItemTap") {
        if (auto* icon = dynamic_cast<NodeCommonItemButton*>(sender)) onItemTap(icon);
    } else if (event == "onUseItemFromLesson") {
        // The positive answer to the confirmation that onSalePopup opened.
        doEvolve();
    } else if (event == "onBack") {
        // Sent once the slide started by onBack has ended; the cancel event below follows onCancel
        // in the same way.
        if (ownerBase) ownerBase->eventFromView("backToCharaListFromUseItem", nullptr);
    } else if (event == "onCancel") {
        if (ownerBase) ownerBase->eventFromView("cancelmUseItem", nullptr);
    }
}

// Gives the coins and the skill levels that one piece stands for. The coins depend on the card's
// LEVEL and RARE, not on the item. Choosing does not change the card, so releasing a piece takes
// off exactly what choosing it added. The unit must be a valid index into units, which onItemTap
// checks first.
void NodeGameLessonUseItem::unitWorth(int unit, int& coins, int& value) const {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int itemId = intOf(units[static_cast<size_t>(unit)], "ID");
    const int kind = intOf(master->getSubItemData(itemId), "SYSTEM");
    const Record detail = master->getSubItemDetail(kind, itemId);
    const Record card = user->userChara_get(user->selectedLessonCharaId);
    const Record cardMaster = master->getCharaData(intOf(card, "CHARA_ID"));
    coins = master->getLessonCoinByRare(intOf(card, "LEVEL"), intOf(cardMaster, "RARE"));
    value = intOf(detail, "VALUE");
}

void NodeGameLessonUseItem::notice(const std::string& title, const std::string& message) {
    if (ownerBase) ownerBase->showPopup({{"type", 0}, {"title", title}, {"message", message}, {"positiveSelector", ""}});
}

void NodeGameLessonUseItem::onItemTap(NodeCommonItemButton* icon) {
    DataUser* user = DataUser::getInstance();
    const int unit = icon->getTag();
    if (unit < 0 || unit >= static_cast<int>(units.size())) return;
    std::vector<int>& chosen = user->lessonPartnerIds;
    // A tap is a toggle: a unit not yet in the list is chosen, one already there is released.
    const auto at = std::find(chosen.begin(), chosen.end(), unit);
    if (at == chosen.end()) {
        Manager::playSE("se_btn_light", true);
        btnEffect(icon);
        // Tested before any total, number or mark is changed, so a refused tap leaves the choice
        // as it was.
        if (static_cast<int>(chosen.size()) >= maxSelect) {
            notice("アイテム素材", formatted("アイテムは%d個まで選択可能です。", maxSelect));
            return;
        }
        if (skillMode()) {
            const Record card = user->userChara_get(user->selectedLessonCharaId);
            // The test looks at the level before this unit: the last unit may pass the top.
            if (intOf(card, "SKILL_LEVEL") + user->lessonExpTotal >= kMaxSkillLevel) {
                notice("アイテム素材", "これ以上スキルレベルは上がりません。");
                return;
            }
            int coins = 0, value = 0;
            unitWorth(unit, coins, value);
            user->lessonCoinCost += coins;
            user->lessonExpTotal += value;
            setTotalCostLabel();
        }
        icon->setItemSaleSelected(true);
        icon->setItemSelectedOrder(order->getOrder());
        chosen.push_back(unit);
    } else {
        icon->setItemSaleSelected(false);
        // Uses the icon's selectedOrder, so it comes before the icon's own number is unset.
        order->unsetOrder(icon->selectedOrder);
        icon->unsetItemSelectedOrder();
        Manager::playSE("se_btn_negative", true);
        btnEffect(icon);
        // The iterator is still good here, as nothing since the search has changed the list.
        chosen.erase(at);
        if (skillMode()) {
            int coins = 0, value = 0;
            unitWorth(unit, coins, value);
            user->lessonCoinCost -= coins;
            user->lessonExpTotal -= value;
            setTotalCostLabel();
        }
    }
    // Builds the status frame again from the new choice: the projected skill level in skill mode,
    // the view to show in rare-up mode. Refused taps return earlier and do not get here.
    setBaseCharaInfo();
}

void NodeGameLessonUseItem::updateLabels() {
    DataUser* user = DataUser::getInstance();
    if (!coinLabel || !costLabel) return;
    coinLabel->setString(Manager::getCommaFormat(user->userCoin));
    // The coins held turn red when they do not cover the cost; an exact match keeps the normal
    // colour.
    coinLabel->setTextColor(Manager::hexToColor(user->userCoin < user->lessonCoinCost ? "d80000" : "363636", 255));
    costLabel->setString(Manager::getCommaFormat(user->lessonCoinCost));
}

void NodeGameLessonUseItem::setTotalCostLabel() {
    if (costLabel) costLabel->setString(Manager::getCommaFormat(DataUser::getInstance()->lessonCoinCost));
}

void NodeGameLessonUseItem::onSalePopup(Ref* sender) {
    DataUser* user = DataUser::getInstance();
    const size_t chosen = user->lessonPartnerIds.size();
    // Sound and button effect are kept in a lambda, as they belong to the branches that answer the
    // tap. A choice above maxSelect returns silently.
    auto press = [this, sender] {
        Manager::playSE("se_btn_positive", true);
        btnEffect(dynamic_cast<Node*>(sender));
    };
    if (chosen == 0) {
        press();
        notice("素材アイテム", "アイテムを一つ以上選択してください。");
        return;
    }
    if (static_cast<int>(chosen) > maxSelect) return;
    // Rare-up mode costs no coins, so the test is made in skill mode alone. Coins equal to the
    // cost are enough.
    if (skillMode() && user->userCoin < user->lessonCoinCost) {
        press();
        notice("コイン不足", formatted("%d必要です。\n所持コイン:%d", user->lessonCoinCost, user->userCoin));
        return;
    }
    press();
    // Nothing is spent yet. The popup carries the event name that eventFromView turns into the
    // call of doEvolve.
    if (ownerBase)
        ownerBase->showPopup({{"type", 3},
                              {"title", "注意"},
                              {"message", "使用したアイテムは失われますが、\nよろしいでしょうか？"},
                              {"negativeSelector", ""},
                              {"positiveSelector", "onUseItemFromLesson"}});
}

// ============================================================================ the item use

void NodeGameLessonUseItem::doEvolve() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    // A base card that could not be read is not written (a row without its ID would be a new card).
    if (intOf(baseChara, "ID") <= 0) return;
    const int rarity = intOf(baseMaster, "RARE");
    // Two copies: card takes the changes and is stored, before becomes the starting picture for
    // the result pop-up.
    Record card = baseChara;
    Record before = baseChara;
    if (skillMode()) {
        // A card without a skill keeps its SKILL_LEVEL. The minimum is needed because the last
        // chosen piece may be worth more than is left: one level below the top plus 3 stores
        // kMaxSkillLevel.
        if (intOf(baseMaster, "SKILL_ID") >= 1)
            card["SKILL_LEVEL"] = std::min(intOf(card, "SKILL_LEVEL") + user->lessonExpTotal, kMaxSkillLevel);
    } else {
        card["LEVEL_MAX"] = master->getMaxLevelByRare(rarity, intOf(card, "STATUS"));
        card["LOVE"] = 0;
        // The experience goes back to 0 only for a card that stands at its old cap; below it, the
        // experience gained so far is kept.
        if (intOf(card, "LEVEL") == intOf(card, "LEVEL_MAX")) card["LEVEL_EXP"] = 0;
        // Copied at this point on purpose of order: before has the old cap and old status values,
        // but LOVE and LEVEL_EXP already reset. The result can thus count from the old cap and
        // values to the new ones. Moved below the next lines, it would equal the new card and show
        // no change.
        before = card;
        card["STATUS"] = 1;
        for (const char* stat : {"LIFE", "VOCAL", "PERFORM", "VISUAL"})
            card[stat] = intOf(card, stat) + intOf(baseMaster, std::string("EVO_") + stat + "_UP");
        card["LEVEL_MAX"] = master->getMaxLevelByRare(rarity, 1);
    }
    {
        // The card first: the coins and the items go only with a stored card.
        userdb::Batch batch;
        if (!user->userChara_update(card)) {
            batch.commit();
            engine::log("item lesson: the card was not stored; nothing was taken");
            if (ownerBase) ownerBase->showSaveFailedPopup();
            return;
        }
        if (skillMode()) {
            user->userCoin -= user->lessonCoinCost;
            // A status that is not stored undoes the card with it (the batch then answers not
            // committed and the cached status is read back).
            user->updateUserStatus();
        }
        // Takes one piece per chosen unit. Two chosen units of the same item have separate indexes
        // and so use up two pieces.
        for (int unit : user->lessonPartnerIds)
            if (unit >= 0 && unit < static_cast<int>(units.size()))
                user->consumeSubItem(intOf(units[static_cast<size_t>(unit)], "ID"), 1);
        const bool stored = ownerBase ? ownerBase->commitOrShowSaveFailed(batch, "item lesson") : batch.commit();
        // Leaves before the hand-over below, so the result records, the choice and baseChara are
        // set only after a commit that succeeded.
        if (!stored) return;
    }

    user->lessonBaseBefore.clear();
    // Items were used instead of partner cards, so partners left from an earlier evolve must not
    // reach the animation.
    user->evolvePartner1.clear();
    user->evolvePartner2.clear();
    user->lessonBaseBefore = before;
    // The panel's own copy follows the stored card, so a further use would start from the new
    // values and not from the old ones.
    baseChara = card;
    Record result = card;
    result["GIRL_NO"] = intOf(baseMaster, "NO");
    // NodeGameLessonResult reads 0 as a lesson, with experience and skill level, and any other
    // value as an evolve, with level cap and status values.
    result["RESULT_TYPE"] = skillMode() ? 0 : 2;
    user->lessonResult = std::move(result);
    user->lessonCoinCost = 0;
    user->lessonExpTotal = 0;
    user->lessonLuckTotal = 0;
    user->lessonPartnerIds.clear();
    // Comes last, when the records are in place and the totals are back at 0, since the scene
    // moves on to the animation from here.
    if (ownerBase)
        ownerBase->eventFromView(skillMode() ? "gotoLessonAnimationFromUseItem" : "gotoLessonEvolveAnimationFromUseItem",
                                 nullptr);
}

// ============================================================================ back and cancel

void NodeGameLessonUseItem::onBack(Ref* sender) {
    // A second tap during the slide is dropped, as is one on the cancel button, which tests the
    // same flag.
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("onBack");
}

void NodeGameLessonUseItem::onCancel(Ref* sender) {
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // Differs from onBack in the event alone, which makes eventFromView send the scene the cancel
    // message instead of the way back to the card list.
    hideNodes("onCancel");
}

void NodeGameLessonUseItem::onDmy(Ref*) { engine::log("dmy"); }
