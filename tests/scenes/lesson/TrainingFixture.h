// The fixture of the lesson, evolve and animation tests: the lesson fixture's player and master
// tables, completed with what training reads: the rarity table (caps and luck), 100 experience
// per level, the cards' affection caps, evolve raises and level-up raises, and five lesson items.
// It opens the lesson confirm panel and the evolve panel on the recording scene and reads the
// loopback server's log of cards given up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "LessonFixture.h"
#include "data/Record.h"

class NodeGameLessonLessonBase;
class NodeGameLessonEvolveList;
namespace engine {
class Label;
class Node;
}  // namespace engine

namespace lessontest {

// Rarity table (N, R, SR, UR): level caps 30/40, 40/50, 50/60, 60/70 (plain/evolved), "MAX_LUCK"
// 10, 20, 30, 40. Every level needs 100 experience. Master cards: "SINMITSU_MAX" 50,
// "EVO_SINMITSU_MAX" 100, "EVO_LIFE_UP" 10, "EVO_VOCAL_UP" 20, "EVO_PERFORM_UP" 30,
// "EVO_VISUAL_UP" 40; level-up raises 1, 2, 3.
inline constexpr int kExpPerLevel = 100;
int levelCap(int rarity, int status);
// The rarity of master card n (1 + (n - 1) % 4).
int rarityOfCard(int n);

// Lesson items (item system 3), in master order: 601 experience 100, 602 experience 500, 603 skill
// kind 2, 604 skill kind 1, 605 both (experience 50 and skill kind 2).
inline constexpr int kExpItem = 601;
inline constexpr int kBigExpItem = 602;
inline constexpr int kSkillItem = 603;
inline constexpr int kSmallSkillItem = 604;
inline constexpr int kBothItem = 605;

class TrainingTest : public LessonTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An owned card of master card n with its rarity and plain cap, over the given columns.
    void addTrainingCard(int id, int n, const Record& columns = {});

    // The lesson confirm panel of a base card on the recording scene, entered and slid in.
    NodeGameLessonLessonBase* openLessonBase(int baseId);
    // The evolve panel of a base card on the recording scene, entered and slid in.
    NodeGameLessonEvolveList* openEvolve(int baseId);

    // Both animation projects on the device, their animation lasting the given engine frames.
    static void provideAnimationProjects(int frames);

    // Every card write fails while the hook is set (the statement of userChara_update).
    static void failCardWrites();
    static void clearStatementHook();

    // The cards of the log of cards given up, request by request.
    std::vector<RecordList> deletedLogs() const;
    // The title of the open pop-up of the recording scene ("" when none).
    std::string popupTitle() const;

    // The labels directly or deeper under a node whose text is the text.
    static std::vector<engine::Label*> labelsWithText(engine::Node* node, const std::string& text);
    static std::string colourOf(const engine::Label* label);
};

}  // namespace lessontest
