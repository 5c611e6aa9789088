// The credential store: a small file of key/value pairs (each Base64-encoded on its own line),
// mode 0600, replaced whole on every change.
//
// The values change in memory at once (every get sees them); the replacements run one at a time:
// the writer thread stores the newest values after any number of changes made meanwhile, and the
// one-time migration writes on its caller's thread once the writer is idle. Each replacement goes
// through a temporary file of its own (".credentials.tmp<pid>_<n>"), synced, renamed over the file,
// and the folder synced so that the rename is durable. A replacement that fails leaves the file
// as it was and is tried again at the next change or the next wait.
//
// Generations: every change raises changed_; a replacement stores the generation it began with.
// Waiters wait for stored_ to reach theirs, or for that generation's write to have failed, or for
// the stall: a replacement running longer than the wait bound marks the store stalled, and waits
// answer false at once until it ends.
#include "platform/CredentialStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/PosixFile.h"
#include "platform/UserDefault.h"

namespace engine {

namespace {

const char* kCredentialHeader = "sevenlane-credentials 1";
const char* kFileName = ".credentials";
const char* kTempInfix = ".tmp";  // "<file>.tmp<pid>_<n>"

std::mutex& credentialMutex() {
    static std::mutex m;
    return m;
}

// Both test hooks, read under credentialMutex.
std::function<bool(const std::string&)>& writeHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}
std::chrono::milliseconds& storeWait() {
    static std::chrono::milliseconds wait = CredentialStore::kStoreWait;
    return wait;
}

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string withReason(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// Writes the file whole through a temporary file of this write's own, synced, renamed over the
// file, the folder synced. "" when stored, else why not (the file left as it was). The hook runs
// with the temporary file made and empty.
std::string replaceCredentialFile(const std::string& path, const std::string& text,
                                  const std::function<bool(const std::string&)>& hook) {
    static std::atomic<unsigned> counter{0};
    const std::string tmp =
        path + kTempInfix + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return withReason(tmp, errno);
    ::fchmod(fd, 0600);  // whatever the umask
    if (hook && !hook(tmp)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return withReason(tmp, ENOSPC);
    }
    errno = 0;
    if (!posixfile::replaceWithTemp(fd, tmp, text, path)) return withReason(tmp, errno ? errno : EIO);
    // Until the folder is synced the rename may not outlast a power cut: not stored yet (the next
    // try replaces the file again, which is harmless).
    if (!posixfile::syncFolderOf(path)) return withReason(folderOf(path), errno ? errno : EIO);
    return std::string();
}

// Removes the temporary files that no running process writes: those of a process that ended
// before its rename (killed, or its power cut), and the one fixed name of earlier versions.
void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = path.substr(folder.size()) + kTempInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        const bool running = pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (!running) ::unlink((folder + name).c_str());
    }
    ::closedir(dir);
}

class CredentialFile {
public:
    using Lock = std::unique_lock<std::mutex>;

    // Waits for what is pending to be stored, then forgets the values (the next use reads the
    // file again). The caller holds the lock.
    void close(Lock& lock) {
        waitStored(lock, changed_);
        dropUnstored();
        loaded_ = false;
        values_.clear();
        path_.clear();
        unusable_.clear();
    }

    std::string path() const { return FileUtils::getInstance()->getWritablePath() + kFileName; }

    // Loads the file at the current writable directory, again at every call while it could not
    // be read. False (values_ empty, unusableCause() saying why) while it cannot be.
    bool ensure(Lock& lock) {
        std::string want = path();
        if (loaded_ && want == path_ && unusable_.empty()) return true;
        // What is still to be stored belongs to the file it was set for.
        if (want != path_) {
            waitStored(lock, changed_);
            dropUnstored();
        }
        values_.clear();
        path_ = want;
        loaded_ = true;
        unusable_ = load(want);
        if (!unusable_.empty()) values_.clear();
        else removeStaleTemporaries(want);
        return unusable_.empty();
    }

