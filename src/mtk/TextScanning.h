#ifndef MTK_TEXTSCANNING_H
#define MTK_TEXTSCANNING_H

// Scanning of the text mesh formats: significant lines, their words, numbers, and the
// error that names the line. Used by the OBJ and OFF parsers of PreciseTextReader.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Orvanta {
namespace mtk {
namespace text {

// The significant lines of a text: blank lines and comments ('#' to the line end) are
// skipped, surrounding white space is cut.
class LineCursor
{
public:
  /// A UTF-8 byte-order mark at the start is no part of the first line.
  explicit LineCursor(std::string_view text);

  /// The next line that holds anything; false at the end of the text.
  bool next(std::string_view& line);

  /// The number of the line last returned, counted from 1.
  std::size_t number() const { return number_; }
  /// Where the text after the line last returned begins.
  std::size_t position() const { return std::min(position_, text_.size()); }

  static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

  static std::string_view trimmed(std::string_view s);

private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t number_ = 0;
};

// The words of one line, separated by blanks.
class Words
{
public:
  explicit Words(std::string_view line) : rest_(line) {}

  /// The next word; false when the line has no more.
  bool next(std::string_view& word);

  /// All words not taken yet.
  std::vector<std::string_view> rest();

private:
  std::string_view rest_;
};

// Calls step(keyword, words) with the first word of every significant line and the
// words after it, `line` set to the line's number; stops when a step returns false.
template <class Step>
bool forEachKeywordLine(std::string_view text, std::size_t& line, Step step)
{
  LineCursor lines(text);
  std::string_view content;
  while (lines.next(content))
  {
    line = lines.number();
    Words words(content);
    std::string_view keyword;
    words.next(keyword);
    if (!step(keyword, words))
      return false;
  }
  return true;
}

// A finite number written in full; a leading '+' is allowed as in C's strtod. A value
// too small for a double reads as strtod reads it (a subnormal or zero); one too large
// is no finite number.
bool parseDouble(std::string_view word, double& value);

// The same for a float, rounded once from the decimal text.
bool parseFloat(std::string_view word, float& value);

// A word of the file for a message, in quotes: cut after 32 bytes, bytes other than
// printable ASCII shown as '?', so that a binary file gives a readable message.
std::string quoted(std::string_view word);

// A whole number written in full.
bool parseLong(std::string_view word, long long& value);

// Sets the error text of a parse, naming the line, and gives false to return.
class Failure
{
public:
  explicit Failure(std::string& error) : error_(error) {}
  bool operator()(std::size_t line, const std::string& what)
  {
    error_ = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  bool operator()(const std::string& what)
  {
    error_ = what;
    return false;
  }

private:
  std::string& error_;
};


} // namespace text
} // namespace mtk
} // namespace Orvanta

#endif
