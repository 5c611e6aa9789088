// GameGachaResultScene: the result of a draw (scene 52). The drawn rows of
// DataUser::gachaResultCards in a grid (getCardPos: rows centred on W / 2 + 20, slots 180 apart;
// up to six on one row at y 330, else six at y 436 and the rest at y 216), the bonus gift slot
// of a friend-point draw of more than nine, and one draw-again button (the first case of the
// table that applies) or an OK button. A card opens the card detail pop-up (type 25).
//
// Drawing again runs the flow of GachaDrawScene and ends in the draw animation (scene 51), which
// returns to a fresh result. Events, each matching entry run: "onGachaCancel" and
// "onGachaCancelFromNotEnough" (busy flag cleared), "onShopFromNotEnough" (cleared, then
// "onShowPurchasePop"), "onShowPurchasePop", "onClosePurchasePopup", "onGachaWithTicket",
// "onGacha" (then "onPostPurchaseSummaryComplete"), "onPurchaseCommonComplete" (nothing),
// "onTutorialNext", "onTutorialResetM", "onPostPurchaseSummaryComplete",
// "onPostPartyInfoComplete", "onPostGachaResultComplete" and the coop status outcomes. The busy
// flag is this scene's own (Base::isBusy of its layer).
//
// Tutorial (DataUser::isTutorialEnd false): the pages of step 8 / sub-step 3 and no back or
// draw-again button. Their next button commits the prepared draw (doGacha with
// DataUser::gachaPreviewCards), puts the same seven members into each of the first five teams
// (the first SR card as leader, the other cards in draw order; a number without a card leaves
// its slot 0), posts the party, then the log, then ends the tutorial (song record 9999 / 1
// deleted, "endTutorial_8", step 9 / sub-step 1, the home screen). Their draw-again button sets
// sub-step 2 and opens the gacha top. A commit that stores nothing writes no team and posts
// nothing. Teams that could not be stored show the save-failure notice, whose button
// ("onStoreTutorialTeams") writes them again; the party is posted only once they are stored.
#pragma once

#include <vector>

#include "platform/Geometry.h"
#include "scenes/gacha/GachaDrawScene.h"

class GameGachaResultScene : public GachaDrawScene {
public:
    static constexpr int kTeamCount = 5;
    static constexpr int kTeamMembers = 7;

    static engine::Scene* createScene();
    static GameGachaResultScene* create();

    bool init() override;
    void onEnter() override;
    void update(float delta) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // The grid position of a slot; the gift slot counts as one more slot after the rows.
    engine::Vec2 getCardPos(int index, bool hasGift) const;
    void onCardTap(engine::Ref* sender);
    void onBack(engine::Ref* sender);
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
    void onGachaN(int n, engine::Ref* sender);
    void gachaCheck(engine::Ref* sender);

    // The tutorial's team members: the owned-card ids numbered 1 to 7 (the first card of rarity 3
    // is 1, the other cards 2 upward in draw order, items none); 0 for a number without a card.
    static std::vector<int> tutorialMembers(const RecordList& rows);

private:
    void addDrawAgain(const Record& gacha);
    void commitTutorialDraw();
    void storeTutorialTeams();
    void endTutorial();

    std::vector<int> tutorialTeamMembers;
};
