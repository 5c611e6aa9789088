/*
 * Checks the labels, badges and buttons that Manager builds by reading back their properties
 * instead of drawing them. The fixture writes into a writable folder, where a test puts the font
 * or images it needs before calling Manager. Badges and buttons are then found by tag under a
 * parent node, which a RefPtr keeps alive for the length of the test.
 */
#include "app/Manager.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "support/TinyPng.h"

#include "AppFixture.h"

namespace {

class ManagerLabelsTest : public AppFixture {
protected:
    // The content is a single letter, so this suits files whose presence matters and not their
    // data. A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    void writeFile(const std::string& rel) {
        auto* files = engine::FileUtils::getInstance();
        std::string path = writable() + rel;
        files->createDirectory(path.substr(0, path.rfind('/')));
        ASSERT_TRUE(files->writeStringToFile("x", path));
    }
    // Writes an image of a real size, since the badge test tells frames apart by their widths of
    // 30, 40 and 50.
    void writePng(const std::string& rel, int w, int h) {
        ASSERT_TRUE(testsupport::writeTinyPng(writable() + rel, w, h));
    }
};

TEST_F(ManagerLabelsTest, FactoriesShareTheirLayout) {
    // Needed by common2, cases[1] below, which must turn out as a TTF label.
    writeFile("font/A-OTF-ShinMGoPro-DeBold.otf");
    struct Case {
        const char* what;
        engine::Label* label;
        float width, height;
    };
    const Case cases[] = {
        {"common", Manager::getCommonLbl(), 240, 30},
        {"common2 size 18", Manager::getCommonLbl2(18), 240, 30},
        {"common3", Manager::getCommonLbl3(30), 240, 30},
        {"bm common", Manager::getBMCommonLbl(), 240, 30},
        {"bm type", Manager::getBMTypeLbl(2), 240, 60},
        {"bm named", Manager::getBMLbl("font_event"), 240, 60},
    };
    for (const auto& c : cases) {
        // Ends the test at a missing label, as the following lines dereference it.
        ASSERT_NE(c.label, nullptr) << c.what;
        EXPECT_EQ(c.label->getString(), "") << c.what;
        EXPECT_EQ(c.label->getDimensions().width, c.width) << c.what;
        EXPECT_EQ(c.label->getDimensions().height, c.height) << c.what;
        EXPECT_EQ(c.label->getHorizontalAlignment(), engine::TextHAlignment::LEFT) << c.what;
        EXPECT_EQ(c.label->getVerticalAlignment(), engine::TextVAlignment::TOP) << c.what;
        EXPECT_TRUE(c.label->isIgnoreAnchorPointForPosition()) << c.what;
    }
    // The font that is there is used as a TTF font; a missing one still gives a label.
    EXPECT_EQ(cases[1].label->getLabelType(), engine::Label::LabelType::TTF);
    EXPECT_EQ(cases[1].label->getTTFConfig().fontSize, 18.0f);
    EXPECT_EQ(cases[1].label->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(cases[0].label->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(Manager::getBMRankLbl()->getAdditionalKerning(), -7.0f);
    EXPECT_EQ(cases[3].label->getAdditionalKerning(), -6.0f);
}

TEST_F(ManagerLabelsTest, CountBadges) {
    writePng("image/system/icon_frame_num1.png", 30, 30);
    writePng("image/system/icon_frame_num2.png", 40, 30);
    writePng("image/system/frame_ato.png", 50, 30);
    engine::RefPtr<engine::Node> icon(engine::Node::create());

    // Neither a count of 0 nor kind 3 with a count of 5 adds a badge; the answer is then 0 and the
    // icon stays without children.
    EXPECT_EQ(Manager::addCountBadge(0, icon.get(), 0, engine::Vec2(5, 5)), 0);
    EXPECT_EQ(Manager::addCountBadge(3, icon.get(), 5, engine::Vec2(5, 5)), 0);
    EXPECT_TRUE(icon->getChildren().empty());

    // The result is the tag of the new badge: 88888876 when none is passed, or the caller's own,
    // as with 77 below. The number shown is capped, so 150 appears as 99 on the two-digit frame.
    EXPECT_EQ(Manager::addCountBadge(0, icon.get(), 150, engine::Vec2(5, 6)), 88888876);
    auto* badge = dynamic_cast<engine::Sprite*>(icon->getChildByTag(88888876));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getContentSize().width, 40);  // the two-digit frame
    EXPECT_EQ(badge->getLocalZOrder(), 10);
    EXPECT_EQ(badge->getPosition(), engine::Vec2(5, 6));
    ASSERT_EQ(badge->getChildren().size(), 1u);
    auto* number = dynamic_cast<engine::Label*>(badge->getChildren().at(0));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "99");
    EXPECT_EQ(number->getPosition(), engine::Vec2(0, -11));
    EXPECT_EQ(number->getHorizontalAlignment(), engine::TextHAlignment::CENTER);

    EXPECT_EQ(Manager::addCountBadge(10, icon.get(), 3, engine::Vec2(0, 0), 77), 77);
    auto* ato = icon->getChildByTag(77);
    ASSERT_NE(ato, nullptr);
    auto* three = dynamic_cast<engine::Label*>(ato->getChildren().at(0));
    EXPECT_EQ(three->getString(), "3");
    EXPECT_EQ(three->getPosition(), engine::Vec2(12, -14));
    // For kind 10 the number's box is as wide as the frame_ato image, 50.
    EXPECT_EQ(three->getDimensions().width, 50);
}

