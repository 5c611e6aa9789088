// A directory made where a file of the profile should be, so that whatever opens the file finds a
// directory in its place; the file that was there (if any) waits beside it as "<path>.aside".
// restore(), or the end of the scope, removes the directory and puts the file back, so a failed
// assertion cannot leave the profile broken behind it.
#pragma once

#include <string>

namespace testsupport {

class DirectoryInPlaceOf {
public:
    explicit DirectoryInPlaceOf(std::string path);
    ~DirectoryInPlaceOf() { restore(); }
    DirectoryInPlaceOf(const DirectoryInPlaceOf&) = delete;
    DirectoryInPlaceOf& operator=(const DirectoryInPlaceOf&) = delete;

    // The way clear again: the directory removed (it must be empty) and the file back; once, later
    // calls do nothing. Fails the running test when either step fails.
    void restore();

private:
    std::string path_;
    bool movedAside_ = false;
    bool restored_ = false;
};

}  // namespace testsupport
