// The disc carousel at 1136 x 640 (a slot is 1136 / 6 wide): the opening turn, drags, swipes,
// taps and snaps, the wrap of the discs at both ends, one still disc, the property panel and the
// carousel without songs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "scenes/liveselect/LiveSelectFixture.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Config.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"
#include "support/Harness.h"

namespace {

using namespace liveselecttest;
using records::intOf;

// Slot n stands at n * 189.33, so slot 3 is the centre at 568. Slots 0 and 6 (x 0 and x 1136) are
// the same point of the ring, which is why six discs fill seven slot positions.
constexpr float kW = 1136.0f;
constexpr float kSlot = kW / 6.0f;
// A touch height inside the carousel's band (its origin stands at y 70).
constexpr float kBandY = 200.0f;

// The tests compare disc positions before and after an input. Disc i stays the same node while it
// travels round the ring; what changes is its x and, on a wrap, its musicIndex.
class CarouselTest : public LiveSelectTest {
protected:
    void SetUp() override {
        LiveSelectTest::SetUp();
        // Songs 1 to 8 get a jacket picture here; a test that needs a song without one has to use
        // another id.
        for (int id = 1; id <= 8; ++id) writeJacket(id);
    }
    // Waits for the opening turn to report its centre song, so a test starts with an idle carousel
    // and exactly one "onDiscSelect" already counted. It does not suit a carousel with one disc or
    // none: those report nothing, and the wait would fail.
    RecordingMusicSelect* openSettled() {
        RecordingMusicSelect* panel = openPanel();
        EXPECT_TRUE(runUntil([&] { return panel->count("onDiscSelect") == 1; }));
        step(2);  // the panel's slide has ended too
        return panel;
    }
    static std::vector<float> xs(const NodeMusicSelector* carousel) {
        std::vector<float> out;
        for (int i = 0; i < carousel->discCount; ++i) out.push_back(carousel->disc(i)->getPositionX());
        return out;
    }
    // Compares by disc index, so the earlier positions must come from xs() on the same carousel. A
    // failed size check leaves just this helper, not the calling test.
    static void expectMovedBy(const std::vector<float>& before, const NodeMusicSelector* carousel, float dx) {
        std::vector<float> after = xs(carousel);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            // Positions on the ring: both ends are one point.
            const float off = std::fmod(after[i] - (before[i] + dx) + 2 * kW, kW);
            EXPECT_NEAR(std::min(off, kW - off), 0.0f, 0.01f) << "disc " << i << " at " << after[i];
        }
    }
    static int playedSwipes() {
        int n = 0;
        // Matches on a part of the path, so other sounds played in the same test do not count.
        for (const std::string& path : playedPaths()) n += path.find("se_swipe") != std::string::npos ? 1 : 0;
        return n;
    }
    // The disc whose x is nearest.
    static NodeMusic* discAt(const NodeMusicSelector* carousel, float x) {
        NodeMusic* best = nullptr;
        for (int i = 0; i < carousel->discCount; ++i) {
            NodeMusic* d = carousel->disc(i);
            // The distance is plain, not around the ring: a disc at x 0 is the farthest from kW,
            // not the nearest. The strict comparison gives a tie to the lower disc index.
            if (!best || std::fabs(d->getPositionX() - x) < std::fabs(best->getPositionX() - x)) best = d;
        }
        return best;
    }
    static std::string jacketOf(const NodeMusic* disc) {
        return widgetpictures::pictureOf(dynamic_cast<engine::Sprite*>(disc->getChildByTag(NodeMusic::kJacketTag)));
    }
};

