// Files that hold the operator's data are never torn and never lost: the
// write file of a Read or Copy, ROM.CFG under the device editor and at the
// end of romwriter, romdef.lst and the simulated part's image. Each case
// runs the built program (romwriter_tty, or romwriter headless) and compares
// files byte for byte. ROMW_WRITE_FAULT stops the program (SIGKILL) or fails
// one step of a file replacement; a 64 KiB tmpfs is a full disk (as root).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/state/media_file.h"
#include "fault_fixture.h"
#include "program_run.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using test::changed_files;
using test::snapshot;
using test::Workspace;

using test::have_romwriter;
using test::kScreen;
using test::kTty;
using test::ProgramRun;

// Runs binary in dir with args, input on standard input (romwriter: its key
// script, with a screen dump at every wait) and the extra environment.
ProgramRun run_in(const std::string& binary, const fs::path& dir,
                  const std::vector<std::string>& args, const std::string& input,
                  std::vector<std::string> env = {}) {
  // The list came in by value, so the dump setting is added to a copy and the caller's table row
  // stays as it was. romwriter_tty runs without it.
  if (binary == kScreen) env.push_back("ROMW_DUMP=every");
  return test::run_program(binary, dir, args, input, std::move(env));
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Where the
// difference matters, the tests compare snapshots, in which a file that is gone has no entry.
std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}
// The stream is a temporary, closed at the end of the statement, so the bytes have left its buffer
// before a program started next opens the file. An existing file is cut to nothing first.
void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Does for a plain directory what test::snapshot does for a Workspace, which the cases on the
// mounted disk need. Names are relative to dir, so two snapshots of one directory can go to
// changed_files.
test::Snapshot snapshot_of(const fs::path& dir) {
  test::Snapshot s;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) s[fs::relative(e.path(), dir).string()] = read_file(e.path());
  }
  return s;
}

bool contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// The names in dir that are not in `known` (temporary files left behind).
std::set<std::string> extra_names(const fs::path& dir, const std::set<std::string>& known) {
  // Compares names and no contents, and looks at the top level of dir without going into its
  // directories.
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (!known.count(n)) out.insert(n);
  }
  return out;
}

// ---------------------------------------------------------------------------
// The write file of a Read or Copy, and the names of the operator's files.

struct WriteFileCase {
  // Goes to SCOPED_TRACE, so that a failed check names its row.
  const char* what;
  // Runs in a new workspace before the snapshot is taken, so the files it makes count as there
  // before the run.
  std::function<void(const Workspace&)> setup;
  std::vector<std::string> args;
  std::vector<std::string> env;
  // Gets the workspace after the run, the run's output and status, and the snapshot from before
  // it. Rows that compare the whole tree pass the names the run may change to changed_files; a
  // leftover temporary file then shows up as a new name.
  std::function<void(const Workspace&, const ProgramRun&, const test::Snapshot& before)> check;
};

// Differs from the pattern images the runs write, so one comparison tells whether the old or the
// new data is there. It lives at namespace scope, so the lambdas use it without a capture.
const std::string kOld = "a good file of an earlier run";

