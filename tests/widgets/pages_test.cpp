// The tutorial and rule pages: the page layout from a settings or rule row (text lines, picture,
// background and backdrop), who hears the buttons, the rule's page turns and its end, and the
// tutorial settings lookup.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "data/master/DataMaster.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonRule.h"
#include "widgets/NodeCommonTutorial.h"

namespace {

using namespace widgettest;
using nlohmann::json;
using Events = std::vector<std::string>;

// Button menus: the tutorial's at (895, 72), its gacha-again one at (895, 136), the rule's at
// (885, 66) (visible height 640).
const engine::Vec2 kTutorialButton(895, 72);
// Sits 64 above the tutorial button. The button pictures are 50 high, so a tap on one centre
// cannot land on the other.
const engine::Vec2 kAgainButton(895, 136);
const engine::Vec2 kRuleButton(885, 66);

// Each test writes its own rows as JSON, builds a real widget on the fixture's layer and reads the
// result back from the node tree. The static helpers rely on one nesting: widget, backdrop, inner
// node, then the parts of the page.
class PagesTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writePackaged("image/tutorial/frame_txt_tutorial.png", 900, 200);
        writePackaged("image/tutorial/btn_next.png", 160, 50);
        writePackaged("image/tutorial/btn_gacha_again.png", 160, 50);
        writeDownloaded("image/event/rule/btn_next.png", 160, 50);
    }

    // The packaged tutorial settings: the header element, then the rows.
    void writeTutorialSettings(const json& rows) {
        // The doubled inner braces make an object, so the array opens with {"V":1} and row n of
        // the argument lands at index n + 1.
        json all = json::array({{{"V", 1}}});
        for (const auto& row : rows) all.push_back(row);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // A failed ASSERT leaves only this helper: the test is marked as failed, but its body runs
        // on.
        ASSERT_TRUE(files->createDirectory(assetsDir() + "json"));
        ASSERT_TRUE(files->writeStringToFile(all.dump(), assetsDir() + "json/master_tutorial_settings.json"));
    }
    // The ids and file names are json values, not C++ numbers or strings, so a test can pass 1,
    // 1.0, "1" or "" and check how each kind is read.
    static json page(const json& id, const json& sub, const std::string& message, const json& image = "",
                     const json& bg = "") {
        return {{"ID", id}, {"SUB_ID", sub}, {"MESSAGE", message}, {"BTN_FILE", "btn_next.png"},
                {"IMAGE_FILE", image}, {"BG_FILE", bg}};
    }
    // The widget is handed no step, so the user data must hold it before creation. The given node
    // hears the button; without one the layer does. Either way the widget becomes a child of the
    // layer.
    NodeCommonTutorial* tutorialAt(int step, int sub, BaseNode* node = nullptr) {
        du()->tutorialStep = step;
        du()->tutorialSubStep = sub;
        auto* widget = NodeCommonTutorial::createWithParent(layer, node, {});
        layer->addChild(widget, 999999999, NodeCommonTutorial::kTag);
        return widget;
    }
    void writeRule(int id, const json& rows) {
        json all = json::array();
        // Works on a copy of each row and overwrites its ID: page(0, 0, "first") written through
        // writeRule(5, ...) is stored with ID 5.
        for (auto row : rows) {
            row["ID"] = id;
            all.push_back(row);
        }
        ASSERT_TRUE(content->writeTable("master_rule.json", all));
    }

    // Looks at the direct children only. A page turn that left the old page in place would show up
    // here as a second entry.
    static std::vector<engine::LayerColor*> backdrops(engine::Node* widget) {
        std::vector<engine::LayerColor*> out;
        for (engine::Node* child : widget->getChildren())
            if (auto* layer = dynamic_cast<engine::LayerColor*>(child)) out.push_back(layer);
        return out;
    }
    // Needs a page that was built: the backdrop is null when no row was found, and the inner node
    // has to be its first child.
    static engine::Node* inner(NodeCommonPage* widget) { return widget->backdrop->getChildren().at(0); }
    // Returns the first label exactly two levels below the inner node, or null when there is none;
    // a label placed directly on the inner node is not found.
    static engine::Label* text(NodeCommonPage* widget) {
        for (engine::Node* child : inner(widget)->getChildren())
            for (engine::Node* part : child->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(part)) return label;
        return nullptr;
    }
    // Names come back in child order, so comparing the whole list checks the order of the pictures
    // as well as their presence.
    static std::vector<std::string> pictures(NodeCommonPage* widget) {
        std::vector<std::string> out;
        for (engine::Node* child : inner(widget)->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) out.push_back(sprite->getResourceName());
        return out;
    }
    // A menu adds 1 and any other child 0. Each button sits in a menu of its own, so this is the
    // number of buttons.
    static int menus(NodeCommonPage* widget) {
        int n = 0;
        for (engine::Node* child : inner(widget)->getChildren()) n += dynamic_cast<engine::Menu*>(child) != nullptr;
        return n;
    }
};

