// NodeRankingVote: the player's cheer history over the running scene, hosted by
// Base::showRankingVotePopup (on its dimmed layer, tag 99999956). From the player database only:
// the player's name and id, then for the events with cheer points (highest event id first, three
// more per read-more press) a header with the event's icon, period and total "%sPt." and one
// button per cheered idol ("%spt"), four to a line. An idol tap asks the owner for that idol's
// ranking ("gotoRankingChara") and leaves the pop-up open; the close button ("btn_close") calls
// Base::closeRankingVotePopup without a sound. Buttons for scripts: "idol_<index>", "btn_readmore".
#pragma once

#include <map>
#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"

namespace engine {
class LayerColor;
class Sprite;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeRankingVote : public BaseNode {
public:
    static constexpr float kLine = 68.0f;
    static constexpr int kEventsPerPage = 3;

    static NodeRankingVote* createWithParent(Base* owner);

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setUpUiLater();
    void setUpList();
    void modifyList();

    void onChara(engine::Ref* sender);
    void onShowVoteNext(engine::Ref* sender);
    void onClose(engine::Ref* sender);

    // The list's height: 68 a row, 34 more per event block, 110 with the read-more button, plus
    // 68; at least 410.
    static float contentHeight(const RecordList& rows, bool hasMore);

    Record userInfo;
    engine::Size listSize{990.0f, 410.0f};
    std::map<std::string, std::string> periodTexts;
    std::map<std::string, std::string> eventIcons;
    std::map<std::string, int> eventTotalPoints;
    RecordList cheerRows;
    bool hasMore = false;
    bool firstListing = true;
    bool listingDone = false;
    int pageCount = 0;
    engine::Sprite* frame = nullptr;
    engine::ui::ScrollView* historyList = nullptr;
    engine::LayerColor* historyLayer = nullptr;

protected:
    // Built once: the values, the frame, then the first listing.
    void onFirstEnter() override;

private:
    void list();
};
