#include "request_parts.h"

#include "command_table.h"

namespace kelpa::fw {
namespace {

// A head is a few dozen bytes; one much longer is no head of ours.
constexpr std::size_t kMaxHead = 4096;

std::string error_answer(const Json& id, const std::string& message) {
  Json a = Json::object();
  a["id"] = id;
  a["ok"] = false;
  a["error"] = message;
  return dump_json(a);
}

struct Head {
  Json id = nullptr;
  std::string command;
  std::size_t index = 0;
  bool last = false;
};

// The head of a part, or nothing when it has none that can be read; `id` gets the request's id
// whenever the head has a readable one, so that even a malformed part is answered under it.
std::optional<Head> read_head(std::string_view head_text, Json& id) {
  Json head = Json::parse(head_text, nullptr, false);
  if (!head.is_object()) return std::nullopt;
  const auto found = head.find("id");
  if (found != head.end() && (found->is_number() || found->is_string())) id = *found;
  const auto cmd = head.find("cmd");
  const auto index = head.find("index");
  const auto last = head.find("last");
  if (id.is_null() || cmd == head.end() || !cmd->is_string() || index == head.end() || !index->is_number_unsigned() ||
      last == head.end() || !last->is_boolean()) {
    return std::nullopt;
  }
  Head h;
  h.id = id;
  h.command = cmd->get<std::string>();
  h.index = index->get<std::size_t>();
  h.last = last->get<bool>();
  return h;
}

}  // namespace

RequestParts::Outcome RequestParts::add(const std::string& window_label, std::string_view part) {
  Outcome out;
  out.kind = Outcome::Kind::Refused;
  std::string_view rest = part.substr(kPartPrefix.size());
  const std::size_t line_end = rest.find('\n');
  Json id = nullptr;
  std::optional<Head> head;
  if (line_end != std::string_view::npos && line_end <= kMaxHead) head = read_head(rest.substr(0, line_end), id);
  if (!head) {
    out.answer = error_answer(id, "invalid request: a request part without a readable head");
    return out;
  }
  const std::string_view piece = rest.substr(line_end + 1);

  if (head->index == 0) {
    Joining fresh;
    fresh.id = head->id;
    fresh.command = head->command;
    fresh.limit = limit_of_(head->command);
    joining_.insert_or_assign(window_label, std::move(fresh));
  }
  const auto found = joining_.find(window_label);
  if (found == joining_.end() || found->second.id != head->id || found->second.next != head->index) {
    // The part that came before it was refused or lost: the request cannot be whole.
    if (found != joining_.end() && found->second.id == head->id) joining_.erase(found);
    out.answer = error_answer(head->id, "invalid request: part " + std::to_string(head->index) + " of request " +
                                            head->id.dump() + " came out of order");
    return out;
  }
  Joining& joining = found->second;
  if (piece.size() > joining.limit - joining.text.size()) {
    out.answer = error_answer(head->id, request_too_large(joining.command, joining.limit));
    joining_.erase(found);
    return out;
  }
  joining.text.append(piece);
  joining.next += 1;
  if (!head->last) {
    out.kind = Outcome::Kind::Waiting;
    return out;
  }
  out.kind = Outcome::Kind::Complete;
  out.text = std::move(joining.text);
  joining_.erase(found);
  return out;
}

void RequestParts::forget(std::string_view window_label) {
  const auto found = joining_.find(window_label);
  if (found != joining_.end()) joining_.erase(found);
}

}  // namespace kelpa::fw
