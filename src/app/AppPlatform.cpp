/*
 * Keeps the view, the GL attributes, the clear colour and the statistics switch in one
 * process-wide state, which the static getters read back. The setters also add an entry to a
 * shared call log, so the order of start-up calls can be checked afterwards. An Application
 * registers itself on construction, and run takes it through the context attributes and then the
 * launch.
 */
#include "app/AppPlatform.h"

#include <memory>

namespace app {

namespace {

struct PlatformState {
    std::unique_ptr<GLView> view;
    GLContextAttrs attrs;
    engine::Color4F clearColour{0, 0, 0, 1};
    bool displayStats = false;
    Application* application = nullptr;
};

// Built on first use, so an Application made as a global can register from its constructor
// whatever the order in which source files are initialised.
PlatformState& state() {
    static PlatformState s;
    return s;
}

engine::CallLog& platformLog() {
    static engine::CallLog log;
    return log;
}

int policyCode(engine::ResolutionPolicy p) { return static_cast<int>(p); }

}  // namespace

// The caller owns the returned view until setCurrent takes it over.
GLView* GLView::create(const std::string& viewName) {
    platformLog().add("GLView::create", {engine::Value(viewName)});
    return new GLView(viewName);
}

void GLView::setDesignResolutionSize(float width, float height, engine::ResolutionPolicy policy) {
    design_ = engine::Size(width, height);
    policy_ = policy;
    engine::Director::getInstance()->setDesignResolutionSize(width, height, policy);
    platformLog().add("setDesignResolutionSize",
                      {engine::Value(width), engine::Value(height), engine::Value(policyCode(policy))});
}

GLView* GLView::current() { return state().view.get(); }

void GLView::setCurrent(GLView* view) {
    platformLog().add("setOpenGLView", {engine::Value(view ? view->getViewName() : std::string())});
    // Resetting a unique_ptr to the pointer it already holds would delete the view and keep a
    // dangling pointer, so setting the same view again changes nothing. Null deletes the current
    // view.
    if (state().view.get() != view) state().view.reset(view);
}

Application::Application() { state().application = this; }

Application::~Application() {
    // If a second Application was made meanwhile, it is the registered one, and destroying the
    // first must not clear it.
    if (state().application == this) state().application = nullptr;
}

Application* Application::getInstance() { return state().application; }

bool Application::run() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::setGLContextAttrs(const GLContextAttrs& a) {
    state().attrs = a;
    platformLog().add("setGLContextAttrs",
                      {engine::Value(a.redBits), engine::Value(a.greenBits), engine::Value(a.blueBits),
                       engine::Value(a.alphaBits), engine::Value(a.depthBits), engine::Value(a.stencilBits),
                       engine::Value(a.multisamplingCount)});
}

GLContextAttrs Application::getGLContextAttrs() { return state().attrs; }

void Application::setClearColor(const engine::Color4F& c) {
    state().clearColour = c;
    platformLog().add("setClearColor", {engine::Value(c.r), engine::Value(c.g), engine::Value(c.b), engine::Value(c.a)});
}

engine::Color4F Application::getClearColor() { return state().clearColour; }

void Application::setDisplayStats(bool on) {
    state().displayStats = on;
    platformLog().add("setDisplayStats", {engine::Value(on)});
}

bool Application::isDisplayStats() { return state().displayStats; }

void Application::openURL(const std::string& url) { platformLog().add("openURL", {engine::Value(url)}); }

engine::CallLog& Application::log() { return platformLog(); }

// The application pointer stays, since a reset does not destroy that object.
void Application::resetForTesting() {
    PlatformState& s = state();
    s.view.reset();
    s.attrs = GLContextAttrs();
    s.clearColour = engine::Color4F(0, 0, 0, 1);
    s.displayStats = false;
    platformLog().clear();
}

}  // namespace app