TEST_F(PagesTest, RuleTurnsItsPagesAndEndsOnce) {
    writeRule(5, json::array({page(0, 0, "first"), page(0, 0, "second"), page(0, 0, "third")}));
    auto* rule = NodeCommonRule::createWithParent(layer, {{"RULE_ID", 5}});
    // The rule takes itself off the layer at its end. This extra reference keeps it alive so that
    // getParent() can still be read afterwards.
    engine::RefPtr<NodeCommonRule> keep(rule);
    layer->addChild(rule);
    EXPECT_EQ(text(rule)->getString(), "first");
    EXPECT_EQ(rule->contentLayer, rule->backdrop);

    // Three rows need two taps to reach the last page. Each turn must replace the backdrop, not
    // stack a new one on the old.
    for (const char* next : {"second", "third"}) {
        tap(kRuleButton.x, kRuleButton.y);
        EXPECT_EQ(text(rule)->getString(), next);
        EXPECT_EQ(backdrops(rule).size(), 1u);
        EXPECT_EQ(backdrops(rule)[0], rule->backdrop);
    }
    EXPECT_TRUE(layer->events.empty());
    tap(kRuleButton.x, kRuleButton.y);
    EXPECT_EQ(layer->events, (Events{"onRuleEnd"}));
    EXPECT_EQ(rule->getParent(), nullptr);
    // The rule is already off the layer, so this fourth tap must bring neither a second event nor
    // a fourth sound.
    tap(kRuleButton.x, kRuleButton.y);
    step(2);
    EXPECT_EQ(layer->events, (Events{"onRuleEnd"}));
    EXPECT_EQ(soundCount("se_btn_positive"), 3);
}

TEST_F(PagesTest, RuleWithoutRowsEndsOnTheNextFrame) {
    writeRule(5, json::array({page(0, 0, "elsewhere")}));
    // The table holds rule 5 only, so asking for 6 finds no rows. An owner is passed here, so it
    // hears the end and the layer hears nothing.
    auto* rule = NodeCommonRule::createWithParent(layer, owner, {{"RULE_ID", 6}});
    engine::RefPtr<NodeCommonRule> keep(rule);
    layer->addChild(rule);
    EXPECT_TRUE(owner->events.empty());  // the owner has just added it
    EXPECT_EQ(rule->backdrop, nullptr);
    step(1);
    EXPECT_EQ(owner->events, (Events{"onRuleEnd"}));
    EXPECT_TRUE(layer->events.empty());
    EXPECT_EQ(rule->getParent(), nullptr);
}

TEST_F(PagesTest, BackgroundAndBackdropByBgFile) {
    writeDownloaded("image/bg/bg_room.png", 1136, 640);
    struct Case {
        const char* name;
        json bg;
        int alpha;
        bool background;
    } cases[] = {
        {"text 1", "1", 0, false},         {"number 1", 1, 0, false},
        {"empty", "", 102, false},         {"number 0", 0, 102, false},
        {"text 0", "0", 102, false},       {"a picture", "bg_room.png", 102, true},
    };
    // A button under the page, which no touch may reach.
    writePackaged("image/test/under.png", 200, 200);
    // The callback holds its own share of the counter, so the number stays valid for as long as
    // the menu item may call it.
    auto taps = std::make_shared<int>(0);
    engine::Menu* under = engine::Menu::create(
        engine::MenuItemImage::create("image/test/under.png", "image/test/under.png", [taps](engine::Ref*) { ++*taps; }),
        nullptr);
    // This is the centre of the 1136 x 640 screen. The page's order of 999999999 puts it above
    // this menu, which has order 1.
    under->setPosition(568, 320);
    layer->addChild(under, 1);
    // Backgrounds come from the downloaded resources (the fixture's tutorial has ended).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeTutorialSettings(json::array({page(8, 1, "text", "", c.bg)}));
        NodeCommonTutorial* widget = tutorialAt(8, 1);
        ASSERT_NE(widget->backdrop, nullptr);
        EXPECT_EQ(widget->backdrop->getOpacity(), c.alpha);
        EXPECT_EQ(widget->backdrop->getColor(), engine::Color3B(30, 30, 30));
        EXPECT_EQ(widget->backdrop->getName(), "BaseNode");
        const std::vector<std::string> shown = pictures(widget);
        bool hasBackground = false;
        // Searches inside the name instead of comparing it whole, so a directory in front of the
        // resource path does not matter.
        for (const auto& p : shown) hasBackground |= p.find("image/bg/bg_room.png") != std::string::npos;
        EXPECT_EQ(hasBackground, c.background);
        // Runs for the cases with opacity 0 too: a backdrop that cannot be seen must still swallow
        // the touch.
        tap(568, 320);
        EXPECT_EQ(*taps, 0);
        widget->removeFromParent();
    }
}

TEST_F(PagesTest, PictureOnlyForAFileName) {
    writePackaged("image/tutorial/pic.png", 300, 200);
    struct Case {
        json image;
        bool shown;
    } cases[] = {{"", false}, {0, false}, {"0", false}, {"pic.png", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image.dump());
        writeTutorialSettings(json::array({page(1, 1, "text", c.image)}));
        NodeCommonTutorial* widget = tutorialAt(1, 1);
        std::vector<std::string> expected{"image/tutorial/frame_txt_tutorial.png"};
        // Both names go in front of the text frame in the order given, so the expected list is
        // picture back, picture, frame.
        if (c.shown) expected.insert(expected.begin(), {"image/tutorial/popup_imgback.png", "image/tutorial/pic.png"});
        EXPECT_EQ(pictures(widget), expected);
        widget->removeFromParent();
    }
}

