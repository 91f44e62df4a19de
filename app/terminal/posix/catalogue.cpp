// The catalogue through GNU gettext: the compiled catalogue lies in share/locale beside the
// program's bin (or app) folder, in the build tree as in an installed one.
#include "app/terminal/catalogue.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

namespace zerulin {
namespace {

constexpr char kDomain[] = "zerulin-query";

}  // namespace

void UseUserLanguage() {
  // Only the messages' category: numbers and character classes stay those of the C locale.
  std::setlocale(LC_MESSAGES, "");
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  const std::filesystem::path locales = program.parent_path().parent_path() / "share" / "locale";
  bindtextdomain(kDomain, locales.c_str());
  // The program prints UTF-8 whatever the terminal's locale says.
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Translate(const char* english) { return dgettext(kDomain, english); }

}  // namespace zerulin
