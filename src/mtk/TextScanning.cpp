#include "mtk/TextScanning.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Orvanta {
namespace mtk {
namespace text {

bool LineCursor::next(std::string_view& line)
{
  while (position_ < text_.size())
  {
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos)
      end = text_.size();
    line = text_.substr(position_, end - position_);
    position_ = end + 1;
    ++number_;
    const std::size_t comment = line.find('#');
    if (comment != std::string_view::npos)
      line = line.substr(0, comment);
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
template <class T>
bool parseWhole(std::string_view word, T& value)
{
  if (word.size() > 1 && word.front() == '+' && word[1] != '-')
    word.remove_prefix(1);
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

} // namespace

bool parseDouble(std::string_view word, double& value)
{
  return parseWhole(word, value) && std::isfinite(value);
}

bool parseLong(std::string_view word, long long& value)
{
  return parseWhole(word, value);
}

} // namespace text
} // namespace mtk
} // namespace Orvanta
