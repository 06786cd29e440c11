/*
 * Serves HTTP/1.x with one socket thread on epoll and a pool of workers that run the handler. The
 * socket thread parses a request and queues it as a Job; a worker queues the response as a Done
 * and wakes the socket thread, which writes it. Connections belong to the socket thread alone, and
 * workers know them only by id, so an answer for a closed connection is simply dropped. A
 * connection has at most one request under way, which keeps its answers in order. Listen must
 * succeed before Start, and Stop joins the socket thread before the workers.
 */
#include "server/http_server.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace server::http {

namespace {

// These two share the epoll data field with connection ids, which is why nextId starts at 2.
constexpr uint64_t kListenId = 0;
constexpr uint64_t kWakeId = 1;
// Deadlines are checked only in the sweep, so one may be noticed some 50 ms late.
constexpr int64_t kSweepMs = 50;
// How long Stop waits for requests under way before it closes their connections.
constexpr int64_t kStopGraceMs = 30'000;
// After a refusal, how long and how much of the peer's remaining bytes are read and dropped.
constexpr int64_t kDrainMs = 2'000;
// 4 << 20 is 4,194,304 bytes, counted over the whole drain of one connection.
constexpr size_t kMaxDrainBytes = 4 << 20;

// Steady time, unaffected by changes of the wall clock; only differences between two readings mean
// anything.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const char* Reason(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
  }
  return "Status";
}

// ASCII only and independent of the locale, as header names and tokens need.
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  return true;
}

// Strips spaces and tabs only; the result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating zero of its list, hence the separate test that keeps NUL
  // from passing as a token character.
  return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

// Whether a comma-separated header value holds that token.
bool HasToken(std::string_view value, std::string_view token) {
  while (!value.empty()) {
    const size_t comma = value.find(',');
    // Without a comma, substr(0, npos) takes the whole rest. In "keep-alive, Close" the second
    // round compares "Close" and matches "close".
    if (EqualsNoCase(Trim(value.substr(0, comma)), token)) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path with its percent-escapes decoded; none for a broken escape.
std::optional<std::string> Decoded(std::string_view path) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      out += path[i];
      continue;
    }
    // Both digits must lie inside the text, so "%4" at the end is refused. In "a%20b" the digits
    // give 2 * 16 + 0 = 32, a space. A plus sign is left as it is.
    if (i + 2 >= path.size() || HexValue(path[i + 1]) < 0 || HexValue(path[i + 2]) < 0) return std::nullopt;
    out += static_cast<char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
    i += 2;
  }
  return out;
}

// The length is passed apart from the body, so a head can announce a body that is not sent, as
// Complete does for a dropped response.
std::string Head(int status, const std::string& contentType, size_t length, bool keepAlive) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  head += "Content-Type: " + contentType + "\r\n";
  head += "Content-Length: " + std::to_string(length) + "\r\n";
  head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  return head;
}

// A refusal of the front: status and message.
struct Refusal {
  int status;
  const char* message;
};

}  // namespace

// The name must be given in lower case, because ParseHead stores names that way. The first of
// several equal headers wins, and an absent header looks the same as an empty one.
std::string_view Request::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key == name) return value;
  return {};
}

// Names are compared undecoded and the first match decides. For "a=1&b", "b" gives an empty string
// and "c" gives none; a broken escape in the value also gives none.
std::optional<std::string> Request::QueryValue(std::string_view name) const {
  std::string_view rest = query;
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const size_t eq = pair.find('=');
    if (pair.substr(0, eq) != name) continue;
    return Decoded(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
  }
  return std::nullopt;
}

// Holds everything that lives between Start and Stop. Apart from the two queues with their
// mutexes, workersStop and the atomic flag, the changing state is touched by the socket thread
// only.
struct Server::Loop {
  // Draining: a refusal went out and the write side is shut; what the peer still sends (the
  // body that was refused) is read and dropped for a moment, so that closing with unread bytes
  // does not reset the connection before the peer has read the answer.
  enum class State { Idle, Reading, Busy, Writing, Draining };

