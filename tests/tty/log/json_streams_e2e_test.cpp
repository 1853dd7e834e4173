// The JSON the program writes on its standard streams is as strict as the
// job log files (which every test's workspace checks as it goes): the
// records of --log=- on standard error and the catalogue of --list-devices
// --json, device names of the Shift-JIS catalogue among them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/strict_json.h"
#include "tty/tty_run.h"

namespace rw {
namespace {

TEST(JsonStreams, TheRecordsOnStandardErrorAndTheCatalogueAreStrictJson) {
  test::Workspace ws;
  const test::TtyResult list = test::run_tty(ws, {"--list-devices", "--json"}, "");
  ASSERT_EQ(list.status, 0) << list.err;
  ASSERT_NE(list.out.find("\"name\":"), std::string::npos);
  EXPECT_EQ(test::StrictJson::object_problem("{\"devices\":" + list.out + "}"), "");

  ws.write("caf\xc3\xa9 \xff.hex", ws.read("pattern27256.hex"));
  for (const char* file : {"pattern27256.hex", "caf\xc3\xa9 \xff.hex", "missing.hex"}) {
    SCOPED_TRACE(file);
    const test::TtyResult r =
        test::run_tty(ws, {"--batch", "--log=-", "--device=27C256", std::string("--write=") + file},
                      "", {"ROMW_SIM=erase=1"});
    std::istringstream err(r.err);
    int records = 0;
    for (std::string line; std::getline(err, line);) {
      if (!line.starts_with("{")) continue;
      ++records;
      EXPECT_EQ(test::StrictJson::object_problem(line), "") << line;
    }
    EXPECT_EQ(records, 1) << r.err;
  }
}

}  // namespace
}  // namespace rw
