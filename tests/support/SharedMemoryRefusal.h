// A disk too full for the write-ahead log's shared-memory file: while one of these lives, every
// connection opened to a file whose path ends in `suffix` (the player database, "/wuqDb") is
// refused the mapping of that file's "-shm" as a full disk refuses it to grow
// (SQLITE_IOERR_SHMSIZE), so that even a read fails there, whatever it reads. Other files are
// untouched. Connections opened before it keep what they mapped: close the game's kept one
// first (UserDb::checkpointAndClose). Counts the refusals. One at a time, on any thread.
#pragma once

#include <string>

struct sqlite3_vfs;

namespace testsupport {

class SharedMemoryRefusal {
public:
    explicit SharedMemoryRefusal(std::string suffix = "/wuqDb");
    ~SharedMemoryRefusal();
    SharedMemoryRefusal(const SharedMemoryRefusal&) = delete;
    SharedMemoryRefusal& operator=(const SharedMemoryRefusal&) = delete;

    // Stops refusing (the disk has room again); the layer stays until the end.
    void lift();
    static int refusals();
};

}  // namespace testsupport
