// The gacha top: the draw buttons of the tab pages, the event table, the draw, the time-limited
// ticket pop-up and the select draw with the idol picker.
#include <algorithm>
#include <ctime>
#include <tuple>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/gacha/GachaUi.h"
#include "scenes/gacha/GameGachaTopScene.h"
#include "scenes/gacha/NodeGameGachaIntroduction.h"
#include "scenes/gacha/WebInfoPopup.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "widgets/NodeCommonTutorial.h"

using records::intOf;
using records::textOf;
using gachaui::format;

namespace {

// These ids pick the list in ticketList, the item icon and the pop-up picture, and they match the
// ids initValues reads the lists with. The draw kinds in the ticket handlers are 100 plus the id,
// so 2 goes with 102.
constexpr int kSrTicketItem = 1;
constexpr int kUrTicketItem = 2;
constexpr int kSrPlusTicketItem = 3;
// One value feeds the button label, the balance test and the confirmation text of the daily draw,
// so the three cannot disagree.
constexpr int kDailyPrice = 20;
constexpr int kSrRarity = 3;

// Gives -1 for a null sender or one that is not a node. isTab refuses -1, so a handler called
// without a button never indexes the gacha list.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

// Test every index with this before using it on gachaList; tags and the pending index may both be
// -1.
bool isTab(int t) { return t >= 0 && t < static_cast<int>(DataUser::getInstance()->gachaList.size()); }

// The price label of a draw button: centred, "333333", 240 x 30 at (-2, 1) on the button.
void addPriceLabel(engine::Node* button, int size, const std::string& text) {
    engine::Label* price = gachaui::centredLabel(size, "333333", 240, 30);
    price->setPosition(-2, 1);
    price->setString(text);
    button->addChild(price, 2);
}

// A draw button's picture that no longer draws: tinted, with a pink closing text on it.
void addClosedPicture(engine::Node* page, const std::string& picture, const engine::Vec2& at, const char* text) {
    // A plain sprite instead of a menu item, so the picture takes no taps.
    engine::Sprite* sprite = gachaui::picture(picture);
    sprite->setColor(engine::Color3B(100, 100, 100));
    sprite->setPosition(at);
    page->addChild(sprite, 2);
    engine::Label* label = gachaui::centredLabel(22, "ff338d", 214, 78);
    gachaui::whiteOutline(label);
    const engine::Size size = sprite->getContentSize();
    // Centres the 214 x 78 text box on the picture: on one 254 wide, x becomes (254 - 214) / 2 =
    // 20.
    label->setPosition((size.width - 214) / 2, (size.height - 78) / 2);
    label->setString(text);
    sprite->addChild(label, 2);
}

engine::Label* balanceLabel(const std::string& text) {
    engine::Label* label = gachaui::label(14, "333333", 300, 30, engine::TextHAlignment::LEFT);
    gachaui::whiteOutline(label);
    label->setString(text);
    return label;
}

}  // namespace

// ===================================================================================== buttons

