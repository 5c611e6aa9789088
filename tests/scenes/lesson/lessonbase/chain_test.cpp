// A lesson through the lesson scene against the loopback server: the partner list, the
// confirmation, the log of partners, the party report and the animation.
#include <algorithm>

#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/lesson/NodeGameLessonAnimation.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "scenes/lesson/NodeGameLessonLessonBase.h"
#include "scenes/lesson/TrainingFixture.h"

namespace lessontest {
namespace {

using records::intOf;

// Drives the lesson scene with the event names its views send. Frames or seconds pass between the
// steps so that each view is in place before the next event reaches it.
class LessonChainTest : public TrainingTest {};

TEST_F(LessonChainTest, ConfirmedLessonPostsTheLogThenThePartyReportThenAnimates) {
    addTrainingCard(1, 1);
    addTrainingCard(2, 1);
    addTrainingCard(3, 2);  // rarity 2: the warning first
    GameLessonTopScene* scene = openScene(60);
    ASSERT_NE(scene, nullptr);
    scene->eventFromView("onLesson", nullptr);
    step(15);
    du()->selectedLessonCharaId = 1;
    scene->eventFromView("onLessonBaseSelected", nullptr);
    step(15);
    ASSERT_NE(scene->lessonBase, nullptr);

    scene->lessonBase->onSozaiSelectBtn(nullptr);
    stepSeconds(0.3);
    ASSERT_NE(scene->sozaiList, nullptr);
    // View 5 is the partner list and view 4, checked after the OK, is the confirm panel.
    EXPECT_EQ(scene->view, 5);
    step(15);
    tapCard(scene->sozaiList, 2);
    tapCard(scene->sozaiList, 3);
    scene->sozaiList->onSozaiSelectOk(nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(scene->view, 4);
    EXPECT_EQ(scene->lessonBase->sozaiIcons.size(), 2u);

    // Drops the requests made while the scene opened, so the order checked below holds the
    // lesson's own posts.
    server.clearLog();
    scene->lessonBase->onConfirmLesson(nullptr);
    ASSERT_EQ(records::textOf(openPopup(scene), "positiveSelector"), "onLessonConfirmed");
    scene->closePopup();
    // Closing the pop-up does not start the lesson. The test sends the selector that the warning
    // named, as its positive button would.
    scene->eventFromView("onLessonConfirmed", nullptr);
    ASSERT_TRUE(runUntil([&] { return scene->animation != nullptr; }));

    std::vector<std::string> paths;
    // The purchase summary is left out because it is no part of the order under test. The
    // remaining paths are compared in the order they arrived.
    for (const auto& request : server.requests())
        if (request.path != "/api/v1/summary/purchase/") paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/v1/userlog/deletedchra/", "/api/v1/user/party/"}));
    // Cards 2 and 3 were used as partners, so a list that had kept its old rows would still show
    // them.
    EXPECT_EQ(shownIds(scene->charaList), std::vector<int>{1}) << "the card list read the cards again";
    EXPECT_TRUE(scene->lessonBase->emptySozaiFrame->isVisible());
    EXPECT_EQ(intOf(du()->lessonResult, "RESULT_TYPE"), 0);
    EXPECT_EQ(scene->animation->animMode, 0);
}

}  // namespace
}  // namespace lessontest
