#include "platform/rtdb/PersistedLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <streambuf>

#include "platform/Log.h"
#include "platform/PosixFile.h"

namespace engine {

using namespace dbtree;

namespace {

// One line of the log: the writes of one operation, [[path, value], ...].
std::string recordOf(const PersistedLog::Writes& writes) {
    std::string line = "[";
    for (const auto& [segs, value] : writes) {
        if (line.size() > 1) line += ',';
        line += '[';
        line += dump(DbValue(join(segs)));
        line += ',';
        line += dump(value);
        line += ']';
    }
    line += "]\n";
    return line;
}

// Applies one parsed line to the tree; false when it is not a record of valid writes (nothing
// applied).
bool applyRecord(DbValue& tree, DbValue record) {
    if (!record.is_array()) return false;
    PersistedLog::Writes writes;
    for (auto& pair : record) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !validValue(pair[1], true)) return false;
        Segments segs = split(pair[0].get<std::string>());
        if (!std::all_of(segs.begin(), segs.end(), validKey)) return false;
        writes.emplace_back(std::move(segs), std::move(pair[1]));
    }
    for (auto& [segs, value] : writes) setAt(tree, segs, isNormal(value) ? std::move(value) : normalize(value));
    return true;
}

bool applyRecord(DbValue& tree, const char* begin, const char* end) { return applyRecord(tree, parseRecord(begin, end)); }

// Whether a parsed line writes the whole tree (as a compaction does).
bool writesTheRoot(const DbValue& record) {
    return record.is_array() && !record.empty() && record[0].is_array() && !record[0].empty() && record[0][0] == "";
}

// The log read a line at a time from its descriptor, in blocks, so that a log of many megabytes is
// never held whole. As a stream buffer it gives one line, its line end included, and then reads as
// ended until the next line is started.
class LogLines : public std::streambuf {
public:
    explicit LogLines(int fd) : fd_(fd) {}

