// NodeCommonMovieAnim: a scene's backdrop chosen by "MOVIE_TYPE" of its creation record.
//   1: the 44 frames "image/movie/movie1/img0.png" to "img43.png" at 15 per second, played once
//      over the whole visible width (scaled uniformly to it), centred; at the end (44/15 s after
//      entering) "onEndMovieAnim" goes to the owner scene with a null sender, in the panel form
//      too, and the last frame stays;
//   3: the still "image/movie/bg/img1.png";
//   any other type: the still "image/movie/bg/img0.png".
// The caller adds it at the origin.
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"

class NodeCommonMovieAnim : public BaseNode {
public:
    static constexpr int kMovieFrames = 44;
    static constexpr float kFrameSeconds = 1.0f / 15.0f;

    // Scene form.
    static NodeCommonMovieAnim* createWithParent(Base* owner, Record params);
    // Panel form: the owner node is kept; the end still goes to the owner scene.
    static NodeCommonMovieAnim* createWithParent(Base* owner, BaseNode* ownerNode, Record params);

    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void initValues();
    void setUpUi();

    // ---- members ----
    Record params;
    BaseNode* ownerNode = nullptr;  // not owned
    bool reportToScene = true;
    int movieType = 0;
};
