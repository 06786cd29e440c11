// The game client: its window, or with --headless a run without one. `hockey --help` lists the
// options. By default it starts the embedded backend (or uses the one another `hockey` started
// on the same data folder); --server names a standalone one.
//
// Exit status: 0 after a normal end, 1 when the game cannot run here (no display, no data
// folder, no window), 2 for a mistake on the command line.

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <vector>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/boot.h"
#include "app/embedded_backend.h"
#include "menus/play_panel.h"
#include "online/developer_keys.h"
#include "platform/audio/audio.h"
#include "platform/engine/device.h"
#include "platform/engine/system_open.h"
#include "platform/engine/paths.h"
#include "platform/net/relay_endpoint.h"
#include "platform/render/renderer.h"
#include "platform/services/backend_client.h"
#include "platform/services/local_configuration.h"
#include "platform/ui/ui.h"

namespace {
// The handler only sets this flag, which is about all a signal handler may do. The frame loop and
// its background wait poll it, so an interrupted run still goes through the normal teardown in
// main.
volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

struct OptionHelp {
  const char* option;
  const char* text;
};
// Only Help reads this table; main's parser has its own list of names, so a new option has to be
// added in both places.
constexpr OptionHelp kOptions[] = {
    {"--profile NAME", "play as another player of this machine, with its own settings and files (default: default)"},
    {"--server HOST:PORT", "use the standalone backend there (hockey-server) instead of the embedded one"},
    {"--relay HOST:PORT", "the realtime relay (default: the embedded one, or beside --server on the port after its own)"},
    {"--data DIR", "the game's data folder (default: found beside the program, in the source tree it was built from, or installed)"},
    {"--frames N", "stop after N frames (a positive whole number); with --headless, as fast as possible"},
    {"--headless", "no window: draw in memory with the software renderer; runs until stopped unless --frames is given"},
    {"--screenshot FILE", "write the last frame of --frames as PNG to FILE (its folder must exist)"},
    {"--size WxH", "the window's size, or with --headless the picture's, in pixels (default: 9:16 portrait)"},
    {"--training[=LEVEL]", "after sign-in, play a training match against the computer, LEVEL easy, medium or hard "
                           "(default: medium, or easy in league 8); a new player's first is the tutorial match"},
    {"--ranked", "after sign-in, start a ranked match (two clients with different --profile on one server meet)"},
    {"--tap X,Y@SECONDS", "tap the screen at pixel X,Y (from its top-left corner) SECONDS after the start; repeatable, "
                          "for scripted runs without a window"},
    {"--help", "show this text"},
};

void Help() {
  std::cout << "usage: hockey [OPTION]...\n"
               "Opens the game's window; Escape goes back, closing the window ends the game.\n\noptions:\n";
  for (const auto& o : kOptions) {
    std::string name = o.option;
    // Pads the option to 20 columns but keeps at least one space: "--headless" grows from 10 to 20
    // characters, while a 25-character one would become 26.
    name.resize(std::max<size_t>(name.size() + 1, 20), ' ');
    std::cout << "  " << name << o.text << "\n";
  }
}

// A mistake on the command line: the message and status 2.
int Refuse(const std::string& message) {
  // Returns the status instead of exiting, so that main can write `return Refuse(...)`.
  std::cerr << "hockey: " << message << "\n";
  return 2;
}

// The whole text as a positive number.
bool ParsePositive(std::string_view text, long& out) {
  // from_chars accepts no leading space or plus sign and reports overflow, and the end check
  // refuses "12x". "0" and "-3" parse but fail the last test, having already written `out`, so
  // callers must not use it after a false result.
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && at == end && out > 0;
}

using engine::Vector2;

// ---------------------------------------------------------------- window

engine::Key MapKey(SDL_Keycode k) {
  // Letters, digits and function keys are mapped by their distance from the first of the range:
  // SDLK_c is 2 after SDLK_a, so it becomes Key::A + 2. This needs engine::Key to keep these runs
  // consecutive and in the same order.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<engine::Key>(static_cast<int>(engine::Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<engine::Key>(static_cast<int>(engine::Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    // SDL's name for the back button of a phone, which so acts as Escape.
    case SDLK_AC_BACK: return engine::Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return engine::Key::Return;
    case SDLK_BACKSPACE: return engine::Key::Backspace;
    case SDLK_DELETE: return engine::Key::Delete;
    case SDLK_TAB: return engine::Key::Tab;
    case SDLK_SPACE: return engine::Key::Space;
    case SDLK_LEFT: return engine::Key::Left;
    case SDLK_RIGHT: return engine::Key::Right;
    case SDLK_UP: return engine::Key::Up;
    case SDLK_DOWN: return engine::Key::Down;
    case SDLK_HOME: return engine::Key::Home;
    case SDLK_END: return engine::Key::End;
    // Pump drops keys that map to None; typed characters still arrive as text events.
    default: return engine::Key::None;
  }
}