    // Starts the next line (what is left of the current one is passed); false at the file's end or
    // on a read error (failed()).
    bool next() {
        if (started_) skipRest();
        started_ = true;
        ended_ = false;
        if (at_ == have_ && !fill()) return false;
        setg(buf_, buf_ + at_, buf_ + at_);
        return true;
    }
    // Reads the rest of the line.
    void skipRest() {
        while (sbumpc() != traits_type::eof()) {
        }
    }
    bool ended() const { return ended_; }  // the line had its line end
    uint64_t lineEnd() const { return lineEnd_; }  // where the line just read ends
    bool failed() const { return failed_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (ended_ || (at_ == have_ && !fill())) return traits_type::eof();
        const char* newline = static_cast<const char*>(std::memchr(buf_ + at_, '\n', have_ - at_));
        const size_t end = newline ? static_cast<size_t>(newline - buf_) + 1 : have_;
        setg(buf_, buf_ + at_, buf_ + end);
        at_ = end;
        if (newline) {
            ended_ = true;
            lineEnd_ = base_ + end;
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    bool fill() {
        base_ += have_;
        have_ = at_ = 0;
        setg(buf_, buf_, buf_);
        for (;;) {
            const ssize_t n = ::read(fd_, buf_, sizeof buf_);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed_ = true;
            if (n <= 0) return false;
            have_ = static_cast<size_t>(n);
            return true;
        }
    }

    int fd_;
    char buf_[64 * 1024];
    size_t have_ = 0;      // bytes in buf_
    size_t at_ = 0;        // the first byte of buf_ not handed out yet
    uint64_t base_ = 0;    // the file's offset of buf_[0]
    uint64_t lineEnd_ = 0;
    bool started_ = false;
    bool ended_ = false;
    bool failed_ = false;
};

// What a pass over the log's lines found.
struct LogScan {
    uint64_t end = 0;    // the end of the last whole line taken
    uint64_t base = 0;   // the end of the first line, when it writes the whole tree
    bool torn = false;     // the last line lacked its line end (a write torn by a kill): not taken
    bool damaged = false;  // a line did not read: it and those after it not taken
    bool failed = false;   // the file could not be read
};

// The log's lines in order, a line at a time: read(in) makes a line's reading from a stream that
// ends with it, take(reading, rootFirst) takes a whole line's (false: the line does not read).
template <typename Read, typename Take>
LogScan scanLog(int fd, Read read, Take take) {
    LogLines lines(fd);
    std::istream in(&lines);
    LogScan scan;
    while (lines.next()) {
        in.clear();
        auto reading = read(in);
        lines.skipRest();
        if (!lines.ended()) {
            scan.torn = true;
            break;
        }
        bool rootFirst = false;
        if (!take(std::move(reading), rootFirst)) {
            scan.damaged = true;
            return scan;
        }
        if (scan.end == 0 && rootFirst) scan.base = lines.lineEnd();
        scan.end = lines.lineEnd();
    }
    scan.failed = lines.failed();
    return scan;
}

bool readWhole(const std::string& path, std::string& out, bool& exists) {
    exists = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    exists = true;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && posixfile::readAll(fd, out);
    ::close(fd);
    return ok;
}

bool olderThan(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A compaction written whole: one line, with its line end, of the whole tree, that reads.
bool isCompleteCompaction(const std::string& text) {
    if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1) return false;
    if (text.compare(0, 5, "[[\"\",") != 0) return false;
    DbValue scratch;
    return applyRecord(scratch, text.data(), text.data() + text.size() - 1);
}

}  // namespace

PersistedLog::PersistedLog(std::string file, std::string formerFile)
    : file_(std::move(file)), former_(std::move(formerFile)) {}

PersistedLog::~PersistedLog() {
    if (fd_ >= 0) ::close(fd_);
}

DbValue PersistedLog::load() {
    settleTemporaries();
    DbValue tree;
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readLog(tree, fd);
        ::close(fd);
        if (!ok) {
            engine::log("realtime database: cannot read %s; kept as .damaged", file_.c_str());
            setAside(file_);
            return DbValue();
        }
        // A takeover that was cut short after the log was in place.
        ::unlink(former_.c_str());
        if (compactionDue()) compact(tree);
        return tree;
    }
    if (errno != ENOENT) {
        engine::log("realtime database: cannot read %s; kept as .damaged", file_.c_str());
        setAside(file_);
        return tree;
    }
    std::string text;
    bool exists = false;
    if (!readWhole(former_, text, exists)) {
        engine::log("realtime database: cannot read %s; kept as .damaged", former_.c_str());
        setAside(former_);
        return tree;
    }
    if (!exists) return tree;
    DbValue parsed = DbValue::parse(text, nullptr, false);
    if (parsed.is_discarded() || !validValue(parsed)) {
        engine::log("realtime database: %s is damaged; kept as .damaged", former_.c_str());
        setAside(former_);
        return tree;
    }
    tree = isNormal(parsed) ? std::move(parsed) : normalize(parsed);
    // The former file goes only once the log holds its tree; until then it is read again at the
    // next start and the next write tries the compaction again.
    if (compact(tree)) ::unlink(former_.c_str());
    else behind_ = true;
    return tree;
}

void PersistedLog::append(const Writes& writes, const DbValue& tree) {
    if (behind_) {
        // The file lags the tree (a write that failed): only the whole tree brings it level.
        if (compact(tree)) behind_ = false;
        return;
    }
    // A compaction that fails leaves the log whole; it is tried again after the next write.
    if (appendLine(recordOf(writes)) && compactionDue()) compact(tree);
}

bool PersistedLog::appendLine(const std::string& line) {
    if (fd_ < 0) fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0 || !posixfile::writeAll(fd_, line.data(), line.size())) {
        engine::log("realtime database: cannot append to %s", file_.c_str());
        // Cut off what part of the line went in; the log stays as it was before this write.
        if (fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(bytes_)) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        behind_ = true;
        return false;
    }
    bytes_ += line.size();
    return true;
}

std::string PersistedLog::compactionOf(const DbValue& tree) {
    return tree.is_null() ? std::string() : "[[\"\"," + dump(tree) + "]]\n";
}

bool PersistedLog::writePersisted(const std::string& file, const std::string& text) {
    posixfile::ReplacingFile out(file, 0644);
    if (!out.isOpen()) return false;
    if (!text.empty() && !out.write(text.data(), text.size())) return false;
    if (!out.commit()) return false;
    // The file is in place either way; a folder that cannot be synced only leaves the rename to
    // the system's own time.
    if (!posixfile::syncFolderOf(file)) engine::log("realtime database: cannot sync the folder of %s", file.c_str());
    return true;
}

