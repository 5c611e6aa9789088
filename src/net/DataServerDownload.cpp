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
#include <sys/stat.h>

#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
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
    if (!archive.openFromBuffer(files->getDataFromFile(storagePath))) {
        // The resources stay as they were; the temporary file goes with the next file task.
        engine::log("resource download: %s", archive.error().c_str());
        return failDownload();
    }

    const std::string saveDir = textField(downloadParams, "save_dir");
    for (size_t i = 0; i < archive.memberCount(); ++i) {
        const std::string& name = archive.memberName(i);
        if (!engine::ZipReader::isSafeMemberName(name) || archive.isSymlink(i) || !staysBelow(saveDir, name)) {
            engine::log("resource download: member skipped: %s", name.c_str());
            continue;
        }
        std::string full = saveDir + name;
        if (archive.isFolder(i)) {
            if (!isDirectory(full) && ::mkdir(full.c_str(), 0775) != 0)
                engine::log("resource download: cannot create %s", full.c_str());
            continue;
        }

        std::string data;
        bool inflated = archive.readMember(i, data);
        // A member stored empty is an empty file; one that does not inflate gets a second try.
        if (!inflated || (data.empty() && archive.memberSize(i) != 0)) inflated = archive.readMember(i, data);
        if (!inflated || (data.empty() && archive.memberSize(i) != 0)) {
            engine::log("resource download: %s", archive.error().c_str());
            return redownloadEmptyFile();
        }
        // Folders come only from the archive's own folder members.
        if (!isDirectory(parentOf(full)) || !files->writeDataToFile(data, full))
            engine::log("resource download: cannot write %s", full.c_str());
    }
    files->removeFile(storagePath);
    finishDownload(boolField(downloadParams, "isOneFileDl"));
}

void DataServer::storeSingleFile(const std::string& storagePath) {
    auto* files = engine::FileUtils::getInstance();
    std::string target = textField(downloadParams, "save_dir") + textField(downloadParams, "file_name");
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
