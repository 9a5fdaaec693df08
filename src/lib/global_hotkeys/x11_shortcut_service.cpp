// System-wide shortcuts on an X11 session: passive key grabs on the root window, on a connection of
// our own that the GLib main loop watches.
//
// - A combination is grabbed once per state of CapsLock and NumLock, since X matches the modifier
//   state exactly and those locks would otherwise swallow the shortcut.
// - X reports a grab that another client holds as BadAccess, asynchronously; every grab runs inside
//   an error trap that syncs with the server before it reads the outcome.
// - X does not refuse a second grab by the same client, so the service keeps its own table and
//   refuses a combination it already holds itself.
// - Key names are physical places on the keyboard ("KeyN" is the key right of B on any layout); they
//   map to key codes through the XKB key names, falling back to the Latin keysym.
// - Auto-repeat: detectable auto-repeat turns a held key into presses without releases; a key that
//   is down already is not reported again. Without XKB the release/press pairs a repeat produces are
//   recognised by their equal time stamps.
// - A keyboard or modifier mapping change re-reads the key codes and moves the grabs that changed.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/gtk/glib_owned.h"
#include "framework/core/log.h"
#include "global_hotkeys/desktop_shortcut_service.h"

namespace kelpa::hotkeys {
namespace {

struct PhysicalKey {
  const char* name;      // our key name
  const char* xkb_name;  // the XKB name of its place on a pc keyboard
  KeySym keysym;         // what the key gives on a US layout
};

// clang-format off
constexpr PhysicalKey kPhysicalKeys[] = {
  {"KeyA", "AC01", XK_a}, {"KeyB", "AB05", XK_b}, {"KeyC", "AB03", XK_c}, {"KeyD", "AC03", XK_d},
  {"KeyE", "AD03", XK_e}, {"KeyF", "AC04", XK_f}, {"KeyG", "AC05", XK_g}, {"KeyH", "AC06", XK_h},
  {"KeyI", "AD08", XK_i}, {"KeyJ", "AC07", XK_j}, {"KeyK", "AC08", XK_k}, {"KeyL", "AC09", XK_l},
  {"KeyM", "AB07", XK_m}, {"KeyN", "AB06", XK_n}, {"KeyO", "AD09", XK_o}, {"KeyP", "AD10", XK_p},
  {"KeyQ", "AD01", XK_q}, {"KeyR", "AD04", XK_r}, {"KeyS", "AC02", XK_s}, {"KeyT", "AD05", XK_t},
  {"KeyU", "AD07", XK_u}, {"KeyV", "AB04", XK_v}, {"KeyW", "AD02", XK_w}, {"KeyX", "AB02", XK_x},
  {"KeyY", "AD06", XK_y}, {"KeyZ", "AB01", XK_z},
  {"Digit1", "AE01", XK_1}, {"Digit2", "AE02", XK_2}, {"Digit3", "AE03", XK_3}, {"Digit4", "AE04", XK_4},
  {"Digit5", "AE05", XK_5}, {"Digit6", "AE06", XK_6}, {"Digit7", "AE07", XK_7}, {"Digit8", "AE08", XK_8},
  {"Digit9", "AE09", XK_9}, {"Digit0", "AE10", XK_0},
  {"F1", "FK01", XK_F1}, {"F2", "FK02", XK_F2}, {"F3", "FK03", XK_F3}, {"F4", "FK04", XK_F4},
  {"F5", "FK05", XK_F5}, {"F6", "FK06", XK_F6}, {"F7", "FK07", XK_F7}, {"F8", "FK08", XK_F8},
  {"F9", "FK09", XK_F9}, {"F10", "FK10", XK_F10}, {"F11", "FK11", XK_F11}, {"F12", "FK12", XK_F12},
  {"F13", "FK13", XK_F13}, {"F14", "FK14", XK_F14}, {"F15", "FK15", XK_F15}, {"F16", "FK16", XK_F16},
  {"F17", "FK17", XK_F17}, {"F18", "FK18", XK_F18}, {"F19", "FK19", XK_F19}, {"F20", "FK20", XK_F20},
  {"F21", "FK21", XK_F21}, {"F22", "FK22", XK_F22}, {"F23", "FK23", XK_F23}, {"F24", "FK24", XK_F24},
  {"PrintScreen", "PRSC", XK_Print}, {"Pause", "PAUS", XK_Pause}, {"ScrollLock", "SCLK", XK_Scroll_Lock},
  {"Insert", "INS", XK_Insert}, {"Delete", "DELE", XK_Delete}, {"Home", "HOME", XK_Home}, {"End", "END", XK_End},
  {"PageUp", "PGUP", XK_Prior}, {"PageDown", "PGDN", XK_Next}, {"ArrowUp", "UP", XK_Up},
  {"ArrowDown", "DOWN", XK_Down}, {"ArrowLeft", "LEFT", XK_Left}, {"ArrowRight", "RGHT", XK_Right},
  {"Space", "SPCE", XK_space},
  {"Numpad0", "KP0", XK_KP_0}, {"Numpad1", "KP1", XK_KP_1}, {"Numpad2", "KP2", XK_KP_2}, {"Numpad3", "KP3", XK_KP_3},
  {"Numpad4", "KP4", XK_KP_4}, {"Numpad5", "KP5", XK_KP_5}, {"Numpad6", "KP6", XK_KP_6}, {"Numpad7", "KP7", XK_KP_7},
  {"Numpad8", "KP8", XK_KP_8}, {"Numpad9", "KP9", XK_KP_9},
  {"NumpadAdd", "KPAD", XK_KP_Add}, {"NumpadSubtract", "KPSU", XK_KP_Subtract},
  {"NumpadMultiply", "KPMU", XK_KP_Multiply}, {"NumpadDivide", "KPDV", XK_KP_Divide},
  {"NumpadDecimal", "KPDL", XK_KP_Decimal},
};
// clang-format on

const PhysicalKey* physical_key(const std::string& name) {
  for (const auto& k : kPhysicalKeys) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// Collects the X errors of our connection between its start and finish(); errors of other
// connections (the toolkit's) go to the handler that was installed before. Main thread only.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    trapped_display_ = display;
    first_error_ = 0;
    previous_ = XSetErrorHandler(&ErrorTrap::handle);
  }
  ~ErrorTrap() { restore(); }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server to have handled every request so far; answers the first error code, 0
  // when none.
  int finish() {
    XSync(display_, False);
    restore();
    return first_error_;
  }

