// DataServer: resource downloads. A request operation fills downloadParams; the one-time URL
// request asks the API for a single-use address; the file downloader fetches it into a temporary
// file in "resource/"; a zip is unpacked into its folder (a single file is copied there); then a
// pack of the resource-pack sequence returns to the running layer's getServerResources and a
// single download sends "onRequestResourceComplete".
//
// Every loop is bounded: five restarts of the same file task, five fresh addresses after errors,
// five fresh addresses for one that holds "%2B", two whole-file downloads after a member that
// does not inflate (or an empty single file); past a bound the network-error alert (code 31)
// offers the one-time URL request again. A member is written only below the target folder:
// absolute names, ".." parts, links in the archive and links on the disk are skipped.
//
// Writes never pass through a link on the disk: the temporary download file, its ".part" and a
// single file's target are refused (the download fails) when a part of their path below the
// writable directory is a link, and every file is created anew beside its target and renamed
// over it. An archive is read from its file and each member streamed to its file, so memory stays
// bounded whatever the sizes; an archive that would unpack to more than its bound (the build
// setting, and kMaxUnpackRatio times its size) is refused before anything of it is written.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/PosixFile.h"
#include "platform/ZipReader.h"
#include "platform/network/Downloader.h"
#include "platform/network/HttpClient.h"

using engine::network::DownloadTask;
using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::textField;

namespace {

std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }
std::string resourceDir() { return writable() + "resource/"; }

bool boolField(const Record& record, const std::string& key) { return servertext::field(record, key).asBool(); }

// A plain file name: no folder separators and no "..".
bool isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// A relative folder below "resource/" without ".." parts (the empty folder is "resource/" itself).
bool isSafeFolder(const std::string& folder) {
    if (folder.empty()) return true;
    std::string trimmed = folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    return !trimmed.empty() && engine::ZipReader::isSafeMemberName(trimmed);
}

// No component of base + name (below base) is a symbolic link, and every folder on the way is a
// folder: whatever is on the disk, the write stays below base.
bool staysBelow(const std::string& base, const std::string& name) {
    std::string path = base;
    size_t pos = 0;
    while (pos < name.size()) {
        size_t end = name.find('/', pos);
        bool last = end == std::string::npos;
        path += name.substr(pos, last ? std::string::npos : end - pos);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) return false;
            if (!last && !S_ISDIR(st.st_mode)) return false;
        }
        if (last) break;
        path += '/';
        pos = end + 1;
    }
    return true;
}

// A path inside the writable directory none of whose parts below it is a link.
bool confinedToWritable(const std::string& path) {
    const std::string base = writable();
    return path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
           staysBelow(base, path.substr(base.size()));
}

// How one member reached its file.
enum class MemberWrite { Written, Damaged, NotWritten };

// Streams the member into a new file that replaces full once the member has inflated whole.
MemberWrite writeMember(engine::ZipReader& archive, size_t index, const std::string& full) {
    engine::posixfile::ReplacingFile file(full);
    if (!file.isOpen()) return MemberWrite::NotWritten;
    bool writeFailed = false;
    bool inflated = archive.streamMember(index, [&](const char* data, size_t size) {
        writeFailed = !file.write(data, size);
        return !writeFailed;
    });
    if (writeFailed) return MemberWrite::NotWritten;
    if (!inflated) return MemberWrite::Damaged;
    return file.commit() ? MemberWrite::Written : MemberWrite::NotWritten;
}

std::string parentOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// ===================================================================================== request operations

bool DataServer::resetDownload(bool oneFile, bool zipFile, const std::string& uri, const std::string& fileName,
                               const std::string& file, const std::string& saveDir, bool clearMasterCache) {
    fillDownload(oneFile, zipFile, uri, fileName, file, saveDir, clearMasterCache);
    setOneTimeUrlData();
    return true;
}

void DataServer::fillDownload(bool oneFile, bool zipFile, const std::string& uri, const std::string& fileName,
                              const std::string& file, const std::string& saveDir, bool clearMasterCache) {
    downloadParams.clear();
    downloadParams["isOneFileDl"] = oneFile;
    downloadParams["isZipFile"] = zipFile;
    downloadParams["uri"] = uri;
    downloadParams["file_name"] = fileName;
    downloadParams["file"] = file;
    downloadParams["save_dir"] = saveDir;
    // Every master table is read again, from the unpacked files, on its next use.
    if (clearMasterCache) DataMaster::getInstance()->clearCache();
}

std::string DataServer::downloadCachePath() const {
    bool zip = boolField(downloadParams, "isZipFile");
    return resourceDir() + "tmp_" +
           (zip ? textField(downloadParams, "file") + ".zip" : textField(downloadParams, "file_name"));
}

void DataServer::requestTutorialZip() {
    resetDownload(false, true, "tutorial/tutorial_1/1/1.zip", "tutorial_1.zip", "tutorial_1", resourceDir(), true);
}