  struct Connection {
    int fd = -1;
    State state = State::Idle;
    // In NowMs time. Sweep ignores it while the state is Busy.
    int64_t deadline = 0;
    // The mask last given to epoll, which lets Watch skip a system call that would change nothing.
    uint32_t events = 0;
    // May hold more than one request; bytes behind the current one wait here until its answer has
    // been written.
    std::string in;
    std::string out;
    size_t outOffset = 0;
    bool closeAfterWrite = false;
    bool drainAfterWrite = false;
    size_t drained = 0;
    // The request being read.
    bool headRead = false;
    // An offset into in, valid only while headRead is true.
    size_t bodyStart = 0;
    size_t bodyLength = 0;
    // Also true when the client did not ask for a 100 Continue, so it really means that none is
    // owed.
    bool continueSent = false;
    bool keepAlive = true;
    Request request;
  };
  // Carries the connection's id rather than a pointer, since the connection may be closed and
  // erased while the job runs.
  struct Job {
    uint64_t connection;
    Request request;
    bool keepAlive;
  };
  struct Done {
    uint64_t connection;
    Response response;
    bool keepAlive;
  };

  explicit Loop(Server& server) : owner(server), limits(server.limits_) {}

  Server& owner;
  const Limits& limits;
  int epollFd = -1;
  int wakeFd = -1;
  std::thread io;
  std::vector<std::thread> workers;

  // Guards jobs and workersStop, the two things the workers' wait condition reads.
  std::mutex jobsMutex;
  std::condition_variable jobsReady;
  std::deque<Job> jobs;
  bool workersStop = false;

  // Guards done, filled by the workers and emptied by the socket thread.
  std::mutex doneMutex;
  std::vector<Done> done;

  std::atomic<bool> stopping{false};

  // Owned by the socket thread.
  std::unordered_map<uint64_t, Connection> connections;
  uint64_t nextId = 2;
  bool acceptPaused = false;

