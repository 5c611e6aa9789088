// NodeGameLessonEvolveList: the evolve panel's screen, candidate list, choice, status frame, start
// checks with the confirmation pop-up, and the evolve itself.
#include "scenes/lesson/NodeGameLessonEvolveList.h"

#include <algorithm>
#include <cmath>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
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
#include "widgets/NodeCommonSlider.h"
#include "widgets/SelectionOrderObj.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using lessonparts::addLabel;
using lessonparts::contains;
using lessonparts::formatted;
using records::intOf;

namespace {

// Goes to userChara_delete() and into REASON_ID of the posted rows, so the stored and the reported
// reason agree.
constexpr int kEvolvePartnerReason = 4;
// The tag by which setStartButtonPicture() finds the item inside its menu.
constexpr int kStartItemTag = 1;
// The list frame, the list view, the slider and the arrow are all placed from this point, so
// moving it moves them together.
const Vec2 kListFrameCentre(840, 330);
// Runs parallel to kStatUps: index i names a stat and its gain on evolving. The status frame and
// doEvolve() both walk the two arrays with one index, so their order must stay the same.
const char* const kStats[] = {"LIFE", "VOCAL", "PERFORM", "VISUAL"};
const char* const kStatUps[] = {"EVO_LIFE_UP", "EVO_VOCAL_UP", "EVO_PERFORM_UP", "EVO_VISUAL_UP"};

// A number with its "(+n)" in the status frame's colours, from x.
void addRaisedValue(Node* layer, const std::string& value, int raise, float x, float y) {
    // The value ends at x and the bracket part starts just after it. The closing bracket sits at a
    // fixed x + 44, so the raise has to fit between x + 10 and there.
    addLabel(layer, 17, value, "101010", Vec2(x, y), TextHAlignment::RIGHT);
    addLabel(layer, 11, "(", "101010", Vec2(x + 4, y), TextHAlignment::LEFT);
    addLabel(layer, 11, formatted("+%d", raise), "d6006b", Vec2(x + 10, y), TextHAlignment::LEFT);
    addLabel(layer, 11, ")", "101010", Vec2(x + 44, y), TextHAlignment::LEFT);
}

}  // namespace

NodeGameLessonEvolveList* NodeGameLessonEvolveList::createWithParent(Base* owner) {
    auto* panel = createFor<NodeGameLessonEvolveList>(owner);
    if (panel) panel->setName("NodeGameLessonEvolveList");
    return panel;
}

NodeGameLessonEvolveList::NodeGameLessonEvolveList() = default;
NodeGameLessonEvolveList::~NodeGameLessonEvolveList() = default;

bool NodeGameLessonEvolveList::init() { return BaseNode::init(); }

// initValues() comes before setUpUi(), because the screen is built from the base card and the
// candidates it loads.
void NodeGameLessonEvolveList::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
}

// Loads the selected card and its possible partners. If affection is below the cap it returns
// early, leaving the candidate list empty and canEvolve false, so the list shows no cards.
void NodeGameLessonEvolveList::initValues() {
    DataUser* user = DataUser::getInstance();
    canEvolve = false;
    evolveCandidates.clear();
    baseUserCharaData = user->userChara_get(user->selectedLessonCharaId);
    const int charaId = intOf(baseUserCharaData, "CHARA_ID");
    baseCharaMasterData = DataMaster::getInstance()->getCharaData(charaId);
    // The plain affection cap of the master row, whatever the card's status.
    if (intOf(baseUserCharaData, "LOVE") < intOf(baseCharaMasterData, "SINMITSU_MAX")) return;
    // A partner is another copy of the same character: equal CHARA_ID, different ID. Favourites
    // and team members are collected too, and checkIconEnable() disables their buttons later.
    for (const Record& row : user->userCharaList)
        if (intOf(row, "ID") != user->selectedLessonCharaId && intOf(row, "CHARA_ID") == charaId)
            evolveCandidates.push_back(row);
    canEvolve = evolveCandidates.size() >= static_cast<size_t>(kPartnerCount);
}

