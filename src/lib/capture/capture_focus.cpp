/*
 * Remembers which window should get the focus back after a capture. An observer feeds focus and
 * destroy events into the shared CaptureFocusReturn, a capture request copies the last focused
 * label into kept_, and take() hands that label out once. One mutex guards both labels.
 */
#include "capture/capture_focus.h"

#include <memory>
#include <utility>

#include "capture/capture_window.h"
#include "framework/core/app.h"
#include "windows/main_window.h"

namespace kelpa {
namespace {

class FocusFollower final : public fw::WindowObserver {
 public:
  explicit FocusFollower(std::shared_ptr<CaptureFocusReturn> state) : state_(std::move(state)) {}

  void on_event(fw::Application&, const std::string& label, fw::Window*, const fw::WindowEvent& event) override {
    if (event.kind == fw::WindowEventKind::Focused) state_->focused(label);
    if (event.kind == fw::WindowEventKind::Destroyed) state_->destroyed(label);
  }

 private:
  std::shared_ptr<CaptureFocusReturn> state_;
};

}  // namespace

void CaptureFocusReturn::focused(const std::string& label) {
  std::lock_guard lock(mutex_);
  // The capture window's own focus is skipped, or a request made while it is open would remember
  // the capture window itself.
  if (label == kCaptureWindowLabel) return;
  last_focused_ = label;
  if (label == kMainWindowLabel) kept_.reset();
}

void CaptureFocusReturn::destroyed(const std::string& label) {
  std::lock_guard lock(mutex_);
  if (last_focused_ == label) last_focused_.clear();
  if (kept_ == label) kept_.reset();
}

void CaptureFocusReturn::capture_requested() {
  std::lock_guard lock(mutex_);
  // Resetting here matters too: it drops a label that an earlier request kept and nobody took.
  if (last_focused_.empty() || last_focused_ == kMainWindowLabel) {
    kept_.reset();
  } else {
    kept_ = last_focused_;
  }
}

std::optional<std::string> CaptureFocusReturn::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(kept_, std::nullopt);
}

void install_capture_focus_return(fw::Application& app) {
  auto state = std::make_shared<CaptureFocusReturn>();
  app.states().manage<CaptureFocusReturn>(state);
  app.platform().observe_windows(std::make_shared<FocusFollower>(state));
}

void remember_focus_for_capture(fw::Application& app) {
  if (auto state = app.states().try_get<CaptureFocusReturn>()) state->capture_requested();
}

std::optional<std::string> take_capture_focus_owner(fw::Application& app) {
  auto state = app.states().try_get<CaptureFocusReturn>();
  if (!state) return std::nullopt;
  auto label = state->take();
  // take() has emptied kept_ already, so a label without a window is dropped for good and not
  // offered again.
  if (label && !app.platform().window(*label)) return std::nullopt;
  return label;
}

}  // namespace kelpa
