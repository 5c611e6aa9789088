// The store plug-in for in-app purchases, headless. The game initialises it, gives it one
// listener, asks it to buy a product by its store product id and hears the outcome through the
// listener. Here every call is recorded and a purchase stays pending until a test answers it
// (answerPurchase); the outcome then reaches the listener on the main thread at the next drain of
// the main-thread queue, never inside the call that started the purchase. The listener is looked
// up when the outcome is delivered: an outcome arriving while no listener is set is dropped.
// A purchase answered as paid (success or restore) stays unconsumed until the game consumes it
// (consume) or the activity's "consumePurchasesDo" consumes them all; attachToActivity lets the
// activity list the unconsumed ones as the phone's store would after a stop.
// Test hooks may be called from any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/CallLog.h"

namespace engine {

struct StoreProduct {
    std::string name;             // the store product id
    std::string title;
    std::string description;
    double price = 0.0;
    std::string localizedPrice;
    std::string currencyCode;
    int type = 0;                 // 0 consumable, 1 non-consumable
    std::string receipt;          // store receipt as delivered
    std::string receiptCiphered;
    std::string transactionId;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void onInitialized(bool ok) {}
    virtual void onSuccess(const StoreProduct& product) {}
    virtual void onFailure(const StoreProduct& product, const std::string& message) {}
    virtual void onCanceled(const StoreProduct& product) {}
    virtual void onRestored(const StoreProduct& product) {}
    virtual void onProductRequestSuccess(const std::vector<StoreProduct>& products) {}
    virtual void onProductRequestFailure(const std::string& message) {}
    virtual void onRestoreComplete(bool ok, const std::string& message) {}
    // Store-promotion notices; nothing sends them here.
    virtual void onPromotionRequested(const StoreProduct& product) {}
    virtual void onPromotionOrderFetched(const std::vector<StoreProduct>& products) {}
    virtual void onPromotionOrderUpdated(bool ok) {}
    virtual void onPromotionVisibilityFetched(const StoreProduct& product, bool visible) {}
    virtual void onPromotionVisibilityUpdated(bool ok) {}
};

class StorePlugin {
public:
    enum class Outcome { Success, Failure, Canceled, Restored };

    static void setListener(StoreListener* listener);
    static void removeListener();
    static StoreListener* listener();
    static void setDebug(bool on);
    // Answers onInitialized (true unless a test said otherwise) at the next drain.
    static void init(const std::string& config = "");
    static bool isInitialized();
    static void purchase(const std::string& productName);
    // Restores: every product a test marked restorable comes back through onRestored, then
    // onRestoreComplete(true, "").
    static void restore();
    // Product request: the catalogue through onProductRequestSuccess.
    static void refresh();
    // The paid purchases not consumed yet, oldest first.
    static std::vector<StoreProduct> unconsumedPurchases();
    // Marks the purchase of the transaction id consumed (nothing when it is not unconsumed).
    static void consume(const std::string& transactionId);
    // The activity's side of the unconsumed purchases: answers "getYetPurchaseDataSize4Do" (their
    // number) and "getYetPurchaseData4Do" (the one of that index as {"productId", "purchaseTime"}
    // in milliseconds) through "nativeLaunchInt" and "nativeLaunchString", "getCheckStatus" 0 and
    // "isYetConsumeSearched" 1, and consumes them all on the command "consumePurchasesDo"; any other
    // command is answered as by a missing method (-1, "").
    static void attachToActivity();

    // Test hooks.
    // Answers the oldest pending purchase; false when none is pending. The product delivered is
    // the catalogue's entry for its name (or a generated one) with a fresh receipt and
    // transaction id, unless `product` is given.
    static bool answerPurchase(Outcome outcome, const std::string& message = "",
                               std::optional<StoreProduct> product = std::nullopt);
    static std::vector<std::string> pendingPurchases();
    static void setCatalogue(std::vector<StoreProduct> products);
    static void addRestorable(StoreProduct product);
    static void setInitResult(bool ok);
    static CallLog& log();
    static void resetForTests();
};

}  // namespace engine