  // The eventfd adds up its writes, so several wakes before one read merge into a single event.
  // The result can be ignored: a write that would overflow the counter leaves it readable anyway.
  void Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
  }

  // A mask of 0 silences input and output, but epoll still reports EPOLLHUP and EPOLLERR.
  void Watch(uint64_t id, Connection& c, uint32_t events) {
    if (c.events == events) return;
    epoll_event e{};
    e.events = events;
    e.data.u64 = id;
    ::epoll_ctl(epollFd, EPOLL_CTL_MOD, c.fd, &e);
    c.events = events;
  }

  void SetAccepting(bool on) {
    // acceptPaused == !on means the listener is already in the wanted state. While it is paused,
    // new peers wait in the kernel's backlog.
    if (owner.listenFd_ < 0 || acceptPaused == !on) return;
    epoll_event e{};
    e.events = on ? uint32_t{EPOLLIN} : 0u;
    e.data.u64 = kListenId;
    ::epoll_ctl(epollFd, EPOLL_CTL_MOD, owner.listenFd_, &e);
    acceptPaused = !on;
  }

  // Erases the connection, so references to it are dead afterwards; an unknown id is ignored. The
  // freed place may let accepting resume, except during a stop.
  void Close(uint64_t id) {
    auto it = connections.find(id);
    if (it == connections.end()) return;
    ::close(it->second.fd);
    connections.erase(it);
    if (acceptPaused && !stopping && static_cast<int>(connections.size()) < limits.maxConnections) SetAccepting(true);
  }

  void Accept(int64_t now) {
    for (;;) {
      // Checked before each accept, so the connection count cannot pass the limit.
      if (static_cast<int>(connections.size()) >= limits.maxConnections) {
        SetAccepting(false);
        return;
      }
      const int fd = ::accept4(owner.listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        // An interrupted call or a peer that left while queued says nothing about the next one in
        // line, so the loop goes on.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        // Out of descriptors: wait for the next sweep rather than spin.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) SetAccepting(false);
        return;
      }
      // Without this, Nagle's algorithm could hold back the small tail of an answer.
      const int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      const uint64_t id = nextId++;
      // Creates the entry with its defaults; the id is fresh, so no earlier connection is
      // overwritten.
      Connection& c = connections[id];
      c.fd = fd;
      c.state = State::Idle;
      // A new connection must bring its first request within the request deadline.
      c.deadline = now + limits.requestTimeoutMs;
      epoll_event e{};
      e.events = EPOLLIN | EPOLLRDHUP;
      e.data.u64 = id;
      ::epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &e);
      c.events = e.events;
    }
  }

  // Queues an answer of the front itself and closes the connection once it is written.
  void Refuse(uint64_t id, Connection& c, const Refusal& refusal, int64_t now) {
    // The path is empty when the refusal came before the request target was parsed.
    const std::string body = owner.errorBody_(refusal.status, refusal.message, c.request.path);
    c.out = Head(refusal.status, "application/json", body.size(), false) + body;
    c.outOffset = 0;
    c.closeAfterWrite = true;
    c.drainAfterWrite = true;
    c.state = State::Writing;
    c.deadline = now + limits.requestTimeoutMs;
    // May close the connection, so callers return at once after Refuse.
    Flush(id, c, now);
  }

  // Reads the head of the request at the front of c.in; a refusal when it is not acceptable.
  std::optional<Refusal> ParseHead(Connection& c, size_t headEnd) {
    // Starts from an empty request, so nothing of an earlier one on this connection remains.
    c.request = Request{};
    // The view ends before the blank line, so the last line has no CRLF of its own, and lineEnd is
    // npos when there are no headers.
    const std::string_view text(c.in.data(), headEnd);
    size_t lineEnd = text.find("\r\n");
    const std::string_view line = text.substr(0, lineEnd);
    const size_t sp1 = line.find(' ');
    // With no first space, sp2 takes over npos and one test covers both cases. "GET /a?b=1
    // HTTP/1.1" splits into the method, the target "/a?b=1" and the version.
    const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos) return Refusal{400, "The request line is malformed."};
    const std::string_view method = line.substr(0, sp1);
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (method.empty() || !std::all_of(method.begin(), method.end(), IsTokenChar))
      return Refusal{400, "The request line is malformed."};
    if (target.empty() || target[0] != '/' ||
        !std::all_of(target.begin(), target.end(), [](char ch) { return ch > 0x20 && ch < 0x7F; }))
      return Refusal{400, "The request target is malformed."};
    // The version sets only the default; a Connection header further down may override it.
    if (version == "HTTP/1.1") c.keepAlive = true;
    else if (version == "HTTP/1.0") c.keepAlive = false;
    else return Refusal{400, "Only HTTP/1.1 and HTTP/1.0 are served."};

    c.request.method = std::string(method);
    // The target is split at the question mark before decoding, so an escaped "%3F" stays part of
    // the path.
    const auto path = Decoded(target.substr(0, target.find('?')));
    if (!path) return Refusal{400, "The request target is malformed."};
    c.request.path = *path;
    const size_t question = target.find('?');
    c.request.query = question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));
    std::optional<std::string_view> contentLength;
    bool expectContinue = false;
    while (lineEnd != std::string_view::npos && lineEnd + 2 < text.size()) {
      const size_t start = lineEnd + 2;
      lineEnd = text.find("\r\n", start);
      // For the last header lineEnd is npos, and the substring runs to the end of the text.
      const std::string_view header = text.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
      const size_t colon = header.find(':');
      if (colon == 0 || colon == std::string_view::npos) return Refusal{400, "A header line is malformed."};
      const std::string_view name = header.substr(0, colon);
      // This also refuses a space before the colon and lines that continue the previous header,
      // since neither leaves a pure token as the name.
      if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return Refusal{400, "A header line is malformed."};
      const std::string_view value = Trim(header.substr(colon + 1));
      // Lines are split at CRLF pairs only, so a lone CR or LF could otherwise stay hidden inside
      // a value.
      if (std::any_of(value.begin(), value.end(), [](char ch) { return ch == '\r' || ch == '\n' || ch == '\0'; }))
        return Refusal{400, "A header line is malformed."};
      std::string lower(name);
      std::transform(lower.begin(), lower.end(), lower.begin(), LowerChar);
      if (lower == "content-length") {
        // Repeats are compared as text: "5" twice is accepted, "5" and "05" are refused. Two
        // different lengths would leave the end of the body in doubt.
        if (contentLength && *contentLength != value) return Refusal{400, "The Content-Length is given twice."};
        contentLength = value;
      } else if (lower == "transfer-encoding") {
        // Only bodies with a stated length are read; going on would take the chunks for the next
        // request.
        return Refusal{411, "A body is sent with a Content-Length."};
      } else if (lower == "content-encoding") {
        if (!EqualsNoCase(value, "identity")) return Refusal{415, "The body must not be compressed or encoded."};
      } else if (lower == "connection") {
        // Within one header "close" wins over "keep-alive".
        if (HasToken(value, "close")) c.keepAlive = false;
        else if (HasToken(value, "keep-alive")) c.keepAlive = true;
      } else if (lower == "expect") {
        expectContinue = EqualsNoCase(value, "100-continue");
      }
      c.request.headers.emplace_back(std::move(lower), std::string(value));
    }

    c.bodyLength = 0;
    if (contentLength) {
      const std::string_view digits = *contentLength;
      // At most 18 digits, so the largest value, 999,999,999,999,999,999, fits in 64 bits and
      // stoll cannot overflow. Signs and spaces are refused as well.
      if (digits.empty() || digits.size() > 18 || !std::all_of(digits.begin(), digits.end(), [](char ch) {
            return ch >= '0' && ch <= '9';
          }))
        return Refusal{400, "The Content-Length is not a number."};
      const int64_t length = std::stoll(std::string(digits));
      // Refused from the head alone, before the body has to be buffered.
      if (length > limits.maxBodyBytes) return Refusal{413, "The request body is too large."};
      c.bodyLength = static_cast<size_t>(length);
    }
    c.headRead = true;
    // Skips the four bytes of the blank line: with headEnd at 40 the body starts at 44.
    c.bodyStart = headEnd + 4;
    c.continueSent = !expectContinue;
    return std::nullopt;
  }

  // Reads what c.in holds of a request and hands a complete one to the workers.
  void Process(uint64_t id, Connection& c, int64_t now) {
    // In the other states input stays in c.in; Flush calls again once the answer is out.
    if (c.state != State::Idle && c.state != State::Reading) return;
    if (!c.headRead) {
      // Blank lines before a request line are allowed.
      size_t skip = 0;
      while (skip + 1 < c.in.size() && c.in[skip] == '\r' && c.in[skip + 1] == '\n') skip += 2;
      if (skip > 0) c.in.erase(0, skip);
      if (c.in.empty()) return;
      // The deadline is set once, at the first byte of a request, and further bytes do not extend
      // it. A peer that sends slowly is cut off all the same.
      if (c.state == State::Idle) {
        c.state = State::Reading;
        c.deadline = now + limits.requestTimeoutMs;
        c.request = Request{};
      }
      const size_t headEnd = c.in.find("\r\n\r\n");
      if (headEnd == std::string::npos) {
        // Without this check a head that does not end would keep growing in memory.
        if (c.in.size() > static_cast<size_t>(limits.maxHeadBytes))
          Refuse(id, c, Refusal{431, "The request head is too large."}, now);
        return;
      }
      // The end may arrive in the same read that passes the limit, so a complete head is measured
      // too.
      if (headEnd > static_cast<size_t>(limits.maxHeadBytes)) {
        Refuse(id, c, Refusal{431, "The request head is too large."}, now);
        return;
      }
      if (const auto refusal = ParseHead(c, headEnd)) {
        Refuse(id, c, *refusal, now);
        return;
      }
    }
    if (c.in.size() < c.bodyStart + c.bodyLength) {
      // The interim answer goes out only while part of the body is missing; a client that sent it
      // all at once gets just the final answer.
      if (!c.continueSent) {
        c.continueSent = true;
        c.out = "HTTP/1.1 100 Continue\r\n\r\n";
        c.outOffset = 0;
        // The state is still Reading, so Flush goes back to waiting for input. It may also close
        // the connection, which is why c is not used after it.
        Flush(id, c, now);
      }
      return;
    }
    c.request.body = c.in.substr(c.bodyStart, c.bodyLength);
    // Removes exactly this request; whatever follows belongs to the next one.
    c.in.erase(0, c.bodyStart + c.bodyLength);
    c.headRead = false;
    c.state = State::Busy;
    // Nothing is read while the request runs, so a peer that keeps sending fills its socket, not
    // this buffer.
    Watch(id, c, 0);
    {
      std::lock_guard lock(jobsMutex);
      jobs.push_back(Job{id, std::move(c.request), c.keepAlive});
    }
    // Notified after the lock is released, so the woken worker does not run straight into it.
    jobsReady.notify_one();
  }

  // Writes what it can of c.out. May close the connection: c is not to be used afterwards
  // unless the connection still exists.
  void Flush(uint64_t id, Connection& c, int64_t now) {
    while (c.outOffset < c.out.size()) {
      // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
      // end the process.
      const ssize_t n = ::send(c.fd, c.out.data() + c.outOffset, c.out.size() - c.outOffset, MSG_NOSIGNAL);
      if (n > 0) {
        c.outOffset += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // The socket is full: EPOLLOUT brings control back here, and outOffset remembers the
        // place. While reading, input stays watched because the body is still due.
        Watch(id, c, c.state == State::Reading ? EPOLLIN | EPOLLRDHUP | EPOLLOUT : EPOLLOUT);
        return;
      }
      Close(id);
      return;
    }
    c.out.clear();
    c.outOffset = 0;
    // Only a 100 Continue is written in this state, so the request goes on being read.
    if (c.state == State::Reading) {
      Watch(id, c, EPOLLIN | EPOLLRDHUP);
      return;
    }
    if (c.state != State::Writing) return;
    // Comes before the closeAfterWrite test because Refuse sets both flags. During a stop the
    // drain is skipped and the connection closes directly.
    if (c.drainAfterWrite && !stopping) {
      ::shutdown(c.fd, SHUT_WR);
      c.state = State::Draining;
      c.deadline = now + kDrainMs;
      c.in.clear();
      Watch(id, c, EPOLLIN | EPOLLRDHUP);
      return;
    }
    if (c.closeAfterWrite || stopping) {
      Close(id);
      return;
    }
    c.state = State::Idle;
    c.deadline = now + limits.keepAliveIdleMs;
    Watch(id, c, EPOLLIN | EPOLLRDHUP);
    // A request that came in behind the last one.
    if (!c.in.empty()) Process(id, c, now);
  }

  // Returns while the peer may still send, leaving the end to the deadline. End of input, an error
  // or too many bytes close the connection.
  void Drain(uint64_t id, Connection& c) {
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        c.drained += static_cast<size_t>(n);
        if (c.drained > kMaxDrainBytes) break;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      break;
    }
    Close(id);
  }

  void OnReadable(uint64_t id, Connection& c, int64_t now) {
    if (c.state == State::Draining) {
      Drain(id, c);
      return;
    }
    bool ended = false;
    char buffer[64 * 1024];
    // Caps what one connection may buffer: with 16,384 head bytes and 1,048,576 body bytes the
    // bound is 2 * 16,384 + 1,048,576 = 1,081,344.
    const size_t bound = static_cast<size_t>(limits.maxHeadBytes) * 2 + static_cast<size_t>(limits.maxBodyBytes);
    for (;;) {
      const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        c.in.append(buffer, static_cast<size_t>(n));
        if (c.in.size() > bound) {
          Close(id);
          return;
        }
        continue;
      }
      // A peer may shut only its sending side, so what arrived before is still processed.
      if (n == 0) {
        ended = true;
        break;
      }
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      Close(id);
      return;
    }
    Process(id, c, now);
    if (!ended) return;
    // The peer sent its last byte: an answer under way still goes out, then the connection closes.
    auto it = connections.find(id);
    if (it == connections.end()) return;
    Connection& still = it->second;
    if (still.state == State::Busy || still.state == State::Writing) {
      still.closeAfterWrite = true;
      // End of input stays readable under level-triggered epoll and would wake the loop over and
      // over, so only output is watched.
      if (still.state == State::Writing) Watch(id, still, EPOLLOUT);
      return;
    }
    // Idle, or an incomplete request that can no longer be completed.
    Close(id);
  }

  void Complete(Done& d, int64_t now) {
    auto it = connections.find(d.connection);
    if (it == connections.end()) return;
    Connection& c = it->second;
    // Any one reason is enough to close: the client's wish, an ended input, a stop or a dropped
    // response.
    const bool keepAlive = d.keepAlive && !c.closeAfterWrite && !stopping && !d.response.drop;
    c.out = Head(d.response.status, d.response.contentType, d.response.body.size(), keepAlive);
    // For a dropped response the head still announces the full length, but the body is left out
    // and the connection closes, so the peer sees a cut-off answer.
    if (!d.response.drop) c.out += d.response.body;
    c.outOffset = 0;
    c.closeAfterWrite = !keepAlive;
    c.state = State::Writing;
    c.deadline = now + limits.requestTimeoutMs;
    Flush(d.connection, c, now);
  }

  void Sweep(int64_t now) {
    // Collected first, since Close erases from the map being walked.
    std::vector<uint64_t> expired;
    for (auto& [id, c] : connections)
      if (c.state != State::Busy && now >= c.deadline) expired.push_back(id);
    for (uint64_t id : expired) {
      Connection& c = connections[id];
      // An unsent rest in c.out would be part of a 100 Continue, and the 408 must not land in the
      // middle of it.
      if (c.state == State::Reading && c.out.empty()) {
        // Told once, without waiting for the peer to read it.
        const std::string body = owner.errorBody_(408, "The request was not complete in time.", c.request.path);
        const std::string answer = Head(408, "application/json", body.size(), false) + body;
        [[maybe_unused]] const ssize_t n = ::send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
      }
      Close(id);
    }
    // Resumes accepting after a descriptor shortage, when no Close may come along to do it.
    if (acceptPaused && !stopping && static_cast<int>(connections.size()) < limits.maxConnections)
      SetAccepting(true);
  }

  void BeginStop() {
    if (owner.listenFd_ >= 0) {
      ::epoll_ctl(epollFd, EPOLL_CTL_DEL, owner.listenFd_, nullptr);
      ::close(owner.listenFd_);
      // Keeps the destructor from closing the descriptor again and makes a later Start do nothing
      // until Listen is called anew.
      owner.listenFd_ = -1;
    }
    std::vector<uint64_t> idle;
    for (auto& [id, c] : connections)
      if (c.state == State::Idle || c.state == State::Reading || c.state == State::Draining) idle.push_back(id);
    for (uint64_t id : idle) Close(id);
  }

  void RunSockets() {
    epoll_event events[256];
    int64_t nextSweep = NowMs() + kSweepMs;
    int64_t stopBy = 0;
    for (;;) {
      int64_t now = NowMs();
      // stopBy doubles as the mark that BeginStop has run, so it runs once.
      if (stopping && stopBy == 0) {
        BeginStop();
        stopBy = now + kStopGraceMs;
      }
      if (stopBy != 0 && (connections.empty() || now >= stopBy)) break;
      // Wakes for the next sweep even without events: a sweep 20 ms away gives 20, an overdue one
      // gives 0.
      const int timeout = static_cast<int>(std::clamp<int64_t>(nextSweep - now, 0, kSweepMs));
      const int n = ::epoll_wait(epollFd, events, 256, timeout);
      now = NowMs();
      // A failed or interrupted wait returns -1, and the loop body is skipped.
      for (int i = 0; i < n; ++i) {
        const uint64_t id = events[i].data.u64;
        const uint32_t what = events[i].events;
        if (id == kListenId) {
          Accept(now);
          continue;
        }
        if (id == kWakeId) {
          uint64_t count = 0;
          // The counter is reset before the list is taken. An answer queued after the swap brings
          // its own wake, so none is left lying.
          [[maybe_unused]] const ssize_t r = ::read(wakeFd, &count, sizeof count);
          std::vector<Done> finished;
          {
            std::lock_guard lock(doneMutex);
            // The swap keeps the lock short; the answers are written without it.
            finished.swap(done);
          }
          for (auto& d : finished) Complete(d, now);
          continue;
        }
        auto it = connections.find(id);
        // An earlier event of the same batch may have closed this connection. Ids are not reused,
        // so a stale event cannot hit a newer one, as it could with descriptors.
        if (it == connections.end()) continue;
        Connection& c = it->second;
        if (c.state == State::Busy) {
          // Gone while its request runs: the answer has nowhere to go.
          if (what & (EPOLLHUP | EPOLLERR)) Close(id);
          continue;
        }
        if (what & EPOLLOUT) {
          Flush(id, c, now);
          // Flush may have closed the connection or changed its state, so both are looked at
          // afresh.
          it = connections.find(id);
          if (it == connections.end()) continue;
        }
        if (what & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
          // While an answer is being written, new input waits; only a broken connection ends it.
          if (it->second.state == State::Writing) {
            if (what & (EPOLLHUP | EPOLLERR)) Close(id);
            continue;
          }
          OnReadable(id, it->second, now);
        }
      }
      if (now >= nextSweep) {
        Sweep(now);
        nextSweep = now + kSweepMs;
      }
    }
    // Closes what is left when the grace time runs out, including connections whose handler is
    // still running.
    std::vector<uint64_t> all;
    for (auto& [id, c] : connections) all.push_back(id);
    for (uint64_t id : all) Close(id);
  }

  void RunWorker() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(jobsMutex);
        jobsReady.wait(lock, [&] { return workersStop || !jobs.empty(); });
        // Returns only on an empty queue, so jobs queued before the stop are still run. The
        // handler runs without the lock and on several workers at once.
        if (jobs.empty()) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      Response response;
      try {
        response = owner.handler_(job.request);
      } catch (...) {
        response.status = 500;
        response.body = owner.errorBody_(500, "The request failed on the server.", job.request.path);
      }
      {
        std::lock_guard lock(doneMutex);
        done.push_back(Done{job.connection, std::move(response), job.keepAlive});
      }
      // Comes after the push, so the socket thread finds the answer when it wakes.
      Wake();
    }
  }
};

