/*
 * Runs the demo service with the repository's accounts on a free loopback port and hooks into its
 * requests. The before hook sees each request first: it counts form posts and holds them while
 * HoldPosts is in force, and it answers page requests with a page set by ServePage. The received
 * hook records posts once their bodies have been read, so each request is recorded exactly once.
 * mutex_ guards all shared state, and released_ wakes held posts on ReleasePosts or on
 * destruction.
 */
#include "tests/support/role_service.h"

#include <httplib.h>

#include <fstream>
#include <stdexcept>

namespace zerulin {

DemoAccounts RepositoryAccounts() {
  std::ifstream file(ZERULIN_DEMO_ACCOUNTS);
  // ZERULIN_DEMO_ACCOUNTS is a string literal macro, so the message is joined with the path at
  // compile time.
  if (!file) throw std::runtime_error("cannot read " ZERULIN_DEMO_ACCOUNTS);
  return ReadDemoAccounts(file);
}

RoleService::RoleService()
    : service_(RepositoryAccounts(),
               {.before = [this](const httplib::Request& request,
                                 httplib::Response& response) { return Before(request, response); },
                .received =
                    [this](const httplib::Request& request) {
                      if (request.method == "POST") Record(request);
                    }}) {
  // Start reports failure with a port of 0 or below, and the constructor turns that into an
  // exception.
  port_ = service_.Start();
  if (port_ <= 0) throw std::runtime_error("the test service found no free port");
}

RoleService::~RoleService() {
  {
    std::lock_guard lock(mutex_);
    // stopping_ is set under the lock and before Stop, so any post still waiting in Before sees
    // the predicate turn true and can finish.
    stopping_ = true;
  }
  released_.notify_all();
  service_.Stop();
}

Text RoleService::host() const { return Text("127.0.0.1:" + std::to_string(port_)); }

std::vector<ReceivedRequest> RoleService::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int RoleService::PostsArrived() const {
  std::lock_guard lock(mutex_);
  return postsArrived_;
}

void RoleService::HoldPosts() {
  std::lock_guard lock(mutex_);
  holdPosts_ = true;
}

void RoleService::ReleasePosts() {
  {
    std::lock_guard lock(mutex_);
    holdPosts_ = false;
  }
  released_.notify_all();
}

void RoleService::ServePage(std::string page) {
  std::lock_guard lock(mutex_);
  page_ = std::move(page);
}

bool RoleService::Before(const httplib::Request& request, httplib::Response& response) {
  if (request.method == "POST") {
    std::unique_lock lock(mutex_);
    ++postsArrived_;
    // The arrival is counted before waiting, so PostsArrived includes posts that are still held.
    released_.wait(lock, [this] { return !holdPosts_ || stopping_; });
    return false;  // recorded once its body has been read
  }
  // Page requests are recorded here because they never reach the received hook's POST branch.
  Record(request);
  std::lock_guard lock(mutex_);
  // Without a ServePage page, false leaves the request to the service, which answers with the
  // account's own page.
  if (!page_) return false;
  response.set_content(*page_, "text/html; charset=utf-8");
  return true;
}

void RoleService::Record(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(
      {request.method, request.path, request.body, request.get_header_value("Cookie")});
}

}  // namespace zerulin
