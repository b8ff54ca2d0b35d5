#include "ExplorationSampleFile.h"

#include "ExplorationDataCheck.h"
#include "FileContent.h"
#include "FileSaving.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

/// The words of a line, split at blanks (spaces, tabs, a carriage return).
std::vector<std::string_view> wordsOf(std::string_view line)
{
  std::vector<std::string_view> words;
  const char* const blanks = " \t\r";
  for (std::size_t start = line.find_first_not_of(blanks); start != std::string_view::npos;
       start = line.find_first_not_of(blanks, start)) {
    const std::size_t end = std::min(line.find_first_of(blanks, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

/// A whole word of decimal digits that fits an int: "2.5" or "4294967299" is no count.
bool parseCount(std::string_view word, int& count)
{
  const char* end = word.data() + word.size();
  const std::from_chars_result result = std::from_chars(word.data(), end, count);
  return result.ec == std::errc() && result.ptr == end && count >= 0;
}

/// A whole word that is a number of reasonable size.
bool parseReal(std::string_view word, double& value)
{
  const char* end = word.data() + word.size();
  const std::from_chars_result result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && ExplorationDataCheck::isReasonable(value);
}

bool refuse(std::string* reason, const std::string& text)
{
  if (reason)
    *reason = text;
  return false;
}

} // namespace

bool ExplorationSampleFile::write(const char* fileName, const std::vector<Point>& samples, std::string* reason)
{
  if (!fileName)
    return refuse(reason, "no file name");
  std::string text = formatted("%d\n", static_cast<int>(samples.size()));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Point& p = samples[i];
    // What the reader would refuse is not written: a file of ours always reads back.
    if (!ExplorationDataCheck::isReasonable(p.first) || !ExplorationDataCheck::isReasonable(p.second))
      return refuse(reason, "sample " + std::to_string(i) + " is (" + formatted("%g, %g", p.first, p.second) +
                              "), not a number of reasonable size");
    text += formatted("%lf %lf\n", p.first, p.second);
  }
  return saveFileContent(fileName, text, reason);
}

bool ExplorationSampleFile::read(const char* fileName, std::vector<Point>& samples, std::string* reason)
{
  std::string text;
  if (!readFileContent(fileName, text, reason))
    return false;
  // Every line the writer writes ends with its line end: a file that stops inside
  // its count or sample lines was cut, even when what is left parses ("0.5 0.").
  std::vector<std::string_view> lines;
  bool lastLineEnded = true;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.data() + start, end - start);
    lastLineEnded = end < text.size();
    start = end + 1;
  }

  // The count line, then exactly one line of two numbers per sample, then blank lines.
  std::vector<std::string_view> words = lines.empty() ? std::vector<std::string_view>() : wordsOf(lines[0]);
  int count = -1;
  if (words.size() != 1 || !parseCount(words[0], count))
    return refuse(reason, "the first line is not a sample count");
  if (lines.size() - 1 < static_cast<std::size_t>(count))
    return refuse(reason, "fewer sample lines than the count says");
  if (lines.size() - 1 == static_cast<std::size_t>(count) && !lastLineEnded)
    return refuse(reason, "the last line is cut short");
  std::vector<Point> read;
  for (int i = 1; i <= count; ++i) {
    words = wordsOf(lines[i]);
    double x = 0, y = 0;
    if (words.size() != 2 || !parseReal(words[0], x) || !parseReal(words[1], y))
      return refuse(reason, "line " + std::to_string(i + 1) + " is not two numbers of reasonable size");
    read.emplace_back(x, y);
  }
  for (std::size_t i = count + 1; i < lines.size(); ++i)
    if (!wordsOf(lines[i]).empty())
      return refuse(reason, "text after the last sample");
  samples.swap(read);
  return true;
}