// The lambdas outlive this function: they are called from the test's loop after the table is
// returned. That is why they capture the images by value; a reference to a local would dangle by
// then.
std::vector<WriteFileCase> write_file_cases() {
  const std::string part = test::image_bytes(0x20000, 5);  // a 27C010
  // A 27C040: two blocks of the write file's buffer.
  const std::string big = test::image_bytes(0x80000, 7);
  constexpr std::size_t kBlock = MediaFile::kWriteBufferSize;
  // The row with fail:2 needs its second step to be the write of a second full block. With an
  // image that fits one buffer, step 2 would be the sync, and no first block would be left to
  // compare.
  static_assert(2 * kBlock <= 0x80000);
  // Copied into a file with two names in three steps of 1 MiB.
  const std::string linked = test::image_bytes((2 << 20) + 0x1000, 3);
  // Rounded up, since a last part block takes a write step too. With a buffer of 0x10000 bytes,
  // for example, the 0x201000 bytes would make 33 writes: 32 full ones and one of 0x1000. The
  // fault numbers of the two rows with a second name are counted from this.
  const std::size_t linked_blocks = (linked.size() + kBlock - 1) / kBlock;
  return {
      {"a Read that ends well replaces the old file whole",
       [part](const Workspace& ws) {
         ws.write("SOCKET.BIN", part);
         ws.write("OUT.BIN", kOld);
       },
       {"-R27C010", "-MR", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"ROMW_SIM=image=SOCKET.BIN"},
       [part](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         // The runs of romwriter_tty in this table end with 5 when the transfer completed and with
         // 0 when it failed, so the status alone tells the two apart.
         EXPECT_EQ(r.status, 5) << r.out << r.err;
         EXPECT_EQ(ws.read("OUT.BIN"), part);
         // SOCKET.BIN is not among the allowed names, so this also proves that the Read left its
         // source as it was and that no temporary or partial file stayed behind.
         EXPECT_EQ(changed_files(before, snapshot(ws), {"OUT.BIN"}), std::set<std::string>{});
       }},
      {"a Read that fails half way (its second block) leaves the old file and keeps "
       "the first block as OUT.BIN.partial",
       [big](const Workspace& ws) {
         ws.write("SOCKET.BIN", big);
         ws.write("OUT.BIN", kOld);
       },
       {"-R27C040", "-MR", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"ROMW_SIM=image=SOCKET.BIN", "ROMW_WRITE_FAULT=fail:2"},
       [big](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         EXPECT_TRUE(contains(r.out, "File write error \n")) << r.out;
         EXPECT_TRUE(contains(r.err, "Read stopped\n")) << r.out;
         EXPECT_EQ(ws.read("OUT.BIN"), kOld);
         // The failed step was the second block, so exactly one buffer of the image had been
         // written. A longer file would hold bytes whose write was reported as failed, a shorter
         // one would have lost good data.
         EXPECT_EQ(ws.read("OUT.BIN.partial"), big.substr(0, kBlock));
         // The injected failure carries the system's text for a full disk, so the reason the
         // operator reads can be checked without filling one.
         EXPECT_TRUE(contains(r.err, "OUT.BIN: No space left on device")) << r.err;
         EXPECT_TRUE(contains(r.err,
                              "OUT.BIN was left as it was; what the stopped run wrote is "
                              "in OUT.BIN.partial"))
             << r.err;
         EXPECT_EQ(changed_files(before, snapshot(ws), {"OUT.BIN.partial"}),
                   std::set<std::string>{});
       }},
      {"a Copy whose sync fails leaves the old file and no temporary file",
       [](const Workspace& ws) {
         // Small enough for its S records to go out in one write, which makes step 2 the sync.
         ws.write("IN.BIN", test::image_bytes(0x100));
         ws.write("OUT.S", kOld);
       },
       {"-MC", "-S1", "-TIN.BIN", "-U2", "-VOUT.S", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"ROMW_WRITE_FAULT=fail:2"},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         EXPECT_TRUE(contains(r.out, "File write error \n")) << r.out;
         EXPECT_EQ(ws.read("OUT.S"), kOld);
         // No name is allowed to differ here, so an OUT.S.partial would fail the row as well as a
         // forgotten temporary file.
         EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
       }},
      // A write file with a second name is filled in place from the finished
      // version; each copy step is a write step after the version's writes,
      // its sync and the step of the rename.
      {"a write file with two names whose fill fails at once keeps both names' old data and "
       "says the new version is whole in OUT.BIN.partial",
       [linked](const Workspace& ws) {
         ws.write("IN.BIN", linked);
         ws.write("OUT.BIN", kOld);
         // A hard link makes OTHER a second name of the same file. Renaming a new file onto
         // OUT.BIN would part the two and leave OTHER with the old data, which is why such a file
         // is filled in place.
         fs::create_hard_link(ws.path("OUT.BIN"), ws.path("OTHER"));
       },
       {"-MC", "-S1", "-TIN.BIN", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"ROMW_WRITE_FAULT=fail:" + std::to_string(linked_blocks + 3)},
       [linked](const Workspace& ws, const ProgramRun& r, const test::Snapshot&) {
         // The fault is at linked_blocks + 3: the version's writes take linked_blocks steps, its
         // sync is + 1, the step of the rename + 2, so + 3 is the first copy step. It fails before
         // a byte of the old file is overwritten.
         EXPECT_EQ(r.status, 0);
         EXPECT_TRUE(contains(r.out, "File write error \n")) << r.out;
         EXPECT_EQ(ws.read("OUT.BIN"), kOld);
         EXPECT_EQ(ws.read("OTHER"), kOld);
         // The version was complete before the fill began, so the partial file holds the whole
         // input here, unlike that of a Read stopped in its blocks.
         EXPECT_EQ(ws.read("OUT.BIN.partial"), linked);
         EXPECT_TRUE(contains(r.err,
                              "OUT.BIN was left as it was; the new version is whole in "
                              "OUT.BIN.partial\n"))
             << r.err;
         EXPECT_TRUE(contains(r.err, "FAILED: the write file could not be written")) << r.err;
       }},
      {"a write file with two names whose fill fails half way says it is incomplete and the "
       "new version is whole in OUT.BIN.partial",
       [linked](const Workspace& ws) {
         ws.write("IN.BIN", linked);
         ws.write("OUT.BIN", kOld);
         fs::create_hard_link(ws.path("OUT.BIN"), ws.path("OTHER"));
       },
       {"-MC", "-S1", "-TIN.BIN", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"ROMW_WRITE_FAULT=fail:" + std::to_string(linked_blocks + 4)},
       [linked](const Workspace& ws, const ProgramRun& r, const test::Snapshot&) {
         // One step later than in the row above: the first 1 MiB has gone into the old file when
         // the second copy step fails, so the old data cannot be kept.
         EXPECT_EQ(r.status, 0);
         // Checks that the old data is gone but not which bytes took its place. The whole data is
         // looked for in the partial file below.
         EXPECT_NE(ws.read("OUT.BIN"), kOld);
         EXPECT_EQ(ws.read("OTHER"), ws.read("OUT.BIN")) << "one file, two names";
         EXPECT_EQ(ws.read("OUT.BIN.partial"), linked);
         EXPECT_TRUE(contains(r.err,
                              "OUT.BIN is incomplete: filling it in place (it has other names) "
                              "failed; the new version is whole in OUT.BIN.partial\n"))
             << r.err;
         // The message of the row above would be untrue here, since the file has been partly
         // overwritten. The operator must be told which of the two files to use.
         EXPECT_FALSE(contains(r.err, "left as it was")) << r.err;
       }},
      {"a write file that is a link: the link stays, the file it names is replaced",
       [](const Workspace& ws) {
         ws.write("IN.BIN", test::image_bytes(0x40));
         fs::create_directory(ws.path("real"));
         ws.write("real/target.bin", kOld);
         // The target is relative, so the system resolves it from the directory of the link, which
         // is the workspace itself.
         fs::create_symlink("real/target.bin", ws.path("LINK.BIN"));
       },
       {"-MC", "-S1", "-TIN.BIN", "-U1", "-VLINK.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot&) {
         EXPECT_EQ(r.status, 5) << r.out << r.err;
         // A rename onto the link's own name would turn LINK.BIN into a plain file and leave the
         // old data in real/target.bin. The replacement therefore has to happen at the file the
         // link names, and both ends are checked.
         EXPECT_TRUE(fs::is_symlink(ws.path("LINK.BIN")));
         EXPECT_EQ(ws.read("real/target.bin"), test::image_bytes(0x40));
       }},
      {"-Vrb.bin creates rb.bin, in the case given",
       [](const Workspace& ws) { ws.write("IN.BIN", test::image_bytes(0x40)); },
       {"-MC", "-S1", "-TIN.BIN", "-U1", "-Vrb.bin", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 5) << r.out << r.err;
         EXPECT_EQ(ws.read("rb.bin"), test::image_bytes(0x40));
         // A file made as RB.BIN would be a new name outside the allowed set, so this check
         // settles the case of the name too.
         EXPECT_EQ(changed_files(before, snapshot(ws), {"rb.bin"}), std::set<std::string>{});
       }},
      {"-TIMAGE.BIN finds image.bin whatever its case; -Vout.bin writes over OUT.BIN",
       [](const Workspace& ws) {
         ws.write("image.bin", test::image_bytes(0x40));
         ws.write("OUT.BIN", kOld);
       },
       {"-MC", "-S1", "-TIMAGE.BIN", "-U1", "-Vout.bin", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 5) << r.out << r.err;
         EXPECT_EQ(ws.read("OUT.BIN"), test::image_bytes(0x40));
         // If the run had made an out.bin beside OUT.BIN, it would be listed here as a new file.
         // The empty set shows that the existing file was the one found and replaced.
         EXPECT_EQ(changed_files(before, snapshot(ws), {"OUT.BIN"}), std::set<std::string>{});
       }},
      {"-Tfw.bin with fw.bin and FW.BIN side by side takes the exact name",
       [](const Workspace& ws) {
         // The seeds make the two files differ from their first byte (35h for seed 1, 6Ah for seed
         // 2), so the output tells which one was read.
         ws.write("fw.bin", test::image_bytes(0x40, 1));
         ws.write("FW.BIN", test::image_bytes(0x40, 2));
       },
       {"-MC", "-S1", "-Tfw.bin", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot&) {
         EXPECT_EQ(r.status, 5) << r.out << r.err;
         EXPECT_EQ(ws.read("OUT.BIN"), test::image_bytes(0x40, 1));
       }},
  };
}

