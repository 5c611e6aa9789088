// The song select panel: the opening of song-difficulties, the start values of every entry with
// the list fall-backs, the difficulty faces and the song info.
#include <gtest/gtest.h>

#include "scenes/liveselect/LiveSelectFixture.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectSongs.h"

namespace {

using namespace liveselecttest;
using records::intOf;
using records::textOf;

// Adds what the song select cases share on top of LiveSelectTest: a wait for the carousel, a
// compact reading of a difficulty's faces and a write of the story progress. Cases about start
// values call initValues on a panel that is never entered; cases that look at nodes go through
// openPanel and step the time.
class SongSelectTest : public LiveSelectTest {
protected:
    // Steps until the carousel has turned to its first song and is idle.
    void settleCarousel(RecordingMusicSelect* panel) {
        // Waits until the carousel takes input and at least one onDiscSelect has reached the
        // panel. When the wait runs out, the ASSERT leaves this helper alone; the calling test
        // goes on with an unsettled panel, so its later failures may be follow-ups of this one.
        ASSERT_TRUE(runUntil([&] { return panel->musicSelector->canAction() && panel->count("onDiscSelect") >= 1; }));
        step(2);
    }
    // The order is button, lock, selected picture, new badge. The index counts from 0, so index 3
    // is difficulty 4. {0, 1, 0, 0} reads as locked and {0, 0, 1, 1} as chosen but not yet played.
    // Comparing whole vectors makes a failure print all four states at once.
    static std::vector<int> visibleFaces(const RecordingMusicSelect* panel, int i) {
        return {panel->difficultyButtons[i]->isVisible(), panel->difficultyLockImages[i]->isVisible(),
                panel->difficultySelectedImages[i]->isVisible(), panel->difficultyNewBadges[i]->isVisible()};
    }
    // Reads the whole record and changes one field, so the other fields go back as they were read.
    static void setStory(int currentId) {
        Record story = DataUser::getInstance()->userMainStoryProgress_get();
        story["CURRENT_ID"] = currentId;
        DataUser::getInstance()->userMainStoryProgress_update(story);
    }
};

// ===================================================================================== opening

TEST_F(SongSelectTest, OpeningRulesOnThePlayerDatabase) {
    // One row per opening rule, later checked with rank 4 and story 3. The values sit on both
    // sides of the limits: 4 and 5 for the rank, 3 and 4 for the story, so a comparison that is
    // off by one changes the result.
    writeTitles(json::array({
        titleRow(10, 1, {{"OPEN_RANK", 5}, {"OPEN_STORY", 2}}),  // the rank decides alone
        titleRow(11, 1, {{"OPEN_STORY", 3}}),
        titleRow(12, 1, {{"OPEN_MUSIC_ID", 3}, {"OPEN_MUSIC_LEVEL", 0}}),
        titleRow(13, 1, {{"OPEN_MUSIC_ID", 3}, {"OPEN_MUSIC_LEVEL", 2}}),
        titleRow(14, 1, {{"OPEN_STORY", 4}}),
        titleRow(15, 2, {{"OPEN_RANK", 4}}),
        titleRow(9999, 1),
        titleRow(9999, 2),
    }));
    addRecord(3, 2, 1, 100, 10, 0);  // played but not cleared
    DataUser* user = DataUser::getInstance();
    // A pair without a row reads as MUSIC_ID 0, so a value other than 0 means that the player
    // database holds the song-difficulty.
    auto isOpen = [&](int id, int level) { return intOf(user->userMusic_get(id, level), "MUSIC_ID") != 0; };

    // The three are (11, 1) by story 3, (12, 1) because song 3 has a record at all, and (15, 2) by
    // rank 4; a limit is met at equality. Song 10 has its story 2 but not its rank 5. As the count
    // is exactly 3, neither row of song 9999 opens, although these rows name no condition.
    EXPECT_EQ(liveselect::openPlayableSongs(4, 3), 3);
    EXPECT_FALSE(isOpen(10, 1));
    EXPECT_TRUE(isOpen(11, 1));
    EXPECT_TRUE(isOpen(12, 1));
    EXPECT_FALSE(isOpen(13, 1));
    EXPECT_FALSE(isOpen(14, 1));
    EXPECT_TRUE(isOpen(15, 2));
    EXPECT_FALSE(isOpen(9999, 2));

    // A second pass finds nothing new; the clear of (3, 2) opens song 13.
    EXPECT_EQ(liveselect::openPlayableSongs(4, 3), 0);
    // Turns the played record of (3, 2) into a cleared one. Song 13 asks for song 3 at level 2, so
    // this single change is what lets the next pass return 1 instead of 0.
    userdb::UserDb::write("UPDATE userMusic SET CELAR_COUNT = ? WHERE MUSIC_ID = ? AND DIFFICULTY = ?", {1, 3, 2});
    EXPECT_EQ(liveselect::openPlayableSongs(4, 3), 1);
    EXPECT_TRUE(isOpen(13, 1));

    // The opened row: its song and difficulty, "0" in the seven other columns, stored as text.
    Record opened = user->userMusic_get(11, 1);
    EXPECT_EQ(intOf(opened, "MUSIC_ID"), 11);
    EXPECT_EQ(intOf(opened, "DIFFICULTY"), 1);
    for (const char* column :
         {"PLAY_COUNT", "HIGH_SCORE", "MAX_COMBO", "FULL_COMBO_COUNT", "CELAR_COUNT", "MISSION_CLEAR", "OTHER"}) {
        EXPECT_EQ(textOf(opened, column), "0") << column;
    }
    // SQLite keeps a storage class with each value, and typeof asks for it directly. This tells a
    // stored text "0" from an integer 0, which could look alike once read into a record.
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userMusic WHERE MUSIC_ID = ? AND typeof(OTHER) = 'text'",
                                      {11}),
              1);
    // Three passes have run by now, and song 11 still has one row: the passes after the first did
    // not insert it again.
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userMusic WHERE MUSIC_ID = ?", {11}), 1);
}

