// The input field records of the line editor: one per field number 0-12.
#pragma once

#include <array>

namespace rw {

// What a field accepts.
enum FieldClass : int {
  field_decimal = 0,    // 0-9
  field_hex = 1,        // 0-9, A-F (typed letters are upper-cased)
  field_text = 2,       // any code from 20h up, Shift-JIS bytes included
  field_signed_hex = 3  // 0-9, A-F and "-"
};

struct FieldDef {
  int column;  // first cell of the input area
  int row;
  int width;        // cells of the input area
  int max_length;   // most characters accepted
  int cls;          // FieldClass
  int esc_allowed;  // 1: ESC ends the input
};

inline constexpr int field_count = 13;

std::array<FieldDef, field_count> make_field_table();

}  // namespace rw