 private:
  void restore() {
    if (!trapped_display_) return;
    XSetErrorHandler(previous_);
    trapped_display_ = nullptr;
  }

  static int handle(Display* display, XErrorEvent* event) {
    if (display != trapped_display_) return previous_ ? previous_(display, event) : 0;
    if (!first_error_) first_error_ = event->error_code;
    return 0;
  }

  Display* display_;
  static inline Display* trapped_display_ = nullptr;
  static inline int first_error_ = 0;
  static inline XErrorHandler previous_ = nullptr;
};

std::string x_error_text(Display* display, int code) {
  char text[256] = {0};
  XGetErrorText(display, code, text, sizeof text);
  return std::string(text) + " (X error " + std::to_string(code) + ")";
}

using DisplayConnection = std::unique_ptr<Display, fw::glib::Releaser<XCloseDisplay>>;

class X11ShortcutService final : public ShortcutService {
 public:
  explicit X11ShortcutService(DisplayConnection connection)
      : connection_(std::move(connection)), root_(DefaultRootWindow(display_)) {
    int opcode = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkb_event_, &error_base, &major, &minor)) {
      has_xkb_ = true;
      Bool supported = False;
      XkbSetDetectableAutoRepeat(display_, True, &supported);
      XkbSelectEvents(display_, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                      XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    }
    read_keyboard();
    watch_on_main_loop();
  }

