// NodeRankingInfo: the page that explains the monthly rewards of the weekly and monthly rankings,
// hosted by Base::showBonusPopup (overlay 99999960, the panel under tag 1). Kind 1 is the monthly
// idol reward page, kind 2 the monthly group reward page, both on the news server
// (buildconfig::kNewsHost); any other kind has no page: the web view is asked for the empty
// address and shows nothing, and the close button still works.
//
// The web view (900 x 420, its bottom centre at half the visible width and 80 up) stands over the
// frame "image/ranking/popup_ranking_reward.png"; links follow weblinks::followLink in its plain
// form; the close button sends "onCloseBonusInfo" to the owner 0.2 s after the press, and the
// page then detaches itself.
#pragma once

#include <string>

#include "widgets/HostedPopupPanel.h"

class NodeRankingInfo : public WebPagePopupPanel {
public:
    static constexpr const char* kIdolPagePath = "/wuq-news/wuq_ios/idol_reward_monthly.html";
    static constexpr const char* kGroupPagePath = "/wuq-news/wuq_ios/group_reward_monthly.html";

    static NodeRankingInfo* createWithParent(Base* owner, int kind);
    // The address of a kind's page ("" for a kind without one).
    static std::string pageAddress(int kind);

    void initValues() {}
    void setUpUi();
    void setUpUiLater();

    int pageKind = 0;

protected:
    void onFirstEnter() override;
};
