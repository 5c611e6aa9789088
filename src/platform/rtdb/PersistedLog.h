// The realtime database's persisted file ("rtdb_<app>.log" in the writable directory), a log:
// each write appends one line, a JSON list of the (path, value) pairs it wrote
// ([["message_board/5_2/-Kx..", {"m": ".."}]]), and the lines are applied in order when the file
// is read. Once the log is twice the size of its last compaction (and at least compactFloor), the
// whole tree is written as one line [["", tree]] into a temporary file beside it, synced, renamed
// over the log, and the folder synced, so that the rename holds after a power cut too.
//
// What a read at the start takes:
//   - a last line without its line end (a write torn by a kill) is dropped and cut off, never the
//     lines before it;
//   - a line that does not read is damage: the lines before it are kept, the file is kept aside
//     as ".damaged" and replaced by their compaction;
//   - a compaction whose rename was lost (a cut after its temporary file was complete but before
//     the folder held the rename) is the newer file: a complete temporary file (one whole line
//     that reads) no older than the log is taken in its place; other temporary files are removed;
//   - the form of older versions (the whole tree as one JSON text in "rtdb_<app>.json") is read
//     when there is no log and taken over into it.
//
// Everything here runs on the database's thread (or in a tool with no database running): it
// reads, writes and syncs files.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtdb/DbTree.h"

namespace engine {

class PersistedLog {
public:
    // One operation's writes: (absolute path, normalized value).
    using Writes = std::vector<std::pair<dbtree::Segments, DbValue>>;

    PersistedLog(std::string file, std::string formerFile);
    ~PersistedLog();
    PersistedLog(const PersistedLog&) = delete;
    PersistedLog& operator=(const PersistedLog&) = delete;

    size_t compactFloor = 256 * 1024;

    // Reads what the files hold; what cannot be read is kept aside and the database starts with
    // what could.
    DbValue load();

    enum class Opened {
        Empty,      // nothing to read: no log and no former file, or an empty log
        Unread,     // the log holds the tree, every line read as load() takes it; appendUnread may follow
        NeedsTree,  // what the files hold needs load(): a line that does not read, a file that cannot be
                    // read, a former file to take over, or a compaction that is due
    };
    // The log ready for appends without its tree built: compactions cut short settled, every line
    // checked, a write torn by a kill dropped.
    Opened openUnread();
    // After openUnread answered Unread, with no tree in memory: the writes' line appended; false
    // when it could not be (the log is as it was and lags the writes, and append() with the tree
    // that holds them brings it level).
    bool appendUnread(const Writes& writes);
    // The log has grown to its next compaction.
    bool compactionDue() const;
    // After the writes were applied to the tree: their line appended (or the whole tree written
    // when the file lags the tree).
    void append(const Writes& writes, const DbValue& tree);

    // The text of a file holding the whole tree as its one line (empty for no tree).
    static std::string compactionOf(const DbValue& tree);
    // The text as the whole of the file, through a synced temporary file, with the folder synced
    // after the rename; false when it could not be written (the file is then as it was).
    static bool writePersisted(const std::string& file, const std::string& text);

private:
    bool compact(const DbValue& tree);
    // Appends one line; false when it could not be (the log cut back to its length before).
    bool appendLine(const std::string& line);
    // Keeps the file (the log or the former file) aside as ".damaged"; the log's appends then
    // start a new log.
    void setAside(const std::string& path);
    // Cuts the log back to bytes_ after a torn last write; false when it cannot be cut.
    bool dropTornWrite();
    uint64_t compactAt() const;
    // Applies the log's lines, read a line at a time; false when the file cannot be read.
    bool readLog(DbValue& tree, int fd);
    // The temporary files of a compaction cut short: a complete one no older than the log takes
    // the log's place, the others are removed.
    void settleTemporaries();

    std::string file_;
    std::string former_;
    int fd_ = -1;
    uint64_t bytes_ = 0;   // the log's length in whole lines
    uint64_t base_ = 0;    // the length of its last compaction
    bool behind_ = false;  // the file lacks writes the tree has
};

}  // namespace engine