void GameGachaTopScene::addDrawButtons(engine::Node* page, const Record& row, int i) {
    // Picks the buttons by case, the first match ending the method: a type 1 page, then the
    // tutorial, then the ordinary page with its single, eleven, daily and ticket buttons. Balances
    // and counts are read while the page is built, so the labels keep those figures until it is
    // built again.
    DataUser* user = DataUser::getInstance();
    const float h = visibleSize.height;
    const float rowY = h - 575.5f;
    const int type = intOf(row, "GACHA_TYPE");
    const int single = intOf(row, "GACHA_1");
    // Makes the callback for n cards. n is captured by value because the callback runs long after
    // this method has returned.
    auto handler = [this](int n) { return [this, n](engine::Ref* s) { onGachaN(n, s); }; };

    // Tested before the tutorial flag, so a type 1 page has the same buttons during the tutorial
    // as after it.
    if (type == 1) {
        engine::Label* points = balanceLabel(format("%d", user->userFriendPoint));
        points->setPosition(680, h - 519);
        page->addChild(points, 2);
        const int k = user->getFriendGachaCanCount(single);
        engine::MenuItemImage* one =
            gachaui::addButton(page, "image/gacha/btn_gacha1_1.png", engine::Vec2(693, rowY), 2, i, handler(1));
        addPriceLabel(one, 16, format("X%d", single));
        // The second button offers as many cards as k allows, up to ten. With a price of 200, k =
        // 4 shows the picture for 4 and "X800", and k = 37 is cut to 10 and "X2000". With k below
        // 2 only the single button stands.
        if (k >= 2) {
            const int m = std::min(k, 10);
            engine::MenuItemImage* more = gachaui::addButton(page, format("image/gacha/btn_gacha1_%d.png", m),
                                                             engine::Vec2(947, rowY), 2, i, handler(m));
            addPriceLabel(more, 16, format("X%d", m * single));
        }
        return;
    }
    // The tutorial page has this one button. It leads to the choice between a random and a picked
    // member, not straight into onGachaN, so the busy flag is not taken yet.
    if (!user->isTutorialEnd) {
        gachaui::addButton(page, "image/tutorial/btn_gacha_first.png", engine::Vec2(805, h - 556.5f), 2, i,
                           [this](engine::Ref* s) { onGacha7Confirm(s); });
        return;
    }

    const std::string singlePicture = format("image/gacha/btn_gacha%d_1.png", type);
    const int limit = intOf(row, "GACHA_1_LIMIT");
    // A GACHA_1 below 1 means no single draw at all, while a GACHA_1_LIMIT below 1 means a single
    // draw without a limit, handled in the else branch.
    if (single >= 1 && limit >= 1) {
        const int left = user->canGacha1LimitPurchasedGacha(intOf(row, "ID"), limit);
        // With draws left the label adds their number to the price, in size 14 because the text is
        // longer. At zero the closed picture takes the same place, so the layout does not shift.
        if (left >= 1) {
            engine::MenuItemImage* one =
                gachaui::addButton(page, singlePicture, engine::Vec2(693, rowY), 2, i, handler(1));
            addPriceLabel(one, 14, format("X%d(あと%d回)", single, left));
        } else {
            addClosedPicture(page, singlePicture, engine::Vec2(693, rowY), "終了しました");
        }
    } else if (single >= 1) {
        engine::MenuItemImage* one = gachaui::addButton(page, singlePicture, engine::Vec2(693, rowY), 2, i, handler(1));
        addPriceLabel(one, 16, format("X%d", single));
    }
    if (intOf(row, "GACHA_11") >= 1) {
        engine::MenuItemImage* eleven = gachaui::addButton(page, format("image/gacha/btn_gacha%d_11.png", type),
                                                           engine::Vec2(947, rowY), 2, i, handler(11));
        addPriceLabel(eleven, 16, format("X%d", intOf(row, "GACHA_11")));
        // The counter is a child of the button and so moves with it; it shows the user's ticket
        // balance, not the price.
        engine::Sprite* counter = gachaui::picture("image/gacha/frame_countticket.png");
        counter->setPosition(244, 50);
        eleven->addChild(counter, 2);
        engine::Label* tickets = gachaui::centredLabel(12, "333333", 80, 30);
        tickets->setVerticalAlignment(engine::TextVAlignment::TOP);
        tickets->setPosition(0, -3);
        tickets->setString(format("%d", user->userTicket));
        counter->addChild(tickets);
    }
    const std::string daily = textOf(row, "SHEET_DAILY");
    // An empty text and two spellings of zero mean that the row has no daily draw. The comparison
    // is on text, so any other spelling counts as a sheet.
    if (!daily.empty() && daily != "0" && daily != "0.0000000") {
        // 89 above the single button's centre: at a height of 640 that one sits at y 64.5 and this
        // one at 153.5.
        const engine::Vec2 at(693, rowY + 89);
        if (user->canDailyPurchasedGacha(intOf(row, "ID"))) {
            engine::MenuItemImage* button = gachaui::addButton(page, "image/gacha/btn_gacha0_daily.png", at, 2, i,
                                                               [this](engine::Ref* s) { onDaily1(s); });
            addPriceLabel(button, 16, format("X%d", kDailyPrice));
        } else {
            addClosedPicture(page, "image/gacha/btn_gacha0_daily.png", at, "本日分終了");
        }
        // The free balance comes first and the paid one second. onDaily1 compares only the second,
        // userCandy, with the price.
        engine::Label* balances = balanceLabel(format("無償　%d　有償　%d", user->userFreeCandy, user->userCandy));
        balances->setAdditionalKerning(-0.5f);
        balances->setPosition(870, h - 488);
        page->addChild(balances, 2);
    }
    addTicketButtons(page, i);
}

