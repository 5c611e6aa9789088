// Gacha draws on the device: the price check with its pop-up, the draw itself (cards from the
// master lottery sheets, guarantees, tickets, the bonus present, the charge and the draw log) and
// the three queries with which the gacha top enables its buttons.
//
// A draw is all or nothing for the player's price: every result is drawn first, then the cards
// are stored, and only when all of them were stored are the bonus, the charge, the ticket, the
// day's stamp and the log written. A draw that fails answers an empty record.
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/AppData.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserDay.h"
#include "data/user/UserGachaDraw.h"
#include "data/user/UserRows.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Log.h"

using userrows::intOf;

namespace {

constexpr int kCurrencyFree = 2;
constexpr int kCurrencyPaid = 3;
constexpr int kCurrencyFriendPoint = 6;

std::string textOf(const Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second.asString();
}

// a * b, held inside the int range.
int multiplyClamped(int a, int b) {
    const long long product = static_cast<long long>(a) * b;
    if (product > INT_MAX) return INT_MAX;
    if (product < INT_MIN) return INT_MIN;
    return static_cast<int>(product);
}

std::string formatted(const char* format, int number, const std::string& text) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, number, text.c_str());
    return buffer;
}

std::string dailyStampKey(int gachaId) {
    char key[64];
    std::snprintf(key, sizeof key, "DAILY_PURCHASED_JEWEL_GACHA_TIME_%i", gachaId);
    return key;
}

bool isDiamonds(int code) { return code == kCurrencyFree || code == kCurrencyPaid; }

}  // namespace

// ------------------------------------------------------------------------------ shared steps

