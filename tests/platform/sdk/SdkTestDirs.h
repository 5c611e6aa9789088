// A fresh writable and assets directory for one test, set on FileUtils and removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileUtils.h"

namespace sdktest {

class TempDirs {
public:
    TempDirs() {
        auto* fu = engine::FileUtils::getInstance();
        oldWritable_ = fu->getWritablePath();
        oldAssets_ = fu->getAssetsRoot();
        char tmpl[] = "/tmp/sdktest-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        std::filesystem::create_directories(root_ + "/home");
        std::filesystem::create_directories(root_ + "/assets");
        fu->setWritablePath(root_ + "/home/");
        fu->setAssetsRoot(root_ + "/assets/");
    }
    ~TempDirs() {
        auto* fu = engine::FileUtils::getInstance();
        fu->setWritablePath(oldWritable_);
        fu->setAssetsRoot(oldAssets_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string home() const { return root_ + "/home/"; }
    std::string assets() const { return root_ + "/assets/"; }

    // Writes a file under the assets root (relative name) and answers the name.
    std::string asset(const std::string& name, const std::string& bytes = "x") const {
        std::filesystem::path p = assets() + name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return name;
    }

private:
    std::string root_;
    std::string oldWritable_;
    std::string oldAssets_;
};

}  // namespace sdktest
