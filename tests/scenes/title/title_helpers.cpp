/*
 * Supplies the fixture and the tree searches with which the title tests drive the screen and read
 * it back. Set-up writes the content tables, points the hosts at the loopback server and scripts
 * the information page, so a test can enter a title straight away. Pop-ups are answered by passing
 * their stored event name to the title, without going through their buttons. Waiting for a request
 * also settles background work, so the effects of the reply can be checked on return.
 */
#include <nlohmann/json.hpp>

#include "TitleFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "support/PlayerDbFixture.h"
#include "support/ServerInfo.h"

namespace titletest {

// Depth first, the node itself before its children. Null is accepted, so a failed getChildByTag
// can be passed straight in.
engine::Node* findTagged(engine::Node* node, int tag) {
    if (!node) return nullptr;
    if (node->getTag() == tag) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findTagged(child, tag)) return found;
    return nullptr;
}

// Only sprites count, and the picture is matched as a part of the dump text, so a bare file name
// finds a full path.
bool shows(engine::Node* node, const std::string& picture) {
    if (!node) return false;
    if (dynamic_cast<engine::Sprite*>(node) && node->getDumpText().find(picture) != std::string::npos) return true;
    for (engine::Node* child : node->getChildren())
        if (shows(child, picture)) return true;
    return false;
}

// Tests an item before its children, so the outermost menu item that contains the picture is
// returned.
engine::MenuItem* buttonWith(engine::Node* node, const std::string& picture) {
    if (!node) return nullptr;
    if (auto* item = dynamic_cast<engine::MenuItem*>(node))
        if (shows(item, picture)) return item;
    for (engine::Node* child : node->getChildren())
        if (engine::MenuItem* found = buttonWith(child, picture)) return found;
    return nullptr;
}

void TitleTest::SetUp() {
    FrameTest::SetUp();
    content = std::make_unique<testsupport::ContentFixture>(testsupport::ContentFixture::Dirs::Current);
    // A failed assertion during set-up keeps the test body from running on incomplete tables.
    ASSERT_TRUE(testsupport::writeNewPlayerMasterTables(*content));
    ASSERT_TRUE(content->writeTable("master_sub_item.json", {{{"ID", 1001}, {"NAME", "チケット"}, {"MAX", 99}}}));
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    DataServer::getInstance()->resetForTesting();
    Manager::setTimeZone();
    answerServerInfo();
}

void TitleTest::TearDown() {
    // Work still in flight may use the hosts and the content, so it has to end before either is
    // taken away.
    settle();
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    content.reset();
    FrameTest::TearDown();
}

TitleScene* TitleTest::enterTitle() {
    TitleScene* title = TitleScene::create();
    runLayer(title);
    return title;
}

void TitleTest::pressPopup(TitleScene* title, const std::string& selectorKey) {
    // Read before closing, since popupText gives an empty string once the pop-up is shut.
    std::string event = popupText(title, selectorKey);
    ASSERT_TRUE(title->isPopupOpen) << selectorKey;
    title->closePopup();
    title->eventFromView(event, nullptr);
}

std::string TitleTest::popupText(TitleScene* title, const std::string& key) {
    if (!title->isPopupOpen) return "";
    auto it = title->popupDescription.find(key);
    return it == title->popupDescription.end() ? "" : it->second.asString();
}

int TitleTest::popupType(TitleScene* title) {
    // -1 stands for no pop-up or no type, because 0 is a type in real use.
    if (!title->isPopupOpen) return -1;
    auto it = title->popupDescription.find("type");
    return it == title->popupDescription.end() ? -1 : it->second.asInt();
}

void TitleTest::finishTutorial() {
    AppData::setBool("isTutorialEnd", true);
    // The stored flag and the loaded user hold separate copies; both must agree.
    DataUser::getInstance()->isTutorialEnd = true;
}

void TitleTest::markDatabaseDone() {
    ASSERT_TRUE(DataUser::getInstance()->sqliteCreateNewPlayerTables(static_cast<int>(engine::Clock::now())));
    for (const auto& step : DataUser::schemaSteps()) AppData::setBool(PlayerDatabaseRun::stepFlag(step.number), true);
    for (const char* flag : {"isAdjustUserData901", "isAdjustUserData1001", "isAdjustUserData1002",
                             "isAdjustUserData1003"})
        AppData::setBool(flag, true);
}

void TitleTest::answerServerInfo(int resourceVersion) {
    server.replyJson(kInfoPage, testsupport::serverInfoReply(resourceVersion, false));
}

bool TitleTest::waitRequests(const std::string& path, size_t count) {
    // Counts run from the start of the test, so the second request is awaited with 2. False means
    // it did not come in time.
    bool ok = runUntil([&] { return server.requestCount(path) >= count; });
    settle();
    return ok;
}

void TitleTest::settle() {
    // Both must be zero: finished work can leave a callback queued. The two frames after it let a
    // scene change apply.
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    step(2);
}

std::string TitleTest::runningName() {
    Base* layer = SceneRegistry::runningMainLayer();
    return layer ? layer->getName() : "";
}

namespace {
// Order and repeats are kept, so back() is the latest sound and size() counts plays.
std::vector<std::string> under(const std::vector<std::string>& paths, const std::string& folder) {
    std::vector<std::string> out;
    for (const std::string& path : paths)
        if (path.find(folder) != std::string::npos) out.push_back(path);
    return out;
}
}  // namespace

std::vector<std::string> TitleTest::effects() { return under(playedPaths(), "sound/se/"); }
std::vector<std::string> TitleTest::voices() { return under(playedPaths(), "sound/system_voice/"); }

}  // namespace titletest
