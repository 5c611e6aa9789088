// NodeGameFriendTop: the first panel of the friends screen, kept for the life of the scene. The
// header, the back button to the home, the four menu buttons (0 the friend list, 1 requests sent,
// 2 requests received, 3 the id search; each button and its menu carry the number as tag) with
// their counts and NEW marks, and, while the invitation campaign runs, the invitation button.
//
// Menus 0 to 2 send "hideLeaderCharaImg", slide the panel out and then relay "onList",
// "onRequesting" or "onRequested" to the scene. Menu 3 opens the id search pop-up (tag 99999993 on
// the panel, over a touch-swallowing layer): the own id as a copy button ("onClipBoard"), an edit
// box of at most 10 characters and the search button, which searches the text as typed (an empty
// text does nothing).
//
// setMenuLabel shows a count and compares it with the stored "PAST_FRIEND_COUNT%d": a rise shows the
// NEW mark (tag 4) and, for menus 0 and 2, sets a voice that playSound plays later (at most one per
// call, the new-friend voice first); a different count is stored.
#pragma once

#include <string>

#include "framework/BaseNode.h"
#include "platform/EditBox.h"

namespace engine {
class LayerColor;
class MenuItem;
}  // namespace engine

class NodeGameFriendTop : public BaseNode, public engine::ui::EditBoxDelegate {
public:
    static constexpr int kSearchPopupTag = 99999993;
    static constexpr int kInviteMenuTag = 50;
    static constexpr int kNewMarkTag = 4;

    static NodeGameFriendTop* createWithParent(Base* scene);
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    void onMenu(engine::Ref* sender);
    void onFriendInvite(engine::Ref* sender);
    void onSearch(engine::Ref* sender);
    void setMenuLabel(int menu, int count);
    void clearNewLabel(int menu);
    void playSound();

    // The menu button of the number (null when none).
    engine::MenuItem* menuButton(int menu) const;
    // The number of open invitation rewards, or -1 when the button is not shown.
    static int openInviteRewards();

    void editBoxReturn(engine::ui::EditBox* editBox) override;

    // ---- members ----
    engine::LayerColor* baseLayer = nullptr;
    engine::ui::EditBox* idEditBox = nullptr;
    bool isSearchPopupOpen = false;
    bool isFriendNewVoice = false;
    bool isFriendOfferVoice = false;

private:
    void openSearchPopup();
    void closeSearchPopup();
    void onCopyId(engine::Ref* sender);
    void onBackHome(engine::Ref* sender);
};
