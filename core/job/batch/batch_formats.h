// The file formats of the long options by name (the same names in both
// programs), their medium codes in each program's numbering, and the
// guesses batch mode makes where no format was named: a file to read by
// its content, a file to write by its extension. All of it is read from the
// rows of the registry (core/transfer/media/media_table.h) that have an
// option name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/state/job_params.h"
#include "core/transfer/media/media_codes.h"

namespace rw {

struct ProgramRules;

// The format of an option name ("bin", "ihex", "ihex-seg", "ihex32",
// "srec"); nullopt for any other name.
std::optional<Medium> format_by_name(std::string_view name);
// The option name of a format, and the medium's own words ("Intel hex",
// "S format" ...).
const char* format_name(Medium f);
const char* format_words(Medium f);
// The option names in order of the alphabet, ", " between them and `last`
// before the last one.
std::string format_names(std::string_view last);

// The medium code of the format in the program's numbering: -U's for an
// output, -S's for an input.
int16_t format_code(const ProgramRules& rules, Medium f, bool output);
// The format of a read or write medium code; nullopt for Memory, Rom and the
// verify and dump sinks.
std::optional<Medium> format_of_code(const ProgramRules& rules, int16_t code);

// The format of an existing file by its first 64 KiB: the format they fit
// best (Intel hex, with a type 04 record Intel hex 32, a type 02 one the
// segment form; S-record; otherwise binary), by the records of its first
// lines. nullopt when the file cannot be read.
std::optional<Medium> format_by_content(const std::string& path);

// The format a file name's extension names (.bin; .hex .ihx .ihex Intel hex
// 32 as objcopy writes it; .h86 plain Intel hex; .s19 .s28 .s37 .srec .mot
// .s; any case); nullopt for any other.
std::optional<Medium> format_by_extension(std::string_view name);
// The records batch mode writes into a write file of that name
// (FileRecords::medium for a name without such an extension).
FileRecords records_by_extension(std::string_view name);
// The records in words ("S1 records, addresses up to ffff"); the medium's
// words for FileRecords::medium.
std::string records_words(Medium f, FileRecords records);
// The text formats' extensions, when the name has one of them (for a file
// to read whose content is none of the formats).
bool named_as_text_format(std::string_view name);

}  // namespace rw