void DataServer::requestZip(const std::string& name, int version) {
    if (!isPlainName(name)) return;
    resetDownload(false, true, DataServer::format("%d/%s.zip", version, name.c_str()), name + ".zip", name,
                  resourceDir(), true);
}

void DataServer::requestMusic(const std::string& name) {
    if (!isPlainName(name)) return;
    resetDownload(true, true, "music/" + name + "/1/1.zip", name + ".zip", name, resourceDir(), false);
}

void DataServer::requestStory(const std::string& name) {
    if (!isPlainName(name)) return;
    resetDownload(true, true, "story/" + name + "/1/1.zip", name + ".zip", name, resourceDir(), false);
}

void DataServer::requestImage(const std::string& name, const std::string& folder) {
    if (!isPlainName(name) || !isSafeFolder(folder)) return;
    std::string dir = resourceDir() + folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    resetDownload(true, false, "image/chara/large/" + name + ".png", name + ".png", name, dir, false);
}

void DataServer::debugRequestZip() {
    fillDownload(false, true, "1/1_bg.zip", "1_bg.zip", "1_bg", resourceDir(), true);
    downloadParams["url"] = debugResourceBase + "/1_bg.zip";
    downloadParams["cachePath"] = downloadCachePath();
    engine::FileUtils::getInstance()->createDirectory(resourceDir());
    runLater([this] { startDownloadTask(); });
}

void DataServer::debugRequestImage(const std::string& name, const std::string& folder) {
    if (!isPlainName(name) || !isSafeFolder(folder)) return;
    std::string dir = resourceDir() + folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    fillDownload(true, false, "image/chara/large/" + name + ".png", name + ".png", name, dir, false);
    downloadParams["url"] = debugResourceBase + "/image/chara/large/" + name + ".png";
    downloadParams["cachePath"] = downloadCachePath();
    auto* files = engine::FileUtils::getInstance();
    files->createDirectory(dir);
    files->createDirectory(resourceDir());
    runLater([this] { startDownloadTask(); });
}

// ===================================================================================== one-time URL

void DataServer::setOneTimeUrlData() {
    downloadParams["os"] = "android";
    oneTimeUrlEndpoint = Manager::getEnvOneTimeUrl();
    progressValue = 0;
    downloadRetryCount = 0;
    oneTimeUrlRetryCount = 0;
    plusSignRetryCount = 0;
    emptyFileRetryCount = 0;
    auto* files = engine::FileUtils::getInstance();
    files->createDirectory(textField(downloadParams, "save_dir"));
    files->createDirectory(resourceDir());
    getOneTimeUrl();
}

void DataServer::getOneTimeUrl() {
    std::string body = "{\"os\":" + servertext::jsonString(textField(downloadParams, "os")) +
                       ",\"zip\":" + servertext::jsonString(textField(downloadParams, "uri")) + "}";
    sendPost(oneTimeUrlEndpoint, body, &DataServer::onGetOneTimeUrlComplete, false, -1);
    if (Base* base = runningBase()) {
        int scene = DataUser::getInstance()->currentSceneId;
        if (scene == 1 || scene == 3 || scene == 999)
            base->showDownloading(true);
        else
            base->showDownloading();
    }
}

void DataServer::onGetOneTimeUrlComplete(HttpClient*, HttpResponse* response) {
    pendingRequestKind = 0;
    std::string body;
    if (response && response->isSucceed() && response->getResponseCode() == 200)
        body = Manager::trim(response->getResponseDataString());
    std::string error;
    json11::Json reply = body.empty() ? json11::Json() : json11::Json::parse(body, error);
    if (body.empty() || reply["message"].string_value() != "OK") {
        closeLoading(true);
        return showNetworkAlert(&DataServer::getOneTimeUrl);
    }

    std::string url = reply["uri"].string_value();
    downloadParams["url"] = url;
    downloadParams["cachePath"] = downloadCachePath();

    if (url.find("%2B") != std::string::npos) {
        // The content server refuses such addresses: ask for another, a bounded number of times.
        if (++plusSignRetryCount <= kMaxPlusSignReasks) return runLater([this] { getOneTimeUrl(); });
        return failDownload();
    }
    runLater([this] { startDownloadTask(); });
}

// ===================================================================================== file task

void DataServer::startDownloadTask() {
    auto* files = engine::FileUtils::getInstance();
    std::string cachePath = textField(downloadParams, "cachePath");
    const bool single = !boolField(downloadParams, "isZipFile");
    const std::string target = textField(downloadParams, "save_dir") + textField(downloadParams, "file_name");
    if (!confinedToWritable(cachePath) || !confinedToWritable(cachePath + ".part") ||
        (single && !confinedToWritable(target))) {
        engine::log("resource download: refused, a link on the path of %s", cachePath.c_str());
        return failDownload();
    }
    if (files->isFileExist(cachePath)) files->removeFile(cachePath);
    downloader->createDownloadFileTask(textField(downloadParams, "url"), cachePath,
                                       textField(downloadParams, "file"));
}