    const std::string& unusableCause() const { return unusable_; }

    std::string storeFailureCause() const {
        if (stalled_) return stallCause_;
        return failed_ > stored_ ? failureCause_ : std::string();
    }

    // The file's text for the values held now.
    std::string text() const {
        std::string out = std::string(kCredentialHeader) + "\n";
        for (const auto& [k, v] : values_) out += crypto::base64Encode(k) + " " + crypto::base64Encode(v) + "\n";
        return out;
    }

    // Writes the values on the calling thread, once every earlier change is stored and no other
    // replacement runs: for the one step that must know the values are stored before it goes on.
    // The caller holds the lock (let go around the disk).
    bool saveNow(Lock& lock) {
        waitStored(lock, changed_);  // the writer's replacement of the earlier changes first
        const uint64_t generation = ++changed_;
        if (!awaitNoWrite(lock)) {
            finish(generation, stallCause());
            return false;
        }
        writeOnce(lock);
        return stored_ >= generation;
    }

    // Hands the values to the writer thread. The caller holds the lock.
    void saveLater(Lock& lock) {
        ++changed_;
        if (forked_) {
            // A forked child starts no thread: it writes on the calling thread.
            if (awaitNoWrite(lock)) writeOnce(lock);
            return;
        }
        startWriter();
        wake_.notify_all();
    }

    // Waits until every change made so far was stored, trying a failed one once more. False when
    // it was not stored (its write failed, or the replacement under way has stalled). The caller
    // holds the lock.
    bool waitUntilStored(Lock& lock) {
        const uint64_t want = changed_;
        if (stored_ >= want) return true;
        if (failed_ >= want && attempted_ >= want && !writing_) {
            attempted_ = stored_;  // the writer tries again
            failed_ = 0;
            if (!forked_) {
                startWriter();
                wake_.notify_all();
            }
        }
        return waitStored(lock, want);
    }

    // After fork(): the child has no writer and starts none; what the parent's writer was to
    // store is the parent's to store.
    void forgetWriterAfterFork() {
        writerRunning_ = false;
        forked_ = true;
        writing_ = false;
        stalled_ = false;
        attempted_ = stored_ = changed_;
        failed_ = 0;
    }