// The order in the loop matters: setup, snapshot, run, check, with a workspace of its own for each
// row so that no row sees files of another. Standard input is empty, so the command line has to
// answer whatever the program would ask.
TEST(FileReplacementE2e, WriteFilesAndTheirNamesInLineMode) {
  for (const WriteFileCase& c : write_file_cases()) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    c.setup(ws);
    const auto before = snapshot(ws);
    const ProgramRun r = run_in(kTty, ws.dir, c.args, "", c.env);
    c.check(ws, r, before);
  }
}

// The same rows where romwriter asks or shows: a typed name and a name from
// the command line keep their case (in the file made and in the job saved),
// and a Read that fails half way leaves the old file.
struct ScreenCase {
  const char* what;
  // Picks the program, and with it the expected status and whether the saved job in ROM.CFG is
  // checked.
  bool screen;
  std::vector<std::string> args;
  std::string input;  // romwriter: keys; romwriter_tty: standard input
  std::vector<std::string> env;
  const char* made;      // the file the run writes
  // Left empty in the rows of romwriter_tty, where it is not looked at.
  const char* job_name;  // romwriter: ROM.CFG line 8 (write name) afterwards
};

TEST(FileReplacementE2e, NamesKeepTheirCaseInBothPrograms) {
  const std::vector<std::string> job = {"-MC", "-S1", "-TIN.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q"};
  // Returns a copy of the common arguments with the row's own at the end, so job itself stays the
  // same for the next row.
  auto with = [&job](std::vector<std::string> extra) {
    std::vector<std::string> a = job;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  std::vector<std::string> screen_job = with({});
  // Index 1 is the place of "-S1" in job; an argument put in front of it there has to move this
  // index as well.
  screen_job[1] = "-S0";  // romwriter counts the media from 0
  const std::vector<ScreenCase> cases = {
      {"romwriter_tty, -Vrb.bin", false, with({"-U1", "-Vrb.bin", "-C"}), "", {}, "rb.bin", ""},
      {"romwriter_tty, typed at the prompt", false, with({"-C"}), "1\nrb.bin\n", {}, "rb.bin", ""},
      {"romwriter, -Vrb.bin",
       true,
       [&] {
         // A lambda called on the spot, so that the longer argument list can be built inside the
         // table while screen_job stays unchanged for the next row.
         auto a = screen_job;
         a.push_back("-U0");
         a.push_back("-Vrb.bin");
         return a;
       }(),
       "{enter}{enter}",
       {},
       "rb.bin",
       "rb.bin"},
      {"romwriter, typed in the name field",
       true,
       screen_job,
       "{enter}rb.bin{enter}{enter}{enter}",
       {},
       "rb.bin",
       "rb.bin"},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Goes on to the next row instead of skipping the test, so the rows of romwriter_tty are run
    // even where romwriter is not built.
    if (c.screen && !have_romwriter()) continue;
    Workspace ws;
    ws.write("IN.BIN", test::image_bytes(0x40));
    const auto before = snapshot(ws);
    const ProgramRun r = run_in(c.screen ? kScreen : kTty, ws.dir, c.args, c.input, c.env);
    EXPECT_EQ(r.status, c.screen ? 0 : 5) << r.out << r.err;
    EXPECT_EQ(ws.read(c.made), test::image_bytes(0x40));
    std::set<std::string> allowed = {c.made};
    if (c.screen) {
      // romwriter saves the job values into the catalogue, so ROM.CFG may differ after its runs.
      // For romwriter_tty it stays out of the allowed set.
      allowed.insert("ROM.CFG");
      EXPECT_EQ(ws.read("ROM.CFG").substr(66 * 7, 64),
                std::string(c.job_name) + std::string(64 - std::strlen(c.job_name), ' '));
    }
    EXPECT_EQ(changed_files(before, snapshot(ws), allowed), std::set<std::string>{});
  }
}

TEST(FileReplacementE2e, ReadFailingHalfWayInRomwriterLeavesTheOldFile) {
  if (!have_romwriter()) GTEST_SKIP() << "romwriter is not built";
  Workspace ws;
  const std::string part = test::image_bytes(0x80000, 5);  // a 27C040
  ws.write("SOCKET.BIN", part);
  ws.write("OUT.BIN", kOld);
  // Step 5 has to be a second block write. If the part fitted one buffer, it would be the sync of
  // OUT.BIN instead.
  static_assert(2 * MediaFile::kWriteBufferSize <= 0x80000);
  const ProgramRun r = run_in(
      kScreen, ws.dir, {"-R27C040", "-MR", "-U0", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q"},
      // Steps 1-3 put the device chosen by -R into ROM.CFG; 4 and 5 are the
      // first two block writes of OUT.BIN.
      "{enter}{enter}", {"ROMW_SIM=image=SOCKET.BIN", "ROMW_WRITE_FAULT=fail:5"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(contains(r.out, "File write error")) << r.out;
  EXPECT_TRUE(contains(r.out, "OUT.BIN was left as it was;")) << r.out;
  EXPECT_EQ(ws.read("OUT.BIN"), kOld);
  // The strings are compared inside EXPECT_TRUE because EXPECT_EQ would print both of them, a
  // whole buffer each, on a mismatch.
  EXPECT_TRUE(ws.read("OUT.BIN.partial") == part.substr(0, MediaFile::kWriteBufferSize));
}

// ---------------------------------------------------------------------------
// ROM.CFG: stopped at every step of a change, the file is the old one or the
// new one, never anything else.

struct CatalogueChange {
  const char* what;
  std::vector<std::string> args;
  // Ends with {esc}, which leaves the device editor; with -Q the program then ends by itself.
  std::string keys;
};

// Each row changes the catalogue in a different way, yet the test expects the same three steps
// from each. A change that replaced ROM.CFG twice would break that count.
std::vector<CatalogueChange> catalogue_changes() {
  return {
      {"Sort by name", {"-MRD", "-Q"}, "S{enter}{esc}"},
      {"Delete record 2", {"-MRD", "-Q"}, "{down}{down}D{enter}{esc}"},
      {"Add",
       {"-MRD", "-Q"},
       "ANEWPART{enter}{enter}{enter}{enter}{enter}{enter}15{enter}{enter}{enter}{esc}"},
      {"job_save of new job values", {"-X100", "-Y200", "-Z-10", "-MRD", "-Q"}, "{esc}"},
  };
}

// A run without a fault first gives the new file to compare with. Then the same change is repeated
// from the same old file, killed one step later each time, until a run gets through to its end.
TEST(FileReplacementE2e, RomCfgIsTheOldOrTheNewFileAtEveryStopOfAChange) {
  if (!have_romwriter()) GTEST_SKIP() << "romwriter is not built";
  for (const CatalogueChange& c : catalogue_changes()) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    // A first run saves the job values, so that the run under test changes
    // ROM.CFG once: its own change (job_save then writes the same lines).
    run_in(kScreen, ws.dir, {"-MRD", "-Q"}, "{esc}");
    const std::string old_cfg = ws.read("ROM.CFG");
    // What a workspace holds when nothing is left over. A file added to the example workspace has
    // to be added here too.
    const std::set<std::string> names = {"ROM.CFG", "VC.CFG", "README.md", "pattern27256.hex"};

    // The reference run has a workspace of its own, started from old_cfg, as the killed runs are.
    Workspace fresh;
    write_file(fresh.path("ROM.CFG"), old_cfg);
    const ProgramRun good = run_in(kScreen, fresh.dir, c.args, c.keys);
    ASSERT_EQ(good.status, 0) << good.err;
    const std::string new_cfg = fresh.read("ROM.CFG");
    // If both files were the same, the old-or-new check below would pass without proving anything.
    ASSERT_NE(new_cfg, old_cfg) << "the change changes ROM.CFG";
    // Whole lines of 66 bytes, so the reference itself is not a cut file.
    ASSERT_EQ(new_cfg.size() % 66, 0u);

    int killed = 0;
    // 20 is just a bound against a loop without end. With the three steps of a change, runs 1 to 3
    // are killed and run 4 finishes and leaves the loop.
    for (int k = 1; k <= 20; ++k) {
      SCOPED_TRACE("stopped at step " + std::to_string(k));
      Workspace w;
      // Starts again from the old file, so what a killed run left behind cannot affect the next
      // stop.
      write_file(w.path("ROM.CFG"), old_cfg);
      const ProgramRun r =
          run_in(kScreen, w.dir, c.args, c.keys, {"ROMW_WRITE_FAULT=kill:" + std::to_string(k)});
      const std::string now = w.read("ROM.CFG");
      EXPECT_TRUE(now == old_cfg || now == new_cfg)
          << "ROM.CFG is neither the old nor the new file";
      // The program outlived the fault, so k is past its last step: the change must be complete
      // and its temporary file gone. After a kill a temporary file may remain, so names are not
      // checked there.
      if (!r.killed) {
        EXPECT_EQ(now, new_cfg);
        EXPECT_EQ(extra_names(w.dir, names), std::set<std::string>{});
        break;
      }
      ++killed;
    }
    // A write, the sync and the rename: stopped before any of them, the
    // old file stays.
    EXPECT_EQ(killed, 3);
  }
}

// ---------------------------------------------------------------------------
// A full disk: a 64 KiB tmpfs mounted in the workspace, filled up.

class FullDisk {
 public:
  // A disk that cannot be mounted is not a test failure: mounted_ stays false and reason_ holds
  // the text for the skip message.
  explicit FullDisk(const fs::path& dir) : dir_(dir) {
    fs::create_directories(dir_);
    if (::geteuid() != 0) {
      reason_ = "a tmpfs can only be mounted as root";
      return;
    }
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      reason_ = std::string("mount tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~FullDisk() {
    // Detaching works even while a file on the disk is still open. Without a successful mount
    // there is nothing to undo, hence the flag.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same directory a second time.
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  // Fills what room is left with a file of its own.
  void fill() const {
    const int fd = ::open((dir_ / "FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(512, 'F');
    // Ends at the first write that takes nothing. A write that is cut short still counts as
    // progress, and the loop tries once more.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const char one = 'F';
    // The room too small for a whole block goes byte by byte, until FILLER cannot grow any
    // further.
    while (::write(fd, &one, 1) > 0) {
    }
    ::close(fd);
  }

 private:
  fs::path dir_;
  bool mounted_ = false;
  std::string reason_;
};

struct FullDiskCase {
  const char* what;
  // The rows with true are left out where romwriter is not built.
  bool screen;  // romwriter headless, else romwriter_tty
  std::vector<std::string> args;
  std::string input;
  std::vector<std::string> env;
  std::function<void(const fs::path& disk)> setup;
  std::function<void(const fs::path& disk, const ProgramRun&, const test::Snapshot&)> check;
};

std::vector<FullDiskCase> full_disk_cases(const fs::path& examples) {
  // Captures the path by value, and the rows below capture this lambda by value in turn, because
  // their setups run after this function has returned.
  auto with_catalogue = [examples](const fs::path& disk) {
    fs::copy_file(examples / "ROM.CFG", disk / "ROM.CFG");
    fs::copy_file(examples / "VC.CFG", disk / "VC.CFG");
  };
  // 32 KiB, half of the 64 KiB disk, which leaves room for the catalogue files and the old OUT.S
  // before the rest is filled.
  const std::string part = test::image_bytes(0x8000, 4);
  return {
      {"Add in the device editor: an alert with the reason, ROM.CFG unchanged",
       true,
       {"-MRD"},
       "ANEWPART{enter}{enter}{enter}{enter}{enter}{enter}15{enter}{enter}{enter}{esc}{home}{home}{"
       "ctrl-c}",
       {},
       with_catalogue,
       [](const fs::path& disk, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_TRUE(contains(r.out, "ROM.CFG could not be written and was left as it was"))
             << r.out;
         // The message window (40 columns, shown by HOME) after the editor.
         EXPECT_TRUE(contains(r.out, "ROM.CFG write error: No space left on")) << r.out;
         // The reason does not fit the width of the window and goes on in its next line, right
         // after the frame. That is why the message is looked for in two pieces.
         EXPECT_TRUE(contains(r.out, "│device; the file was left as it was")) << r.out;
         EXPECT_EQ(changed_files(before, snapshot_of(disk)), std::set<std::string>{});
       }},
      {"romdef.lst (\"L\"): an alert, the old listing stays",
       true,
       {"-MRD"},
       "L{esc}{home}{home}{ctrl-c}",
       {},
       [with_catalogue](const fs::path& disk) {
         with_catalogue(disk);
         write_file(disk / "romdef.lst", "the listing of an earlier day\r\n");
       },
       [](const fs::path& disk, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_TRUE(contains(r.out, "romdef.lst was not written")) << r.out;
         EXPECT_TRUE(contains(r.out, "romdef.lst write error: No space left")) << r.out;
         EXPECT_EQ(changed_files(before, snapshot_of(disk)), std::set<std::string>{});
       }},
      {"job_save at the end of romwriter: ROM.CFG unchanged",
       true,
       {"-X100", "-Q", "-MRD"},
       "{esc}",
       {},
       with_catalogue,
       [](const fs::path& disk, const ProgramRun&, const test::Snapshot& before) {
         // -X100 gives the program a job value to save at its end; with the disk full, the
         // catalogue must come out byte for byte the same.
         EXPECT_EQ(changed_files(before, snapshot_of(disk)), std::set<std::string>{});
       }},
      {"the write file of a Read: File write error with the reason, the old file stays",
       false,
       {"-R27C256", "-MR", "-U2", "-VOUT.S", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       "",
       {"ROMW_SIM=image=SOCKET.BIN"},
       [with_catalogue, part](const fs::path& disk) {
         with_catalogue(disk);
         write_file(disk / "SOCKET.BIN", part);
         write_file(disk / "OUT.S", kOld);
       },
       [](const fs::path& disk, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         EXPECT_TRUE(contains(r.out, "File write error \n")) << r.out;
         EXPECT_TRUE(contains(r.err, "OUT.S: No space left on device")) << r.err;
         EXPECT_EQ(read_file(disk / "OUT.S"), kOld);
         // The partial file is allowed but not demanded, since this row does not fix how much of
         // the output the full disk still took.
         EXPECT_EQ(changed_files(before, snapshot_of(disk), {"OUT.S.partial"}),
                   std::set<std::string>{});
       }},
      {"the part image of the simulated board: the reason on standard error, the old image "
       "stays",
       false,
       {"-R27C256", "-MW", "-S1", "-TIN.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       "",
       {"ROMW_SIM=image=SOCKET.BIN"},
       [with_catalogue](const fs::path& disk) {
         with_catalogue(disk);
         // Sixteen zero bytes over an image of FFh change the part, so there is something to save.
         // The unchanged snapshot then means that SOCKET.BIN still holds FFh throughout.
         write_file(disk / "IN.BIN", std::string(0x10, '\0'));
         write_file(disk / "SOCKET.BIN", std::string(0x8000, '\xFF'));
       },
       [](const fs::path& disk, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_TRUE(contains(r.err,
                              "ROMW_SIM: cannot write the image file SOCKET.BIN: No "
                              "space left on device"))
             << r.err;
         EXPECT_EQ(changed_files(before, snapshot_of(disk)), std::set<std::string>{});
       }},
  };
}

// The disk is mounted first, then the setup writes its files while there is room, and only then is
// it filled. The snapshot comes last, so that FILLER is part of it. The disk is declared after the
// workspace and so is unmounted before the workspace goes.
TEST(FileReplacementE2e, FullDiskUnderEveryWritePath) {
  const fs::path examples = fs::path(ROMW_SOURCE_DIR) / "examples";
  for (const FullDiskCase& c : full_disk_cases(examples)) {
    SCOPED_TRACE(c.what);
    if (c.screen && !have_romwriter()) continue;
    Workspace ws;
    FullDisk disk(ws.path("disk"));
    // Ends the whole test and not just this row.
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    c.setup(ws.path("disk"));
    disk.fill();
    const auto before = snapshot_of(ws.path("disk"));
    // The mounted directory is the working directory, so the relative names of the rows lead to
    // the full disk.
    const ProgramRun r = run_in(c.screen ? kScreen : kTty, ws.path("disk"), c.args, c.input, c.env);
    c.check(ws.path("disk"), r, before);
  }
}

// ---------------------------------------------------------------------------
// Where ROM.CFG is found: the local file read/write, then the one in ROM
// read/write; read-only only when neither opens for writing.

// dir made read-only: a read-only bind mount as root, the file modes else.
class ReadOnlyDir {
 public:
  explicit ReadOnlyDir(const fs::path& dir) : dir_(dir) {
    if (::geteuid() == 0) {
      // It takes two calls because Linux ignores the read-only flag when a bind mount is made: dir
      // is first bound onto itself, then that mount is remounted read-only. File modes would not
      // hold root back.
      if (::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
          ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
        mounted_ = true;
      } else {
        reason_ = std::string("read-only bind mount: ") + std::strerror(errno);
      }
      return;
    }
    for (const auto& e : fs::directory_iterator(dir_)) {
      fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read);
    }
    // Without write permission on the directory no temporary file can be made in it or renamed
    // over ROM.CFG. The execute right stays, so that the files inside can still be opened.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  ~ReadOnlyDir() {
    if (mounted_) {
      ::umount2(dir_.c_str(), MNT_DETACH);
    } else {
      // The calls that take an error code report through it instead of throwing, which a
      // destructor must not do.
      std::error_code ec;
      fs::permissions(dir_, fs::perms::owner_all, ec);
      for (const auto& e : fs::directory_iterator(dir_, ec)) {
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write, ec);
      }
    }
  }
  ReadOnlyDir(const ReadOnlyDir&) = delete;
  ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;
  // True for both ways of making the directory read-only. mounted_ would not do here, since it
  // stays false when file modes are used; it tells the destructor which way to undo.
  bool ok() const { return reason_.empty(); }
  const std::string& reason() const { return reason_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
  std::string reason_;
};

// Three directories play a part: here, the working directory that is made read-only, shared, the
// writable one named by ROM, and the workspace around them, whose own ROM.CFG supplies the
// expected local contents.
TEST(FileReplacementE2e, ReadOnlyLocalRomCfgGivesWayToAWritableOneInRom) {
  if (!have_romwriter()) GTEST_SKIP() << "romwriter is not built";
  const fs::path examples = fs::path(ROMW_SOURCE_DIR) / "examples";
  Workspace ws;  // the local place: ROM.CFG and VC.CFG
  fs::create_directory(ws.path("shared"));
  std::string catalogue = read_file(examples / "ROM.CFG");
  // Twelve lines of 66 bytes come before the first device, so its name starts at offset 792.
  // Twenty characters replace twenty, which keeps the record at its fixed width.
  catalogue.replace(66 * 12, 20, "SHARED1             ");  // its first device, renamed
  write_file(ws.path("shared/ROM.CFG"), catalogue);
  const std::string local = ws.read("ROM.CFG");
  const std::string shared = read_file(ws.path("shared/ROM.CFG"));
  fs::create_directory(ws.path("here"));
  fs::copy_file(examples / "ROM.CFG", ws.path("here/ROM.CFG"));
  fs::copy_file(examples / "VC.CFG", ws.path("here/VC.CFG"));
  // Has to come after the copies into here, which could not be made any more. shared lies outside
  // it and stays writable.
  ReadOnlyDir ro(ws.path("here"));
  if (!ro.ok()) GTEST_SKIP() << ro.reason();

  // The job values of -X100 are saved into the writable catalogue of ROM.
  const std::string rom = "ROM=" + ws.path("shared").string();
  const ProgramRun r = run_in(kScreen, ws.path("here"), {"-X100", "-MRD", "-Q"}, "{esc}", {rom});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(ws.path("here/ROM.CFG")), local);
  const std::string saved = read_file(ws.path("shared/ROM.CFG"));
  EXPECT_NE(saved, shared);
  EXPECT_EQ(saved.substr(66 * 6 + 6, 8), "00000100");
  EXPECT_FALSE(contains(r.out, "ROM.CFG is read-only")) << "the editor may change it";

  // romwriter_tty takes its devices from the same catalogue: a device that
  // only the one in ROM defines is found there.
  const ProgramRun tty = run_in(kTty, ws.path("here"), {"-RSHARED1", "-MQ"}, "", {rom});
  EXPECT_FALSE(contains(tty.out, "This rom type is not exist")) << tty.out;
  // The counter-check: without ROM the same device is unknown, so the run above can only have
  // found it in the shared catalogue.
  const ProgramRun tty_alone = run_in(kTty, ws.path("here"), {"-RSHARED1", "-MQ"}, "");
  EXPECT_TRUE(contains(tty_alone.out, "This rom type is not exist")) << tty_alone.out;

  // Neither writable: the local one is used read-only, and the note says so.
  const ProgramRun alone = run_in(kScreen, ws.path("here"), {"-X100", "-MRD", "-Q"}, "{esc}");
  // A catalogue that cannot be saved does not make the run fail: the status is still 0, and the
  // note on the screen is what tells the operator.
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_TRUE(contains(alone.out, "ROM.CFG is read-only")) << alone.out;
  EXPECT_EQ(read_file(ws.path("here/ROM.CFG")), local);
}

}  // namespace
}  // namespace rw