void GameGachaTopScene::addTicketButtons(engine::Node* page, int i) {
    struct Ticket {
        // Points at a list member of the scene. The table lives only during this call, so the
        // pointers cannot outlast the lists.
        const RecordList* list;
        int itemId;
        void (GameGachaTopScene::*handler)(engine::Ref*);
    };
    // The table order is the order on screen from left to right.
    const Ticket tickets[] = {{&urTicketList, kUrTicketItem, &GameGachaTopScene::onUrTicket},
                              {&srPlusTicketList, kSrPlusTicketItem, &GameGachaTopScene::onSrPlusTicket},
                              {&srTicketList, kSrTicketItem, &GameGachaTopScene::onSrTicket}};
    float x = 100;
    bool any = false;
    for (const Ticket& t : tickets) {
        // An empty list adds no button and does not advance x, so the row has no gaps: with only
        // the last two kinds held, they stand at x 100 and 160.
        if (t.list->empty()) continue;
        any = true;
        // Copied to a local so that the lambda stores the method pointer itself; the table entry
        // is gone by the time the button is tapped.
        auto handler = t.handler;
        engine::MenuItemImage* button = gachaui::addButton(page, Manager::getPathServerItem(4, t.itemId),
                                                           engine::Vec2(x, 70), 3, i,
                                                           [this, handler](engine::Ref* s) { (this->*handler)(s); });
        button->setScale(30.0f / 47.0f);
        Manager::addCountBadge(0, button, static_cast<int>(t.list->size()), engine::Vec2(24, 90));
        x += 60;
    }
    // The notice about expiry dates makes sense only beside at least one ticket.
    if (!any) return;
    engine::Label* notice = gachaui::label(14, "ffffff", 300, 30, engine::TextHAlignment::LEFT);
    notice->enableOutline(engine::Color4B(54, 54, 54, 255), 2);
    notice->setPosition(70, 10);
    notice->setString("チケット有効期限にお気をつけ下さい");
    page->addChild(notice, 2);
}

// The eleven named handlers only fix the number of cards; the buttons built in this file reach
// onGachaN through their own lambdas.
void GameGachaTopScene::onGacha1(engine::Ref* s) { onGachaN(1, s); }
void GameGachaTopScene::onGacha2(engine::Ref* s) { onGachaN(2, s); }
void GameGachaTopScene::onGacha3(engine::Ref* s) { onGachaN(3, s); }
void GameGachaTopScene::onGacha4(engine::Ref* s) { onGachaN(4, s); }
void GameGachaTopScene::onGacha5(engine::Ref* s) { onGachaN(5, s); }
void GameGachaTopScene::onGacha6(engine::Ref* s) { onGachaN(6, s); }
void GameGachaTopScene::onGacha7(engine::Ref* s) { onGachaN(7, s); }
void GameGachaTopScene::onGacha8(engine::Ref* s) { onGachaN(8, s); }
void GameGachaTopScene::onGacha9(engine::Ref* s) { onGachaN(9, s); }
void GameGachaTopScene::onGacha10(engine::Ref* s) { onGachaN(10, s); }
void GameGachaTopScene::onGacha11(engine::Ref* s) { onGachaN(11, s); }

void GameGachaTopScene::onGachaN(int n, engine::Ref* sender) {
    // The busy flag is taken here and stays set while the check and its pop-ups run, so a second
    // tap is ignored. The cancel, shop, purchase-close and "onGacha" branches of eventFromView
    // release it; a new way out of the flow has to do the same.
    if (isBusy) return;
    isBusy = true;
    // Stored before the check starts, because from there on the number of cards travels only in
    // DataUser.
    DataUser::getInstance()->gachaDrawKind = n;
    gachaCheck(sender);
}

