// The Windows programs say what they are: their version resource read back through the version
// API, the application icon and the manifest, as Explorer and the loader see them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace zerulin {
namespace {

// Widens each char to one wchar_t as it stands, so it gives the right text only for ASCII paths
// and values.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A program's version resource, read as Explorer reads it.
class VersionInfo {
 public:
  explicit VersionInfo(const std::string& program) {
    const std::wstring path = Wide(program);
    // The size is 0 when the file has no version resource or cannot be read, which leaves info_
    // empty.
    info_.resize(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    if (info_.empty() ||
        !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info_.size()), info_.data())) {
      // With info_ cleared, every Query returns null, so Value and FileVersion come back empty and
      // the checks fail on a comparison instead of reading a bad block.
      info_.clear();
    }
  }

  // One value, in English (United States, Unicode); empty when there is none.
  std::wstring Value(const std::wstring& name) const {
    UINT length = 0;
    const void* value = Query(L"\\StringFileInfo\\040904B0\\" + name, &length);
    // length - 1 drops the last counted character, taken to be the closing null: a value reported
    // with length 8 yields 7 characters.
    return value == nullptr || length == 0
               ? std::wstring()
               : std::wstring(static_cast<const wchar_t*>(value), length - 1);
  }

  // The fixed file version: major, minor, patch, build; empty when there is none.
  std::vector<int> FileVersion() const {
    UINT length = 0;
    // The path "\\" asks for the root block, which holds the VS_FIXEDFILEINFO.
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query(L"\\", &length));
    if (fixed == nullptr) return {};
    // Each DWORD packs two 16-bit parts, high word first: dwFileVersionMS 0x00010002 and
    // dwFileVersionLS 0x00030000 give {1, 2, 3, 0}.
    return {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
            HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
  }

 private:
  const void* Query(const std::wstring& path, UINT* length) const {
    void* value = nullptr;
    if (info_.empty() ||
        !VerQueryValueW(const_cast<char*>(info_.data()), path.c_str(), &value, length)) {
      return nullptr;
    }
    return value;
  }

  std::vector<char> info_;
};

// The program's resources, read without running it.
class Resources {
 public:
  // The flags map the file for resource lookups only; module_ is null when loading fails, and
  // HasIcon and Manifest both check that first.
  explicit Resources(const std::string& program)
      : module_(LoadLibraryExW(Wide(program).c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~Resources() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // Copying is deleted so that each loaded module is freed exactly once.
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  bool HasIcon() const {
    // Looks up icon id 1 at 32 by 32; any non-null handle counts as present.
    return module_ != nullptr && LoadImageW(module_, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0);
  }

  std::string Manifest() const {
    // A chain of lookups (resource id 1, type 24) in which a null at any step ends in an empty
    // string.
    const HRSRC found = module_ == nullptr
                            ? nullptr
                            : FindResourceW(module_, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(module_, found);
    const char* bytes =
        loaded == nullptr ? nullptr : static_cast<const char*>(LockResource(loaded));
    // SizeofResource gives the byte count, so the string holds the raw manifest with no closing
    // null needed.
    return bytes == nullptr ? std::string() : std::string(bytes, SizeofResource(module_, found));
  }

 private:
  HMODULE module_;
};

struct Program {
  std::string path;
  std::wstring name;
  std::wstring description;
  // Each entry only has to appear somewhere in the manifest text, in any order.
  std::vector<std::string> manifestHolds;
};

// The query program's list leaves out the common-controls entry, so only the window program is
// checked for it.
const Program kPrograms[] = {
    {ZERULIN_WINDOW_PROGRAM,
     L"zerulin",
     L"Zerulin role lookup window",
     {"Microsoft.Windows.Common-Controls", "asInvoker", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}},
    {ZERULIN_QUERY_PROGRAM,
     L"zerulin-query",
     L"Zerulin role lookup from the command line",
     {"asInvoker", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}},
};

TEST(ProgramResourcesTest, BothProgramsCarryTheirVersion) {
  for (const Program& program : kPrograms) {
    // Labels each failure with the program's path, so it is clear which of the two programs
    // failed.
    SCOPED_TRACE(program.path);
    const VersionInfo version(program.path);
    EXPECT_EQ(version.Value(L"ProductName"), L"Zerulin");
    EXPECT_EQ(version.Value(L"ProductVersion"), Wide(ZERULIN_VERSION));
    EXPECT_EQ(version.Value(L"FileVersion"), Wide(ZERULIN_VERSION));
    EXPECT_EQ(version.Value(L"FileDescription"), program.description);
    EXPECT_EQ(version.Value(L"OriginalFilename"), program.name + L".exe");
    EXPECT_EQ(version.Value(L"CompanyName"), L"The Zerulin developers");
    EXPECT_EQ(version.Value(L"LegalCopyright"), L"Copyright 2026 The Zerulin developers");
    // The parentheses keep the commas inside the braces from splitting the macro's arguments; the
    // expected build number is 0.
    EXPECT_EQ(version.FileVersion(), (std::vector<int>{ZERULIN_VERSION_NUMBERS, 0}));
  }
}

TEST(ProgramResourcesTest, BothProgramsCarryTheIconAndTheirManifest) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.path);
    const Resources resources(program.path);
    EXPECT_TRUE(resources.HasIcon());
    const std::string manifest = resources.Manifest();
    for (const std::string& held : program.manifestHolds) {
      // Streaming held names the missing piece in the failure message.
      EXPECT_NE(manifest.find(held), std::string::npos) << held;
    }
  }
}

}  // namespace
}  // namespace zerulin
