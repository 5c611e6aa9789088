#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "support/Harness.h"

namespace nettest {

std::string makeZip(const std::vector<ZipMember>& members, bool store) {
    char path[] = "/tmp/sevenlane-netzip-XXXXXX";
    int fd = ::mkstemp(path);
    ::close(fd);
    int err = 0;
    zip_t* za = zip_open(path, ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    for (const auto& m : members) {
        if (!m.name.empty() && m.name.back() == '/') {
            zip_dir_add(za, m.name.substr(0, m.name.size() - 1).c_str(), ZIP_FL_ENC_RAW);
            continue;
        }
        zip_source_t* src = zip_source_buffer(za, m.data.data(), m.data.size(), 0);
        zip_int64_t idx = zip_file_add(za, m.name.c_str(), src, ZIP_FL_ENC_RAW);
        EXPECT_GE(idx, 0) << m.name;
        if (idx < 0) continue;
        if (store) zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
        if (m.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    EXPECT_EQ(zip_close(za), 0);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ::unlink(path);
    return bytes.str();
}

namespace {
void collect(const engine::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Node* c : node->getChildren()) collect(c, out);
}
}  // namespace

std::vector<std::string> textsUnder(const engine::Node* node) {
    std::vector<std::string> out;
    if (node) collect(node, out);
    return out;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

int count(const std::vector<std::string>& items, const std::string& item) {
    return static_cast<int>(std::count(items.begin(), items.end(), item));
}

void NetTest::SetUp() {
    FrameTest::SetUp();
    content = std::make_unique<testsupport::ContentFixture>(testsupport::ContentFixture::Dirs::Current);
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    ds()->resetForTesting();
    DataUser* user = DataUser::getInstance();
    ASSERT_TRUE(user->sqliteCreateNewPlayerTables(static_cast<int>(testsupport::kPinnedTime)));
    user->isTutorialEnd = true;
    user->tutorialStep = 99;
    writePicture("image/system/btn_ok.png", 120, 60);
    layer = runRecordingScene();
}

void NetTest::TearDown() {
    settle();
    Manager::clearEnvHostsOverride();
    ds()->resetForTesting();
    content.reset();
    FrameTest::TearDown();
}

bool NetTest::waitEvent(const std::string& event, int times) {
    return runUntil([&] { return count(layer->events, event) >= times; });
}

bool NetTest::waitAlert() {
    return runUntil([&] { return layer->getChildByTag(OverlayTag::kAlert) != nullptr; });
}

std::string NetTest::alertMessage() const {
    engine::Node* alert = layer->getChildByTag(OverlayTag::kAlert);
    for (const std::string& text : textsUnder(alert))
        if (text.rfind("電波の良いところで", 0) == 0) return text;
    return "";
}

void NetTest::tapAlertOk() {
    step(8);
    tap(568, 130);
}

void NetTest::settle() {
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    step(2);
}

std::string NetTest::pairReply(const std::vector<std::tuple<std::string, std::string, std::string>>& pairs) const {
    nlohmann::json reply = {{"status", "OK"}};
    for (const auto& [keyName, dataName, plain] : pairs) {
        auto pair = content->encrypt(plain);
        reply[keyName] = pair.keyBlock;
        reply[dataName] = pair.dataBlock;
    }
    return reply.dump();
}

void NetTest::setUserInfo(const Record& values) {
    DataUser* user = DataUser::getInstance();
    Record info = user->userInfo_get();
    for (const auto& [key, value] : values) info[key] = value;
    user->userInfo_update(info);
}

}  // namespace nettest
