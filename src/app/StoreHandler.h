// StoreHandler: the store bridge the application delegate creates at launch and keeps. It holds
// no state; its background and foreground hooks do nothing.
#pragma once

class StoreHandler {
public:
    StoreHandler();
    virtual ~StoreHandler();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
};
