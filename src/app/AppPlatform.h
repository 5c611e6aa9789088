// The application object and the GL view as the phone's engine has them, headless. The engine
// layer drives the display loop; these keep what the application sets up around it (the GL
// context attributes, the view and its design resolution, the clear colour, the frame statistics
// switch) so that the runner and tests can read it back, and carry the open-URL call to the
// system browser (recorded: there is no browser here).
#pragma once

#include <string>

#include "platform/CallLog.h"
#include "platform/Director.h"
#include "platform/Geometry.h"

namespace app {

struct GLContextAttrs {
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int multisamplingCount = 0;
};

// The view the director draws into: created once, by name, and handed to the director.
class GLView {
public:
    static GLView* create(const std::string& viewName);
    const std::string& getViewName() const { return name_; }
    // Sets the director's design resolution and keeps the policy.
    void setDesignResolutionSize(float width, float height, engine::ResolutionPolicy policy);
    engine::Size getDesignResolutionSize() const { return design_; }
    engine::ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // The director's view (null until one is set).
    static GLView* current();
    static void setCurrent(GLView* view);

private:
    explicit GLView(std::string name) : name_(std::move(name)) {}
    std::string name_;
    engine::Size design_;
    engine::ResolutionPolicy policy_ = engine::ResolutionPolicy::SHOW_ALL;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object of the process (null before one is made).
    static Application* getInstance();

    // Before the view exists.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Start-up as the engine does it: the context attributes, then the launch.
    bool run();

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    static void setClearColor(const engine::Color4F& colour);
    static engine::Color4F getClearColor();
    static void setDisplayStats(bool on);
    static bool isDisplayStats();

    // Opens the address in the system browser.
    static void openURL(const std::string& url);

    // Everything above, recorded in call order.
    static engine::CallLog& log();
    // Forgets the view, the settings and the log (between tests).
    static void resetForTesting();
};

}  // namespace app