// Mode 0 starts the row at the given x, 1 centres it there and 2 ends it there. With widths of 40
// and 20 and x = 100, mode 1 puts the labels at 70 and 110, and mode 2 at 40 and 80.
TEST_F(ManagerLabelsTest, RowOfLabels) {
    std::vector<engine::Label*> row = {Manager::getCommonLbl(20), Manager::getCommonLbl(20)};
    row[0]->setString("abcd");
    row[1]->setString("ef");
    Manager::setTextAlignMultiLbl(row, engine::Vec2(100, 50), 1);
    // Read after the call, which lifts the fixed box; before it the width would be the box's 240
    // and not the text's.
    const float w0 = row[0]->getContentSize().width, w1 = row[1]->getContentSize().width;
    EXPECT_GT(w0, w1);
    EXPECT_LT(w0, 240);  // the box no longer fixes the width
    EXPECT_FLOAT_EQ(row[0]->getPosition().x, 100 - (w0 + w1) / 2);
    EXPECT_FLOAT_EQ(row[1]->getPosition().x, 100 - (w0 + w1) / 2 + w0);
    EXPECT_FLOAT_EQ(row[1]->getPosition().y, 50);
    Manager::setTextAlignMultiLbl(row, engine::Vec2(100, 50), 2);
    EXPECT_FLOAT_EQ(row[1]->getPosition().x + w1, 100);
    Manager::setTextAlignMultiLbl(row, engine::Vec2(100, 50), 0);
    EXPECT_FLOAT_EQ(row[0]->getPosition().x, 100);
}

TEST_F(ManagerLabelsTest, ShowTextAndShowButton) {
    engine::RefPtr<engine::Node> layer(engine::Node::create());
    engine::Label* text = Manager::showText(layer.get(), "お知らせ", 22, Manager::getColor(9), 4, 10, 200, 300,
                                            engine::TextHAlignment::CENTER);
    EXPECT_EQ(text->getParent(), layer.get());
    EXPECT_EQ(text->getLocalZOrder(), 4);
    EXPECT_EQ(text->getString(), "お知らせ");
    // With this anchor the position is the top left corner, so the text extends downwards from y =
    // 200.
    EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(text->getPosition(), engine::Vec2(10, 200));
    EXPECT_EQ(text->getDimensions().width, 300);
    EXPECT_EQ(text->getTextColor(), engine::Color4B(69, 69, 69, 255));

    writePng("image/btn_ok.png", 80, 40);
    writePng("image/btn_ok_on.png", 80, 40);
    int taps = 0;
    // Tag 31 goes to the item inside the menu, not to the menu itself, so it has to be looked up
    // through the menu.
    engine::Menu* menu = Manager::showButton(layer.get(), "image/btn_ok.png", "image/btn_ok_on.png",
                                             [&](engine::Ref*) { ++taps; }, 31);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), layer.get());
    auto* item = dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(31));
    ASSERT_NE(item, nullptr);
    // Runs the callback directly, with no touch event needed.
    item->activate();
    EXPECT_EQ(taps, 1);
}

}  // namespace
