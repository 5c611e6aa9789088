// NodeGameLessonPartyTop: the teams screen. Five pages in a page view, page p showing team "ID"
// p + 1 (the teams are read in "ID" order): the team's name, its totals with the leader's leader
// skill (DataUser::getPartyInfo), the leader skill's text and the seven member cards. Around the
// pages: five numbered team buttons (the lit one is the page shown; the main team's mark sits over
// the main team's button), the arrows, the back and home buttons and three actions: disband, the
// position change and make-main. Each page has its rename button. For scripts the buttons are
// named after what they call ("onBack", "onLeft", "onRight", "onRemove", "onPositionChange",
// "onMain", "onEdit"), the team buttons "team1" to "team5", the pages "page1" to "page5" and a
// page's member cards "member1" to "member7" by their slot (every page stands in the view, the
// ones not shown beside it: a path names the page, "page1/member7").
//
// Every change is written at once to the player database and announced with
// DataServer::postPartyInfo. A member tap, the back button and the position change are ignored
// while the panel is busy (the slide-out they start keeps it busy).
//
// The lesson scene makes the panel on "onParty", keeps it (hidden by its slide) while the card
// list or the position change is open, calls updateParty after a change of members, and removes
// it on "backToTopFromParty".
#pragma once

#include <array>
#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/EditBox.h"

namespace engine {
class MenuItemImage;
class Sprite;
namespace ui {
class PageView;
class Widget;
}  // namespace ui
}  // namespace engine

class NodeGameLessonPartyTop : public BaseNode, public engine::ui::EditBoxDelegate {
public:
    static constexpr int kRenamePopupTag = 99999975;
    static constexpr int kTutorialTag = 66666666;
    static constexpr int kPageCount = 5;
    // The font of the rename box (a font-name setting of the platform's edit box; it is not a
    // file of this program).
    static constexpr const char* kRenameFont = "A-OTF-ShinMGoPro-Medium.otf";
    static constexpr int kRenameMaxLength = 10;

    static NodeGameLessonPartyTop* createWithParent(Base* owner);

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // The edit box's delegate: nothing is done on its calls.
    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    // Re-reads the teams, rebuilds the page shown in its place and posts the leader card.
    void updateParty();

    void setUpUi();
    // One team's page: a widget of the page view's size tagged with the page index.
    engine::ui::Widget* getPageLayout(int page);
    void setBtnIndexImage(int page);
    int currentPage() const;

    // ---- buttons ----
    void onBack(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onPage(engine::Ref* sender);
    void onRemove(engine::Ref* sender);
    void onPositionChange(engine::Ref* sender);
    void onMain(engine::Ref* sender);
    void onEdit(engine::Ref* sender);
    void finishEdit(engine::Ref* sender);
    void onEditCancel(engine::Ref* sender);

    // ---- members ----
    RecordList teams;
    int mainPartyIndex = 0;
    engine::ui::PageView* pageView = nullptr;
    std::array<engine::MenuItemImage*, kPageCount> teamButtons{};
    std::array<engine::Vec2, kPageCount> btnPos{};
    engine::Sprite* mainMark = nullptr;
    engine::ui::EditBox* nameEditBox = nullptr;  // while the rename pop-up is open
    bool isRenameOpen = false;

private:
    void onCharaTap(engine::Ref* sender);
    void showTutorial();
    void addMemberButton(engine::Node* frame, int slot, int userCharaId);
    void turnTo(int page);
    void onFirstEnter() override;
};
