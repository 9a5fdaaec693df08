/*
 * Offers one command, which decodes a base64 argument and hands the bytes to the platform's
 * clipboard, answering null on success and throwing otherwise.
 */
#include "clipboard_service.h"

#include "base64.h"

namespace kelpa::fw {
namespace {

Json write_image(Call& call) {
  std::optional<std::string> image = decode_base64(call.args().text("image"));
  // Only the encoding is checked here; whether the bytes form an image is left to write_image.
  if (!image) throw CommandError("invalid base64 data");
  Clipboard* clipboard = call.app.platform().clipboard();
  if (!clipboard) throw CommandError("clipboard: not available");
  clipboard->write_image(*image);
  return nullptr;
}

class ClipboardService final : public Service {
 public:
  std::string name() const override { return "clipboard"; }
  void register_commands(CommandTable& table) override {
    // The toolkit's clipboard lives on the main thread.
    table.sync("clipboard.write_image", write_image, kContentRequestLimit);
  }
};

}  // namespace

std::unique_ptr<Service> make_clipboard_service() { return std::make_unique<ClipboardService>(); }

}  // namespace kelpa::fw
