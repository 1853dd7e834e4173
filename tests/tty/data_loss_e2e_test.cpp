// Data that a run loses, and files it cannot read whole, never pass in
// silence: each case runs the built romwriter_tty as an operator would and
// compares the file the run leaves byte for byte, its status, its standard
// output (the system's own texts, unchanged) and the detail on standard
// error that says what was lost and where.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/record_text.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::has;
using test::hex2;
using test::pattern;
using test::TtyResult;
using test::Workspace;

// The data records of image (16 bytes each from address 0), one per line,
// without line ends; the end record is not among them.
std::vector<std::string> ihex_lines(const std::string& image) {
  std::vector<std::string> out;
  for (std::size_t a = 0; a < image.size(); a += 16) {
    // The last record is shorter when the image is no multiple of 16; its count byte and the loop
    // below both take n, so they agree.
    const std::size_t n = std::min<std::size_t>(16, image.size() - a);
    // Both address bytes enter the checksum one by one, as they stand in the record. For the full
    // record at 60h it starts as 10h + 00h + 60h = 70h before the data. Four address digits
    // without an extended address record limit image to 64 KiB.
    unsigned sum = static_cast<unsigned>(n + ((a >> 8) & 0xFF) + (a & 0xFF));
    std::string line = ":" + hex2(static_cast<unsigned>(n)) + hex2(static_cast<unsigned>(a >> 8)) +
                       hex2(static_cast<unsigned>(a)) + "00";
    for (std::size_t i = 0; i < n; ++i) {
      sum += static_cast<unsigned char>(image[a + i]);
      line += hex2(static_cast<unsigned char>(image[a + i]));
    }
    // The two's complement makes all bytes of a record add up to 0 modulo 256, as in :00000001FF,
    // where 01h + FFh = 100h. A sum ending in 00 passes 100h here, so hex2 has to write just the
    // low byte.
    out.push_back(line + hex2(0x100 - (sum & 0xFF)));
  }
  return out;
}

// S1 records of image, as ihex_lines.
std::vector<std::string> srec_lines(const std::string& image) {
  std::vector<std::string> out;
  for (std::size_t a = 0; a < image.size(); a += 16) {
    const std::size_t n = std::min<std::size_t>(16, image.size() - a);
    // The count of an S1 record covers two address bytes, the data and the checksum, hence n + 3:
    // a full record has 13h, and the one at 40h starts its sum at 13h + 00h + 40h = 53h.
    unsigned sum = static_cast<unsigned>(n + 3 + ((a >> 8) & 0xFF) + (a & 0xFF));
    std::string line = "S1" + hex2(static_cast<unsigned>(n + 3)) +
                       hex2(static_cast<unsigned>(a >> 8)) + hex2(static_cast<unsigned>(a));
    for (std::size_t i = 0; i < n; ++i) {
      sum += static_cast<unsigned char>(image[a + i]);
      line += hex2(static_cast<unsigned char>(image[a + i]));
    }
    // S-records take the one's complement of the sum: S9030000FC adds up to 03h, and its inverse
    // is FCh. The inverted value has its high bits set, so this too needs hex2 to keep the low
    // byte alone.
    out.push_back(line + hex2(~sum));
  }
  return out;
}

// Every line gets the end, the last one too, so that a caller can append an end record directly,
// or leave it off to make a file without one.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

const std::string kImage = pattern(0xC0, 3);  // 12 records of 16 bytes
// Erased content for a 32 KiB 27C256: it fills the socket before a Write and stands in the
// expected bytes for cells that must stay unprogrammed.
const std::string kBlankPart(0x8000, '\xFF');