TEST_F(SongSelectTest, EntryOpensWithTheRankAndStoryOfThePlayer) {
    // With rank 4 and story 3, song 20 meets its rank and song 21 its story exactly, while song 22
    // is one rank short. Song 22 is then the probe for the tutorial half of the case.
    writeTitles(json::array({titleRow(20, 1, {{"OPEN_RANK", 4}}), titleRow(21, 1, {{"OPEN_STORY", 3}}),
                             titleRow(22, 1, {{"OPEN_RANK", 5}})}));
    DataUser* user = DataUser::getInstance();
    user->userRank = 4;
    setStory(3);
    // The panel gets no parent here, so the RefPtr is what keeps it alive. initValues is called
    // directly, without entering the panel or building its nodes.
    engine::RefPtr<NodeGameLiveMusicSelect> panel(NodeGameLiveMusicSelect::create());
    panel->initValues();
    EXPECT_NE(intOf(user->userMusic_get(20, 1), "MUSIC_ID"), 0);
    EXPECT_NE(intOf(user->userMusic_get(21, 1), "MUSIC_ID"), 0);
    EXPECT_EQ(intOf(user->userMusic_get(22, 1), "MUSIC_ID"), 0);

    // During the tutorial nothing opens.
    user->userRank = 5;
    // The rank was just raised to 5, which is what song 22 asks for. The tutorial state is
    // therefore the one thing left that can keep it closed.
    user->isTutorialEnd = false;
    user->tutorialStep = 5;
    panel->initValues();
    EXPECT_EQ(intOf(user->userMusic_get(22, 1), "MUSIC_ID"), 0);
}

