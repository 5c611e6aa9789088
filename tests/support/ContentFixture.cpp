#include "support/ContentFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "data/master/DataMaster.h"
#include "platform/FileUtils.h"

namespace testsupport {

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Key generation takes a noticeable moment and every test runs in a process of its own, so the
// pair is generated once per build tree and kept there (never in the source tree).
const content::KeyPair& testKeyPair() {
    static const content::KeyPair pair = [] {
        const std::string path = std::string(SEVENLANE_BINARY_DIR) + "/test-content-key.pem";
        content::KeyPair p;
        p.privatePem = readWhole(path);
        p.publicPem = content::publicPemOf(p.privatePem);
        if (!p.publicPem.empty()) return p;
        p = content::generateKeyPair(2048);
        if (p.privatePem.empty() || p.publicPem.empty()) throw std::runtime_error("test key generation failed");
        // Written under a name of this process's own, then renamed, so parallel tests never read half.
        const std::string temp = path + "." + std::to_string(::getpid());
        if (content::writeFile(temp, p.privatePem)) std::rename(temp.c_str(), path.c_str());
        return p;
    }();
    return pair;
}

ContentFixture::ContentFixture(Dirs dirs) : writer_(testKeyPair().privatePem) {
    auto* files = engine::FileUtils::getInstance();
    if (dirs == Dirs::Fresh) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sevenlane-content-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/home");
        std::filesystem::create_directories(root_ + "/assets");
        previousWritable_ = files->getWritablePath();
        previousAssets_ = files->getAssetsRoot();
        files->setWritablePath(root_ + "/home/");
        files->setAssetsRoot(root_ + "/assets/");
        fresh_ = true;
    }
    installPublicKey();
    DataMaster::getInstance()->clearCache();
}

ContentFixture::~ContentFixture() {
    DataMaster::getInstance()->clearCache();
    if (!fresh_) return;
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(previousWritable_);
    files->setAssetsRoot(previousAssets_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

static std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

std::string ContentFixture::writableDir() const {
    return withSlash(engine::FileUtils::getInstance()->getWritablePath());
}

std::string ContentFixture::assetsDir() const { return withSlash(engine::FileUtils::getInstance()->getAssetsRoot()); }

std::string ContentFixture::tablePath(const std::string& name, Place place) const {
    return place == Place::Downloaded ? writableDir() + "resource/json/" + name : assetsDir() + "json/" + name;
}

std::string ContentFixture::oneFilePath(const std::string& name, Place place) const {
    return place == Place::Downloaded ? writableDir() + "resource/" + name : assetsDir() + "tutorial/" + name;
}

std::string ContentFixture::publicKeyPath() const { return writableDir() + "resource/server-public-key.pem"; }

bool ContentFixture::installPublicKey() { return writePublicKeyText(testKeyPair().publicPem); }

bool ContentFixture::writePublicKeyText(const std::string& text) { return content::writeFile(publicKeyPath(), text); }

void ContentFixture::removePublicKey() { std::remove(publicKeyPath().c_str()); }

std::string ContentFixture::tableText(const nlohmann::json& rows) {
    nlohmann::json all = nlohmann::json::array();
    all.push_back({{"V", 1}});
    if (rows.is_array()) {
        for (const auto& row : rows) all.push_back(row);
    } else if (!rows.is_null()) {
        all.push_back(rows);
    }
    return all.dump();
}

bool ContentFixture::writeTable(const std::string& name, const nlohmann::json& rows, Place place,
                                const content::PairOptions& options) {
    return writeTableJson(name, tableText(rows), place, options);
}

bool ContentFixture::writeTableJson(const std::string& name, const std::string& jsonText, Place place,
                                    const content::PairOptions& options) {
    return writer_.writeTable(tablePath(name, place), jsonText, options);
}

bool ContentFixture::writeRawPair(const std::string& name, const std::string& dataText, const std::string& keyText,
                                  Place place) {
    const std::string path = tablePath(name, place);
    return content::writeFile(path, dataText) && content::writeFile(content::keyPathFor(path), keyText);
}

void ContentFixture::removeTable(const std::string& name, Place place) {
    const std::string path = tablePath(name, place);
    std::remove(path.c_str());
    std::remove(content::keyPathFor(path).c_str());
}

void ContentFixture::removeKeyFile(const std::string& name, Place place) {
    std::remove(content::keyPathFor(tablePath(name, place)).c_str());
}

std::string ContentFixture::chartName(int musicId, int difficulty) {
    char name[64];
    std::snprintf(name, sizeof(name), "master_music%d_%d.json", musicId, difficulty);
    return name;
}

bool ContentFixture::writeChart(int musicId, int difficulty, const nlohmann::json& rows, Place place) {
    return writeTable(chartName(musicId, difficulty), rows, place);
}

bool ContentFixture::writeOneFileChart(const std::string& name, const nlohmann::json& rows, Place place,
                                       const content::PairOptions& options) {
    return writer_.writeOneFile(oneFilePath(name, place), tableText(rows), options);
}

content::EncryptedPair ContentFixture::encrypt(const std::string& plain, const content::PairOptions& options) const {
    return writer_.encrypt(plain, options);
}

}  // namespace testsupport
