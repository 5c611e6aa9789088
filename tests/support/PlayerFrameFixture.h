// The application frame over a real player: the frame test fixture with a new player's encrypted
// database built from generated master tables (tutorial ended), a running recording scene, and
// helpers that read what the pop-ups of the scene's main layer show and that tap their buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "data/user/DataUser.h"
#include "support/ContentFixture.h"
#include "support/FrameFixture.h"

namespace engine {
class Label;
class MenuItemSprite;
class Node;
}  // namespace engine

namespace testsupport {

// Every label text under a node, depth first.
std::vector<std::string> labelTexts(const engine::Node* node);
// Every label under a node, depth first.
std::vector<engine::Label*> labelsUnder(engine::Node* node);
// The letters of a label that show (their letter sprites visible), in order.
std::string shownLetters(engine::Label* label);
// The letters that show of the first label under the node drawn in the colour ("ff338d"), or
// "<none>" when there is no such label: the highlight of a two-colour body.
std::string shownLettersIn(engine::Node* node, const std::string& colour);
bool contains(const std::vector<std::string>& texts, const std::string& text);
// The node's sprites (itself included) drawn from the picture, depth first.
std::vector<engine::Node*> spritesOf(engine::Node* node, const std::string& picture);

class PlayerFrameTest : public FrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    DataUser* du() { return DataUser::getInstance(); }

    // Columns of the player's status row replaced, then the status members read again.
    void setUserInfo(const Record& values);
    // The held count of a sub item (a row of userItem).
    void giveSubItem(int id, int count);
    // A picture of that size in the packaged assets and in the downloaded resources.
    void writeButton(const std::string& name, int width = 80, int height = 60);
    // The first visible item under root whose normal picture is the file, or null.
    static engine::MenuItemSprite* itemDrawnWith(const std::string& picture, engine::Node* root);
    // Runs the pop-in and taps the centre of the first item drawn from the picture (false when
    // there is none on the screen).
    bool tapPicture(const std::string& picture);
    // The same among the nodes under root (a screen that replaced the recording scene).
    bool tapPicture(const std::string& picture, engine::Node* root);
    // Taps the centre of the first menu item of the running scene that shows (itself and every
    // ancestor visible) drawn from the picture, or labelled with the text; false when there is
    // none. The pop-in runs first.
    bool tapShown(const std::string& picture);
    bool tapLabelled(const std::string& text);
    // Runs the action while every write of the player's status row fails; answers what went to
    // the engine log meanwhile.
    static std::string withStatusWriteFailing(const std::function<void()>& action);
    // Rows of the currency log.
    static RecordList candyLog();

    std::unique_ptr<ContentFixture> content;
    RecordingBase* layer = nullptr;
};

}  // namespace testsupport
