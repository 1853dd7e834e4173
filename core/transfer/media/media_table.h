// The registry of the media: one row per medium (format_row.h), each defined
// by its format in formats/, listed here in the order of Medium. The codes
// of each program (read, write and verify), the menus, the panel names, the
// bindings, the span dispatch, batch mode's format names and guesses and
// --help's list of the media are all made from these rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/base/text/labels.h"
#include "core/transfer/media/format_row.h"
#include "core/transfer/media/media_codes.h"

namespace rw {

// The row of medium m (Medium::none included: a row with nothing set).
const MediumInfo& medium_info(Medium m);
// Every row, in the order of Medium (the row of Medium::none last).
std::span<const MediumInfo* const> media_rows();

// The name of medium m as the menus and panels show it (UTF-8; sjis() for the
// screen): its label in lang, or its name.
std::string_view medium_name(Medium m, Lang lang);

// Each program's codes in order: the code of element i is
// first_medium_code + i (program_rules.h). Read codes: the media with a
// reader; write codes: the media with a writer (the verifiers and the dump
// included); verify codes: the verifiers.
std::span<const Medium> read_codes();
std::span<const Medium> write_codes();
std::span<const Medium> verify_codes();
// The media of the file menus (full-screen read and write, line mode's
// write): the read codes but the device.
std::span<const Medium> file_menu_media();

// The format whose sniff fits the head best (Medium::binary at worst).
Medium sniffed_format(std::string_view head);

}  // namespace rw