void NodeGameLessonEvolveList::eventFromView(const std::string& event, Ref* sender) {
    // Holds a reference to the panel until the handler ends, since the owner may drop the panel
    // while it goes back to the card list.
    RefPtr<NodeGameLessonEvolveList> keep(this);
    if (event == "onBack") {
        if (ownerBase) ownerBase->eventFromView("backToCharaListFromEvolve", nullptr);
    } else if (event == "onCommonCharaTap") {
        onCandidateTap(dynamic_cast<NodeCommonCharaButton*>(sender));
    }
}

// ============================================================================ screen

void NodeGameLessonEvolveList::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    // A fully transparent layer that carries the whole screen. The touch blocker belongs to it and
    // lives as long as it does.
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(baseLayer, 0);
    Base::addTouchBlocker(baseLayer);
    if (Sprite* background = Sprite::create(Manager::getPathServerImage("image/bg/bg56.png"))) {
        background->setAnchorPoint(Vec2::ZERO);
        baseLayer->addChild(background, 0);
    }
    // Has to exist before setUpList(), which clears it and then draws selection numbers from it.
    selectionOrder = std::make_unique<SelectionOrderObj>(kPartnerCount);

    // Positions a node, adds it to the base layer and files it in the left or right group. A node
    // added without this helper must be put in a group by hand, as the list view is.
    auto place = [this](Node* node, const Vec2& at, int z, bool left) {
        node->setPosition(at);
        baseLayer->addChild(node, z);
        (left ? leftNodes : rightNodes).push_back(node);
    };
    Sprite* header = widgetpictures::pictureOrEmpty("image/lesson/header_lecture.png");
    // Anchored at its top left corner, so the y of h puts its upper edge on the top of the screen.
    header->setAnchorPoint(Vec2(0, 1));
    place(header, Vec2(0, h), 2, true);
    place(NodeGameLessonCharaList::pictureButton("image/system/btn_back.png", Vec2::ZERO,
                                                 [this](Ref* s) { onBack(s); }, -1, "onBack"),
          Vec2(60, h - 44), 3, true);
    place(widgetpictures::pictureOrEmpty("image/lesson/txt_targetmember.png"), Vec2(230, h - 110), 2, true);
    place(widgetpictures::pictureOrEmpty("image/lesson/txt_needitem.png"), Vec2(kListFrameCentre.x, h - 110), 2, false);
    place(widgetpictures::pictureOrEmpty("image/lesson/icon_left.png"), Vec2(560, kListFrameCentre.y), 2, false);
    slider = NodeCommonSlider::createWithParentNode(this, {{"TYPE", 0},
                                                           {"WIDTH", 256},
                                                           {"HEIGHT", 13},
                                                           {"IMAGE_NAME", "image/another/bar_scroll.png"},
                                                           {"DEFAULT", 0}});
    // The slider is 256 wide, so stepping back 128 centres it under the list frame.
    if (slider) place(slider, Vec2(kListFrameCentre.x - 128, 120), 3, false);
    place(widgetpictures::pictureOrEmpty("image/lesson/frame_lecture_item.png"), kListFrameCentre, 1, false);
    if (Sprite* card = NodeCommonCharaButton::createCardWithShadow(intOf(baseUserCharaData, "CHARA_ID"),
                                                                   intOf(baseUserCharaData, "STATUS"))) {
        card->setScale(0.75f);
        place(card, Vec2(40, 20), 1, true);
    }
    // Starts with the off picture for both states. setStartButtonPicture() below picks the right
    // one, as partners may already be chosen when the panel opens.
    auto* start = MenuItemImage::create("image/lesson/btn_evo_start_off.png", "image/lesson/btn_evo_start_off.png",
                                        [this](Ref* s) { onSalePopup(s); });
    start->setTag(kStartItemTag);
    start->setName("onStart");
    startButton = Menu::create(start, nullptr);
    place(startButton, Vec2(450, 60), 3, true);
    setStartButtonPicture();

    // setUpList() adds the list view to rightNodes, and setBaseCharaInfo() passes leftNodes on
    // with the status frame. Both therefore run before the groups are moved out and shown.
    setUpList();
    setBaseCharaInfo();
    setOutPosition();
    showNodes("onEndShowNodes");
}

