// LoopbackServer: an HTTP server on a free port of 127.0.0.1 that holds requests back or
// answers every one with an empty page.
#pragma once

#include <winsock2.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zerulin {

class LoopbackServer {
 public:
  // With `answering` false, requests are held until AnswerRequests().
  explicit LoopbackServer(bool answering);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "127.0.0.1:<port>"; empty when the server could not listen.
  std::string host() const;

  // Requests whose head and body have arrived, answered or not.
  int RequestsArrived() const;

  // Answers the requests held so far and every later one with "200 OK" and an empty body.
  void AnswerRequests();

 private:
  void Accept();
  void Serve(SOCKET connection);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool answering_;
  bool stopping_ = false;
  int requests_ = 0;
  int port_ = 0;
  SOCKET listener_ = INVALID_SOCKET;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace zerulin
