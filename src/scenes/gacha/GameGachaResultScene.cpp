/*
 * Shows the outcome of the last draw and offers the next one, or leads a tutorial player through
 * storing the prepared draw. Entering builds the screen from the result kept in DataUser. A tap on
 * the draw button passes through onGachaN and gachaCheck to canGachaCheck; from there control
 * moves by named events, and eventFromView starts the draw, its log and the tutorial steps. The
 * isBusy flag blocks another draw from the tap until one of the events clears it.
 */
#include "scenes/gacha/GameGachaResultScene.h"

#include <algorithm>

#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/gacha/GachaUi.h"
#include "widgets/NodeCommonTutorial.h"
#include "framework/EntryScope.h"

using records::intOf;
using records::textOf;
using gachaui::format;

namespace {

constexpr int kSrRarity = 3;
constexpr const char* kOkButton = "image/system/btn_ok1.png";

// Also turns away -1, the tag gachaCheck uses when the sender is not a node, and any index while
// the list is empty.
bool isTab(int t) { return t >= 0 && t < static_cast<int>(DataUser::getInstance()->gachaList.size()); }

}  // namespace

engine::Scene* GameGachaResultScene::createScene() { return SceneRegistry::wrap(create()); }

GameGachaResultScene* GameGachaResultScene::create() { return engine::createWithInit<GameGachaResultScene>(); }

bool GameGachaResultScene::init() {
    if (!Base::init()) return false;
    setName("GameGachaResultScene");
    return true;
}

void GameGachaResultScene::onEnter() {
    EntryScope entry;  // the entry's reads on one connection, its pictures looked up once
    Base::onEnter();
    initValues();
    setUpUi();
    scheduleUpdate();
}

void GameGachaResultScene::update(float) {}

void GameGachaResultScene::initValues() {
    // Reset on each entry, so a flag left over from an earlier draw cannot block the button.
    isBusy = false;
    urCardNames.clear();
}

// ===================================================================================== layout

engine::Vec2 GameGachaResultScene::getCardPos(int index, bool hasGift) const {
    const float half = visibleSize.width / 2;
    // The gift takes a slot of its own after the cards, so it counts in the centring.
    const int n = static_cast<int>(DataUser::getInstance()->gachaResultCards.size()) + (hasGift ? 1 : 0);
    // Up to six slots make one row with 180 between centres. With six, x runs from half - 430 to
    // half + 470; a single card sits at half + 20.
    if (n <= 6) return engine::Vec2(half - (n - 1) * 90.0f + index * 180.0f + 20, 330);
    if (index < 6) return engine::Vec2(half - 450 + index * 180.0f + 20, 436);
    // The second row is centred on its own count. With 11 slots it holds five: index 6 sits at
    // half - 340 and index 10 at half + 380.
    return engine::Vec2(half - (n - 7) * 90.0f + (index - 6) * 180.0f + 20, 216);
}

