/*
 * Builds a row of pictures once, on the first entry, and from then on only shifts it sideways. The
 * arrows and the per-frame clock check both end in turn, which picks the new currentPage and has
 * setImgPosition move the whole row around it. The moving flag links the two: setImgPosition
 * raises it as a slide starts, the slide's last callback drops it, and turn does nothing in
 * between.
 */
#include "widgets/NodeCommonCharaIntroduce.h"

#include <string>

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr float kCharaFrameSeconds = 3.0f;

std::string numbered(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

}  // namespace

// startPage is only stored here; setUpUi reads it when the node first enters the scene.
NodeCommonCharaIntroduce* NodeCommonCharaIntroduce::createWithParent(Base* owner, int startPage) {
    auto* node = createWithInit<NodeCommonCharaIntroduce>();
    if (!node) return nullptr;
    node->ownerBase = owner;
    node->startPage = startPage;
    node->setName("NodeCommonCharaIntroduce");
    return node;
}

void NodeCommonCharaIntroduce::onEnter() {
    BaseNode::onEnter();
    getSize();
    initValues();
    setUpUi();
    scheduleUpdate();
}

// Starting lastTurn at the present time gives the first page its full stay; left at 0, the first
// update would turn the page at once.
void NodeCommonCharaIntroduce::initValues() {
    pageCount = kPageCount;
    currentPage = 0;
    moving = false;
    lastTurn = Clock::now();
}

void NodeCommonCharaIntroduce::eventFromView(const std::string&, Ref*) {}

void NodeCommonCharaIntroduce::setUpUi() {
    if (contentLayer) return;  // built once, on the first entry
    const float W = visibleSize.width, H = visibleSize.height;
    LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, 0), W, H);
    addChild(backdrop, 0);
    contentLayer = backdrop;
    Base::addTouchBlocker(backdrop);

    Layer* inner = Layer::create();
    inner->setContentSize(Size(W, H));
    backdrop->addChild(inner);

    Sprite* background = widgetpictures::pictureOrEmpty("image/load/bg_load.png");
    background->setPosition(W / 2, H / 2);
    inner->addChild(background, 0);

    pages.clear();
    for (int i = 1; i <= kPageCount; ++i) {
        Sprite* page = widgetpictures::pictureOrEmpty(numbered("image/load/img_load", i, ".png"));
        page->setAnchorPoint(Vec2(0, 0));
        page->setPosition(0, 0);
        inner->addChild(page);
        // File numbers start at 1 but the vector at 0, so pages[0] shows img_load1 and currentPage
        // 7 means img_load8.
        pages.push_back(page);

        Sprite* chara = Sprite::create();
        chara->setPosition(90, 90);
        // As a child of its page the character slides along with it.
        page->addChild(chara);
        Animation* animation = Animation::create();
        animation->addSpriteFrameWithFile(numbered("image/smallchara/girl", i, "_1.png"));
        animation->addSpriteFrameWithFile(numbered("image/smallchara/girl", i, "_2.png"));
        animation->setDelayPerUnit(kCharaFrameSeconds);
        chara->runAction(RepeatForever::create(Animate::create(animation)));
    }

    setImgPosition(false, true);
    // The second modulo brings negative start pages into range: -3 % 8 is -3, plus 8 is 5; 10
    // gives 2 and 8 gives 0.
    const int turns = ((startPage % kPageCount) + kPageCount) % kPageCount;
    for (int i = 0; i < turns; ++i) {
        currentPage = (currentPage + 1) % pageCount;
        setImgPosition(false, true);
    }

    auto* left = MenuItemImage::create("image/load/btn_left.png", "image/load/btn_left.png",
                                       [this](Ref* sender) { onLeft(sender); });
    auto* right = MenuItemImage::create("image/load/btn_right.png", "image/load/btn_right.png",
                                        [this](Ref* sender) { onRight(sender); });
    Menu* arrows = Menu::create(left, right, nullptr);
    arrows->setPosition(W / 2, H / 2);
    arrows->alignItemsHorizontallyWithPadding(1000);
    inner->addChild(arrows, 3);
}

void NodeCommonCharaIntroduce::setImgPosition(bool animate, bool toNext) {
    const float W = visibleSize.width;
    if (animate) moving = true;
    for (size_t i = 0; i < pages.size(); ++i) {
        // The cast keeps the subtraction signed; with size_t, a page left of the current one would
        // get a huge positive offset. With currentPage 2, page 0 stands at -2W and page 3 at +W.
        const Vec2 target((static_cast<int>(i) - currentPage) * W, 0);
        Sprite* page = pages[i];
        if (!animate) {
            page->setPosition(target);
            continue;
        }
        // Stops only the page's own slide; the character's endless animation runs on the child
        // node and goes on.
        page->stopAllActions();
        // Each page starts one width off its new place. Going from page 2 to 3, page 2 starts at 0
        // and ends at -W, while page 3 starts at W and ends at 0.
        page->setPosition(target + Vec2(toNext ? W : -W, 0));
        ActionInterval* move = MoveTo::create(kSlideSeconds, target);
        // All slides last equally long, so one callback, on the last page, is enough to end the
        // moving state.
        if (i + 1 == pages.size()) {
            page->runAction(Sequence::create(move, CallFunc::create([this] { moving = false; })));
        } else {
            page->runAction(move);
        }
    }
}

void NodeCommonCharaIntroduce::turn(bool toNext) {
    if (moving) return;
    lastTurn = Clock::now();
    // Adding pageCount - 1 steps back without a negative remainder: from page 0, (0 + 8 - 1) % 8
    // is 7.
    currentPage = toNext ? (currentPage + 1) % pageCount : (currentPage + pageCount - 1) % pageCount;
    setImgPosition(true, toNext);
    Manager::playSE("se_swipe", true);
}

void NodeCommonCharaIntroduce::onLeft(Ref*) { turn(false); }

void NodeCommonCharaIntroduce::onRight(Ref*) { turn(true); }

void NodeCommonCharaIntroduce::update(float) {
    const time_t now = Clock::now();
    if (now - lastTurn < kTurnSeconds) return;
    // Set before turn, which may return early during a slide; the skipped turn then waits a full
    // interval instead of being tried again on every frame.
    lastTurn = now;
    turn(true);
}
