// Two romwriters changing one ROM.CFG at once: every read-modify-write
// (the device editor's Add, Change, Delete and Sort, the job values saved
// at the end, the current device saved by -R or the chooser) locks the
// directory that holds ROM.CFG, reads the file again under the lock and
// renames the new file over the old one before letting the lock go. Another process holds
// the lock where a test needs a second program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/base/files/write_seam.h"
#include "core/base/services/program_exit.h"
#include "core/device/romdef_change.h"
#include "core/job/job_config.h"
#include "editor_fixture.h"
#include "fullscreen/editors/rom_define.h"
#include "support/lock_holder.h"

namespace rw {
namespace {

using test::cfg_line;
using test::CfgRecord;
using test::read_file;
using test::rom_cfg;

const CfgRecord kCurrent{"27256", 7, "6V", "12.5V"};
const char* const kLocked = ".";  // the directory of the test's ROM.CFG

// Another process locks ROM.CFG's directory, as any romwriter does, and
// keeps it 8 s at most: longer than a change waits, and short enough that a
// change that waited without a bound still ends.
constexpr int kHoldMs = 8000;
std::function<bool()> locker() {
  return [] { return test::take_flock(kLocked); };
}

// Keys of an Add of a device called name (the first item of every list).
std::string add_keys(const std::string& name) {
  return "A" + name + "{enter}{enter}{enter}{enter}{enter}{enter}15{enter}{enter}{enter}";
}

// Whether someone holds the lock now: a lock of our own open file
// description is refused while any other one, in this process or another,
// holds it.
bool lock_is_held() {
  const int fd = ::open(kLocked, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return !free;
}

// Looks at the lock as each rename of a file replacement is about to run.
struct RenameProbe : WriteSeam {
  std::vector<bool> held_at_rename;
  int before_step(WriteStep step) override {
    if (step == WriteStep::rename) held_at_rename.push_back(lock_is_held());
    return 0;
  }
};

// What another romwriter leaves: the new catalogue renamed over the old.
void replace_catalogue(const std::string& bytes) {
  test::write_file("ROM.CFG.other", bytes);
  ASSERT_EQ(std::rename("ROM.CFG.other", "ROM.CFG"), 0);
}

struct CatalogueLockTest : test::EditorFixture {
  std::vector<CfgRecord> records = test::editor_records();

  void open_workspace() {
    workspace(records, kCurrent);
    device_answer("2716");
  }
  // Runs the editor with the keys of script; false when it asked for more.
  bool edit(std::string_view script) {
    type(script);
    try {
      rom_define(cx, ui);
    } catch (const ProgramExit&) {
      return false;
    }
    return keys.remaining() == 0;
  }
  std::string cfg_of(const std::vector<CfgRecord>& r, const CfgRecord& current = kCurrent) const {
    return rom_cfg(r, current);
  }
};

// One writer of ROM.CFG: what it does (in this process).
struct Writer {
  const char* what;
  std::function<int(CatalogueLockTest&)> run;
  bool timed;   // a case of the wait's test (the editor's Add stands for its
                // other changes, which go the same way)
  int refused;  // what run gives when the lock is refused: the editor and
                // -R go on (the device is chosen all the same), job_save fails
};

std::vector<Writer> writers() {
  auto editor = [](std::string script) {
    return [script](CatalogueLockTest& t) { return t.edit(script) ? 0 : -2; };
  };
  return {
      {"the editor's Add", editor(add_keys("NEWA") + "{esc}"), true, 0},
      {"the editor's Delete", editor("{down}D{enter}{esc}"), false, 0},
      // The retry, then Quit: one change for each pass through the menu.
      {"the editor's Change",
       editor("{enter}{down}{down}{down}{down}{down}{enter}7{enter}{esc}{esc}"), false, 0},
      {"the editor's Sort by name", editor("S{enter}{esc}"), false, 0},
      {"the job values saved at the end", [](CatalogueLockTest& t) { return job_save(t.cx); }, true,
       -1},
      {"the current device saved by -R",
       [](CatalogueLockTest& t) { return romdef_find(t.cx, "2716") == 1 ? 0 : -1; }, true, 0},
  };
}

TEST_F(CatalogueLockTest, EveryChangeHoldsTheLockUntilItsRenameIsDone) {
  for (const Writer& w : writers()) {
    SCOPED_TRACE(w.what);
    test::TempWorkDir fresh;
    cx.device.rom_cfg.close();
    open_workspace();
    // job_save writes the job lines as they are: make them differ.
    cx.job.read_name = "NEW.HEX";
    RenameProbe probe;
    cx.write_seam = &probe;
    EXPECT_EQ(w.run(*this), 0);
    cx.write_seam = nullptr;
    EXPECT_EQ(probe.held_at_rename, std::vector<bool>(probe.held_at_rename.size(), true));
    EXPECT_FALSE(probe.held_at_rename.empty()) << "nothing was written";
    EXPECT_FALSE(lock_is_held()) << "the lock outlived the change";
  }
}

TEST_F(CatalogueLockTest, AChangeWaitsTwoSecondsForAnotherHolderThenIsRefusedWritingNothing) {
  using Clock = std::chrono::steady_clock;
  for (const Writer& w : writers()) {
    if (!w.timed) continue;
    SCOPED_TRACE(w.what);
    test::TempWorkDir fresh;
    cx.device.rom_cfg.close();
    open_workspace();
    cx.job.read_name = "NEW.HEX";
    const std::string before = read_file("ROM.CFG");
    fe.posted.clear();
    test::LockHolder other(locker(), kHoldMs);
    ASSERT_TRUE(other.taken());
    const auto start = Clock::now();
    const int result = w.run(*this);
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    other.release();
    EXPECT_EQ(result, w.refused);
    EXPECT_EQ(read_file("ROM.CFG"), before);
    EXPECT_TRUE(fe.posted_text(kCatalogueInUse));
    EXPECT_GE(waited, 1.9) << "it did not wait";
    // Well past the bound on a loaded machine, well before the holder lets go.
    EXPECT_LT(waited, 6.0) << "it waited past its bound";
  }
}

TEST_F(CatalogueLockTest, TheJobValuesRefusedAtTheEndSayWhyOnStandardError) {
  open_workspace();
  test::LockHolder other(locker(), kHoldMs);
  ASSERT_TRUE(other.taken());
  EXPECT_EQ(job_save_at_exit(cx), -1);
  EXPECT_NE(console.err.find("is in use by another romwriter\n"), std::string::npos) << console.err;
}

TEST_F(CatalogueLockTest, TheEditorRefusedByTheLockSaysSoOnItsBottomRow) {
  open_workspace();
  test::LockHolder other(locker(), kHoldMs);
  ASSERT_TRUE(other.taken());
  ASSERT_TRUE(edit(add_keys("NEWA") + "{esc}"));
  EXPECT_EQ(screen_line(last_wait(), 23).substr(0, 38), "ROM.CFG is in use by another romwriter");
  EXPECT_EQ(last_wait().at(0, 23).attr, attr_red);
}

// Where the directory cannot be locked (here: a user who may write it but
// not read it, once ROM.CFG is open; in the field, a file system that keeps
// no flocks) the change is made all the same, as before there were locks,
// with a note.
TEST_F(CatalogueLockTest, ADirectoryThatCannotBeLockedHasItsCatalogueChangedWithANote) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  open_workspace();
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chown("ROM.CFG", kNobody, kNobody), 0);
  ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    try {
      romdef_open(cx);  // found while the directory may still be read
      if (::chmod(".", 0300) != 0) _exit(5);
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(3);
      cx.job.read_name = "NEW.HEX";
      if (job_save(cx) != 0) _exit(1);
      romdef_close(cx);
    } catch (...) {
      _exit(4);
    }
    _exit(fe.posted_text("cannot be locked (Permission denied): ROM.CFG is changed without the "
                         "lock")
              ? 0
              : 2);
  }
  int ws = 0;
  ASSERT_EQ(::waitpid(pid, &ws, 0), pid);
  ASSERT_EQ(::chmod(".", 0700), 0);
  EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << ws;
  EXPECT_EQ(read_file("ROM.CFG").substr(8 * 66, 7), "NEW.HEX");
}

