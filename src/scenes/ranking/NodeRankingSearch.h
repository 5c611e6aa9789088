// NodeRankingSearch: the idol and group picker (least form). A host opens it with a search mode,
// sets its tag to the first tab and adds it inside its dimmed layer (tag 99999960); the host
// closes the picker by removing that layer.
//
// This form lists the idols of the first tab (by initial) and takes a pick: mode 3 (the lesson
// card list's idol filter) stores the idol in DataUser::charaListFilterPickedGirlId. Picking or
// closing ends in "onCloseSearch", which tells the host by mode ("closeGirlSearchPopup" for modes
// 1 to 4). The list display, the other tabs and the other modes' picks are not built here.
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"

class NodeRankingSearch : public BaseNode {
public:
    static constexpr int kHostLayerTag = 99999960;

    static NodeRankingSearch* createWithParent(Base* owner, int mode);

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setListData();
    // Picks the entry at the sender's tag (an index into entries).
    void onChara(engine::Ref* sender);
    void onClose(engine::Ref* sender);

    // ---- members ----
    RecordList entries;
    int currentTab = 1;
    int mode = 0;
    bool ready = false;
    bool busy = false;
};