    std::map<std::string, std::string> values_;

private:
    // Reads the file into values_: "" when it was read whole or is missing, else why not.
    std::string load(const std::string& want) {
        int fd = ::open(want.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return errno == ENOENT ? std::string() : withReason(want, errno);
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
        std::string text;
        const bool read = posixfile::readAll(fd, text);
        const int readErrno = errno;
        ::close(fd);
        if (!read) return withReason(want, readErrno);
        size_t pos = 0;
        int number = 0;
        while (pos < text.size()) {
            size_t eol = text.find('\n', pos);
            if (eol == std::string::npos) eol = text.size();
            std::string line = text.substr(pos, eol - pos);
            pos = eol + 1;
            if (++number == 1) {
                // Another format (a later version's file, another file in its place): what it
                // holds is not known, so it is not written over.
                if (line != kCredentialHeader) return want + ": not a credential file of this version";
                continue;
            }
            size_t sp = line.find(' ');
            std::string key, value;
            if (sp == std::string::npos || !crypto::base64Decode(line.substr(0, sp), key) ||
                !crypto::base64Decode(line.substr(sp + 1), value))
                return want + ": line " + std::to_string(number) + " cannot be read";
            values_[key] = value;
        }
        return std::string();
    }

    // Changes that could not be stored by the time the store lets their file go (closed, or the
    // writable directory changed) go with it: a later try would write them, or the values read
    // next, over a file they were never set for.
    void dropUnstored() {
        if (stored_ < changed_ && !path_.empty())
            engine::log("the credential file's last changes were not stored (%s)",
                        storeFailureCause().empty() ? "not written in time" : storeFailureCause().c_str());
        attempted_ = stored_ = changed_;
        failed_ = 0;
    }

    std::string stallCause() const {
        return path_ + ": the write has not ended in " + std::to_string(storeWait().count()) + " ms";
    }

    // Marks the replacement under way stalled when it has run past the bound. True when it has.
    bool stalledNow() {
        if (!writing_) return false;
        if (!stalled_ && std::chrono::steady_clock::now() >= writeStarted_ + storeWait()) {
            stalled_ = true;
            stallCause_ = stallCause();
            engine::log("the credential file's write has stalled (%s)", stallCause_.c_str());
        }
        return stalled_;
    }

    // Waits until no replacement runs (bounded by the stall). False when the one under way stalled.
    bool awaitNoWrite(Lock& lock) {
        while (writing_) {
            if (stalledNow()) return false;
            done_.wait_until(lock, writeStarted_ + storeWait());
        }
        return true;
    }

    // Waits until the generation was stored or its write failed, bounded by the stall. True when
    // stored.
    bool waitStored(Lock& lock, uint64_t generation) {
        auto ended = [&] { return stored_ >= generation || (failed_ >= generation && attempted_ >= generation); };
        if (!writerRunning_) {
            // No writer (a forked child, or none started): write here.
            if (!ended() && attempted_ < generation && awaitNoWrite(lock)) writeOnce(lock);
            return stored_ >= generation;
        }
        while (!ended()) {
            if (stalledNow()) return false;
            // The writer takes a change at once; a replacement under way has its bound.
            const auto deadline = writing_ ? writeStarted_ + storeWait() : std::chrono::steady_clock::now() + storeWait();
            if (done_.wait_until(lock, deadline) == std::cv_status::timeout && !writing_ && !ended()) return false;
        }
        return stored_ >= generation;
    }

    void finish(uint64_t generation, const std::string& cause) {
        attempted_ = std::max(attempted_, generation);
        if (cause.empty()) {
            stored_ = std::max(stored_, generation);
            if (failed_ <= stored_) failed_ = 0;
        } else {
            failed_ = std::max(failed_, generation);
            failureCause_ = cause;
        }
        done_.notify_all();
        wake_.notify_all();
    }

    // One replacement of the newest values, the lock let go around the disk. The caller made
    // sure no other runs.
    void writeOnce(Lock& lock) {
        const uint64_t generation = changed_;
        const std::string target = path_;
        const std::string body = text();
        const auto hook = writeHook();
        attempted_ = generation;
        writing_ = true;
        writeStarted_ = std::chrono::steady_clock::now();
        lock.unlock();
        const std::string cause = replaceCredentialFile(target, body, hook);
        lock.lock();
        writing_ = false;
        stalled_ = false;
        if (!cause.empty()) engine::log("the credential file was not stored (%s)", cause.c_str());
        finish(generation, cause);
    }

    void startWriter() {
        if (writerRunning_) return;
        writerRunning_ = true;
        std::thread([this] {
            Lock lock(credentialMutex());
            for (;;) {
                wake_.wait(lock, [this] { return (attempted_ < changed_ && !writing_) || !writerRunning_; });
                if (!writerRunning_) return;
                writeOnce(lock);
            }
        }).detach();
    }

    bool loaded_ = false;
    std::string path_;
    std::string unusable_;      // why the file cannot be read ("": it can, or it is missing)
    std::string failureCause_;  // why the newest failed write failed
    std::string stallCause_;    // the stall's, while stalled_
    uint64_t changed_ = 0;      // the newest change of the values
    uint64_t attempted_ = 0;    // the newest change a write was started for
    uint64_t stored_ = 0;       // the newest change on disk
    uint64_t failed_ = 0;       // the newest change whose write failed (0: none since)
    bool writing_ = false;      // a replacement is under way (on any thread)
    bool stalled_ = false;      // ... and has run past the bound
    std::chrono::steady_clock::time_point writeStarted_{};
    bool writerRunning_ = false;
    bool forked_ = false;
    std::condition_variable wake_;  // the writer's: something to store, or the way clear
    std::condition_variable done_;  // the waiters': a write ended
};

CredentialFile* gCredentialFile = nullptr;

CredentialFile& credentials() {
    static CredentialFile* f = [] {
        gCredentialFile = new CredentialFile();
        // The lock is never held across fork(), and the child starts without the writer.
        ::pthread_atfork([] { credentialMutex().lock(); }, [] { credentialMutex().unlock(); },
                         [] {
                             credentialMutex().unlock();
                             gCredentialFile->forgetWriterAfterFork();
                         });
        // What a set handed to the writer is on disk before the process ends.
        std::atexit([] { CredentialStore::storeBeforeExit(); });
        return gCredentialFile;
    }();
    return *f;
}

}  // namespace