// Disc 0 starts at the left end with the selected song and has three slots to go to the centre. At
// four frames a slot that makes 12 right steps, and the report must come with the last of them,
// not before.
TEST_F(CarouselTest, OpeningTurnBringsTheSelectedSongToTheCentreOnTheTwelfthFrame) {
    writeSongs({1, 2, 3, 4, 5, 6, 7, 8});
    DataUser::getInstance()->selectedMusicId = 3;
    RecordingMusicSelect* panel = openPanel();
    NodeMusicSelector* carousel = panel->musicSelector;
    ASSERT_EQ(carousel->discCount, 6);
    NodeMusic* first = carousel->disc(0);
    EXPECT_FLOAT_EQ(first->getPositionX(), 0);
    EXPECT_EQ(intOf(carousel->visibleMusics[first->musicIndex], "ID"), 3);
    EXPECT_EQ(carousel->rightSteps, 12);
    step(11);
    EXPECT_LT(first->getPositionX(), 560);
    EXPECT_EQ(panel->count("onDiscSelect"), 0);
    step(1);
    EXPECT_NEAR(first->getPositionX(), 568, 0.01);
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(first->getLocalZOrder(), 90000);
    EXPECT_EQ(panel->count("onDiscSelect"), 1);
    EXPECT_EQ(carousel->musicId, 3);
    EXPECT_EQ(DataUser::getInstance()->selectedMusicId, 3);
    // Standing still must not report the centre song again.
    step(30);
    EXPECT_EQ(panel->count("onDiscSelect"), 1);

    // Geometry at the slots: half size and no opacity at the ends.
    NodeMusic* end = discAt(carousel, kW);
    // Opacity 0 at the ends hides the jump a disc makes from one side of the screen to the other.
    EXPECT_NEAR(end->getPositionX(), kW, 0.01);
    EXPECT_FLOAT_EQ(end->getScale(), 0.5f);
    EXPECT_EQ(end->getOpacity(), 0);
    NodeMusic* side = discAt(carousel, kSlot);
    EXPECT_EQ(side->getOpacity(), 255);
    // The depth falls by the whole points between disc and centre, so nearer discs are drawn in
    // front. For slot 1 the distance 378.67 is cut to 378, giving 89622.
    EXPECT_EQ(side->getLocalZOrder(), 90000 - int(568 - kSlot));
}

