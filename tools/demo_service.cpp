/*
 * A loopback HTTP server that stands in for the lookup service. A POST issues a session id, keeps
 * it in sessions_ and sends it as a cookie. A GET for /<number>.html renders the result page, with
 * rows only when the number is in the account map and the request carries an issued session.
 * ReadDemoAccounts builds that map from tab-separated lines, and DemoResultPage builds the escaped
 * HTML. sessions_ is shared by the server's threads under sessionsMutex_; Bind must come before
 * Serve, and Start does both with Serve on thread_.
 */
#include "tools/demo_service.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>

namespace zerulin {
namespace {

constexpr char kSessionCookie[] = "ZERULIN_SESSION";

// Splits at every tab and keeps empty fields: "a\t\tb" gives {"a", "", "b"}, and a line with no
// tab gives one field. On the last field tab is npos, so tab - start wraps to a huge count and
// substr takes the rest.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  while (true) {
    auto tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Account data is typed by people; keep it from breaking the markup.
std::string EscapeHtml(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The values of the "Cookie" request header, one "name=value" piece at a time.
std::vector<std::string> CookieValues(const httplib::Request& request, const std::string& name) {
  std::vector<std::string> values;
  auto [first, last] = request.headers.equal_range("Cookie");
  for (auto header = first; header != last; ++header) {
    std::istringstream pieces(header->second);
    std::string piece;
    while (std::getline(pieces, piece, ';')) {
      // Leading spaces after each ';' are dropped, so "a=1; ZERULIN_SESSION=x" yields "x"; a piece
      // made only of spaces is skipped.
      auto begin = piece.find_first_not_of(' ');
      if (begin == std::string::npos) continue;
      piece.erase(0, begin);
      // The '=' check rejects longer names that share the prefix, such as "ZERULIN_SESSIONX=1".
      // "ZERULIN_SESSION=" yields an empty value, and every match in every Cookie header is kept.
      if (piece.size() > name.size() && piece.compare(0, name.size(), name) == 0 &&
          piece[name.size()] == '=') {
        values.push_back(piece.substr(name.size() + 1));
      }
    }
  }
  return values;
}

}  // namespace

DemoAccounts ReadDemoAccounts(std::istream& in) {
  DemoAccounts accounts;
  std::string line;
  while (std::getline(in, line)) {
    // Drops a trailing carriage return, so CRLF files parse like LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto fields = SplitTabs(line);
    // The account entry is made before the field count is checked, so a number-only line records
    // an account with no roles, and a repeated number appends to the same list.
    auto& roles = accounts[fields[0]];
    if (fields.size() == 1) continue;
    // Missing trailing fields become empty strings; fields past the fifth are dropped.
    fields.resize(5);
    roles.push_back({fields[1], fields[2], fields[3], fields[4]});
  }
  return accounts;
}

std::string DemoResultPage(const std::string& number, const std::vector<DemoRole>& roles) {
  std::string page =
      "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>LOL 全区角色查询 - " +
      EscapeHtml(number) +
      "</title></head>\n<body>\n<table class=\"roles\">\n"
      "<tr><th>玩家昵称</th><th>大区</th><th>等级</th><th>段位</th><th>胜率</th><th>最近游戏</th></"
      "tr>\n";
  for (std::size_t i = 0; i < roles.size(); ++i) {
    const DemoRole& role = roles[i];
    char winRate[16];
    // The win rate comes from the row index: rows 0, 1 and 2 give 48%, 55% and 53%, since (i * 7)
    // % 9 is 0, 7 and 5.
    std::snprintf(winRate, sizeof winRate, "%zu%%", 48 + (i * 7) % 9);
    // The last cell ends in the digit 1 + i % 9, so row 9 shows the same digit as row 0.
    page += "<tr>\n  <td>" + EscapeHtml(role.nickname) + "</td>\n  <td class=\"area\">" +
            EscapeHtml(role.region) + "</td>\n  <td>" + EscapeHtml(role.level) + "</td>\n  <td>" +
            EscapeHtml(role.tier) + "</td>\n  <td>" + winRate + "</td>\n  <td>2026-12-0" +
            std::to_string(1 + i % 9) + "</td>\n</tr>\n";
  }
  // Uses a th cell rather than td, so an empty result still has no row cells.
  if (roles.empty()) page += "<tr><th colspan=\"6\">没有查到角色</th></tr>\n";
  page += "</table>\n</body>\n</html>\n";
  return page;
}

// nextSession_ is seeded from std::random_device, so session ids differ from one run to the next.
DemoService::DemoService(DemoAccounts accounts, Hooks hooks)
    : accounts_(std::move(accounts)),
      hooks_(std::move(hooks)),
      server_(std::make_unique<httplib::Server>()),
      nextSession_(std::random_device{}()) {
  // The library's own options add SO_REUSEPORT, which lets a second service bind a port that
  // a first one serves; SO_REUSEADDR alone only lets a restart bind while old connections close.
  server_->set_socket_options([this](int socket) {
    const int yes = 1;
    // Bind refuses to use the port unless this setsockopt call succeeded.
    socketOptionsSet_ = setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0;
    // Bind keeps this socket to call listen on it a second time.
    socket_ = socket;
  });
  server_->set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        // Routing stops only when a before hook exists and returns true; with no hook, every
        // request reaches the routes.
        return hooks_.before && hooks_.before(request, response)
                   ? httplib::Server::HandlerResponse::Handled
                   : httplib::Server::HandlerResponse::Unhandled;
      });
  server_->Post(
      "/index/ajax_lol.html", [this](const httplib::Request& request, httplib::Response& response) {
        if (hooks_.received) hooks_.received(request);
        std::string session;
        {
          std::lock_guard lock(sessionsMutex_);
          char id[32];
          // The counter is multiplied by an odd constant modulo 2^64, which maps distinct counters
          // to distinct ids. %016llx writes 16 hex digits, which fit the 32-byte buffer with room
          // to spare.
          std::snprintf(id, sizeof id, "%016llx", ++nextSession_ * 0x9E3779B97F4A7C15ull);
          session = id;
          // Ids are only ever added, so the set grows for the life of the service.
          sessions_.insert(session);
        }
        // Path=/ makes clients send the cookie with the later GET of the page.
        response.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + session + "; Path=/");
        // The request body is never read, so any POST to this path gets a new session.
        response.set_content("{\"status\":1}", "application/json; charset=utf-8");
      });
  // [^/]* captures the single path segment before ".html", which may be empty.
  server_->Get(R"(/([^/]*)\.html)",
               [this](const httplib::Request& request, httplib::Response& response) {
                 if (hooks_.received) hooks_.received(request);
                 std::string number = request.matches[1];
                 std::vector<DemoRole> none;
                 auto account = accounts_.find(number);
                 // An unknown number and a missing session both give the page without rows.
                 bool known = account != accounts_.end() && HasSession(request);
                 response.set_content(DemoResultPage(number, known ? account->second : none),
                                      "text/html; charset=utf-8");
               });
}