// Builds the card button for the list and for the confirmation pop-up alike. It can return null,
// which both callers check.
NodeCommonCharaButton* NodeGameLessonEvolveList::makeCardButton(const Record& row, float size) {
    NodeCommonCharaButton* button = NodeCommonCharaButton::createWithParent(
        ownerBase, this, DataMaster::getInstance()->getCharaData(intOf(row, "CHARA_ID")), row, size);
    if (!button) return nullptr;
    // Badges appear on evolved cards only. The level and affection badges then need the matching
    // value to have reached its cap.
    const bool evolved = intOf(row, "STATUS") == 1;
    button->showRareImg(intOf(row, "RARE"));
    button->setFavoriteIcon(intOf(row, "FAVORITE") != 0);
    button->setStatusUi();
    // The row's own caps, as stored for its status.
    button->setBadgeVisible(evolved, evolved && intOf(row, "LEVEL") >= intOf(row, "LEVEL_MAX"),
                            evolved && intOf(row, "LOVE") >= intOf(row, "SINMITSU_MAX"));
    button->setLvText(formatted("Lv.%d/%d", intOf(row, "LEVEL"), intOf(row, "LEVEL_MAX")));
    button->startStatusBlighting();
    return button;
}

void NodeGameLessonEvolveList::setUpList() {
    const size_t n = evolveCandidates.size();
    // The division is done in floats so that ceil can round a partly filled column up to a whole
    // one. The width never falls below the view's, even with no candidates.
    const float columns = std::ceil(static_cast<float>(n) / static_cast<float>(kRowsPerColumn));
    const float width = std::max(kViewWidth, columns * kColumnWidth + 10.0f);
    if (listContainer) listContainer->removeFromParent();
    // These pointers belong to the container just removed, so they are dropped with it. The
    // selection numbers are reset as well, because checkIconEnable() draws them again for each
    // chosen card.
    buttons_.clear();
    selectionOrder->clearOrder();
    listContainer = Node::create();
    listContainer->setContentSize(Size(width, kViewHeight));
    // Read before the loop, since the team mark and checkIconEnable() both look ids up in it.
    partyCharaIds = lessonparts::teamMemberIds();

    for (size_t i = 0; i < n; ++i) {
        const Record& row = evolveCandidates[i];
        NodeCommonCharaButton* button = makeCardButton(row, kButtonSize);
        // A card without a button is skipped but keeps its place, because positions come from i
        // and not from the number of buttons made.
        if (!button) continue;
        // Cards fill a column from top to bottom before the next one starts: the quotient is the
        // column, the remainder the row within it.
        const int column = static_cast<int>(i) / kRowsPerColumn, place = static_cast<int>(i) % kRowsPerColumn;
        button->setTag(intOf(row, "_TARGET_INDEX"));
        button->setPosition(67 + kColumnWidth * static_cast<float>(column),
                            318 - kRowHeight * static_cast<float>(place));
        listContainer->addChild(button, 1);
        if (contains(partyCharaIds, intOf(row, "ID"))) {
            Sprite* mark = widgetpictures::pictureOrEmpty(formatted("image/lesson/txt_team_%d.png", intOf(row, "TYPE")));
            mark->setPosition(20, -24);
            button->addChild(mark, 2);
        }
        checkIconEnable(button, row);
        buttons_.push_back(button);
    }

    // The scroll view is made on the first call only. Later calls put a new container into the
    // same view, so its listener and its entry in rightNodes are not doubled.
    if (!listView) {
        // The view keeps its unscaled content size and is scaled as a whole. The size on screen is
        // therefore worked out separately to centre it on the list frame.
        const Size shown(kViewWidth * kViewScale, kViewHeight * kViewScale);
        const Vec2 corner(kListFrameCentre.x - shown.width / 2, kListFrameCentre.y - shown.height / 2);
        listView = ui::ScrollView::create();
        listView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
        listView->setBounceEnabled(false);
        listView->setScrollBarEnabled(false);
        listView->setAnchorPoint(Vec2::ZERO);
        listView->setScale(kViewScale);
        listView->setPosition(corner);
        listView->setContentSize(Size(kViewWidth, kViewHeight));
        listView->addEventListener([this](Ref*, ui::ScrollView::EventType type) {
            if (type == ui::ScrollView::EventType::SCROLLING || type == ui::ScrollView::EventType::CONTAINER_MOVED)
                onListScrolled();
        });
        baseLayer->addChild(listView, 2);
        rightNodes.push_back(listView);
        const float middle = corner.y + shown.height / 2;
        lessonparts::addTapCatchers(baseLayer, {Vec2(corner.x - 400, middle), Vec2(corner.x + shown.width + 400, middle)},
                                    Size(visibleSize.width * 2, 800), 1);
    }
    // The inner size must follow the new container, since the number of candidates may have
    // changed. The jump then starts the list at its first column.
    listView->setInnerContainerSize(listContainer->getContentSize());
    listView->addChild(listContainer, 1);
    listView->jumpToLeft();
}

