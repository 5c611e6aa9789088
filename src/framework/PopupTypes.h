// The 47 layouts of the data-driven pop-up (Base::showPopup): the frame picture of each type and
// its buttons with what each does. The texts of each type are built in BasePopup.cpp.
#pragma once

#include <string>
#include <vector>

// What a button of the data-driven pop-up does (sound, then close, then the event).
enum class PopupButtonAction {
    Positive,        // "se_btn_positive"; "positiveSelector"
    Negative,        // "se_btn_negative"; "negativeSelector"
    SilentPositive,  // no sound; "positiveSelector"
    SilentNegative,  // no sound; "negativeSelector"
    TicketPositive,  // "se_btn_positive"; "positiveTicketSelector"
    CandyPositive,   // "se_btn_positive"; "positiveCandySelector"
    CoinPositive,    // "se_btn_positive"; "positiveCoinSelector"
    SilentReward,    // no sound; "positiveRewardSelector"
    CheckToggle,     // the check box; the pop-up stays open
    KeyedPositive,   // "se_btn_positive"; clears the stored int "key" when ticked; "positiveSelector"
    BackToTitle,     // "se_btn_positive"; the title scene, no event
    OpenStorePage,   // "se_btn_positive"; the store page in the browser, no event
    ShowTerms,       // "se_btn_positive"; the terms-of-use pop-up, no event
};

struct PopupButtonLayout {
    const char* picture;  // null for the check box (its picture is the description's "check_off")
    PopupButtonAction action;
    float dx;             // from the horizontal centre of the screen
    float y;
};

struct PopupTypeLayout {
    const char* frame;    // null where the description or a path rule names it (types 4, 23)
    float frameRaise;     // above the screen centre
    std::vector<PopupButtonLayout> buttons;
};

// The save-failure notice that tries again, with the way home beside its button.
inline constexpr int kSaveFailedWithWayHomeType = 46;

// The layout of a type; null for the types without content (25, 26, 31, 32 and any value outside
// 0 to 46).
const PopupTypeLayout* popupTypeLayout(int type);

// The name a pop-up's button goes by in the scene tree, after what it does ("positive",
// "negative", "check", "ticket", ...), so that scripts tap it by name.
const char* popupButtonName(PopupButtonAction action);

// Opens an address in the system browser.
void openPopupUrl(const std::string& url);