  fw::Result<void> register_hotkey(const ParsedHotkey& hotkey, HotkeyHandler handler) override {
    if (grabs_.count(hotkey.id)) return fw::Failure{already_registered_text(hotkey)};
    Grab grab;
    grab.hotkey = hotkey;
    grab.handler = std::move(handler);
    if (auto placed = place(grab); !placed) return placed;
    grabs_.emplace(hotkey.id, std::move(grab));
    return {};
  }

  fw::Result<void> unregister_hotkey(const ParsedHotkey& hotkey) override {
    auto it = grabs_.find(hotkey.id);
    if (it == grabs_.end()) return {};
    auto lifted = lift(it->second);
    if (lifted) grabs_.erase(it);
    return lifted;
  }

 private:
  struct Grab {
    ParsedHotkey hotkey;
    HotkeyHandler handler;
    KeyCode keycode = 0;
    unsigned mask = 0;
    std::vector<unsigned> locks;  // the lock states it was grabbed with
    bool grabbed = false;
    bool down = false;
  };

  struct XSource {
    GSource base;
    X11ShortcutService* self;
  };

  // --- keyboard description -------------------------------------------------------------------

  void read_keyboard() {
    alt_mask_ = Mod1Mask;
    super_mask_ = Mod4Mask;
    numlock_mask_ = Mod2Mask;
    bool alt = false, super = false, numlock = false;
    if (XModifierKeymap* map = XGetModifierMapping(display_)) {
      for (int mod = 0; mod < 8; ++mod) {
        for (int k = 0; k < map->max_keypermod; ++k) {
          KeyCode code = map->modifiermap[mod * map->max_keypermod + k];
          if (!code) continue;
          int per = 0;
          KeySym* syms = XGetKeyboardMapping(display_, code, 1, &per);
          if (!syms) continue;
          for (int s = 0; s < per; ++s) {
            const unsigned bit = 1u << mod;
            if (!alt && (syms[s] == XK_Alt_L || syms[s] == XK_Alt_R)) alt = true, alt_mask_ = bit;
            if (!super && (syms[s] == XK_Super_L || syms[s] == XK_Super_R)) super = true, super_mask_ = bit;
            if (!numlock && syms[s] == XK_Num_Lock) numlock = true, numlock_mask_ = bit;
          }
          XFree(syms);
        }
      }
      XFreeModifiermap(map);
    }
    xkb_codes_.clear();
    if (!has_xkb_) return;
    XkbDescPtr desc = XkbGetMap(display_, 0, XkbUseCoreKbd);
    if (!desc) return;
    if (XkbGetNames(display_, XkbKeyNamesMask | XkbKeyAliasesMask, desc) == Success && desc->names) {
      if (desc->names->keys) {
        for (int code = desc->min_key_code; code <= desc->max_key_code; ++code) {
          const char* raw = desc->names->keys[code].name;
          std::string name(raw, strnlen(raw, XkbKeyNameLength));
          if (!name.empty()) xkb_codes_.emplace(name, static_cast<KeyCode>(code));
        }
      }
      for (int i = 0; desc->names->key_aliases && i < desc->names->num_key_aliases; ++i) {
        const auto& a = desc->names->key_aliases[i];
        std::string real(a.real, strnlen(a.real, XkbKeyNameLength));
        std::string alias(a.alias, strnlen(a.alias, XkbKeyNameLength));
        if (auto it = xkb_codes_.find(real); it != xkb_codes_.end()) xkb_codes_.emplace(alias, it->second);
      }
    }
    XkbFreeKeyboard(desc, 0, True);
  }

  std::optional<KeyCode> keycode_for(const ParsedHotkey& hotkey) const {
    const PhysicalKey* key = physical_key(hotkey.key_name());
    if (!key) return std::nullopt;
    if (auto it = xkb_codes_.find(key->xkb_name); it != xkb_codes_.end()) return it->second;
    KeyCode code = XKeysymToKeycode(display_, key->keysym);
    if (code) return code;
    return std::nullopt;
  }

