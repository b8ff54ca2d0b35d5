#include "FileContent.h"

#include <fstream>
#include <iterator>

bool readFileContent(const char* fileName, std::string& content)
{
  std::ifstream in;
  if (fileName)
    in.open(fileName, std::ios::binary);
  if (!in.is_open())
    return false;
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
