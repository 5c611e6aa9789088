/*
 * Runs the application frame over a new player's database and lets a test look at the node tree
 * and press what is there. SetUp creates the player, loads the status into DataUser and starts a
 * recording scene, kept in layer. The tap helpers run ten steps, search the tree depth first for a
 * menu item and tap its centre; the label and sprite readers use the same kind of walk. Changes to
 * the player go through DataUser, so the database and its members can both follow.
 */
#include "support/PlayerFrameFixture.h"

#include <algorithm>
#include <functional>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "platform/audio/AudioEngine.h"
#include "support/PlayerDbFixture.h"
#include "support/TinyPng.h"

namespace testsupport {

namespace {

// Visits the node itself, then its children in order; a null node gives nothing. T can't be
// deduced and must be named by the caller, and classes derived from it match too. f runs while the
// child lists are being walked, so it must not add or remove nodes.
template <class T, class F>
void eachUnder(engine::Node* node, F&& f) {
    if (!node) return;
    if (auto* t = dynamic_cast<T*>(node)) f(t);
    for (engine::Node* child : node->getChildren()) eachUnder<T>(child, f);
}

}  // namespace

std::vector<engine::Label*> labelsUnder(engine::Node* node) {
    std::vector<engine::Label*> out;
    eachUnder<engine::Label>(node, [&](engine::Label* label) { out.push_back(label); });
    return out;
}

std::vector<std::string> labelTexts(const engine::Node* node) {
    std::vector<std::string> out;
    // The cast is only there because labelsUnder hands out nodes that can be changed; this
    // function just reads their texts.
    for (engine::Label* label : labelsUnder(const_cast<engine::Node*>(node))) out.push_back(label->getString());
    return out;
}

std::string shownLetters(engine::Label* label) {
    std::string out;
    const auto& chars = label->getTextLayout().chars;
    for (size_t i = 0; i < chars.size(); ++i) {
        engine::Sprite* letter = label->getLetter(static_cast<int>(i));
        // Layout characters and letter sprites share one index. A character with no sprite or a
        // hidden one is left out: "ABC" with B hidden gives "AC".
        if (letter && letter->isVisible()) out += engine::text::encodeUtf8(chars[i].code);
    }
    return out;
}

std::string shownLettersIn(engine::Node* node, const std::string& colour) {
    for (engine::Label* label : labelsUnder(node))
        if (label->getTextColor() == Manager::hexToColor(colour, 255)) return shownLetters(label);
    return "<none>";
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<engine::Node*> spritesOf(engine::Node* node, const std::string& picture) {
    std::vector<engine::Node*> out;
    eachUnder<engine::Sprite>(node, [&](engine::Sprite* sprite) {
        if (sprite->getResourceName() == picture) out.push_back(sprite);
    });
    return out;
}

void PlayerFrameTest::SetUp() {
    FrameTest::SetUp();
    content = std::make_unique<ContentFixture>(ContentFixture::Dirs::Current);
    ASSERT_TRUE(writeNewPlayerMasterTables(*content));
    ASSERT_TRUE(du()->sqliteCreateNewPlayerTables(static_cast<int>(engine::Clock::now())));
    du()->setUserStatus();
    du()->setUserRankData();
    // Set after both loads, so that the loads can't overwrite them, and before the scene starts,
    // so that its first frames already find the tutorial ended.
    du()->isTutorialEnd = true;
    du()->tutorialStep = -1;
    layer = runRecordingScene();
}

void PlayerFrameTest::TearDown() {
    // The pointer does not own the layer, so it is dropped before the base fixture takes the frame
    // down.
    layer = nullptr;
    // The hook is static and would otherwise go on judging the statements of later tests.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    FrameTest::TearDown();
    content.reset();
    DataMaster::getInstance()->clearCache();
}

void PlayerFrameTest::setUserInfo(const Record& values) {
    // Starts from the whole stored row, so columns that are not in values keep what they had.
    Record info = du()->userInfo_get();
    for (const auto& [key, value] : values) info[key] = value;
    ASSERT_TRUE(du()->userInfo_update(info));
    du()->setUserStatus();
}

void PlayerFrameTest::giveSubItem(int id, int count) {
    du()->userItem_update({{"ITEM_ID", id}, {"ITEM_NUM", count}, {"UPDATE_DATE", 0}});
}

void PlayerFrameTest::writeButton(const std::string& name, int width, int height) {
    ASSERT_TRUE(writeTinyPng(assetsDir() + name, width, height));
}

bool PlayerFrameTest::tapPicture(const std::string& picture) { return tapPicture(picture, layer); }

engine::MenuItemSprite* PlayerFrameTest::itemDrawnWith(const std::string& picture, engine::Node* root) {
    engine::MenuItemSprite* found = nullptr;
    eachUnder<engine::MenuItemSprite>(root, [&](engine::MenuItemSprite* item) {
        auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        // The walk can't stop early, so !found keeps the first match. Only the item's own flag is
        // tested: an item inside a hidden parent is still found here, whereas tapShown passes over
        // it.
        if (!found && item->isVisible() && normal && normal->getResourceName() == picture) found = item;
    });
    return found;
}

bool PlayerFrameTest::tapPicture(const std::string& picture, engine::Node* root) {
    step(10);  // the pop-in has run
    engine::MenuItemSprite* found = itemDrawnWith(picture, root);
    if (!found) return false;
    const engine::Size size = found->getContentSize();
    // The centre is taken in the item's own space, (40, 30) for an 80 by 60 button, then
    // converted, because tap() works in screen-wide coordinates.
    const engine::Vec2 centre = found->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    tap(centre.x, centre.y);
    return true;
}

namespace {

bool shownOnScreen(const engine::Node* node) {
    // A hidden parent hides its children without changing their own flags, so the whole chain up
    // to the root has to be asked.
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

engine::MenuItem* findShownItem(engine::Node* node, const std::function<bool(engine::MenuItem*)>& match) {
    if (!node) return nullptr;
    // match is called only for items that show, and the first one it accepts ends the search.
    if (auto* item = dynamic_cast<engine::MenuItem*>(node); item && shownOnScreen(item) && match(item)) return item;
    for (engine::Node* child : node->getChildren())
        if (engine::MenuItem* found = findShownItem(child, match)) return found;
    return nullptr;
}

bool tapItem(engine::MenuItem* item) {
    // Takes a null item, so that callers can pass a search result straight in.
    if (!item) return false;
    const engine::Size size = item->getContentSize();
    const engine::Vec2 centre = item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    tap(centre.x, centre.y);
    return true;
}

}  // namespace

bool PlayerFrameTest::tapShown(const std::string& picture) {
    step(10);
    return tapItem(findShownItem(engine::Director::getInstance()->getRunningScene(), [&](engine::MenuItem* item) {
        auto* sprite = dynamic_cast<engine::MenuItemSprite*>(item);
        // Items of another class, or whose normal image is not a sprite, never match.
        auto* normal = sprite ? dynamic_cast<engine::Sprite*>(sprite->getNormalImage()) : nullptr;
        return normal && normal->getResourceName() == picture;
    }));
}

bool PlayerFrameTest::tapLabelled(const std::string& text) {
    step(10);
    return tapItem(findShownItem(engine::Director::getInstance()->getRunningScene(), [&](engine::MenuItem* item) {
        auto* labelled = dynamic_cast<engine::MenuItemLabel*>(item);
        auto* label = labelled ? dynamic_cast<engine::Label*>(labelled->getLabel()) : nullptr;
        return label && label->getString() == text;
    }));
}

std::string PlayerFrameTest::withStatusWriteFailing(const std::function<void()>& action) {
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.rfind("UPDATE userInfo SET ID", 0) != 0; });
    // GoogleTest allows one stderr capture at a time, so the action must not start its own; nor
    // may it set the statement hook, which is replaced here.
    testing::internal::CaptureStderr();
    action();
    userdb::UserDb::setStatementHookForTesting(nullptr);
    return testing::internal::GetCapturedStderr();
}

RecordList PlayerFrameTest::candyLog() {
    return userdb::UserDb::readRows(
        "SELECT EVENT, EVENT_ID, CANDY, CHANGE_CANDY, CANDY_F, CHANGE_CANDY_F FROM userCandyLog");
}

}  // namespace testsupport
