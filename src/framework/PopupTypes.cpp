/*
 * Maps each pop-up type number to its frame picture and buttons, and each button action to the
 * name that scripts tap. Small builders produce the common one-button and two-button layouts,
 * while the unusual ones are written out in the table itself. The table is built on the first
 * lookup and then stays unchanged, and popupTypeLayout hands out pointers into it instead of
 * copies. Actions are only recorded here; playing sounds, closing and sending events is left to
 * the code that reads the layout.
 */
#include "framework/PopupTypes.h"

#include <map>

#include "app/AppPlatform.h"

namespace {

using A = PopupButtonAction;

// The layouts store plain char pointers. That works because string literals last for the whole
// run; a path put together at run time would need an owner elsewhere.
constexpr const char* kOk = "image/system/btn_ok.png";
constexpr const char* kOk1 = "image/system/btn_ok1.png";
constexpr const char* kNo = "image/system/btn_no.png";
constexpr const char* kYes = "image/system/btn_yes.png";
constexpr const char* kPopup4 = "image/system/popup_4.png";

// One button in the middle, at the usual height of 130. Types 29 and 30 keep this look but pass
// another action in place of the default.
PopupTypeLayout ok(const char* frame, A action = A::Positive) { return {frame, 0, {{kOk, action, 0, 130}}}; }

// Left and right sit 120 to either side of the centre, both at height 130. Layouts with other
// spacing or heights, such as type 35 with 150 and 86, are spelled out in full.
PopupTypeLayout pair(const char* frame, const char* left, A leftAction, const char* right, A rightAction) {
    return {frame, 0, {{left, leftAction, -120, 130}, {right, rightAction, 120, 130}}};
}

// The refusal is on the left and the agreement on the right, the same sides as in the hand-built
// pop-ups.
PopupTypeLayout noYes(const char* frame) { return pair(frame, kNo, A::Negative, kYes, A::Positive); }

const std::map<int, PopupTypeLayout>& layouts() {
    // A local static is created once, on the first call, so the table does not depend on the
    // start-up order of other globals. Each number must appear once only: a map built from a list
    // keeps a single entry per key and drops a duplicate without any error. A null picture or
    // frame is allowed and means the reader has to find the name elsewhere.
    static const std::map<int, PopupTypeLayout> table = {
        {0, ok(kPopup4)},
        {1, ok(kPopup4)},
        {2, noYes(kPopup4)},
        {3, noYes(kPopup4)},
        {4, {nullptr, 0, {{nullptr, A::CheckToggle, -172, 234}, {kNo, A::Negative, -120, 130}, {kYes, A::KeyedPositive, 120, 130}}}},
        {5, noYes("image/system/popup_1.png")},
        {6, {"image/gacha/popup_gacha_ticket.png", 0,
             {{"image/gacha/btn_gacha_no.png", A::Negative, -240, 130},
              {"image/gacha/btn_ok_noticket.png", A::Positive, -30, 130},
              {"image/gacha/btn_ok_withticket.png", A::TicketPositive, 200, 130}}}},
        {7, pair("image/gacha/popup_gacha_ticket.png", kNo, A::Negative, "image/gacha/btn_to_shop.png", A::Positive)},
        {8, noYes("image/gacha/popup_daily.png")},
        {9, noYes("image/gacha/popup_gacha2.png")},
        {10, ok("image/gacha/popup_gacha2.png")},
        {11, ok("image/another/popup_energy_recovery2.png")},
        {12, pair(kPopup4, "image/system/btn_retire.png", A::SilentNegative, "image/system/btn_restart.png", A::SilentPositive)},
        {13, {kPopup4, 0, {{"image/system/btn_restart.png", A::SilentPositive, 0, 130}}}},
        {14, pair(kPopup4, "image/system/btn_stop.png", A::SilentNegative, "image/system/btn_restart.png", A::SilentPositive)},
        {15, pair(kPopup4, "image/tutorial/btn_retry.png", A::SilentNegative, "image/tutorial/btn_finpractice.png", A::SilentPositive)},
        {16, pair(kPopup4, "image/tutorial/btn_retry.png", A::Negative, "image/tutorial/btn_finpractice.png", A::Positive)},
        {17, pair("image/system/popup_2.png", "image/system/btn_retire.png", A::SilentNegative, kYes, A::SilentPositive)},
        {18, {"image/system/popup_2.png", 0,
              {{"image/system/btn_quit.png", A::SilentNegative, -230, 130},
               {"image/live/btn_restart_item.png", A::SilentPositive, 0, 130},
               {"image/live/btn_restart_movie.png", A::SilentReward, 230, 130}}}},
        {19, {"image/system/popup_2.png", 0, {{kYes, A::SilentPositive, 0, 130}}}},
        {20, pair(kPopup4, kNo, A::SilentNegative, kYes, A::SilentPositive)},
        {21, ok("image/live/popup_mission.png")},
        {22, ok("image/system/popup_readafter.png")},
        {23, ok(nullptr)},
        {24, ok("image/live/popup_musicopen.png")},
        {27, {"image/present/popup_get.png", 0, {{kOk1, A::Positive, 0, 130}}}},
        {28, {"image/shop/frame_finish.png", 0, {{kOk1, A::Positive, 0, 150}}}},
        {29, ok(kPopup4, A::BackToTitle)},
        {30, ok(kPopup4, A::OpenStorePage)},
        {33, {"image/tutorial/popup_tutorial1.png", 50,
              {{"image/tutorial/btn_kiyaku.png", A::ShowTerms, 0, 94},
               {"image/tutorial/btn_disagree.png", A::Negative, -120, 172},
               {"image/tutorial/btn_agree.png", A::Positive, 120, 172}}}},
        {34, {"image/tutorial/popup_tutorial2.png", 0, {{kOk, A::Positive, 0, 116}}}},
        {35, {"image/system/popup_recover.png", 0, {{kNo, A::Negative, -150, 86}, {kYes, A::Positive, 150, 86}}}},
        {36, ok("image/event/popup_event_wait.png")},
        {37, {"image/migration/popup_send5.png", 0, {}}},
        {38, ok(kPopup4)},
        {39, noYes(kPopup4)},
        {40, ok("image/live/popup_specialdone.png")},
        {41, noYes("image/tutorial/popup_pickconfirm.png")},
        {42, pair("image/tutorial/popup_pickconfirm_final.png", "image/tutorial/btn_reselect.png", A::Negative, kYes, A::Positive)},
        {43, ok("image/system/popup_error.png")},
        {44, ok("image/shop/popup_purchase_error.png")},
        {45, {kPopup4, 60,
              {{kNo, A::Negative, 0, 94},
               {"image/event/coop/btn_staminasend_dia.png", A::CandyPositive, -124, 180},
               {"image/event/coop/btn_staminasend_coin.png", A::CoinPositive, 124, 180}}}},
        // The save-failure notice that tries again: its own button first, the way home left of it.
        {kSaveFailedWithWayHomeType, {kPopup4, 0, {{kOk, A::Positive, 120, 130}, {"image/system/btn_home.png", A::Negative, -120, 130}}}},
    };
    return table;
}

}  // namespace

