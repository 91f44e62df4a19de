// The catalogue built into the program as a resource, picked by the user's interface language.
#include "app/terminal/catalogue.h"

#include <windows.h>

#include <optional>
#include <string_view>

#include "app/terminal/win/catalogue_resource.h"
#include "app/terminal/win/mo_catalogue.h"

namespace zerulin {
namespace {

// The catalogue in use; none (every message English) until UseUserLanguage finds one.
std::optional<MoCatalogue>& Catalogue() {
  static std::optional<MoCatalogue> catalogue;
  return catalogue;
}

bool UsesSimplifiedChinese(LANGID language) {
  return PRIMARYLANGID(language) == LANG_CHINESE &&
         (SUBLANGID(language) == SUBLANG_CHINESE_SIMPLIFIED ||
          SUBLANGID(language) == SUBLANG_CHINESE_SINGAPORE);
}

// The bytes of the program's resource `id`; empty when it has none. They live as long as the
// program.
std::string_view ResourceBytes(int id) {
  const HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_RCDATA);
  const HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  return std::string_view(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}

}  // namespace

void UseUserLanguage() {
  if (!UsesSimplifiedChinese(GetUserDefaultUILanguage())) return;
  Catalogue().emplace(ResourceBytes(IDR_ZH_CN_CATALOGUE));
}

const char* Translate(const char* english) {
  if (!Catalogue()) return english;
  const std::optional<std::string_view> translation = Catalogue()->Find(english);
  return translation ? translation->data() : english;
}

}  // namespace zerulin