void NodeGameLessonEvolveList::onListScrolled() {
    if (!listView || !slider) return;
    // Nine candidates or fewer fill the view: nothing scrolls and the slider stays at its start.
    const float scrollable = listView->getInnerContainerSize().width - kViewWidth;
    // The inner container moves to negative x as the list scrolls right, hence the minus sign.
    // With 200 to scroll and an x of -50 the slider stands at 0.25.
    slider->setValue(scrollable > 0 ? -listView->getInnerContainerPosition().x / scrollable : 0.0f);
}

void NodeGameLessonEvolveList::onDmy(Ref*) { engine::log("dmy"); }

// Sets a button's state from scratch: enabled first, then narrowed by the rules below. The base
// card itself, team members and favourites cannot be picked.
void NodeGameLessonEvolveList::checkIconEnable(NodeCommonCharaButton* button, const Record& row) {
    DataUser* user = DataUser::getInstance();
    button->setEnable();
    button->toShowFavoriteBtn = true;
    const int id = intOf(row, "ID");
    if (id == user->selectedLessonCharaId) {
        button->setDisable(0);
    } else {
        if (contains(partyCharaIds, id)) button->setDisable(0);
        // The chosen ids live in DataUser and outlast a rebuild of the list, so the selection mark
        // and number are restored here. The numbers then follow the order of the list.
        if (contains(user->lessonPartnerIds, id)) {
            button->setCharaSaleSelected(true);
            button->setCharaSelectedOrder(selectionOrder->getOrder());
            button->toShowFavoriteBtn = false;
        }
    }
    // Stands outside the branches, so a favourite ends up disabled whatever was decided above.
    if (intOf(row, "FAVORITE") == 1) button->setDisable(0);
}

// ============================================================================ choice

void NodeGameLessonEvolveList::onCandidateTap(NodeCommonCharaButton* button) {
    // Only the list's own buttons choose (the confirmation pop-up shows the partners as buttons too).
    if (!button || !button->isEnabled || std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end())
        return;
    DataUser* user = DataUser::getInstance();
    // A reference, so adding and erasing below change the shared choice that the start button, the
    // status frame and doEvolve() read.
    std::vector<int>& ids = user->lessonPartnerIds;
    if (button->isSelected) {
        button->setCharaSaleSelected(false);
        // Gives the number back while the button still holds it. The next call clears it from the
        // button, so the two must not be swapped.
        selectionOrder->unsetOrder(button->selectedOrder);
        button->unsetCharaSelectedOrder();
        button->toShowFavoriteBtn = true;
        Manager::playSE("se_btn_negative", true);
        btnEffect(button);
        auto it = std::find(ids.begin(), ids.end(), button->userCharaId);
        // The check is needed because erasing at end() is undefined behaviour.
        if (it != ids.end()) ids.erase(it);
    } else {
        Manager::playSE("se_btn_light", true);
        btnEffect(button);
        // With all places taken, a further tap only brings up the message. The early return skips
        // the refresh below, since the choice has not changed.
        if (ids.size() >= static_cast<size_t>(kPartnerCount)) {
            if (ownerBase)
                ownerBase->showPopup({{"type", 0},
                                      {"title", "レクチャー相手"},
                                      {"message", formatted("進化レクチャーの相手に\n必要なカードは%d枚です。", kPartnerCount)},
                                      {"positiveSelector", ""}});
            return;
        }
        button->setCharaSaleSelected(true);
        button->setCharaSelectedOrder(selectionOrder->getOrder());
        button->toShowFavoriteBtn = false;
        ids.push_back(button->userCharaId);
    }
    // Both depend on how many partners are chosen: the start picture lights up at the full number,
    // and the status frame switches to the evolved values.
    setStartButtonPicture();
    setBaseCharaInfo();
}

