// The result pages on the live result scene: the scene's fixture with the played song (song 1 at
// EXPERT in the free-live list, group 1), the pictures the pages' buttons and frames need, and
// helpers that open a page by the scene's own steps, tap an empty spot and read what was played.
#pragma once

#include <string>
#include <vector>

#include "scenes/liveresult/LiveResultFixture.h"

namespace resulttest {

inline constexpr int kSong = 1;
inline constexpr int kExpert = 4;
// An empty spot of the screen: no button of any page lies there.
inline constexpr float kEmptyX = 300;
inline constexpr float kEmptyY = 610;

class PagesTest : public LiveResultTest {
protected:
    void SetUp() override;

    // The song rows: "master_title.json" (and the daily and event lists) with the title and type.
    void writeSong(const std::string& title, int type);
    // A picture in the packaged assets and in the downloaded resources.
    void writeBoth(const std::string& name, int width, int height);
    // The scene, past the score page (and the missions page), with the page of the step made.
    void openAfterGains(const std::string& event);
    // Taps the empty spot and runs a frame.
    void tapEmpty();
    // How often the packaged sound effect was played so far.
    static int played(const std::string& effect);
    // A sprite under the node drawn from the picture.
    static bool shows(engine::Node* node, const std::string& picture);
};

}  // namespace resulttest