TEST_F(SongSelectTest, SongListCountsThePlaysOfTheLastRecordOfEachDifficulty) {
    // The third value of addRecord is the play count. The four titles are chosen so that each
    // meets a different situation: two records for one pair, one record, a record at another
    // difficulty only, and a very high song id.
    writeTitles(json::array({titleRow(1, 1), titleRow(1, 2), titleRow(2, 1), titleRow(9990, 1)}));
    addRecord(1, 1, 3);
    addRecord(1, 1, 8);  // a second record of song 1 at difficulty 1
    addRecord(1, 2, 5);
    addRecord(2, 2, 4);     // another difficulty of song 2
    addRecord(9990, 1, 6);  // a song beyond the counted ids
    engine::RefPtr<NodeGameLiveMusicSelect> panel(NodeGameLiveMusicSelect::create());
    panel->initValues();
    std::vector<int> ids, plays;
    for (const Record& row : panel->songList) {
        ids.push_back(intOf(row, "ID"));
        plays.push_back(intOf(row, "PLAY_COUNT"));
        EXPECT_TRUE(records::cell(row, "IS_OPEND").asBool());
    }
    // The two vectors run in parallel. Song 1 takes 8 from its later record, not 3 and not the sum
    // 11. Song 2 shows 0 because its record belongs to difficulty 2 while the listed title is
    // difficulty 1. Song 9990 shows 0 in spite of its 6 plays.
    EXPECT_EQ(ids, (std::vector<int>{1, 1, 2, 9990}));
    EXPECT_EQ(plays, (std::vector<int>{8, 5, 0, 0}));

    // The free-live list under it counts the first record of a pair, and every song.
    plays.clear();
    // Same database, different rule: the first entry is now 3 instead of 8 and the last 6 instead
    // of 0. Code that moves from one list to the other changes its counts, so the two queries are
    // not interchangeable.
    for (const Record& row : DataMaster::getInstance()->getMusicTitleCanSelect(false))
        plays.push_back(intOf(row, "PLAY_COUNT"));
    EXPECT_EQ(plays, (std::vector<int>{3, 5, 0, 6}));
}

// ===================================================================================== start values

TEST_F(SongSelectTest, FirstEntrySinceStartRunsTheNewSongCheck) {
    writeSongs({1, 2});
    DataUser* user = DataUser::getInstance();
    user->musicSelectVisited = false;
    engine::RefPtr<NodeGameLiveMusicSelect> panel(NodeGameLiveMusicSelect::create());
    panel->initValues();
    EXPECT_EQ(panel->selectState, 2);
    EXPECT_TRUE(user->musicSelectVisited);
    // A second panel is used rather than a second initValues, so its state 0 cannot be left over
    // from the first. The flag that makes the difference lives in DataUser and outlasts a panel.
    engine::RefPtr<NodeGameLiveMusicSelect> next(NodeGameLiveMusicSelect::create());
    next->initValues();
    EXPECT_EQ(next->selectState, 0);
}

TEST_F(SongSelectTest, DailyListWithoutSongsOpensAllSongsWithFourButtons) {
    writeSongs({1, 2, 3});
    DataUser* user = DataUser::getInstance();
    // Each case gives the list that liveType 1 finds, the liveType expected after the entry and
    // the x of each difficulty button. Buttons stand 76 apart: four start at 600, five at 580. The
    // length of xs is also the expected number of buttons.
    struct Case {
        bool dailySongs;
        int liveType;
        std::vector<float> xs;
    } cases[] = {
        {false, 0, {600, 676, 752, 828}},
        {true, 1, {580, 656, 732, 808, 884}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dailySongs);
        json daily = json::array();
        if (c.dailySongs) {
            // Song 2 gets all five levels, and the fifth is what calls for a fifth button. In the
            // other case the empty array replaces the table, so nothing is left to list.
            for (int level = 1; level <= 5; ++level) daily.push_back(titleRow(2, level, {{"OPEN_MON", 1}}));
        }
        writeTable("master_title_daily.json", daily);
        user->liveType = 1;
        // Song 3 at difficulty 4 exists in the list of all songs, so the 1 and 1 checked below
        // show a real reset and not a value that merely could not be found.
        user->selectedMusicId = 3;
        user->selectedDifficulty = 4;
        RecordingMusicSelect* panel = openPanel();
        EXPECT_EQ(user->liveType, c.liveType);
        ASSERT_EQ(panel->difficultyButtons.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            // Before any step, each button's parent stands one screen width to the left of its
            // place: the button meant for 600 is at 600 - 1136 = -536. After the 13 steps below,
            // the same positions are read without the offset.
            EXPECT_FLOAT_EQ(panel->difficultyButtons[i]->getParent()->getPositionX() + 1136, c.xs[i])
                << "slid out by one width, in after the slide";
        }
        step(13);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(panel->difficultyButtons[i]->getParent()->getPositionX(), c.xs[i]);
            EXPECT_FLOAT_EQ(panel->difficultyButtons[i]->getParent()->getPositionY(), 62);
        }
        if (!c.dailySongs) {
            EXPECT_EQ(panel->difficultyCount, 4);
            EXPECT_EQ(user->selectedMusicId, 1);
            EXPECT_EQ(user->selectedDifficulty, 1);
        }
        // The next case opens its own panel, so this one has to go first.
        panel->removeFromParent();
    }
}