void GameGachaTopScene::gachaCheck(engine::Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    gachaCheckFromIndex(tagOf(sender));
}

// Shared by the draw buttons, which pass their tag, and the select draw, which passes the pending
// index kept while its pop-ups were open.
void GameGachaTopScene::gachaCheckFromIndex(int tab) {
    DataUser* user = DataUser::getInstance();
    if (!isTab(tab)) {
        // Without this release an index outside the list would leave the scene busy and its draw
        // buttons dead.
        isBusy = false;
        return;
    }
    user->selectedGachaId = intOf(user->gachaList[tab], "ID");
    user->selectedGachaIndex = tab;
    // Id, index and draw kind are all in DataUser by now; the scene is handed over as the one the
    // check works for.
    user->canGachaCheck(this);
}

void GameGachaTopScene::onDaily1(engine::Ref* sender) {
    DataUser* user = DataUser::getInstance();
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    const int tab = tagOf(sender);
    // Leaves before anything is written, so a bad tag keeps the earlier selection intact.
    if (!isTab(tab)) return;
    user->selectedGachaId = intOf(user->gachaList[tab], "ID");
    user->selectedGachaIndex = tab;
    user->gachaDrawKind = 201;
    Record popup;
    popup["type"] = 8;
    popup["title"] = textOf(DataMaster::getInstance()->getGachaData(user->selectedGachaId), "NAME");
    popup["negativeSelector"] = "";
    // The balance is tested here because this path does not pass through canGachaCheck. Exactly 20
    // is enough and leads to "onGacha"; 19 offers the purchase pop-up instead.
    if (user->userCandy >= kDailyPrice) {
        popup["message"] = format("有償ダイヤ%d個で、\n%sガチャを引きますか？", kDailyPrice, "1回");
        popup["positiveSelector"] = "onGacha";
    } else {
        popup["message"] = "有償ダイヤが足りません。\n購入しますか？";
        popup["positiveSelector"] = "onShowPurchasePop";
    }
    showPopup(popup);
}

// ===================================================================================== events

