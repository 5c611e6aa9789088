// NodeGameProfile: a player's profile pop-up over the running scene, the child with tag 99999969
// of the dimmed layer with tag 99999970 that Base::showProfilePopup adds.
//
// The face is decided by the id alone: the player's own profile when "userid" is, byte for byte,
// the status "USER_ID"; another player's otherwise. On entry it asks the server for the profile
// ("/user/profget/"; the own profile's first opening sends it instead, "/user/profupdate/", until
// "IS_PROFILE_SEND" is stored) and shows only its dimmed layer until the reply has come; the
// content (rank, name, id, comment, leader card, name plate with its badge, the counts per
// difficulty) is built once, from the reply.
//
// Own face: the name (tag 0) and comment (tag 1) edit boxes; the return key sends a changed text
// to the word check, and the change is stored and sent only when that check answers
// ("onCheckUserRegComplete", which the server client hands to the open profile; it acts on the
// completion of a check it started, once). The plate opens the plate picker: a grid of the
// player's plates, four a column, three columns a page, paged by arrows or a slider; OK makes the
// chosen plate the one in use on the device and on the server. Other face: the friend request
// (both request statuses 0) and the report, once per opening. Both: the id copy and the back
// button, which closes the pop-up through its owner and tells it "closeProfilePopup".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/EditBox.h"

namespace engine {
class Label;
class LayerColor;
class Layer;
class MenuItemImage;
class Sprite;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeCommonSlider;

class NodeGameProfile : public BaseNode, public engine::ui::EditBoxDelegate {
public:
    static constexpr int kViolationPopupTag = 99999968;
    static constexpr int kPlateGridTag = 99999978;
    static constexpr int kChoiceFrameTag = 10000;
    static constexpr int kInUseFrameTag = 10001;
    static constexpr float kPageWidth = 810.0f;
    static constexpr float kViewHeight = 290.0f;
    static constexpr const char* kDefaultComment = "よろしくお願いします！";

    // The pop-up for the player of the record ("userid" as text, "userrank", "username",
    // "lcharaid", "lcharastatus"), owned by the scene.
    static NodeGameProfile* createWithParent(Base* owner, Record record);
    static NodeGameProfile* create();

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // ---- edit box delegate ----
    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    void initValues();
    void setUpUi();
    // The content, from targetRecord and the server client's profile; once.
    void setUpUiLater();
    void onEditName(engine::Ref* sender);
    void onFriendRequest(engine::Ref* sender);
    void onCopy(engine::Ref* sender);
    void onReport(engine::Ref* sender);
    void showViolationPopup(const std::string& name);
    void closeViolationPopup();
    void onBack(engine::Ref* sender);

    // ---- plate picker ----
    void onPlate(engine::Ref* sender);
    void setUpList();
    void onPlateSelected(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onPlateSave(engine::Ref* sender);
    void onBackToProfile(engine::Ref* sender);
    // The grid's width for n plates: four a column, 270 a column, never below one page.
    static float gridWidth(size_t plates);
    // The scroll fraction (0 to 1) one page left or right of the offset, for a scrollable width
    // above 0.
    static float pageFraction(float scrollable, float offset, bool right);

    // ---- members ----
    Record targetRecord;
    std::string userId;
    bool isOwnProfile = false;
    bool contentBuilt = false;
    Record profileData;
    std::map<std::string, std::string> eventPeriods;
    engine::LayerColor* dimLayer = nullptr;
    engine::Sprite* frame = nullptr;
    engine::ui::EditBox* nameBox = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::ui::EditBox* commentBox = nullptr;
    engine::Label* commentLabel = nullptr;
    engine::MenuItemImage* friendRequestButton = nullptr;
    engine::MenuItemImage* reportButton = nullptr;
    // 0 the name, 1 the comment: what the pending word check is for.
    int editMode = -1;
    std::string pendingText;
    // A word check this pop-up started has not answered yet.
    bool regCheckPending = false;

    // The plate and its badge (null until made).
    engine::MenuItemImage* plateItem = nullptr;
    engine::Node* plateNode = nullptr;  // the plate picture or button the badge lies on
    engine::Sprite* plateOverlay = nullptr;
    engine::Sprite* idolIcon = nullptr;
    engine::Label* idolNameLabel = nullptr;
    engine::Label* plateRankLabel = nullptr;
    engine::Label* eventPeriodLabel = nullptr;

    RecordList plateList;
    std::vector<engine::Node*> plateButtons;  // in the grid, not owned
    std::optional<Record> chosenPlate;
    float scrollOffset = 0.0f;
    float pageWidth = kPageWidth;
    engine::LayerColor* pickerDimLayer = nullptr;
    engine::Layer* pickerLayer = nullptr;
    NodeCommonSlider* plateSlider = nullptr;
    engine::ui::ScrollView* plateScrollView = nullptr;

protected:
    void onFirstEnter() override;

private:
    // The badge parts of a plate of the event, idol and rank on the picture lying centred at the
    // point of the parent.
    struct Badge {
        engine::Sprite* overlay = nullptr;
        engine::Sprite* idol = nullptr;
        engine::Label* name = nullptr;
        engine::Label* rank = nullptr;
        engine::Label* period = nullptr;
    };
    Badge addPlateBadge(engine::Node* parent, const engine::Vec2& centre, int eventId, int plateId, int girlId,
                        int rankNum) const;
    void drawProfilePlate();
    void closePicker();
    // Width of the grid less the view's: how far the list scrolls.
    float scrollableWidth() const;
    void syncSliderToList();
};