namespace gachadraw {

Plan makePlan(DataUser* du, int gachaId) {
    Plan p;
    p.gachaId = gachaId;
    p.gacha = DataMaster::getInstance()->getGachaData(gachaId);
    p.gachaType = intOf(p.gacha, "GACHA_TYPE");
    p.kind = du->gachaDrawKind;
    const int useItem = intOf(p.gacha, "USE_ITEM");
    const bool srSet = intOf(p.gacha, "SR_SET") == 1;

    if (p.kind == kSrTicket || p.kind == kSrPlusTicket || p.kind == kUrTicket) {
        p.count = 1;
        p.price = 1;
        p.code = p.kind == kSrTicket ? 41 : p.kind == kUrTicket ? 42 : 43;
        p.ticketDraw = true;
    } else if (p.kind == kDaily) {
        p.count = 1;
        p.price = kDailyPrice;
        p.code = kDailyLoggedCode;
        p.daily = true;
    } else if (p.gachaType == 1) {
        p.count = p.kind;
        p.price = multiplyClamped(p.kind, intOf(p.gacha, "GACHA_1"));
        p.code = useItem;
        p.bonus = p.kind >= 10;
    } else if (p.kind == 11) {
        p.count = 11;
        p.price = intOf(p.gacha, "GACHA_11");
        p.code = useItem;
        p.urGuarantee = du->gachaTicketKind >= 1;
        p.srGuarantee = srSet && !p.urGuarantee;
        p.bonus = true;
    } else if (p.kind == 7) {
        p.count = 7;
        p.price = intOf(p.gacha, "GACHA_7");
        p.code = useItem;
        p.srGuarantee = srSet;
    } else {
        p.count = p.kind;
        p.price = intOf(p.gacha, "GACHA_1");
        p.code = useItem;
    }
    return p;
}

void reportDraw(const Plan& plan) {
    char label[64];
    std::snprintf(label, sizeof label, "gacha%d_%d", plan.gachaType, plan.count);
    NativeLauncher::nativeLaunch("onGA", "wuq", "gacha", label, 1, 1, 0);
}

bool chooseSpecial(const Plan& plan, int index, Record& out) {
    (void)index;
    DataMaster* master = DataMaster::getInstance();
    if (plan.ticketDraw) {
        int rarity = 3;
        if (plan.kind == kUrTicket) {
            rarity = 4;
        } else if (plan.kind == kSrPlusTicket) {
            rarity = engine::Random::arc4random() % 100 < 70 ? 3 : 4;
        }
        out = master->getGachaResultRareSet(plan.gachaId, rarity);
        return true;
    }
    if (plan.daily) {
        out = master->getGachaResult(plan.gachaId, 1);
        return true;
    }
    if (plan.gachaType == 1) {
        out = master->getGachaResult(plan.gachaId, 2);
        return true;
    }
    return false;
}

void stampDailyDraw(int gachaId) { AppData::setInt(dailyStampKey(gachaId), userrows::nowSeconds()); }

bool givesSomething(const Plan& plan, const Record& result) {
    if (result.empty()) return false;
    if (plan.gachaType == 1 && intOf(result, "TYPE") == 1) return true;
    return !DataMaster::getInstance()->getInitialCharaData(intOf(result, "ID"), 0).empty();
}

void noteGuarantees(Plan& plan, const Record& result) {
    if (plan.gachaType == 1 && intOf(result, "TYPE") == 1) return;
    // A guarantee stands only while no card of its rarity or better has come out.
    const int rarity = intOf(DataMaster::getInstance()->getCharaData(intOf(result, "ID")), "RARE");
    if (rarity >= 3) plan.srGuarantee = false;
    if (rarity >= 4) plan.urGuarantee = false;
}

Record pickedIdolSr(int gachaId, int girlId) {
    DataMaster* master = DataMaster::getInstance();
    const RecordList sheet = master->getGachaDetail(textOf(master->getGachaData(gachaId), "SHEET"));
    for (const Record& card : master->getCharaData()) {
        if (intOf(card, "NO") != girlId || intOf(card, "RARE") != 3) continue;
        const int id = intOf(card, "ID");
        for (const Record& row : sheet) {
            if (intOf(row, "ID") == id && intOf(row, "RARE") == 3) {
                return master->getGachaResultFromCharaId(gachaId, id);
            }
        }
    }
    return Record();
}

Record finish(DataUser* du, const Plan& plan, Record result, bool preview, bool* stored) {
    if (stored) *stored = true;
    if (plan.gachaType == 1 && intOf(result, "TYPE") == 1) {
        if (!preview) du->addSubItem(intOf(result, "ID"), 1);
        du->gachaResultCards.push_back(result);
        return result;
    }
    DataMaster* master = DataMaster::getInstance();
    const int cardId = intOf(result, "ID");
    const Record masterCard = master->getCharaData(cardId);
    // Asked before this card is written: a second copy in the same draw is no longer new.
    const bool isNew = du->userChara_isNew(cardId);
    Record card = master->getInitialCharaData(cardId, 0);
    int newId = du->lastInsertId("userChara") + 1;
    if (card.empty()) {
        if (stored) *stored = false;
    } else if (!preview) {
        // A card that could not be written has no id of the player's to show.
        const bool written = du->userChara_insertNew(card);
        if (stored) *stored = written;
        newId = written ? intOf(card, "ID") : 0;
    }
    const int rarity = intOf(masterCard, "RARE");
    result["IS_NEW"] = isNew;
    result["USER_CHARA_ID"] = newId;
    result["RARE"] = rarity;
    result["TYPE"] = 2;
    du->gachaResultCards.push_back(result);
    return result;
}

}  // namespace gachadraw

// ------------------------------------------------------------------------------ price check