TEST_F(SongSelectTest, DailySpecialsAllPlayedReloadUnlessAWeeklyOneExists) {
    writeSongs({1, 2, 3});
    writeTable("master_special_music_bonus.json", json::array({{{"ID", 1}, {"PACK_TYPE_ID", 0}, {"TYPE", 1}},
                                                               {{"ID", 2}, {"PACK_TYPE_ID", 0}, {"TYPE", 2}}}));
    // The third value tells the two situations of this case apart: 1 for the specials already
    // played, 0 for the one still to play that is added further down.
    addSpecialPick(1, 1, 1, 0);
    addSpecialPick(2, 2, 1, 0);
    DataUser* user = DataUser::getInstance();
    user->liveType = 9;
    engine::RefPtr<NodeGameLiveMusicSelect> panel(NodeGameLiveMusicSelect::create());
    panel->initValues();
    // With both specials played, the entry asks for a reload, sets liveType back to 0 and stops.
    // Whoever reads the panel after that must expect an empty songList.
    EXPECT_TRUE(panel->reloadRequested);
    EXPECT_EQ(user->liveType, 0);
    EXPECT_TRUE(panel->songList.empty()) << "the entry ends before the list";
    // Entered, such a panel builds nothing and the live select is built again.
    user->liveType = 9;
    // initValues put liveType back to 0, so 9 was set again for this entry. The missing label and
    // carousel show that the entry stops before it builds nodes; one step later a new live select
    // scene is running.
    RecordingMusicSelect* entered = openPanel();
    EXPECT_EQ(entered->titleLabel, nullptr);
    EXPECT_EQ(entered->musicSelector, nullptr);
    step(1);
    Base* running = SceneRegistry::runningMainLayer();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->getName(), "GameLiveSelectScene");
    // The running scene has been exchanged, so the fixture's pointer to the former layer is
    // dropped before anything can use it.
    layer = nullptr;

    // A pick that is still unplayed changes the outcome although the two played ones remain. The
    // same panel is used again, so its reloadRequested has to go from true back to false within
    // initValues.
    addSpecialPick(1001, 3, 0, 0);
    user->liveType = 9;
    panel->initValues();
    EXPECT_FALSE(panel->reloadRequested);
    EXPECT_EQ(user->liveType, 9);
    ASSERT_FALSE(panel->songList.empty());
    EXPECT_EQ(intOf(panel->songList.front(), "ID"), 3);
}