// Another program changes ROM.CFG while this editor is open (at its first
// key): the change works on the file as it is then.
TEST_F(CatalogueLockTest, AChangeWorksOnTheFileAsAnotherProgramLeftIt) {
  const std::vector<CfgRecord> r = test::editor_records();
  const CfgRecord other{"OTHER", 3, "6V", "21V", 0, 0, 25, 0, 1};
  const CfgRecord mine{"NEWA", 0, "5V", "12.5V", 0, 0, 15, 0, 1};
  std::vector<CfgRecord> without_first(r.begin() + 1, r.end());
  struct Case {
    const char* what;
    std::vector<CfgRecord> elsewhere;  // what the other program left
    std::string keys;
    std::vector<CfgRecord> after;
    int shown;  // the editor's record count at the end
  };
  std::vector<CfgRecord> with_other = r;
  with_other.push_back(other);
  CfgRecord changed = r[1];
  changed.retry = 7;
  const std::vector<Case> cases = {
      {"an Add goes behind the other program's Add", with_other, add_keys("NEWA") + "{esc}",
       [&] {
         auto v = r;
         v.push_back(other);
         v.push_back(mine);
         return v;
       }(),
       7},
      // The cursor is on 27256, the second record; the other program
      // deleted the first, so 27256 is now record 0.
      {"a Delete deletes the record it showed, wherever it went",
       without_first,
       "{down}D{enter}{esc}",
       {r[2], r[3], r[4]},
       3},
      {"a Change changes the record it showed, wherever it went",
       without_first,
       "{down}{enter}{down}{down}{down}{down}{down}{enter}7{enter}{esc}{esc}",
       {changed, r[2], r[3], r[4]},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempWorkDir fresh;
    cx.device.rom_cfg.close();
    open_workspace();
    waits.clear();
    bool done = false;
    also_at_wait = [&] {
      if (!done) replace_catalogue(cfg_of(c.elsewhere));
      done = true;
    };
    ASSERT_TRUE(edit(c.keys));
    also_at_wait = nullptr;
    std::string want = cfg_of(c.after);
    // A delete leaves the old last line behind the new count.
    const std::string got = read_file("ROM.CFG");
    EXPECT_EQ(got.substr(0, want.size()), want);
    EXPECT_EQ(ui.menus[1].count, c.shown);
  }
}

// The saves of one line (the current device, the job values) keep a record
// another program added after ROM.CFG was opened: its count stays.
TEST_F(CatalogueLockTest, ASaveOfOneLineKeepsTheRecordAnotherProgramAdded) {
  const CfgRecord other{"OTHER", 3, "6V", "21V", 0, 0, 25, 0, 1};
  struct Case {
    const char* what;
    std::function<int(Context&)> save;
    CfgRecord current;
  };
  const std::vector<Case> cases = {
      {"-R", [](Context& c) { return romdef_find(c, "2716") == 1 ? 0 : -1; },
       test::editor_records()[0]},
      {"the job values", [](Context& c) { return job_save(c); }, kCurrent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempWorkDir fresh;
    cx.device.rom_cfg.close();
    open_workspace();
    romdef_open(cx);  // held open since before the other program's change
    auto v = records;
    v.push_back(other);
    replace_catalogue(cfg_of(v));
    EXPECT_EQ(c.save(cx), 0);
    romdef_close(cx);
    const std::string got = read_file("ROM.CFG");
    EXPECT_EQ(got.substr(10 * 66, 9), "count 006");
    EXPECT_EQ(got.substr(17 * 66, 5), "OTHER");
    EXPECT_EQ(got.substr(11 * 66, 20), cfg_of(v, c.current).substr(11 * 66, 20));
  }
}

// Two editors open at once in two processes, each adding a device: both
// records are in the file afterwards, every time.
TEST_F(CatalogueLockTest, TwoEditorsAddingAtOnceInTwoProcessesBothKeepTheirRecords) {
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE(trial);
    test::TempWorkDir fresh;
    cx.device.rom_cfg.close();
    open_workspace();
    int go[2];
    int ready[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pids[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
      pids[k] = ::fork();
      ASSERT_GE(pids[k], 0);
      if (pids[k] == 0) {
        ::close(go[1]);
        ::close(ready[0]);
        bool first = true;
        // Both editors have read ROM.CFG before either adds.
        also_at_wait = [&] {
          if (!first) return;
          first = false;
          char c = 'r';
          if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) _exit(3);
        };
        try {
          _exit(edit(add_keys(k == 0 ? "FROM-A" : "FROM-B") + "{esc}") ? 0 : 2);
        } catch (...) {
          _exit(4);  // never back into the test program's own loop
        }
      }
    }
    ::close(go[0]);
    ::close(ready[1]);
    char c;
    for (int k = 0; k < 2; ++k) EXPECT_EQ(::read(ready[0], &c, 1), 1);
    const char both[2] = {'g', 'g'};
    EXPECT_EQ(::write(go[1], both, 2), 2);
    ::close(go[1]);
    ::close(ready[0]);
    for (const pid_t pid : pids) {
      int ws = 0;
      ASSERT_EQ(::waitpid(pid, &ws, 0), pid);
      EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << ws;
    }
    const std::string got = read_file("ROM.CFG");
    EXPECT_EQ(got.substr(10 * 66, 9), "count 007");
    const std::string added = got.substr(17 * 66, 66) + got.substr(18 * 66, 66);
    EXPECT_NE(added.find("FROM-A"), std::string::npos) << got;
    EXPECT_NE(added.find("FROM-B"), std::string::npos) << got;
  }
}

}  // namespace
}  // namespace rw