void NodeGameLessonEvolveList::setStartButtonPicture() {
    auto* item = startButton ? dynamic_cast<MenuItemSprite*>(startButton->getChildByTag(kStartItemTag)) : nullptr;
    // Looks at the number of partners only. Status and affection are checked when the button is
    // pressed, in onSalePopup().
    const bool ready = DataUser::getInstance()->lessonPartnerIds.size() == static_cast<size_t>(kPartnerCount);
    widgetpictures::setButtonPicture(item, ready ? "image/lesson/btn_evo_start_on.png"
                                                 : "image/lesson/btn_evo_start_off.png");
}

// Builds two layers on the frame, the present values and those after evolving, and shows one of
// them. The evolved one appears only while the full number of partners is chosen.
void NodeGameLessonEvolveList::setBaseCharaInfo() {
    DataMaster* master = DataMaster::getInstance();
    lessonparts::readyStatusFrame(statusFrame, "image/lesson/frame_status_lesson_before.png", Vec2(450, 250), baseLayer,
                                  leftNodes);
    const Record& card = baseUserCharaData;
    const int rarity = intOf(baseCharaMasterData, "RARE");
    const int level = intOf(card, "LEVEL");
    const int capNow = master->getMaxLevelByRare(rarity, intOf(card, "STATUS"));
    const int evolvedCap = master->getMaxLevelByRare(rarity, 1);
    // At the cap the lookup uses the level below. If the cap is 40 and evolving raises it to 50, a
    // level 40 card asks for level 39; its present bar is drawn full anyway, but the evolved bar
    // still uses the fraction.
    const int next = master->getNextExpByRare(level == capNow ? level - 1 : level, rarity);
    const float fraction = lessonparts::expFraction(intOf(card, "LEVEL_EXP"), next);

    currentStatusLayer = Node::create();
    statusFrame->addChild(currentStatusLayer, 1);
    addLabel(currentStatusLayer, 17, formatted("%d", level), "101010", Vec2(60, 190), TextHAlignment::RIGHT);
    addLabel(currentStatusLayer, 17, formatted("/%d", capNow), "101010", Vec2(62, 190), TextHAlignment::LEFT);
    lessonparts::addExpBar(currentStatusLayer, Vec2(130, 200), level == capNow ? 1.0f : fraction);
    for (int i = 0; i < 4; ++i)
        addLabel(currentStatusLayer, 17, formatted("%d", intOf(card, kStats[i])), "101010",
                 Vec2(200, 150 - 26 * static_cast<float>(i)), TextHAlignment::RIGHT);

    evolvedStatusLayer = Node::create();
    statusFrame->addChild(evolvedStatusLayer, 1);
    addLabel(evolvedStatusLayer, 17, formatted("%d", level), "101010", Vec2(60, 190), TextHAlignment::RIGHT);
    // Shows the new cap with its gain: from 40 to 50 it reads "/50" and "(+10)".
    addRaisedValue(evolvedStatusLayer, formatted("/%d", evolvedCap), evolvedCap - capNow, 110, 190);
    lessonparts::addExpBar(evolvedStatusLayer, Vec2(130, 170), level == evolvedCap ? 1.0f : fraction);
    for (int i = 0; i < 4; ++i) {
        // The gain comes from the master row. A stat of 300 with a gain of 25 reads 325 (+25), the
        // same sum that doEvolve() stores.
        const int up = intOf(baseCharaMasterData, kStatUps[i]);
        addRaisedValue(evolvedStatusLayer, formatted("%d", intOf(card, kStats[i]) + up), up, 200,
                       150 - 26 * static_cast<float>(i));
    }
    const bool two = DataUser::getInstance()->lessonPartnerIds.size() == static_cast<size_t>(kPartnerCount);
    currentStatusLayer->setVisible(!two);
    evolvedStatusLayer->setVisible(two);
}

// ============================================================================ start and back

void NodeGameLessonEvolveList::onBack(Ref* sender) {
    // A second press during the animation is ignored, so the way back starts only once. The name
    // given to hideNodes() matches the "onBack" branch of eventFromView().
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("onBack");
}

