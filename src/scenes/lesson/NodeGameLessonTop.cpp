/*
 * Builds the lesson home menu and turns button taps, preset sub-modes and scene events into one
 * route out. kEntries ties a tag to an event name. onMenu looks the name up, and slideOutTo locks
 * the panel and sends the nodes away. The name comes back to eventFromView when the slide ends,
 * and is passed to the scene if the table holds it.
 */
#include "scenes/lesson/NodeGameLessonTop.h"

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

struct Entry {
    int tag;
    const char* event;
};
// The first six rows must stay in tag order, since setUpUi reads kEntries[tag] for tags 0 to 5.
// Tags 10 and 12 have no button here and are reached through a preset sub-mode.
constexpr Entry kEntries[] = {{0, "onParty"},  {1, "onLesson"},   {2, "onEvolve"},
                              {3, "onSale"},   {4, "onList"},     {5, "onMemberUp"},
                              {10, "onLessonOnSkilllevelItem"}, {12, "onEvolveOnRareupItem"}};

// The entry a preset sub-mode presses, -1 for none.
int entryOfSubMode(int subMode) {
    switch (subMode) {
        case 2: return 1;
        case 3: return 2;
        case 10: return 10;
        case 12: return 12;
        default: return -1;
    }
}

}  // namespace

NodeGameLessonTop* NodeGameLessonTop::createWithParent(Base* owner) {
    NodeGameLessonTop* menu = createWithInit<NodeGameLessonTop>();
    if (menu) menu->ownerBase = owner;
    return menu;
}

bool NodeGameLessonTop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLessonTop");
    getSize();
    // Needs the size read by getSize: the positions are worked out from visibleSize.
    setUpUi();
    scheduleUpdate();
    return true;
}

void NodeGameLessonTop::onEnter() { BaseNode::onEnter(); }

std::string NodeGameLessonTop::eventOfTag(int tag) {
    for (const Entry& entry : kEntries)
        if (entry.tag == tag) return entry.event;
    return "";
}

void NodeGameLessonTop::setUpUi() {
    const float h = visibleSize.height;
    contentLayer = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(contentLayer);

    Sprite* header = widgetpictures::pictureOrEmpty("image/lesson/header_lessonhome.png");
    header->setPosition(240, 598);
    contentLayer->addChild(header);
    leftNodes.push_back(header);
    Menu* back = NodeGameLessonCharaList::pictureButton(
        "image/system/btn_back.png", Vec2(50, h - 43),
        [](Ref*) {
            Manager::playSE("se_btn_positive", true);
            Manager::gotoScene(0);
        },
        -1, "onBack");
    contentLayer->addChild(back);
    leftNodes.push_back(back);

    const Vec2 places[6] = {{730, h - 170}, {730, h - 300}, {730, h - 430},
                            {593, h - 548}, {758, h - 548}, {923, h - 548}};
    for (int tag = 0; tag < 6; ++tag) {
        // Picture numbers start at 1 and tags at 0, so tag 3 shows btn_4.png and sits at
        // places[3].
        Menu* entry = NodeGameLessonCharaList::pictureButton(
            "image/lesson/btn_" + std::to_string(tag + 1) + ".png", places[tag], [this](Ref* sender) { onMenu(sender); },
            tag, kEntries[tag].event);
        contentLayer->addChild(entry);
        rightNodes.push_back(entry);
    }
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameLessonTop::update(float) {
    if (isAnimating) return;
    DataUser* user = DataUser::getInstance();
    const int tag = entryOfSubMode(user->sceneSubMode);
    if (tag < 0) return;
    // Cleared before the press, so that the next frame finds 0 and does not press again.
    user->sceneSubMode = 0;
    // The RefPtr keeps this bare node alive until update returns, as no parent holds it.
    RefPtr<Node> press(Node::create());
    press->setTag(tag);
    onMenu(press.get());
}

void NodeGameLessonTop::onMenu(Ref* sender) {
    if (isAnimating) return;
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    const std::string event = eventOfTag(node->getTag());
    // A tag outside the table ends here, before the sound and before the panel is locked.
    if (event.empty()) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(node);
    if (node->getTag() == 5) {
        eventFromView(event, nullptr);
        return;
    }
    slideOutTo(event);
}

void NodeGameLessonTop::slideOutTo(const std::string& event) {
    // Set first, so that neither a further tap nor update can start a second slide.
    isAnimating = true;
    if (ownerBase) ownerBase->showLoading();
    hideNodes(event);
    if (ownerBase) ownerBase->eventFromView("hideLeaderCharaImg", nullptr);
}

void NodeGameLessonTop::eventFromView(const std::string& event, Ref*) {
    if (!ownerBase) return;
    if (event == "onJewel") {
        ownerBase->eventFromView(event, this);
    } else if (event == "onMemberUped") {
        Manager::gotoScene(60);
    } else if (event == "gotoForceTeam") {
        // Takes the same way out as the onParty button, but without the press sound and the button
        // effect.
        slideOutTo("onParty");
    } else if (event != "onEndShowNodes") {
        for (const Entry& entry : kEntries)
            if (event == entry.event) ownerBase->eventFromView(event, nullptr);
    }
}