void GameGachaResultScene::setUpUi() {
    DataUser* user = DataUser::getInstance();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const Record gacha = DataMaster::getInstance()->getGachaData(user->selectedGachaId);
    const RecordList& rows = user->gachaResultCards;
    const int count = static_cast<int>(rows.size());

    engine::Sprite* bg = gachaui::picture("image/bg/bg_gacha_result.png");
    bg->setPosition(w / 2, h / 2);
    addChild(bg, 0);
    engine::Sprite* header = gachaui::picture("image/gacha/header_gacha_result.png");
    header->setPosition(240, 598);
    addChild(header, 1);
    // A tutorial player gets no back button, and the early return at the end of this method leaves
    // out the draw-again controls as well.
    if (user->isTutorialEnd) {
        gachaui::addButton(this, "image/system/btn_back.png", engine::Vec2(50, h - 43), 1, -1,
                           [this](engine::Ref* s) { onBack(s); });
    }
    showCommonHeader2();

    // The gift needs at least ten cards of a type 1 gacha. Ten cards with a gift make 11 slots,
    // with the gift in the last place of the second row.
    const bool hasGift = intOf(gacha, "GACHA_TYPE") == 1 && intOf(gacha, "GIFT_ID") >= 1 && count > 9;
    const bool single = count == 1;
    for (int i = 0; i < count; ++i) {
        const Record& row = rows[i];
        const engine::Vec2 p = getCardPos(i, hasGift);
        // A row that is not a card becomes a plain picture: no button, rarity frame or NEW icon,
        // and so nothing to tap.
        if (!isCardRow(row)) {
            engine::Sprite* item = gachaui::picture(
                Manager::getPathServerImage(format("image/item/item94_%d_%d.png", 1, intOf(row, "ID"))));
            item->setPosition(p);
            // Enlarges by about 1.33, so a picture 94 wide shows as 125.
            item->setScale(125.0f / 94.0f);
            addChild(item, 1);
            continue;
        }
        const Record owned = user->userChara_get(intOf(row, "USER_CHARA_ID"));
        const std::string picture = Manager::getPathServerCharaImage(intOf(row, "ID"), 0, single ? 10 : 11);
        // The tag is the row's index in gachaResultCards; onCardTap reads it back to find the
        // card.
        engine::MenuItemImage* button =
            gachaui::addButton(this, picture, p, 1, i, [this](engine::Ref* s) { onCardTap(s); });
        // One card alone uses the large picture and frame. Among several, a width of 160 shows as
        // 130, which fits into the 180 between columns.
        button->setScale(single ? 0.575f : 0.8125f);
        engine::Sprite* frame = gachaui::picture(Manager::getPathServerImage(
            format(single ? "image/chara/card640/card_rare%d%s.png" : "image/chara/card160/card_rare%d%s.png",
                   intOf(row, "RARE"), intOf(owned, "STATUS") == 1 ? "rev" : "")));
        frame->setAnchorPoint(engine::Vec2(0, 0));
        frame->setPosition(0, 0);
        button->addChild(frame);
        if (records::cell(row, "IS_NEW").asBool()) {
            engine::Sprite* icon = gachaui::picture(single ? "image/gacha/icon_new3.png" : "image/gacha/icon_new2.png");
            // The icon is added to the scene and not to the button, so these offsets are not
            // affected by the button's scale.
            icon->setPosition(single ? p + engine::Vec2(90, 171) : p + engine::Vec2(40, 96));
            addChild(icon, 2);
        }
    }
    if (hasGift) {
        engine::Sprite* giftFrame = gachaui::picture("image/gacha/frame_gacha_gift.png");
        // Index count is the slot right after the last card, whose index is count - 1.
        giftFrame->setPosition(getCardPos(count, true));
        giftFrame->setScale(0.8f);
        addChild(giftFrame, 1);
        engine::Sprite* gift = gachaui::picture(
            Manager::getPathServerImage(format("image/item/item94_%d_%d.png", 1, intOf(gacha, "GIFT_ID"))));
        const engine::Size fs = giftFrame->getContentSize();
        // Measured in the frame's own unscaled size; the frame's scale of 0.8 then applies to the
        // gift too.
        gift->setPosition(fs.width / 2, fs.height / 2 - 20);
        giftFrame->addChild(gift);
    }

    if (!user->isTutorialEnd) {
        // The tutorial ends the layout here. The overlay takes the place of the draw-again
        // controls, and "onTutorialNext" or "onTutorialResetM" removes it by its tag.
        user->tutorialStep = 8;
        user->tutorialSubStep = 3;
        addChild(NodeCommonTutorial::createWithParent(this, Record()), OverlayTag::kOverlayZOrder, NodeCommonTutorial::kTag);
        return;
    }
    addDrawAgain(gacha);
}

