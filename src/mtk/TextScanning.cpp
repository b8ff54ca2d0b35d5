/*
 * Reads text meshes line by line and word by word. LineCursor walks the text one '\n'-ended line
 * at a time, cuts comments and surrounding blanks, and counts every physical line so that errors
 * can name it. Words splits a line at blank characters. Numbers go through std::from_chars; strtod
 * in the C locale is used only for values that from_chars reports as out of range.
 */
#include "mtk/TextScanning.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace Orvanta {
namespace mtk {
namespace text {

LineCursor::LineCursor(std::string_view text) : text_(text)
{
  const std::string_view byteOrderMark = "\xEF\xBB\xBF";
  // The mark moves only the start position; line numbers are unaffected.
  if (text_.substr(0, byteOrderMark.size()) == byteOrderMark)
    position_ = byteOrderMark.size();
}

bool LineCursor::next(std::string_view& line)
{
  while (position_ < text_.size())
  {
    std::size_t end = text_.find('\n', position_);
    // A last line without a trailing '\n' runs to the end of the text. position_ then becomes
    // size()+1, which position() clamps.
    if (end == std::string_view::npos)
      end = text_.size();
    line = text_.substr(position_, end - position_);
    position_ = end + 1;
    ++number_;
    const std::size_t comment = line.find('#');
    // A '#' anywhere cuts the rest of the line, even in the middle of a word.
    if (comment != std::string_view::npos)
      line = line.substr(0, comment);
    // '\r' counts as blank, so CRLF lines lose their carriage return here.
    line = trimmed(line);
    if (!line.empty())
      return true;
  }
  return false;
}

std::string_view LineCursor::trimmed(std::string_view s)
{
  while (!s.empty() && isBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

bool Words::next(std::string_view& word)
{
  std::size_t begin = 0;
  while (begin < rest_.size() && LineCursor::isBlank(rest_[begin]))
    ++begin;
  if (begin == rest_.size())
    return false;
  std::size_t end = begin;
  while (end < rest_.size() && !LineCursor::isBlank(rest_[end]))
    ++end;
  word = rest_.substr(begin, end - begin);
  // rest_ keeps everything after the word, so the next call continues from there.
  rest_ = rest_.substr(end);
  return true;
}

std::vector<std::string_view> Words::rest()
{
  std::vector<std::string_view> words;
  std::string_view word;
  while (next(word))
    words.push_back(word);
  return words;
}

namespace {

// The whole word as a number of type T; a leading '+' is allowed as in C's strtod.
// `range` tells whether the value was beyond the type's range (too large or too small).
template <class T>
bool parseWhole(std::string_view word, T& value, bool& range)
{
  // The '+' is dropped only when something other than '-' follows, so "+-1" keeps it and fails,
  // and a lone "+" fails too.
  if (word.size() > 1 && word.front() == '+' && word[1] != '-')
    word.remove_prefix(1);
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  range = result.ec == std::errc::result_out_of_range;
  // The whole word must be consumed, so "1.5x" fails. An out-of-range word still returns true,
  // with `range` set, so that the caller can decide.
  return (result.ec == std::errc() || range) && result.ptr == end;
}

// The C locale for strtod, whatever the program's locale says about decimal points.
locale_t cLocale()
{
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

// A decimal number beyond the type's range: what strtod makes of it when that is finite.
template <class T>
bool underflowed(std::string_view word, T& value)
{
  const std::string text(word);
  char* end = nullptr;
  const T v = sizeof(T) == sizeof(float) ? T(strtof_l(text.c_str(), &end, cLocale()))
                                          : T(strtod_l(text.c_str(), &end, cLocale()));
  // A value too large gives infinity and is refused. A value too small, such as "1e-400" for a
  // double, gives zero or a subnormal and is accepted.
  if (end != text.c_str() + text.size() || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

template <class T>
bool parseFinite(std::string_view word, T& value)
{
  bool range = false;
  if (!parseWhole(word, value, range))
    return false;
  // In-range values are still checked, because from_chars accepts words such as "inf" and "nan".
  return range ? underflowed(word, value) : std::isfinite(value);
}

} // namespace

bool parseDouble(std::string_view word, double& value)
{
  return parseFinite(word, value);
}

bool parseFloat(std::string_view word, float& value)
{
  return parseFinite(word, value);
}

std::string quoted(std::string_view word)
{
  // A 40-byte word shows its first 32 bytes followed by "..." inside the quotes.
  const std::size_t longest = 32;
  std::string text = "\"";
  for (char c : word.substr(0, longest))
    text += c >= ' ' && c <= '~' ? c : '?';
  return text + (word.size() > longest ? "...\"" : "\"");
}

bool parseLong(std::string_view word, long long& value)
{
  bool range = false;
  // Integers beyond range are refused outright, so "99999999999999999999" fails.
  return parseWhole(word, value, range) && !range;
}

} // namespace text
} // namespace mtk
} // namespace Orvanta