CredentialStore* CredentialStore::getInstance() {
    static CredentialStore* instance = new CredentialStore();
    return instance;
}

std::string CredentialStore::get(const std::string& key) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    if (!credentials().ensure(lock)) return std::string();
    auto it = credentials().values_.find(key);
    return it == credentials().values_.end() ? std::string() : it->second;
}

bool CredentialStore::set(const std::string& key, const std::string& value) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    CredentialFile& f = credentials();
    // A file that cannot be read would be replaced by this one key alone.
    if (!f.ensure(lock)) return false;
    auto it = f.values_.find(key);
    if (it != f.values_.end() && it->second == value) return true;
    f.values_[key] = value;
    f.saveLater(lock);
    return true;
}

bool CredentialStore::remove(const std::string& key) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    CredentialFile& f = credentials();
    if (!f.ensure(lock)) return false;
    auto it = f.values_.find(key);
    if (it == f.values_.end()) return true;
    f.values_.erase(it);
    f.saveLater(lock);
    return true;
}

bool CredentialStore::has(const std::string& key) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    if (!credentials().ensure(lock)) return false;
    return credentials().values_.count(key) > 0;
}

bool CredentialStore::usable() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    return credentials().ensure(lock);
}

std::string CredentialStore::unusableCause() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    credentials().ensure(lock);
    return credentials().unusableCause();
}

std::string CredentialStore::storeFailureCause() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    return credentials().storeFailureCause();
}

bool CredentialStore::waitUntilStored() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    return credentials().waitUntilStored(lock);
}

std::string CredentialStore::storePath() const { return credentials().path(); }

void CredentialStore::migrateFromUserDefault(const std::string& key) {
    UserDefault* plain = UserDefault::getInstance();
    if (!plain->hasKey(key)) return;
    std::string value = plain->getStringForKey(key);
    {
        std::unique_lock<std::mutex> lock(credentialMutex());
        CredentialFile& f = credentials();
        if (!f.ensure(lock)) return;  // the file cannot be read: the plain copy stays
        if (!f.values_.count(key)) {
            // Once per install: the plain copy goes only once this one is on disk.
            f.values_[key] = value;
            if (!f.saveNow(lock)) {
                f.values_.erase(key);  // not written: keep the plain copy rather than lose it
                return;
            }
        }
    }
    plain->deleteValueForKey(key);
}

void CredentialStore::closeForRestart() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    credentials().close(lock);
}

bool CredentialStore::storeBeforeExit() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    CredentialFile& f = credentials();
    if (f.waitUntilStored(lock)) return true;
    // Nothing can be shown any more: the log says what the next start will not find.
    engine::log("the account's keys were not stored before the end (%s)", f.storeFailureCause().c_str());
    return false;
}

void CredentialStore::setWriteHookForTesting(std::function<bool(const std::string& path)> hook) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    writeHook() = std::move(hook);
}

void CredentialStore::setStoreWaitForTesting(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    storeWait() = wait.count() > 0 ? wait : kStoreWait;
}

}  // namespace engine
