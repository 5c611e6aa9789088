// StoreHandler: the store bridge. The application delegate creates one at launch and keeps it;
// the diamond shop (NodeCommonPurchase) is one too. It holds no state: payments can always be
// made, its background and foreground hooks and its callBackFunc do nothing, and
// productRequestStart asks the activity's "requestPurchasing" for a product.
//
// StoreHandler_android is the activity's side of the bridge: one process-wide handler may be
// registered (setCallBack), and the purchase-flow codes the activity reports reach it on the main
// thread through purchaseFlowCallBack. With no handler registered a code is dropped.
#pragma once

class StoreHandler {
public:
    StoreHandler();
    virtual ~StoreHandler();
    virtual void callBackFunc(int code);

    bool canMakePayments() const { return true; }
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // Registers the handler as the one StoreHandler_android forwards to (null: none).
    void setCallBack(StoreHandler* handler);
    // The activity's static "requestPurchasing" "(Ljava/lang/String;)V" with the text; nothing
    // when the activity has no such method.
    void productRequestStart(const char* productId);
};

class StoreHandler_android {
public:
    // The singleton, made on first use.
    static StoreHandler_android* getInstance();
    StoreHandler_android();
    virtual ~StoreHandler_android();

    // Stores the handler process-wide (null: none).
    static void setCallBack(StoreHandler* handler);
    static StoreHandler* registeredHandler();
    // The code to the registered handler; dropped when none is registered. Main thread.
    virtual void callBackFunc(int code);

private:
    static StoreHandler_android* myInstance;
    static StoreHandler* handler;
};

// The activity's purchase-flow result (any thread): 1 stays 1, 2 becomes 3, anything else 4; the
// mapped code is handed to the main thread and given to StoreHandler_android there.
void purchaseFlowCallBack(int result);
