// An evolve through the lesson scene against the loopback server: the confirmation, the log of
// partners, the party report, the refreshed list and the animation.
#include <algorithm>

#include "data/user/DataUser.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/lesson/NodeGameLessonAnimation.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "scenes/lesson/NodeGameLessonEvolveList.h"
#include "scenes/lesson/TrainingFixture.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {
namespace {

using records::intOf;

// Runs one evolve from the scene's own events to the animation, with the loopback server receiving
// the reports it posts. The scene opens the list, then the evolve panel, and the shared user data
// carries the chosen base and partners between them. The order matters: the base's id has to be
// stored before the scene hears that a card was selected.
class EvolveChainTest : public TrainingTest {};

TEST_F(EvolveChainTest, EvolveRefreshesTheListRemovesThePanelAndAnimates) {
    addTrainingCard(1, 3, {{"LOVE", 50}});
    addTrainingCard(2, 3);
    addTrainingCard(3, 3);
    // Master card 2005 is no copy of the base, so tapping all the candidates below must end with
    // cards 2 and 3.
    addTrainingCard(4, 5);
    provideAnimationProjects(600);
    GameLessonTopScene* scene = openScene(60);
    ASSERT_NE(scene, nullptr);
    scene->eventFromView("onEvolve", nullptr);
    step(15);
    du()->selectedLessonCharaId = 1;
    scene->eventFromView("onEvolveCharaSelected", nullptr);
    step(15);
    NodeGameLessonEvolveList* evolve = scene->evolveList;
    ASSERT_NE(evolve, nullptr);
    for (NodeCommonCharaButton* button : evolve->candidateButtons()) evolve->eventFromView("onCommonCharaTap", button);
    ASSERT_EQ(du()->lessonPartnerIds, (std::vector<int>{2, 3}));

    server.clearLog();
    evolve->onSalePopup(nullptr);
    ASSERT_TRUE(tapShown("image/lesson/btn_team_decision.png"));
    ASSERT_TRUE(runUntil([&] { return scene->animation != nullptr; }));

    std::vector<std::string> paths;
    // The purchase summary is left out, so the comparison covers the evolve's two reports, and
    // their order counts: the log of partners goes before the party.
    for (const auto& request : server.requests())
        if (request.path != "/api/v1/summary/purchase/") paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/v1/userlog/deletedchra/", "/api/v1/user/party/"}));
    EXPECT_EQ(scene->evolveList, nullptr);
    ASSERT_NE(scene->charaList, nullptr);
    EXPECT_TRUE(scene->charaList->isVisible());
    const std::vector<int> shown = shownIds(scene->charaList);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 2) + std::count(shown.begin(), shown.end(), 3), 0);
    EXPECT_EQ(scene->animation->animMode, 1);
    EXPECT_EQ(intOf(du()->userChara_get(1), "STATUS"), 1);
}

}  // namespace
}  // namespace lessontest
