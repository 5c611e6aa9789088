// The card button: deferred pictures by screen x, the status cycle, the numbered frame, the whole-
// card pictures with the glint, and pictures that are missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "WidgetFixture.h"
#include "framework/Base.h"
#include "platform/Config.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "widgets/NodeCommonCharaButton.h"

namespace {

using namespace widgettest;
using Button = NodeCommonCharaButton;

// Null, a node that is no sprite and a sprite without a texture all give "", so a missing picture
// fails a comparison and does not crash.
std::string pictureOf(const engine::Node* node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

// The tests write each picture of a set with a width of its own, so the texture's width tells
// which one is shown. 0 means no texture.
float widthOf(const engine::Node* node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? float(sprite->getTexture()->getPixelsWide()) : 0.0f;
}

class CharaButtonTest : public WidgetTest {
protected:
    // The position is set before any frame runs, because the button's x decides whether it loads
    // its pictures.
    Button* ownedCard(float x, float y) {
        auto* b = Button::createWithParent(layer, owner, 1001, 1);
        b->setPosition(x, y);
        layer->addChild(b);
        return b;
    }
};

TEST_F(CharaButtonTest, OwnedPicturesWaitUntilTheButtonIsOnScreen) {
    writeCardIconPictures(1001, 196);
    // The bounds are exclusive: x 0 and 1136 wait, while 100 and 1135 load. The last case sits far
    // below the screen at y -900 and still loads, so y plays no part.
    struct {
        float x, y;
        bool loads;
    } cases[] = {{0, 300, false}, {1136, 300, false}, {-50, 300, false}, {100, 300, true}, {1135, -900, true}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        Button* b = ownedCard(c.x, c.y);
        step(1);
        EXPECT_EQ(b->needsLaterSetUp, !c.loads);
        // A braced list in a for loop needs one element type, hence the casts on the frames;
        // charaIcon is an engine::Node* already.
        for (engine::Node* picture : {static_cast<engine::Node*>(b->frameBackground), b->charaIcon,
                                      static_cast<engine::Node*>(b->frameFront)}) {
            // The files are 196 pixels wide and drawn at half scale, which makes 98 on screen. An
            // empty picture keeps width 0 and scale 1.
            EXPECT_FLOAT_EQ(picture->getContentSize().width, c.loads ? 196 : 0);
            EXPECT_FLOAT_EQ(picture->getScale(), c.loads ? 0.5f : 1.0f);
        }
        if (!c.loads) {
            // A press on an empty picture starts nothing.
            testsupport::touchBegin(c.x, c.y);
            // Holding for 20 frames before the release would reveal both a pop-up opened by a long
            // press and an event sent at the end of the press.
            step(20);
            testsupport::touchEnd(c.x, c.y);
            EXPECT_FALSE(layer->isPopupOpen);
            EXPECT_TRUE(owner->events.empty());
        }
        // The button goes before the next case, so it cannot take part in that case's press.
        b->removeFromParent();
    }

    // Scrolled into view, the icon of the owned card's status and both frames of its TYPE 2, RARE 2.
    Button* b = ownedCard(0, 300);
    // Three frames off screen show that the wait is not given up: the check is made again until
    // the button has moved into view.
    step(3);
    b->setPositionX(100);
    step(1);
    EXPECT_EQ(pictureOf(b->charaIcon), writableDir() + "resource/image/chara/icon/icon_chara1001_1.png");
    EXPECT_EQ(pictureOf(b->frameBackground), "image/chara/icon_frame/icon2_rare2_bg.png");
    EXPECT_EQ(pictureOf(b->frameFront), "image/chara/icon_frame/icon2_rare2_front.png");
}

// Frames (counted from the first fade-in of a turn) at which each strip starts to fade.
struct Fade {
    int frame;
    const char* strip;
    bool in;
    // The strips are C strings, and a plain == on them would compare addresses, so one side is
    // turned into a std::string.
    bool operator==(const Fade& o) const { return frame == o.frame && std::string(strip) == o.strip && in == o.in; }
};
// gtest uses this to print the lists when they differ. It has to stay in the namespace of Fade to
// be found.
std::ostream& operator<<(std::ostream& os, const Fade& f) {
    return os << "{" << f.frame << ", " << f.strip << (f.in ? " in}" : " out}");
}

// A fade is told by where it ends: fully shown (in) or hidden (out). FadeIn on a strip that is
// already shown still counts as the start of its turn.
std::vector<Fade> watchFades(Button* b, int frames) {
    // Each strip is looked at after every frame. A fade begins on the frame where actions are
    // first seen running and is logged once they have stopped, so one still running when the
    // frames are used up is missing from the result.
    std::vector<Fade> out;
    struct {
        engine::Node* node;
        const char* name;
        // Frames count from 1, which leaves 0 free to mean that no fade is running.
        int startedAt = 0;
    } strips[] = {{b->levelStrip, "level"}, {b->statusStrip, "status"}, {b->badgeStrip, "badges"}};
    for (int f = 1; f <= frames; ++f) {
        testsupport::step(1);
        for (auto& strip : strips) {
            bool running = strip.node->getNumberOfRunningActions() > 0;
            if (running && strip.startedAt == 0) strip.startedAt = f;
            if (!running && strip.startedAt != 0) {
                out.push_back({strip.startedAt, strip.name, strip.node->getOpacity() == 255});
                strip.startedAt = 0;
            }
        }
    }
    // Fades are logged when they end, so they are put back in order of their start. Two with the
    // same start would have no fixed order; the expected lists contain no such pair.
    std::sort(out.begin(), out.end(), [](const Fade& a, const Fade& b) { return a.frame < b.frame; });
    if (!out.empty()) {
        // The first frame is copied beforehand, because the loop sets the front entry itself to 0.
        int first = out.front().frame;
        for (auto& fade : out) fade.frame -= first;
    }
    return out;
}

TEST_F(CharaButtonTest, StatusCycleTurns) {
    auto prepared = [&](bool statusText) {
        Button* b = ownedCard(300, 300);
        b->setStatusUi();
        // The middle badge is off, which the check on kTagBadge1 + 1 looks at after the cycle has
        // run.
        b->setBadgeVisible(true, false, true);
        b->setLvText("Lv.1/40");
        // The status text must follow the level text, since setting the level text drops a status
        // text set earlier, as the second part of the test shows.
        if (statusText) b->setStatusText("12345");
        b->startStatusBlighting();
        return b;
    };

    // Status 225 frames, level 225, badges 106 (the restart frame counts with them); fade-outs at
    // 195, 195 and 75 frames into each turn.
    Button* b = prepared(true);
    // One cycle is 225 + 225 + 106 = 556 frames, so 1200 frames hold two of them (1112) and the
    // start of a third. Its fade-in ends in time to be logged, while its fade-out, due at 1112 +
    // 195 = 1307, does not.
    EXPECT_EQ(watchFades(b, 1200), (std::vector<Fade>{{0, "status", true},
                                                       {195, "status", false},
                                                       {225, "level", true},
                                                       {420, "level", false},
                                                       {450, "badges", true},
                                                       {525, "badges", false},
                                                       {556, "status", true},
                                                       {751, "status", false},
                                                       {781, "level", true},
                                                       {976, "level", false},
                                                       {1006, "badges", true},
                                                       {1081, "badges", false},
                                                       {1112, "status", true}}));
    EXPECT_EQ(b->badgeStrip->getChildByTag(Button::kTagBadge1 + 1)->isVisible(), false);
    b->removeFromParent();

    // A level text set after the status text leaves no status text: level and badges alternate.
    b = ownedCard(300, 300);
    b->setStatusUi();
    b->setStatusText("12345");
    b->setLvText("Lv.1/40");
    b->startStatusBlighting();
    auto fades = watchFades(b, 700);
    // Five entries must exist before the iterators below may reach that far.
    ASSERT_GE(fades.size(), 5u);
    for (const auto& f : fades) EXPECT_STRNE(f.strip, "status") << f;
    // The level turn is one frame longer than above (196 and 226 against 195 and 225), while the
    // badges still take 106: 226 + 106 = 332.
    EXPECT_EQ(std::vector<Fade>(fades.begin(), fades.begin() + 5),
              (std::vector<Fade>{{0, "level", true}, {196, "level", false}, {226, "badges", true},
                                 {301, "badges", false}, {332, "level", true}}));
    EXPECT_EQ(b->statusStrip->getOpacity(), 0);
    b->removeFromParent();

    // Badge change off keeps the status text on screen; back on, the cycle restarts from it.
    b = prepared(true);
    b->setBadgeChangeEnable(false);
    // 600 frames are more than a whole cycle of 556, so a cycle still turning would show further
    // fades.
    EXPECT_EQ(watchFades(b, 600), (std::vector<Fade>{{0, "status", true}}));
    EXPECT_EQ(b->statusStrip->getOpacity(), 255);
    EXPECT_EQ(b->levelStrip->getOpacity(), 0);
    b->setBadgeChangeEnable(true);
    // 300 frames are enough for the third fade, which starts at 225 and lasts about 30, to end and
    // be logged.
    auto restarted = watchFades(b, 300);
    ASSERT_GE(restarted.size(), 3u);
    EXPECT_EQ(std::vector<Fade>(restarted.begin(), restarted.begin() + 3),
              (std::vector<Fade>{{0, "status", true}, {195, "status", false}, {225, "level", true}}));
}

TEST_F(CharaButtonTest, NumberedFrameKeepsItsPictureAndSelectionFramesComeAndGo) {
    // Widths 11 and 12 tell the two numbered frames apart.
    writePackaged("image/lesson/frame_select_1.png", 11, 11);
    writePackaged("image/lesson/frame_select_2.png", 12, 12);
    Button* b = ownedCard(300, 300);
    b->setCharaSelectedOrder(1);
    // The second call changes the stored number but not the picture: the width stays 11 until the
    // frame is removed. Only then does setting 2 bring the picture of width 12.
    b->setCharaSelectedOrder(2);
    EXPECT_EQ(b->selectedOrder, 2);
    EXPECT_EQ(widthOf(b->getChildByTag(Button::kTagSelectedOrder)), 11);
    b->unsetCharaSelectedOrder();
    EXPECT_EQ(b->selectedOrder, -1);
    EXPECT_EQ(b->getChildByTag(Button::kTagSelectedOrder), nullptr);
    b->setCharaSelectedOrder(2);
    EXPECT_EQ(widthOf(b->getChildByTag(Button::kTagSelectedOrder)), 12);

    b->setCharaSaleSelected(true);
    EXPECT_TRUE(b->isSelected);
    EXPECT_FLOAT_EQ(b->getChildByTag(Button::kTagSelected)->getScale(), 1.14f);
    // The sale frame and the plain selection share one tag and one flag, so clearing the plain
    // selection takes the sale frame away too.
    b->setCharaSelected(false);
    EXPECT_FALSE(b->isSelected);
    EXPECT_EQ(b->getChildByTag(Button::kTagSelected), nullptr);
}

TEST_F(CharaButtonTest, WholeCardPictures) {
    const std::string res = writableDir() + "resource/";
    for (int status : {0, 1}) {
        SCOPED_TRACE(status);
        engine::Sprite* card = Button::createCardWithShadow(1001, status);  // RARE 2
        EXPECT_EQ(card->getResourceName(), "image/chara/card_frame640/card_shadow.png");
        EXPECT_TRUE(card->isCascadeOpacityEnabled());
        engine::Node* art = card->getChildByTag(Button::kTagCardArt);
        engine::Node* frame = card->getChildByTag(Button::kTagCardFrame);
        ASSERT_NE(art, nullptr);
        ASSERT_NE(frame, nullptr);
        for (engine::Node* n : {art, frame}) {
            // Art and frame get the same position and anchor, so they share a corner and lie over
            // each other.
            EXPECT_EQ(n->getPosition(), engine::Vec2(0, 625));
            EXPECT_EQ(n->getAnchorPoint(), engine::Vec2(0, 1));
        }
        // Status 1 selects the "rev" frame of the same rarity: card_rare2rev.png in place of
        // card_rare2.png. The small card follows the same rule in its own directory.
        EXPECT_EQ(static_cast<engine::Sprite*>(frame)->getResourceName(),
                  res + (status == 1 ? "image/chara/card640/card_rare2rev.png" : "image/chara/card640/card_rare2.png"));
        EXPECT_EQ(card->getChildrenCount(), 3);  // and the glint

        engine::Sprite* mini = Button::createCardWithShadowMini(1001, status);
        EXPECT_EQ(mini->getResourceName(), "image/chara/card_frame160/card_shadow.png");
        ASSERT_EQ(mini->getChildrenCount(), 2);  // no glint
        engine::Node* miniFrame = mini->getChildByTag(Button::kTagCardFrame);
        ASSERT_NE(miniFrame, nullptr);
        EXPECT_EQ(static_cast<engine::Sprite*>(miniFrame)->getResourceName(),
                  res + (status == 1 ? "image/chara/card160/card_rare2rev.png" : "image/chara/card160/card_rare2.png"));
        for (engine::Node* n : mini->getChildren()) {
            EXPECT_EQ(n->getPosition(), engine::Vec2(0, 250));
            EXPECT_EQ(n->getAnchorPoint(), engine::Vec2(0, 1));
            if (n != miniFrame) {
                // The art of the small card carries no tag, unlike that of the large one, so
                // looking it up by kTagCardArt would find nothing.
                EXPECT_EQ(n->getTag(), engine::Node::INVALID_TAG);
            }
        }
    }
}

TEST_F(CharaButtonTest, GlintRunsItsFramesAfterASecond) {
    // Picture i is 10 + i pixels wide, so the shown width less 10 gives its index.
    for (int i = 0; i < 8; ++i) writePackaged("image/chara/card_frame640/card_light_" + std::to_string(i) + ".png", 10 + i, 4);
    engine::Sprite* card = Button::createCardWithShadow(1001, 0);
    layer->addChild(card);
    engine::Node* glint = nullptr;
    // The glint is known only by having no tag. A second untagged child on the large card would
    // make this search ambiguous.
    for (engine::Node* n : card->getChildren())
        if (n->getTag() == engine::Node::INVALID_TAG) glint = n;
    ASSERT_NE(glint, nullptr);
    // 1/15 s is 4 frames: picture k of the 24 shows from frame 60 + 4k (0-7, 0-7, then 0 eight times).
    std::vector<int> shown;
    for (int f = 1; f <= 60 + 24 * 4 + 62; ++f) {
        step(1);
        // Samples fall on frames 62, 66, 70 and so on, two frames after picture k is due at 60 +
        // 4k, so a change of picture never falls on a sample. The 218 frames give 40 samples.
        if (f >= 61 && (f - 61) % 4 == 1) shown.push_back(int(widthOf(glint)) - 10);
    }
    std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0};
    // The second round starts after another second.
    shown.resize(24 + 15);
    // The first 24 samples are the run itself. The next 15, on frames 158 to 214, lie in the
    // second wait, where the last picture, 0, stays on. resize cuts off the sample of frame 218,
    // which already belongs to the second round.
    std::vector<int> all = expected;
    all.insert(all.end(), 15, 0);
    EXPECT_EQ(shown, all);
    step(4);
    EXPECT_EQ(int(widthOf(glint)) - 10, 1);  // frame 1 of the second round

    // A card made once the pictures have changed (the texture cache emptied, as a purge may)
    // shows the new pictures; cards made while they stay the same share one set of frames.
    for (int i = 0; i < 8; ++i) writePackaged("image/chara/card_frame640/card_light_" + std::to_string(i) + ".png", 30 + i, 4);
    // The new files have the same paths as the old ones, so the cache would go on answering with
    // the old textures. Widths from 30 up cannot be mistaken for the earlier 10 to 17.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Node* later[2] = {};
    // The loop variable is a reference to the pointer, so finding a glint fills the array.
    for (engine::Node*& laterGlint : later) {
        engine::Sprite* laterCard = Button::createCardWithShadow(1001, 0);
        layer->addChild(laterCard);
        for (engine::Node* n : laterCard->getChildren())
            if (n->getTag() == engine::Node::INVALID_TAG) laterGlint = n;
        ASSERT_NE(laterGlint, nullptr);
    }
    std::vector<int> laterShown[2];
    // 92 frames give eight samples, on frames 62 to 90, one for each new picture.
    for (int f = 1; f <= 60 + 8 * 4; ++f) {
        step(1);
        if (f >= 61 && (f - 61) % 4 == 1)
            for (int c = 0; c < 2; ++c) laterShown[c].push_back(int(widthOf(later[c])) - 30);
    }
    const std::vector<int> firstEight(expected.begin(), expected.begin() + 8);
    EXPECT_EQ(laterShown[0], firstEight);
    EXPECT_EQ(laterShown[1], firstEight);
}

TEST_F(CharaButtonTest, MissingPicturesAreEmptyAndTakeNoPresses) {
    // This is a static setting and outlives the test unless it is put back, which the last line
    // does.
    engine::Config::setPlaceholderPictures(false);  // the engine answers null for missing files
    Button* owned = ownedCard(300, 300);
    Button* master = Button::createMasterWithParent(layer, owner, 1002);
    master->setPosition(500, 300);
    layer->addChild(master);
    Button* asCard = Button::createMasterWithParentAsCard(layer, owner, 1003);
    asCard->setPosition(700, 300);
    layer->addChild(asCard);
    owned->setStatusUi();
    owned->setFavoriteIcon(true);
    owned->setCharaSelectedOrder(3);
    step(1);
    // Being on screen is what ends the wait, even when no file was found, so the button does not
    // stay pending for missing pictures.
    EXPECT_FALSE(owned->needsLaterSetUp);
    for (Button* b : {owned, master, asCard}) {
        // Missing pictures leave an empty node, not a null pointer, so code that uses charaIcon
        // needs no check of its own.
        ASSERT_NE(b->charaIcon, nullptr);
        EXPECT_FLOAT_EQ(b->charaIcon->getContentSize().width, 0);
        testsupport::touchBegin(b->getPositionX(), 300);
        step(20);
        testsupport::touchEnd(b->getPositionX(), 300);
    }
    EXPECT_FALSE(layer->isPopupOpen);
    EXPECT_TRUE(owner->events.empty());
    // The favourite icon and the numbered frame keep their tagged nodes without a picture, so
    // later calls can still find and remove them.
    EXPECT_NE(owned->getChildByTag(Button::kTagFavorite), nullptr);
    EXPECT_NE(owned->getChildByTag(Button::kTagSelectedOrder), nullptr);

    // The whole-card pictures keep their tagged parts as empty pictures.
    engine::Sprite* card = Button::createCardWithShadow(1004, 1);
    EXPECT_NE(card->getChildByTag(Button::kTagCardArt), nullptr);
    EXPECT_NE(card->getChildByTag(Button::kTagCardFrame), nullptr);
    EXPECT_NE(Button::createCardWithShadowMini(1004, 0)->getChildByTag(Button::kTagCardFrame), nullptr);
    layer->addChild(card);
    // 200 frames cover the wait of 60 and the whole run of 24 pictures at 4 frames each, which
    // ends at 156.
    step(200);  // the glint runs over missing frames without touching the picture
    engine::Config::setPlaceholderPictures(true);
}

}  // namespace
