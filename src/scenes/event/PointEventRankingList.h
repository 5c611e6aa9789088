// PointEventRankingList: what the ranking lists of the score event and the team score event
// share. The list frame with its back button ("onBack" after the slide-out, then
// "backToTopFromRankingList" to the screen), a tab frame with one button and one page layer a tab
// (the first shown, the others one width to the right when a tab hides them), the tab switch and
// the paging buttons of the pages (eventranking::pressPaging). The screen's "onPointRankingUpdate"
// and "onHighScoreRankingUpdate" rebuild the page of that ranking.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "framework/BaseNode.h"
#include "scenes/event/EventRankingPage.h"

namespace engine {
class Layer;
class MenuItemImage;
}  // namespace engine

class PointEventRankingList : public BaseNode {
public:
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    virtual void initValues() = 0;
    virtual void setUpUi() = 0;
    virtual void setUpEventPointRankingList() = 0;
    virtual void setUpHighScoreRankingList() = 0;

    void onBack(engine::Ref* sender);
    // "se_btn_negative", the tab of the sender's tag shown and the others hidden, then onTabChosen.
    void onTabBtn(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onLeft2(engine::Ref* sender);
    void onRight2(engine::Ref* sender);
    void onMenu(engine::Ref* sender);

protected:
    // One tab: the x of its button in the tab frame, its button menu's name and its page's name.
    struct TabPlace {
        float x;
        const char* tabName;
        const char* pageName;
    };
    // The panel's own tab buttons and page layers, one entry a tab.
    struct Tabs {
        std::span<engine::MenuItemImage*> buttons;
        std::span<engine::Layer*> pages;
    };

    // The size, the values, the screen, then the owner's loading closed.
    void onFirstEnter() override;
    virtual Tabs tabs() = 0;
    virtual std::string tabPicture(int tab, bool on) const = 0;
    // What a shown tab asks of the screen (its page, on the first visit).
    virtual void onTabChosen(int tab) = 0;

    // The list frame on the event's background (eventparts::addListPanelFrame with the ranking
    // header), the tab frame at (697, H - 49) (z 3, right list) with a button a tab (tag = tab), and
    // an empty page layer a tab (z 1, right list), all filled into tabs().
    void addTabbedFrame(const std::string& background, const char* tabFrame, std::initializer_list<TabPlace> places);
    // A page spec whose paging buttons call this panel's handlers.
    eventranking::PageSpec pagingSpec();
    void sendToOwner(const std::string& event);
};
