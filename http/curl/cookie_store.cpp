#include "http/curl/cookie_store.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "text/ascii.h"

namespace zerulin::cookie_store {
namespace {

constexpr std::string_view kHttpOnly = "#HttpOnly_";

// A cookie's identity: domain, path and name (fields 1, 3 and 6 of a Netscape line), with
// the HttpOnly mark on the domain left out.
std::string KeyOf(std::string_view line) {
  if (line.starts_with(kHttpOnly)) line.remove_prefix(kHttpOnly.size());
  std::string key;
  size_t field = 1;
  for (size_t begin = 0; begin <= line.size(); ++field) {
    size_t end = line.find('\t', begin);
    if (end == std::string_view::npos) end = line.size();
    if (field == 1 || field == 3 || field == 6) key.append(line.substr(begin, end - begin)) += '\t';
    begin = end + 1;
  }
  return key;
}

// The domain a line's cookie belongs to, in lower case and without the leading dot that marks
// a cookie for subdomains too.
std::string DomainOf(std::string_view line) {
  if (line.starts_with(kHttpOnly)) line.remove_prefix(kHttpOnly.size());
  line = line.substr(0, line.find('\t'));
  if (line.starts_with('.')) line.remove_prefix(1);
  return AsciiLowered(std::string(line));
}

std::map<std::string, std::string> ByKey(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> byKey;
  for (const std::string& line : lines) byKey[KeyOf(line)] = line;
  return byKey;
}

struct Cookie {
  std::string line;
  uint64_t setAt = 0;  // a count of the store's writes; smaller is older
};

// Cookies by domain, then by key; and who was set when, oldest first, to find whom to drop.
class Jar {
 public:
  std::vector<std::string> LinesOf(std::string_view host) const {
    std::vector<std::string> lines;
    while (true) {
      if (const auto domain = byDomain_.find(std::string(host)); domain != byDomain_.end()) {
        for (const auto& [key, cookie] : domain->second) lines.push_back(cookie.line);
      }
      const size_t dot = host.find('.');
      if (dot == std::string_view::npos) return lines;
      host.remove_prefix(dot + 1);
    }
  }

  const std::string* Find(const std::string& domain, const std::string& key) const {
    const auto cookies = byDomain_.find(domain);
    if (cookies == byDomain_.end()) return nullptr;
    const auto cookie = cookies->second.find(key);
    return cookie == cookies->second.end() ? nullptr : &cookie->second.line;
  }

  void Put(const std::string& domain, const std::string& key, const std::string& line) {
    Erase(domain, key);
    auto& cookies = byDomain_[domain];
    cookies[key] = Cookie{line, ++writes_};
    byAge_[writes_] = {domain, key};
    if (cookies.size() > kMaxPerDomain) {
      auto oldest = cookies.begin();
      for (auto cookie = cookies.begin(); cookie != cookies.end(); ++cookie) {
        if (cookie->second.setAt < oldest->second.setAt) oldest = cookie;
      }
      Erase(domain, std::string(oldest->first));
    }
    while (byAge_.size() > kMaxCookies) {
      const auto [oldestDomain, oldestKey] = byAge_.begin()->second;
      Erase(oldestDomain, oldestKey);
    }
  }

  void Erase(const std::string& domain, const std::string& key) {
    const auto cookies = byDomain_.find(domain);
    if (cookies == byDomain_.end()) return;
    const auto cookie = cookies->second.find(key);
    if (cookie == cookies->second.end()) return;
    byAge_.erase(cookie->second.setAt);
    cookies->second.erase(cookie);
    if (cookies->second.empty()) byDomain_.erase(cookies);
  }

  void Clear() {
    byDomain_.clear();
    byAge_.clear();
  }

 private:
  std::unordered_map<std::string, std::map<std::string, Cookie>> byDomain_;
  std::map<uint64_t, std::pair<std::string, std::string>> byAge_;
  uint64_t writes_ = 0;
};

struct Store {
  std::mutex mutex;
  Jar jar;
};

// Never destroyed: a request may still be running on another thread while the process exits.
Store& TheStore() {
  static auto* store = new Store();
  return *store;
}

}  // namespace

std::vector<std::string> Snapshot(std::string_view host) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  return store.jar.LinesOf(host);
}

void Update(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  const auto beforeByKey = ByKey(before);
  const auto afterByKey = ByKey(after);
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  for (const auto& [key, line] : afterByKey) {
    const auto old = beforeByKey.find(key);
    if (old == beforeByKey.end() || old->second != line) store.jar.Put(DomainOf(line), key, line);
  }
  for (const auto& [key, line] : beforeByKey) {
    if (afterByKey.contains(key)) continue;
    const std::string domain = DomainOf(line);
    const std::string* stored = store.jar.Find(domain, key);
    if (stored != nullptr && *stored == line) store.jar.Erase(domain, key);
  }
}

void ClearForTesting() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  store.jar.Clear();
}

}  // namespace zerulin::cookie_store
