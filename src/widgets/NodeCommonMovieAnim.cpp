/*
 * Shows either a still picture or a one-time frame animation, chosen by "MOVIE_TYPE" in the
 * parameters. Creation only stores the owner and parameters; entering the scene reads the type and
 * builds the picture. When the animation has played through, its sequence calls onMovieEnd, which
 * tells ownerBase.
 */
#include "widgets/NodeCommonMovieAnim.h"

#include <cstdio>
#include <string>

#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Animation.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

namespace {

// format must hold exactly one %d; a path longer than 63 characters would be cut off.
std::string numbered(const char* format, int n) {
    char path[64];
    std::snprintf(path, sizeof path, format, n);
    return path;
}

}  // namespace

NodeCommonMovieAnim* NodeCommonMovieAnim::createWithParent(Base* owner, Record params) {
    return createWithParent(owner, nullptr, std::move(params));
}

NodeCommonMovieAnim* NodeCommonMovieAnim::createWithParent(Base* owner, BaseNode* ownerNode, Record params) {
    NodeCommonMovieAnim* movie = create();
    if (!movie) return nullptr;
    movie->ownerBase = owner;
    movie->ownerNode = ownerNode;
    movie->reportsToScene = ownerNode == nullptr;
    movie->params = std::move(params);
    return movie;
}

NodeCommonMovieAnim* NodeCommonMovieAnim::create() {
    auto* movie = engine::createWithInit<NodeCommonMovieAnim>();
    if (movie) movie->setName("NodeCommonMovieAnim");
    return movie;
}

void NodeCommonMovieAnim::onEnter() {
    BaseNode::onEnter();
    getSize();
    // The type must be read before setUpUi branches on it, and not in init, where params is still
    // empty.
    initValues();
    setUpUi();
    scheduleUpdate();
}

void NodeCommonMovieAnim::eventFromView(const std::string&, engine::Ref*) {}

void NodeCommonMovieAnim::initValues() { movieType = records::intOf(params, "MOVIE_TYPE"); }

void NodeCommonMovieAnim::setUpUi() {
    if (contentLayer && contentLayer->getParent()) contentLayer->removeFromParent();
    contentLayer = nullptr;
    const engine::Vec2 centre(visibleSize.width / 2, visibleSize.height / 2);
    if (movieType != 1) {
        // Type 3 takes img1 and the other still types img0. This branch returns without starting
        // an action, so it sends no end event.
        engine::Sprite* still = widgetpictures::pictureOrEmpty(numbered("image/movie/bg/img%d.png", movieType == 3 ? 1 : 0));
        still->setPosition(centre);
        addChild(still);
        return;
    }
    engine::Sprite* first = widgetpictures::pictureOrEmpty(numbered("image/movie/movie1/img%d.png", 0));
    first->setPosition(centre);
    // Animate swaps the frames within this one sprite, so the scale fitted to image 0 also applies
    // to the frames that follow.
    widgetpictures::fitWidth(first, visibleSize.width);
    addChild(first);
    engine::Animation* animation = engine::Animation::create();
    for (int i = 0; i < kFrameCount; ++i) animation->addSpriteFrameWithFile(numbered("image/movie/movie1/img%d.png", i));
    animation->setDelayPerUnit(kFrameSeconds);
    animation->setLoops(1);
    first->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                              engine::CallFunc::create([this]() { onMovieEnd(); })));
}

void NodeCommonMovieAnim::onMovieEnd() {
    // The owner may remove the movie while handling the event; the reference keeps it alive until
    // the call returns.
    engine::RefPtr<NodeCommonMovieAnim> keep(this);
    if (ownerBase) ownerBase->eventFromView("onEndMovieAnim", nullptr);
}
