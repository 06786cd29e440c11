/*
 * Covers both sides of ResourcesCache: resources loaded by path, and web downloads that are
 * queued, limited, shared between callers, retried and cached. A small local server counts
 * requests and can hold its answers back, which keeps downloads pending while a test looks at the
 * queue. Tests then release the server and step frames until the callbacks have run. Those
 * callbacks write to plain variables without a lock, so they have to arrive on the thread that
 * steps the device.
 */
#include "framework/core/resources_cache.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/engine/headless.h"

namespace {

using namespace MirellFramework;

class WebServer {
 public:
  WebServer() {
    server_.Get(R"(/file/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Counted on arrival, before the hold, so a held request already shows as a hit.
      ++hits_;
      while (hold_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      res.set_content("content of " + req.matches[1].str(), "text/plain");
    });
    server_.Get("/broken", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      while (hold_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      res.status = 500;
    });
    // Binding first makes the port known to url() before the thread starts listening; the loop
    // below then waits until the server runs, so no request comes too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~WebServer() {
    // Must come before stop and join: a handler still looping on the hold would keep the listening
    // thread from ending, and join would wait forever.
    hold_ = false;
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& p) const { return "http://127.0.0.1:" + std::to_string(port_) + p; }
  std::atomic<int> hits_{0};
  std::atomic<bool> hold_{false};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// Downloads take real time, so this sleeps a millisecond between frames and gives up after ten
// seconds of wall time. The condition is evaluated once more at the end, so one met by the last
// frame still counts.
template <class P>
bool Until(engine::HeadlessDevice& h, P p) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!p() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    h.StepFrame();
  }
  return p();
}

TEST(ResourcesCache, LoadsByPathOnceAndAnswersNoneForAnotherKind) {
  // The process id keeps test processes running side by side out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("hockey-cache-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Languages");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir / "Languages/en.json") << R"({"texts": {}})";
  engine::DeviceOptions o;
  o.resourcesRoot = dir;
  engine::HeadlessDevice h(o);
  engine::DeviceScope scope(h.device());
  // The path goes without its extension; en.json is still found.
  auto a = ResourcesCache::LoadText("Languages/en");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text, R"({"texts": {}})");
  EXPECT_EQ(ResourcesCache::LoadText("Languages/xx"), nullptr);
  std::filesystem::remove_all(dir);

  // The cache keeps what it loaded first under a path, whatever the resources hold later, and a
  // path loaded as one kind answers none as another kind that the resources do hold.
  auto first = std::make_shared<int>(1), second = std::make_shared<int>(2);
  h->resources().Provide<int>("Numbers/one", first);
  EXPECT_EQ(ResourcesCache::Load<int>("Numbers/one"), first);
  // Withdrawn so that the resources really hold the second value; getting the first one again can
  // then only come from the cache.
  h->resources().Withdraw<int>("Numbers/one");
  h->resources().Provide<int>("Numbers/one", second);
  EXPECT_EQ(ResourcesCache::Load<int>("Numbers/one"), first) << "loaded once";
  h->resources().Provide<TextAsset>("Numbers/one", std::make_shared<TextAsset>(TextAsset{"one"}));
  EXPECT_EQ(ResourcesCache::Load<TextAsset>("Numbers/one"), nullptr) << "loaded once as a number";
}

TEST(ResourcesCache, AddressesMustBeWebAddresses) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  EXPECT_FALSE(ResourcesCache::LoadWWW("", {}));
  EXPECT_FALSE(ResourcesCache::LoadWWW("ftp://x/y", {}));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "The external resource url must start with http:// or https:// ."));
}

