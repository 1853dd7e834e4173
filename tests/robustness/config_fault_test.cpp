// Broken configuration files under romwriter_tty: a ROM.CFG that is
// read-only, truncated (in its records or in its header), without its
// header, missing or a directory; a VC.CFG that is truncated or missing.
// Each: the text the operator sees, the exit status, no file changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fault_fixture.h"

namespace rw {
namespace {

using test::changed_files;
using test::snapshot;
using test::Workspace;

struct ConfigCase {
  const char* what;
  std::function<void(const Workspace&)> setup;
  const char* out;
  int status;
};

TEST(ConfigFault, BrokenCatalogueOrVoltageTableIsReportedAndNothingIsTouched) {
  const std::vector<std::string> read_one = {"-R27C256", "-MRR", "-A0", "-Q"};
  const auto cut_rom = [](std::size_t keep, std::size_t from = 0) {
    return [keep, from](const Workspace& ws) {
      ws.write("ROM.CFG", ws.read("ROM.CFG").substr(from, keep));
    };
  };
  const auto cut_vc = [](std::size_t keep) {
    return [keep](const Workspace& ws) { ws.write("VC.CFG", ws.read("VC.CFG").substr(0, keep)); };
  };
  const std::vector<ConfigCase> cases = {
      // A catalogue broken as a whole is a fatal configuration error.
      {"ROM.CFG cut inside its records", cut_rom(1000),
       "ROM.CFG line 11: counts 56 records, the file holds 3 \n", 1},
      {"ROM.CFG cut inside its header", cut_rom(300),
       "ROM.CFG line 5: shorter than 64 characters and CR LF \n", 1},
      {"ROM.CFG without its header", cut_rom(std::string::npos, 12 * 66),
       "ROM.CFG line 11: the record count (columns 7-9) is not three digits \n", 1},
      {"ROM.CFG empty", cut_rom(0), "ROM.CFG line 1: missing (the file ends before it) \n", 1},
      {"ROM.CFG missing", [](const Workspace& ws) { std::filesystem::remove(ws.path("ROM.CFG")); },
       "コンフィグファイルがオープン出来ません。\n環境変数の指定は間違っていませんか。\n", 1},
      {"ROM.CFG is a directory",
       [](const Workspace& ws) {
         std::filesystem::remove(ws.path("ROM.CFG"));
         std::filesystem::create_directory(ws.path("ROM.CFG"));
       },
       "コンフィグファイルがオープン出来ません。\n環境変数の指定は間違っていませんか。\n", 1},
      {"VC.CFG cut inside its entries", cut_vc(500),
       "VC.CFG line 17: missing: the count says 17 entry lines \nVC.CFG Read error \n", 1},
      {"VC.CFG empty", cut_vc(0),
       "VC.CFG line 1: not three digits and CR LF \nVC.CFG Read error \n", 1},
      {"VC.CFG missing", [](const Workspace& ws) { std::filesystem::remove(ws.path("VC.CFG")); },
       "VCコンフィグファイルがオープン出来ません。\n環境変数の指定は間違っていませんか。\n", 1},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    c.setup(ws);
    const auto before = snapshot(ws);
    const auto r = test::run_tty(ws, read_one, "");
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
    EXPECT_FALSE(ws.exists("SOCKET.BIN")) << "the board was not used";
  }
}

// Makes a file read-only even for a process whose rights ignore file
// modes (root): the immutable attribute, taken off again at the end.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::filesystem::path p) : path_(std::move(p)) {
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
    if (::access(path_.c_str(), W_OK) == 0) {
      immutable_ = std::system(("chattr +i '" + path_.string() + "' 2>/dev/null").c_str()) == 0;
    }
  }
  ~ReadOnlyFile() {
    if (immutable_) std::system(("chattr -i '" + path_.string() + "' 2>/dev/null").c_str());
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  bool read_only() const { return ::access(path_.c_str(), W_OK) != 0; }

 private:
  std::filesystem::path path_;
  bool immutable_ = false;
};

// romwriter_tty never writes the catalogue: a read-only one serves every
// command, the device list included.
TEST(ConfigFault, ReadOnlyCatalogueServesEveryCommand) {
  Workspace ws;
  const std::string image = test::image_bytes(0x8000);
  ws.write("IMAGE.BIN", image);
  const std::string cfg = ws.read("ROM.CFG");
  ReadOnlyFile ro(ws.path("ROM.CFG"));
  if (!ro.read_only()) GTEST_SKIP() << "cannot make a file read-only here";

  const auto write = test::run_tty(ws, {"-C"},
                                   "1\n27C256\n1\nIMAGE.BIN\nA\n0\n\n0\n"
                                   "R\n\n"
                                   "5\n1\nIMAGE.BIN\n1\n27C256\nA\n0\n\n0\nQ\n");
  EXPECT_NE(write.out.find("All address verify \n"), std::string::npos) << write.out;
  EXPECT_NE(write.out.find("Verify ok \n"), std::string::npos) << write.out;
  EXPECT_NE(write.out.find("Defined rom \n2716 "), std::string::npos) << write.out;
  EXPECT_EQ(write.out.find("error"), std::string::npos) << write.out;
  EXPECT_EQ(write.status, 5);
  EXPECT_TRUE(ws.read("SOCKET.BIN") == image);
  EXPECT_EQ(ws.read("ROM.CFG"), cfg);
}

}  // namespace
}  // namespace rw
