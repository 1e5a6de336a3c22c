#include "scrt/script/ParseAhead.h"

#include <algorithm>
#include <mutex>

#include "scrt/script/Parser.h"

namespace scrt::script {

namespace {

constexpr int kWorkers = 2;

// One lock for every ParseAhead and its scripts: the UI thread and the workers
// only meet here for a moment before and after each parse.
struct Registry {
  std::mutex lock;
  std::condition_variable parsed;
  std::vector<ParseAhead*> live;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

ParseAhead::ParseAhead(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  scripts.resize(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) scripts[i].text = std::move(texts[i]);
  Registry& registry = TheRegistry();
  {
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.live.push_back(this);
  }
  // Two workers: the longest script on one, the next ones (those a document
  // asks for first) on the other.
  for (int i = 0; i < kWorkers; ++i) workers.emplace_back([this] { Work(); });
}

ParseAhead::~ParseAhead() {
  Registry& registry = TheRegistry();
  {
    std::lock_guard<std::mutex> guard(registry.lock);
    stopping = true;
    registry.live.erase(std::find(registry.live.begin(), registry.live.end(), this));
  }
  for (std::thread& worker : workers) worker.join();
}

void ParseAhead::Work() {
  Registry& registry = TheRegistry();
  for (;;) {
    Script* next = nullptr;
    {
      std::lock_guard<std::mutex> guard(registry.lock);
      if (stopping) return;
      for (Script& script : scripts) {
        if (script.state == State::Waiting) {
          next = &script;
          break;
        }
      }
      if (!next) return;
      next->state = State::Parsing;
    }
    std::shared_ptr<Program> program;
    try {
      program = ParseProgram(next->text, std::string());
    } catch (...) {
      // The script's own load parses it again and reports the error with its address.
    }
    {
      std::lock_guard<std::mutex> guard(registry.lock);
      next->program = std::move(program);
      next->state = State::Parsed;
    }
    registry.parsed.notify_all();
  }
}

std::shared_ptr<Program> ParseScript(std::string_view text, std::string url) {
  Registry& registry = TheRegistry();
  std::shared_ptr<Program> program;
  {
    std::unique_lock<std::mutex> guard(registry.lock);
    for (ParseAhead* ahead : registry.live) {
      auto found = std::find_if(ahead->scripts.begin(), ahead->scripts.end(), [&](const ParseAhead::Script& s) {
        return s.state != ParseAhead::State::Taken && s.text == text;
      });
      if (found == ahead->scripts.end()) continue;
      ParseAhead::Script& script = *found;
      // No worker holds a script once it is marked parsed, and the list lives
      // as long as its ParseAhead, which the thread that uses it ends.
      registry.parsed.wait(guard, [&] { return script.state != ParseAhead::State::Parsing; });
      if (script.state == ParseAhead::State::Parsed) program = std::move(script.program);
      script.state = ParseAhead::State::Taken;
      break;
    }
  }
  if (!program) return ParseProgram(text, std::move(url));
  program->url = std::move(url);
  return program;
}

}  // namespace scrt::script