const PopupTypeLayout* popupTypeLayout(int type) {
    // Gaps in the numbering come out as null, so the result must be tested before use: 24 gives a
    // layout, 25 does not. A pointer that was found stays valid, since the map is never changed
    // after it is built.
    auto it = layouts().find(type);
    return it == layouts().end() ? nullptr : &it->second;
}

// Passes the address on unchanged, so callers need only this header and not the platform one.
void openPopupUrl(const std::string& url) { app::Application::openURL(url); }

// Actions that differ just in sound or in an extra step share one name, so a script need not know
// the variant. Within each layout of the table the names are distinct: type 18, for example, has
// "negative", "positive" and "reward". A new layout should keep to that, or a tap by name becomes
// ambiguous.
const char* popupButtonName(PopupButtonAction action) {
    using A = PopupButtonAction;
    // Every action is listed and there is no default branch, which lets a compiler warn when a new
    // action is added without a name.
    switch (action) {
        case A::Positive:
        case A::SilentPositive:
        case A::KeyedPositive: return "positive";
        case A::Negative:
        case A::SilentNegative: return "negative";
        case A::TicketPositive: return "ticket";
        case A::CandyPositive: return "candy";
        case A::CoinPositive: return "coin";
        case A::SilentReward: return "reward";
        case A::CheckToggle: return "check";
        case A::BackToTitle: return "title";
        case A::OpenStorePage: return "store";
        case A::ShowTerms: return "terms";
    }
    // Reached only by a value that matches none of the listed actions; the caller then gets an
    // empty name, not a null pointer.
    return "";
}
