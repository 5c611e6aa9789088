/*
 * Builds a pop-up list on first entering, opens it at once, and leads the ways of closing it
 * through one method. setUpUi reads the creation record and hangs everything under the dimming
 * layer: an origin node, the scaled panel with its scroll view, and the close button. A row tap
 * only stores pendingIndex; the callback at the end of the closing animation copies it to
 * touchIndex and then sends the close event.
 */
#include "widgets/NodeCommonACScrollList.h"

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "widgets/NodeCommonScrollButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::cell;
using records::floatOf;
using records::intOf;

namespace {

constexpr float kRow = NodeCommonACScrollList::kRowHeight;

// The look of one list type.
struct Look {
    float maxVisible;        // the view's height once the column reaches it
    const char* panelPicture;
    Rect region;
    Rect centre;
    float panelExtra;        // added to the view's height for the panel
    float scrollWidth;
    float rowWidth;
    const char* rowPicture;
    const char* textColour;
    const char* buttonPicture;
    const char* openEvent;
    const char* closeEvent;
};

// Type 102 is the fallback: a type other than 100 starts from its look, and 101 then replaces the
// extra panel height, row picture, text colour and event names.
Look lookOf(int type) {
    if (type == 100) {
        return {400, "image/event/coop/popup_select_number.png", Rect(0, 0, 380, 300), Rect(20, 20, 340, 260), 0,
                380, 350, "image/event/coop/frame_select_number.png", "565656",
                "image/event/coop/frame_select_number.png", "onACListOpen4Range", "onACListClose4Range"};
    }
    Look look{480, "image/event/coop/select_teamvs_message.png", Rect(0, 0, 342, 550), Rect(20, 20, 302, 510), 0,
              340, 320, "image/event/coop/fukidashi_teamvs_alpha.png", "565656",
              "image/event/coop/btn_teamvs_message.png", "onACListOpen4To", "onACListClose4To"};
    if (type == 101) {
        look.panelExtra = 30;
        look.rowPicture = "image/event/coop/fukidashi_teamvs_1.png";
        look.textColour = "ffffff";
        look.openEvent = "onACListOpen4Message";
        look.closeEvent = "onACListClose4Message";
    }
    return look;
}

// A common label, left-aligned and vertically centred in its box.
Label* rowLabel(int size, const Size& box, const char* colour, const std::string& text) {
    Label* label = Manager::getCommonLbl(size);
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    label->setDimensions(box.width, box.height);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setAnchorPoint(Vec2::ZERO);
    label->setString(text);
    return label;
}

}  // namespace

NodeCommonACScrollList* NodeCommonACScrollList::createWithParams(BaseNode* owner, Record params) {
    return make<NodeCommonACScrollList>(owner, std::move(params), nullptr);
}

NodeCommonACScrollList* NodeCommonACScrollList::createWithParams(BaseNode* owner, Record params, Base* scene) {
    return make<NodeCommonACScrollList>(owner, std::move(params), scene);
}

// The build waits for entering because make stores the record and the owners only after the object
// has been created.
void NodeCommonACScrollList::onEnter() {
    BaseNode::onEnter();
    getSize();
    if (!dimmingLayer) setUpUi();  // entering again after a removal keeps what was built
    scheduleUpdate();
}

void NodeCommonACScrollList::report(bool opening) {
    const Look look = lookOf(type());
    NodeCommonACListBase::report(opening ? look.openEvent : look.closeEvent, type() == 100);
}

