// The title against a real loopback game server: the frame fixture, every host pointed at the
// server, the test key pair with a new player's master tables, the server information page
// answered as a current server, and helpers that act as the title's pop-ups and panels would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "scenes/title/TitleScene.h"
#include "support/ContentFixture.h"
#include "support/FrameFixture.h"
#include "support/GameServer.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

namespace titletest {

inline constexpr const char* kInfoPage = "/info/info_android.php";

// The first node with the tag under the node (itself included), depth first.
engine::Node* findTagged(engine::Node* node, int tag);
// Whether a sprite under the node shows the picture (by a part of its file name).
bool shows(engine::Node* node, const std::string& picture);
// The first menu item under the node whose picture has the name.
engine::MenuItem* buttonWith(engine::Node* node, const std::string& picture);

class TitleTest : public testsupport::FrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new title as the running scene (entered, one frame).
    TitleScene* enterTitle();
    // What a button of the open data-driven pop-up does: closes it and sends its selector's event.
    void pressPopup(TitleScene* title, const std::string& selectorKey);
    // The selector or other value of the open pop-up ("" when none is open).
    static std::string popupText(TitleScene* title, const std::string& key);
    static int popupType(TitleScene* title);

    // The player has finished the tutorial (stored and in the working state).
    void finishTutorial();
    // Every schema-step flag of a done database and a new player's database.
    void markDatabaseDone();
    // The information page of a current server with the resource version.
    void answerServerInfo(int resourceVersion = 0);
    // Runs frames until the server has `count` requests to the path, then until nothing is in flight.
    bool waitRequests(const std::string& path, size_t count = 1);
    void settle();
    // The running scene's main layer's name.
    static std::string runningName();
    // The sound-effect and voice paths played so far.
    static std::vector<std::string> effects();
    static std::vector<std::string> voices();

    testsupport::GameServer server;
    std::unique_ptr<testsupport::ContentFixture> content;
};

}  // namespace titletest