  unsigned mask_for(const ParsedHotkey& hotkey) const {
    unsigned mask = 0;
    if (hotkey.modifiers & kControl) mask |= ControlMask;
    if (hotkey.modifiers & kShift) mask |= ShiftMask;
    if (hotkey.modifiers & kAlt) mask |= alt_mask_;
    if (hotkey.modifiers & kSuper) mask |= super_mask_;
    return mask;
  }

  std::vector<unsigned> lock_variants() const {
    std::vector<unsigned> v{0, LockMask};
    if (numlock_mask_ && numlock_mask_ != LockMask) {
      v.push_back(numlock_mask_);
      v.push_back(numlock_mask_ | LockMask);
    }
    return v;
  }

  // --- grabs ----------------------------------------------------------------------------------

  // Grabs the combination at the key code the current keyboard gives it.
  fw::Result<void> place(Grab& grab) {
    auto code = keycode_for(grab.hotkey);
    if (!code) return fw::Failure{"no key " + grab.hotkey.key_name() + " on this keyboard"};
    const unsigned mask = mask_for(grab.hotkey);
    for (const auto& [id, other] : grabs_) {
      if (other.grabbed && other.keycode == *code && other.mask == mask && id != grab.hotkey.id) {
        return fw::Failure{already_registered_text(grab.hotkey)};
      }
    }
    const std::vector<unsigned> locks = lock_variants();
    ErrorTrap trap(display_);
    for (unsigned lock : locks) XGrabKey(display_, *code, mask | lock, root_, False, GrabModeAsync, GrabModeAsync);
    if (int error = trap.finish()) {
      ungrab_codes(*code, mask, locks);  // the variants that did succeed
      if (error == BadAccess) return fw::Failure{already_registered_text(grab.hotkey)};
      return fw::Failure{"the X server refused to grab " + grab.hotkey.text() + ": " + x_error_text(display_, error)};
    }
    grab.keycode = *code;
    grab.mask = mask;
    grab.locks = locks;
    grab.grabbed = true;
    grab.down = false;
    return {};
  }

  fw::Result<void> lift(Grab& grab) {
    if (!grab.grabbed) return {};
    if (int error = ungrab_codes(grab.keycode, grab.mask, grab.locks)) {
      return fw::Failure{"the X server refused to release " + grab.hotkey.text() + ": " +
                         x_error_text(display_, error)};
    }
    grab.grabbed = false;
    grab.down = false;
    return {};
  }

  int ungrab_codes(KeyCode code, unsigned mask, const std::vector<unsigned>& locks) {
    ErrorTrap trap(display_);
    for (unsigned lock : locks) XUngrabKey(display_, code, mask | lock, root_);
    return trap.finish();
  }

  // After a keyboard change: grabs whose key code, modifier bits or lock bits moved are taken
  // down and put up again where the key is now.
  void regrab_after_keyboard_change() {
    read_keyboard();
    for (auto& [id, g] : grabs_) {
      auto code = keycode_for(g.hotkey);
      if (g.grabbed && code && *code == g.keycode && mask_for(g.hotkey) == g.mask && lock_variants() == g.locks) {
        continue;
      }
      (void)lift(g);  // placed anew below, whether or not the old grab let go
      g.grabbed = false;
      if (auto placed = place(g); !placed) {
        fw::log_line("hotkey", g.hotkey.text() + " does not work after the keyboard change: " + placed.error());
      }
    }
  }

  // --- events ---------------------------------------------------------------------------------

