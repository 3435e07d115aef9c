// Watches an X server from outside a program, so the program itself needs no instrumentation.
//
//   first_frame_probe launch --size WxH [--timeout-ms N] -- PROGRAM [ARGS...]
//     Starts PROGRAM and reports, in milliseconds from just before it was started, when its
//     first top-level window of WxH was mapped, when anything was first drawn into it, and when
//     it first held a frame: pixels that are not all one colour (the server clearing a window
//     to its background does not count; text or any picture does). Drawing is seen through
//     DAMAGE events; each one is followed by a read of the window's pixels. Also the CPU time
//     its live threads had used by then (less sensitive to other load than the wall time). The
//     program is then killed. One JSON line on stdout.
//
//   first_frame_probe list
//     One line per viewable top-level window: id, x, y, width, height, _NET_WM_PID (0 if unset).
//
//   first_frame_probe wait-frame --size WxH --pid PID [--timeout-ms N]
//     Returns once a viewable top-level window of WxH whose _NET_WM_PID is PID holds a frame
//     (checked every 10 ms); exit status 1 on timeout. For programs too slow to race, such as
//     one running under valgrind.
//
//   first_frame_probe watch --size WxH --seconds N
//     Counts what is drawn into the viewable top-level windows of WxH for N seconds: DAMAGE
//     events, pixels covered (summed over events) and the bounding box of all of it. One JSON
//     line; shows whether an animation repaints only what moves.
//
//   first_frame_probe trace --size WxH --seconds N
//     Waits for a top-level window of WxH to be mapped, then for N seconds prints one line per
//     drawing into it and per change of its geometry, in milliseconds from the map:
//     "MS damage X Y W H" and "MS configure X Y W H". Shows when each step of an animation
//     reached the screen.
//
// Only libxcb is used: the DAMAGE requests are sent raw, since the extension's client library
// headers are not part of the build machine's packages.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

xcb_extension_t damage_extension = {"DAMAGE", 0};

constexpr std::uint8_t kDamageQueryVersion = 0;
constexpr std::uint8_t kDamageCreate = 1;
constexpr std::uint8_t kReportRawRectangles = 0;

struct DamageQueryVersionRequest {
  std::uint8_t major_opcode;
  std::uint8_t minor_opcode;
  std::uint16_t length;
  std::uint32_t client_major;
  std::uint32_t client_minor;
};

struct DamageCreateRequest {
  std::uint8_t major_opcode;
  std::uint8_t minor_opcode;
  std::uint16_t length;
  std::uint32_t damage;
  std::uint32_t drawable;
  std::uint8_t level;
  std::uint8_t pad[3];
};

struct DamageNotifyEvent {
  std::uint8_t response_type;
  std::uint8_t level;
  std::uint16_t sequence;
  std::uint32_t drawable;
  std::uint32_t damage;
  std::uint32_t timestamp;
  std::int16_t area_x, area_y;
  std::uint16_t area_width, area_height;
  std::int16_t geometry_x, geometry_y;
  std::uint16_t geometry_width, geometry_height;
};
static_assert(sizeof(DamageNotifyEvent) == 32);

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

template <typename Request>
unsigned SendDamageRequest(xcb_connection_t* c, std::uint8_t minor, Request& request, bool has_reply) {
  iovec parts[3];  // xcb uses the two entries before the request
  parts[2].iov_base = &request;
  parts[2].iov_len = sizeof(request);
  xcb_protocol_request_t protocol = {1, &damage_extension, minor, static_cast<std::uint8_t>(!has_reply)};
  return xcb_send_request(c, has_reply ? XCB_REQUEST_CHECKED : 0, parts + 2, &protocol);
}

// The first event code of DAMAGE, or nothing when the server lacks it.
std::optional<std::uint8_t> StartDamage(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &damage_extension);
  if (ext == nullptr || !ext->present) return std::nullopt;
  DamageQueryVersionRequest request{};
  request.client_major = 1;
  request.client_minor = 1;
  const unsigned sequence = SendDamageRequest(c, kDamageQueryVersion, request, true);
  xcb_generic_error_t* error = nullptr;
  void* reply = xcb_wait_for_reply(c, sequence, &error);
  std::free(error);
  if (reply == nullptr) return std::nullopt;
  std::free(reply);
  return ext->first_event;
}

