// The lock under which a file that several processes change (the registry store, profile files)
// is read, changed and replaced: an exclusive lock on the file's folder that every process takes,
// so their changes follow one another and none is lost. Private to the layer.
#pragma once

#include <string>

namespace winport {

// Holds an exclusive lock on a folder (flock on the folder) from construction to destruction,
// or until the process ends. Held() is false when the folder cannot be opened.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace winport
