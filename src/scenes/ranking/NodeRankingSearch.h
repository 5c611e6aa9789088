// NodeRankingSearch: the pop-up panel in which the player picks one idol. Several screens (the
// hosts) open it, each with a mode that decides which working-state member of DataUser receives
// the pick and which event the host gets when the picker is done.
//
// Host protocol
//   1. Create it with createWithParent(host, mode).
//   2. Set its tag to the first tab (1 solo; the picker reads its own tag when it enters).
//   3. Add it to a colour layer of the visible size with the tag kHostLayerTag (99999960), added
//      to the host at z 999999999, colour (30, 30, 30) with alpha 170, swallowing touches.
//   4. Closing the picker means that the host removes its child with tag kHostLayerTag.
//
// Entering resets DataUser::gachaSelectGirlId to -1 (in every mode). When the picker is done
// ("onCloseSearch": a pick, or the close button) it plays "se_btn_positive" and tells the host:
//   10  "onSetSearchGirl"; a pick stores the idol in DataUser::gachaSelectGirlId, the close button
//       leaves it at -1.
// Modes built so far: 10 (the select draw of the gacha top), listing every idol of the solo tab
// (by initial; rows of "IGNORE_ALBUM" 1 or "INITIAL_ID" 0 are not listed) as pick buttons of four
// columns. The framed form's other tabs and the other modes come with their hosts.
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine::ui {
class Layout;
class ScrollView;
}  // namespace engine::ui

class NodeRankingSearch : public BaseNode {
public:
    static constexpr int kHostLayerTag = 99999960;
    static constexpr int kModeGacha = 10;
    static constexpr int kTabSolo = 1;

    static NodeRankingSearch* createWithParent(Base* owner, int mode);

    void onEnter() override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // The entry list of the current tab, then its display.
    void setListData();
    void setUpList();

    // Button handlers (the sender is the pressed button; a pick button's tag is its entry).
    void onClose(engine::Ref* sender);
    void onChara(engine::Ref* sender);

    // ---- members, in declaration order ----
    RecordList entries;
    int currentTab = kTabSolo;
    int mode = 0;
    engine::ui::Layout* listContainer = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    bool ready = false;
    bool busy = false;
};