void GameGachaTopScene::eventFromView(const std::string& event, engine::Ref*) {
    // The branches are separate tests, not an else chain. Some forward to another event by calling
    // this method again, and that inner call finishes before the remaining tests run with the
    // outer name.
    DataUser* user = DataUser::getInstance();
    if (event == "onGachaCancel") {
        isBusy = false;
        // Both values go back to the -1 set by initValues, so an abandoned select draw does not
        // carry over into the next one.
        user->gachaSelectMode = -1;
        user->gachaPendingIndex = -1;
    }
    if (event == "onGachaCancelFromNotEnough") isBusy = false;
    if (event == "onShopFromNotEnough") {
        // Released before forwarding, since the draw is given up once the player goes to the shop.
        isBusy = false;
        eventFromView("onShowPurchasePop", nullptr);
    }
    if (event == "onClosePurchasePopup") isBusy = false;
    if (event == "onGachaWithTicket") onTicketChoice();
    if (event == "onGacha7random") {
        // The random choice drops any picked member and the select mode before the check runs on
        // the pending tab.
        user->gachaSelectGirlId = -1;
        user->gachaSelectMode = -1;
        gachaCheckFromIndex(user->gachaPendingIndex);
    }
    if (event == "onGacha7go") {
        if (isBusy) return;
        isBusy = true;
        // The picked member stays in gachaSelectGirlId from onPickedGirl; only the mode is set
        // again before the check.
        user->gachaSelectMode = 1;
        gachaCheckFromIndex(user->gachaPendingIndex);
    }
    if (event == "onGacha7select") {
        // The earlier pick is wiped before the picker opens, so that onPickedGirl, finding -1,
        // knows that nobody was chosen.
        user->gachaSelectGirlId = -1;
        user->gachaSelectMode = 1;
        showGirlSearchPopup();
    }
    if (event == "onSetSearchGirl") onPickedGirl();
    if (event == "onGacha") {
        // Confirmation ends the busy phase, then the forwarded event runs makeDraw within this
        // same call.
        isBusy = false;
        eventFromView("onPostPurchaseSummaryComplete", nullptr);
    }
    if (event == "onShowPurchasePop") showPurchasePopup();
    if (event == "onCloseInfo") setIntroductionVisible(false);
    if (event == "onShowGachaInfo") {
        int shown = -1;
        // Page g belongs to gachaList[g], because setUpGachaTabs builds the pages in list order;
        // the visible page therefore names the gacha.
        for (int g = 0; g < static_cast<int>(tabLayers.size()); ++g)
            if (tabLayers[g]->isVisible()) shown = g;
        if (shown < 0 || !isTab(shown)) return;
        const int id = intOf(user->gachaList[shown], "ID");
        // A row with the id -1 has no information to open.
        if (id == -1) return;
        setIntroductionVisible(true);
        engine::LayerColor* layer = addDimmedLayer(kInfoLayerTag, 170);
        if (NodeGameGachaInfo* info = NodeGameGachaInfo::createWithParent(this, id))
            layer->addChild(info, 0, OverlayTag::kHostedPanel);
    }
    if (event == "onCloseGachaInfo") {
        removeOverlay(kInfoLayerTag);
        setIntroductionVisible(false);
    }
    if (event == "onTutorialNext") {
        // The old page goes first because the new one is added under the same tag.
        removeOverlay(NodeCommonTutorial::kTag);
        if (!user->isTutorialEnd && user->tutorialSubStep == 1) {
            // Sub-step 2 is also what makeDraw looks for when it only prepares the tutorial's
            // draw.
            user->tutorialSubStep = 2;
            addChild(NodeCommonTutorial::createWithParent(this, Record()), OverlayTag::kOverlayZOrder,
                     NodeCommonTutorial::kTag);
        }
    }
    // The last steps of a draw are chained by events: makeDraw stores the cards, the party post,
    // where there is one, reports back and starts the log, and the finished log runs afterDrawLog.
    if (event == "onPostPurchaseSummaryComplete") makeDraw();
    if (event == "onPostPartyInfoComplete") postDrawLog();
    if (event == "onPostGachaResultComplete") afterDrawLog();
    if (isCoopStatusEvent(event)) onCoopStatus(event);
}

void GameGachaTopScene::makeDraw() {
    DataUser* user = DataUser::getInstance();
    if (!user->isTutorialEnd && user->tutorialSubStep == 2) {
        // The tutorial's draw is only prepared here; the result scene stores and logs it.
        user->gachaPreviewCards = user->doGachaList(user->selectedGachaId, true);
        Manager::gotoScene(kAnimationSceneId);
        return;
    }
    // When nothing was drawn, neither the party nor the log is posted.
    if (!drawCards()) return;
    if (user->isTutorialEnd) {
        postDrawLog();
        return;
    }
    // The first drawn card leads the first team; the log follows the team's post.
    RecordList teams = user->userParty_get();
    // Without a team or a card there is no leader to set, but the party is still posted below,
    // since the log waits for that post's event.
    if (!teams.empty() && !user->gachaResultCards.empty()) {
        Record& first = teams.front();
        // The team holds the id of the owned card, USER_CHARA_ID, not the master id of the card.
        first["CHARA_ID_1"] = intOf(user->gachaResultCards.front(), "USER_CHARA_ID");
        // teams is a local list, so the change reaches the stored party only through this update.
        user->userParty_update(first);
    }
    DataServer::getInstance()->postPartyInfo();
}

// ===================================================================================== tickets

const RecordList& GameGachaTopScene::ticketList(int itemId) const {
    // Every id other than 2 and 3 falls through to the SR list.
    if (itemId == kUrTicketItem) return urTicketList;
    if (itemId == kSrPlusTicketItem) return srPlusTicketList;
    return srTicketList;
}

void GameGachaTopScene::onUrTicket(engine::Ref* s) { onTicket(kUrTicketItem, 102, s); }
void GameGachaTopScene::onSrPlusTicket(engine::Ref* s) { onTicket(kSrPlusTicketItem, 103, s); }
void GameGachaTopScene::onSrTicket(engine::Ref* s) { onTicket(kSrTicketItem, 101, s); }