// Ends in one of three ways: an OK button that leads back, a working draw button, or a grey
// picture that cannot be tapped. Type 1 is settled before the draw kind is looked at, and the
// single draw is what remains when no earlier branch returned.
void GameGachaResultScene::addDrawAgain(const Record& gacha) {
    DataUser* user = DataUser::getInstance();
    const int type = intOf(gacha, "GACHA_TYPE");
    const int single = intOf(gacha, "GACHA_1");
    const int tab = user->selectedGachaIndex;
    const engine::Vec2 at(660, 52);
    const int kind = user->gachaDrawKind;
    auto okButton = [this] {
        gachaui::addButton(this, kOkButton, engine::Vec2(visibleSize.width / 2, 52), 1, -1,
                           [this](engine::Ref* s) { onBack(s); });
    };
    // The button of n draws with its frame and price label ("eb0000" when short).
    auto drawButton = [&](const std::string& picture, int n, int frameType, const std::string& price, bool short_,
                          float labelY) {
        // The tag carries the gacha's tab, which gachaCheck uses as an index into gachaList. The
        // count is captured by value because the tap comes long after this method has returned.
        engine::MenuItemImage* button =
            gachaui::addButton(this, picture, at, 2, tab, [this, n](engine::Ref* s) { onGachaN(n, s); });
        engine::Sprite* frame = gachaui::picture(format("image/gacha/frame_again%d.png", frameType));
        frame->setPosition(480, 70);
        addChild(frame);
        engine::Label* label = gachaui::centredLabel(16, short_ ? "eb0000" : "363636", 200, 30);
        // Overrides the vertical centring that centredLabel has just set.
        label->setVerticalAlignment(engine::TextVAlignment::TOP);
        label->setPosition(30, labelY);
        label->setString(price);
        button->addChild(label, 2);
        return button;
    };

    if (type == 1) {
        const int n = user->getFriendGachaCanCount(single);
        if (n < 1) {
            okButton();
            return;
        }
        // A repeat is capped at ten. With "GACHA_1" at 200 and 13 draws possible, it offers 10 for
        // "X2000" on "btn_gacha1_10.png". The cost is widened before the multiplication so that it
        // cannot overflow an int.
        const int draws = std::min(n, 10);
        const long long cost = static_cast<long long>(draws) * single;
        drawButton(format("image/gacha/btn_gacha%d_%d.png", 1, draws), draws, 1, format("X%lld", cost),
                   user->userFriendPoint < cost, 5);
        return;
    }
    // onGachaN stores the tapped count in this field, so none of these four values comes from a
    // button of this screen. Such a draw is not offered again.
    if (kind == 101 || kind == 102 || kind == 103 || kind == 201) {
        okButton();
        return;
    }
    // Eleven result rows are the sign that the last draw was the large one, so the same size is
    // offered at its own price.
    if (user->gachaResultCards.size() == 11) {
        const int price = intOf(gacha, "GACHA_11");
        const long long diamonds = static_cast<long long>(user->userCandy) + user->userFreeCandy;
        // A balance below the price only turns the label red. The button still works, and the tap
        // goes through gachaCheck like any other.
        engine::MenuItemImage* button = drawButton(format("image/gacha/btn_gacha%d_11.png", type), 11, type,
                                                   format("X%d", price), diamonds < price, 2);
        engine::Sprite* counter = gachaui::picture("image/gacha/frame_countticket.png");
        counter->setPosition(244, 50);
        button->addChild(counter, 2);
        engine::Label* tickets = gachaui::centredLabel(12, "363636", 80, 30);
        tickets->setTextColor(engine::Color4B(54, 54, 54, 255));
        tickets->setPosition(0, -1);
        tickets->setString(format("%d", user->userTicket));
        counter->addChild(tickets, 2);
        return;
    }
    const std::string singlePicture = format("image/gacha/btn_gacha%d_1.png", type);
    const int limit = intOf(gacha, "GACHA_1_LIMIT");
    // A limit below 1 means the single draw is not limited, so no remaining count is shown.
    if (limit < 1) {
        drawButton(singlePicture, 1, type, format("X%d", single), false, 2);
        return;
    }
    const int left = user->canGacha1LimitPurchasedGacha(intOf(gacha, "ID"), limit);
    if (left >= 1) {
        // With a price of 5 and two draws left, the label reads "X5(あと2回)".
        drawButton(singlePicture, 1, type, format("X%d(あと%d回)", single, left), false, 2);
        return;
    }
    // A plain sprite in place of a button: with no draws left there is nothing to tap.
    engine::Sprite* closed = gachaui::picture(singlePicture);
    closed->setPosition(at);
    closed->setColor(engine::Color3B(100, 100, 100));
    addChild(closed, 2);
    engine::Label* label = gachaui::centredLabel(22, "ff338d", 214, 78);
    gachaui::whiteOutline(label);
    const engine::Size size = closed->getContentSize();
    // Half of the space the 214 x 78 box leaves free: on a picture 300 wide, x is 43.
    label->setPosition((size.width - 214) / 2, (size.height - 78) / 2);
    label->setString("終了しました");
    closed->addChild(label, 2);
}

