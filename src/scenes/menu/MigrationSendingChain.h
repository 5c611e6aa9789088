// The sending side of the hand-over as its two hosts (the other menu and the title) chain it:
// the host keeps one member per page, and this walks them through the steps that both take alike
// (issue -> notes and upload -> code -> closing page -> title screen, and the data guarantee's
// start and "no"). A page opens on the host at (0, 0), z 1, unless it is open; a removed page's
// member is cleared.
#pragma once

#include <string>

class Base;
class NodeGameMenuMigration;
class NodeGameMenuMigrationConfirm;
class NodeGameMenuMigrationComplete;
class NodeGameMenuMigrationFinish;

class MigrationSendingChain {
public:
    MigrationSendingChain(Base* host, NodeGameMenuMigration*& menu, NodeGameMenuMigrationConfirm*& confirm,
                          NodeGameMenuMigrationComplete*& complete, NodeGameMenuMigrationFinish*& finish)
        : host_(host), menu_(menu), confirm_(confirm), complete_(complete), finish_(finish) {}

    // Takes the chain's step for the event; false for an event that is not one of them
    // ("backToTopFromMigration", "onPostUserDataNgSend" and "onPostDataBackupComplete" are the
    // host's own).
    bool handle(const std::string& event);
    // Removes every page that is open.
    void removeAll();
    // The hand-over menu built anew (it shows the state after the data guarantee started).
    void rebuildMenu();
    void openMenu();

private:
    Base* host_;
    NodeGameMenuMigration*& menu_;
    NodeGameMenuMigrationConfirm*& confirm_;
    NodeGameMenuMigrationComplete*& complete_;
    NodeGameMenuMigrationFinish*& finish_;
};
