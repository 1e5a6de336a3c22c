// Scripts parsed ahead of their use. A document's scripts are parsed only when
// its loading reaches them, one after the other on the UI thread; the engine
// knows them earlier, as soon as their archive is opened, and parsing them on
// a worker thread meanwhile takes the longest of them off the first page's way.
#pragma once

#include <condition_variable>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "scrt/script/Ast.h"

namespace scrt::script {

class ParseAhead {
 public:
  // Starts parsing the texts on worker threads, the longest first.
  explicit ParseAhead(std::vector<std::string> texts);
  // Waits for the script the worker has in hand; the others are dropped.
  ~ParseAhead();
  ParseAhead(const ParseAhead&) = delete;
  ParseAhead& operator=(const ParseAhead&) = delete;

 private:
  friend std::shared_ptr<Program> ParseScript(std::string_view text, std::string url);

  enum class State { Waiting, Parsing, Parsed, Taken };
  struct Script {
    std::string text;
    State state = State::Waiting;
    std::shared_ptr<Program> program;  // none when the parse failed
  };

  void Work();

  std::vector<Script> scripts;
  bool stopping = false;
  std::vector<std::thread> workers;
};

// The tree of a script: the one parsed ahead when a ParseAhead holds the same
// text (waiting for it while it is being parsed), else parsed now. Each tree
// parsed ahead is handed out once. Throws SyntaxError.
std::shared_ptr<Program> ParseScript(std::string_view text, std::string url);

}  // namespace scrt::script