// Runs romwriter_tty with standard error on a terminal (a pseudo-terminal
// whose output is collected), so that the progress line is drawn.
TtyResult run_tty_on_terminal(const Workspace& ws, const std::vector<std::string>& args,
                              const std::vector<std::string>& env) {
  const std::string binary = std::string(ROMW_BINARY_DIR) + "/tty/romwriter_tty";
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process,
  // which would tie the test to its signals.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return {};
  // ptsname returns a pointer to a buffer that a later call may overwrite, so the name is copied,
  // and before the fork.
  const std::string slave_name = ptsname(master);
  const auto out_path = ws.dir / ".stdout";
  const pid_t pid = fork();
  if (pid == 0) {
    // The rows name their files without a path, so the child has to stand in the workspace before
    // it starts the program.
    if (chdir(ws.dir.c_str()) != 0) _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    // The child leaves with _exit on failure: a plain exit would flush the stdio buffers copied
    // from the test process and run its exit handlers a second time.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    // Standard output goes to a file and not to the terminal, so that it stays apart from standard
    // error and free of the terminal's line end conversion.
    dup2(out, 1);
    dup2(err, 2);
    // The parent alone reads the master; a copy left open here would pass through execv into the
    // program.
    close(master);
    // putenv stores the pointer and not a copy of the text. The strings belong to env, which
    // outlives the execv below.
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails, since on success it does not return; 127 matches no status
    // that a row expects.
    _exit(127);
  }
  // The loop relies on a status below 0 meaning that the program has not been reaped yet.
  TtyResult r;
  // Read the terminal until the program has ended and nothing is left.
  for (int idle = 0; idle < 6000;) {
    // Each poll waits at most 10 ms, so 6000 rounds without data bound the wait to about a minute.
    // Rounds that bring data are not counted, so steady output does not use up the limit.
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) {
      char buf[4096];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) {
        r.err.append(buf, static_cast<std::size_t>(n));
        continue;
      }
    }
    int wstatus = 0;
    // WNOHANG keeps the loop reading while the program runs; a blocking wait could hang once the
    // program had filled the terminal's buffer. The test of the status comes first so that a
    // reaped process is not waited for again.
    if (r.status < 0 && waitpid(pid, &wstatus, WNOHANG) == pid) {
      r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
      // Output may still sit in the terminal after the program has ended. With the increment
      // below, nine more rounds without data remain to collect it.
      idle = 5990;  // a last look at what is left
    }
    ++idle;
  }
  if (r.status < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(master);
  r.out = ws.read(".stdout");
  return r;
}

// The percents of the progress lines drawn before `until` shows on the
// terminal, each with its address: "address 1400   31%".
std::vector<std::pair<unsigned long, int>> progress_lines(const std::string& err,
                                                          const std::string& until) {
  std::vector<std::pair<unsigned long, int>> out;
  const std::size_t end = err.find(until);
  // Each redraw starts with a carriage return, which tells it from other text with an address.
  // When until is missing, end is npos and the whole text is searched; a failed find also gives
  // npos, so the loop ends in both cases.
  for (std::size_t p = err.find("\raddress "); p < end; p = err.find("\raddress ", p + 1)) {
    unsigned long address = 0;
    int percent = 0;
    // Both numbers must be read: a line with an address but no percent is passed over.
    if (std::sscanf(err.c_str() + p, "\raddress %lx %d%%", &address, &percent) == 2)
      out.emplace_back(address, percent);
  }
  return out;
}

// One run and what it must leave behind. A row with a null file has no bytes to compare and needs
// /dev/full; the test skips it where that device does not exist.
struct Row {
  const char* what;
  std::function<void(const Workspace&)> setup;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> out;      // on standard output, in this order
  std::vector<std::string> err;      // on standard error
  std::vector<std::string> err_not;  // never on standard error
  const char* file;                  // the file the run leaves, byte for byte
  std::string bytes;
  std::vector<std::string> env = {};
  bool terminal = false;  // standard error on a terminal
  std::function<void(const TtyResult&)> check = nullptr;
};

// The from and to digits select the format: the rows use 1 for binary, 2 for S-records and 4 for
// Intel hex. The defaults copy everything from address 0 without an offset. To change top alone,
// total and offset must be spelled out first, as in "-Y", "-Z0", "-X4"; all are plain strings, so
// the compiler will not notice a swap.
std::vector<std::string> copy_args(const char* from, const char* in, const char* to,
                                   const char* out, const char* total = "-Y",
                                   const char* offset = "-Z0", const char* top = "-X0") {
  return {"-MC",
          std::string("-S") + from,
          std::string("-T") + in,
          std::string("-U") + to,
          std::string("-V") + out,
          "-LA",
          top,
          total,
          offset,
          "-C",
          "-Q"};
}

