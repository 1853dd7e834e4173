// The one record of the current job: command, media, window, alignment,
// single-address values, buffer size, the "given on the command line" flags
// and the per-command error state. Every subsystem reads and writes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace rw {

// Flags set by a command-line option: the matching question is not asked.
struct GivenFlags {
  int16_t rom = 0;
  int16_t mode = 0;
  int16_t read_fmt = 0;
  int16_t write_fmt = 0;
  int16_t verify = 0;  // -I: never cleared by reset_command_state
  int16_t read_name = 0;
  int16_t write_name = 0;
  int16_t top = 0;
  int16_t total = 0;
  int16_t offset = 0;
  int16_t align = 0;
  int16_t address = 0;
  int16_t data = 0;
};

// Limits of the text fields (characters, without the terminator).
inline constexpr std::size_t kExecModeMax = 5;
inline constexpr std::size_t kFileNameMax = 79;
inline constexpr std::size_t kOptionValueMax = 99;

// "Everything up to the end of the source" as a total address number.
inline constexpr int32_t kTotalAll = 0x40000000;

// The records of a text write file where batch mode chose them by the
// file's name rather than the write medium's own.
enum class FileRecords : int8_t {
  medium,           // the write medium's own
  linear_past_64k,  // Intel hex 32 with no address record below 10000h, as objcopy writes it
  s1,               // S-records with 2, 3 or 4 address bytes
  s2,
  s3,
  s_shortest,  // each S-record the shortest that holds its address (S1, then S2, then S3)
};

struct JobParams {
  std::string exec_mode;  // upper case, at most kExecModeMax characters

  int16_t read_fmt = 4;
  int16_t write_fmt = 4;
  int16_t verify_fmt = 0;
  std::string read_name;   // at most kFileNameMax characters
  std::string write_name;  // at most kFileNameMax characters

  int32_t top_adrs = 0;
  int32_t total_ad_n = 0;
  int32_t ofst_wt = 0;
  int32_t maxad1b = 0;     // highest byte address of the bound source medium
  int32_t Maxad1b_wt = 0;  // highest byte address the bound sink accepts
  int16_t ihex_ext_type = 0;
  FileRecords write_records = FileRecords::medium;  // set by batch mode only

  // Alignment: the six digits and what derive_alignment makes of them.
  int16_t rom_width = 0;
  int16_t elmnt_rd = 0;
  int16_t elmnt_rd_msk = 0;
  int16_t elmnt_wt = 0;
  int16_t rd_pos = 0;
  int16_t wt_pos = 0;
  int16_t invert = 0;
  std::array<int16_t, 4> almnt{0, 0, 0, 0};

  int32_t one_address = 0;  // device address for Write/Read 1 address
  int16_t d0 = 0;
  int16_t d1 = 0;

  int32_t mem_size = 0x100000;

  // romwriter's parameter locks, in the order device, read medium, write
  // medium, verify medium, top address, total address number, offset,
  // alignment; 1 = locked. Kept in the catalogue header.
  std::array<int16_t, 8> param_lock{0, 0, 0, 0, 0, 0, 0, 0};

  GivenFlags given;
  int16_t nec_mode = 0;
  int16_t quit_after_one = 0;
  int16_t no_confirm = 0;  // romwriter_tty only

  int16_t job_error = 0;
  int16_t err_count = 0;
  int16_t exit_code = 3;  // romwriter_tty only
};

}  // namespace rw
