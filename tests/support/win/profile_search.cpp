/*
 * Walks the user's local and roaming application data, internet cache, cookie and temporary
 * folders recursively. Each file is read whole, and its full path is collected when its name or
 * its bytes contain the marker. The result is a set, so a file reached from two of those folders
 * is listed once. A folder the system cannot name, or cannot open, is skipped.
 */
#include "tests/support/win/profile_search.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <fstream>
#include <iterator>

namespace zerulin {
namespace {

// Folders that lead elsewhere (Wine links the user's documents to the Linux home) are left out.
void Search(const std::string& folder, std::string_view marker, std::set<std::string>* found) {
  WIN32_FIND_DATAA entry;
  // The pattern folder\* lists every entry in the folder, subfolders included.
  const HANDLE walk = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (walk == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = entry.cFileName;
    const std::string path = folder + "\\" + name;
    // "." and ".." are skipped, because descending into them would recurse without end.
    if (name == "." || name == ".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      continue;
    }
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      Search(path, marker, found);
      continue;
    }
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as empty bytes, so only its name can match.
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (name.find(marker) != std::string::npos || bytes.find(marker) != std::string::npos) {
      found->insert(path);
    }
  } while (FindNextFileA(walk, &entry));
  FindClose(walk);
}

}  // namespace

std::set<std::string> UserFilesHolding(std::string_view marker) {
  std::set<std::string> found;
  for (const int folder :
       {CSIDL_LOCAL_APPDATA, CSIDL_APPDATA, CSIDL_INTERNET_CACHE, CSIDL_COOKIES}) {
    char path[MAX_PATH];
    // A folder the system does not report is skipped rather than failing the search.
    if (SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK) {
      Search(path, marker, &found);
    }
  }
  char temporary[MAX_PATH];
  // GetTempPathA returns the length without the terminating null, or a length of MAX_PATH or more
  // when the buffer is too small; both that case and 0 are skipped.
  if (const DWORD length = GetTempPathA(MAX_PATH, temporary); length > 0 && length < MAX_PATH) {
    Search(std::string(temporary, length - 1), marker, &found);  // without its last backslash
  }
  return found;
}

}  // namespace zerulin
