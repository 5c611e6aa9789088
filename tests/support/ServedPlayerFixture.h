// A screen over a real player against a real loopback game server: the player frame fixture
// (encrypted database, generated master tables, tutorial ended) with every host of the build
// pointed at a GameServer that answers the server information as a current server, the one-time
// download address with the file's place under "/files/", and helpers that act as the open
// data-driven pop-up's buttons would.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "framework/Base.h"
#include "support/GameServer.h"
#include "support/PlayerFrameFixture.h"

namespace testsupport {

inline constexpr const char* kServedInfoPage = "/info/info_android.php";
inline constexpr const char* kServedOneTimeUrl = "/api/v1/resource/dl";

class ServedPlayerTest : public PlayerFrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The layer entered as the running scene (one frame).
    template <class T>
    T* enter(T* scene) {
        runLayer(scene);
        return scene;
    }
    // The information page of a current server: the resource version and the switch that asks
    // before a download.
    void answerServerInfo(int resourceVersion = 0, bool confirmDownloads = false);
    // A song pack "music/<name>/1/1.zip" that the download address leads to (its one member
    // "music/<name>.acb").
    void serveSongPack(const std::string& name);
    // Runs frames until nothing is in flight and the main-thread queue is empty, then two more.
    void settle();
    // Runs frames until the server has `count` requests to the path, then settles.
    bool waitRequests(const std::string& path, size_t count = 1);
    // The requests to the API path under "/api/v1".
    size_t apiRequests(const std::string& path) const;

    // The running scene's main layer's name.
    static std::string runningName();
    // The open data-driven pop-up: its type (-1 when none is open), a text of its description.
    static int popupType(Base* scene);
    static std::string popupText(Base* scene, const std::string& key);
    // Whether the save-failure notice is open on the scene and drawn over its child of that tag
    // (a panel the same step opened).
    static ::testing::AssertionResult saveNoticeOver(Base* scene, int tag);
    // A button of the open pop-up: closes it and sends its selector's event to the scene.
    static void pressPopup(Base* scene, const std::string& selectorKey);
    // The "onTrackEvent" reports in order: the action, each with its other arguments checked
    // ("tutorial", an empty text, three zeros); a report that differs reads "<bad>".
    static std::vector<std::string> trackedActions();

    GameServer server;
};

}  // namespace testsupport
