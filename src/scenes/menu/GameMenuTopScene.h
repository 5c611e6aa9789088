// GameMenuTopScene: the other menu (scene ids 230, 234, 236 and 237). It shows the menu home
// panel under the compact header, opens the page the player picks there (at most one at a time,
// guarded by menuBusy) and routes the events of its pages, of the shared pop-ups and of the
// game-server client: the sending side of the data hand-over chains its four pages here, and the
// weekly share runs from the share text to the share picture to the phone's post.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Scene;
}  // namespace engine

class NodeGameMenuTop;
class NodeGameMenuItemList;
class NodeGameMenuAlbum;
class NodeGameMenuSettings;
class NodeGameMenuSystemSettings;
class NodeGameMenuMigration;
class NodeGameMenuMigrationConfirm;
class NodeGameMenuMigrationComplete;
class NodeGameMenuMigrationFinish;

class GameMenuTopScene : public Base {
public:
    static constexpr int kGirlSearchTag = 99999960;

    static engine::Scene* createScene();
    static GameMenuTopScene* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    virtual void showGirlSearchPopup();
    virtual void closeGirlSearchPopup();

    void initValues() {}
    void setUpUi();
    void onMenu(engine::Ref* sender);

    NodeGameMenuTop* homePanel = nullptr;
    NodeGameMenuItemList* itemListPanel = nullptr;
    NodeGameMenuAlbum* albumPanel = nullptr;
    NodeGameMenuSettings* settingsPanel = nullptr;
    NodeGameMenuSystemSettings* systemSettingsPanel = nullptr;
    NodeGameMenuMigration* migrationPanel = nullptr;
    NodeGameMenuMigrationConfirm* migrationConfirmPanel = nullptr;
    NodeGameMenuMigrationComplete* migrationCompletePanel = nullptr;
    NodeGameMenuMigrationFinish* migrationFinishPanel = nullptr;

private:
    template <class Panel>
    void openPanel(Panel*& member);
    template <class Panel>
    void removePanel(Panel*& member);
    template <class Panel>
    void forward(Panel* panel, const std::string& event);
    // The header back and the menu free again.
    void backToMenu();
    // The stored share text (its "[$]" as line breaks) and the share picture to the phone's post.
    void share();
    bool migrationEvent(const std::string& event);
};
