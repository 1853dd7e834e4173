// Files that could be turned against the operator: a job's write file that
// is one of the program's own files (the catalogue, the voltage table, the
// simulated part's image), a part image that holds another part, an image
// that cannot be saved, a catalogue that may not be written at the end of
// romwriter, a catalogue broken as a whole, and symbolic links planted in a
// shared directory at the names the program writes. Each case runs the
// built program and compares the files byte for byte.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
using test::slurp;

// Only the planted-link test passes a uid and gid, to run the program as another user. Calls that
// leave both at -1 run it as the user of the test itself.
ProgramRun run_in(const std::string& binary, const fs::path& dir,
                  const std::vector<std::string>& args, const std::string& input,
                  std::vector<std::string> env, uid_t uid = uid_t(-1), gid_t gid = gid_t(-1)) {
  return test::run_program(binary, dir, args, input, std::move(env), uid, gid);
}

bool contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// The attribute that makes a file or directory unwritable even for root;
// taken off again at the end. ok() is false where it cannot be set.
class Immutable {
 public:
  // Root passes over permission bits, so as root the attribute has to do the work, and for others
  // clearing the write bits is enough. A chattr that fails does not throw: set_ stays false and
  // ok() tells the caller whether the path really refuses a write.
  explicit Immutable(fs::path p) : path_(std::move(p)) {
    if (::geteuid() == 0) {
      // The result is 0 only if the shell found chattr and the file system took the attribute, so
      // a missing tool and an unsupporting file system both end as false.
      set_ = std::system(("chattr +i '" + path_.string() + "' 2>/dev/null").c_str()) == 0;
    } else {
      fs::permissions(path_,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
  }
  // Has to run before the workspace is deleted, since an immutable file or directory cannot be
  // removed even by root.
  ~Immutable() {
    if (set_) {
      std::system(("chattr -i '" + path_.string() + "' 2>/dev/null").c_str());
    } else {
      // The error_code overload keeps the destructor from throwing. Only the owner's write bit
      // comes back; the bits of group and others stay cleared.
      std::error_code ec;
      fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add, ec);
    }
  }
  // A copy would lift the protection when it died, while the first object still counted on it.
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  // Whether a file can be made there now (for a directory) or the file be
  // opened for writing.
  bool ok() const {
    // Returns true when the write is refused, false when it would go through. A directory is tried
    // out by making a file in it, because what counts is whether a new entry can appear there.
    if (fs::is_directory(path_)) {
      const fs::path probe = path_ / ".probe";
      // O_EXCL makes the probe fail on a name already there instead of opening it, so the
      // fs::remove below can only delete a file made here.
      const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) return true;
      ::close(fd);
      fs::remove(probe);
      return false;
    }
    // For root this ignores the permission bits but still fails on an immutable file, so it
    // answers correctly for both ways of protecting.
    return ::access(path_.c_str(), W_OK) != 0;
  }

 private:
  fs::path path_;
  // True only after a chattr that worked; it picks which of the two protections the destructor
  // undoes.
  bool set_ = false;
};

// ---------------------------------------------------------------------------

struct HostileCase {
  // Shown by SCOPED_TRACE on a failure and in the line printed for a skipped case, so it should
  // tell the cases apart.
  const char* what;
  bool screen;  // romwriter headless, else romwriter_tty
  // May be empty, for a case that needs only the files a new Workspace starts with.
  std::function<void(const Workspace&)> setup;
  std::vector<std::string> args;
  // Keys for the screen program, with special ones in braces such as {enter}; the romwriter_tty
  // cases leave it empty.
  std::string input;
  std::vector<std::string> env;
  // Called without a test for empty, so a case must supply it. The snapshot it gets was taken
  // after setup, so files made by setup do not count as changes.
  std::function<void(const Workspace&, const ProgramRun&, const test::Snapshot& before)> check;
  // Made read-only for the run (a file or a directory of the workspace).
  const char* read_only = nullptr;
};

// The name is joined to -V exactly as spelled, so "./rom.cfg" reaches the program with its prefix
// and lower case, and recognising the catalogue is left to the program.
std::vector<std::string> read_into(const std::string& name) {
  return {"-R27C256", "-MR", "-U1", "-V" + name, "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"};
}

