/*
 * Builds the ground the widget tests stand on: a panel that logs the reports of widgets, pictures
 * written under the names widgets load, and a loopback server for those that talk to one. Each
 * set-up runs its base first and each tear-down runs its base last, since the panel hangs on the
 * base's layer and the server client is reset around it.
 */
#include "WidgetFixture.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "net/DataServer.h"
#include "platform/MainThread.h"
#include "support/TinyPng.h"

namespace widgettest {

RecordingPanel* RecordingPanel::create() {
    auto* panel = new RecordingPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    // The caller holds no reference of its own, so the panel must be added to a parent before the
    // pool is drained.
    panel->autorelease();
    return panel;
}

void RecordingPanel::eventFromView(const std::string& event, engine::Ref* sender) {
    events.push_back(event);
    // Both lists grow together, so one index gives a report and its sender. Senders are not
    // retained and may be gone when a test looks.
    senders.push_back(sender);
}

int RecordingPanel::count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
}

void WidgetTest::SetUp() {
    PlayerFrameTest::SetUp();
    owner = RecordingPanel::create();
    layer->addChild(owner);
}

void WidgetTest::TearDown() {
    // Only the pointer is dropped, as the layer owns the panel.
    owner = nullptr;
    PlayerFrameTest::TearDown();
}

void WidgetTest::writeDownloaded(const std::string& name, int width, int height) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/" + name, width, height));
}

void WidgetTest::writePackaged(const std::string& name, int width, int height) { writePicture(name, width, height); }

void WidgetTest::writeCardIconPictures(int charaId, int width) {
    Record master = DataMaster::getInstance()->getCharaData(charaId);
    int type = master["TYPE"].asInt(), rare = master["RARE"].asInt();
    writeDownloaded("image/chara/icon/icon_chara" + std::to_string(charaId) + "_1.png", width, width);
    // The frame's name comes from the master row: TYPE 2 and RARE 2 give "icon2_rare2_bg.png" and
    // "icon2_rare2_front.png".
    std::string frame = "image/chara/icon_frame/icon" + std::to_string(type) + "_rare" + std::to_string(rare);
    writePackaged(frame + "_bg.png", width, width);
    writePackaged(frame + "_front.png", width, width);
}

int WidgetTest::soundCount(const std::string& effect) const {
    int n = 0;
    for (const auto& path : playedPaths()) n += path == "sound/se/" + effect + ".mp3";
    return n;
}

void WidgetTest::closeCharaDetail() {
    layer->closeCharaDetailPopup();
    step(10);
}

void ServerWidgetTest::SetUp() {
    WidgetTest::SetUp();
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    DataServer::getInstance()->resetForTesting();
}

void ServerWidgetTest::TearDown() {
    // Requests must end while the layer they may answer to and the hosts they use still exist, so
    // this comes before everything else.
    settle();
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    WidgetTest::TearDown();
}

void ServerWidgetTest::settle() {
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
}

}  // namespace widgettest
