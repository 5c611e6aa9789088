#include "app/StoreHandler.h"

StoreHandler::StoreHandler() = default;
StoreHandler::~StoreHandler() = default;
void StoreHandler::applicationDidEnterBackground() {}
void StoreHandler::applicationWillEnterForeground() {}
