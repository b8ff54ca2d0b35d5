#ifndef ZOV_TESTS_DECIMAL_COMMA_LOCALE_H
#define ZOV_TESTS_DECIMAL_COMMA_LOCALE_H

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

/// While it lives, the program's C and C++ locales are German: numbers print as "0,5"
/// and thousands group as "1.234", as they do for a user whose language writes them so.
/// scripts/setup generates the locale; active() tells whether it could be had.
class DecimalCommaLocale {
public:
  static constexpr const char* name = "de_DE.UTF-8";

  DecimalCommaLocale() : previous_(std::locale()), previousC_(std::setlocale(LC_ALL, nullptr)) {
    try {
      std::locale::global(std::locale(name));
      active_ = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point() == ',';
    } catch (const std::runtime_error&) {
      active_ = false;
    }
  }
  ~DecimalCommaLocale() {
    std::locale::global(previous_);
    std::setlocale(LC_ALL, previousC_.c_str());
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  bool active() const { return active_; }
  std::string problem() const { return std::string("the locale ") + name + " is missing: scripts/setup generates it"; }

private:
  std::locale previous_;
  std::string previousC_;
  bool active_ = false;
};

#endif
