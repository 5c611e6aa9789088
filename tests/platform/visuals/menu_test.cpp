// Menu hit-testing, selection and activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"
#include "visuals_helpers.h"

using namespace engine;
using testsupport::touchBegin;
using testsupport::touchCancel;
using testsupport::touchEnd;
using testsupport::touchMove;

namespace {

// Puts two button pictures of 100 by 50 in place before each test and records what the buttons
// report. gtest builds a new fixture for each test, so both lists start empty.
class MenuTest : public visualstest::VisualsTest {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        writePng("image/btn.png", 100, 50);
        writePng("image/btn_on.png", 100, 50);
    }

    // A one-item menu at (x, y): its item box is x-50..x+50, y-25..y+25.
    MenuItemImage* addButton(float x, float y, const std::string& name, Node* parent = nullptr) {
        // The callback runs long after addButton returns, so it copies the name. It holds the bare
        // fixture pointer, so it must not run after the fixture is gone.
        auto* item = MenuItemImage::create("image/btn.png", "image/btn_on.png", [this, name](Ref* sender) {
            log.push_back(name);
            senders.push_back(sender);
        });
        // The null ends the variable argument list; without it create would read past the last
        // item.
        auto* menu = Menu::create(item, nullptr);
        // The item stays at the menu's origin, so moving the menu is what centres the button on
        // (x, y).
        menu->setPosition(x, y);
        (parent ? parent : scene())->addChild(menu);
        return item;
    }

    std::vector<std::string> log;
    std::vector<Ref*> senders;
};

}  // namespace

// An empty menu is as large as the 1136 by 640 screen and stands at its middle. Its anchor point
// is ignored for positioning, so items are placed relative to that point and the middle of the
// item lands exactly on the menu's position.
TEST_F(MenuTest, MenuCoversTheScreenAndPositionsByItsOrigin) {
    auto* menu = Menu::create();
    EXPECT_EQ(menu->getContentSize(), Size(1136, 640));
    EXPECT_EQ(menu->getPosition(), Vec2(568, 320));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    MenuItemImage* item = addButton(300, 200, "ok");
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    EXPECT_EQ(item->convertToWorldSpace(Vec2(50, 25)), Vec2(300, 200));
}

// The box runs from 250 to 350 and from 175 to 225. The corner point (250, 225) counts as inside,
// while points one unit beyond a side miss.
TEST_F(MenuTest, TapActivatesOnlyInsideTheItemBox) {
    MenuItemImage* item = addButton(300, 200, "ok");
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {
        {300, 200, true}, {249, 200, false}, {250, 225, true}, {349, 176, true},
        {300, 226, false}, {351, 200, false}, {250, 174, false},
    };
    for (const auto& c : cases) {
        // Just the log is emptied for each tap. The last three cases miss, so the sender checked
        // after the loop comes from an earlier hit.
        log.clear();
        tap(c.x, c.y);
        EXPECT_EQ(log.size(), c.hit ? 1u : 0u) << c.x << "," << c.y;
    }
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders.back(), item) << "the sender is the item";
}

