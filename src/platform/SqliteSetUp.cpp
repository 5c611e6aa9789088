#include "platform/SqliteSetUp.h"

#include <sqlite3.h>

namespace engine {

bool ensureSqliteSetUp() {
    static const bool made = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    return made;
}

}  // namespace engine
