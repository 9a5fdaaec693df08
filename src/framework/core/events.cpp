/*
 * Keeps, under one mutex, which window labels listen to which event names, and sends messages to
 * them. emit and emit_to check the name, then deliver builds the text once on the calling thread
 * and posts a task that sends it to each listener. The listeners are read again inside that task,
 * so a window forgotten in between gets nothing.
 */
#include "events.h"

#include <vector>

#include "error.h"
#include "platform.h"

namespace kelpa::fw {

bool EventHub::valid_name(std::string_view name) {
  if (name.empty() || name.size() > 256) return false;
  for (unsigned char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
              c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void EventHub::listen(const std::string& label, const std::string& event) {
  if (!valid_name(event)) throw CommandError("invalid event name: " + event);
  std::lock_guard lock(mutex_);
  // A set holds a name once, so one unlisten undoes repeated listens.
  listening_[label].insert(event);
}

void EventHub::unlisten(const std::string& label, const std::string& event) {
  std::lock_guard lock(mutex_);
  // Uses find because operator[] would create an entry for a window that never listened.
  if (auto it = listening_.find(label); it != listening_.end()) it->second.erase(event);
}

void EventHub::forget_window(const std::string& label) {
  std::lock_guard lock(mutex_);
  listening_.erase(label);
}

bool EventHub::listening(const std::string& label, const std::string& event) const {
  std::lock_guard lock(mutex_);
  auto it = listening_.find(label);
  return it != listening_.end() && it->second.count(event) != 0;
}

std::string EventHub::message(const std::string& event, const Json& payload) {
  // {"event":…,"payload":…} written around the payload, which is never copied (the change list of
  // a bulk action is megabytes).
  std::string text = R"({"event":)";
  append_json_string(text, event);
  text += R"(,"payload":)";
  append_json(text, payload);
  text.push_back('}');
  return text;
}

void EventHub::emit(const std::string& event, const Json& payload, const std::string& except_label) {
  if (!valid_name(event)) throw CommandError("invalid event name: " + event);
  deliver({.only = {}, .except = except_label}, event, payload);
}

void EventHub::emit_to(const std::string& label, const std::string& event, const Json& payload) {
  if (!valid_name(event)) throw CommandError("invalid event name: " + event);
  // An empty `only` in Audience means any window, so an empty label let through here would turn a
  // message for one window into a broadcast.
  if (label.empty()) throw CommandError("invalid event target: empty window label");
  deliver({.only = label, .except = {}}, event, payload);
}

// Returns copies of the labels so that the mutex is free again before the platform is called with
// them.
std::vector<std::string> EventHub::listeners(const Audience& audience, const std::string& event) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> labels;
  for (const auto& [label, names] : listening_) {
    if (audience.includes(label) && names.count(event)) labels.push_back(label);
  }
  return labels;
}

void EventHub::deliver(Audience audience, const std::string& event, const Json& payload) {
  // The message of a change over many notes is megabytes: it is not written for nobody. Who
  // listens is asked again on the main thread, where the windows are.
  if (listeners(audience, event).empty()) return;
  // The text is built while capturing, because the payload is only a reference and may be gone
  // when the task runs. The task holds a plain `this`, so the hub has to outlive it.
  platform_.post([this, audience = std::move(audience), event, text = message(event, payload)] {
    for (const auto& label : listeners(audience, event)) platform_.deliver(label, text);
  });
}

}  // namespace kelpa::fw