// One carousel goes through all the gestures in turn, so each block has to leave it idle for the
// next, and the positions are read afresh wherever a move is measured.
TEST_F(CarouselTest, DragsSwipesAndTaps) {
    writeSongs({1, 2, 3, 4, 5, 6, 7, 8});
    RecordingMusicSelect* panel = openSettled();
    NodeMusicSelector* carousel = panel->musicSelector;

    // 19 points keep the touch a tap; 20 move every disc by 20 and play the swipe once.
    std::vector<float> before = xs(carousel);
    testsupport::touchBegin(300, kBandY);
    testsupport::touchMove(319, kBandY);
    expectMovedBy(before, carousel, 0);
    EXPECT_EQ(playedSwipes(), 0);
    // The full 20 points since the touch began are applied at once, not just the one point past
    // the limit.
    testsupport::touchMove(320, kBandY);
    expectMovedBy(before, carousel, 20);
    testsupport::touchMove(330, kBandY);
    expectMovedBy(before, carousel, 30);
    EXPECT_EQ(playedSwipes(), 1);
    EXPECT_EQ(carousel->getChildByTag(NodeMusicSelector::kPropertyTag), nullptr) << "hidden while dragged";
    // Released to the right by 30: one slot to the right in four frames.
    testsupport::touchEnd(330, kBandY);
    EXPECT_EQ(carousel->rightSteps, 4);
    step(4);
    // The slot is measured from where the drag began, not from the release: 30 points were dragged
    // already, so the four frames cover the remaining 159.33.
    expectMovedBy(before, carousel, kSlot);
    EXPECT_TRUE(carousel->canAction());

    // A released 30-point drag to the left ends one slot left after four frames.
    before = xs(carousel);
    testsupport::touchBegin(600, kBandY);
    testsupport::touchMove(570, kBandY);
    testsupport::touchEnd(570, kBandY);
    EXPECT_EQ(carousel->leftSteps, 4);
    step(3);
    // After three of the four frames the turn still blocks other actions.
    EXPECT_FALSE(carousel->canAction());
    step(1);
    expectMovedBy(before, carousel, -kSlot);

    // 100 points (beyond half a slot) snap to the nearest slot over 0.05 s.
    before = xs(carousel);
    testsupport::touchBegin(600, kBandY);
    testsupport::touchMove(500, kBandY);
    testsupport::touchEnd(500, kBandY);
    // Half a slot is 94.67, so a drag of 100 is already nearer to the next slot and needs another
    // 89.33 points. This goes through snapCount and leaves the step counters at 0, unlike the
    // short drags above.
    EXPECT_EQ(carousel->leftSteps, 0);
    EXPECT_GT(carousel->snapCount, 0);
    // Null arguments will do here because the refusal has to come before the touch is looked at.
    EXPECT_FALSE(carousel->onTouchBegan(nullptr, nullptr)) << "no touch while snapping";
    step(4);
    EXPECT_EQ(carousel->snapCount, 0);
    expectMovedBy(before, carousel, -kSlot);

    // A drag that turned back snaps as well.
    before = xs(carousel);
    testsupport::touchBegin(600, kBandY);
    testsupport::touchMove(560, kBandY);
    testsupport::touchMove(580, kBandY);
    testsupport::touchEnd(580, kBandY);
    // The finger went 40 to the left and 20 back. The net 20 points would still count as a drag,
    // but the change of direction cancels the one-slot turn, and the nearest slot is the one the
    // discs came from.
    EXPECT_TRUE(carousel->isTurned);
    EXPECT_EQ(carousel->leftSteps, 0);
    step(4);
    expectMovedBy(before, carousel, 0);

    // Taps: slot 1 takes eight frames, slot 4 one step to the left, the centre does nothing.
    step(2);
    tap(kSlot * 1, kBandY);
    // Slot 1 is two slots left of the centre, so bringing its disc there takes 2 * 4 steps to the
    // right. Slot 4 is one slot right of it and takes four steps to the left.
    EXPECT_EQ(carousel->rightSteps, 8);
    step(8);
    tap(kSlot * 4, kBandY);
    EXPECT_EQ(carousel->leftSteps, 4);
    step(4);
    tap(568, kBandY);
    EXPECT_TRUE(carousel->canAction());
    // Outside the band nothing is taken.
    tap(kSlot * 4, 60);
    // Slot 4 did start a turn when tapped inside the band, so it is the height alone that rejects
    // these two taps.
    tap(kSlot * 4, 343);
    EXPECT_TRUE(carousel->canAction());
}

