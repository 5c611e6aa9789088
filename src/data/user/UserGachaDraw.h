// The draw steps shared by the gacha draw (UserGacha.cpp) and the list gacha (UserListGacha.cpp):
// the plan a draw kind gives, the choice of each result and its finishing into a card or a sub
// item. Internal to the player data.
#pragma once

#include "data/Record.h"

class DataUser;

namespace gachadraw {

// Draw kinds of DataUser::gachaDrawKind with a rule of their own.
constexpr int kSrTicket = 101;
constexpr int kUrTicket = 102;
constexpr int kSrPlusTicket = 103;
constexpr int kDaily = 201;
constexpr int kDailyPrice = 20;
constexpr int kDailyLoggedCode = 3;

// What one draw action does, from the gacha's master row and the working state.
struct Plan {
    int gachaId = 0;
    Record gacha;        // the master row
    int gachaType = 0;   // "GACHA_TYPE"; 1: priced per draw, sheet rows of "TYPE" 1 are sub items
    int kind = 0;        // gachaDrawKind
    int count = 0;       // number of draws
    int price = 0;
    int code = 0;        // the currency code logged as "USE_ITEM_TYPE"
    bool ticketDraw = false;
    bool daily = false;
    bool urGuarantee = false;  // last card from the UR rows (11-draw with the UR ticket)
    bool srGuarantee = false;  // last card from the SR rows ("SR_SET" 1)
    bool bonus = false;        // the "GACHA_SUB" present
};

// The plan of DataUser::gachaDrawKind for the gacha.
Plan makePlan(DataUser* du, int gachaId);

// The analytics report of a draw ("onGA", "wuq", "gacha", "gacha<type>_<count>", 1, 1, 0).
void reportDraw(const Plan& plan);

// The lottery of the ticket kinds, the daily kind and the per-draw-priced gachas; false when the
// draw is an ordinary one that the caller's own rule decides.
bool chooseSpecial(const Plan& plan, int index, Record& out);

// Stamps today's daily draw of the gacha (DataUser::canDailyPurchasedGacha reads it).
void stampDailyDraw(int gachaId);

// Whether a drawn result gives the player something: a sub item of a per-draw-priced gacha, or a
// card with a master row.
bool givesSomething(const Plan& plan, const Record& result);

// Switches the guarantees off when the result is a card of their rarity or better.
void noteGuarantees(Plan& plan, const Record& result);

// The picked idol's SR card on the gacha's sheet (the first of the idol's SR cards in master
// order that the sheet lists as SR); empty when there is none.
Record pickedIdolSr(int gachaId, int girlId);

// Finishes one drawn result into DataUser::gachaResultCards: a sub item (given unless in preview)
// or a card ("IS_NEW", "USER_CHARA_ID", "RARE", "TYPE" 2; written unless in preview). Returns the
// finished record; *stored (when given) tells whether the card was written (a card whose write
// failed has "USER_CHARA_ID" 0). Guarantees are the caller's (noteGuarantees).
Record finish(DataUser* du, const Plan& plan, Record result, bool preview, bool* stored = nullptr);

}  // namespace gachadraw