void GameGachaTopScene::onTicket(int itemId, int drawKind, engine::Ref* sender) {
    DataUser* user = DataUser::getInstance();
    Manager::playSE("se_btn_positive", true);
    const int tab = tagOf(sender);
    // The tab is checked before DataUser is touched; the draw kind then tells the later draw which
    // ticket it uses.
    if (!isTab(tab)) return;
    user->selectedGachaId = intOf(user->gachaList[tab], "ID");
    user->selectedGachaIndex = tab;
    user->gachaDrawKind = drawKind;
    ticketPopup(itemId);
}

void GameGachaTopScene::ticketPopup(int itemId) {
    const RecordList& list = ticketList(itemId);
    // No ticket, no pop-up. This also guarantees that front() is valid and that count - 1 below is
    // never negative.
    if (list.empty()) return;
    const Record& first = list.front();
    const int count = static_cast<int>(list.size());
    // The row kept for the draw is the one whose expiry is shown, so the player confirms exactly
    // the ticket named in the pop-up.
    DataUser::getInstance()->gachaTicketItem = first;
    // TIME_LIMIT is in seconds since 1970. In std::tm years count from 1900 and months from 0,
    // hence the additions below: 125 and 0 print as 2025 and 01.
    const std::tm expiry = engine::Clock::localTime(static_cast<time_t>(intOf(first, "TIME_LIMIT")));

    engine::LayerColor* dim = nullptr;
    // Fills dim, which the button lambdas copy; they must therefore be created after this call.
    // Removing dim closes the pop-up.
    engine::Layer* inner = gachaui::addPopupLayer(this, 0, -1, &dim);
    engine::Sprite* frame = gachaui::picture(format("image/gacha/popup_item%d_use.png", itemId));
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);
    const float fw = frame->getContentSize().width;
    // Adds to the frame, so the positions are relative to the frame and not to the screen.
    auto addText = [frame](engine::Label* label, const engine::Vec2& at, const std::string& text) {
        label->setAdditionalKerning(-0.5f);
        label->setPosition(at);
        label->setString(text);
        frame->addChild(label);
    };
    addText(gachaui::centredLabel(22, "ff0000", fw, 60), engine::Vec2(0, 64),
            format("最新の有効期限 %d年%02d月%02d日%02d:%02d", expiry.tm_year + 1900, expiry.tm_mon + 1, expiry.tm_mday,
                   expiry.tm_hour, expiry.tm_min));
    // The number of tickets now and after this draw: with 5 held, 5 is written at x 80 and 4 at x
    // 154. The tuple type is spelled out because a braced list in a for loop needs one element
    // type.
    for (const auto& [colour, x, number] : {std::tuple<const char*, float, int>{"363636", 80.0f, count},
                                           std::tuple<const char*, float, int>{"d6006b", 154.0f, count - 1}}) {
        engine::Label* label = gachaui::centredLabel(18, colour, 360, 50);
        label->setLineHeight(28);
        addText(label, engine::Vec2(x, 16), format("%d", number));
    }

    const float cx = visibleSize.width / 2;
    engine::MenuItemImage* no = gachaui::addButton(inner, "image/system/btn_no.png", engine::Vec2(cx - 100, 100), 2, -1,
                                                   [dim](engine::Ref*) {
                                                       Manager::playSE("se_btn_negative", true);
                                                       dim->removeFromParent();
                                                   });
    engine::MenuItemImage* yes = gachaui::addButton(inner, "image/system/btn_yes.png", engine::Vec2(cx + 100, 100), 2,
                                                    -1, [this, dim](engine::Ref*) {
                                                        Manager::playSE("se_btn_positive", true);
                                                        dim->removeFromParent();
                                                        // Goes straight to makeDraw through the event that
                                                        // normally follows the purchase summary; no balance
                                                        // check lies between.
                                                        eventFromView("onPostPurchaseSummaryComplete", nullptr);
                                                    });
    no->getParent()->setTag(OverlayTag::kPopupButtonMenu);
    yes->getParent()->setTag(OverlayTag::kPopupButtonMenu);
}

