#include "core/device/romdef_change.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/base/files/file_lock.h"
#include "core/base/files/link_rule.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/device/romdef_file.h"

namespace rw {

// Why the directory, and not ROM.CFG itself: every change replaces ROM.CFG
// by renaming a new file over it, and a flock belongs to the file (the
// inode), not to its name. A program that waited for the old file's lock
// would get it at our rename and go on with a file that is no longer
// ROM.CFG, while a third locks the new one: both would change the catalogue
// at once. The directory that holds ROM.CFG is the one thing beside it that
// no rename replaces, and every program that finds ROM.CFG may read it (the
// search lists the directory); unlike a lock file beside ROM.CFG it leaves
// nothing behind and asks for no file another user made. (It locks every
// catalogue in that directory at once; there is one.) It is a flock rather
// than a lock in this host's network name space (ProcessLock) so that
// programs in other name spaces that share the directory (containers) meet
// it too. A file system that keeps no flocks gives no lock: see below.
std::string catalogue_lock_path(const std::string& path) {
  char buf[PATH_MAX];
  const std::string file = ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : path;
  return dir_of(file);
}

int romdef_change(Context& cx, const std::function<int()>& change) {
  CatalogueFile& cfg = cx.device.rom_cfg;
  cfg.failure.clear();  // what an earlier change met is not this one's failure
  if (!cfg.is_open() || !cfg.writable()) return change();
  if (cfg.changing) return change();
  FileLock lock;
  const std::string lock_path = catalogue_lock_path(cfg.path());
  if (!lock.take(lock_path, kCatalogueLockWait)) {
    if (lock.error_number() == EWOULDBLOCK) {
      cfg.failure = kCatalogueInUse;
      post(cx, kCatalogueInUse, Tone::alert);
      return -1;
    }
    // A directory this user may write but not read, or a file system that
    // keeps no flocks (some network file systems): refusing would leave the
    // catalogue unchangeable there, so the change goes on as it did before
    // there were locks, and says so.
    cx.fe->fe_note(strf("%s cannot be locked (%s): ROM.CFG is changed without the lock",
                        lock_path.c_str(), std::strerror(lock.error_number())),
                   Tone::normal);
  }
  if (romdef_reread(cx) < 0) return -1;
  struct Changing {
    bool& flag;
    ~Changing() { flag = false; }
  } changing{cfg.changing};
  cfg.changing = true;
  const int result = change();
  if (result < 0) {
    romdef_discard(cx);
    return -1;
  }
  // The rename happens here, still under the lock (released as it goes).
  return romdef_commit(cx);
}

}  // namespace rw
