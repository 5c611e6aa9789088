// ResourceManageScene: the repair of the downloaded resources (scene id 999). It removes the whole
// writable "resource/" folder (made again empty), runs the server check twice (first with the
// tutorial resources, then with the resource packs; DataUser::resourceRemoved tells the two ends
// apart), fetches the tutorial live's song and returns to the title.
//
// The stored "isNeedToCheckResourceManage" is true from the start of the removal to endRemove, so
// a repair cut short (the process killed during the downloads) starts again from the title
// without the question. After an account hand-over ("isNeedToCheckResourceManage4migration") the
// first check's end also marks the tutorial as finished and sets the one-time flags the handed-over
// data needs no more.
#pragma once

#include <string>

#include "framework/Base.h"

class ResourceManageScene : public Base {
public:
    static engine::Scene* createScene();
    static ResourceManageScene* create();

    ~ResourceManageScene() override;
    bool init() override;
    // Resumes the removal at once while "isNeedToCheckResourceManage" is set; otherwise asks.
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // The title music from the beginning, the stored flag, the removal, then the server check.
    void doRemove();
    // Removes writable "resource/" with everything in it and makes it again (mode 0775).
    static void removeLocalResource();
    // The stored flag cleared, then the title.
    void endRemove();

private:
    void fetchTutorialSong();
    void finishHandOver();
};