void DataUser::canGachaCheck(Base* scene) {
    const Record gacha = DataMaster::getInstance()->getGachaData(selectedGachaId);
    const std::string name = textOf(gacha, "NAME");
    const int gachaType = intOf(gacha, "GACHA_TYPE");
    const int useItem = intOf(gacha, "USE_ITEM");
    const int kind = gachaDrawKind;

    std::string label;
    int price = 0;
    if (gachaType == 1) {
        char text[32];
        std::snprintf(text, sizeof text, "%d回", kind);
        label = text;
        price = multiplyClamped(kind, intOf(gacha, "GACHA_1"));
    } else if (kind == 7) {
        label = "7回";
        price = intOf(gacha, "GACHA_7");
    } else if (kind == 11) {
        label = "11回";
        price = intOf(gacha, "GACHA_11");
    } else {
        label = "1回";
        price = intOf(gacha, "GACHA_1");
    }

    Record popup;
    popup["title"] = name;
    popup["negativeSelector"] = "onGachaCancel";
    popup["negativeBtnTitle"] = "";
    popup["positiveBtnTitle"] = "";
    if (isDiamonds(useItem)) {
        const long long balance = static_cast<long long>(userFreeCandy) + userCandy;
        if (balance < price) {
            popup["type"] = 5;
            popup["message"] = "ダイヤが足りません。\n購入しますか？";
            popup["positiveSelector"] = "onShowPurchasePop";
        } else if (gachaType == 0 && kind == 11) {
            gachaTicketKind = 0;
            popup["type"] = 6;
            popup["message"] = formatted("ダイヤ%d個で、\n%sガチャを引きますか？", price, label);
            popup["notice"] = "※UR確定チケットを使って引く際もダイヤを消費します。";
            popup["positiveSelector"] = "onGacha";
            popup["positiveTicketSelector"] = "onGachaWithTicket";
            popup["positiveTicketBtnTitle"] = "";
        } else {
            popup["type"] = 5;
            popup["message"] = formatted("ダイヤ%d個で、\n%sガチャを引きますか？", price, label);
            popup["positiveSelector"] = "onGacha";
        }
    } else if (useItem == kCurrencyFriendPoint) {
        if (userFriendPoint < price) {
            popup["type"] = 10;
            popup["message"] = "フレンドポイントが足りません。";
            popup["positiveSelector"] = "onGachaCancel";
        } else {
            popup["type"] = 9;
            popup["message"] = formatted("フレンドポイント%dptで、\n%sガチャを引きますか？", price, label);
            popup["positiveSelector"] = "onGacha";
        }
    } else {
        return;  // coins, premium tickets, ticket counts, story points: no pop-up
    }
    if (scene) scene->showPopup(popup);
}

// ------------------------------------------------------------------------------------- draw

Record DataUser::doGacha(int gachaId) { return doGacha(gachaId, false, RecordList()); }

Record DataUser::doGacha(int gachaId, bool preview) { return doGacha(gachaId, preview, RecordList()); }

