// NodeCommonMovieAnim: the backdrop of a scene, chosen by "MOVIE_TYPE": type 1 plays the 44 frames
// "image/movie/movie1/img%d.png" once at 15 frames per second over the visible width and then
// sends "onEndMovieAnim" to the owner scene (the last frame stays); type 3 shows the still
// "image/movie/bg/img1.png", any other type "image/movie/bg/img0.png".
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"

class NodeCommonMovieAnim : public BaseNode {
public:
    static constexpr int kFrameCount = 44;
    static constexpr float kFrameSeconds = 1.0f / 15.0f;

    // Scene form.
    static NodeCommonMovieAnim* createWithParent(Base* owner, Record params);
    // Panel form: the owner node is kept as well; the end still goes to the owner scene.
    static NodeCommonMovieAnim* createWithParent(Base* owner, BaseNode* ownerNode, Record params);
    static NodeCommonMovieAnim* create();

    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void initValues();
    void setUpUi();

    Record params;
    BaseNode* ownerNode = nullptr;
    bool reportsToScene = true;
    int movieType = 0;

private:
    void onMovieEnd();
};
