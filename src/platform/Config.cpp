/*
 * Keeps one atomic switch, so threads may set and read it without a lock.
 */
#include "platform/Config.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> gPlaceholders{false};
}

void Config::setPlaceholderPictures(bool on) { gPlaceholders.store(on); }
bool Config::isPlaceholderPictures() { return gPlaceholders.load(); }

}  // namespace engine