// The job takes its data from IN.BIN, so each setup used with it must have written that file;
// otherwise the run could stop for want of input and not for the reason under test.
const std::vector<std::string> kWriteImage = {"-R27C256", "-MW", "-S1", "-TIN.BIN", "-LA",
                                              "-X0",      "-Y",  "-Z0", "-C",       "-Q"};

// Nothing of the workspace changed, and the refusal was said.
auto refused_as(const std::string& note) {
  // The note is captured by value because the returned check is stored in a case and runs long
  // after this call is over.
  return [note](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
    // A refused job still ends with 0, so the status alone does not show the refusal; the texts
    // below do. Compare the 5 expected from completed runs in the planted-link test.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(r.out, "Write file open error \n")) << r.out;
    EXPECT_TRUE(contains(r.err, note)) << r.err;
    EXPECT_FALSE(contains(r.out, "Summary")) << "details stay on standard error";
    EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
  };
}

std::vector<HostileCase> hostile_cases() {
  // 0x8000 is 32768 bytes, exactly what the program expects of a 27C256, so the cases using this
  // image get past the size check and reach the write file.
  const std::string part = test::image_bytes(0x8000, 3);
  const std::string big = test::image_bytes(0x10000, 4);  // a 27C512's image
  // The lambdas hold their own copies of the images, since the returned cases outlive this
  // function's locals.
  const auto with_part = [part](const Workspace& ws) { ws.write("SOCKET.BIN", part); };
  // IN.BIN is written as well, so a Write job has its input and the only thing wrong is the image:
  // 65536 bytes where the part has 32768.
  const auto with_big = [big](const Workspace& ws) {
    ws.write("BIG.BIN", big);
    ws.write("IN.BIN", test::image_bytes(0x100));
  };
  const auto broken = [](std::function<std::string(std::string)> edit) {
    return [edit](const Workspace& ws) { ws.write("ROM.CFG", edit(ws.read("ROM.CFG"))); };
  };
  const auto fatal = [](const std::string& line) {
    return [line](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
      EXPECT_EQ(r.status, 1);
      // The message must be the very start of the output. Output shorter than the line gives a
      // shorter substr and a plain mismatch, not an exception.
      EXPECT_EQ(r.out.substr(0, line.size()), line);
      EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
    };
  };
  // The values follow the order of HostileCase's fields. An entry that ends after its check leaves
  // read_only null, and nothing is protected for that run.
  return {
      // The program's own files as the write file.
      {"-VROM.CFG",
       false,
       with_part,
       read_into("ROM.CFG"),
       "",
       {"ROMW_SIM=image=SOCKET.BIN"},
       refused_as("ROM.CFG: the write file is the catalogue ROM.CFG; it was left as it is")},
      {"-VVC.CFG",
       false,
       with_part,
       read_into("VC.CFG"),
       "",
       {"ROMW_SIM=image=SOCKET.BIN"},
       refused_as("VC.CFG: the write file is the voltage table VC.CFG; it was left as it is")},
      {"-V./rom.cfg, another spelling of the catalogue",
       false,
       with_part,
       read_into("./rom.cfg"),
       "",
       {"ROMW_SIM=image=SOCKET.BIN"},
       refused_as("the write file is the catalogue ROM.CFG")},
      {"a link to the catalogue as the write file of a Copy",
       false,
       [](const Workspace& ws) {
         ws.write("IN.BIN", test::image_bytes(0x40));
         fs::create_directory(ws.path("sub"));
         // The target is relative to the link's own directory, so sub/LINK.CFG leads to the
         // workspace's ROM.CFG. Comparing names would miss it; the link has to be resolved.
         fs::create_symlink("../ROM.CFG", ws.path("sub/LINK.CFG"));
       },
       {"-MC", "-S1", "-TIN.BIN", "-U1", "-Vsub/LINK.CFG", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       "",
       {},
       refused_as("the write file is the catalogue ROM.CFG")},
      {"the part's image as the write file of a Read",
       false,
       with_part,
       read_into("SOCKET.BIN"),
       "",
       {"ROMW_SIM=image=SOCKET.BIN"},
       refused_as("SOCKET.BIN: the write file is the image file of the simulated part")},
      {"the part's image, not made yet, as the write file",
       false,
       {},
       read_into("PART.BIN"),
       "",
       {"ROMW_SIM=image=PART.BIN"},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         // No file exists yet that could be compared with the write file, so the refusal must come
         // from the two paths. The extra check below makes sure the refused run did not leave an
         // empty PART.BIN behind.
         refused_as("the write file is the image file of the simulated part")(ws, r, before);
         EXPECT_FALSE(ws.exists("PART.BIN"));
       }},
      {"romwriter: -VROM.CFG",
       true,
       with_part,
       {"-R27C256", "-MR", "-U0", "-VROM.CFG", "-LA", "-X0", "-Y", "-Z0", "-Q"},
       "{enter}{enter}",
       {"ROMW_SIM=image=SOCKET.BIN", "ROMW_DUMP=every"},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         EXPECT_TRUE(contains(r.out, "Write file open error")) << r.out;
         // The job values (lines 4-8) and the current device (line 11) are
         // saved; every record stays.
         const std::string old_cfg = before.at("ROM.CFG");
         // Unlike the romwriter_tty cases, this run may rewrite ROM.CFG, because the screen
         // program saves its job values there when it ends.
         const std::string now = ws.read("ROM.CFG");
         // An assertion and not an expectation: on a shorter file the substr below could start
         // past the end and throw.
         ASSERT_EQ(now.size(), old_cfg.size());
         EXPECT_TRUE(now.substr(12 * 66) == old_cfg.substr(12 * 66));
         // ROM.CFG is left out of this comparison since its header may differ; its records were
         // compared above.
         EXPECT_EQ(changed_files(before, snapshot(ws), {"ROM.CFG"}), std::set<std::string>{});
       }},

      // A part image that holds another part.
      {"a 27C512's image used for a 27C256: Write refused before power-up",
       false,
       with_big,
       kWriteImage,
       "",
       {"ROMW_SIM=image=BIG.BIN"},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         EXPECT_TRUE(contains(r.err,
                              "ROMW_SIM: the image file BIG.BIN holds 65536 bytes, the part in "
                              "the socket 32768 (27256): the board was not powered"))
             << r.err;
         // A refused Write must not also claim a good verify for a part that was never powered.
         EXPECT_FALSE(contains(r.out, "All address verify")) << r.out;
         EXPECT_FALSE(contains(r.out, "BIG.BIN")) << "the file's name stays on standard error";
         EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
       }},
      {"the catalogue named as the part image: never taken as a part, never written",
       false,
       with_big,
       kWriteImage,
       "",
       {"ROMW_SIM=image=ROM.CFG"},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         // The text stops before the byte count, so the case does not depend on the size of the
         // catalogue.
         EXPECT_TRUE(contains(r.err, "ROMW_SIM: the image file ROM.CFG holds ")) << r.err;
         EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
       }},
      {"the same image under a Read: no write file made",
       false,
       with_big,
       read_into("OUT.BIN"),
       "",
       {"ROMW_SIM=image=BIG.BIN"},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         // The size check has to come before the write file is opened, or a refused Read would
         // leave an OUT.BIN.
         EXPECT_TRUE(contains(r.err, "BIG.BIN holds 65536 bytes")) << r.err;
         EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
       }},
      {"an image one byte short under an erase check",
       false,
       [part](const Workspace& ws) { ws.write("SOCKET.BIN", part.substr(1)); },
       {"-R27C256", "-ME", "-X0", "-Y", "-C", "-Q"},
       "",
       {"ROMW_SIM=image=SOCKET.BIN"},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         // One byte is dropped from the 32768, so the size must match exactly; a check for images
         // that are too big would let this one through.
         EXPECT_TRUE(contains(r.err, "SOCKET.BIN holds 32767 bytes, the part in the socket 32768"))
             << r.err;
         EXPECT_FALSE(contains(r.out, "Erase check ok")) << r.out;
         EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
       }},

      // A part image that cannot be saved.
      {"a Write whose image is in a directory that is missing",
       false,
       [](const Workspace& ws) { ws.write("IN.BIN", test::image_bytes(0x100)); },
       kWriteImage,
       "",
       {"ROMW_SIM=image=gone/P.BIN"},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         // Losing the part's new contents does not change the exit status either, so the message
         // on standard error is the only sign of it.
         EXPECT_EQ(r.status, 0);
         EXPECT_TRUE(contains(r.err,
                              "ROMW_SIM: cannot write the image file gone/P.BIN: No such file or "
                              "directory; the part's new contents were not kept"))
             << r.err;
         EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
       }},
      {"a Write whose image is in a read-only directory",
       false,
       [part](const Workspace& ws) {
         ws.write("IN.BIN", test::image_bytes(0x100));
         // Made here, before the test protects it: once "ro" is read-only, P.BIN could no longer
         // be put into it.
         fs::create_directory(ws.path("ro"));
         // All 0x8000 bytes are present, so the image is accepted at the start and the run fails
         // only when it saves.
         ws.write("ro/P.BIN", std::string(0x8000, '\xFF'));
       },
       kWriteImage,
       "",
       {"ROMW_SIM=image=ro/P.BIN"},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         // The system's reason is left out of the expected text, because it depends on how the
         // directory was made read-only.
         EXPECT_TRUE(contains(r.err, "ROMW_SIM: cannot write the image file ro/P.BIN: ")) << r.err;
         EXPECT_TRUE(contains(r.err, "the part's new contents were not kept")) << r.err;
         EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
       },
       "ro"},

      // romwriter's job values at the end.
      {"romwriter with a read-only ROM.CFG at Quit",
       true,
       {},
       {"-X100", "-MRD", "-Q"},
       "{esc}",
       {},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         // Ends at the open bracket, since the system error that follows can differ between an
         // immutable file and one without write bits.
         EXPECT_TRUE(contains(r.err,
                              "romwriter: the job values were not saved in ROM.CFG: it opens only "
                              "for reading ("))
             << r.err;
         EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
       },
       "ROM.CFG"},
      {"romwriter with a writable ROM.CFG at Quit says nothing",
       true,
       {},
       {"-X100", "-MRD", "-Q"},
       "{esc}",
       {},
       [](const Workspace& ws, const ProgramRun& r, const test::Snapshot& before) {
         EXPECT_EQ(r.status, 0);
         // The counterpart of the case before: with a writable catalogue the warning must not
         // appear.
         EXPECT_EQ(r.err, "");
         EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{"ROM.CFG"});
         EXPECT_EQ(ws.read("ROM.CFG").substr(6 * 66 + 6, 8), "00000100");
       }},

      // A catalogue broken as a whole.
      {"an empty ROM.CFG",
       false,
       broken([](std::string) { return std::string(); }),
       {"-C", "-Q"},
       "",
       {},
       fatal("ROM.CFG line 1: missing (the file ends before it) \n")},
      {"ROM.CFG cut inside its records",
       false,
       broken([](std::string s) { return s.substr(0, 1000); }),
       {"-C", "-Q"},
       "",
       {},
       fatal("ROM.CFG line 11: counts 56 records, the file holds 3 \n")},
      {"ROM.CFG with LF line ends",
       false,
       broken([](std::string s) {
         std::string out;
         for (char c : s)
           if (c != '\r') out += c;
         return out;
       }),
       {"-C", "-Q"},
       "",
       {},
       fatal("ROM.CFG line 1: not 64 characters and CR LF \n")},
      {"romwriter with ROM.CFG cut inside its header",
       true,
       broken([](std::string s) { return s.substr(0, 300); }),
       {"-Q"},
       "{enter}",
       {},
       fatal("ROM.CFG line 5: shorter than 64 characters and CR LF \n")},
  };
}