DemoService::~DemoService() { Stop(); }

bool DemoService::HasSession(const httplib::Request& request) {
  // The lock is needed because the POST handler inserts into sessions_ from another server thread.
  std::lock_guard lock(sessionsMutex_);
  for (const auto& value : CookieValues(request, kSessionCookie)) {
    if (sessions_.count(value) != 0) return true;
  }
  return false;
}

int DemoService::Bind(int port) {
  // bind_to_any_port returns the port it chose; bind_to_port returns a bool, mapped here to the
  // port or -1.
  const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                              : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  // The library listens with a backlog of 5, so that a few dozen queries at once would have
  // their connections dropped and retried a second later; listening again raises it.
  if (bound < 0 || !socketOptionsSet_ || ::listen(socket_, SOMAXCONN) != 0) return -1;
  return bound;
}

// Blocks until Stop; Bind must have succeeded first.
void DemoService::Serve() { server_->listen_after_bind(); }

int DemoService::Start(int port) {
  const int bound = Bind(port);
  if (bound < 0) return -1;
  // The thread uses this; Stop joins it before the service is destroyed.
  thread_ = std::thread([this] { Serve(); });
  // A stop that comes before the accept loop runs would be lost and leave Stop() waiting.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  return bound;
}

void DemoService::Stop() {
  // Runs even when nothing was started; the joinable check lets Stop run twice, once directly and
  // once from the destructor.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace zerulin