// ===================================================================================== select draw

void GameGachaTopScene::onGacha7Confirm(engine::Ref* sender) {
    DataUser* user = DataUser::getInstance();
    // Only remembered here: the tag is validated when gachaCheckFromIndex or onPickedGirl uses it,
    // after the player has answered the pop-ups.
    user->gachaPendingIndex = tagOf(sender);
    user->gachaDrawKind = 7;
    showSelectChoice();
}

void GameGachaTopScene::showSelectChoice() {
    Record popup;
    popup["type"] = 41;
    popup["title"] = "";
    popup["message"] = "";
    // Both answers carry the draw on: one draws at random, the other opens the picker.
    popup["negativeSelector"] = "onGacha7random";
    popup["positiveSelector"] = "onGacha7select";
    showPopup(popup);
}

void GameGachaTopScene::showGirlSearchPopup() {
    // One picker at a time; a repeated event while its layer is open changes nothing.
    if (getChildByTag(kPickerLayerTag)) return;
    // closeGirlSearchPopup brings the header back, so the picker has to be closed through it.
    setCommonHeader2Visible(false);
    NodeRankingSearch::openOnOverlay(this, kGirlSearchMode, kPickerTag);
}

void GameGachaTopScene::closeGirlSearchPopup() {
    setCommonHeader2Visible(true);
    removeOverlay(kPickerLayerTag);
}

void GameGachaTopScene::onPickedGirl() {
    closeGirlSearchPopup();
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int girl = user->gachaSelectGirlId;
    // Nobody was picked, so the player returns to the choice between random and select.
    if (girl == -1) {
        showSelectChoice();
        return;
    }
    if (isBusy) return;
    isBusy = true;
    RecordList sheet;
    // With an invalid pending tab the sheet stays empty, no card can match, and the search ends in
    // the apology pop-up.
    if (isTab(user->gachaPendingIndex)) {
        const Record gacha = master->getGachaData(intOf(user->gachaList[user->gachaPendingIndex], "ID"));
        sheet = master->getGachaDetail(textOf(gacha, "SHEET"));
    }
    int card = 0;
    // Finds the first SR card of the member, in master order, that this gacha's sheet also lists
    // as SR. If the member has cards 301 and 305 and the sheet lists only 305, then 301 is passed
    // over and 305 is taken.
    for (const Record& row : master->getCharaData()) {
        if (intOf(row, "NO") != girl || intOf(row, "RARE") != kSrRarity) continue;
        const int id = intOf(row, "ID");
        for (const Record& listed : sheet) {
            if (intOf(listed, "ID") == id && intOf(listed, "RARE") == kSrRarity) {
                card = id;
                break;
            }
        }
        // The break above leaves only the inner loop; this one ends the search. 0 stands for not
        // found, so a card id must not be 0.
        if (card != 0) break;
    }
    // Has to be released before the pop-up: its positive answer, "onGacha7go", returns at once
    // while the scene is busy.
    isBusy = false;

    Record popup;
    if (card == 0) {
        // The refused member is forgotten, and the pop-up's button opens the picker again.
        user->gachaSelectGirlId = -1;
        popup["type"] = 43;
        popup["message"] =
            "申し訳ございません。\nご指名いただいたメンバーのSRカードは\n現在利用できない状態です。\n別のメンバーを指定してください。";
        popup["positiveSelector"] = "onGacha7select";
        showPopup(popup);
        return;
    }
    const Record girlRow = master->getGirlInfo(girl);
    const Record group = master->getGroupInfo(intOf(girlRow, "GROUP_ID"));
    popup["type"] = 42;
    popup["charaid"] = card;
    // format takes printf arguments, so the strings are passed with c_str(). The group name stands
    // above the member's name.
    popup["charainfo"] = format("%s\n%s", textOf(group, "NAME").c_str(), textOf(girlRow, "NAME").c_str());
    // Declining goes back to the picker, which wipes the pick; accepting keeps it for the draw.
    popup["negativeSelector"] = "onGacha7select";
    popup["positiveSelector"] = "onGacha7go";
    showPopup(popup);
}
