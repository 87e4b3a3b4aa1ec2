// Headless Chromium driven through its DevTools pipe: opens a page, reads
// values the page computes, and closes the browser (so its profile, the
// page's IndexedDB among it, is written out). The browser reaches no host
// but 127.0.0.1.
//
// The pipe rather than --dump-dom with a virtual time budget: virtual time
// runs on while IndexedDB works, so a page whose files come from there would
// be dumped before it starts.
#pragma once

#include "platform/display/utf8.h"
#include "tests/support/cleanup_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class HeadlessChromium {
public:
  HeadlessChromium(const std::filesystem::path& chromium, const std::filesystem::path& profile) {
    int commands[2], replies[2];
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0)
      return;
    // Chromium's own temporary files in the profile, which the test
    // removes: a browser that is killed leaves them.
    const std::filesystem::path temporary = profile / "tmp";
    std::error_code ignored;
    std::filesystem::create_directories(temporary, ignored);
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0); // its helper processes go with it
      cleanup_guard::end_with_test(test);
      setenv("TMPDIR", temporary.c_str(), 1);
      // The DevTools pipe: commands on descriptor 3, replies on 4 (moved
      // out of the way first: either end may itself be 3 or 4, and dup2 to
      // the same descriptor would keep its close-on-exec).
      const int in = fcntl(commands[0], F_DUPFD_CLOEXEC, 10), out = fcntl(replies[1], F_DUPFD_CLOEXEC, 10);
      dup2(in, 3);
      dup2(out, 4);
      const int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      const std::string profile_option = "--user-data-dir=" + profile.string();
      execl(chromium.c_str(), chromium.c_str(), "--headless", "--no-sandbox", "--disable-gpu",
            "--remote-debugging-pipe", profile_option.c_str(), "--no-first-run",
            "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "about:blank",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(commands[0]);
    close(replies[1]);
    // Its helper processes are no children of the test: the whole group
    // is ended with the test.
    if (pid_ > 0)
      guard_ = cleanup_guard::process(pid_);
    to_browser_ = commands[1];
    from_browser_ = replies[0];
  }

  ~HeadlessChromium() {
    if (pid_ <= 0)
      return;
    call("Browser.close", "{}", false);
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    cleanup_guard::release(guard_);
    close(to_browser_);
    close(from_browser_);
  }
  HeadlessChromium(const HeadlessChromium&) = delete;
  HeadlessChromium& operator=(const HeadlessChromium&) = delete;

  // Opens the page in a new tab, which the other calls then talk to.
  bool open(const std::string& url) {
    const auto target = call("Target.createTarget", "{\"url\":" + quote(url) + "}", false);
    const auto target_id = target ? string_after(*target, "\"targetId\":") : std::nullopt;
    if (!target_id)
      return false;
    const auto attached = call("Target.attachToTarget",
                               "{\"targetId\":" + quote(*target_id) + ",\"flatten\":true}", false);
    const auto session = attached ? string_after(*attached, "\"sessionId\":") : std::nullopt;
    if (!session)
      return false;
    session_ = *session;
    return true;
  }

  // The value of a JavaScript expression that gives a string (or a promise
  // of one, waited for); none when it gives anything else or the browser
  // does not answer.
  std::optional<std::string> evaluate(const std::string& expression) {
    const auto reply = call("Runtime.evaluate",
                            "{\"expression\":" + quote(expression) + ",\"returnByValue\":true,\"awaitPromise\":true}",
                            true);
    if (!reply || reply->find("\"type\":\"string\"") == std::string::npos)
      return std::nullopt;
    return string_after(*reply, "\"value\":");
  }

  // Presses and releases a key on the page, as a keyboard would: `key` is
  // the event's key value, `code` its Windows key code; held for `repeats`
  // auto-repeats before it is released.
  bool press(const std::string& key, int code, int repeats = 0) {
    const auto send = [&](const char* type, bool repeat) {
      const std::string params = std::string("{\"type\":\"") + type + "\",\"key\":" + quote(key) +
                                 ",\"windowsVirtualKeyCode\":" + std::to_string(code) +
                                 (repeat ? ",\"autoRepeat\":true" : "") + "}";
      return call("Input.dispatchKeyEvent", params, true).has_value();
    };
    if (!send("keyDown", false))
      return false;
    for (int i = 0; i < repeats; ++i)
      if (!send("keyDown", true))
        return false;
    return send("keyUp", false);
  }

  // A mouse event at a point of the page (CSS pixels): `type` mousePressed,
  // mouseMoved or mouseReleased, the button ("left", "right", "none"), the
  // buttons held (1 left, 2 right) and the click count.
  bool mouse(const std::string& type, double x, double y, const std::string& button, int buttons, int clicks) {
    const std::string params = "{\"type\":\"" + type + "\",\"x\":" + std::to_string(x) + ",\"y\":" +
                               std::to_string(y) + ",\"button\":\"" + button + "\",\"buttons\":" +
                               std::to_string(buttons) + ",\"clickCount\":" + std::to_string(clicks) + "}";
    return call("Input.dispatchMouseEvent", params, true).has_value();
  }

  // The wheel turned at a point of the page: negative delta_y is up;
  // modifiers 2 is Ctrl.
  bool wheel(double x, double y, int delta_y, int modifiers) {
    const std::string params = "{\"type\":\"mouseWheel\",\"x\":" + std::to_string(x) + ",\"y\":" +
                               std::to_string(y) + ",\"deltaX\":0,\"deltaY\":" + std::to_string(delta_y) +
                               ",\"modifiers\":" + std::to_string(modifiers) + "}";
    return call("Input.dispatchMouseEvent", params, true).has_value();
  }

  // A finger touching (touchStart), moving (touchMove) or leaving (touchEnd).
  bool touch(const std::string& type, double x, double y) {
    const std::string points =
        type == "touchEnd" ? "[]" : "[{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}]";
    return call("Input.dispatchTouchEvent", "{\"type\":\"" + type + "\",\"touchPoints\":" + points + "}", true)
        .has_value();
  }

  // Drags these files onto the page and drops them there.
  bool drop(const std::vector<std::string>& paths) {
    std::string files;
    for (const std::string& path : paths)
      files += (files.empty() ? "" : ",") + quote(path);
    for (const char* type : {"dragEnter", "dragOver", "drop"}) {
      const std::string params = std::string("{\"type\":\"") + type +
                                 "\",\"x\":100,\"y\":100,\"data\":{\"items\":[],\"files\":[" + files +
                                 "],\"dragOperationsMask\":1}}";
      if (!call("Input.dispatchDragEvent", params, true))
        return false;
    }
    return true;
  }

  // Files the page offers for download are saved into this directory
  // (without it a headless browser may show them in place of the page).
  bool allow_downloads(const std::filesystem::path& directory) {
    return call("Browser.setDownloadBehavior",
                "{\"behavior\":\"allow\",\"downloadPath\":" + quote(directory.string()) + "}", false)
        .has_value();
  }

  // Puts these files into the page's <input type=file> that the CSS
  // selector finds, as a user choosing them would (its change event
  // follows).
  bool choose_files(const std::string& selector, const std::vector<std::string>& paths) {
    const auto document = call("DOM.getDocument", "{}", true);
    const auto root = document ? number_after(*document, "\"nodeId\":") : std::nullopt;
    if (!root)
      return false;
    const auto found = call("DOM.querySelector",
                            "{\"nodeId\":" + std::to_string(*root) + ",\"selector\":" + quote(selector) + "}", true);
    const auto node = found ? number_after(*found, "\"nodeId\":") : std::nullopt;
    if (!node || *node == 0)
      return false;
    std::string files;
    for (const std::string& path : paths)
      files += (files.empty() ? "" : ",") + quote(path);
    return call("DOM.setFileInputFiles", "{\"files\":[" + files + "],\"nodeId\":" + std::to_string(*node) + "}",
                true)
        .has_value();
  }

  // Evaluates the expression again and again until it gives a string that
  // is not empty; empty when the wait runs out first.
  std::string wait_for(const std::string& expression, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (const auto value = evaluate(expression); value && !value->empty())
        return *value;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

private:
  static constexpr int REPLY_WAIT_MS = 30000;

  static std::string quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        static constexpr char HEX[] = "0123456789abcdef";
        out += "\\u00";
        out += HEX[(c >> 4) & 15];
        out += HEX[c & 15];
      } else {
        out += c;
      }
    }
    return out + "\"";
  }

  static unsigned hex4(const std::string& text, size_t at) {
    return static_cast<unsigned>(std::stoul(text.substr(at, 4), nullptr, 16));
  }

  // The JSON number that follows the first occurrence of `key`.
  static std::optional<long> number_after(const std::string& message, const std::string& key) {
    const size_t at = message.find(key);
    if (at == std::string::npos || at + key.size() >= message.size() || !std::isdigit(static_cast<unsigned char>(message[at + key.size()])))
      return std::nullopt;
    return std::stol(message.substr(at + key.size()));
  }

  // The JSON string that follows the first occurrence of `key`.
  static std::optional<std::string> string_after(const std::string& message, const std::string& key) {
    size_t at = message.find(key);
    if (at == std::string::npos || message.compare(at + key.size(), 1, "\"") != 0)
      return std::nullopt;
    at += key.size() + 1;
    std::string out;
    while (at < message.size() && message[at] != '"') {
      if (message[at] != '\\') {
        out += message[at++];
        continue;
      }
      const char escape = message[at + 1];
      at += 2;
      switch (escape) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'u': {
        char32_t code = hex4(message, at);
        at += 4;
        if (code >= 0xD800 && code < 0xDC00 && message.compare(at, 2, "\\u") == 0) {
          code = 0x10000 + ((code - 0xD800) << 10) + (hex4(message, at + 2) - 0xDC00);
          at += 6;
        }
        utf8_append(out, code);
        break;
      }
      default: out += escape; break; // \" \\ \/
      }
    }
    return out;
  }

  // Sends one command and returns its reply, skipping the events between.
  std::optional<std::string> call(const std::string& method, const std::string& params, bool in_session) {
    if (pid_ <= 0)
      return std::nullopt;
    const int id = next_id_++;
    std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params;
    if (in_session)
      message += ",\"sessionId\":" + quote(session_);
    message += "}";
    message += '\0';
    if (write(to_browser_, message.data(), message.size()) != static_cast<ssize_t>(message.size()))
      return std::nullopt;
    const std::string start = "{\"id\":" + std::to_string(id) + ",";
    while (true) {
      const size_t end = received_.find('\0');
      if (end != std::string::npos) {
        std::string reply = received_.substr(0, end);
        received_.erase(0, end + 1);
        if (reply.starts_with(start))
          return reply;
        continue;
      }
      pollfd p{from_browser_, POLLIN, 0};
      if (poll(&p, 1, REPLY_WAIT_MS) <= 0)
        return std::nullopt;
      char buffer[65536];
      const ssize_t got = read(from_browser_, buffer, sizeof buffer);
      if (got <= 0)
        return std::nullopt;
      received_.append(buffer, static_cast<size_t>(got));
    }
  }

  pid_t pid_ = -1;
  int guard_ = -1;
  int to_browser_ = -1, from_browser_ = -1;
  int next_id_ = 1;
  std::string session_;
  std::string received_;
};