Record DataUser::doGacha(int gachaId, bool preview, RecordList presetCards) {
    using namespace gachadraw;
    // The cards, the bonus present, the charge and the log together (a preview writes nothing).
    std::optional<userdb::Batch> batch;
    if (!preview) batch.emplace();
    DataMaster* master = DataMaster::getInstance();
    Plan plan = makePlan(this, gachaId);
    gachaResultCards.clear();

    // Every result is drawn before anything is written: a draw of which one result gives nothing
    // (a sheet that yields no row, a card without a master row) writes and charges nothing.
    RecordList results;
    for (int i = 0; i < plan.count; ++i) {
        const bool last = i == plan.count - 1;
        Record result;
        if (i < static_cast<int>(presetCards.size())) {
            result = presetCards[i];
        } else if (!chooseSpecial(plan, i, result)) {
            if (last && plan.urGuarantee) {
                result = master->getGachaResultUrSet(gachaId);
            } else if (last && plan.srGuarantee) {
                result = master->getGachaResultSrSet(gachaId);
            } else if (!isTutorialEnd && plan.kind == 7) {
                result = master->getGachaResultNRSet(gachaId);
            } else {
                result = master->getGachaResult(gachaId, 0);
            }
        }
        if (!givesSomething(plan, result)) {
            if (preview) continue;
            engine::log("gacha %d: a drawn result gives nothing; the draw is not made", gachaId);
            return Record();
        }
        noteGuarantees(plan, result);
        if (preview) return finish(this, plan, result, true);
        results.push_back(std::move(result));
    }
    if (preview) return Record();

    // Then the cards; the charge and the log only once every one of them is stored. A write
    // that fails undoes the whole draw (the batch stores all of it or nothing).
    for (const Record& result : results) {
        bool stored = false;
        finish(this, plan, result, false, &stored);
        if (!stored) {
            engine::log("gacha %d: a drawn card could not be stored; nothing is charged", gachaId);
            return Record();
        }
    }
    reportDraw(plan);
    if (plan.daily) stampDailyDraw(gachaId);

    const int now = userrows::nowSeconds();
    const Record& gacha = plan.gacha;
    const int giftId = intOf(gacha, "GIFT_ID");
    const int number = intOf(gacha, "NUMBER");
    if (plan.bonus && giftId > 0 && number > 0) {
        const Record item = master->getSubItemData(giftId);
        if (!item.empty()) {
            char title[256];
            std::snprintf(title, sizeof title, "%s ×%i", textOf(item, "NAME").c_str(), number);
            Record present;
            present["EVENT"] = "GACHA_SUB";
            present["EVENT_ID"] = giftId;
            present["TITLE"] = std::string(title);
            present["MESSAGE"] = "フレンドガチャ10連のおまけです。";
            present["ITEM_TYPE"] = 1;
            present["ITEM_ID"] = giftId;
            present["ITEM_NUM"] = number;
            present["STATUS"] = 0;
            present["SYSTEM_FIRST_TIME"] = now;
            present["SYSTEM_ACCESS_TIME"] = now;
            userPresent_insert(present);
        }
    }

    if (plan.ticketDraw) {
        Record ticket = gachaTicketItem;
        ticket["STATUS"] = 1;
        ticket["SYSTEM_ACCESS_TIME"] = now;
        userTimeLimitItem_update(ticket);
    } else if (plan.daily) {
        consumePurchasedCandy(kDailyPrice);
    } else if (isDiamonds(plan.code)) {
        consumeCandy(plan.price, "gacha");
        if (gachaTicketKind >= 1) {
            userTicket -= gachaTicketKind;
            if (userTicket < 0) userTicket = 0;
        }
        updateUserStatus();
        gachaTicketKind = 0;
    } else if (plan.code == kCurrencyFriendPoint) {
        userFriendPoint -= plan.price;
        updateUserStatus();
    }

    Record log;
    log["GACHA_ID"] = gachaId;
    log["GACHA_TYPE"] = plan.gachaType;
    log["GACHA_COUNT"] = plan.count;
    log["USE_ITEM_TYPE"] = plan.code;
    log["USE_ITEM_COUNT"] = plan.price;
    log["SYSTEM_FIRST_TIME"] = now;
    log["SYSTEM_ACCESS_TIME"] = now;
    userGacha_insert(log);
    if (!batch->commit()) {
        // Nothing of the draw is the player's: no result, and the balances as stored.
        engine::log("gacha %d: the draw could not be stored; nothing is charged", gachaId);
        gachaResultCards.clear();
        setUserStatus();
        return Record();
    }
    return log;
}

// ---------------------------------------------------------------------------- button queries

int DataUser::canGacha1LimitPurchasedGacha(int gachaId, int limit) {
    const Record count = userGacha_getCount(gachaId);
    if (!count.empty() && intOf(count, "GACHA_COUNT") >= 1) {
        const int left = limit - intOf(count, "GACHA_COUNT");
        return left <= 0 ? 0 : left;
    }
    return limit;
}

bool DataUser::canDailyPurchasedGacha(int gachaId) {
    const int stamp = AppData::getInt(dailyStampKey(gachaId));
    if (stamp == 0) return true;
    return stamp < userday::todayMidnight();
}

// A price of 0 or less pays for nothing (and is never divided by).
int DataUser::getFriendGachaCanCount(int price) {
    if (price <= 0) return 0;
    const int count = static_cast<int>(std::floor(static_cast<float>(userFriendPoint) / static_cast<float>(price)));
    return count < 0 ? 0 : count;
}
