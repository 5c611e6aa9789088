/*
 * Runs the player frame against a scripted local server. SetUp points the application's hosts at
 * it and scripts the replies for server info and download addresses; a test adds song packs and
 * drives the scenes. Since replies come back through background work, waitRequests and settle run
 * frames until that work is done, and only then are scenes and pop-ups worth reading.
 */
#include "support/ServedPlayerFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "net/DataServer.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "support/ServerInfo.h"
#include "support/ZipBuilder.h"

namespace testsupport {

void ServedPlayerTest::SetUp() {
    PlayerFrameTest::SetUp();
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    DataServer::getInstance()->resetForTesting();
    Manager::setTimeZone();
    answerServerInfo();
    // The download address names the file's place under "/files/".
    const std::string base = server.url("/files/");
    // base is captured by value because the handler runs long after SetUp has returned.
    server.onRequest(kServedOneTimeUrl, [base](const ReceivedRequest& request) {
        // With exceptions off, a body that is not JSON gives a discarded value, which is no
        // object, so zip stays empty. A zip of "music/a/1/1.zip" gives an address ending in
        // "/files/music/a/1/1.zip", the form serveSongPack serves.
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        std::string zip = body.is_object() ? body.value("zip", "") : "";
        return ScriptedReply::json(nlohmann::json{{"message", "OK"}, {"uri", base + zip}}.dump());
    });
}

void ServedPlayerTest::TearDown() {
    // Work still in flight has to end while the server and the host override are in place, or it
    // would run on into the steps below.
    settle();
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    PlayerFrameTest::TearDown();
}

void ServedPlayerTest::answerServerInfo(int resourceVersion, bool confirmDownloads) {
    server.replyJson(kServedInfoPage, serverInfoReply(resourceVersion, confirmDownloads));
}

void ServedPlayerTest::serveSongPack(const std::string& name) {
    server.serveFile("/files/music/" + name + "/1/1.zip",
                     makeZip({{"music/", ""}, {"music/" + name + ".acb", "ACB"}}));
}

void ServedPlayerTest::settle() {
    // Both counts must be zero at once: finished work can queue a main-thread call, and such a
    // call can start new work. The two steps after it let the scene act on the results.
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    step(2);
}

bool ServedPlayerTest::waitRequests(const std::string& path, size_t count) {
    // Settles even when the wait gave up, so a false answer also leaves no work running.
    bool ok = runUntil([&] { return server.requestCount(path) >= count; });
    settle();
    return ok;
}

// path brings its own leading slash: "/user" counts "/api/v1/user".
size_t ServedPlayerTest::apiRequests(const std::string& path) const { return server.requestCount("/api/v1" + path); }

std::string ServedPlayerTest::runningName() {
    Base* main = SceneRegistry::runningMainLayer();
    return main ? main->getName() : "";
}

int ServedPlayerTest::popupType(Base* scene) {
    // -1 stands both for no open pop-up and for one without a type.
    if (!scene->isPopupOpen) return -1;
    auto it = scene->popupDescription.find("type");
    return it == scene->popupDescription.end() ? -1 : it->second.asInt();
}

std::string ServedPlayerTest::popupText(Base* scene, const std::string& key) {
    if (!scene->isPopupOpen) return "";
    auto it = scene->popupDescription.find(key);
    return it == scene->popupDescription.end() ? "" : it->second.asString();
}

::testing::AssertionResult ServedPlayerTest::saveNoticeOver(Base* scene, int tag) {
    if (popupText(scene, "title") != "保存エラー")
        return ::testing::AssertionFailure() << "no save-failure notice open: \"" << popupText(scene, "title") << "\"";
    const engine::Node* notice = scene->getChildByTag(OverlayTag::kPopup);
    const engine::Node* under = scene->getChildByTag(tag);
    if (!notice || !under) return ::testing::AssertionFailure() << "no child of tag " << tag;
    const auto& children = scene->getChildren();
    const auto at = [&](const engine::Node* node) { return std::find(children.begin(), children.end(), node); };
    // A higher z order is drawn later, and so on top; at equal z order the later child wins. With
    // both at 10, a notice at index 4 covers a child at index 2.
    const bool over = notice->getLocalZOrder() > under->getLocalZOrder() ||
                      (notice->getLocalZOrder() == under->getLocalZOrder() && at(notice) > at(under));
    if (!over) return ::testing::AssertionFailure() << "the notice is drawn under the child of tag " << tag;
    return ::testing::AssertionSuccess();
}

void ServedPlayerTest::pressPopup(Base* scene, const std::string& selectorKey) {
    ASSERT_TRUE(scene->isPopupOpen) << selectorKey;
    // Read before closePopup(), since popupText gives an empty string once the pop-up is no longer
    // open.
    const std::string event = popupText(scene, selectorKey);
    scene->closePopup();
    scene->eventFromView(event, nullptr);
}

std::vector<std::string> ServedPlayerTest::trackedActions() {
    std::vector<std::string> out;
    for (const auto& call : engine::ActivityBridge::calls()) {
        if (call.method != "nativeLaunch" || call.args.empty() || call.args[0].asString() != "onTrackEvent") continue;
        const auto& a = call.args;
        // The size is tested first, so the indexes after it exist. A call of another shape becomes
        // "<bad>" and keeps its place, so a comparison with the expected list fails where it
        // happened.
        const bool shaped = a.size() == 7 && a[1].asString() == "tutorial" && a[3].asString().empty() &&
                            a[4].asInt() == 0 && a[5].asInt() == 0 && a[6].asInt() == 0;
        out.push_back(shaped ? a[2].asString() : "<bad>");
    }
    return out;
}

}  // namespace testsupport
