// A test over the development server: a returning player's profile made afresh in the test's
// writable directory from the content generated at build time, the server on a loopback port
// with the development key, and the game's hosts pointed at it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevProfile.h"
#include "DevServer.h"
#include "app/AppDelegate.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/ScriptConsole.h"
#include "support/FrameFixture.h"

namespace devservertest {

inline const std::string kContent = std::string(SEVENLANE_BINARY_DIR) + "/devcontent/";
inline const std::string kPrivateKey = std::string(SEVENLANE_BINARY_DIR) + "/devkeys/private.pem";

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a command script in this process as the runner does: frames as fast as they go, on the
// frame clock, so that a wait's frames leave a request its wall time whatever the build's speed;
// addCommands puts a program's own commands on the console first. Answers whether it ended
// without an error; what the console printed is added to output.
inline bool runConsoleScript(const std::string& script, std::string& output,
                             const std::function<void(engine::ScriptConsole&)>& addCommands = {}) {
    std::ostringstream out;
    engine::ScriptConsole::Options options;
    options.frameClock = true;
    engine::ScriptConsole console(out, options);
    if (addCommands) addCommands(console);
    std::istringstream lines(script);
    console.run(lines);
    output += out.str();
    return !console.failed();
}

// Runs the runner's commands in this process (with its scene commands, on the frame clock);
// answers whether they ended without an error, adding what they printed to output.
inline bool runCommands(const std::string& commands, std::string& output) {
    return runConsoleScript(commands, output, [](engine::ScriptConsole& console) { SceneRegistry::addCommands(console); });
}

class DevServerTest : public testsupport::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The server tells its own clock; the device's must agree with it.
        engine::Clock::unpin();
        std::string error;
        ASSERT_TRUE(devserver::prepareProfile(writableDir(), kContent, error)) << error;
        devserver::DevServer::Options options;
        options.privateKeyPem = readFile(kPrivateKey);
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->writer().valid());
        const std::string url = server->baseUrl();
        Manager::setEnvHostsOverride(url, url + "/resource/", url + "/web");
        DataServer::getInstance()->resetForTesting();
    }
    void TearDown() override {
        runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
        Manager::clearEnvHostsOverride();
        DataServer::getInstance()->resetForTesting();
        server.reset();
        FrameTest::TearDown();
    }

    // A script of tools/devserver run from the game's start: the names of the watched scenes in
    // the order they were made (the script's failure is a test failure).
    std::vector<std::string> runScript(const std::string& name, const std::vector<std::string>& watched) {
        // The factories own the record: a scene made after the script (in the tear-down's frames)
        // still writes into live memory.
        auto shown = std::make_shared<std::vector<std::string>>();
        for (const auto& [scene, factory] : SceneRegistry::sceneTable()) {
            if (std::find(watched.begin(), watched.end(), scene) == watched.end()) continue;
            SceneRegistry::set(scene, [shown, scene = scene, factory = factory] {
                shown->push_back(scene);
                return factory();
            });
        }
        const std::string path =
            (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver" / name).lexically_normal().string();
        AppDelegate delegate;
        delegate.run();
        const std::string script = readFile(path);
        EXPECT_FALSE(script.empty()) << path;
        std::string output;
        EXPECT_TRUE(runCommands(script, output)) << output;
        return *shown;
    }
    // A POST to the API path under "/api/v1": the reply's JSON ({"status": "HTTP failure"} when
    // there is no 200 reply).
    nlohmann::json post(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Post("/api/v1" + path, body, "application/json");
        if (!reply || reply->status != 200) return nlohmann::json{{"status", "HTTP failure"}};
        return nlohmann::json::parse(reply->body, nullptr, false);
    }

    std::unique_ptr<devserver::DevServer> server;
};

}  // namespace devservertest