// ===================================================================================== buttons

void GameGachaResultScene::onCardTap(engine::Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<engine::Node*>(sender);
    const RecordList& rows = DataUser::getInstance()->gachaResultCards;
    const int i = node ? node->getTag() : -1;
    // Catches a sender that is not a node, as well as a tag outside the present result.
    if (i < 0 || i >= static_cast<int>(rows.size())) return;
    Record description;
    description["type"] = 25;
    description["userCharaId"] = intOf(rows[i], "USER_CHARA_ID");
    showCharaDetailPopup(description);
}

void GameGachaResultScene::onBack(engine::Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    Manager::gotoScene(kTopSceneId);
}

// Entries with a fixed count. The buttons built in addDrawAgain do not use them but bind their
// count to onGachaN directly.
void GameGachaResultScene::onGacha1(engine::Ref* s) { onGachaN(1, s); }
void GameGachaResultScene::onGacha2(engine::Ref* s) { onGachaN(2, s); }
void GameGachaResultScene::onGacha3(engine::Ref* s) { onGachaN(3, s); }
void GameGachaResultScene::onGacha4(engine::Ref* s) { onGachaN(4, s); }
void GameGachaResultScene::onGacha5(engine::Ref* s) { onGachaN(5, s); }
void GameGachaResultScene::onGacha6(engine::Ref* s) { onGachaN(6, s); }
void GameGachaResultScene::onGacha7(engine::Ref* s) { onGachaN(7, s); }
void GameGachaResultScene::onGacha8(engine::Ref* s) { onGachaN(8, s); }
void GameGachaResultScene::onGacha9(engine::Ref* s) { onGachaN(9, s); }
void GameGachaResultScene::onGacha10(engine::Ref* s) { onGachaN(10, s); }
void GameGachaResultScene::onGacha11(engine::Ref* s) { onGachaN(11, s); }

void GameGachaResultScene::onGachaN(int n, engine::Ref* sender) {
    if (isBusy) return;
    isBusy = true;
    // Kept in DataUser, where addDrawAgain reads it when the result screen is next built.
    DataUser::getInstance()->gachaDrawKind = n;
    gachaCheck(sender);
}

void GameGachaResultScene::gachaCheck(engine::Ref* sender) {
    DataUser* user = DataUser::getInstance();
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<engine::Node*>(sender);
    btnEffect(node);
    const int t = node ? node->getTag() : -1;
    // A tab the top no longer lists keeps the gacha just drawn.
    if (isTab(t)) {
        // The id and the index change together, because addDrawAgain takes the gacha from one and
        // the button's tag from the other.
        user->selectedGachaId = intOf(user->gachaList[t], "ID");
        user->selectedGachaIndex = t;
    }
    user->canGachaCheck(this);
}

// ===================================================================================== events

void GameGachaResultScene::eventFromView(const std::string& event, engine::Ref*) {
    // The tests are separate ifs, not an else chain. Some branches call this method again under
    // another name, and that inner call runs to its end before the remaining tests see the
    // original event.
    DataUser* user = DataUser::getInstance();
    if (event == "onGachaCancel" || event == "onGachaCancelFromNotEnough") isBusy = false;
    if (event == "onShopFromNotEnough") {
        isBusy = false;
        eventFromView("onShowPurchasePop", nullptr);
    }
    if (event == "onShowPurchasePop") showPurchasePopup();
    if (event == "onClosePurchasePopup") isBusy = false;
    if (event == "onGachaWithTicket") onTicketChoice();
    if (event == "onGacha") {
        // Released before the draw starts, since the check that set the flag is over.
        isBusy = false;
        eventFromView("onPostPurchaseSummaryComplete", nullptr);
    }
    if (event == "onTutorialNext") {
        removeOverlay(NodeCommonTutorial::kTag);
        eventFromView("onPostPurchaseSummaryComplete", nullptr);
    }
    if (event == "onTutorialResetM") {
        removeOverlay(NodeCommonTutorial::kTag);
        // Back to the top without calling drawCards, so the prepared cards are not committed on
        // this path.
        user->tutorialSubStep = 2;
        Manager::gotoScene(kTopSceneId);
    }
    if (event == "onPostPurchaseSummaryComplete") {
        // The tutorial stores cards and teams first and posts its log after
        // "onPostPartyInfoComplete". A normal draw posts the log at once, but not when drawCards
        // reports failure.
        if (!user->isTutorialEnd) {
            commitTutorialDraw();
        } else if (drawCards()) {
            postDrawLog();
        }
    }
    if (event == "onStoreTutorialTeams") storeTutorialTeams();
    if (event == "onPostPartyInfoComplete") postDrawLog();
    if (event == "onPostGachaResultComplete") {
        if (!user->isTutorialEnd) {
            endTutorial();
        } else {
            afterDrawLog();
        }
    }
    if (isCoopStatusEvent(event)) onCoopStatus(event);
}

