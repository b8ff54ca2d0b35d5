#include "OmerrCapture.h"

#include <OpenMesh/Core/System/omstream.hh>

#include <sstream>

namespace {

// A target of omerr(), connected once for good: OpenMesh's disconnect forgets a target
// without freeing what it made for it.
struct Recorder
{
  void operator<<(const std::string& s)
  {
    if (recording)
      text += s;
  }
  bool recording = false;
  std::string text;
};

Recorder& recorder()
{
  static Recorder* const connected = [] {
    Recorder* r = new Recorder;
    omerr().connect(*r);
    return r;
  }();
  return *connected;
}

} // namespace

OmerrCapture::OmerrCapture()
{
  recorder().text.clear();
  recorder().recording = true;
}

OmerrCapture::~OmerrCapture()
{
  recorder().recording = false;
  recorder().text.clear();
}

std::string OmerrCapture::text(std::size_t most) const
{
  omerr().flush();
  std::istringstream lines(recorder().text);
  std::string line, text;
  std::size_t count = 0;
  while (std::getline(lines, line))
  {
    if (line.empty())
      continue;
    if (++count <= most)
      text += (text.empty() ? "" : "\n") + line;
    else if (count == most + 1)
      text += "\n...";
  }
  return text;
}
