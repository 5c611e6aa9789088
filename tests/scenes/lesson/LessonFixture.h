// The lesson tests' fixture: the application frame over a new player (support/PlayerFrameFixture)
// with the lesson master tables (cards, levels, partners' experience, rarity-up items and their
// rarities, skills, idols), a loopback game server for the lesson's reports, crafted owned cards
// and teams, and helpers that open a card list on the recording scene or the real lesson scene.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "support/GameServer.h"
#include "support/PlayerFrameFixture.h"

class GameLessonTopScene;
class NodeCommonCharaButton;
class NodeGameLessonCharaList;

namespace lessontest {

// The crafted master cards: 2000 + n for n 1 to 30, "RARE" 1 + (n - 1) % 4 (so 2001, 2005, ...
// are rarity 1), "TYPE" 1 + (n - 1) % 3, "NO" n, skill 1 with sub id n (none for n 30), no leader skill. The
// leaders 2031 (a leader skill with its row: +10 % VOCAL for CUTE cards) and 2032 (a leader skill
// whose row is missing) are CUTE cards of rarity 4.
int masterCard(int n);
// Sale price of one card: 10 x level (rarity 1), 100 x level (rarity 2), 1000 x level (others).
// Partner cost: 7 x the base's level. Partner experience: 3 x the partner's level + its rarity.

class LessonTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every owned card and every team slot emptied.
    void clearCardsAndTeams();
    // An owned card with the given columns over the defaults (rarity-1 card 2001 at level 1);
    // "ID" is required. The cache of owned cards is refreshed.
    void addCard(const Record& columns);
    // Cards with IDs first .. first + count - 1 of one master card.
    void addCards(int first, int count, const Record& columns = {});
    // A team's seven slots (zeros fill the rest); "CHARA_ID_8" is left as it is.
    void setTeam(int teamId, const std::vector<int>& slots, int priority = -1);

    // A card list in the mode, owned by the recording scene, entered and slid in.
    NodeGameLessonCharaList* openList(int mode);
    // The lesson scene of a scene id (60 to 65), entered.
    GameLessonTopScene* openScene(int sceneId);

    // The button of a card's userChara ID in the list's grid (null when none).
    static NodeCommonCharaButton* buttonOf(NodeGameLessonCharaList* list, int userCharaId);
    // The userChara IDs of the shown cards in order.
    static std::vector<int> shownIds(const NodeGameLessonCharaList* list);
    // A tap reported by a card's button.
    static void tapCard(NodeGameLessonCharaList* list, int userCharaId);

    // The data-driven pop-up now open on the layer: its description, or empty.
    static Record openPopup(Base* layer);
    // Closes it (as its button does) and lets it shrink away.
    void dismissPopup(Base* layer);
    // Pictures of that size in the packaged assets (80 x 60 unless given).
    void writePictures(const std::vector<std::string>& names, int width = 80, int height = 60);

    // Runs frames until nothing is in flight any more.
    void settle();

    testsupport::GameServer server;
};

}  // namespace lessontest