// Eight songs on six discs make a disc change its song when it wraps. A disc leaving on the left
// reappears on the right, where it must carry on the list after the disc at that end, hence six
// songs further on.
TEST_F(CarouselTest, DiscsWrapAtBothEndsOfTheRing) {
    writeSongs({1, 2, 3, 4, 5, 6, 7, 8});
    RecordingMusicSelect* panel = openSettled();
    NodeMusicSelector* carousel = panel->musicSelector;
    ASSERT_EQ(carousel->visibleMusics.size(), 8u);

    // Left past x 0 by d = 10: at 1136 - 10, six songs further on.
    NodeMusic* leaving = discAt(carousel, kSlot);
    const int index = leaving->musicIndex;
    testsupport::touchBegin(600, kBandY);
    testsupport::touchMove(600 - (kSlot + 10), kBandY);
    EXPECT_NEAR(leaving->getPositionX(), kW - 10, 0.01);
    // With song 1 in the centre, slot 1 holds index 6 and the right end index 3. The wrapped disc
    // gets (6 + 6) % 8 = 4, the next one after 3.
    EXPECT_EQ(leaving->musicIndex, (index + 6) % 8);
    const int shown = intOf(carousel->visibleMusics[leaving->musicIndex], "ID");
    EXPECT_EQ(jacketOf(leaving), writableDir() + "resource/image/music/img_disc" + std::to_string(shown) + ".png");
    // Back to the right past 1136 by 10: at 10, six songs earlier (the same song again).
    testsupport::touchMove(600 - (kSlot + 10) + 20, kBandY);
    EXPECT_NEAR(leaving->getPositionX(), 10, 0.01);
    EXPECT_EQ(leaving->musicIndex, index);
    testsupport::touchEnd(600 - (kSlot + 10) + 20, kBandY);
    // The finger ends 179.33 points left of its start, so the carousel snaps to one slot left.
    // That slot counts in the total at the end of the test.
    step(5);

    // Indices wrap around the list both ways over many steps.
    for (int i = 0; i < 20; ++i) {
        carousel->onLeft();
        // Four frames finish each turn, so no call falls into a turn that is still running.
        step(4);
    }
    for (int i = 0; i < carousel->discCount; ++i) {
        const NodeMusic* d = carousel->disc(i);
        EXPECT_GE(d->musicIndex, 0);
        EXPECT_LT(d->musicIndex, 8);
    }
    // 21 slots to the left of index 0 is 21 % 8 = 5, which is song 6. The 21 turns to the right
    // then lead back to song 1.
    const int centreAfterLeft = carousel->musicId;
    for (int i = 0; i < 21; ++i) {
        carousel->onRight();
        step(4);
    }
    EXPECT_NE(centreAfterLeft, carousel->musicId);
    EXPECT_EQ(carousel->musicId, intOf(carousel->visibleMusics[discAt(carousel, 568)->musicIndex], "ID"));
    EXPECT_EQ(carousel->musicId, 1) << "one slot left, 20 more, 21 back: the first song again";
}

// Song 9 has no jacket, and missing pictures answer null as the engine's do: the discs still turn.
TEST_F(CarouselTest, FewerSongsThanDiscsReportEachSongOnce) {
    engine::Config::setPlaceholderPictures(false);
    writeSongs({1, 9});
    RecordingMusicSelect* panel = openSettled();
    NodeMusicSelector* carousel = panel->musicSelector;
    EXPECT_EQ(carousel->discCount, 6);
    // Two songs alternate over the six discs, so each single turn puts the other song in the
    // centre and must report it, even though the same two keep coming back.
    const int reported = panel->count("onDiscSelect");
    carousel->onLeft();
    step(4);
    EXPECT_EQ(panel->count("onDiscSelect"), reported + 1);
    carousel->onLeft();
    step(4);
    carousel->onRight();
    step(4);
    carousel->onRight();
    step(4);
    EXPECT_EQ(panel->count("onDiscSelect"), reported + 4);
    // Two slots on, the same song stands in the centre on another disc: no report.
    const int before = panel->count("onDiscSelect");
    carousel->centerIndex = carousel->disc(carousel->centerDiscTag)->musicIndex;
    // Set directly because onLeft() turns by one slot. After eight frames the centre has passed
    // the other song and stands on the same list index again; neither the song passed halfway nor
    // the one at the end is reported.
    carousel->leftSteps = 8;
    step(8);
    EXPECT_EQ(panel->count("onDiscSelect"), before);
    for (int i = 0; i < carousel->discCount; ++i) {
        const NodeMusic* d = carousel->disc(i);
        const int id = intOf(carousel->visibleMusics[d->musicIndex], "ID");
        EXPECT_EQ(jacketOf(d).empty(), id == 9) << "disc " << i;
    }
}