TEST(HostileFilesE2e, OwnFilesImagesAndCataloguesInBothPrograms) {
  for (const HostileCase& c : hostile_cases()) {
    SCOPED_TRACE(c.what);
    // Passes over the case and not the whole test, so the romwriter_tty cases still run where the
    // screen program was not built.
    if (c.screen && !have_romwriter()) continue;
    Workspace ws;
    if (c.setup) c.setup(ws);
    // Declared after ws and so destroyed before it, which lifts the protection before the
    // workspace goes.
    std::unique_ptr<Immutable> ro;
    if (c.read_only != nullptr) {
      ro = std::make_unique<Immutable>(ws.path(c.read_only));
      if (!ro->ok()) {
        std::cout << "[  SKIPPED ] " << c.what << ": cannot make " << c.read_only
                  << " read-only here\n";
        // GTEST_SKIP would return from the test and drop the remaining cases too.
        continue;
      }
    }
    // Taken after setup and protection, so "unchanged" means as the program found it, including a
    // catalogue broken on purpose.
    const auto before = snapshot(ws);
    const ProgramRun r = run_in(c.screen ? kScreen : kTty, ws.dir, c.args, c.input, c.env);
    c.check(ws, r, before);
  }
}

// ---------------------------------------------------------------------------
// Links planted in a shared directory (sticky, writable by all, as /tmp)
// at every name the program writes or could write beside its files. The
// program runs as an unprivileged user; the file the links point at is one
// that user may write, so only the program's own care keeps it whole.

