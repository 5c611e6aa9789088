// The widget tests' fixture: the application frame over a new player (support/PlayerFrameFixture.h)
// with an owner panel that records what the widgets report, and helpers for pictures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/user/DataUser.h"
#include "framework/BaseNode.h"
#include "support/GameServer.h"
#include "support/PlayerFrameFixture.h"

namespace widgettest {

// A panel that records the events its widgets send.
class RecordingPanel : public BaseNode {
public:
    static RecordingPanel* create();
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    int count(const std::string& event) const;
    std::vector<std::string> events;
    std::vector<engine::Ref*> senders;
};

class WidgetTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pictures: downloaded ones under the writable "resource/" (what Manager's tutorial rule gives
    // once the tutorial has ended), packaged ones in the assets.
    void writeDownloaded(const std::string& name, int width, int height);
    void writePackaged(const std::string& name, int width, int height);
    // Icon, frame background and frame front of a master card at the given width.
    void writeCardIconPictures(int charaId, int width);

    // Sounds played so far, by file ("sound/se/se_btn_positive.mp3").
    int soundCount(const std::string& effect) const;
    // Runs until the overlay of the tag is gone (closing pop-ups shrink for 0.1 s).
    void closeCharaDetail();

    RecordingPanel* owner = nullptr;
};

// The widget fixture with every host of the build (API, resources, web base) on a loopback game
// server, and the server client at its start state.
class ServerWidgetTest : public WidgetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames until nothing is in flight any more.
    void settle();

    testsupport::GameServer server;
};

}  // namespace widgettest
