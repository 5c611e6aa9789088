/*
 * Connects the game to the activity's store. Requests go out through productRequestStart, and
 * results come back through purchaseFlowCallBack, which maps the code, moves to the main thread
 * and lets StoreHandler_android pass it to the registered handler. The singleton and the handler
 * are static pointers shared by the process.
 */
#include "app/StoreHandler.h"

#include <string>

#include "platform/ActivityBridge.h"
#include "platform/MainThread.h"

StoreHandler::StoreHandler() = default;
StoreHandler::~StoreHandler() = default;
void StoreHandler::callBackFunc(int) {}
void StoreHandler::applicationDidEnterBackground() {}
void StoreHandler::applicationWillEnterForeground() {}

void StoreHandler::setCallBack(StoreHandler* handler) { StoreHandler_android::setCallBack(handler); }

void StoreHandler::productRequestStart(const char* productId) {
    engine::ActivityBridge::call("requestPurchasing", "(Ljava/lang/String;)V",
                                 {engine::Value(std::string(productId ? productId : ""))});
}

StoreHandler_android* StoreHandler_android::myInstance = nullptr;
StoreHandler* StoreHandler_android::handler = nullptr;

StoreHandler_android* StoreHandler_android::getInstance() {
    // The result of new is not assigned here because the constructor stores itself in myInstance.
    if (!myInstance) new StoreHandler_android();  // kept until the process ends
    return myInstance;
}

StoreHandler_android::StoreHandler_android() {
    // The first instance stays the singleton; one built later does not displace it.
    if (!myInstance) myInstance = this;
}

StoreHandler_android::~StoreHandler_android() {
    // Only the singleton clears the pointer, after which getInstance would make a new one.
    if (myInstance == this) myInstance = nullptr;
}

// The pointer is borrowed, not owned, so a handler must be replaced or cleared here before it is
// destroyed.
void StoreHandler_android::setCallBack(StoreHandler* h) { handler = h; }

StoreHandler* StoreHandler_android::registeredHandler() { return handler; }

void StoreHandler_android::callBackFunc(int code) {
    if (handler) handler->callBackFunc(code);
}

// Because the handler is read when the posted task runs, one registered or cleared in the meantime
// decides who gets the code.
void purchaseFlowCallBack(int result) {
    const int code = result == 1 ? 1 : result == 2 ? 3 : 4;
    // Only the number crosses threads; the handler is looked up on the main thread.
    engine::MainThread::post([code] { StoreHandler_android::getInstance()->callBackFunc(code); });
}