TEST_F(MenuTest, SelectionFollowsTheFinger) {
    MenuItemImage* a = addButton(300, 200, "a");
    addButton(500, 200, "b");
    touchBegin(300, 200);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    // 420 lies in the gap between a, which ends at 350, and b, which starts at 450.
    touchMove(420, 200);  // out of a
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    touchMove(310, 210);  // back in
    EXPECT_TRUE(a->isSelected());
    // Activation happens on release and needs the item to be selected at that moment; the press
    // and the moves before it log nothing.
    touchEnd(310, 210);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(log, std::vector<std::string>{"a"});

    log.clear();
    touchBegin(300, 200);
    touchMove(500, 200);
    touchEnd(500, 200);  // ends on another item: neither runs
    EXPECT_TRUE(log.empty());

    touchBegin(300, 200);
    // The finger is still inside the item, so it is the cancel itself that prevents the
    // activation.
    touchCancel(300, 200);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, DisabledHiddenAndBlockedItemsIgnoreTouches) {
    // A non-swallowing listener behind everything tells whether a touch went through.
    int behind = 0;
    auto* back = Node::create();
    scene()->addChild(back, -10);
    auto* l = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, but without swallowing it, so this counter does not change
    // what other listeners receive. The node's order of -10 puts it behind the menus, which are
    // asked first.
    l->onTouchBegan = [&](Touch*, Event*) { ++behind; return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, back);

    MenuItemImage* item = addButton(300, 200, "ok");
    tap(300, 200);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(behind, 0) << "the menu swallows the touch it claims";

    item->setEnabled(false);
    // A menu with no usable item under the finger does not claim the touch, so it passes on to the
    // listener behind.
    tap(300, 200);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(behind, 1);
    item->setEnabled(true);

    // The cast holds because addButton made the item a direct child of a Menu.
    auto* menu = static_cast<Menu*>(item->getParent());
    menu->setEnabled(false);
    tap(300, 200);
    menu->setEnabled(true);
    item->setVisible(false);
    tap(300, 200);
    item->setVisible(true);
    auto* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    scene()->addChild(hiddenParent, 5);
    addButton(700, 200, "hidden", hiddenParent);
    tap(700, 200);
    EXPECT_EQ(log.size(), 1u);
    // One more touch passes through for each case: disabled item 1, disabled menu 2, hidden item
    // 3, item under a hidden parent 4. Visibility is therefore checked up through the ancestors.
    EXPECT_EQ(behind, 4);

    // Disabling during the press stops the activation.
    touchBegin(300, 200);
    // The press was already claimed, so the item's state has to be checked again on release.
    item->setEnabled(false);
    touchEnd(300, 200);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MenuTest, ScaledItemsAndAlignment) {
    MenuItemImage* item = addButton(300, 200, "ok");
    item->setScale(1.2f);  // the press effect: the box grows with the scale
    // Scaled by 1.2 the box is 120 wide and reaches 360; unscaled it would end at 350 and this tap
    // would miss.
    tap(357, 200);
    EXPECT_EQ(log.size(), 1u);

    auto* a = MenuItemImage::create("image/btn.png", "image/btn.png");
    auto* b = MenuItemImage::create("image/btn.png", "image/btn.png");
    auto* menu = Menu::create(a, b, nullptr);
    // The row is 100 + 20 + 100 = 220 wide and centred on the origin, so the item centres fall at
    // -110 + 50 = -60 and at 60.
    menu->alignItemsHorizontallyWithPadding(20);
    EXPECT_EQ(a->getPosition(), Vec2(-60, 0));
    EXPECT_EQ(b->getPosition(), Vec2(60, 0));
    // The column is 50 + 10 + 50 = 110 high with the first item on top, so its centre is 55 - 25 =
    // 30. The x values from the horizontal layout go back to 0.
    menu->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(0, 30));
    EXPECT_EQ(b->getPosition(), Vec2(0, -30));
}

TEST_F(MenuTest, ItemMayRemoveItsMenuOrChangeItsPictures) {
    auto* item = MenuItemImage::create("image/btn.png", "image/btn.png");
    auto* menu = Menu::create(item, nullptr);
    menu->setPosition(300, 200);
    scene()->addChild(menu);
    int calls = 0;
    // The callback replaces the pictures of the item that is running it and then takes the menu
    // out of the scene. Touch handling must therefore survive losing both in the middle of a call.
    item->setCallback([&](Ref* sender) {
        ++calls;
        auto* self = static_cast<MenuItemImage*>(sender);
        self->setNormalImage(Sprite::create("image/btn_on.png"));
        self->setSelectedImage(Sprite::create("image/btn_on.png"));
        self->getParent()->removeFromParent();
    });
    tap(300, 200);
    EXPECT_EQ(calls, 1);
    step(2);
    tap(300, 200);
    EXPECT_EQ(calls, 1) << "a removed menu takes no more touches";

    // The older form: a member operation of a reference-counted target.
    struct Target : Ref {
        int hits = 0;
        void onTap(Ref*) { ++hits; }
    };
    RefPtr<Target> target(new Target());
    // RefPtr holds its own reference, so this gives up the one that came with new and leaves the
    // pointer as sole owner. Releasing before the RefPtr exists would destroy the object.
    target->release();
    auto* old = MenuItemImage::create("image/btn.png", "image/btn.png", target.get(), toMenuHandler(&Target::onTap));
    auto* m2 = Menu::createWithItem(old);
    m2->setPosition(600, 400);
    scene()->addChild(m2);
    tap(600, 400);
    EXPECT_EQ(target->hits, 1);
}

TEST_F(MenuTest, LabelItemsTakeTheLabelBox) {
    auto* label = Label::createWithSystemFont(".", "", 24, Size(800, 800));
    int hits = 0;
    auto* blocker = MenuItemLabel::create(label, [&](Ref*) { ++hits; });
    EXPECT_EQ(blocker->getContentSize(), Size(800, 800));
    auto* menu = Menu::create(blocker, nullptr);
    menu->setPosition(568, 320);
    scene()->addChild(menu);
    // The box of 800 around (568, 320) starts at x = 168 and y = -80, so this point far from the
    // dot still hits: the label's box counts, not its drawn text.
    tap(200, 100);
    EXPECT_EQ(hits, 1);
    blocker->setEnabled(false);
    // The grey of a disabled item is set on the label itself, and enabling brings the earlier
    // white back.
    EXPECT_EQ(label->getColor(), Color3B(126, 126, 126));
    blocker->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B::WHITE);
}
