// Encrypted master content for tests: a test RSA key pair, the public key file where the game reads
// it, and master tables, note charts and one-file charts written from readable JSON through the
// same writer as the content tool.
//
//   testsupport::ContentFixture content(testsupport::ContentFixture::Dirs::Fresh);
//   content.writeTable("master_judge.json", {{{"SPAN", 33}, {"RATE", 1.0}}, {{"SPAN", 66}, ...}});
//   RecordList judge = DataMaster::getInstance()->getJudgeData();
//
// writeTable puts the header element {"V":1} first, since the reader skips the first element of
// every table; writeTableJson writes the exact text given.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "ContentWriter.h"

namespace testsupport {

// The test key pair: generated once per build tree and kept in the build directory.
const content::KeyPair& testKeyPair();

class ContentFixture {
public:
    // Where a table goes: the downloaded copy (writable "resource/json/") or the packaged one
    // (assets "json/"). For one-file charts: writable "resource/" or the packaged "tutorial/".
    enum class Place { Downloaded, Packaged };
    // Current: the writable and assets directories already set on engine::FileUtils.
    // Fresh: new empty temporary directories, set on FileUtils for the fixture's life and removed
    // (with the previous directories restored) when it ends.
    enum class Dirs { Current, Fresh };

    // Writes the public key file and empties the DataMaster cache.
    explicit ContentFixture(Dirs dirs = Dirs::Current);
    ~ContentFixture();
    ContentFixture(const ContentFixture&) = delete;
    ContentFixture& operator=(const ContentFixture&) = delete;

    std::string writableDir() const;  // ends in "/"
    std::string assetsDir() const;    // ends in "/"
    // Full path of a table's data file; the key file is content::keyPathFor of it.
    std::string tablePath(const std::string& name, Place place = Place::Downloaded) const;
    // Full path of a one-file chart.
    std::string oneFilePath(const std::string& name, Place place = Place::Downloaded) const;

    // The public key: writable "resource/server-public-key.pem".
    std::string publicKeyPath() const;
    bool installPublicKey();
    bool writePublicKeyText(const std::string& text);
    void removePublicKey();

    // rows: a JSON array of row objects; the header element {"V":1} is put before them.
    bool writeTable(const std::string& name, const nlohmann::json& rows, Place place = Place::Downloaded,
                    const content::PairOptions& options = {});
    // The exact JSON text, encrypted.
    bool writeTableJson(const std::string& name, const std::string& jsonText, Place place = Place::Downloaded,
                        const content::PairOptions& options = {});
    // A data block and key block as given (for damaged files).
    bool writeRawPair(const std::string& name, const std::string& dataText, const std::string& keyText,
                      Place place = Place::Downloaded);
    // Removes the table's data and key files.
    void removeTable(const std::string& name, Place place = Place::Downloaded);
    void removeKeyFile(const std::string& name, Place place = Place::Downloaded);

    // Note chart "master_music%d_%d.json": rows of BAR, BEAT and BUTTON1..BUTTON7.
    bool writeChart(int musicId, int difficulty, const nlohmann::json& rows, Place place = Place::Downloaded);
    static std::string chartName(int musicId, int difficulty);

    // One-file chart (property-list dictionary with "json" and "c"), rows as for writeTable.
    bool writeOneFileChart(const std::string& name, const nlohmann::json& rows, Place place = Place::Downloaded,
                           const content::PairOptions& options = {});

    // Table JSON text: the header element followed by the rows.
    static std::string tableText(const nlohmann::json& rows);

    content::EncryptedPair encrypt(const std::string& plain, const content::PairOptions& options = {}) const;
    const content::ContentWriter& writer() const { return writer_; }

private:
    content::ContentWriter writer_;
    bool fresh_ = false;
    std::string root_;
    std::string previousWritable_;
    std::string previousAssets_;
};

}  // namespace testsupport