struct Planted {
  const char* what;
  bool screen;
  std::vector<std::string> args;
  std::string input;
  std::vector<std::string> env;
  std::vector<std::string> made;  // files the run makes or changes, with their check
  // Gets no snapshot, since these runs are meant to change files; the test itself compares the
  // file behind the links.
  std::function<void(const fs::path& dir, const ProgramRun&)> check;
};

// A run that writes a file of another name needs the names derived from it added here, or no link
// stands in its way and its case shows nothing.
const char* const kLinkNames[] = {"SOCKET.BIN.tmp", "OUT.BIN.tmp",    "OUT.BIN.partial",
                                  "ROM.CFG.tmp",    "romdef.lst.tmp", "OUT.BIN.new"};

TEST(HostileFilesE2e, LinksPlantedInASharedDirectoryAreNeverFollowed) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root: the program must run as another, unprivileged user";
  }
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;

  const std::string image = test::image_bytes(0x20000, 6);  // a 27C010
  // The runs share one directory and build on each other, so their order matters: the Write makes
  // SOCKET.BIN, the Read copies it to OUT.BIN, and the failing Read then has an older OUT.BIN to
  // leave as it was.
  const std::vector<Planted> runs = {
      {"romwriter_tty: a Write saves the part's image",
       false,
       {"-R27C010", "-MW", "-S1", "-TIN.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       "",
       {"ROMW_SIM=image=SOCKET.BIN erase=1"},
       {},
       [image](const fs::path& dir, const ProgramRun& r) {
         EXPECT_EQ(r.status, 5) << r.out << r.err;
         // Equal to IN.BIN, which holds the same image, so the save worked in spite of the link at
         // SOCKET.BIN.tmp.
         EXPECT_TRUE(slurp(dir / "SOCKET.BIN") == image);
       }},
      {"romwriter_tty: a Read makes OUT.BIN",
       false,
       {"-R27C010", "-MR", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       "",
       {"ROMW_SIM=image=SOCKET.BIN"},
       {},
       [image](const fs::path& dir, const ProgramRun& r) {
         EXPECT_EQ(r.status, 5) << r.out << r.err;
         EXPECT_TRUE(slurp(dir / "OUT.BIN") == image);
       }},
      {"romwriter_tty: a Read that fails half way cannot put OUT.BIN.partial in root's link's "
       "place, and says so",
       false,
       // A blank 27C040: two blocks of the write file, the second one fails.
       {"-R27C040", "-MR", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       "",
       {"ROMW_SIM=image=BLANK040.BIN", "ROMW_WRITE_FAULT=fail:2"},
       {},
       [](const fs::path& dir, const ProgramRun& r) {
         EXPECT_EQ(r.status, 0);
         // In a sticky directory a user cannot replace an entry owned by someone else, so the
         // rename onto root's link fails with "Operation not permitted" and the link must still be
         // there.
         EXPECT_TRUE(fs::is_symlink(dir / "OUT.BIN.partial"));
         EXPECT_TRUE(contains(r.err,
                              "OUT.BIN was left as it was; what the stopped run wrote could not "
                              "be kept as OUT.BIN.partial: Operation not permitted"))
             << r.err;
       }},
      {"romwriter: the job values into ROM.CFG and the listing romdef.lst",
       true,
       {"-X100", "-MRD", "-Q"},
       "L{esc}",
       {},
       {},
       [](const fs::path& dir, const ProgramRun& r) {
         EXPECT_EQ(r.status, 0) << r.err;
         EXPECT_EQ(slurp(dir / "ROM.CFG").substr(6 * 66 + 6, 8), "00000100");
         EXPECT_TRUE(contains(slurp(dir / "romdef.lst"), "27C010"));
       }},
  };

  test::TempDir victim_dir({.enter = false});
  // Others must be able to enter this directory. If they could not, a followed link would fail on
  // permissions and the test would pass for the wrong reason.
  fs::permissions(victim_dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
  const fs::path victim = victim_dir.path() / "precious";
  const std::string precious = "a file the unprivileged user may write, and nothing else\n";

  Workspace ws;  // the shared directory
  // Mode 1777, as /tmp has: anyone may add files, but only an entry's owner, the directory's owner
  // or root may remove or replace it.
  fs::permissions(ws.dir, fs::perms::all | fs::perms::sticky_bit);
  ws.write("IN.BIN", image);
  for (const auto& e : fs::directory_iterator(ws.dir)) {
    // The program runs as this user and must be able to replace its own files, which the sticky
    // bit forbids for files of another owner. The links are planted later and stay root's.
    ASSERT_EQ(::chown(e.path().c_str(), uid, gid), 0);
  }
  for (const Planted& run : runs) {
    SCOPED_TRACE(run.what);
    if (run.screen && !have_romwriter()) continue;
    { std::ofstream(victim, std::ios::binary | std::ios::trunc) << precious; }
    ::chmod(victim.c_str(), 0666);
    for (const char* name : kLinkNames) {
      // Removes the link itself, not the file behind it, and also clears whatever an earlier run
      // left at the name; create_symlink fails if the name is taken.
      fs::remove(ws.path(name));
      fs::create_symlink(victim, ws.path(name));  // root's links in root's shared directory
    }
    const ProgramRun r =
        run_in(run.screen ? kScreen : kTty, ws.dir, run.args, run.input, run.env, uid, gid);
    // 125 means the switch of user failed. The other runs would fail in the same way, so the whole
    // test stops here.
    ASSERT_NE(r.status, 125) << "could not become " << uid;
    run.check(ws.dir, r);
    EXPECT_EQ(slurp(victim), precious) << "a planted link was followed";
    for (const char* name : kLinkNames) {
      // A link may be gone after the run, but one that is still there must not have been pointed
      // elsewhere.
      if (fs::is_symlink(ws.path(name))) {
        EXPECT_EQ(fs::read_symlink(ws.path(name)), victim);
      }
    }
  }
}

// The other way round: root runs the program in the shared directory, and
// an unprivileged user has put links at the names of root's write file and
// part image, pointing at root's own files. A link in a shared directory is
// followed only from its own owner or the directory's owner.
TEST(HostileFilesE2e, RootDoesNotFollowAnotherUsersLinkInASharedDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and a second user to own the links";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";

  test::TempDir root_dir({.enter = false});
  // With the size a 27C256 needs, a complaint about the size cannot stand in for the refusal of
  // the link.
  const std::string kept = test::image_bytes(0x8000, 9);  // root's file, the size of a 27C256
  Workspace ws;
  fs::permissions(ws.dir, fs::perms::all | fs::perms::sticky_bit);
  // 256 bytes that differ from the kept file, so anything written through a link would show in the
  // comparison.
  ws.write("IN.BIN", test::image_bytes(0x100, 2));
  struct LinkCase {
    const char* what;
    const char* link;
    std::vector<std::string> args;
    std::vector<std::string> env;
    // Text that must appear on standard error, naming the link's own name and not its target.
    const char* says;
  };
  const std::vector<LinkCase> cases = {
      {"the write file of a Copy",
       "OUT.BIN",
       {"-MC", "-S1", "-TIN.BIN", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       "OUT.BIN: Permission denied"},
      {"the part image of a Write",
       "SOCKET.BIN",
       kWriteImage,
       {"ROMW_SIM=image=SOCKET.BIN erase=1"},
       "ROMW_SIM: cannot write the image file SOCKET.BIN: Permission denied"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases use the same target, so it is written anew each time; the braces around the
    // stream close it before the program starts.
    const fs::path target = root_dir.path() / "roots.bin";
    { std::ofstream(target, std::ios::binary | std::ios::trunc) << kept; }
    fs::remove(ws.path(c.link));
    fs::create_symlink(target, ws.path(c.link));
    // lchown changes the link itself. chown would follow it, hand root's file to the other user
    // and leave the link owned by root, which is the case that may be followed.
    ASSERT_EQ(::lchown(ws.path(c.link).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    // Runs as root, whom the file's own permission bits would not stop, so "Permission denied" has
    // to come from the rule about links.
    const ProgramRun r = run_in(kTty, ws.dir, c.args, "", c.env);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.err, c.says)) << r.err;
    EXPECT_TRUE(slurp(target) == kept) << "root's file was written through the link";
    // The refusal must also leave the link in place, not swap it for a regular file.
    EXPECT_TRUE(fs::is_symlink(ws.path(c.link)));
  }
}

}  // namespace
}  // namespace rw