Server::Server(Limits limits, Handler handler, ErrorBody errorBody)
    : limits_(limits), handler_(std::move(handler)), errorBody_(std::move(errorBody)) {}

Server::~Server() {
  Stop();
  // Needed when Listen succeeded but Start was not called; after a run BeginStop has already
  // closed it.
  if (listenFd_ >= 0) ::close(listenFd_);
}

// Tries the resolved addresses in turn and keeps the first that binds. An empty host means the
// wildcard address, and error may be null.
bool Server::Listen(const std::string& host, int port, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
    return fail("cannot resolve " + host);
  const std::string where = "cannot listen on " + host + ":" + std::to_string(port);
  std::string why = where;
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // Lets a restarted server bind while connections of the last one linger; two live
    // listeners on one port are still refused.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, limits_.backlog) == 0) {
      // Reads the port back from the socket, so port 0, where the kernel picks a free one, ends up
      // as the real number. sockaddr_storage has room for either address family.
      sockaddr_storage bound{};
      socklen_t length = sizeof bound;
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
      port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                          : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
      listenFd_ = fd;
      ::freeaddrinfo(found);
      return true;
    }
    // errno is read before close can change it; if several addresses fail, the last reason is
    // reported.
    why = where + (errno == EADDRINUSE ? std::string(": the port is in use (another server?)")
                                       : std::string(": ") + std::strerror(errno));
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return fail(why);
}