void DataServer::onProgress(double total, double downloaded, const std::string&, const std::string&) {
    // Without an announced size the last value stays.
    if (total > 0) progressValue = static_cast<int>(downloaded * 100.0 / total);
}

void DataServer::onError(const DownloadTask&, int, int, const std::string&) {
    if (++downloadRetryCount <= kMaxDownloadRestarts) return runLater([this] { startDownloadTask(); });
    if (++oneTimeUrlRetryCount <= kMaxOneTimeUrlRenewals) return runLater([this] { getOneTimeUrl(); });
    failDownload();
}

void DataServer::failDownload() {
    closeLoading(true);
    pendingRequestKind = 0;
    showNetworkAlert(&DataServer::getOneTimeUrl);
}

void DataServer::redownloadEmptyFile() {
    if (++emptyFileRetryCount <= kMaxEmptyFileRedownloads) return runLater([this] { startDownloadTask(); });
    failDownload();
}

void DataServer::onSuccess(const std::string&, const std::string& storagePath, const std::string&) {
    if (boolField(downloadParams, "isZipFile"))
        unpackZip(storagePath);
    else
        storeSingleFile(storagePath);
}

// ===================================================================================== unpacking

void DataServer::unpackZip(const std::string& storagePath) {
    auto* files = engine::FileUtils::getInstance();
    engine::ZipReader archive;
    if (!archive.openFromFile(storagePath)) {
        // The resources stay as they were; the temporary file goes with the next file task.
        engine::log("resource download: %s", archive.error().c_str());
        return failDownload();
    }

    // Each member is held to its stated size while it inflates, so the stated total bounds what
    // the archive writes: one above the bound is refused before anything is written.
    const uint64_t bound = std::min<uint64_t>(maxUnpackedBytes, kMaxUnpackRatio * archive.archiveSize());
    uint64_t total = 0;
    for (size_t i = 0; i < archive.memberCount(); ++i) total += static_cast<uint64_t>(std::max<int64_t>(archive.memberSize(i), 0));
    if (total > bound) {
        engine::log("resource download: %s unpacks to %llu bytes, above its bound of %llu", storagePath.c_str(),
                    static_cast<unsigned long long>(total), static_cast<unsigned long long>(bound));
        files->removeFile(storagePath);
        return redownloadEmptyFile();
    }

    const std::string saveDir = textField(downloadParams, "save_dir");
    for (size_t i = 0; i < archive.memberCount(); ++i) {
        const std::string& name = archive.memberName(i);
        const std::string full = saveDir + name;
        if (!engine::ZipReader::isSafeMemberName(name) || archive.isSymlink(i) || !confinedToWritable(full)) {
            engine::log("resource download: member skipped: %s", name.c_str());
            continue;
        }
        if (archive.isFolder(i)) {
            if (!isDirectory(full) && ::mkdir(full.c_str(), 0775) != 0)
                engine::log("resource download: cannot create %s", full.c_str());
            continue;
        }
        // Folders come only from the archive's own folder members.
        if (!isDirectory(parentOf(full))) {
            engine::log("resource download: cannot write %s", full.c_str());
            continue;
        }
        // A member that does not inflate gets a second try.
        MemberWrite written = writeMember(archive, i, full);
        if (written == MemberWrite::Damaged) written = writeMember(archive, i, full);
        if (written == MemberWrite::Damaged) {
            engine::log("resource download: %s", archive.error().c_str());
            files->purgeCachedEntries();  // the members written so far are looked up afresh
            return redownloadEmptyFile();
        }
        if (written == MemberWrite::NotWritten) engine::log("resource download: cannot write %s", full.c_str());
    }
    // The unpacked pictures and sounds are looked up afresh.
    files->purgeCachedEntries();
    files->removeFile(storagePath);
    finishDownload(boolField(downloadParams, "isOneFileDl"));
}

void DataServer::storeSingleFile(const std::string& storagePath) {
    auto* files = engine::FileUtils::getInstance();
    std::string target = textField(downloadParams, "save_dir") + textField(downloadParams, "file_name");
    if (!confinedToWritable(target)) {
        // A link appeared on the way while the file was downloading.
        engine::log("resource download: refused, a link on the path of %s", target.c_str());
        files->removeFile(storagePath);
        return failDownload();
    }
    if (files->isFileExist(target)) files->removeFile(target);
    std::string data = files->getDataFromFile(storagePath);
    files->removeFile(storagePath);
    if (data.empty() || !files->writeDataToFile(data, target)) return redownloadEmptyFile();
    closeLoading();
    sendEvent("onRequestResourceComplete");
    if (Base* base = runningBase()) base->checkAfterDownloadTask();
}

void DataServer::finishDownload(bool oneFile) {
    if (oneFile) {
        closeLoading();
        sendEvent("onRequestResourceComplete");
        return;
    }
    // The overlay stays up for the next pack of the sequence.
    if (Base* base = runningBase()) {
        base->downloadStep += 1;
        base->getServerResources();
    }
}