void NodeCommonACScrollList::setUpUi() {
    const float W = visibleSize.width, H = visibleSize.height;

    // The dimming layer: a touch that no control above it takes closes the list.
    dimmingLayer = LayerColor::create(Color4B(0, 0, 0, 100), W, H);
    addChild(dimmingLayer, 0);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch even when onButon drops it as busy, so with swallowing on
    // nothing beneath the list reacts to it.
    listener->onTouchBegan = [this](Touch*, Event*) {
        onButon(nullptr);
        return true;
    };
    // Scene graph priority asks the nodes drawn on top first. The list hangs under this layer, so
    // its controls get their chance before the layer closes it.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dimmingLayer);

    const int t = type();
    listCount = intOf(params, "listCount");
    rowHeight = floatOf(params, "rowHeight");
    signedMargin = -floatOf(params, "margin");
    panelAnchorY = t == 100 ? 1.0f : 0.0f;
    // Both indices start equal, so closing without a row tap leaves the choice as it was.
    touchIndex = pendingIndex = intOf(params, "default");

    const Look look = lookOf(t);
    const float C = kRow * listCount;
    // A short column gets one spare row of height, a long one is capped. For type 100, 3 rows give
    // C = 150 and V = 200; 10 rows give C = 500 and V = 400, leaving 100 to scroll.
    const float V = C >= look.maxVisible ? look.maxVisible : C + kRow;

    panel = ui::Scale9Sprite::create(look.panelPicture, look.region, look.centre);
    if (!panel) panel = ui::Scale9Sprite::create();
    panel->setContentSize(Size(342, V + look.panelExtra));
    // The opening scales about this anchor: type 100 hangs from its top edge and unrolls
    // downwards, the others stand on their bottom edge and grow upwards.
    panel->setAnchorPoint(Vec2(0.5f, panelAnchorY));
    panel->setPosition(0, signedMargin);
    panel->setScaleX(1.0f);
    panel->setScaleY(0.0f);

    Layer* origin = Layer::create();
    origin->setContentSize(Size(look.scrollWidth, V));
    origin->setPosition(floatOf(params, "posX"), floatOf(params, "posY"));
    dimmingLayer->addChild(origin);
    origin->addChild(panel, 1);

    scrollView = ui::ScrollView::create();
    scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
    scrollView->setContentSize(Size(look.scrollWidth, V));
    scrollView->setAnchorPoint(Vec2::ZERO);
    scrollView->setPosition(20, 20);
    scrollView->setBounceEnabled(false);
    scrollView->setScrollBarAutoHideEnabled(true);
    scrollView->setScrollBarColor(Color3B(100, 100, 100));
    scrollView->setScrollBarOpacity(200);
    panel->addChild(scrollView, 1);

    ui::Layout* column = ui::Layout::create();
    column->setContentSize(Size(look.scrollWidth, C));
    const ValueVector& texts = cell(params, "text").asValueVector();
    for (int i = 0; i < listCount; ++i) {
        // The centre of row i, counted from the top. With 3 rows C is 150, so row 0 lies at 125
        // and row 2 at 25; their labels start 25 lower, at 100 and 0.
        const float y = C - kRow * i - kRow / 2;
        auto* row = NodeCommonScrollButton::createWithParams(look.rowPicture, [this](Ref* sender) { onItem(sender); });
        row->setEffectEnable(false);
        row->setPosition(look.rowWidth / 2 - 10, y);
        // The tag is the bottom-up index that onItem stores: of 3 rows the first gets 2 and the
        // last 0.
        column->addChild(row, 2, listCount - 1 - i);
        // A text list shorter than the rows leaves the rest empty.
        const std::string text = i < static_cast<int>(texts.size()) ? texts[i].asString() : std::string();
        Label* label = rowLabel(18, Size(look.rowWidth, kRow), look.textColour, text);
        label->setPosition(5, y - kRow / 2);
        column->addChild(label, 2);
    }
    scrollView->addChild(column, 1);
    scrollView->setInnerContainerSize(column->getContentSize());
    // This follows the setting of the inner size, on which the top position depends.
    scrollView->jumpToTop();

    closeButton = MenuItemSprite::create(widgetpictures::pictureOrEmpty(look.buttonPicture),
                                         widgetpictures::pictureOrEmpty(look.buttonPicture),
                                         [this](Ref* sender) { onButon(sender); });
    const Size buttonSize = closeButton->getContentSize();
    Label* closeLabel = rowLabel(14, buttonSize, "565656", "閉じる");
    closeLabel->setPosition(20, 0);
    closeButton->addChild(closeLabel);
    Menu* menu = Menu::create(closeButton, nullptr);
    menu->setPosition(0, -buttonSize.height / 2);
    origin->addChild(menu, 2);

    // Opening; the open event goes out at once.
    panel->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0f, 1.0f), CallFunc::create([this] { isBusy = false; })));
    report(true);
}

void NodeCommonACScrollList::onButon(Ref*) {
    if (isBusy) return;
    Manager::playSE("se_btn_negative", true);
    isBusy = true;
    // Commit first, report last: the owner reads touchIndex inside the close event and may remove
    // this list there, so no member may be used after the report.
    auto finish = CallFunc::create([this] {
        isBusy = false;
        isOpen = false;
        if (touchIndex != pendingIndex) touchIndex = pendingIndex;
        report(false);
    });
    panel->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0f, 0.0f), DelayTime::create(0.05f), finish));
}

void NodeCommonACScrollList::onItem(Ref* sender) {
    if (isBusy || !sender) return;
    // The busy test has to stay ahead of this line: a second tap during the closing would
    // otherwise change the index that the waiting callback commits.
    pendingIndex = static_cast<Node*>(sender)->getTag();
    onButon(sender);
}