void NodeGameLessonEvolveList::onSalePopup(Ref* sender) {
    // Without the full number of partners the press does nothing, not even a sound, as the button
    // still shows its off picture.
    if (DataUser::getInstance()->lessonPartnerIds.size() != static_cast<size_t>(kPartnerCount)) return;
    Node* pressed = dynamic_cast<Node*>(sender);
    auto refuse = [this, pressed](const char* title, const char* message) {
        Manager::playSE("se_btn_positive", true);
        btnEffect(pressed);
        if (ownerBase) ownerBase->showPopup({{"type", 0}, {"title", title}, {"message", message}, {"positiveSelector", ""}});
    };
    const int status = intOf(baseUserCharaData, "STATUS");
    // STATUS 0 is measured against the plain cap, any other status against the evolved one. STATUS
    // 1 is refused before the cap is compared.
    const int affectionCap = intOf(baseCharaMasterData, status == 0 ? "SINMITSU_MAX" : "EVO_SINMITSU_MAX");
    // The first check that fails chooses the message, so the order decides what the player reads
    // when several apply.
    if (!canEvolve) {
        refuse("アイテム不足", "進化レクチャーに必要な\nレッスン相手が不足しています。");
    } else if (status == 1) {
        refuse("覚醒済み", "既に進化済です");
    } else if (intOf(baseUserCharaData, "LOVE") < affectionCap) {
        refuse("親密度不足", "進化するには親密度を最大にする必要があります");
    } else if (!isPopupOpen) {
        // Blocks a second pop-up until closeConfirmPopup() clears the flag.
        isPopupOpen = true;
        Manager::playSE("se_btn_positive", true);
        btnEffect(pressed);
        openConfirmPopup();
    }
}

void NodeGameLessonEvolveList::openConfirmPopup() {
    DataUser* user = DataUser::getInstance();
    LayerColor* layer = LayerColor::create(Color4B(30, 30, 30, 170), visibleSize.width, visibleSize.height);
    // The tag is how closeConfirmPopup() finds the layer again; no pointer to it is kept.
    addChild(layer, 999999999, kConfirmPopupTag);
    Base::addTouchBlocker(layer);
    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    layer->addChild(inner);
    const float cx = visibleSize.width / 2, cy = visibleSize.height / 2;
    Sprite* frame = widgetpictures::pictureOrEmpty("image/lesson/popup_lecture_start.png");
    frame->setPosition(cx, cy);
    inner->addChild(frame, 1);
    if (Sprite* base = NodeCommonCharaButton::createCardWithShadowMini(intOf(baseUserCharaData, "CHARA_ID"),
                                                                      intOf(baseUserCharaData, "STATUS"))) {
        base->setPosition(cx - 260, cy - 120);
        inner->addChild(base, 2);
    }
    for (size_t i = 0; i < user->lessonPartnerIds.size(); ++i) {
        if (NodeCommonCharaButton* partner = makeCardButton(user->userChara_get(user->lessonPartnerIds[i]), kButtonSize)) {
            // Partners stand in pairs around cx + 60. The first is at cx - 8, the second at cx +
            // 128, and a third would start a new row 136 lower.
            partner->setPosition(cx + 60 + 136 * (static_cast<float>(i % 2) - 0.5f), cy + 20 - 136 * static_cast<float>(i / 2));
            inner->addChild(partner, 2);
        }
    }
    // The lambda captures by reference because it is used only within this function. The button
    // callback outlives the call, so it takes this and evolve by value.
    auto addButton = [&](const char* picture, float dx, bool evolve) {
        inner->addChild(NodeGameLessonCharaList::pictureButton(picture, Vec2(cx + dx, cy - 170),
                                                               [this, evolve](Ref*) { closeConfirmPopup(evolve); }),
                        3);
    };
    addButton("image/lesson/btn_team_cancel.png", -130, false);
    addButton("image/lesson/btn_team_decision.png", 130, true);
    // Only the inner layer grows from nothing to full size. The dark layer behind it covers the
    // screen from the start.
    inner->setScale(0.0f);
    inner->runAction(ScaleTo::create(0.1f, 1.0f));
}