// The SDL window with its renderer and sizes: winW and winH in window points, outW and outH in
// output pixels, which differ on a high-DPI display. The window is a raw pointer that main
// destroys, after the renderer. In a headless run both stay null.
struct Window {
  SDL_Window* window = nullptr;
  std::unique_ptr<engine::WindowRenderer> renderer;
  int outW = 0, outH = 0, winW = 0, winH = 0;
  // Minimised or without the focus.
  bool inBackground = false;

  void UpdateSize(engine::Device& device) {
    // Needs the renderer to exist. Called before the first frame and on size events, so that
    // ToScreen and the device's screen size follow the window.
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_GetRendererOutputSize(renderer->sdl(), &outW, &outH);
    device.facts().screenWidth = outW;
    device.facts().screenHeight = outH;
  }
  // Window points to screen pixels with the origin at the bottom-left.
  Vector2 ToScreen(float x, float y) const {
    // In a 540x960 window with 1080x1920 pixels the scale is 2, so the point (100, 200) becomes
    // (200, 1520). A size of 0 falls back to scale 1 and avoids a division by zero.
    float sx = winW > 0 ? static_cast<float>(outW) / winW : 1, sy = winH > 0 ? static_cast<float>(outH) / winH : 1;
    return {x * sx, outH - y * sy};
  }
};