// The setup functions capture by value because they run after this function has returned and its
// local strings are gone.
std::vector<Row> rows() {
  const std::string in16 = pattern(16, 7);
  // Options are in hex, and the offset counts from the start of the window. With -X4 and -Z-10,
  // source address 4 falls on -10h and source address 20 on 0: of the 28 bytes in the window 16
  // are left out and 12 remain, which is in32.substr(20).
  const std::string in32 = pattern(32, 8);
  const std::vector<std::string> hex = ihex_lines(kImage);
  const std::vector<std::string> srec = srec_lines(kImage);
  std::vector<std::string> cut = hex;
  // Twenty characters hold the nine up to the record type and eleven data digits, so the cut falls
  // inside the sixth data byte. Index 9 is the record at 90h, hence the expected partial file of
  // 90h bytes.
  cut[9] = cut[9].substr(0, 20);  // line 10 of 13 ends early
  std::vector<std::string> cut_head = hex;
  cut_head[9] = cut_head[9].substr(0, 7);  // ends after the address
  std::vector<std::string> scut = srec;
  // Eight characters of type, count and address leave seven data digits. Index 4 is the record at
  // 40h, so 40h bytes are expected before the error.
  scut[4] = scut[4].substr(0, 15);
  std::vector<std::string> garbage = hex;
  garbage.insert(garbage.begin() + 4, "garbage line");  // line 5
  // The index counts the line inserted above, so the insertion has to come first: hex[6], the
  // record at 60h, now stands at index 7.
  garbage[7] = garbage[7].substr(1);                    // line 8: the record at 60h lost its ":"
  std::vector<std::string> sgarbage = srec;
  sgarbage.insert(sgarbage.begin() + 2, "garbage line");
  std::vector<std::string> blank_lines = hex;
  blank_lines.insert(blank_lines.begin() + 3, "");
  // This index also counts the blank line just inserted; the line of blanks lands between the
  // records at 40h and 50h.
  blank_lines.insert(blank_lines.begin() + 6, "   \t ");
  // The records after the lost one are still copied, and its 16 bytes show as an FFh gap.
  const std::string lost_60 =
      kImage.substr(0, 0x60) + std::string(16, '\xFF') + kImage.substr(0x70);
  const std::string write16k = pattern(0x4000, 9);

  return {
      {"Copy with a negative offset: the bytes below sink address 0 are left out as asked",
       [=](const Workspace& ws) { ws.write("IN.BIN", in16); },
       copy_args("1", "IN.BIN", "1", "OUT.BIN", "-Y", "-Z-10"),
       5,
       {"Copy command \n"},
       {"Left out as the write offset -10 asks: 16 bytes below the first address 0 of the sink, "
        "the first from source address 0\n",
        "Summary: 0 bytes,"},
       {"Data dropped"},
       "OUT.BIN",
       ""},
      {"Copy with a negative offset that keeps part: the count and the first source address",
       [=](const Workspace& ws) { ws.write("IN.BIN", in32); },
       copy_args("1", "IN.BIN", "1", "OUT.BIN", "-Y", "-Z-10", "-X4"),
       5,
       {"Copy command \n"},
       {"Left out as the write offset -10 asks: 16 bytes below the first address 0 of the sink, "
        "the first from source address 4\n",
        "Summary: 12 bytes to sink addresses 0-b,"},
       {"Data dropped"},
       "OUT.BIN",
       in32.substr(20)},
      {"Write with a negative offset: refused, nothing programmed",
       [=](const Workspace& ws) {
         ws.write("IN.BIN", in16);
         // The row expects these same bytes after the run, so any cell changed by the refused
         // Write fails it.
         ws.write("SOCKET.BIN", kBlankPart);
       },
       {"-R27C256", "-MW", "-S1", "-TIN.BIN", "-LA", "-X0", "-Y", "-Z-10", "-C", "-Q"},
       0,
       {"Write command \n"},
       {"Data dropped: 16 bytes below the first address 0 of the sink (write offset -10)",
        "Nothing was programmed"},
       {},
       "SOCKET.BIN",
       kBlankPart},
      {"Read with an offset of -100000h into an S-record file",
       [=](const Workspace& ws) { ws.write("SOCKET.BIN", pattern(0x8000, 4)); },
       {"-R27C256", "-MR", "-U2", "-VOUT.S", "-LA", "-X0", "-Y", "-ZFFF00000", "-C", "-Q"},
       5,
       {"Read command \n"},
       {"Left out as the write offset -100000 asks: 32768 bytes below the first address 0 of the "
        "sink, the first from source address 0\n"},
       {"Data dropped"},
       "OUT.S",
       "S70500000000FA"},
      {"S-record file without an end record",
       [=](const Workspace& ws) { ws.write("NOEND.S", joined(srec)); },
       copy_args("2", "NOEND.S", "1", "OUT.BIN"),
       0,
       {"Copy command \n", "File read error \n"},
       {"NOEND.S: line 12\n",
        "NOEND.S: the end record is missing after line 12: the file ends without an S7, S8 or "
        "S9 record; add ",
        "S9030000FC (S1) as its last line\n"},
       {},
       "OUT.BIN.partial",
       kImage},
      {"Intel hex file without an end record, blank lines after the last record",
       [=](const Workspace& ws) { ws.write("NOEND.HEX", joined(hex) + "\r\n  \r\n"); },
       copy_args("4", "NOEND.HEX", "1", "OUT.BIN"),
       0,
       {"Copy command \n", "File read error \n"},
       {"NOEND.HEX: the end record is missing after line 12: the file ends without its end "
        "record; add :00000001FF as its last line\n"},
       {"not a record"},
       "OUT.BIN.partial",
       kImage},
      {"Read into /dev/full: the summary counts what the file holds",
       [=](const Workspace& ws) { ws.write("SOCKET.BIN", pattern(0x8000, 4)); },
       {"-R27C256", "-MR", "-U1", "-V/dev/full", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       0,
       {"Read command \n", "File write error \n"},
       {"/dev/full: No space left on device\n", "Summary: 0 bytes, window 0-7fff,"},
       {"Summary: 32768"},
       nullptr,
       ""},
      {"A window of 0 bytes is an empty window",
       [=](const Workspace& ws) { ws.write("IN.BIN", in16); },
       copy_args("1", "IN.BIN", "1", "OUT.BIN", "-Y-10"),
       0,
       {"Copy command \n"},
       {"No data in the window\n", "Summary: 0 bytes, empty window, sum-16 0000"},
       {"ffffffff"},
       "OUT.BIN",
       ""},
      {"The whole of a binary file is everything from the top address",
       [=](const Workspace& ws) { ws.write("IN.BIN", in32); },
       copy_args("1", "IN.BIN", "1", "OUT.BIN", "-Y", "-Z0", "-X4"),
       5,
       {"Copy command \n"},
       {"Summary: 28 bytes to sink addresses 0-1b, window everything from 4, sum-16"},
       {"3fffffff", "Data dropped"},
       "OUT.BIN",
       in32.substr(4)},
      {"Progress of a Write of 16 KiB of Intel hex (a 64 KiB window) into a 27C256",
       [=](const Workspace& ws) {
         ws.write("IMAGE.HEX", joined(ihex_lines(write16k)) + ":00000001FF\r\n");
         // The data ends at 4000h, so the upper half of the part must come out of the run still
         // blank.
         ws.write("SOCKET.BIN", kBlankPart);
       },
       {"-R27C256", "-MW", "-S4", "-TIMAGE.HEX", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       5,
       {"Write command \n", "All address verify \n"},
       {"window 0-ffff"},
       {},
       "SOCKET.BIN",
       write16k + kBlankPart.substr(0x4000),
       {"ROMW_SIM=realtime=1"},
       true,
       [](const TtyResult& r) {
         // The programming pass: the share of the 4000h units, not of the window.
         const auto lines = progress_lines(r.err, "Summary:");
         // A failed ASSERT returns from this function only; the remaining rows still run.
         ASSERT_FALSE(lines.empty()) << r.err;
         for (const auto& [address, percent] : lines) {
           // At address 1400h the line must say 5120 * 100 / 16384 = 31 percent, rounded down;
           // measured against the 64 KiB window it would say 7.
           EXPECT_EQ(percent, static_cast<int>(address * 100 / 0x4000)) << std::hex << address;
         }
       }},
      {"A record cut short in line 10 of 13: the error names line 10",
       [=](const Workspace& ws) { ws.write("CUT.HEX", joined(cut) + ":00000001FF\r\n"); },
       copy_args("4", "CUT.HEX", "1", "OUT.BIN"),
       0,
       {"Copy command \n", "File read error \n"},
       {"CUT.HEX: line 10\n"},
       {"line 11", "end record"},
       "OUT.BIN.partial",
       kImage.substr(0, 0x90)},
      {"A record cut short after its address",
       [=](const Workspace& ws) { ws.write("CUT.HEX", joined(cut_head) + ":00000001FF\r\n"); },
       copy_args("4", "CUT.HEX", "1", "OUT.BIN"),
       0,
       {"Copy command \n", "File read error \n"},
       {"CUT.HEX: line 10\n"},
       {"line 11"},
       "OUT.BIN.partial",
       kImage.substr(0, 0x90)},
      {"An S-record cut short in line 5",
       [=](const Workspace& ws) { ws.write("CUT.S", joined(scut) + "S9030000FC\r\n"); },
       copy_args("2", "CUT.S", "1", "OUT.BIN"),
       0,
       {"Copy command \n", "File read error \n"},
       {"CUT.S: line 5\n"},
       {"line 6"},
       "OUT.BIN.partial",
       kImage.substr(0, 0x40)},
      {"Intel hex lines that are no record: named, the run fails",
       [=](const Workspace& ws) { ws.write("GARB.HEX", joined(garbage) + ":00000001FF\r\n"); },
       copy_args("4", "GARB.HEX", "1", "OUT.BIN"),
       0,
       {"Copy command \n"},
       {"GARB.HEX: line 5 is not a record (it does not begin with \":\"): \"garbage line\"\n",
        "GARB.HEX: line 8 is not a record (it does not begin with \":\"): \"" +
            garbage[7].substr(0, 24) + "...\"\n",
        "2 lines of the read file are not records: a record may be lost\n"},
       {},
       "OUT.BIN.partial",
       lost_60},
      {"An S-record line that is no record",
       [=](const Workspace& ws) { ws.write("GARB.S", joined(sgarbage) + "S9030000FC\r\n"); },
       copy_args("2", "GARB.S", "1", "OUT.BIN"),
       0,
       {"Copy command \n"},
       {"GARB.S: line 3 is not a record (it does not begin with \"S\"): \"garbage line\"\n",
        "1 line of the read file is not a record: a record may be lost\n"},
       {},
       "OUT.BIN.partial",
       kImage},
      {"Blank lines, LF-only line ends and 1Ah after the end record pass in silence",
       [=](const Workspace& ws) {
         // The records end in LF while the end record keeps CR LF, so one file holds both kinds of
         // line end.
         ws.write("OK.HEX", joined(blank_lines, "\n") + ":00000001FF\r\n\r\n\x1A");
       },
       copy_args("4", "OK.HEX", "1", "OUT.BIN"),
       5,
       {"Copy command \n"},
       {"Summary: 192 bytes"},
       {"not a record", "Data dropped"},
       "OUT.BIN",
       kImage},
  };
}

TEST(DataLoss, LostDataAndUnreadableLinesAreNamedAndFailTheRun) {
  for (const Row& c : rows()) {
    SCOPED_TRACE(c.what);
    if (c.file == nullptr && !std::filesystem::exists("/dev/full")) continue;
    // A new workspace for each row keeps an OUT.BIN or partial file of an earlier row from passing
    // for the result of this one.
    Workspace ws;
    c.setup(ws);
    const TtyResult r =
        c.terminal ? run_tty_on_terminal(ws, c.args, c.env) : test::run_tty(ws, c.args, "", c.env);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    std::size_t at = 0;
    for (const std::string& o : c.out) {
      const std::size_t p = r.out.find(o, at);
      EXPECT_NE(p, std::string::npos) << "missing \"" << o << "\" in:\n" << r.out;
      // The next search starts behind this hit, which enforces the order. After a miss the
      // position stays, so the later texts are still looked for.
      if (p != std::string::npos) at = p + o.size();
    }
    // A run that stopped says so on standard error: standard output keeps
    // the system's texts only.
    EXPECT_FALSE(has(r.out, " stopped \n")) << r.out;
    // A terminal ends its lines with CR LF.
    std::string err = r.err;
    // Only the CR before an LF goes; the lone CRs that redraw the progress line stay.
    for (std::size_t p = err.find("\r\n"); p != std::string::npos; p = err.find("\r\n", p))
      err.erase(p, 1);
    for (const std::string& e : c.err) EXPECT_TRUE(has(err, e)) << e << " in:\n" << err;
    for (const std::string& e : c.err_not) EXPECT_FALSE(has(err, e)) << e << " in:\n" << err;
    EXPECT_FALSE(has(r.out, "Summary") || has(r.out, "Data dropped") || has(r.out, "not a record"))
        << "details on standard output:\n"
        << r.out;
    if (c.file != nullptr) {
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing up to 32 KiB of binary data.
      EXPECT_TRUE(ws.read(c.file) == c.bytes) << c.file;
      // A run that stopped keeps what it wrote beside the file, never at its name.
      const std::string name = c.file;
      const std::string partial = ".partial";
      if (name.ends_with(partial)) {
        // For OUT.BIN.partial this demands that OUT.BIN does not exist, so a stopped run cannot be
        // taken for a complete one.
        EXPECT_FALSE(ws.exists(name.substr(0, name.size() - partial.size()))) << name;
      }
    }
    // The check gets r with its line ends as the terminal sent them, not the cleaned copy; rows
    // without a check hold an empty function, which tests false.
    if (c.check) c.check(r);
  }
}

}  // namespace
}  // namespace rw
