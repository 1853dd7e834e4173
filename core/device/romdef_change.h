// A read-modify-write of ROM.CFG that no other program can interleave: the
// catalogue's lock (a flock on its directory) is taken, the file is read again as the disk holds it
// now, the change works on those bytes (its record count and records come
// from that read, not from when the catalogue was opened) and the new file
// is renamed over the old one before the lock goes. Two romwriters at once
// then both keep their changes.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace rw {

struct Context;

inline constexpr std::chrono::milliseconds kCatalogueLockWait{2000};
inline constexpr const char* kCatalogueInUse = "ROM.CFG is in use by another romwriter";

// What the catalogue at path is locked by: the directory that holds the
// file the path resolves to.
std::string catalogue_lock_path(const std::string& path);

// Runs change (0, or -1 when it refuses: what it wrote is dropped) on the
// open catalogue under its lock, and commits what it wrote. -1 when the
// lock was held by another program for kCatalogueLockWait (the change is
// not run; kCatalogueInUse is posted and kept as the catalogue's failure),
// when the file cannot be read again, or when the change or the commit
// fails; 0 otherwise. Where the lock cannot be had at all (the directory
// may not be read, the file system keeps no locks) the change runs without
// it, after a note. A catalogue open read-only takes no lock: the change
// runs and its writes are refused as they are outside a change. A change
// inside a change runs in the outer one's lock and commit.
int romdef_change(Context& cx, const std::function<int()>& change);

}  // namespace rw