// ===================================================================================== tutorial

std::vector<int> GameGachaResultScene::tutorialMembers(const RecordList& rows) {
    // Slot 1 is kept for the first card of rarity 3, wherever it stands; other cards fill slots 2,
    // 3 and on in row order. Rarities 2, 3, 3 get slots 2, 1, 3. Without a rarity 3 card slot 1
    // stays 0, and cards beyond the last slot are left out.
    std::vector<int> members(kTeamMembers, 0);
    int next = 2;
    bool leader = false;
    for (const Record& row : rows) {
        if (!isCardRow(row)) continue;
        int number;
        if (!leader && intOf(row, "RARE") == kSrRarity) {
            leader = true;
            number = 1;
        } else {
            number = next++;
        }
        if (number <= kTeamMembers) members[number - 1] = intOf(row, "USER_CHARA_ID");
    }
    return members;
}

void GameGachaResultScene::commitTutorialDraw() {
    DataUser* user = DataUser::getInstance();
    // A copy, so the rows handed to drawCards stay unchanged even if gachaPreviewCards is replaced
    // during the draw.
    const RecordList prepared = user->gachaPreviewCards;
    if (!drawCards(&prepared)) return;
    // Kept in a member so that a retry after a failed save can write the same teams without
    // drawing again.
    tutorialTeamMembers = tutorialMembers(user->gachaResultCards);
    storeTutorialTeams();
}

void GameGachaResultScene::storeTutorialTeams() {
    DataUser* user = DataUser::getInstance();
    bool stored = true;
    {
        // The five teams together: a write that fails leaves none of them changed.
        userdb::Batch batch;
        RecordList teams = user->userParty_get();
        if (teams.size() > static_cast<size_t>(kTeamCount)) teams.resize(kTeamCount);
        for (Record& team : teams) {
            // Slots are numbered from 1 in the column names but from 0 in the vector. All teams
            // receive the same members.
            for (int slot = 1; slot <= kTeamMembers; ++slot)
                team["CHARA_ID_" + std::to_string(slot)] = std::to_string(tutorialTeamMembers[slot - 1]);
        }
        stored = user->userParty_updateAll(teams);
        // The commit stands left of the && so that it runs even when the update has failed; the
        // other way round, a failed update would skip it.
        stored = commitPlayerWrites(batch, "tutorial teams") && stored;
    }
    if (!stored) {
        // The drawn cards are the player's already: only the teams are written again.
        showSaveFailedPopup("onStoreTutorialTeams");
        return;
    }
    // Sent only once the teams are stored. Its "onPostPartyInfoComplete" event then starts the
    // draw log, whose completion leads to endTutorial.
    DataServer::getInstance()->postPartyInfo();
}

void GameGachaResultScene::endTutorial() {
    DataUser* user = DataUser::getInstance();
    user->userMusic_delete(user->userMusic_get(9999, 1));
    NativeLauncher::nativeLaunch("onTrackEvent", "tutorial", format("endTutorial_%d", 8).c_str(), "", 0, 0, 0);
    // The new step is in place before the scene changes, so the next scene already finds it.
    user->tutorialStep = 9;
    user->tutorialSubStep = 1;
    Manager::gotoScene(0);
}
