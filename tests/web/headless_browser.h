// A headless Chromium driven over its DevTools pipe, for tests that need a
// page as a real browser lays it out.
#pragma once

#include <string>

namespace vorlan::testing {

class HeadlessBrowser {
 public:
  // Where Chromium is: VORLAN_CHROMIUM when set, else chromium (or
  // chromium-browser, google-chrome) on PATH; empty when it is nowhere.
  static std::string Find();

  HeadlessBrowser() = default;
  ~HeadlessBrowser();
  HeadlessBrowser(const HeadlessBrowser&) = delete;
  HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

  // Starts `program` with a new empty profile in `profile_dir` (which must
  // not exist yet); its own messages go to `log`. False with `error` set
  // when it does not answer.
  bool Start(const std::string& program, const std::string& profile_dir, const std::string& log,
             std::string& error);
  // Loads `url` in a new tab, waits for its load event and answers the
  // string the JavaScript `expression` gives there. False with `error` set
  // on a failure or after a minute.
  bool Evaluate(const std::string& url, const std::string& expression, std::string& value,
                std::string& error);
  // Closes the browser; done by the destructor too.
  void Stop();

 private:
  bool Send(const std::string& message, std::string& error);
  // The next message whose text holds `needle`; messages before it are
  // skipped.
  bool Receive(const std::string& needle, std::string& message, std::string& error);
  std::string Call(const std::string& method, const std::string& params, const std::string& session,
                   std::string& error);

  int pid_ = -1;
  int to_browser_ = -1;
  int from_browser_ = -1;
  int next_id_ = 1;
  std::string pending_;
};

}  // namespace vorlan::testing
