// TitleScene: the title screen (scene id 1). It shows the title picture and the version, waits
// for a tap, makes sure the public key is in place, asks a new player to accept the terms, offers
// data saving to a player who has finished the tutorial and then runs the server-information check,
// whose end starts the player-database run (PlayerDatabaseRun). It is also the scene on which an
// account is handed over to this device, and it can open the sending side of the hand-over.
//
// Bodies:
//   TitleScene.cpp          the screen, the start action, terms, data saving, the dispatcher
//   TitleMigration.cpp      the account hand-over: the panels and their events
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

    // The database run over databaseSteps, then its scene change or the hand-over request.
    void runPlayerDatabase();

    engine::Label* versionLabel = nullptr;
    int dataSavingRequested = 0;
    NodeGameMigrationInput* migrationInputPanel = nullptr;
    NodeGameMigrationError* migrationErrorPanel = nullptr;
    NodeGameMigrationConfirm* migrationConfirmPanel = nullptr;
    NodeGameMenuMigration* menuMigrationPanel = nullptr;
    NodeGameMenuMigrationConfirm* menuMigrationConfirmPanel = nullptr;
    NodeGameMenuMigrationComplete* menuMigrationCompletePanel = nullptr;
    NodeGameMenuMigrationFinish* menuMigrationFinishPanel = nullptr;
    engine::Node* makerSelectList = nullptr;
    engine::Node* makerChartList = nullptr;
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
    template <class Panel>
    void removePanel(Panel*& member);
    template <class Panel>
    void openSendingPanel(Panel*& member);
};