// Drains SDL's event queue, once a frame and also while the game waits in the background. Pointer,
// key and text events are only queued on the device's Input; quitting, the back key and the
// window's state take effect at once.
void Pump(engine::Device& device, Window& w) {
  engine::Input& in = engine::UiSystem::Of(device).input();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        device.Quit();
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) w.UpdateSize(device);
        // main's frame loop reads this flag and holds the game while it is set, unless the device
        // runs in the background.
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) w.inBackground = true;
        if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) w.inBackground = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Mouse events that SDL makes out of touches are dropped: the same touch arrives as a
        // finger event below and would count twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        // Left is 0, right is 1, and the middle and side buttons share 2.
        int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        in.QueueMouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN, w.ToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
        break;
      }
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        in.QueueMouseMove(w.ToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
        break;
      case SDL_MOUSEWHEEL: {
        // The position is asked from SDL separately, because only the scroll amounts are taken
        // from the wheel event.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        in.QueueWheel({static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)},
                      w.ToScreen(static_cast<float>(mx), static_cast<float>(my)));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are fractions of the window from its top-left corner: (0.5, 0.25) on
        // 1080x1920 pixels becomes (540, 1440), counted from the bottom.
        Vector2 p{ev.tfinger.x * w.outW, w.outH - ev.tfinger.y * w.outH};
        // SDL's finger id has 64 bits; keeping the low 31 makes it fit an int without turning
        // negative.
        int finger = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
        engine::TouchPhase phase = ev.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                   : ev.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                             : engine::TouchPhase::Moved;
        in.QueueTouch(finger, phase, p);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        engine::Key k = MapKey(ev.key.keysym.sym);
        // Only the first press goes back, so holding the key does not leave several screens.
        // Escape is also queued as an ordinary key on the next line.
        if (k == engine::Key::Escape && ev.type == SDL_KEYDOWN && !ev.key.repeat) device.PressBackKey();
        if (k != engine::Key::None && !ev.key.repeat) in.QueueKey(k, ev.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT:
        // Typed text comes from SDL's text events, not from the keys, so it follows the keyboard
        // layout and input method.
        in.QueueText(ev.text.text);
        break;
      default:
        break;
    }
  }
  // SDL is called only when the wish and the current state differ, not on each frame.
  if (in.textInputWanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (in.textInputWanted())
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

bool ParseSize(const std::string& s, int& w, int& h) {
  // "540x960" gives 540 and 960; "x960" and "540" are refused. Both sides are checked before w and
  // h are written, so a refused text leaves them as they were.
  const auto x = s.find('x');
  long pw = 0, ph = 0;
  if (x == std::string::npos || !ParsePositive(std::string_view(s).substr(0, x), pw) ||
      !ParsePositive(std::string_view(s).substr(x + 1), ph) || pw > 16384 || ph > 16384)
    return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

// A scripted tap: a screen point (pixels from the top-left corner) and its time after the start.
struct ScriptedTap {
  float x = 0, y = 0;
  double seconds = 0;
  // A tap goes from waiting to `down` once its press is queued, and to `done` once its release is.
  bool down = false, done = false;
};

bool ParseTap(const std::string& s, ScriptedTap& tap) {
  const auto comma = s.find(','), at = s.find('@');
  long x = 0, y = 0;
  if (comma == std::string::npos || at == std::string::npos || at < comma ||
      !ParsePositive(std::string_view(s).substr(0, comma), x) || !ParsePositive(std::string_view(s).substr(comma + 1, at - comma - 1), y) ||
      x > 16384 || y > 16384)
    return false;
  const std::string time = s.substr(at + 1);
  char* end = nullptr;
  const double seconds = std::strtod(time.c_str(), &end);
  // Written as !(seconds >= 0) so that "nan", which strtod accepts, is refused too; "inf" fails
  // the upper limit. The end check refuses trailing text such as "2s".
  if (time.empty() || end != time.c_str() + time.size() || !(seconds >= 0) || seconds > 1e6) return false;
  tap = {static_cast<float>(x), static_cast<float>(y), seconds};
  return true;
}

// Presses each tap whose time has come and releases it the next frame.
void RunTaps(engine::Device& device, std::vector<ScriptedTap>& taps, double elapsed) {
  // Makes one step of one tap per call, so the game sees press and release in different frames.
  // Two taps given for the same second take four frames, in the order of the command line.
  engine::Input& in = engine::UiSystem::Of(device).input();
  const float height = static_cast<float>(device.facts().screenHeight);
  for (ScriptedTap& t : taps) {
    if (t.done || elapsed < t.seconds) continue;
    // Taps count y from the top and the input from the bottom: y 100 on a 960-pixel screen becomes
    // 860. The height is read on each call, so it follows a resized window.
    const engine::Vector2 at{t.x, height - t.y};
    if (!t.down) {
      in.QueueMouseMove(at);
      in.QueueMouseButton(0, true, at);
      t.down = true;
    } else {
      in.QueueMouseButton(0, false, at);
      t.done = true;
    }
    return;  // one step of one tap a frame
  }
}

// The video drivers SDL falls back to when no display answers: nothing would be seen.
bool Unseen(const char* driver) {
  // No driver at all counts as unseen as well.
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}
}  // namespace

// Goes from the checks to the run: the options, the screenshot's folder, the data folder, the
// window and the backend can each end the program before the device is built. Then come the
// device, the frame loop and the teardown in reverse order.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string profile = "default";
  std::string serverAddress;
  std::string relayAddress;
  std::string data;
  std::string screenshot;
  // -1 means no limit; the parser accepts only positive numbers, so it cannot come from the
  // command line.
  long frames = -1;
  bool headless = false;
  bool ranked = false;
  int width = 0, height = 0;
  // --training: a training match after sign-in, at this difficulty (none: the training button's).
  bool training = false;
  std::optional<AIDifficulty> trainingDifficulty;
  std::vector<ScriptedTap> taps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Each option that reads argv[++i] below must be in this list: the next line then guarantees
    // that the value exists, and without it the read would reach the null at the end of argv.
    const bool takesValue = a == "--profile" || a == "--server" || a == "--relay" || a == "--data" || a == "--frames" || a == "--screenshot" || a == "--size" || a == "--tap";
    if (takesValue && i + 1 >= argc) return Refuse(a + " needs a value (hockey --help lists the options)");
    if (a == "--profile") {
      profile = argv[++i];
    } else if (a == "--server") {
      serverAddress = argv[++i];
      // The last colon separates the port, so a host may contain colons itself. An empty host, a
      // missing port and a port above 65535 are refused here, before a connection is tried.
      const auto colon = serverAddress.rfind(':');
      long port = 0;
      if (colon == std::string::npos || colon == 0 || !ParsePositive(std::string_view(serverAddress).substr(colon + 1), port) ||
          port > 65535)
        return Refuse("--server takes HOST:PORT, not '" + serverAddress + "'");
    } else if (a == "--relay") {
      relayAddress = argv[++i];
      if (!engine::net::ParseEndpoint(relayAddress)) return Refuse("--relay takes HOST:PORT, not '" + relayAddress + "'");
    } else if (a == "--data") {
      data = argv[++i];
    } else if (a == "--frames") {
      if (!ParsePositive(argv[++i], frames)) return Refuse("--frames takes a positive whole number, not '" + std::string(argv[i]) + "'");
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--ranked") {
      ranked = true;
    } else if (a == "--screenshot") {
      screenshot = argv[++i];
    } else if (a == "--size") {
      if (!ParseSize(argv[++i], width, height)) return Refuse("--size takes WIDTHxHEIGHT in pixels, not '" + std::string(argv[i]) + "'");
    } else if (a == "--tap") {
      ScriptedTap tap;
      if (!ParseTap(argv[++i], tap)) return Refuse("--tap takes X,Y@SECONDS (whole pixels, seconds from the start), not '" + std::string(argv[i]) + "'");
      taps.push_back(tap);
    } else if (a == "--training") {
      // Leaves a difficulty given earlier in place: "--training=hard --training" still plays hard.
      training = true;
    } else if (a.rfind("--training=", 0) == 0) {
      const std::string level = a.substr(std::strlen("--training="));
      if (level == "easy") trainingDifficulty = AIDifficulty::easy;
      else if (level == "medium") trainingDifficulty = AIDifficulty::medium;
      else if (level == "hard") trainingDifficulty = AIDifficulty::hard;
      else return Refuse("--training takes easy, medium or hard, not '" + level + "'");
      training = true;
    } else if (a == "--help" || a == "-h") {
      // Ends the run at once, so arguments after --help are not checked, while a mistake before it
      // has already been refused.
      Help();
      return 0;
    } else if (a.rfind("-", 0) == 0) {
      return Refuse("unknown option " + a + " (hockey --help lists the options)");
    } else {
      return Refuse("unexpected argument " + a + " (hockey --help lists the options)");
    }
  }
  if (!screenshot.empty()) {
    // Checked before the run, so a long one does not end without its picture for a reason known at
    // the start.
    if (frames < 0) return Refuse("--screenshot needs --frames N: the picture is the last of N frames");
    const fs::path folder = fs::path(screenshot).parent_path();
    std::error_code ec;
    // An empty parent path means the current folder and needs no check. The error code keeps
    // is_directory from throwing.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
      std::cerr << "hockey: the folder of the screenshot does not exist: " << folder.string() << "\n";
      return 1;
    }
  }
  const fs::path resources = engine::FindResourcesFolder(data, HOCKEY_SOURCE_DATA);
  if (!engine::IsResourcesFolder(resources)) {
    // An empty path means that the search found nothing, so the places searched are listed;
    // otherwise the path that failed the check is named.
    if (resources.empty()) {
      std::cerr << "hockey: data folder not found: looked in";
      for (const auto& p : engine::ResourcesSearchPath(HOCKEY_SOURCE_DATA)) std::cerr << " " << p.string();
      std::cerr << "; give one with --data DIR\n";
    } else {
      std::cerr << "hockey: data folder not found: " << resources.string() << " (a folder with the game's data.marker)\n";
    }
    return 1;
  }
  // Installed before the backend starts: a signal during the start-up sets the flag, and the frame
  // loop then ends before its first frame.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  engine::DeviceOptions options;
  options.name = engine::ProfileFileName(profile);
  options.dataFolder = engine::UserDataFolder(profile);
  options.resourcesRoot = resources;
  Window window;
  std::unique_ptr<engine::SoftwareRenderer> offscreen;
  if (headless) {
    // A width of 0 means that --size was not given, since ParseSize refuses 0.
    if (width <= 0) {
      width = 540;
      height = 960;
    }
    options.facts.screenWidth = width;
    options.facts.screenHeight = height;
    offscreen = std::make_unique<engine::SoftwareRenderer>(width, height);
  } else {
    // Stops SDL from turning touches into mouse events and the reverse, since Pump handles both
    // kinds. Set before SDL_Init so that it holds from the first event.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::cerr << "hockey: no display (" << SDL_GetError() << "); use --headless to run without a window\n";
      return 1;
    }
    // With no display SDL can still open its offscreen driver: the game would run unseen.
    if (const char* driver = SDL_GetCurrentVideoDriver(); Unseen(driver)) {
      std::cerr << "hockey: no display (SDL chose its " << (driver ? driver : "no") << " video driver); "
                << "use --headless to run without a window\n";
      SDL_Quit();
      return 1;
    }
    if (width <= 0) {
      // Portrait, 9:16, most of the display's height.
      SDL_Rect usable{0, 0, 1080, 1920};
      SDL_GetDisplayUsableBounds(0, &usable);
      // A usable height of 1040 gives a window of 526x936; 1400 would give 1260, so the limit
      // makes it 540x960.
      height = std::min(960, static_cast<int>(usable.h * 0.9));
      width = height * 9 / 16;
    }
    window.window = SDL_CreateWindow("Hockey", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window.window) {
      std::cerr << "hockey: the window could not be opened: " << SDL_GetError() << "\n";
      SDL_Quit();
      return 1;
    }
    window.renderer = engine::WindowRenderer::Create(window.window, true);
    // From here on each failure undoes what was opened before it, the window first and then SDL.
    if (!window.renderer) {
      std::cerr << "hockey: no renderer: " << SDL_GetError() << "\n";
      SDL_DestroyWindow(window.window);
      SDL_Quit();
      return 1;
    }
    float ddpi = 0;
    // When SDL cannot tell the DPI, the default of the device's facts stays.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) options.facts.dpi = ddpi;
  }

  // The backend: the standalone one named, or the embedded one of this machine's data folder,
  // shared by every profile.
  boot::Backend backend;
  if (!serverAddress.empty()) {
    // The title id and relay address stay empty here, so the configuration below keeps its own
    // title id and the relay is worked out from the server's address.
    backend.baseUrl = "http://" + serverAddress;
  } else {
    std::string why;
    // The folder lies beside the profile's own, not inside it, so that a second client with
    // another --profile finds the port file of the first and joins its server.
    backend = boot::StartEmbeddedBackend(engine::UserDataFolder(profile).parent_path() / "backend", resources, &why);
    if (backend.baseUrl.empty()) {
      std::cerr << "hockey: the embedded backend could not start: " << why << "\n";
      window.renderer.reset();
      if (window.window) SDL_DestroyWindow(window.window);
      if (!headless) SDL_Quit();
      return 1;
    }
  }

  int status = 0;
  {
    // The inner block ends the device before the renderer, the window and SDL go, because its UI
    // system holds a plain pointer to the renderer. The backend is declared outside and outlives
    // the device.
    engine::Device device(options);
    engine::DeviceScope scope(device);
    engine::UiSystem& uis = engine::UiSystem::Of(device);
    if (headless) {
      uis.SetRenderer(offscreen.get());
    } else {
      window.UpdateSize(device);
      uis.SetRenderer(window.renderer.get());
      // Only a run with a window gets an audio output; a headless one sets none.
      engine::AudioSystem::Of(device).SetBackend(std::make_shared<engine::MixerAudioBackend>());
      device.SetUrlOpener([](const std::string& url) { engine::OpenWithSystem(url); });
    }
    engine::LogInfo("hockey started (profile " + options.name + ", data " + resources.string() + ")");
    if (headless && frames < 0) engine::LogInfo("running headless until stopped (Ctrl+C or SIGTERM)");
    auto& configuration = engine::services::LocalConfiguration::Current();
    // The address is filled in before the backend client below is built from it and before the
    // application is installed.
    configuration.backendUrl = backend.baseUrl;
    if (!backend.titleId.empty()) configuration.playfabTitleId = backend.titleId;
    // The relay: the one named, else the embedded one, else beside the standalone backend.
    if (!relayAddress.empty()) {
      // An explicit --relay wins even when the embedded relay is running.
      configuration.relayAddress = relayAddress;
    } else if (!backend.relayAddress.empty()) {
      configuration.relayAddress = backend.relayAddress;
    } else if (const auto beside = engine::net::RelayEndpoint(serverAddress)) {
      configuration.relayAddress = beside->host + ":" + std::to_string(beside->port);
    }
    device.Set<engine::services::BackendClient>(std::make_shared<engine::services::HttpBackendClient>(
        configuration.backendUrl, configuration.backendTimeoutSeconds));
    engine::LogInfo("backend " + configuration.backendUrl + (backend.embedded ? " (embedded)" : ""));
    if (!configuration.relayAddress.empty()) engine::LogInfo("relay " + configuration.relayAddress);
    boot::Options bootOptions;
    bootOptions.rankedAfterSignIn = ranked;
    boot::InstallApplication(device, bootOptions);
#ifdef HOCKEY_DEVELOPER_KEYS
    InstallDeveloperKeys();
#endif
    // Asked after the application is installed; the match itself waits for the menu.
    if (training) PlayPanel::PlayTrainingAtMenu(trainingDifficulty);

    // Frames are held to the target rate by the measured time, whatever the display does: a
    // still screen then costs little. Only a counted headless run goes as fast as it can.
    const bool paced = !(headless && frames > 0);
    using clock = std::chrono::steady_clock;
    // The time at which the next frame is due; pacing moves it on by one frame length at a time.
    auto next = clock::now();
    // Taps are timed from here by the real clock, not by frames, so in an unpaced run they fall on
    // different frame numbers from one machine to another.
    const auto started = clock::now();
    engine::SdlRenderer* drawn = headless ? static_cast<engine::SdlRenderer*>(offscreen.get()) : window.renderer.get();
    // Ends at the frame limit, on a signal or when the device is asked to quit, whichever comes
    // first.
    for (long n = 0; (frames < 0 || n < frames) && !g_interrupted && !device.quitRequested(); ++n) {
      if (!headless) Pump(device, window);
      // A game that does not run in the background waits for its window to come back.
      while (!headless && window.inBackground && !device.facts().runInBackground && !g_interrupted && !device.quitRequested()) {
        // With a null event SDL leaves what arrived in the queue, and Pump takes it on the next
        // line. The limit of 100 ms lets the loop notice a signal even when no event comes.
        SDL_WaitEventTimeout(nullptr, 100);
        Pump(device, window);
        // Moves the schedule along with the wait, so the game does not rush through frames for the
        // time it was held.
        next = clock::now();
      }
      // Asked before the step that draws the last frame: with --frames 10 that is n = 9. A run
      // stopped earlier does not get this far and asks for no picture.
      if (!screenshot.empty() && n == frames - 1) drawn->SaveNextFrame(screenshot);
      if (!taps.empty()) RunTaps(device, taps, std::chrono::duration<double>(clock::now() - started).count());
      device.Step();
      if (paced) {
        // A target of 0 or less falls back to 60 frames a second, which is 16666 microseconds a
        // frame.
        const int fps = uis.targetFrameRate > 0 ? uis.targetFrameRate : 60;
        // Added to the previous due time, not to now, so a frame that wakes late shortens the next
        // wait and the rate holds on average.
        next += std::chrono::microseconds(1000000 / fps);
        const auto now = clock::now();
        // After a hitch of more than 100 ms the backlog is dropped; otherwise a 2-second stall
        // would be followed by about 120 frames without a pause. Shorter delays are still caught
        // up.
        if (next < now - std::chrono::milliseconds(100)) next = now;
        std::this_thread::sleep_until(next);
      }
    }
    if (!screenshot.empty()) {
      if (drawn->lastSaveSucceeded()) {
        engine::LogInfo("screenshot written: " + screenshot);
      } else {
        engine::LogError("the screenshot could not be written: " + screenshot);
        // A failed picture changes only the exit status; the teardown below still runs.
        status = 1;
      }
    }
  }
  // The renderer belongs to the window and the window to SDL, so they go in this order. The
  // embedded relay and server stop last, when `backend` is destroyed on return.
  window.renderer.reset();
  if (window.window) SDL_DestroyWindow(window.window);
  if (!headless) SDL_Quit();
  return status;
}
