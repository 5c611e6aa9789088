// Shared fixture of the picture, text and widget tests: files in the fresh assets directory.
#pragma once

#include <string>

#include "platform/Engine.h"
#include "platform/FileUtils.h"
#include "support/Harness.h"
#include "support/TinyPng.h"

namespace visualstest {

class VisualsTest : public testsupport::EngineTest {
protected:
    void SetUp() override;

    // Writes a PNG of that size at assets/<name> (parents created).
    void writePng(const std::string& name, int w, int h);
    // Writes raw bytes at assets/<name>.
    void writeFile(const std::string& name, const std::string& bytes);
    // Writes a property list at assets/<name>.
    void writePlist(const std::string& name, const engine::ValueMap& dict);

    // A running scene to add nodes to (touch tests need a running scene).
    engine::Scene* scene() const { return scene_; }

private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace visualstest