TEST_F(PagesTest, DoubleDollarBreaksLines) {
    struct Case {
        const char* message;
        const char* shown;
        int lines;
    } cases[] = {{"one$$two", "one\ntwo", 2}, {"one$$two$$", "one\ntwo\n", 3}, {"100%", "100%", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        writeRule(5, json::array({page(0, 0, c.message)}));
        // The same table is rewritten for every case, so the cache is emptied to make the rule
        // read the new rows.
        DataMaster::getInstance()->clearCache();
        auto* rule = NodeCommonRule::createWithParent(layer, {{"RULE_ID", 5}});
        layer->addChild(rule);
        EXPECT_EQ(text(rule)->getString(), c.shown);
        // A closing $$ counts as a break too: "one$$two$$" gives two texts and an empty third
        // line.
        EXPECT_EQ(text(rule)->getStringNumLines(), c.lines);
        EXPECT_EQ(text(rule)->getLineHeight(), 30.0f);
        rule->removeFromParent();
    }
}

TEST_F(PagesTest, GachaAgainButtonOnlyAtStepEightSubStepThree) {
    writeTutorialSettings(json::array({page(8, 3, "again?"), page(8, 2, "next"), page(3, 3, "other")}));
    struct Case {
        int step, sub, menus;
    } cases[] = {{8, 3, 2}, {8, 2, 1}, {3, 3, 1}};
    // The row 8/2 shares the step and 3/3 the sub-step with 8/3, so neither number alone may bring
    // the second button.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + "/" + std::to_string(c.sub));
        NodeCommonTutorial* widget = tutorialAt(c.step, c.sub);
        EXPECT_EQ(menus(widget), c.menus);
        widget->removeFromParent();
    }
    tutorialAt(8, 3);
    tap(kAgainButton.x, kAgainButton.y);
    tap(kTutorialButton.x, kTutorialButton.y);
    // The page stays after the first button, so the second one can still be pressed on the same
    // widget.
    EXPECT_EQ(layer->events, (Events{"onTutorialResetM", "onTutorialNext"}));
}

TEST_F(PagesTest, TutorialReportsToItsOwnerAndStays) {
    writeTutorialSettings(json::array({page(1, 2, "hello")}));
    NodeCommonTutorial* panelForm = tutorialAt(1, 2, owner);
    EXPECT_EQ(text(panelForm)->getString(), "hello");
    tap(kTutorialButton.x, kTutorialButton.y);
    // Pressing again shows that the tutorial, unlike the rule, neither removes itself nor stops
    // listening after its first report.
    tap(kTutorialButton.x, kTutorialButton.y);
    EXPECT_EQ(owner->events, (Events{"onTutorialNext", "onTutorialNext"}));
    EXPECT_TRUE(layer->events.empty());
    EXPECT_EQ(panelForm->getParent(), layer);
    EXPECT_EQ(soundCount("se_btn_positive"), 2);
    panelForm->removeFromParent();

    tutorialAt(1, 2);
    tap(kTutorialButton.x, kTutorialButton.y);
    EXPECT_EQ(layer->events, (Events{"onTutorialNext"}));
    // Still the two events from the first widget: the second was created without a node and
    // reports to the layer alone.
    EXPECT_EQ(owner->events.size(), 2u);
}

TEST_F(PagesTest, StepWithoutARowBuildsNothing) {
    writeTutorialSettings(json::array({page(1, 1, "first")}));
    NodeCommonTutorial* widget = tutorialAt(1, 2);
    EXPECT_EQ(widget->backdrop, nullptr);
    EXPECT_EQ(widget->getChildrenCount(), 0);
}

TEST_F(PagesTest, TutorialSettingsRowOfTheStepReadAnewEachTime) {
    DataMaster* master = DataMaster::getInstance();
    // The row sought is stored as 1.0 and 2.0, ahead of another for 1/2. Getting "one-two" shows
    // that decimals match whole numbers and that the first match wins.
    writeTutorialSettings(json::array({page(2, 1, "two-one"), page(1.0, 2.0, "one-two"), page(1, 2, "later")}));
    EXPECT_EQ(records::textOf(master->getTutorialSettings(1, 2), "MESSAGE"), "one-two");
    EXPECT_TRUE(master->getTutorialSettings(3, 1).empty());
    // No cache is cleared between the two lookups, so the new text can only come from reading the
    // file again.
    writeTutorialSettings(json::array({page(1, 2, "changed")}));
    EXPECT_EQ(records::textOf(master->getTutorialSettings(1, 2), "MESSAGE"), "changed");
    engine::FileUtils::getInstance()->removeFile(assetsDir() + "json/master_tutorial_settings.json");
    EXPECT_TRUE(master->getTutorialSettings(1, 2).empty());
}

}  // namespace
