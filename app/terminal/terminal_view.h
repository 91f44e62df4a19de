// TerminalView: a role query's rows and messages collected for a terminal.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/role_view.h"

namespace zerulin {

// One role as printed: ID, nickname, region, level and rank tier, in UTF-8.
using PrintedRole = std::array<std::string, kRoleColumnCount>;

// A view without a window: the number is given up front, rows are kept in memory and
// messages are remembered instead of shown. Used from one thread at a time.
class TerminalView : public RoleView {
 public:
  explicit TerminalView(Text number) : number_(std::move(number)) {}

  Text ReadNumber() override { return number_; }
  void DeleteAllRows() override { rows_.clear(); }
  int InsertRow(std::optional<int> position, const Text& itemText) override;
  void SetCellText(int item, std::optional<int> column, const Text& text) override;
  void ShowMessage(const Text& message) override { messages_.push_back(message); }

  const std::vector<Text>& messages() const { return messages_; }

  // The rows in UTF-8.
  std::vector<PrintedRole> PrintedRows() const;

 private:
  Text number_;
  std::vector<RoleRow> rows_;
  std::vector<Text> messages_;
};

// Columns a UTF-8 text takes in a terminal: 2 for East Asian wide and full-width characters,
// 0 for combining marks, 1 otherwise, a broken byte included. DisplayWidth("风a") == 3.
int DisplayWidth(std::string_view utf8);

// The column titles and `rows` as lines, each column padded to its widest cell by display width
// and two spaces apart, trailing blanks cut. Controls in cells are written out (TableCell).
// The table goes to `out` in one write.
void PrintTable(const std::vector<PrintedRole>& rows, std::ostream& out);

}  // namespace zerulin
