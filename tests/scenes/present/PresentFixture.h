// The present box tests' fixture: a served player (support/ServedPlayerFixture: the encrypted
// database, generated master tables, the loopback game server) whose server answers the support
// request with nothing to add, master tables for a time-limited item (ID 1, PERIOD 7 days) and a
// real present (ItemId 1), tiny icon and button pictures, and helpers that put rows in the box
// and open it.
#pragma once

#include <string>

#include "data/Record.h"
#include "support/ServedPlayerFixture.h"

class GamePresentListScene;
class NodeGamePresentList;

namespace presenttest {

inline constexpr const char* kSupportPath = "/api/v1/present/support/";

class PresentTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override;

    // One present row (STATUS 0 unless given, arrived now unless given); answers its ID.
    int addPresent(int type, const std::string& id, int num, int status = 0, long long arrived = -1,
                   const std::string& title = "gift", const std::string& event = "SUPPORT",
                   const std::string& eventId = "7");
    int addPresent(int type, int id, int num, int status = 0) { return addPresent(type, std::to_string(id), num, status); }
    // The real present master row of ItemId 1.
    void writeRealPresent(const Record& columns);
    // The 94-point icon of the type and id in the downloaded resources.
    void writeIcon(int type, int id);
    // A picture under the downloaded resources ("resource/" + name).
    void writeResource(const std::string& name);

    // Opens the box on the tab and page (scene 200), waits for the support reply and the slide-in.
    NodeGamePresentList* openBox(int mode = 0, int page = 0);
    // After a rebuild (Manager::gotoScene(200)): the new box once its support reply came.
    NodeGamePresentList* reopened();
    static GamePresentListScene* scene();
    static NodeGamePresentList* panel();

    // The row of that ID as stored.
    static Record present(int id);
    // The page label's text, "<none>" without one.
    static std::string pageLabel();
    // The page row buttons (named "onUse") shown in the list.
    static int receiveButtons();
};

}  // namespace presenttest