TEST_F(SongSelectTest, EmptyListsFallBackToAllSongs) {
    writeSongs({4, 5});
    DataUser* user = DataUser::getInstance();
    // Three ways to end up with no rows. Each has to lead to the same state as an ordinary entry
    // with liveType 0, while the event kind is left as the case set it.
    struct Case {
        const char* what;
        int liveType;
        int eventKind;
    } cases[] = {{"favourites without favourites", 3, 0}, {"event songs of an exchange event", 2, 2},
                 {"a kind of list without rows", 7, 0}};
    writeTable("master_events.json",
               json::array({{{"ID", 1}, {"TYPE", 1}, {"EVENT_ID", 30}, {"START_YEAR", 2024}, {"START_MONTH", 3},
                             {"START_DAY", 1}, {"END_YEAR", 2024}, {"END_MONTH", 5}, {"END_DAY", 1}}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user->liveType = c.liveType;
        user->liveEventType = c.eventKind;
        user->liveEventDetailId = 30;
        // Song 5 at difficulty 3 would be valid in the list of all songs. The fall-back discards
        // it all the same: it goes to song 1, finds that unlisted and takes the first song, 4, at
        // difficulty 1.
        user->selectedMusicId = 5;
        user->selectedDifficulty = 3;
        RecordingMusicSelect* panel = openPanel();
        EXPECT_EQ(user->liveType, 0);
        EXPECT_EQ(panel->difficultyCount, 4);
        // Two songs at four difficulties make 8 rows. The carousel counts discs and not rows, and
        // two songs still give it six discs.
        EXPECT_EQ(panel->songList.size(), 8u);
        EXPECT_EQ(panel->musicSelector->discCount, 6);
        settleCarousel(panel);
        EXPECT_EQ(panel->musicSelector->musicId, 4) << "song 1 is not listed: the first song";
        EXPECT_EQ(user->selectedDifficulty, 1);
        EXPECT_EQ(user->liveEventType, c.eventKind) << "the event stays current";
        panel->removeFromParent();
    }
}

// ===================================================================================== difficulty faces

TEST_F(SongSelectTest, NextSongToOpenShowsFourLocksAndChoosesNothing) {
    writeSongs({1, 2, 3});
    RecordingMusicSelect* panel = openPanel();
    settleCarousel(panel);
    const int centre = panel->musicSelector->musicId;
    // The loop takes the rows by reference and marks every difficulty of the centred song in the
    // panel's own list, so the refresh below works on the changed rows.
    for (Record& row : panel->songList) {
        if (intOf(row, "ID") == centre) row["IS_NEAREST"] = true;
    }
    // Settling has already sent events. They are cleared so that an empty list afterwards proves
    // that the refresh itself sent none.
    layer->events.clear();
    const int before = panel->currentDifficulty;
    panel->setDifficlutyBtnVisible();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(visibleFaces(panel, i), (std::vector<int>{0, 1, 0, 0})) << i;
    EXPECT_EQ(panel->currentDifficulty, before);
    EXPECT_TRUE(layer->events.empty());
}

TEST_F(SongSelectTest, ClosedChosenDifficultyFallsToTheLowestOpenOne) {
    writeSongs({1, 2, 3});
    // Song 2 has levels 1 and 2 only, while the stored choice is level 4. Songs 1 and 3 keep all
    // four levels, so the closed one comes from the song and not from the panel.
    writeTitles(json::array({titleRow(1, 1), titleRow(1, 2), titleRow(1, 3), titleRow(1, 4), titleRow(2, 1),
                             titleRow(2, 2), titleRow(3, 1), titleRow(3, 2), titleRow(3, 3), titleRow(3, 4)}));
    DataUser* user = DataUser::getInstance();
    user->selectedMusicId = 2;
    user->selectedDifficulty = 4;
    RecordingMusicSelect* panel = openPanel();
    settleCarousel(panel);
    EXPECT_EQ(panel->musicSelector->musicId, 2);
    // The fall-back has to reach three places: the panel, the carousel and DataUser. If one kept
    // the 4, the live could start at a level that the buttons do not show.
    EXPECT_EQ(panel->currentDifficulty, 1);
    EXPECT_EQ(panel->musicSelector->difficulty, 1);
    EXPECT_EQ(user->selectedDifficulty, 1);
    EXPECT_EQ(user->selectedMusicId, 2);
    EXPECT_EQ(layer->events.back(), "onPlaySampleMusic");
    // Index 0 is chosen and unplayed, index 1 is open and unplayed, and index 3 is locked because
    // song 2 has no level 4.
    EXPECT_EQ(visibleFaces(panel, 0), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(visibleFaces(panel, 1), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(visibleFaces(panel, 3), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(SongSelectTest, HardestDifficultyIsNeverChosenOnFourButtons) {
    writeSongs({1, 2});
    // The one title of song 2 is level 5, which has no button among four. All four faces therefore
    // stay locked, and the difficulty rests at 1 although that level is closed too.
    writeTitles(json::array({titleRow(1, 1), titleRow(1, 2), titleRow(2, 5)}));
    DataUser* user = DataUser::getInstance();
    user->selectedMusicId = 2;
    user->selectedDifficulty = 5;
    RecordingMusicSelect* panel = openPanel();
    settleCarousel(panel);
    EXPECT_EQ(panel->musicSelector->musicId, 2);
    EXPECT_EQ(panel->currentDifficulty, 1) << "the stored 5 became 1 on entry";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(visibleFaces(panel, i), (std::vector<int>{0, 1, 0, 0})) << i;
    EXPECT_EQ(user->selectedDifficulty, 1);
}

TEST_F(SongSelectTest, UnplayedOpenDifficultiesShowTheirBadge) {
    writeSongs({1, 2, 3});
    // Song 1 gets plays at difficulties 2 and 4 only, so badges are expected at indexes 0 and 2
    // and at no other.
    addRecord(1, 2, 3);
    addRecord(1, 4, 1);
    RecordingMusicSelect* panel = openPanel();
    settleCarousel(panel);
    EXPECT_EQ(panel->musicSelector->musicId, 1);
    EXPECT_EQ(visibleFaces(panel, 0), (std::vector<int>{0, 0, 1, 1})) << "chosen, never played";
    EXPECT_EQ(visibleFaces(panel, 1), (std::vector<int>{1, 0, 0, 0})) << "played";
    EXPECT_EQ(visibleFaces(panel, 2), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(visibleFaces(panel, 3), (std::vector<int>{1, 0, 0, 0}));

    // A press during the tutorial does nothing; after it the difficulty changes.
    DataUser::getInstance()->isTutorialEnd = false;
    // The handler is called directly with the button as its sender; index 2 stands for difficulty
    // 3. The same call is made twice, and the tutorial flag is the only thing that changes in
    // between.
    panel->onDifficulty(panel->difficultyButtons[2]);
    EXPECT_EQ(panel->currentDifficulty, 1);
    DataUser::getInstance()->isTutorialEnd = true;
    panel->onDifficulty(panel->difficultyButtons[2]);
    EXPECT_EQ(panel->currentDifficulty, 3);
    // Choosing a difficulty does not count as playing it: index 2 keeps its badge when it becomes
    // chosen, and index 0 gets its plain button back with the badge still on.
    EXPECT_EQ(visibleFaces(panel, 2), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(visibleFaces(panel, 0), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(DataUser::getInstance()->selectedDifficulty, 3);
}

// ===================================================================================== song info

TEST_F(SongSelectTest, StoreButtonFollowsTheStoreColumn) {
    writeSongs({1, 2});
    RecordingMusicSelect* panel = openPanel();
    settleCarousel(panel);
    // The column may hold text or a number, so the case keeps it as json. Everything that amounts
    // to zero hides the button, even "0.0000000"; other text shows it, whether or not it looks
    // like a link.
    struct Case {
        json store;
        bool shown;
    } cases[] = {{"", false}, {"0", false}, {0, false}, {"0.0000000", false}, {"https://store/1", true}, {"1", true}};
    for (const Case& c : cases) {
        // The table is written anew for each case while the panel stays open. This works because
        // setSelectedMusicInfo picks up the current row at each call.
        writeTable("master_music.json", json::array({{{"ID", 1}, {"GROUP_ID", 1}, {"STORE_ANDROID", c.store}}}));
        panel->setSelectedMusicInfo(1, 1);
        EXPECT_EQ(panel->storeButton->isVisible(), c.shown) << c.store.dump();
    }
}

TEST_F(SongSelectTest, TitleGroupLevelAndCost) {
    writeSongs({1, 2});
    std::string longTitle;
    // 20 characters of 32 points make 640, which is wider than the 580 the title may take.
    for (int i = 0; i < 20; ++i) longTitle += "曲";  // 20 full-width characters of 32 points
    writeTitles(json::array({titleRow(1, 1), titleRow(1, 2, {{"TITLE", longTitle}}), titleRow(2, 1)}));
    RecordingMusicSelect* panel = openPanel();
    settleCarousel(panel);
    EXPECT_EQ(panel->titleLabel->getString(), "曲1");
    EXPECT_FLOAT_EQ(panel->titleLabel->getScale(), 1.0f);
    EXPECT_EQ(panel->groupLabel->getString(), "グループ");
    EXPECT_EQ(panel->discLevelLabel->getString(), "3");
    EXPECT_EQ(panel->staminaLabel->getString(), "11");
    EXPECT_EQ(DataUser::getInstance()->selectedMusicType, 2);

    // The difficulty comes first and the song second, the reverse of titleRow: this is song 1 at
    // difficulty 2, the row with the long title.
    panel->setSelectedMusicInfo(2, 1);
    EXPECT_EQ(panel->titleLabel->getString(), longTitle);
    // The label is scaled and not cut: 580 / 640 = 0.90625. Checking width times scale keeps the
    // test independent of the exact font width.
    EXPECT_FLOAT_EQ(panel->titleLabel->getContentSize().width * panel->titleLabel->getScale(), 580.0f);

    // A song-difficulty missing from the list changes nothing.
    panel->setSelectedMusicInfo(3, 1);
    EXPECT_EQ(panel->titleLabel->getString(), longTitle);
    // The 2 is left from the call before. The lookup for difficulty 3 finds no row and returns
    // without storing the 3.
    EXPECT_EQ(DataUser::getInstance()->selectedDifficulty, 2);
}

TEST_F(SongSelectTest, CostOfEventAndSpecialLists) {
    writeSongs({1, 2});
    writeTable("master_events.json",
               json::array({{{"ID", 1}, {"TYPE", 1}, {"EVENT_ID", 30}, {"START_YEAR", 2024}, {"START_MONTH", 3},
                             {"START_DAY", 1}, {"END_YEAR", 2024}, {"END_MONTH", 5}, {"END_DAY", 1}}}));
    writeTable("master_title_score_event.json",
               json::array({titleRow(2, 1, {{"EVENT_ID", 30}, {"USE_ITEM_ID", 77}, {"USE_ITEM_NUM", 6}}),
                            titleRow(2, 5, {{"EVENT_ID", 30}, {"USE_ITEM_ID", 77}, {"USE_ITEM_NUM", 9}})}));
    DataUser* user = DataUser::getInstance();
    user->liveType = 2;
    user->liveEventType = 1;
    user->liveEventDetailId = 30;
    user->selectedMusicId = 2;
    RecordingMusicSelect* panel = openPanel();
    step(14);  // one song: one still disc, shown from the entry
    EXPECT_EQ(panel->difficultyCount, 5);
    // The event's cost takes the place of the stamina: USE_ITEM_NUM is 6 at level 1 and 9 at level
    // 5, so the 6 also shows which level was chosen. The level 5 row is what brings the fifth
    // button.
    EXPECT_EQ(panel->staminaLabel->getString(), "6");
    panel->removeFromParent();

    writeTable("master_special_music_bonus.json", json::array({{{"ID", 1}, {"PACK_TYPE_ID", 0}, {"TYPE", 1}}}));
    // The pick is unplayed. A played one would make the entry ask for a reload, and no cost would
    // be shown.
    addSpecialPick(1, 1, 0, 0);
    user->liveType = 9;
    user->selectedMusicId = 1;
    panel = openPanel();
    step(14);  // one song: one still disc, shown from the entry
    EXPECT_EQ(user->liveType, 9);
    // A special song costs nothing, but its disc level is still the one from the title.
    EXPECT_EQ(panel->staminaLabel->getString(), "0");
    EXPECT_EQ(panel->discLevelLabel->getString(), "3");
}

// Two campaign packs on sale on the daily special list at HARD: each disc names its own campaign.
TEST_F(SongSelectTest, CampaignDiscsOpenTheirOwnCampaign) {
    writeSongs({1, 2});
    // Bonus row 1 belongs to the song; 2001 and 2002 tie to packs 7 and 8. One has an empty ICON
    // and the other a name, so both forms pass through the carousel.
    writeTable("master_special_music_bonus.json",
               json::array({{{"ID", 1}, {"PACK_TYPE_ID", 0}, {"TYPE", 1}},
                            {{"ID", 2001}, {"PACK_TYPE_ID", 7}, {"TYPE", 3}, {"ICON", ""}},
                            {{"ID", 2002}, {"PACK_TYPE_ID", 8}, {"TYPE", 4}, {"ICON", "pack8"}}}));
    json period = {{"START_YEAR", 2024}, {"START_MONTH", 3}, {"START_DAY", 1},
                   {"END_YEAR", 2024},   {"END_MONTH", 5},   {"END_DAY", 1}};
    json banners = json::array();
    // The banners link each campaign to its pack, 501 to 7 and 502 to 8, within the same period.
    // The pack is the key that leads from a bonus row to the right campaign.
    for (auto [id, pack] : {std::pair{501, 7}, std::pair{502, 8}}) {
        json banner = period;
        banner["ID"] = id;
        banner["PACK_TYPE_ID"] = pack;
        banners.push_back(banner);
    }
    writeTable("master_campaign_banner.json", banners);
    writeTable("master_campaign_detail.json",
               json::array({{{"ID", 501}, {"SUB_ID", 1}, {"TITLE", "パック七"}, {"PURCHASE_ COUNT", 0}},
                            {{"ID", 502}, {"SUB_ID", 1}, {"TITLE", "パック八"}, {"PURCHASE_ COUNT", 0}}}));
    addSpecialPick(1, 1, 0, 0);
    DataUser* user = DataUser::getInstance();
    user->liveType = 9;
    user->selectedMusicId = 1;
    user->selectedDifficulty = 3;
    RecordingMusicSelect* panel = openPanel();
    settleCarousel(panel);
    NodeMusicSelector* carousel = panel->musicSelector;
    // One song and two campaigns give three discs.
    ASSERT_EQ(carousel->visibleMusics.size(), 3u);
    EXPECT_EQ(carousel->musicId, 1);
    EXPECT_EQ(panel->currentDifficulty, 3);
    // The OK item is looked up once and pressed for both campaigns, so what it sends has to follow
    // the centred disc and not the moment of its creation.
    auto* ok = dynamic_cast<engine::MenuItem*>(
        carousel->getChildByTag(NodeMusicSelector::kOkTag)->getChildByTag(NodeMusicSelector::kButtonItemTag));

    const std::pair<int, const char*> expected[2] = {{501, "パック七"}, {502, "パック八"}};
    for (const auto& [campaign, title] : expected) {
        SCOPED_TRACE(campaign);
        carousel->onLeft();
        step(4);
        // Both campaign discs report -1 as their song. The id cannot tell them apart, so the title
        // and the sender's tag are compared as well.
        ASSERT_EQ(carousel->musicId, -1);
        EXPECT_EQ(panel->titleLabel->getString(), title);
        EXPECT_EQ(panel->staminaLabel->getString(), "0");
        EXPECT_EQ(user->selectedMusicId, 1) << "the working state stays";
        EXPECT_EQ(user->selectedDifficulty, 3);
        ok->activate();
        ASSERT_EQ(panel->events.back(), "onBuyCampaign");
        // The event name is the same for both packs; the tag carries the campaign id, 501 and then
        // 502.
        EXPECT_EQ(panel->senderTags.back(), campaign);
    }
}

}  // namespace