// The table holds the row of song 9999 in both cases, yet outside the tutorial it does not count
// as a second song, and in the tutorial it replaces song 5.
TEST_F(CarouselTest, OneSongOrTheTutorialShowsOneStillDisc) {
    struct Case {
        const char* what;
        bool tutorial;
        int musicId;
    } cases[] = {{"one song", false, 5}, {"the tutorial", true, 9999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSongs({5});
        DataUser* user = DataUser::getInstance();
        user->isTutorialEnd = !c.tutorial;
        user->tutorialStep = c.tutorial ? 3 : -1;
        // Not openSettled(): a still disc sends no "onDiscSelect", so there is nothing to wait
        // for.
        RecordingMusicSelect* panel = openPanel();
        NodeMusicSelector* carousel = panel->musicSelector;
        ASSERT_EQ(carousel->discCount, 1);
        NodeMusic* only = carousel->disc(0);
        EXPECT_FLOAT_EQ(only->getPositionX(), 568);
        EXPECT_FLOAT_EQ(only->getPositionY(), 136);
        EXPECT_FLOAT_EQ(only->getScale(), 1.0f);
        EXPECT_EQ(only->getOpacity(), 255);
        EXPECT_EQ(carousel->musicId, c.musicId);
        step(20);
        testsupport::touchBegin(600, kBandY);
        testsupport::touchMove(400, kBandY);
        testsupport::touchEnd(400, kBandY);
        tap(kSlot, kBandY);
        step(10);
        EXPECT_FLOAT_EQ(only->getPositionX(), 568);
        EXPECT_EQ(carousel->leftSteps + carousel->rightSteps, 0);
        EXPECT_EQ(panel->count("onDiscSelect"), 0);
        // The next case opens its own panel, so this one has to be gone first.
        panel->removeFromParent();
        step(1);
    }
}

// ===================================================================================== property panel

TEST_F(CarouselTest, MissionBadgesFollowTheThresholds) {
    writeSongs({1, 2, 3});
    writeTable("master_mission.json", json::array({{{"ID", 1},
                                                    {"MISSION_SCORE_C", 1000},
                                                    {"MISSION_SCORE_B", 2000},
                                                    {"MISSION_SCORE_A", 3000},
                                                    {"MISSION_SCORE_S", 4000},
                                                    {"MISSION_COMBO_C", 100},
                                                    {"MISSION_COMBO_B", 200},
                                                    {"MISSION_COMBO_A", 300},
                                                    {"MISSION_COMBO_S", 400},
                                                    {"MISSION_PLAY_C", 1},
                                                    {"MISSION_PLAY_B", 5},
                                                    {"MISSION_PLAY_A", 10},
                                                    {"MISSION_PLAY_S", 20}}}));
    for (const char* kind : {"score", "combo", "clear"})
        for (const char* grade : {"c", "b", "a", "s"})
            writePicture(std::string("image/live/icon_") + kind + "_" + grade + ".png", 40, 40);
    // The record has one play but no clears, and no clear badge is expected although
    // MISSION_PLAY_C is 1: the MISSION_PLAY thresholds are held against the clear count. The score
    // 2500 lies between B (2000) and A (3000).
    addRecord(1, 1, 1, 2500, 0, 0);
    markDownloaded(1);
    RecordingMusicSelect* panel = openSettled();
    NodeMusicSelector* carousel = panel->musicSelector;
    ASSERT_EQ(carousel->musicId, 1);
    // Lists the badge file names in the order of the panel's children, so the expected lists below
    // also fix the order score, combo, clear.
    auto badges = [&] {
        std::vector<std::string> out;
        engine::Node* property = carousel->getChildByTag(NodeMusicSelector::kPropertyTag);
        if (!property) return out;
        for (engine::Node* child : property->getChildren()) {
            std::string picture = widgetpictures::pictureOf(dynamic_cast<engine::Sprite*>(child));
            if (picture.empty()) continue;
            out.push_back(picture.substr(picture.rfind('/') + 1));
        }
        return out;
    };
    EXPECT_EQ(badges(), std::vector<std::string>{"icon_score_b.png"});

    // A threshold counts as reached when it is met exactly: 4000 gives S, a combo of 300 gives A
    // and 20 clears give S. One below C (999 points, combo 99) gives no badge, and 4 clears stay
    // at C because B needs 5.
    struct Case {
        int highScore, maxCombo, clears;
        std::vector<std::string> shown;
    } cases[] = {
        {4000, 0, 0, {"icon_score_s.png"}},
        {999, 0, 0, {}},
        {999, 300, 20, {"icon_combo_a.png", "icon_clear_s.png"}},
        {3999, 99, 4, {"icon_score_a.png", "icon_clear_c.png"}},
    };
    for (const Case& c : cases) {
        userdb::UserDb::write("UPDATE userMusic SET HIGH_SCORE = ?, MAX_COMBO = ?, CELAR_COUNT = ? WHERE MUSIC_ID = ? "
                              "AND DIFFICULTY = ?",
                              {c.highScore, c.maxCombo, c.clears, 1, 1});
        // The record was changed behind the carousel's back, so the panel has to be rebuilt to
        // read it.
        carousel->showMusicProperty();
        EXPECT_EQ(badges(), c.shown) << c.highScore;
    }

    // Without the cue sheet the open song shows no badge; a song without a mission row neither.
    std::remove((writableDir() + "resource/music/music1.acb").c_str());
    carousel->showMusicProperty();
    EXPECT_TRUE(badges().empty());
    // With the cue sheet in place, a missing file cannot be the reason that song 2 shows no badge.
    markDownloaded(2);
    carousel->onLeft();
    step(4);
    ASSERT_EQ(carousel->musicId, 2);
    EXPECT_TRUE(badges().empty());
    EXPECT_NE(carousel->getChildByTag(NodeMusicSelector::kPropertyTag), nullptr);
}

TEST_F(CarouselTest, LockedNextSongNamesItsRank) {
    // This writes the song and group rows; the title rows are then written again with a rank
    // condition on song 2 alone.
    writeSongs({1, 2, 3});
    json titles = json::array();
    for (int id : {1, 2, 3})
        for (int level = 1; level <= 4; ++level) titles.push_back(titleRow(id, level, {{"OPEN_RANK", id == 2 ? 12 : 0}}));
    writeTitles(titles);
    DataUser::getInstance()->selectedMusicId = 2;
    RecordingMusicSelect* panel = openSettled();
    NodeMusicSelector* carousel = panel->musicSelector;
    ASSERT_EQ(carousel->musicId, 2);
    EXPECT_EQ(intOf(DataUser::getInstance()->userMusic_get(2, 1), "MUSIC_ID"), 0) << "no record: still closed";
    // The mark is set by hand on the carousel's own list, and the panel shows it once it is
    // rebuilt.
    for (Record& row : carousel->musicList)
        if (intOf(row, "ID") == 2) row["IS_NEAREST"] = true;
    carousel->showMusicProperty();
    engine::Node* property = carousel->getChildByTag(NodeMusicSelector::kPropertyTag);
    ASSERT_NE(property, nullptr);
    std::vector<std::string> texts;
    for (engine::Node* child : property->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"ランク12", "で開放"}));
    auto* ok = dynamic_cast<engine::MenuItem*>(
        carousel->getChildByTag(NodeMusicSelector::kOkTag)->getChildByTag(NodeMusicSelector::kButtonItemTag));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(ok->isVisible());

    // A locked song that is not the next one shows an empty panel; an open one enables OK again.
    for (Record& row : carousel->musicList)
        if (intOf(row, "ID") == 2) row["IS_NEAREST"] = false;
    carousel->showMusicProperty();
    // The panel node itself stays, just without children. The OK button is not part of it, which
    // is why the pointer taken above can still be used after the turn.
    EXPECT_TRUE(carousel->getChildByTag(NodeMusicSelector::kPropertyTag)->getChildren().empty());
    carousel->onLeft();
    step(4);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(ok->isVisible());
}