TEST(ResourcesCache, QueueLimitJoinedCallersAndTheCache) {
  WebServer web;
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  // Set before any request, so no download can finish while the counts are read: of seven, five
  // run and two wait.
  web.hold_ = true;
  std::vector<std::string> done;
  for (int i = 0; i < 7; ++i)
    ResourcesCache::LoadWWW(web.url("/file/f" + std::to_string(i)),
                            {nullptr, [&](const WebRequest& r) { done.push_back(r.text); }});
  auto& cache = ResourcesCache::Instance();
  EXPECT_EQ(cache.downloadsInProgress(), 5);
  EXPECT_EQ(cache.queued(), 2);
  // A second caller for a waiting address joins it.
  ResourcesCache::LoadWWW(web.url("/file/f6"), {nullptr, [&](const WebRequest& r) { done.push_back("joined " + r.text); }});
  web.hold_ = false;
  // Seven callers of their own plus the one that joined f6 make eight.
  ASSERT_TRUE(Until(h, [&] { return done.size() == 8; }));
  EXPECT_EQ(web.hits_, 7) << "one download per address";
  EXPECT_EQ(std::count(done.begin(), done.end(), "joined content of f6"), 1);
  bool cached = false;
  ResourcesCache::LoadWWW(web.url("/file/f1"), {nullptr, [&](const WebRequest& r) { cached = r.text == "content of f1"; }});
  EXPECT_TRUE(cached) << "answered at once from the cache";
  EXPECT_EQ(web.hits_, 7);
}

TEST(ResourcesCache, AFailedDownloadIsRetriedAndEveryJoinedCallerHearsOfIt) {
  WebServer web;
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  web.hold_ = true;
  std::vector<std::string> errors;
  // Only its address matters: it marks the third caller, so that RemoveCallback can withdraw that
  // one and leave the two without an owner.
  int listener = 0;
  ResourcesCache::LoadWWW(web.url("/broken"), {}, {nullptr, [&](const std::string&, const std::string& e) { errors.push_back("first " + e); }});
  ResourcesCache::LoadWWW(web.url("/broken"), {}, {nullptr, [&](const std::string&, const std::string& e) { errors.push_back("second " + e); }});
  ResourcesCache::LoadWWW(web.url("/broken"), {}, {&listener, [&](const std::string&, const std::string&) { errors.push_back("withdrawn"); }});
  ResourcesCache::RemoveCallback(web.url("/broken"), &listener);
  web.hold_ = false;
  ASSERT_TRUE(Until(h, [&] { return errors.size() == 2; }));
  // Each remaining caller hears once, after the last attempt and in the order they joined, not
  // once per attempt.
  EXPECT_EQ(errors, (std::vector<std::string>{"first HTTP 500", "second HTTP 500"}));
  EXPECT_EQ(web.hits_, 5) << "tried five times";
}

TEST(ResourcesCache, BypassStartsAWaitingRequestOnceAndClearTellsTheWaitingCallers) {
  WebServer web;
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  web.hold_ = true;
  auto& cache = ResourcesCache::Instance();
  // With one download at a time, a runs and b has to wait.
  cache.maxSimultaneousDownloads = 1;
  int got = 0;
  ResourcesCache::LoadWWW(web.url("/file/a"), {nullptr, [&](const WebRequest&) { ++got; }});
  ResourcesCache::LoadWWW(web.url("/file/b"), {nullptr, [&](const WebRequest&) { ++got; }});
  EXPECT_EQ(cache.queued(), 1);
  // The final true starts b at once in spite of the limit, so two run where one is allowed. The
  // caller already waiting for b is served by the same download, which gives three callbacks for
  // two requests.
  ResourcesCache::LoadWWW(web.url("/file/b"), {nullptr, [&](const WebRequest&) { ++got; }}, {}, true);
  EXPECT_EQ(cache.queued(), 0);
  EXPECT_EQ(cache.downloadsInProgress(), 2);
  web.hold_ = false;
  ASSERT_TRUE(Until(h, [&] { return got == 3; }));
  // Extra frames give a second start of b, left over from the queue, the chance to show up in the
  // hits.
  h.StepFrames(5);
  EXPECT_EQ(web.hits_, 2);

  web.hold_ = true;
  std::vector<std::string> ended;
  ResourcesCache::LoadWWW(web.url("/file/c"), {}, {nullptr, [&](const std::string& u, const std::string&) { ended.push_back(u); }});
  ResourcesCache::LoadWWW(web.url("/file/d"), {}, {nullptr, [&](const std::string& u, const std::string&) { ended.push_back(u); }});
  // The limit is still 1, so c is downloading and d is queued; Clear has to tell both, and before
  // it returns, as no frame is stepped before the check.
  ResourcesCache::Clear();
  EXPECT_EQ(ended.size(), 2u);
  web.hold_ = false;
  // An answer arriving after Clear must not call the failure callbacks again.
  h.StepFrames(3);
  EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
