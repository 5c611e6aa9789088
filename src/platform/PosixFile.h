// Whole-file reads and writes over POSIX descriptors, shared by the file and settings stores.
#pragma once

#include <cstddef>
#include <string>

namespace engine::posixfile {

// Writes every byte, retrying interrupted writes. False when a write fails or writes nothing;
// errno then tells why (EIO for a write of nothing).
bool writeAll(int fd, const char* data, size_t size);

// Reads to the end of the descriptor, appending to out and retrying interrupted reads. False on a
// read error; out keeps what was read before it.
bool readAll(int fd, std::string& out);

// Finishes a replacement through a temporary file: writes data into fd (the open temporary file
// at tmpPath), syncs and closes it, then renames it over target. fd is closed in every case; on
// any failure the temporary file is removed and target is left as it was.
bool replaceWithTemp(int fd, const std::string& tmpPath, const std::string& data, const std::string& target);

}  // namespace engine::posixfile
