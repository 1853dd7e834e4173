// The one table of the texts that carry Japanese words, each beside its
// English counterpart (a third language is one column more). Every screen,
// menu, key line and line-mode prompt that shows one of them takes it from
// here; the texts that are English in both languages stay where they are
// used.
//
// An English text takes exactly the cells of its Japanese one: the same
// number of Shift-JIS bytes, one byte being one screen cell (a double-byte
// character is two), so that every frame, column and field stays where it
// is. The texts carry the padding blanks their fields and menus expect.
// A text that ends in a line end is printed by line mode, where no column
// is kept: its English ends as the Japanese does (the one blank before the
// line end, or none), not padded to the Japanese width.
// Line-input titles stand on a frame line, where blanks are drawn as the
// rule: their English words are joined by hyphens.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/base/text/language.h"

namespace rw {

enum class Label {
  // The main screen: title bar and panels.
  main_title_bar,
  rom_name,
  rom_category,
  vcc,
  vpp,
  pulse_width,
  retry,
  over_pulse,
  file_name,
  read_medium,
  write_medium,
  verify_medium,
  rom_width,
  invert,
  read_element,
  write_element,
  position,
  // The parameter menus.
  param_rom_type,
  param_read,
  param_write,
  param_verify,
  param_title,
  change_value,
  lock_on,
  lock_off,
  change_title,
  // The message window and the media questions.
  message_title,
  read_medium_title,
  write_medium_title,
  verify_medium_title,
  write_file_title,
  ext_intel_hex,
  // The file browser.
  name_input_title,
  filer_title,
  // The device chooser and editor; the catalogue lines.
  define_change_title,
  define_keys,
  choose_keys,
  mantissa_title,
  decade_title,
  multiplier_title,
  disp_shown,
  disp_hidden,
  // The hex editor.
  target_title,
  target_rom,
  target_memory,
  // Shared by both programs: the time line and the configuration messages.
  time_line,
  no_rom_cfg,
  no_vc_cfg,
  check_env,
  // Line mode: the medium menus.
  tty_read_medium,
  tty_write_medium,
  tty_verify_medium,
  count_,
};

struct LabelRow {
  Label id;
  std::array<std::string_view, kLangCount> text;  // UTF-8, by Lang
};

// clang-format off
inline constexpr std::array<LabelRow, static_cast<std::size_t>(Label::count_)> kLabels = {{
    // The main screen: title bar and panels.
    {Label::main_title_bar, {" メニュー画面  {home} コマンド、メッセージ変更         ", " Menu screen   {home} command, message change          "}},
    {Label::rom_name, {"ＲＯＭ名", "ROM name"}},
    {Label::rom_category, {"ＲＯＭカテゴリー", "ROM category    "}},
    {Label::vcc, {"ＶＣＣ", "VCC   "}},
    {Label::vpp, {"ＶＰＰ", "VPP   "}},
    {Label::pulse_width, {"パルス幅", "Pulse   "}},
    {Label::retry, {"リトライ", "Retry   "}},
    {Label::over_pulse, {"追加パルス倍数", "Over-pulse mul"}},
    {Label::file_name, {"ファイル名", "File name "}},
    {Label::read_medium, {"リード媒体", "Read from "}},
    {Label::write_medium, {"ライト媒体", "Write to  "}},
    {Label::verify_medium, {"ベリファイ媒体", "Verify with   "}},
    {Label::rom_width, {"転送バイト", "Xfer bytes"}},
    {Label::invert, {"反転", "Inv."}},
    {Label::read_element, {"リードエレメント サイズ", "Read element size      "}},
    {Label::write_element, {"ライトエレメント サイズ", "Write element size     "}},
    {Label::position, {"位置", "Pos."}},
    // The parameter menus.
    {Label::param_rom_type, {"ＲＯＭタイプ        ", "ROM type            "}},
    {Label::param_read, {"リード媒体、ファイル", "Read medium, file   "}},
    {Label::param_write, {"ライト媒体、ファイル", "Write medium, file  "}},
    {Label::param_verify, {"ベリファイ媒体      ", "Verify medium       "}},
    {Label::param_title, {"パラメーター変更          ", "Parameter change          "}},
    {Label::change_value, {"値変更     ", "Change     "}},
    {Label::lock_on, {"ロックON   ", "Lock ON    "}},
    {Label::lock_off, {"ロックOFF  ", "Lock OFF   "}},
    {Label::change_title, {"変更Menu         ", "Change Menu      "}},
    // The message window and the media questions.
    {Label::message_title, {"メッセージ画面 ", "Message screen "}},
    {Label::read_medium_title, {"リード媒体        ", "Read medium       "}},
    {Label::write_medium_title, {"ライト媒体                   ", "Write medium                 "}},
    {Label::verify_medium_title, {"Verify 媒体    ", "Verify medium  "}},
    {Label::write_file_title, {"ライトファイル                           ", "Write-file                               "}},
    {Label::ext_intel_hex, {"拡張intel hex", "Ext intel hex"}},
    // The file browser.
    {Label::name_input_title, {" ファイルネーム入力                             ", " Enter-filename                                 "}},
    {Label::filer_title, {"        ファイラー                     ", "        File list                      "}},
    // The device chooser and editor; the catalogue lines.
    {Label::define_change_title, {"変更Menu    ", "Change      "}},
    {Label::define_keys, {"  {A} 追加  {D} 削除  {S} Sort  {return} 変更  {esc} 戻り ", "  {A} Add   {D} Del.  {S} Sort  {return} Edit  {esc} Back "}},
    {Label::choose_keys, {"  ROM 選択 {return}確定 {esc}前候補 ", "  ROM pick {return}OK   {esc}keep   "}},
    {Label::mantissa_title, {"頭pals", "Pulse "}},
    {Label::decade_title, {"桁pals", "Decade"}},
    {Label::multiplier_title, {"倍数", "Mul."}},
    {Label::disp_shown, {"表示", "Show"}},
    {Label::disp_hidden, {"未　", "Hide"}},
    // The hex editor.
    {Label::target_title, {"選択    ", "Select  "}},
    {Label::target_rom, {"ロム%s", "Rom %s"}},
    {Label::target_memory, {"メモリ", "Memory"}},
    // Shared by both programs: the time line and the configuration messages.
    {Label::time_line, {"time  %3d 分  %2d 秒  %2d (1/100) ", "time  %3d min %2d sec %2d (1/100) "}},
    {Label::no_rom_cfg, {"コンフィグファイルがオープン出来ません。\n", "Cannot open the catalogue file, ROM.CFG.\n"}},
    {Label::no_vc_cfg, {"VCコンフィグファイルがオープン出来ません。\n", "Cannot open the voltage table file VC.CFG.\n"}},
    {Label::check_env, {"環境変数の指定は間違っていませんか。\n", "Are the environment variables right?\n"}},
    // Line mode: the medium menus.
    {Label::tty_read_medium, {"\nリード媒体 \n", "\nRead media \n"}},
    {Label::tty_write_medium, {"\nライト媒体 \n", "\nWrite media \n"}},
    {Label::tty_verify_medium, {"\nベリファイ媒体 \n", "\nVerify media \n"}},
}};
// clang-format on

// The table is kept in the order of Label, so that a label is its own index.
consteval bool labels_in_order() {
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    if (static_cast<std::size_t>(kLabels[i].id) != i) return false;
  }
  return true;
}
static_assert(labels_in_order(), "kLabels must list the labels in the order of Label");

// The text of a label in a language, as in the source (UTF-8).
constexpr std::string_view label_utf8(Lang lang, Label id) {
  return kLabels[static_cast<std::size_t>(id)].text[static_cast<std::size_t>(lang)];
}

// The text of a label as the screen and the consoles take it (Shift-JIS).
std::string label_text(Lang lang, Label id);

// An entry of a list of menu items: a row of the table, or (label count_) a
// text that is English in every language.
struct ItemText {
  Label label = Label::count_;
  std::string_view fixed;
};

// The Shift-JIS text of an entry in lang.
std::string item_text(Lang lang, const ItemText& item);

}  // namespace rw