void NodeGameLessonEvolveList::closeConfirmPopup(bool evolve) {
    // Keeps the panel alive until the end, including the whole of doEvolve(), whatever the calls
    // in between release.
    RefPtr<NodeGameLessonEvolveList> keep(this);
    Manager::playSE(evolve ? "se_btn_positive" : "se_btn_negative", true);
    if (Node* layer = getChildByTag(kConfirmPopupTag)) layer->removeFromParent();
    // Cleared before the evolve runs, so that after a failed save the player can open the pop-up
    // again.
    isPopupOpen = false;
    if (evolve) doEvolve();
}

// ============================================================================ the evolve

void NodeGameLessonEvolveList::doEvolve() {
    // Stores the evolved card and gives up the partners in one batch, then fills in the result
    // data and reports the partners. The panel and the lesson results in DataUser stay untouched
    // until the commit has succeeded.
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int rarity = intOf(baseCharaMasterData, "RARE");

    // Worked out on a copy: the panel's card changes only once the evolved card is stored.
    Record card = baseUserCharaData;
    // The cap is taken fresh for the present status, because the level comparison below depends on
    // it.
    card["LEVEL_MAX"] = master->getMaxLevelByRare(rarity, intOf(card, "STATUS"));
    card["LOVE"] = 0;
    if (intOf(card, "LEVEL") == intOf(card, "LEVEL_MAX")) card["LEVEL_EXP"] = 0;
    // Taken after the affection and experience resets but before status, stats and cap change. The
    // before and after cards thus differ only in what evolving raises.
    const Record before = card;
    card["STATUS"] = 1;
    for (int i = 0; i < 4; ++i) card[kStats[i]] = intOf(card, kStats[i]) + intOf(baseCharaMasterData, kStatUps[i]);
    card["LEVEL_MAX"] = master->getMaxLevelByRare(rarity, 1);

    const std::vector<int> ids = user->lessonPartnerIds;
    RecordList partners;
    {
        // One connection: the partners read fresh, then the card first: the partners go only with
        // a stored evolved card.
        userdb::Batch batch;
        // The partner rows must be read before the delete, as the results and the server report
        // still need their contents.
        for (int id : ids) partners.push_back(user->userChara_get(id));
        if (!user->userChara_update(card)) {
            // No partner has been deleted at this point. The chosen ids are left in place, so the
            // same choice can be tried again.
            batch.commit();
            engine::log("evolve: the card was not stored; no partner was given up");
            if (ownerBase) ownerBase->showSaveFailedPopup();
            return;
        }
        user->userChara_delete(ids, kEvolvePartnerReason);
        const bool stored = ownerBase ? ownerBase->commitOrShowSaveFailed(batch, "evolve") : batch.commit();
        // Leaves before anything below is set, so a failed commit produces no result, keeps the
        // partner choice and posts nothing to the server.
        if (!stored) return;
    }

    user->lessonBaseBefore = before;
    // The size checks put an empty record in place of a missing partner, so nothing from an
    // earlier evolve is left behind.
    user->evolvePartner1 = partners.size() > 0 ? partners[0] : Record();
    user->evolvePartner2 = partners.size() > 1 ? partners[1] : Record();
    // From here the panel holds the evolved card, and pressing start again would meet its STATUS
    // of 1.
    baseUserCharaData = card;
    Record result = card;
    // Added to the result copy only. The character number comes from the master row's NO.
    result["GIRL_NO"] = intOf(baseCharaMasterData, "NO");
    result["RESULT_TYPE"] = 1;
    user->lessonResult = std::move(result);
    user->lessonSkillRateIds.clear();
    RecordList given;
    // Each partner is taken by value, so REASON_ID goes into the posted copy and not into the
    // partners list.
    for (Record partner : partners) {
        user->lessonSkillRateIds.push_back(intOf(partner, "CHARA_ID"));
        partner["REASON_ID"] = kEvolvePartnerReason;
        given.push_back(std::move(partner));
    }
    // Emptied only now that the cards are gone, so no deleted id stays chosen. The ids used above
    // were a separate copy.
    user->lessonPartnerIds.clear();
    // The report to the server comes last and is reached only when the batch was committed.
    DataServer::getInstance()->postDeletedChara(std::move(given));
}
