// One table of operations, each ending with one cause (or none): what every
// report of the operation must say. Both programs run it (romwriter_tty with
// its letters and in batch mode, romwriter headless with its letters); each
// report is checked against the row's own expected values, never against
// another report: the write file (put in place, or left as it was with what
// was written kept as NAME.partial), both statuses, the Result line, the
// job log record and the summary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace rw::test {

// Replaces the whole file, so a row may put new bytes over a file that the working directory
// already holds.
inline void put_file(const std::filesystem::path& dir, const std::string& name,
                     const std::string& bytes) {
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the bytes
  // are in the file before the program under test opens it.
  std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
}

// Intel hex data records of `data` from `base` (16 bytes each) and the end
// record, CR LF line ends.
inline std::string ihex_of(const std::string& data, unsigned base = 0, bool end = true) {
  static const char* digits = "0123456789ABCDEF";
  // Two upper-case digits of the low byte; higher bits are masked off. An address above FFFFh
  // therefore keeps its low 16 bits, and reaching further takes an extended address record that
  // the caller puts in front.
  auto hex2 = [](unsigned v) { return std::string{digits[(v >> 4) & 0xF], digits[v & 0xF]}; };
  std::string out;
  for (std::size_t at = 0; at < data.size(); at += 16) {
    // The last record is shorter when the data is no multiple of 16: 20 bytes give records of 16
    // and 4. Empty data gives no data record at all.
    const std::size_t n = std::min<std::size_t>(16, data.size() - at);
    const unsigned a = base + static_cast<unsigned>(at);
    // The checksum covers the count, both address bytes, the type and the data. The type is 00
    // here and adds nothing, so it is left out of the sum.
    unsigned sum = static_cast<unsigned>(n) + ((a >> 8) & 0xFF) + (a & 0xFF);
    std::string line = ":" + hex2(static_cast<unsigned>(n)) + hex2(a >> 8) + hex2(a) + "00";
    for (std::size_t i = 0; i < n; ++i) {
      const auto b = static_cast<unsigned char>(data[at + i]);
      sum += b;
      line += hex2(b);
    }
    // Two's complement of the sum's low byte. One byte 01h at address 0 sums to 2, which gives FEh
    // and the line :0100000001FE. The outer mask turns 100h into 00 when the low byte is 0.
    out += line + hex2((0x100 - (sum & 0xFF)) & 0xFF) + "\r\n";
  }
  // Without the end record a caller can join several pieces into one file, or make a file that
  // breaks off early.
  if (end) out += ":00000001FF\r\n";
  return out;
}

// n bytes that differ from their neighbours and hold few FFh.
inline std::string image_bytes(std::size_t n, unsigned seed) {
  // The mask 7Fh keeps bit 7 clear, so no byte is FFh, the value of an erased cell, and a byte
  // that was not programmed shows up as a difference. Neighbours differ by 7 modulo 128, or by 20
  // where i crosses a multiple of 256. With seed 7, byte 0 is 59h (217 & 7Fh) and byte 1234h is
  // 2Fh.
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>((i * 7 + (i >> 8) * 13 + seed * 31) & 0x7F);
  return s;
}

