// GameGachaTopScene: the gacha top (scene 50). One tab page per gacha open now (during the
// tutorial, the tutorial gacha), in "ORDER" order: the frame, the strip of tab buttons, the
// banner, the description, the draw buttons the gacha's row allows, the time-limited ticket
// buttons and the featured-card pager (NodeGameGachaIntroduction, tag 1000 on its page). The draw
// itself is the flow of GachaDrawScene; the ticket and select draws are GameGachaTopDraw.cpp.
//
// Pages: a transparent full-screen layer per tab, tag = tab index, only the shown one visible.
// Switching tabs changes the visibility, the pagers' sound (on only for the shown page; a page's
// pager is made the first time its tab is pressed, page 0's at set-up) and the strip position,
// whose horizontal offset is shared by every page (tabScrollX).
//
// Tab order: a stable sort by "ORDER" of the rows DataMaster::getGachaData gives (for the open
// gachas that is the last master row first); rows whose "ORDER" is below 1 follow the others.
//
// Events (eventFromView), in this order, every matching entry run: "onGachaCancel",
// "onGachaCancelFromNotEnough", "onShopFromNotEnough" (then "onShowPurchasePop"),
// "onClosePurchasePopup", "onGachaWithTicket", "onGacha7random", "onGacha7go", "onGacha7select",
// "onSetSearchGirl", "onGacha" (then "onPostPurchaseSummaryComplete"), "onShowPurchasePop",
// "onCloseInfo", "onShowGachaInfo", "onCloseGachaInfo", "onTutorialNext",
// "onPostPurchaseSummaryComplete" (the draw), "onPostPartyInfoComplete" (the log),
// "onPostGachaResultComplete", and the coop status outcomes. No control of the scene sends
// "onShowGachaInfo"; it opens the information page of the shown tab's gacha.
//
// Busy flag (Base::isBusy): set by a draw button (onGacha1 to onGacha11) and "onGacha7go"; cleared
// by "onGachaCancel", "onGachaCancelFromNotEnough", "onShopFromNotEnough",
// "onClosePurchasePopup", "onGachaWithTicket" with a ticket, "onGacha" and a draw that could not
// be stored. The daily and ticket buttons do not use it.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "platform/FileUtils.h"
#include "scenes/gacha/GachaDrawScene.h"

namespace engine {
class LayerColor;
class Node;
class Ref;
}  // namespace engine

class GameGachaTopScene : public GachaDrawScene {
public:
    static constexpr int kStripTag = 100;
    static constexpr int kPagerTag = 1000;
    static constexpr int kPagerHiddenTag = 2000;
    static constexpr int kInfoLayerTag = 99999990;
    static constexpr int kPickerLayerTag = 99999960;
    static constexpr int kPickerTag = 1;
    static constexpr int kGirlSearchMode = 10;
    static constexpr float kTabPitch = 247.0f;

    static engine::Scene* createScene();
    static GameGachaTopScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setUpGachaTabs();

    // ---- tab pages (GameGachaTopScene.cpp) ----
    void onTab(engine::Ref* sender);
    void onShowDetail(engine::Ref* sender);
    void onBack(engine::Ref* sender);
    void onShowInfo(engine::Ref* sender);
    void setIntroductionVisible(bool visible);
    // The pager of tab t on its page (sound on).
    void addIntroduction(int tab);

    // ---- draws (GameGachaTopDraw.cpp) ----
    void onGacha1(engine::Ref* sender);
    void onGacha2(engine::Ref* sender);
    void onGacha3(engine::Ref* sender);
    void onGacha4(engine::Ref* sender);
    void onGacha5(engine::Ref* sender);
    void onGacha6(engine::Ref* sender);
    void onGacha7(engine::Ref* sender);
    void onGacha8(engine::Ref* sender);
    void onGacha9(engine::Ref* sender);
    void onGacha10(engine::Ref* sender);
    void onGacha11(engine::Ref* sender);
    // The handler of a draw button of n draws (1 to 11).
    void onGachaN(int n, engine::Ref* sender);
    void gachaCheck(engine::Ref* sender);
    void gachaCheckFromIndex(int tab);
    void onDaily1(engine::Ref* sender);
    void onUrTicket(engine::Ref* sender);
    void onSrPlusTicket(engine::Ref* sender);
    void onSrTicket(engine::Ref* sender);
    void ticketPopup(int itemId);
    void onGacha7Confirm(engine::Ref* sender);
    void showGirlSearchPopup();
    void closeGirlSearchPopup();
    // The draw ("onPostPurchaseSummaryComplete").
    void makeDraw();

    // ---- members ----
    RecordList srTicketList;
    RecordList srPlusTicketList;
    RecordList urTicketList;
    int selectedTab = 0;
    std::vector<engine::LayerColor*> tabLayers;  // children of the scene
    float tabScrollX = 0.0f;

private:
    // The pictures the pages miss, kept as missing while the top runs: every page asks for the
    // same frames and buttons, and each page is built on its first press.
    std::unique_ptr<engine::FileUtils::MissesKept> missesKept_;
    // One tab page (setUpGachaTabs).
    void buildTabPage(int i);
    void addTabStrip(engine::Node* page, int i);
    void addDescription(engine::Node* page, const Record& row, int i);
    void addDrawButtons(engine::Node* page, const Record& row, int i);
    void addTicketButtons(engine::Node* page, int i);
    // The random-or-pick choice (pop-up type 41).
    void showSelectChoice();
    // "onSetSearchGirl": the picked idol's SR card of the select gacha.
    void onPickedGirl();
    // The ticket list of an item id (1 SR, 2 UR, 3 SR+).
    const RecordList& ticketList(int itemId) const;
    void onTicket(int itemId, int drawKind, engine::Ref* sender);
};
