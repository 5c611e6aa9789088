// The star-point bonus lines of the gains page: the general bonuses in list order, then per
// rarity and status the last matching row. The list shows its top 156 points and does not scroll.
#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "widgets/WidgetPictures.h"
#include "scenes/liveresult/NodeGameLiveResultGain.h"

using namespace engine;
using records::floatOf;
using records::intOf;
using records::textOf;

namespace {

// At 40 points a line the 156-point window holds just under four lines.
constexpr float kLineHeight = 40.0f;
constexpr float kViewHeight = 156.0f;
constexpr float kWidth = 452.0f;

}  // namespace

// Builds the lines into a fresh layout on each call and hangs it in a scroll view that is made
// once and kept. An empty bonus list returns at once and leaves whatever an earlier call built.
void NodeGameLiveResultGain::setUpList4calc() {
    const RecordList& bonuses = DataUser::getInstance()->liveStarPointBonusList;
    if (bonuses.empty()) return;

    // One slot per bonus row is reserved, though rarity rows may share a line: 3 rows need 120 and
    // get 156, 6 rows get 240.
    const float height = std::max(kViewHeight, kLineHeight * float(bonuses.size()));
    // The old layout has to go before the pointer is overwritten, or two lists would lie over each
    // other.
    if (bonusListLayout) bonusListLayout->removeFromParent();
    bonusListLayout = ui::Layout::create();
    bonusListLayout->setContentSize(Size(kWidth, height));

    int line = 0;
    // A line's place is used up even when it shows nothing.
    auto addLine = [&](const std::string& name, const std::string& value) {
        const float y = height - kLineHeight * float(line) - 52.0f;
        ++line;
        if (name.empty() && value.empty()) return;
        // Name and value are two labels over the same box, one aligned left and one right.
        for (bool right : {false, true}) {
            Label* label = Manager::getCommonLbl(18);
            label->setDimensions(425, 40);
            label->setHorizontalAlignment(right ? TextHAlignment::RIGHT : TextHAlignment::LEFT);
            label->setTextColor(Manager::hexToColor("333333", 255));
            label->setString(right ? value : name);
            label->setPosition(0, y);
            bonusListLayout->addChild(label, 1);
        }
    };

    for (const Record& row : bonuses) {
        if (intOf(row, "RARE") != 0) continue;
        switch (intOf(row, "TYPE")) {
            // CALC is the share on top of 1 here, so 0.25 reads "x1.25"; type 2 adds a flat
            // number, so 300 reads "+300".
            case 1: addLine(textOf(row, "NAME"), widgetpictures::formatDouble("x%0.2f", floatOf(row, "CALC") + 1.0)); break;
            case 2: addLine(textOf(row, "NAME"), widgetpictures::formatDouble("+%0.f", floatOf(row, "CALC"))); break;
            default: addLine("", ""); break;
        }
    }
    for (const Record& rarity : DataMaster::getInstance()->getRareData()) {
        for (int status : {0, 1}) {
            const Record* last = nullptr;
            // There is no break, so a later match replaces an earlier one. The pointer goes into
            // the user's list, which must not change during this loop.
            for (const Record& row : bonuses)
                if (intOf(row, "RARE") == intOf(rarity, "RARE") && intOf(row, "STATUS") == status) last = &row;
            // Unlike an unknown type above, a missing rarity row takes up no slot.
            if (!last) continue;
            addLine(textOf(rarity, status == 0 ? "NAME" : "EVO_NAME") + "ボーナス",
                    widgetpictures::formatDouble("x%0.2f", floatOf(*last, "CALC") + 1.0));
        }
    }

    if (!bonusScrollView) {
        bonusScrollView = ui::ScrollView::create();
        bonusScrollView->setContentSize(Size(kWidth, kViewHeight));
        bonusScrollView->setBounceEnabled(false);
        bonusScrollView->setAnchorPoint(Vec2::ZERO);
        bonusScrollView->setPosition(60, 281);
        bonusScrollView->setScrollBarAutoHideEnabled(false);
        bonusScrollView->setScrollBarOpacity(0);
        bonusScrollView->setScrollBarColor(Color3B(255, 255, 255));
        bonusScrollView->setTouchEnabled(false);
        pageLayer->addChild(bonusScrollView, 2);
        leftNodes.push_back(bonusScrollView);
    }
    bonusScrollView->addChild(bonusListLayout, 1);
    bonusScrollView->setInnerContainerSize(bonusListLayout->getContentSize());
    // Touch is off, so the position set here is the one the player sees; it comes after the inner
    // size because the top depends on that size.
    bonusScrollView->jumpToTop();
}