void Server::Start() {
  // A second call, or a call without a listening socket, does nothing.
  if (loop_ || listenFd_ < 0) return;
  loop_ = std::make_unique<Loop>(*this);
  Loop& loop = *loop_;
  // Both descriptors must exist before the threads start, because they use them without further
  // checks.
  loop.epollFd = ::epoll_create1(EPOLL_CLOEXEC);
  loop.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.u64 = kListenId;
  ::epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, listenFd_, &e);
  e.data.u64 = kWakeId;
  ::epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, loop.wakeFd, &e);
  // At least one worker runs even if threads is 0 or less. The captured reference stays valid
  // because Stop joins the threads before it destroys the Loop.
  for (int i = 0; i < std::max(1, limits_.threads); ++i) loop.workers.emplace_back([&loop] { loop.RunWorker(); });
  loop.io = std::thread([&loop] { loop.RunSockets(); });
}

void Server::Stop() {
  if (!loop_) return;
  Loop& loop = *loop_;
  loop.stopping = true;
  loop.Wake();
  // The socket thread goes first, while the workers still run, so that requests under way can be
  // answered within the grace time.
  loop.io.join();
  {
    std::lock_guard lock(loop.jobsMutex);
    loop.workersStop = true;
  }
  loop.jobsReady.notify_all();
  // Waits for running handlers without a limit. The descriptors are closed only afterwards, since
  // a worker's last step writes to wakeFd.
  for (auto& worker : loop.workers) worker.join();
  ::close(loop.epollFd);
  ::close(loop.wakeFd);
  loop_.reset();
}

}  // namespace server::http