TEST_F(CarouselTest, FavouriteButtonTogglesTheCentreSong) {
    writeSongs({1, 2, 3});
    RecordingMusicSelect* panel = openSettled();
    NodeMusicSelector* carousel = panel->musicSelector;
    auto* favourite = dynamic_cast<engine::MenuItemImage*>(
        carousel->getChildByTag(NodeMusicSelector::kFavoriteTag)->getChildByTag(NodeMusicSelector::kButtonItemTag));
    ASSERT_NE(favourite, nullptr);
    favourite->activate();
    EXPECT_EQ(intOf(DataUser::getInstance()->userMusicInfo_get(1), "FAVORITE"), 1);
    favourite->activate();
    EXPECT_EQ(intOf(DataUser::getInstance()->userMusicInfo_get(1), "FAVORITE"), 0);
    carousel->onLeft();
    step(4);
    ASSERT_EQ(carousel->musicId, 2);
    favourite->activate();
    EXPECT_EQ(intOf(DataUser::getInstance()->userMusicInfo_get(2), "FAVORITE"), 1) << "a song without a row gets one";
    // Song 1 has a row too, but with the flag back at 0, so the list goes by the flag and not by
    // the row.
    EXPECT_EQ(DataUser::getInstance()->userMusicInfo_get_is_favorite().size(), 1u);
}

