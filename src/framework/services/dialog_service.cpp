/*
 * Turns the page's dialog requests into calls on the platform's dialogs. The options are read and
 * checked first, so a malformed request fails before a dialog is asked for. The answer is sent
 * later, from a callback that holds its own copy of the responder, because the command function
 * may have returned by the time the user has chosen.
 */
#include "dialog_service.h"

#include "options.h"

namespace kelpa::fw {
namespace {

std::vector<FileFilter> read_filters(const OptionsReader& options) {
  std::vector<FileFilter> filters;
  const Json* list = options.value("filters");
  if (!list) return filters;
  constexpr std::string_view kShape = "an array of {name: string, extensions: [string]} records";
  // The reads below rely on fail not returning: they use the iterators without testing them again.
  // A valid entry is {"name": "Images", "extensions": ["png", "jpg"]}; one wrong entry refuses the
  // whole list.
  if (!list->is_array()) options.fail("filters", kShape, *list);
  for (const Json& item : *list) {
    if (!item.is_object()) options.fail("filters", kShape, item);
    auto name = item.find("name");
    auto extensions = item.find("extensions");
    if (name == item.end() || !name->is_string()) options.fail("filters", kShape, item);
    if (extensions == item.end() || !extensions->is_array()) options.fail("filters", kShape, item);
    FileFilter filter{name->get<std::string>(), {}};
    for (const Json& ext : *extensions) {
      if (!ext.is_string()) options.fail("filters", kShape, ext);
      filter.extensions.push_back(ext.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

DialogOptions read_options(const Args& args, bool for_open) {
  OptionsReader options(args, "options");
  DialogOptions out;
  out.title = options.text("title");
  out.default_path = options.text("defaultPath");
  // The toolkit takes the path as a C string, which would end it at a NUL.
  if (out.default_path && out.default_path->find('\0') != std::string::npos) {
    options.fail("defaultPath", "a path without a NUL character", Json(*out.default_path));
  }
  out.filters = read_filters(options);
  // A save dialog picks one file, so these two fields are not read for it and keep their defaults.
  if (for_open) {
    out.directory = options.boolean("directory").value_or(false);
    out.multiple = options.boolean("multiple").value_or(false);
  }
  return out;
}

Dialogs& dialogs(Call& call) {
  Dialogs* d = call.app.platform().dialogs();
  if (!d) throw CommandError("dialog: not available");
  return *d;
}

void open(Call& call, Responder responder) {
  const DialogOptions options = read_options(call.args(), true);
  // Copied out because options is a local that the callback may outlive.
  const bool multiple = options.multiple;
  dialogs(call).open(options, [responder, multiple](Dialogs::Picked picked) {
    // The shape follows the request, not the number picked: with multiple, one file still gives a
    // list of one; without it, the first path is given as a plain string. A cancelled dialog gives
    // null in both cases.
    Json value = nullptr;
    if (picked && multiple) {
      value = Json::array();
      for (auto& p : *picked) value.push_back(std::move(p));
    } else if (picked && !picked->empty()) {
      value = picked->front();
    }
    responder.respond(Answer::success(std::move(value)));
  });
}

void save(Call& call, Responder responder) {
  const DialogOptions options = read_options(call.args(), false);
  dialogs(call).save(options, [responder](std::optional<std::string> picked) {
    responder.respond(Answer::success(picked ? Json(*picked) : Json(nullptr)));
  });
}

class DialogService final : public Service {
 public:
  std::string name() const override { return "dialog"; }
  void register_commands(CommandTable& table) override {
    table.deferred("dialog.open", open);
    table.deferred("dialog.save", save);
  }
};

}  // namespace

std::unique_ptr<Service> make_dialog_service() { return std::make_unique<DialogService>(); }

}  // namespace kelpa::fw