// A connection to the display with DAMAGE started, its first event code in `damage_event`;
// nullptr, having said why, when either is missing.
xcb_connection_t* ConnectForDamage(std::uint8_t* damage_event) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot open the display\n");
    xcb_disconnect(c);
    return nullptr;
  }
  const auto first_event = StartDamage(c);
  if (!first_event) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    xcb_disconnect(c);
    return nullptr;
  }
  *damage_event = *first_event;
  return c;
}

void WatchDrawing(xcb_connection_t* c, xcb_window_t window) {
  DamageCreateRequest request{};
  request.damage = xcb_generate_id(c);
  request.drawable = window;
  request.level = kReportRawRectangles;
  SendDamageRequest(c, kDamageCreate, request, false);
}

// True once the window holds more than a uniform fill.
bool HoldsAFrame(xcb_connection_t* c, xcb_window_t window, int width, int height) {
  auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                              static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                              ~0u);
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
      xcb_get_image_reply(c, cookie, nullptr), &std::free);
  if (!reply) return false;  // not viewable (yet or any more)
  const std::uint8_t* data = xcb_get_image_data(reply.get());
  const int length = xcb_get_image_data_length(reply.get());
  const int pixels = width * height;
  if (pixels <= 0 || length < pixels) return false;
  const int bytes_per_pixel = length / pixels;
  if (bytes_per_pixel < 1) return false;
  int differing = 0;
  for (int i = 1; i < pixels; ++i) {
    if (std::memcmp(data + i * bytes_per_pixel, data, static_cast<std::size_t>(bytes_per_pixel)) != 0 &&
        ++differing > 16) {
      return true;
    }
  }
  return false;
}

// CPU time of all live threads of a process, in milliseconds (nanosecond resolution, unlike
// the clock ticks of /proc/PID/stat).
double ProcessCpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  double total_ns = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    FILE* file = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r");
    if (file == nullptr) continue;
    unsigned long long run_ns = 0;
    if (std::fscanf(file, "%llu", &run_ns) == 1) total_ns += static_cast<double>(run_ns);
    std::fclose(file);
  }
  closedir(dir);
  return total_ns / 1e6;
}

xcb_screen_t* FirstScreen(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

void PrintJson(const char* status, double map_ms, double damage_ms, double frame_ms, double cpu_ms,
               pid_t pid) {
  auto value = [](double v) {
    char buffer[32];
    if (v < 0) return std::string("null");
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return std::string(buffer);
  };
  std::printf("{\"status\": \"%s\", \"map_ms\": %s, \"first_damage_ms\": %s, \"first_frame_ms\": %s, "
              "\"cpu_ms\": %s, \"pid\": %d}\n",
              status, value(map_ms).c_str(), value(damage_ms).c_str(), value(frame_ms).c_str(),
              value(cpu_ms).c_str(), static_cast<int>(pid));
  std::fflush(stdout);
}

int Launch(int width, int height, int timeout_ms, char** command) {
  std::uint8_t damage_event = 0;
  xcb_connection_t* c = ConnectForDamage(&damage_event);
  if (c == nullptr) return 2;
  fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);
  xcb_screen_t* screen = FirstScreen(c);
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
  // A round trip, so the server applies the mask before the program can create a window.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    setpgid(0, 0);
    execvp(command[0], command);
    std::perror("exec");
    _exit(127);
  }
  setpgid(pid, pid);

  double map_ms = -1;
  double damage_ms = -1;
  double frame_ms = -1;
  std::set<xcb_window_t> watched;
  std::set<xcb_window_t> targets;  // mapped at the wanted size
  const int fd = xcb_get_file_descriptor(c);
  const char* status = "timeout";
  while (frame_ms < 0) {
    xcb_generic_event_t* event = xcb_poll_for_event(c);
    if (event == nullptr) {
      if (xcb_connection_has_error(c)) {
        status = "x-error";
        break;
      }
      int child_status = 0;
      if (waitpid(pid, &child_status, WNOHANG) == pid) {
        status = "exited";
        break;
      }
      const double left = timeout_ms - (NowMs() - start);
      if (left <= 0) break;
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, static_cast<int>(left < 50 ? left : 50));
      continue;
    }
    const double at = NowMs() - start;
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
      auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (e->parent == screen->root && watched.insert(e->window).second) WatchDrawing(c, e->window);
    } else if (type == XCB_MAP_NOTIFY) {
      auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
      std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
          xcb_get_geometry_reply(c, xcb_get_geometry(c, e->window), nullptr), &std::free);
      if (geometry && geometry->width == width && geometry->height == height) {
        targets.insert(e->window);
        if (map_ms < 0) map_ms = at;
        // Drawn before the watch began: look once now.
        if (HoldsAFrame(c, e->window, width, height)) {
          if (damage_ms < 0) damage_ms = at;
          frame_ms = at;
        }
      }
    } else if (type == damage_event) {
      auto* e = reinterpret_cast<DamageNotifyEvent*>(event);
      if (e->geometry_width == width && e->geometry_height == height) {
        if (damage_ms < 0 && targets.count(e->drawable) != 0) damage_ms = at;
        if (HoldsAFrame(c, e->drawable, width, height)) {
          if (damage_ms < 0) damage_ms = at;
          if (map_ms < 0) map_ms = at;
          frame_ms = at;
        }
      }
    }
    std::free(event);
  }
  double cpu_ms = -1;
  if (frame_ms >= 0) {
    status = "ok";
    cpu_ms = ProcessCpuMs(pid);
  }
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  PrintJson(status, map_ms, damage_ms, frame_ms, cpu_ms, pid);
  xcb_disconnect(c);
  return frame_ms >= 0 ? 0 : 1;
}

