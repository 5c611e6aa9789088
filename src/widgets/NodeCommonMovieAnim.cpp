#include "widgets/NodeCommonMovieAnim.h"

#include <string>

#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Animation.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

std::string movieFrame(int n) { return "image/movie/movie1/img" + std::to_string(n) + ".png"; }

}  // namespace

NodeCommonMovieAnim* NodeCommonMovieAnim::createWithParent(Base* owner, Record params) {
    NodeCommonMovieAnim* node = createWithParent(owner, nullptr, std::move(params));
    if (node) node->reportToScene = true;
    return node;
}

NodeCommonMovieAnim* NodeCommonMovieAnim::createWithParent(Base* owner, BaseNode* ownerNode, Record params) {
    auto* node = createWithInit<NodeCommonMovieAnim>();
    if (!node) return nullptr;
    node->ownerBase = owner;
    node->ownerNode = ownerNode;
    node->reportToScene = ownerNode == nullptr;
    node->params = std::move(params);
    node->setName("NodeCommonMovieAnim");
    return node;
}

void NodeCommonMovieAnim::onEnter() {
    BaseNode::onEnter();
    getSize();
    initValues();
    setUpUi();
    scheduleUpdate();
}

void NodeCommonMovieAnim::eventFromView(const std::string&, Ref*) {}

void NodeCommonMovieAnim::initValues() {
    movieType = records::intOf(params, "MOVIE_TYPE");
    contentLayer = nullptr;
}

void NodeCommonMovieAnim::setUpUi() {
    if (contentLayer) contentLayer->removeFromParent();
    contentLayer = nullptr;
    const float W = visibleSize.width, H = visibleSize.height;
    if (movieType != 1) {
        Sprite* still = widgetpictures::pictureOrEmpty(movieType == 3 ? "image/movie/bg/img1.png"
                                                                      : "image/movie/bg/img0.png");
        still->setPosition(W / 2, H / 2);
        addChild(still);
        return;
    }
    Sprite* movie = widgetpictures::pictureOrEmpty(movieFrame(0));
    movie->setPosition(W / 2, H / 2);
    widgetpictures::fitWidth(movie, W);
    addChild(movie);
    Animation* animation = Animation::create();
    for (int i = 0; i < kMovieFrames; ++i) animation->addSpriteFrameWithFile(movieFrame(i));
    animation->setDelayPerUnit(kFrameSeconds);
    animation->setLoops(1);
    movie->runAction(Sequence::create(Animate::create(animation), CallFunc::create([this] {
        RefPtr<NodeCommonMovieAnim> keep(this);
        if (ownerBase) ownerBase->eventFromView("onEndMovieAnim", nullptr);
    })));
}