// The CRC-32 of IEEE 802.3, bit by bit: the reference for the summaries.
inline uint32_t crc32_ref(const std::string& bytes) {
  // Starting from all ones makes leading zero bytes count. With the final inversion, empty input
  // gives 0 and the text 123456789 gives the well-known check value cbf43926.
  uint32_t c = 0xFFFFFFFFu;
  for (const unsigned char b : bytes) {
    c ^= b;
    // Eight shifts for each byte, lowest bit first; the polynomial is written bit-reversed to
    // match that direction.
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return ~c;
}

// Eight lower-case digits with leading zeros, the form in which the rows expect a CRC in the
// summary. The buffer holds the eight digits and the terminating zero.
inline std::string crc_text(const std::string& bytes) {
  char t[9];
  std::snprintf(t, sizeof t, "%08x", crc32_ref(bytes));
  return t;
}

// ROM.CFG with every record of `device` given the Vpp name `vpp` (7 characters).
inline void give_vpp(const std::filesystem::path& dir, const std::string& device,
                     const std::string& vpp) {
  // Needs ROM.CFG in dir already. The file is read completely into memory first, because put_file
  // below truncates the same file.
  std::ifstream in(dir / "ROM.CFG", std::ios::binary);
  std::string cfg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The line feed and the padding to the 20-character name field make this match a whole name at
  // the start of a line: 27C256 does not hit a record named 27C256A. The device name must not be
  // longer than 20 characters, or the padding length would wrap around.
  const std::string key = "\n" + device + std::string(20 - device.size(), ' ');
  // p stands on the line feed, so the record starts at p + 1 and its Vpp field at column 50 of it.
  // The new name must have exactly 7 characters: another length would shift the rest of the line
  // and of the file. Going on from p + 1 finds further records of the same name.
  for (std::size_t p = cfg.find(key); p != std::string::npos; p = cfg.find(key, p + 1))
    cfg.replace(p + 1 + 50, 7, vpp);
  put_file(dir, "ROM.CFG", cfg);
}

// Rows fill this by position, so the order of the fields is part of the table: a field inserted in
// the middle shifts the values of the rows. Those from write_file on have defaults or may be left
// empty, which lets a row stop early.
struct OutcomeCase {
  const char* what;
  // Makes the row's files in the working directory before the run. It is empty (nullptr) in rows
  // that need no files of their own, so test it before calling: calling an empty std::function
  // throws.
  std::function<void(const std::filesystem::path&)> setup;
  // The media numbers here are one higher than in screen for the same medium: -U4 here is -U3
  // there, and -S1 is -S0.
  std::vector<std::string> tty;     // romwriter_tty's letters (media from 1)
  std::vector<std::string> batch;   // the same job in batch mode; empty: none
  std::vector<std::string> screen;  // romwriter's letters (media from 0); empty: not run there
  std::string sim;                  // ROMW_SIM settings beyond the part image
  std::vector<std::string> env;     // further environment ("NAME=value")
  // 5 in the rows that end OK and 0 in those that fail, except for the two rows with an address
  // beyond the part, which expect 3.
  int line_status;                  // romwriter_tty without --batch
  // Runs the other way from line_status: 0 means success and 1 a failed operation; the rows with
  // an address beyond the part carry 2.
  int batch_status;
  std::string result;  // "OK", or "FAILED: " and the words of the cause
  // The write file, and what it holds afterwards; kept_aside: the old bytes
  // stayed and what the run wrote is NAME.partial.
  const char* write_file = nullptr;
  // The exact contents expected under the name write_file. In a failing row that began with an old
  // file these are the old bytes, whether or not a partial file is kept beside it. Without meaning
  // when write_file is null.
  std::string file_bytes;
  bool kept_aside = false;
  // Fragments of the text and not whole lines: the sum-16 figure, for example, is named without
  // its value. An empty list means that the row states no expectation about the summary.
  std::vector<std::string> summary;  // on standard error (romwriter: the message window)
  std::string note = {};             // a note of the run: on standard error and in the log
  // Set in the row that reads into plain Intel hex, where batch mode names the formats that would
  // hold the data; its note stays empty.
  std::string batch_note = {};       // one that only batch mode makes (in place of note there)
};

// Stands in the write file before a Read into .hex. The rows that use it expect these same bytes
// back, which shows that a failed run left the earlier image alone.
inline constexpr const char* kGood = ":0400000047304F44C4\r\n:00000001FF\r\n";  // an earlier image

// Builds the table anew on each call. The setup lambdas capture by copy because the rows outlive
// this function: captured by reference, the images below would be gone by the time a setup runs.
inline std::vector<OutcomeCase> outcome_cases() {
  // 128 KiB, the size of the 27C010 and twice what plain Intel hex can address, so exactly 65536
  // bytes have no place in the first row.
  const std::string part010 = image_bytes(0x20000, 3);
  // 32 KiB, the size of the 27C256: addresses 0 to 7fff.
  const std::string part256 = image_bytes(0x8000, 7);
  std::string stuck = part256;  // a cell that reads 00h
  // The byte here was 2Fh, so stuck differs from part256 at this one address, which gives the
  // single difference at 1234 that the Verify row expects.
  stuck[0x1234] = '\x00';
  std::string open_cell = part256;  // a cell that stays at FFh
  // Must agree with the setting stuck=1234:ff of the row that programs a part with such a cell:
  // that row takes the CRC of this string as the figure read back from the part.
  open_cell[0x1234] = '\xFF';
  // The same bytes as part256, under the name used where they are the file to program or to
  // compare with, and not the contents of the socket.
  std::string image = part256;
  const std::string w = "-LA";
  return {
      {"a Read into plain Intel hex, which holds 64 KiB, over a good file",
       [=](const auto& d) {
         // The summary counts and checksums what reached the file, the first 10000h bytes, while
         // the Result line counts the other 65536 as dropped. Dropped data makes the run fail, so
         // the new file is kept aside.
         put_file(d, "SOCKET.BIN", part010);
         put_file(d, "p.hex", kGood);
       },
       {"-R27C010", "-MR", "-U4", "-Vp.hex", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C010", "--read=p.hex", "--format=ihex"},
       {"-R27C010", "-MR", "-U3", "-Vp.hex", w, "-X0", "-Y", "-Z0", "-Q"},
       "",
       {},
       0,
       1,
       "FAILED: 65536 bytes of data dropped beyond the end of the sink, the first from source "
       "address 10000",
       "p.hex",
       kGood,
       true,
       {"Summary: 65536 bytes to sink addresses 0-ffff",
        "CRC-32 " + crc_text(part010.substr(0, 0x10000))},
       "",
       "Intel hex (--format ihex) reaches ffff: .hex without --format (type 04 records from "
       "10000h on) or --format ihex32 would hold the data"},
      {"a Read of an empty window over a good file",
       [=](const auto& d) {
         // The part is full of data, so the failure can come from the count of 0 alone. Nothing
         // was written, and therefore no partial file is expected.
         put_file(d, "SOCKET.BIN", part256);
         put_file(d, "rd.hex", kGood);
       },
       {"-R27C256", "-MR", "-U4", "-Vrd.hex", w, "-X0", "-Y0", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--read=rd.hex", "--count=0"},
       {"-R27C256", "-MR", "-U3", "-Vrd.hex", w, "-X0", "-Y0", "-Z0", "-Q"},
       "",
       {},
       0,
       1,
       "FAILED: no data in the window",
       "rd.hex",
       kGood,
       false,
       {"Summary: 0 bytes, empty window"}},
      {"a Copy from a file with a line that is no record",
       [=](const auto& d) {
         // The bad line stands between two good pieces. The first has no end record, since that
         // would end the file before the bad line. The second goes on at address 20h, so 32 + 16 =
         // 48 bytes are expected in the summary: the reader goes on after the bad line, but the
         // run still fails.
         put_file(d, "in.hex",
                  ihex_of(part256.substr(0, 0x20), 0, false) + "garbage\r\n" +
                      ihex_of(part256.substr(0x20, 0x10), 0x20));
         put_file(d, "out.bin", "OLD");
       },
       {"-MC", "-S4", "-Tin.hex", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--copy", "in.hex", "out.bin"},
       {"-MC", "-S3", "-Tin.hex", "-U0", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-Q"},
       "",
       {},
       0,
       1,
       "FAILED: 1 line of the read file is not a record",
       "out.bin",
       "OLD",
       true,
       {"Summary: 48 bytes", "CRC-32 " + crc_text(part256.substr(0, 0x30))}},
      {"a Copy from a file without its end record",
       [=](const auto& d) {
         // Four complete records whose checksums are right; the missing end record is the one
         // thing wrong. The data read before the end of the file is kept as the partial file.
         put_file(d, "in.hex", ihex_of(part256.substr(0, 0x40), 0, false));
         put_file(d, "out.bin", "OLD");
       },
       {"-MC", "-S4", "-Tin.hex", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--copy", "in.hex", "out.bin"},
       {},
       "",
       {},
       0,
       1,
       "FAILED: the copy stopped: a read or checksum error in the source",
       "out.bin",
       "OLD",
       true,
       {}},
      {"a Verify that finds a difference: the part's own figures beside the image's",
       [=](const auto& d) {
         // The part and the file differ in one byte, so the two CRCs in the summary must differ as
         // well. Mixing up the part's figures with the file's would show here.
         put_file(d, "SOCKET.BIN", stuck);
         put_file(d, "img.bin", image);
       },
       {"-R27C256", "-MV", "-I1", "-S1", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--verify=img.bin"},
       {"-R27C256", "-MV", "-I0", "-S0", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-Q"},
       "",
       {},
       0,
       1,
       "FAILED: 1 verify difference, the first at address 1234",
       nullptr,
       "",
       false,
       {"Summary: 32768 bytes", "CRC-32 " + crc_text(image), "read from the part: sum-16",
        "CRC-32 " + crc_text(stuck)}},
      {"a Write whose programming cannot set a cell",
       [=](const auto& d) { put_file(d, "img.bin", image); },
       {"-R27C256", "-MW", "-S1", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--write=img.bin"},
       {"-R27C256", "-MW", "-S0", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-Q"},
       "stuck=1234:ff",
       {},
       0,
       1,
       "FAILED: 1 failed byte, the first at address 1234; 1 verify difference, the first at "
       "address 1234",
       nullptr,
       "",
       false,
       {"read from the part: sum-16", "CRC-32 " + crc_text(open_cell)}},
      {"a Read whose write file cannot be written",
       [=](const auto& d) {
         // The part reads well; the failure comes from ROMW_WRITE_FAULT in the row's environment.
         // The old file stays and no partial file is expected.
         put_file(d, "SOCKET.BIN", part256);
         put_file(d, "out.bin", "OLD");
       },
       {"-R27C256", "-MR", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--read=out.bin"},
       {},
       "",
       {"ROMW_WRITE_FAULT=fail:1"},
       0,
       1,
       "FAILED: the read stopped: the write file could not be written",
       "out.bin",
       "OLD",
       false,
       {}},
      {"a Write of a device whose Vpp VC.CFG does not define",
       [=](const auto& d) {
         // The image is present and in order, so that the undefined voltage remains the one cause
         // the run can report.
         put_file(d, "img.bin", image);
         give_vpp(d, "27C256", "99V    ");
       },
       {"-R27C256", "-MW", "-S1", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--write=img.bin"},
       {},
       "",
       {},
       0,
       1,
       "FAILED: Vpp voltage undefined: board not powered",
       nullptr,
       "",
       false,
       {}},
      {"a Read of a device whose read Vcc VC.CFG does not define",
       [=](const auto& d) {
         put_file(d, "SOCKET.BIN", part256);
         put_file(d, "out.bin", "OLD");
         // The Vpp name is the field changed here, as in the Write above: a Read is also refused
         // over it, before the board is powered, and so out.bin keeps its old bytes with nothing
         // set aside.
         give_vpp(d, "27C256", "99V    ");
       },
       {"-R27C256", "-MR", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--read=out.bin"},
       {},
       "",
       {},
       0,
       1,
       "FAILED: Vpp voltage undefined: board not powered",
       "out.bin",
       "OLD",
       false,
       {}},
      {"a Write 1 address beyond the part",
       nullptr,
       {"-R27C256", "-MWR", "-A8000", "-D12", "-C", "-Q"},
       {},
       {},
       "",
       {},
       3,
       2,
       "FAILED: address 8000 is beyond the part: it ends at 7fff",
       nullptr,
       "",
       false,
       {}},
      {"a Read 1 address beyond the part",
       nullptr,
       {"-R27C256", "-MRR", "-A8000", "-C", "-Q"},
       {},
       {},
       "",
       {},
       3,
       2,
       "FAILED: address 8000 is beyond the part: it ends at 7fff",
       nullptr,
       "",
       false,
       {}},
      {"an Erase check that finds programmed bytes",
       [=](const auto& d) { put_file(d, "SOCKET.BIN", part256); },
       {"-R27C256", "-ME", "-X0", "-Y", "-C", "-Q"},
       {"--device=27C256", "--blank-check"},
       {},
       "",
       {},
       0,
       1,
       "FAILED: 10 or more bytes not erased, the first at address 0",
       nullptr,
       "",
       false,
       {}},
      {"an Erase rom of a UV-EPROM",
       nullptr,
       {"-R27C256", "-MRE", "-C", "-Q"},
       {"--device=27C256", "--erase"},
       {},
       "",
       {},
       0,
       1,
       "FAILED: Nothing was erased: this part is erased outside the programmer",
       nullptr,
       "",
       false,
       {}},
      {"a Write onto a part that is not blank",
       [=](const auto& d) {
         // Programming can turn a bit from 1 to 0 but not back. With the part all 00h, each 0Fh of
         // the image needs four bits that are already 0, so all 16 bytes count, from address 0 on.
         put_file(d, "SOCKET.BIN", std::string(0x8000, '\0'));
         put_file(d, "img.bin", std::string(0x10, '\x0F'));
       },
       {"-R27C256", "-MW", "-S1", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--write=img.bin"},
       {"-R27C256", "-MW", "-S0", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-Q"},
       "",
       {},
       0,
       1,
       "FAILED: the part is not blank: 16 bytes of the image need a bit that the part holds at "
       "0, the first at address 0",
       nullptr,
       "",
       false,
       {}},
      {"a board that does not answer",
       [=](const auto& d) { put_file(d, "SOCKET.BIN", part256); },
       {"-R27C256", "-MR", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--read=out.bin"},
       {},
       "timer=dead",
       {},
       0,
       1,
       "FAILED: the board timer does not answer",
       "out.bin",
       "",
       false,
       {}},
      {"a Copy from a record of a type Intel hex does not define",
       [=](const auto& d) {
         std::string hex = ihex_of(part256.substr(0, 0x20));
         // In ":10000000" the colon is index 0, the count 1-2, the address 3-6 and the type 7-8,
         // so index 8 is the type's second digit. The checksum is left as it was, and the row
         // still expects the type to be reported as the cause. The second record is untouched, and
         // the partial file is expected.
         hex[8] = '9';  // the first record's type 00 becomes 09
         put_file(d, "in.hex", hex);
         put_file(d, "out.bin", "OLD");
       },
       {"-MC", "-S4", "-Tin.hex", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--copy", "in.hex", "out.bin"},
       {},
       "",
       {},
       0,
       1,
       "FAILED: 1 record of a type the format does not define",
       "out.bin",
       "OLD",
       true,
       {}},
      {"a Copy from plain Intel hex of data past its 64 KiB",
       [=](const auto& d) {
         // An extended linear address record: the data lands at 10000h,
         // which plain Intel hex (read code 4) cannot hold.
         put_file(d, "in.hex", ":020000040001F9\r\n" + ihex_of(part256.substr(0, 0x10), 0, true));
         // The 16 data bytes all land from 10000h on, past the limit, so none reaches the output:
         // the old file stays and, unlike in the row before, nothing is kept aside.
         put_file(d, "out.bin", "OLD");
       },
       {"-MC", "-S4", "-Tin.hex", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       {},
       "",
       {},
       0,
       1,
       "FAILED: 16 bytes of data dropped beyond the limit of the source medium, the first at "
       "address 10000",
       "out.bin",
       "OLD",
       false,
       {}},
      {"a Write whose offset puts data below the part's first address",
       [=](const auto& d) { put_file(d, "img.bin", image.substr(0, 0x100)); },
       {"-R27C256", "-MW", "-S1", "-Timg.bin", w, "-X0", "-Y", "-Z-10", "-C", "-Q"},
       {"--device=27C256", "--write=img.bin", "--offset=-10"},
       {},
       "",
       {},
       0,
       1,
       "FAILED: 16 bytes of data dropped below sink address 0 (write offset -10), the first from "
       "source address 0",
       nullptr,
       "",
       false,
       {}},
      {"a Write of a flash part this board has no method for",
       [=](const auto& d) { put_file(d, "img.bin", image); },
       {"-R28F010", "-MW", "-S1", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=28F010", "--write=img.bin"},
       {},
       "",
       {},
       0,
       1,
       "FAILED: no programming method for this device on this board",
       nullptr,
       "",
       false,
       {}},
      {"a Read of a simulated part whose image file holds another part",
       [=](const auto& d) {
         // The size alone decides here: 256 bytes cannot be the image of a part of 32768. The run
         // must stop before power is applied, so out.bin is not touched either.
         put_file(d, "SOCKET.BIN", std::string(0x100, '\x12'));
         put_file(d, "out.bin", "OLD");
       },
       {"-R27C256", "-MR", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--read=out.bin"},
       {},
       "",
       {},
       0,
       1,
       "FAILED: ROMW_SIM: the image file SOCKET.BIN holds 256 bytes, the part in the socket 32768 "
       "(27256): the board was not powered",
       "out.bin",
       "OLD",
       false,
       {}},
      {"a Write of a device whose Vpp is beyond the part's rating (refused before the board)",
       [=](const auto& d) {
         put_file(d, "img.bin", image.substr(0, 0x10));
         // Unlike 99V in the rows above, this name is expected to resolve to a voltage, one above
         // the 13.00 V that the part takes. The cause is then the rating and not an undefined
         // name.
         give_vpp(d, "27C256", "25V    ");
       },
       {"-R27C256", "-MW", "-S1", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--write=img.bin"},
       {"-R27C256", "-MW", "-S0", "-Timg.bin", w, "-X0", "-Y", "-Z0", "-Q"},
       "",
       {},
       0,
       1,
       "FAILED: Vpp 25V is above the 27C256's programming range 12.20-13.00 V: the part would be "
       "damaged. Fix its entry in ROM.CFG or VC.CFG",
       nullptr,
       "",
       false,
       {}},
      {"a Read with a negative offset leaves out the lower half, as its offset asks",
       [=](const auto& d) {
         // Offset -4000h moves source address 4000h to sink address 0, so the upper 8000h - 4000h
         // = 16384 bytes are written and the lower half has no place. For this Read that is a
         // success with a note, whereas the Write with offset -10 above fails over its 16 dropped
         // bytes.
         put_file(d, "SOCKET.BIN", part256);
         put_file(d, "out.bin", "OLD");
       },
       {"-R27C256", "-MR", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z-4000", "-C", "-Q"},
       {"--device=27C256", "--read=out.bin", "--offset=-4000"},
       {"-R27C256", "-MR", "-U0", "-Vout.bin", w, "-X0", "-Y", "-Z-4000", "-Q"},
       "",
       {},
       5,
       0,
       "OK",
       "out.bin",
       part256.substr(0x4000),
       false,
       {"Summary: 16384 bytes to sink addresses 0-3fff",
        "CRC-32 " + crc_text(part256.substr(0x4000))},
       "Left out as the write offset -4000 asks: 16384 bytes below the first address 0 of the "
       "sink, "
       "the first from source address 0"},
      {"a Write with a write medium that names no medium: it programs, and the binding at its "
       "end repeats the message, no refusal",
       [=](const auto& d) { put_file(d, "img.bin", image); },
       {"-R27C256", "-MW", "-S1", "-Timg.bin", "-U99", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--write=img.bin", "-U99"},
       {},
       "",
       {},
       5,
       0,
       "OK",
       nullptr,
       "",
       false,
       {"read from the part: sum-16", "CRC-32 " + crc_text(image)}},
      {"a Read that goes well replaces the old file",
       [=](const auto& d) {
         put_file(d, "SOCKET.BIN", part256);
         // Three old bytes against 32768 new ones: the file must hold exactly the part's contents
         // afterwards, with no partial file left beside it.
         put_file(d, "out.bin", "OLD");
       },
       {"-R27C256", "-MR", "-U1", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"--device=27C256", "--read=out.bin"},
       {"-R27C256", "-MR", "-U0", "-Vout.bin", w, "-X0", "-Y", "-Z0", "-Q"},
       "",
       {},
       5,
       0,
       "OK",
       "out.bin",
       part256,
       false,
       {"Summary: 32768 bytes to sink addresses 0-7fff", "CRC-32 " + crc_text(part256)}},
  };
}

}  // namespace rw::test