// _NET_WM_PID of a window, 0 if unset.
std::uint32_t WindowPid(xcb_connection_t* c, xcb_atom_t atom, xcb_window_t window) {
  std::uint32_t pid = 0;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 1),
                             nullptr),
      &std::free);
  if (property && xcb_get_property_value_length(property.get()) >= 4) {
    std::memcpy(&pid, xcb_get_property_value(property.get()), 4);
  }
  return pid;
}

xcb_atom_t PidAtom(xcb_connection_t* c) {
  const char* name = "_NET_WM_PID";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                            nullptr),
      &std::free);
  return atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

int WaitFrame(int width, int height, std::uint32_t pid, int timeout_ms) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  xcb_screen_t* screen = FirstScreen(c);
  const xcb_atom_t atom = PidAtom(c);
  const double start = NowMs();
  while (NowMs() - start < timeout_ms) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr), &std::free);
    if (!tree) break;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
          xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr), &std::free);
      if (geometry && geometry->width == width && geometry->height == height &&
          WindowPid(c, atom, children[i]) == pid && HoldsAFrame(c, children[i], width, height)) {
        xcb_disconnect(c);
        return 0;
      }
    }
    usleep(10000);
  }
  xcb_disconnect(c);
  return 1;
}

int List() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  xcb_screen_t* screen = FirstScreen(c);
  const xcb_atom_t atom = PidAtom(c);
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr), &std::free);
  if (!tree) return 2;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  for (int i = 0; i < count; ++i) {
    const xcb_window_t window = children[i];
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry) continue;
    std::printf("0x%x %d %d %u %u %u\n", window, geometry->x, geometry->y, geometry->width,
                geometry->height, WindowPid(c, atom, window));
  }
  xcb_disconnect(c);
  return 0;
}

