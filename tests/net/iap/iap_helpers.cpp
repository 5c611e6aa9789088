/*
 * Reads the retry file through libplist and drives the purchase client for the tests. readBack
 * parses the file and passes its elements to recordOf, which checks their shape with stringAt and
 * integerAt. The fixture methods script the server, start a client call and then settle, which
 * runs frames until nothing is in flight or pending, so the collected answers are complete on
 * return. SetUp has to come before any client call, because it sets the base URL and the key.
 */
#include <plist/plist.h>

#include <cstdlib>
#include <memory>

#include "IapFixture.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/MainThread.h"

namespace iaptest {

namespace {

bool stringAt(plist_t dict, const char* key, std::string& out) {
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING) return false;
    char* text = nullptr;
    // libplist hands out a copy of the text, which is freed below; the node itself still belongs
    // to the dictionary.
    plist_get_string_val(node, &text);
    out = text ? text : "";
    std::free(text);
    return true;
}

bool integerAt(plist_t dict, const char* key, long long& out) {
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_UINT) return false;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    out = static_cast<long long>(value);
    return true;
}

SavedRecord recordOf(plist_t node) {
    SavedRecord r;
    // Six entries exactly: with the five fields and "extra" all found below, there is no room for
    // an unknown key.
    if (plist_get_node_type(node) != PLIST_DICT || plist_dict_get_size(node) != 6) return r;
    plist_t extra = plist_dict_get_item(node, "extra");
    // The chain stops at the first mismatch, so a badly formed record keeps the fields read before
    // it and defaults for the rest.
    bool ok = stringAt(node, "transactionId", r.transactionId) && integerAt(node, "type", r.type) &&
              stringAt(node, "userId", r.userId) && stringAt(node, "productId", r.productId) &&
              stringAt(node, "payload", r.payload) && extra && plist_get_node_type(extra) == PLIST_DICT &&
              plist_dict_get_size(extra) == 3 && integerAt(extra, "SCR_TYPE", r.scrType) &&
              integerAt(extra, "CAMPAIN_ID", r.campainId) && integerAt(extra, "SUB_ID", r.subId);
    r.wellTyped = ok;
    return r;
}

}  // namespace

std::vector<std::string> SavedFile::transactionIds() const {
    std::vector<std::string> out;
    for (const SavedRecord& r : records) out.push_back(r.transactionId);
    return out;
}

SavedFile readBack(const std::string& path) {
    SavedFile file;
    std::string bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    plist_t root = nullptr;
    // root stays null for an empty file or text that does not parse, and the result then says
    // parsed false.
    if (!bytes.empty()) plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) return file;
    if (plist_get_node_type(root) == PLIST_ARRAY) {
        file.parsed = true;
        for (uint32_t i = 0; i < plist_array_get_size(root); ++i)
            file.records.push_back(recordOf(plist_array_get_item(root, i)));
    }
    // Frees the elements too, which is possible because recordOf has copied their values.
    plist_free(root);
    return file;
}

int closedPort() {
    testsupport::GameServer stopped;
    // The port is read before the server is destroyed at the end of the scope.
    return stopped.port();
}

void IapTest::SetUp() {
    FrameTest::SetUp();
    TarnIap::setBaseUrlForTesting(server.baseUrl());
    // 24 bytes make 24 / 3 * 4 = 32 characters without padding.
    key = engine::crypto::base64Encode(engine::crypto::randomBytes(24));
}

void IapTest::TearDown() {
    // Work still in flight could call back into the client after its reset, so it is finished
    // first.
    settle();
    iap()->resetForTesting();
    FrameTest::TearDown();
}

void IapTest::serveSwitchOn() {
    server.replyJson(kStatusPath, R"({"mainte_flag":0})");
    server.replyJson(kCheckPath, R"({"status":0})");
}

void IapTest::setUpSwitchedOn() {
    serveSwitchOn();
    iap()->setUp(key, 0);
    ASSERT_EQ(runCheck(), std::vector<int>{1});
    // Drops the requests of the set-up, so tests count their own.
    server.clearLog();
}

std::vector<int> IapTest::runCheck() {
    // The callback shares ownership, so an answer arriving after the return still has a place to
    // go.
    auto answers = std::make_shared<std::vector<int>>();
    iap()->check([answers](TarnIap::SwitchMode mode) { answers->push_back(mode); });
    settle();
    return *answers;
}

std::vector<int> IapTest::record(const std::string& transactionId, int code, std::vector<int>* within) {
    auto answers = std::make_shared<std::vector<int>>();
    iap()->request("123", Record{{"SCR_TYPE", 2}, {"CAMPAIN_ID", 7}, {"SUB_ID", 3}}, transactionId, 0, "dia60",
                   "receipt-" + transactionId, [answers](TarnIap::ResultStatus status) { answers->push_back(status); },
                   code);
    // Copied before any frame runs, so it holds just the answers given inside the call.
    if (within) *within = *answers;
    settle();
    return *answers;
}

void IapTest::saveNumbered(const std::string& transactionId) {
    iap()->saveErrorData(transactionId, 0, "u-" + transactionId, "pid-" + transactionId, "receipt-" + transactionId,
                         Record{{"SCR_TYPE", 1}, {"CAMPAIN_ID", 0}, {"SUB_ID", 0}});
}

void IapTest::settle() {
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
}

std::string IapTest::fileBytes() const { return engine::FileUtils::getInstance()->getDataFromFile(retryFile()); }

}  // namespace iaptest