// The frames of the daily and event lists (also on a song not downloaded) and the boost icons.
TEST_F(CarouselTest, ListFramesAndBoostIcons) {
    writeSongs({1, 2, 3});
    // Looks two levels down, for a label inside a frame. Labels placed directly on the panel, such
    // as the rank text of a locked song, are not found.
    auto frameLabel = [](const NodeMusicSelector* carousel) -> std::string {
        engine::Node* property = carousel->getChildByTag(NodeMusicSelector::kPropertyTag);
        for (engine::Node* frame : property ? property->getChildren() : std::vector<engine::Node*>{})
            for (engine::Node* child : frame->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "";
    };
    DataUser* user = DataUser::getInstance();
    json daily = json::array();
    for (int id : {2, 3})
        for (int level = 1; level <= 5; ++level) daily.push_back(titleRow(id, level, {{"OPEN_MON", 1}}));
    writeTable("master_title_daily.json", daily);
    user->liveType = 1;
    RecordingMusicSelect* panel = openSettled();
    EXPECT_EQ(frameLabel(panel->musicSelector), "11時間 59分") << "open all Monday, 12:00 now";
    panel->removeFromParent();

    writeTable("master_events.json",
               json::array({{{"ID", 1}, {"TYPE", 1}, {"EVENT_ID", 30}, {"START_YEAR", 2024}, {"START_MONTH", 3},
                             {"START_DAY", 1}, {"END_YEAR", 2024}, {"END_MONTH", 5}, {"END_DAY", 1}}}));
    json eventSongs = json::array();
    for (int id : {1, 3}) eventSongs.push_back(titleRow(id, 1, {{"EVENT_ID", 30}, {"USE_ITEM_ID", 77}, {"USE_ITEM_NUM", 5}}));
    writeTable("master_title_score_event.json", eventSongs);
    // The frame shows this owned amount with a thousands separator, not the USE_ITEM_NUM of 5 that
    // the song costs.
    DataUser::getInstance()->userScoreEventItem_update({{"ITEM_ID", 77}, {"ITEM_NUM", 1234}, {"UPDATE_DATE", 0}});
    // The TYPE 6 row has MUSIC_ID 0 and applies to both event songs, while the TYPE 5 row names
    // song 3. So song 3 shows both icons and song 1 just the first.
    writeTable("master_event_daily.json",
               json::array({{{"ID", 1}, {"TYPE", 6}, {"PRIORITY", 1}, {"USER_DIV", 1}, {"USER_REST", 0},
                             {"MUSIC_ID", 0}, {"MUSIC_TYPE", -1}, {"TIME_TABLE", 0}, {"OPEN_MON", 1}},
                            {{"ID", 2}, {"TYPE", 5}, {"PRIORITY", 2}, {"USER_DIV", 1}, {"USER_REST", 0},
                             {"MUSIC_ID", 3}, {"MUSIC_TYPE", -1}, {"TIME_TABLE", 0}, {"OPEN_MON", 1}}}));
    user->liveType = 2;
    user->liveEventType = 1;
    user->liveEventDetailId = 30;
    user->selectedMusicId = 3;
    panel = openSettled();
    NodeMusicSelector* carousel = panel->musicSelector;
    ASSERT_EQ(carousel->musicId, 3);
    EXPECT_EQ(frameLabel(carousel), "1,234") << "the item count, though song 3 is not downloaded";
    NodeMusic* centre = carousel->disc(carousel->centerDiscTag);
    engine::Node* rareGet = centre->getChildByTag(NodeMusic::kRareGetTag);
    engine::Node* rareItem = centre->getChildByTag(NodeMusic::kRareItemTag);
    step(10);
    EXPECT_EQ(rareGet->getOpacity(), 255);
    EXPECT_FLOAT_EQ(rareGet->getPositionY(), 108);
    EXPECT_EQ(rareItem->getOpacity(), 255);
    EXPECT_FLOAT_EQ(rareItem->getPositionY(), 68);
    // Song 1 has the rare card drop alone: the item icon stays out.
    carousel->onLeft();
    // Four frames for the turn and ten for the icons to come in. The list is 1 and 3, so a turn to
    // the left from song 3 wraps to song 1.
    step(14);
    ASSERT_EQ(carousel->musicId, 1);
    // Another disc is in the centre now and has to be fetched again; rareItem still points into
    // the previous one, which the last check uses.
    centre = carousel->disc(carousel->centerDiscTag);
    EXPECT_EQ(centre->getChildByTag(NodeMusic::kRareGetTag)->getOpacity(), 255);
    EXPECT_EQ(centre->getChildByTag(NodeMusic::kRareItemTag)->getOpacity(), 0);
    EXPECT_EQ(rareItem->getOpacity(), 0) << "the last centre's icons went with its panel";
}

// ===================================================================================== no songs

TEST_F(CarouselTest, WithoutSongsTheCarouselHasNoDiscsAndDoesNothing) {
    writeSongs({});
    engine::Config::setPlaceholderPictures(false);  // missing pictures answer null, as the engine's do
    // Taken before the panel opens, so that a row written by the favourite button without a centre
    // song would show up below.
    const int favouriteRows = userdb::UserDb::readInt("SELECT count(*) FROM userMusicInfo");
    DataUser* user = DataUser::getInstance();
    user->liveType = 3;
    RecordingMusicSelect* panel = openPanel();
    NodeMusicSelector* carousel = panel->musicSelector;
    EXPECT_EQ(user->liveType, 0);
    EXPECT_EQ(carousel->discCount, 0);
    EXPECT_EQ(carousel->musicId, 0);
    step(30);
    testsupport::touchBegin(600, kBandY);
    testsupport::touchMove(400, kBandY);
    testsupport::touchEnd(400, kBandY);
    tap(kSlot, kBandY);
    // Called directly as well, since the touches above could be ignored for want of a disc while
    // these calls still started a turn.
    carousel->onLeft();
    panel->onRight(nullptr);
    step(10);
    const std::vector<std::string> ownSlide = {"onEndShowNodes"};
    EXPECT_EQ(panel->events, ownSlide);
    for (int tag : {NodeMusicSelector::kOkTag, NodeMusicSelector::kFavoriteTag}) {
        auto* button =
            dynamic_cast<engine::MenuItem*>(carousel->getChildByTag(tag)->getChildByTag(NodeMusicSelector::kButtonItemTag));
        // Both buttons must exist even without pictures or songs, and pressing them must neither
        // send an event nor write a row.
        ASSERT_NE(button, nullptr);
        button->activate();
    }
    EXPECT_EQ(panel->events, ownSlide);
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userMusicInfo"), favouriteRows);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(panel->difficultyLockImages[i]->isVisible());
}

}  // namespace