int Watch(int width, int height, double seconds) {
  std::uint8_t damage_event = 0;
  xcb_connection_t* c = ConnectForDamage(&damage_event);
  if (c == nullptr) return 2;
  xcb_screen_t* screen = FirstScreen(c);
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr), &std::free);
  if (!tree) return 2;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  int windows = 0;
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
        &std::free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr), &std::free);
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry &&
        geometry->width == width && geometry->height == height) {
      WatchDrawing(c, children[i]);
      ++windows;
    }
  }
  // A new damage object reports its whole window once; that is not drawing.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(c)) std::free(event);
  long events = 0;
  long long pixels = 0;
  int left = width, top = height, right = 0, bottom = 0;
  const double start = NowMs();
  const int fd = xcb_get_file_descriptor(c);
  for (;;) {
    const double remaining = seconds * 1e3 - (NowMs() - start);
    if (remaining <= 0) break;
    xcb_generic_event_t* event = xcb_poll_for_event(c);
    if (event == nullptr) {
      if (xcb_connection_has_error(c)) break;
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, static_cast<int>(remaining) + 1);
      continue;
    }
    if ((event->response_type & 0x7F) == damage_event) {
      auto* e = reinterpret_cast<DamageNotifyEvent*>(event);
      ++events;
      pixels += static_cast<long long>(e->area_width) * e->area_height;
      if (e->area_x < left) left = e->area_x;
      if (e->area_y < top) top = e->area_y;
      if (e->area_x + e->area_width > right) right = e->area_x + e->area_width;
      if (e->area_y + e->area_height > bottom) bottom = e->area_y + e->area_height;
    }
    std::free(event);
  }
  if (events == 0) left = top = 0;
  std::printf("{\"windows\": %d, \"seconds\": %.1f, \"events\": %ld, \"pixels\": %lld, "
              "\"bounds\": [%d, %d, %d, %d]}\n",
              windows, seconds, events, pixels, left, top, right - left, bottom - top);
  xcb_disconnect(c);
  return windows > 0 ? 0 : 1;
}

int Trace(int width, int height, double seconds) {
  std::uint8_t damage_event = 0;
  xcb_connection_t* c = ConnectForDamage(&damage_event);
  if (c == nullptr) return 2;
  xcb_screen_t* screen = FirstScreen(c);
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_window_t target = XCB_WINDOW_NONE;
  double mapped = -1;
  const int fd = xcb_get_file_descriptor(c);
  for (;;) {
    if (mapped >= 0 && NowMs() - mapped >= seconds * 1e3) break;
    xcb_generic_event_t* event = xcb_poll_for_event(c);
    if (event == nullptr) {
      if (xcb_connection_has_error(c)) break;
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 10);
      continue;
    }
    const double now = NowMs();
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY && mapped < 0) {
      auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (e->parent == screen->root && e->width == width && e->height == height) {
        target = e->window;
        WatchDrawing(c, target);
        xcb_flush(c);
      }
    } else if (type == XCB_MAP_NOTIFY && mapped < 0) {
      auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (e->window == target) {
        mapped = now;
        std::printf("0.00 map 0 0 %d %d\n", width, height);
      }
    } else if (type == XCB_CONFIGURE_NOTIFY && mapped >= 0) {
      auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
      if (e->window == target) {
        std::printf("%.2f configure %d %d %u %u\n", now - mapped, e->x, e->y, e->width, e->height);
      }
    } else if (type == damage_event && mapped >= 0) {
      auto* e = reinterpret_cast<DamageNotifyEvent*>(event);
      if (e->drawable == target) {
        std::printf("%.2f damage %d %d %u %u\n", now - mapped, e->area_x, e->area_y,
                    e->area_width, e->area_height);
      }
    }
    std::free(event);
  }
  std::fflush(stdout);
  xcb_disconnect(c);
  return mapped >= 0 ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: first_frame_probe launch --size WxH [--timeout-ms N] -- PROGRAM [ARGS...]\n"
               "       first_frame_probe list\n"
               "       first_frame_probe wait-frame --size WxH --pid PID [--timeout-ms N]\n"
               "       first_frame_probe watch --size WxH --seconds N\n"
               "       first_frame_probe trace --size WxH --seconds N\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if (mode == "list") return List();
  if (mode != "launch" && mode != "watch" && mode != "wait-frame" && mode != "trace") {
    return Usage();
  }
  int width = 0;
  int height = 0;
  int timeout_ms = 30000;
  double seconds = 0;
  long pid = 0;
  int i = 2;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
    } else if (arg == "--timeout-ms" && i + 1 < argc) {
      timeout_ms = std::atoi(argv[++i]);
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--pid" && i + 1 < argc) {
      pid = std::atol(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (width <= 0 || height <= 0) return Usage();
  if (mode == "watch") return seconds > 0 ? Watch(width, height, seconds) : Usage();
  if (mode == "trace") return seconds > 0 ? Trace(width, height, seconds) : Usage();
  if (mode == "wait-frame") {
    return pid > 0 ? WaitFrame(width, height, static_cast<std::uint32_t>(pid), timeout_ms) : Usage();
  }
  if (i >= argc) return Usage();
  return Launch(width, height, timeout_ms, argv + i);
}