// The whole tree as the one line of a new file, synced and renamed over the log.
bool PersistedLog::compact(const DbValue& tree) {
    const std::string text = compactionOf(tree);
    if (!writePersisted(file_, text)) {
        engine::log("realtime database: cannot compact %s", file_.c_str());
        return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bytes_ = base_ = text.size();
    return true;
}

void PersistedLog::setAside(const std::string& path) {
    ::rename(path.c_str(), (path + ".damaged").c_str());
    if (path != file_) return;
    // Appends made ready on the log (appendUnread, before the tree was read) start a new log
    // rather than write on into the file set aside.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bytes_ = base_ = 0;
}

uint64_t PersistedLog::compactAt() const { return std::max<uint64_t>(compactFloor, 2 * base_); }

bool PersistedLog::readLog(DbValue& tree, int fd) {
    const LogScan scan = scanLog(
        fd, [](std::istream& in) { return parseRecord(in); },
        [&tree](DbValue record, bool& rootFirst) {
            rootFirst = writesTheRoot(record);
            return applyRecord(tree, std::move(record));
        });
    if (scan.damaged) {
        engine::log("realtime database: %s is damaged after %llu bytes; kept as .damaged", file_.c_str(),
                    static_cast<unsigned long long>(scan.end));
        setAside(file_);
        if (!compact(tree)) behind_ = true;
        return true;
    }
    if (scan.failed) return false;
    if (scan.base) base_ = scan.base;
    bytes_ = scan.end;
    if (scan.torn && !dropTornWrite()) behind_ = true;
    return true;
}

bool PersistedLog::dropTornWrite() {
    engine::log("realtime database: %s ends in a torn write; dropped", file_.c_str());
    return ::truncate(file_.c_str(), static_cast<off_t>(bytes_)) == 0;
}

PersistedLog::Opened PersistedLog::openUnread() {
    settleTemporaries();
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) return Opened::NeedsTree;
        // No log: a former file is taken over by load(); with none there is nothing to read.
        struct stat st {};
        return ::lstat(former_.c_str(), &st) == 0 || errno != ENOENT ? Opened::NeedsTree : Opened::Empty;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    struct Checked {
        bool reads;
        bool rootFirst;
    };
    LogScan scan;
    if (regular) {
        scan = scanLog(
            fd,
            [](std::istream& in) {
                Checked c{};
                c.reads = checkRecord(in, c.rootFirst);
                return c;
            },
            [](Checked c, bool& rootFirst) {
                rootFirst = c.rootFirst;
                return c.reads;
            });
    }
    ::close(fd);
    // What load() sets right (a damaged line kept aside, a file that cannot be read) it does again.
    if (!regular || scan.damaged || scan.failed) return Opened::NeedsTree;
    base_ = scan.base;
    bytes_ = scan.end;
    if (scan.torn && !dropTornWrite()) return Opened::NeedsTree;
    // A takeover that was cut short after the log was in place.
    ::unlink(former_.c_str());
    if (bytes_ == 0) return Opened::Empty;
    return compactionDue() ? Opened::NeedsTree : Opened::Unread;
}

bool PersistedLog::appendUnread(const Writes& writes) { return !behind_ && appendLine(recordOf(writes)); }

bool PersistedLog::compactionDue() const { return !behind_ && bytes_ > compactAt(); }

void PersistedLog::settleTemporaries() {
    namespace fs = std::filesystem;
    const fs::path target(file_);
    const std::string prefix = target.filename().string() + ".tmp";
    std::vector<fs::path> temporaries;
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) temporaries.push_back(it->path());
    }
    if (temporaries.empty()) return;
    // A compaction is written after every line of the log it holds, and nothing is appended to
    // the log while it is written: one left complete and no older than the log holds all of it.
    struct stat logStat {};
    const bool haveLog = ::stat(file_.c_str(), &logStat) == 0;
    fs::path taken;
    timespec takenTime{};
    for (const fs::path& path : temporaries) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (haveLog && olderThan(st.st_mtim, logStat.st_mtim)) continue;
        if (!taken.empty() && olderThan(st.st_mtim, takenTime)) continue;
        std::string text;
        bool exists = false;
        if (!readWhole(path.string(), text, exists) || !isCompleteCompaction(text)) continue;
        taken = path;
        takenTime = st.st_mtim;
    }
    for (const fs::path& path : temporaries)
        if (path != taken) fs::remove(path, ec);
    if (taken.empty()) return;
    if (::rename(taken.c_str(), file_.c_str()) != 0) {
        // Left for the next start; the log is read as it is.
        engine::log("realtime database: cannot put the compaction %s in place", taken.c_str());
        return;
    }
    if (!posixfile::syncFolderOf(file_)) engine::log("realtime database: cannot sync the folder of %s", file_.c_str());
    engine::log("realtime database: %s: a compaction whose rename was lost is taken", file_.c_str());
}

}  // namespace engine
