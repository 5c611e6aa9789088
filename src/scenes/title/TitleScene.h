// TitleScene: the title screen (scene id 1). It shows the title picture and the version, waits
// for a tap (which shows the save-failure notice instead while the profile folder cannot keep the
// player's data), makes sure the public key is in place, asks a new player to accept the terms, offers
// data saving to a player who has finished the tutorial and then runs the server-information check,
// whose end starts the player-database run (PlayerDatabaseRun). It is also the scene on which an
// account is handed over to this device, and it can open the sending side of the hand-over.
//
// Bodies:
//   TitleScene.cpp          the screen, the start action, terms, data saving, the dispatcher
//   TitleMigration.cpp      the account hand-over: the panels and their events
//   TitleDeveloperTools.cpp the developer tools: chart-maker test mode, special-song resets,
//                           version steps (bound to no control of the title)
#pragma once

#include <string>
#include <vector>

#include "framework/Base.h"
#include "scenes/title/PlayerDatabaseRun.h"

namespace engine {
class Event;
class Label;
class Touch;
}  // namespace engine

class NodeCommonACList;
class NodeGameMigrationInput;
class NodeGameMigrationConfirm;
class NodeGameMigrationError;
class NodeGameMenuMigration;
class NodeGameMenuMigrationConfirm;
class NodeGameMenuMigrationComplete;
class NodeGameMenuMigrationFinish;

class TitleScene : public Base {
public:
    // The data-saving prompt's overlay.
    static constexpr int kDataSavingTag = 99999963;
    // Seconds after an upload during which the old device is blocked.
    static constexpr int kOldDeviceBlockSeconds = 86400;

    static engine::Scene* createScene();
    static TitleScene* create();

    ~TitleScene() override;
    bool init() override;
    void onEnter() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The start action; sender: the pressed picture, or null for a tap anywhere.
    void tapToStart(engine::Ref* sender);
    void gotoResourceMan(engine::Ref* sender);
    void tapToMigration(engine::Ref* sender);
    void setListener();
    void showAgreementConfirmPop();
    void showDataSavingPop();
    void goNext();

    // Every row of the table that the event matches runs, in table order.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // The hand-over panels (TitleMigration.cpp).
    void showMigrationPop();
    void showMigrationConfirmPop();
    void showMigrationErrorPop();
    void showMigrationFinishPop();

    // The database run over databaseSteps, then its scene change or the hand-over request; a
    // player database that could not be read shows the save-failure notice, whose button runs it
    // again (kRetryPlayerDatabase).
    void runPlayerDatabase();
    static constexpr const char* kRetryPlayerDatabase = "onRetryPlayerDatabase";

    // The developer tools (TitleDeveloperTools.cpp). gotoTitle opens the title afresh.
    void gotoTitle(engine::Ref* sender);
    // The maker folders ("onGetMakerListComplete" opens the list), and the chart sheets of the
    // stored "selectedMaker" ("onGetMakerExcelListComplete" opens them in makerChartList).
    void setupMakerUI();
    void setupExcelUI();
    // Confirmation pop-ups; their answer deletes the daily / weekly special-song rows.
    void resetDailySpecial(engine::Ref* sender);
    void resetWeeklySpecial(engine::Ref* sender);
    // The shown resource version one down / up, from the local one the first time.
    void adjustVersionLeft(engine::Ref* sender);
    void adjustVersionRight(engine::Ref* sender);

    engine::Label* versionLabel = nullptr;
    int dataSavingRequested = 0;
    NodeGameMigrationInput* migrationInputPanel = nullptr;
    NodeGameMigrationError* migrationErrorPanel = nullptr;
    NodeGameMigrationConfirm* migrationConfirmPanel = nullptr;
    NodeGameMenuMigration* menuMigrationPanel = nullptr;
    NodeGameMenuMigrationConfirm* menuMigrationConfirmPanel = nullptr;
    NodeGameMenuMigrationComplete* menuMigrationCompletePanel = nullptr;
    NodeGameMenuMigrationFinish* menuMigrationFinishPanel = nullptr;
    NodeCommonACList* makerSelectList = nullptr;
    engine::Label* makerLabel = nullptr;  // the maker chosen in makerSelectList
    engine::Node* makerChartList = nullptr;
    // The rows of the sheet read last for a check play (shown in the debug output only).
    RecordList makerSheetRows;
    // The schema steps the run calls (PlayerDatabaseRun::defaultSteps(); tests wrap them).
    std::vector<PlayerDatabaseRun::Step> databaseSteps = PlayerDatabaseRun::defaultSteps();

private:
    void setUpScreen();
    void checkHandOverState();
    void writePublicKey();
    void onDataSavingChoice(int choice);
    // The hand-over events (TitleMigration.cpp); each runs what its row says when it matches.
    void receivingSideEvent(const std::string& event);
    void sendingSideEvent(const std::string& event);
    void backToTopFromMigration();
    // The developer tools' events and steps (TitleDeveloperTools.cpp).
    void developerResetEvent(const std::string& event);
    void makerToolEvent(const std::string& event);
    void showMakerList();
    void playMakerSheet();
    void stepShownVersion(int delta);
    // Back from a check play: the stored maker's sheets again.
    void resumeMakerList();
    template <class Panel>
    void removePanel(Panel*& member);
};
