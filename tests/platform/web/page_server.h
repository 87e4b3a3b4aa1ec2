// A small HTTP server for the page's end-to-end tests: serves the files of
// one directory on 127.0.0.1 (a port the system picks), GET only, one
// request per connection, each connection in a thread of its own (a browser
// may open a connection and send nothing on it for a while).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

class PageServer {
public:
  explicit PageServer(std::filesystem::path root) : root_(std::move(root)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, so the system picks one at bind; getsockname then writes
    // it back into address and has to come after bind.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~PageServer() {
    stop_ = true;
    // Joined before the loop below, because this thread may still append to connections_. It is
    // not joinable when the constructor returned early.
    if (thread_.joinable())
      thread_.join();
    for (std::thread& connection : connections_)
      connection.join();
    if (listener_ >= 0)
      close(listener_);
  }
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // 0 when the server could not start.
  int port() const { return port_; }
  // While held, a request for the program's code (.wasm) waits: the page
  // is there before the program can start.
  void hold_program(bool held) { hold_ = held; }
  std::string url(const std::string& path_and_query) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path_and_query;
  }

private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The timeout bounds how long destruction waits: stop_ is looked at again at least every 100
      // ms.
      if (poll(&p, 1, 100) <= 0)
        continue;
      const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0)
        connections_.emplace_back([this, connection] {
          answer(connection);
          close(connection);
        });
    }
  }

  static std::string content_type(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".html")
      return "text/html; charset=utf-8";
    if (extension == ".js")
      return "text/javascript";
    if (extension == ".wasm")
      return "application/wasm";
    return "application/octet-stream";
  }

  void answer(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{connection, POLLIN, 0};
      if (stop_ || poll(&p, 1, 100) < 0)
        return;
      if (!(p.revents & POLLIN))
        continue;
      const ssize_t got = read(connection, buffer, sizeof buffer);
      if (got <= 0)
        return;
      request.append(buffer, static_cast<size_t>(got));
    }
    // "GET /name?query HTTP/1.1": only plain names of the served directory.
    std::string name;
    if (request.starts_with("GET /")) {
      name = request.substr(5, request.find_first_of(" ?", 5) - 5);
      if (name.find('/') != std::string::npos || name.starts_with("."))
        name.clear();
    }
    while (hold_ && !stop_ && name.ends_with(".wasm"))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::filesystem::path path = root_ / name;
    std::string header, body;
    if (!name.empty() && std::filesystem::is_regular_file(path)) {
      std::ifstream in(path, std::ios::binary);
      body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      header = "HTTP/1.1 200 OK\r\nContent-Type: " + content_type(path) + "\r\n";
    } else {
      header = "HTTP/1.1 404 Not Found\r\n";
    }
    header += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    const std::string response = header + body;
    size_t sent = 0;
    while (sent < response.size()) {
      const ssize_t wrote = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (wrote <= 0)
        return;
      sent += static_cast<size_t>(wrote);
    }
  }

  std::filesystem::path root_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> hold_ = false;
  std::thread thread_;
  std::vector<std::thread> connections_; // only the serving thread adds to it
};