  void watch_on_main_loop() {
    static GSourceFuncs funcs = {
        // prepare: events Xlib has read already are dispatched without waiting for the socket
        [](GSource* s, gint* timeout) -> gboolean {
          *timeout = -1;
          return XEventsQueued(reinterpret_cast<XSource*>(s)->self->display_, QueuedAlready) > 0;
        },
        // check
        [](GSource* s) -> gboolean {
          auto* self = reinterpret_cast<XSource*>(s)->self;
          return (self->poll_.revents & (G_IO_IN | G_IO_HUP | G_IO_ERR)) ||
                 XEventsQueued(self->display_, QueuedAlready) > 0;
        },
        // dispatch
        [](GSource* s, GSourceFunc, gpointer) -> gboolean {
          reinterpret_cast<XSource*>(s)->self->dispatch_events();
          return G_SOURCE_CONTINUE;
        },
        nullptr, nullptr, nullptr};
    source_.reset(g_source_new(&funcs, sizeof(XSource)));
    reinterpret_cast<XSource*>(source_.get())->self = this;
    poll_.fd = ConnectionNumber(display_);
    poll_.events = G_IO_IN | G_IO_HUP | G_IO_ERR;
    g_source_add_poll(source_.get(), &poll_);
    g_source_set_name(source_.get(), "kelpa global shortcuts");
    g_source_attach(source_.get(), nullptr);
  }

  void dispatch_events() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      handle(event);
    }
    if (keyboard_changed_) {
      keyboard_changed_ = false;
      regrab_after_keyboard_change();
    }
  }

  void handle(XEvent& event) {
    if (event.type == KeyPress) {
      on_press(event.xkey);
    } else if (event.type == KeyRelease) {
      on_release(event.xkey);
    } else if (event.type == MappingNotify) {
      if (event.xmapping.request != MappingPointer) {
        XRefreshKeyboardMapping(&event.xmapping);
        keyboard_changed_ = true;
      }
    } else if (has_xkb_ && event.type == xkb_event_) {
      const auto* xkb = reinterpret_cast<const XkbAnyEvent*>(&event);
      if (xkb->xkb_type == XkbNewKeyboardNotify || xkb->xkb_type == XkbMapNotify) keyboard_changed_ = true;
    }
  }

  void on_press(const XKeyEvent& key) {
    const unsigned relevant = ControlMask | ShiftMask | alt_mask_ | super_mask_;
    for (auto& [id, g] : grabs_) {
      if (!g.grabbed || g.keycode != key.keycode || g.mask != (key.state & relevant)) continue;
      if (g.down) return;  // auto-repeat of a held key
      g.down = true;
      HotkeyHandler handler = g.handler;
      if (handler) handler(KeyState::Pressed);
      return;
    }
  }

  void on_release(const XKeyEvent& key) {
    // Without detectable auto-repeat a repeat arrives as a release and a press with the same time.
    if (XEventsQueued(display_, QueuedAfterReading) > 0) {
      XEvent next;
      XPeekEvent(display_, &next);
      if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time) {
        XNextEvent(display_, &next);
        return;
      }
    }
    // The modifiers may be gone by now: the key that went down is found by its code.
    for (auto& [id, g] : grabs_) {
      if (!g.down || g.keycode != key.keycode) continue;
      g.down = false;
      HotkeyHandler handler = g.handler;
      if (handler) handler(KeyState::Released);
    }
  }

  // Closed after the source that watches it is gone (members go in reverse order).
  DisplayConnection connection_;
  Display* const display_ = connection_.get();
  Window root_;
  bool has_xkb_ = false;
  int xkb_event_ = -1;
  unsigned alt_mask_ = Mod1Mask, super_mask_ = Mod4Mask, numlock_mask_ = Mod2Mask;
  std::map<std::string, KeyCode> xkb_codes_;
  std::map<std::uint32_t, Grab> grabs_;
  fw::glib::Source source_;
  GPollFD poll_{};
  bool keyboard_changed_ = false;
};

}  // namespace

fw::Result<std::unique_ptr<ShortcutService>> open_x11_shortcut_service() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return fw::Failure{"no X display: DISPLAY is not set"};
  DisplayConnection display(XOpenDisplay(name));
  if (!display) return fw::Failure{std::string("cannot connect to the X display \"") + name + "\""};
  return std::unique_ptr<ShortcutService>(std::make_unique<X11ShortcutService>(std::move(display)));
}

}  // namespace kelpa::hotkeys
