// The file formats of the long options by name (the same names in both
// programs), their medium codes in each program's numbering, and the
// guesses batch mode makes where no format was named: a file to read by
// its content, a file to write by its extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

struct ProgramRules;

enum class FileFormat { bin, ihex, ihex_seg, ihex32, srec };

// "bin", "ihex", "ihex-seg", "ihex32", "srec"; nullopt for any other name.
std::optional<FileFormat> format_by_name(std::string_view name);
const char* format_name(FileFormat f);
// The medium's own name, as the menus show it ("Intel hex", "S format" ...).
const char* format_words(FileFormat f);

// The medium code of the format in the program's numbering (-S, -U).
int16_t format_code(const ProgramRules& rules, FileFormat f);
// The format of a read or write medium code; nullopt for Memory, Rom and the
// verify and dump sinks.
std::optional<FileFormat> format_of_code(const ProgramRules& rules, int16_t code);

// The format of an existing file by its first bytes: Intel hex (":" records;
// a type 04 record makes it Intel hex 32, a type 02 one the segment form),
// S-record ("S0"-"S9" records), otherwise binary. nullopt when the file
// cannot be read.
std::optional<FileFormat> format_by_content(const std::string& path);

// The format a file name's extension names (.bin .hex .ihx .h86 .s19 .s28
// .s37 .srec .mot, any case); nullopt for any other.
std::optional<FileFormat> format_by_extension(std::string_view name);

}  // namespace rw
