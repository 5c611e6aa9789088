/*
 * Starts each test with an empty running scene and writes the files it needs below the assets
 * directory.
 */
#include "visuals_helpers.h"

#include <filesystem>
#include <fstream>

namespace visualstest {

void VisualsTest::SetUp() {
    // The base fixture goes first, since runScene() and assetsDir() come from it.
    testsupport::EngineTest::SetUp();
    scene_ = runScene(engine::Scene::create());
}

void VisualsTest::writePng(const std::string& name, int w, int h) {
    ASSERT_TRUE(testsupport::writeTinyPng(assetsDir() + name, w, h)) << name;
}

void VisualsTest::writeFile(const std::string& name, const std::string& bytes) {
    std::filesystem::path p(assetsDir() + name);
    std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps line ends unchanged, and the temporary stream is flushed and closed by the
    // end of the statement.
    std::ofstream(p, std::ios::binary) << bytes;
}

void VisualsTest::writePlist(const std::string& name, const engine::ValueMap& dict) {
    std::filesystem::path p(assetsDir() + name);
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(dict, p.string())) << name;
}

}  // namespace visualstest
