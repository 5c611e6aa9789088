// The chart-check BPM entry inside the running live scene's layer: a value out of range keeps the
// entry open behind its message, a value in range closes it through the scene's handler, which
// removes the layer that holds the entry while the entry's own handler runs.
#include <gtest/gtest.h>

#include "scenes/live/LiveFixture.h"
#include "app/AppData.h"
#include "platform/Menu.h"
#include "scenes/live/LiveBpmInput.h"
#include "scenes/liveselect/NodeMakerBpmInput.h"

namespace {

using namespace livetest;

class BpmEntryTest : public LiveTest {};

TEST_F(BpmEntryTest, OutOfRangeKeepsTheEntryAndAValueClosesItOnce) {
    GameLiveScene* live = startLive();
    ASSERT_NE(live, nullptr);
    AppData::setString("selectedExcel", "sheetB");
    live->showMakerBpmInputPopup();
    engine::Node* layer = live->getChildByTag(LiveBpmInput::kLayerTag);
    ASSERT_NE(layer, nullptr);
    auto* entry = dynamic_cast<NodeMakerBpmInput*>(layer->getChildByTag(1));
    ASSERT_NE(entry, nullptr);

    for (const char* text : {"49", "4294967416"}) {
        entry->bpmEditBox->setText(text);
        entry->onSend(entry->sendButton);
        ASSERT_NE(live->getChildByTag(OverlayTag::kPopup), nullptr) << text;
        EXPECT_EQ(records::textOf(live->popupDescription, "title"), "BPM入力");
        // Its OK closes the message and sends "backToTop", which the live scene ignores.
        live->closePopup();
        live->eventFromView(records::textOf(live->popupDescription, "positiveSelector"), nullptr);
        stepSeconds(0.3);
        EXPECT_EQ(live->getChildByTag(LiveBpmInput::kLayerTag), layer) << text;
        EXPECT_EQ(layer->getChildByTag(1), entry) << text;
    }

    entry->bpmEditBox->setText("120");
    entry->onSend(entry->sendButton);
    stepSeconds(0.3);
    EXPECT_EQ(AppData::getInt("MAKER_BPM_sheetB"), 120);
    EXPECT_EQ(live->reports.bpmInput.makerBpm, 120);
    EXPECT_EQ(live->getChildByTag(LiveBpmInput::kLayerTag), nullptr);
    // A second close would read the setting again.
    AppData::setInt("MAKER_BPM_sheetB", 130);
    stepSeconds(0.5);
    EXPECT_EQ(live->reports.bpmInput.makerBpm, 120);
}

}  // namespace
