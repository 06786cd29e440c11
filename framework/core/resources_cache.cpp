/*
 * Keeps two caches for the current device: resources loaded by path and finished web downloads by
 * address. A web request goes from LoadWWW to LoadExternalResource, which answers it from the
 * cache, joins it to a request for the same address or queues it. QueueStep and StartDownload put
 * it in progress, Attempt sends it, again after a failure, and Finish stores a good result, calls
 * the callers and lets the next one start. An address has at most one request in the queue and the
 * in-progress list together; joining and withdrawing callbacks depend on that.
 */
#include "framework/core/resources_cache.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace MirellFramework {

namespace {
struct CacheSlot {
  engine::Ref<ResourcesCache> instance;
};

const char* kClearedText = "the download was stopped: the cache was cleared";
}  // namespace

ResourcesCache* ResourcesCache::InstanceOrNull() { return engine::Device::Current().Get<CacheSlot>().instance.Get(); }

ResourcesCache& ResourcesCache::Instance() {
  if (ResourcesCache* c = InstanceOrNull()) return *c;
  engine::GameObject* g = engine::GameObject::Create("ResourcesCache");
  engine::DontDestroyOnLoad(g);
  return *g->AddComponent<ResourcesCache>();
}

void ResourcesCache::Awake() {
  auto& slot = engine::Device::Current().Get<CacheSlot>();
  // A second component destroys itself with registered_ still false, so its OnDestroy returns
  // early and leaves the first one's slot and downloads alone.
  if (slot.instance && slot.instance.Get() != this) {
    engine::LogError("A ResourcesCache component already exists!");
    engine::Destroy(this);
    return;
  }
  slot.instance = engine::Ref<ResourcesCache>(this);
  registered_ = true;
  auto& resources = engine::Device::Current().resources();
  resources.RegisterLoader<TextAsset>({".json", ".txt", ".bytes"}, [](const std::filesystem::path& f) {
    auto text = engine::ReadFile(f);
    return text ? std::make_shared<TextAsset>(TextAsset{std::move(*text)}) : nullptr;
  });
}

void ResourcesCache::OnDestroy() {
  if (!registered_) return;
  ClearAll();
  engine::Device::Current().Get<CacheSlot>().instance.Reset();
}

// The first kind found at a path holds it until the cache is cleared: a path held as TextAsset
// gives null for another type, which keeps the static_pointer_cast in Load from a wrong type. A
// cached null does not count as held, so the path is looked up again.
std::shared_ptr<void> ResourcesCache::LoadAny(std::type_index type, const std::string& path) {
  auto it = localResources_.find(path);
  if (it != localResources_.end() && it->second.second) return it->second.first == type ? it->second.second : nullptr;
  auto& resources = engine::Device::Current().resources();
  std::shared_ptr<void> loaded;
  if (type == std::type_index(typeid(TextAsset))) {
    loaded = resources.Load<TextAsset>(path);
  } else {
    loaded = resources.LoadUntyped(type, path);
  }
  // A miss is cached as well, until it is found.
  localResources_.insert_or_assign(path, std::make_pair(type, loaded));
  return loaded;
}

bool ResourcesCache::LoadWWW(const std::string& url, LoadWWWCallback callback, ErrorCallback errorCallback,
                             bool bypassDownloadQueue) {
  if (url.empty()) return false;
  auto request = std::make_shared<ResourcesCacheRequest>();
  request->url = url;
  // Empty functions are left out here, so the loops that run callbacks need no test; calling an
  // empty std::function throws.
  if (callback.call) request->onWWWLoaded.push_back(std::move(callback));
  if (errorCallback.call) request->onError.push_back(std::move(errorCallback));
  request->bypassDownloadQueue = bypassDownloadQueue;
  return Instance().LoadExternalResource(std::move(request));
}

std::shared_ptr<ResourcesCache::ResourcesCacheRequest> ResourcesCache::FindQueued(const std::string& url) {
  for (auto& r : downloadQueue_)
    if (r->url == url) return r;
  return nullptr;
}

std::shared_ptr<ResourcesCache::ResourcesCacheRequest> ResourcesCache::FindInProgress(const std::string& url) {
  for (auto& r : downloadsInProgress_)
    if (r->url == url) return r;
  return nullptr;
}

bool ResourcesCache::LoadExternalResource(std::shared_ptr<ResourcesCacheRequest> request) {
  const std::string& url = request->url;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    engine::LogError("The external resource url must start with http:// or https:// .");
    return false;
  }
  // A cached address is answered before LoadWWW returns, so the caller must be ready for its
  // callback by then. The result is copied because a callback may call Clear, which destroys the
  // cached entry.
  if (auto cached = wwwCache_.find(url); cached != wwwCache_.end()) {
    WebRequest result = cached->second;
    for (auto& cb : request->onWWWLoaded) cb.call(result);
    return true;
  }
  // A download of the same address is under way or waiting: join it, failure callbacks too, so
  // that every caller hears how it ended.
  auto join = [&](const std::shared_ptr<ResourcesCacheRequest>& existing) {
    for (auto& cb : request->onWWWLoaded) existing->onWWWLoaded.push_back(cb);
    for (auto& cb : request->onError) existing->onError.push_back(cb);
  };
  if (auto running = FindInProgress(url)) {
    join(running);
    return true;
  }
  if (auto waiting = FindQueued(url)) {
    join(waiting);
    if (request->bypassDownloadQueue) {
      // Start it now, taking it out of the queue, so it is downloaded once.
      std::erase(downloadQueue_, waiting);
      StartDownload(waiting);
    }
    return true;
  }
  downloadQueue_.push_back(std::move(request));
  QueueStep();
  return true;
}

// Starts one request at most, as its callers add one request or free one place. Requests that
// bypassed the queue count too: with six running and a limit of 5, one finish leaves 5 and starts
// nothing, the next leaves 4 and starts one.
void ResourcesCache::QueueStep() {
  if (downloadQueue_.empty() || static_cast<int>(downloadsInProgress_.size()) >= maxSimultaneousDownloads) return;
  auto next = downloadQueue_.front();
  downloadQueue_.pop_front();
  StartDownload(next);
}

void ResourcesCache::StartDownload(const std::shared_ptr<ResourcesCacheRequest>& request) {
  downloadsInProgress_.push_back(request);
  Attempt(request);
}

void ResourcesCache::Attempt(const std::shared_ptr<ResourcesCacheRequest>& request) {
  std::string address = request->url;
  if (request->version > 0) address += "?v=" + std::to_string(request->version);
  engine::Ref<ResourcesCache> self(this);
  // Held weakly, so the callback does not keep alive a request that ClearAll has dropped; an
  // answer that comes later finds nothing and is ignored.
  std::weak_ptr<ResourcesCacheRequest> weak = request;
  request->transfer =
      engine::Device::Current().Get<engine::net::HttpClient>().Get(address, [self, weak](const engine::net::HttpResponse& r) {
        ResourcesCache* cache = self.Get();
        auto req = weak.lock();
        if (!cache || !req) return;
        WebRequest result{req->url, r.status, r.body, r.error};
        // Status 404 without a transfer error becomes "HTTP 404"; from here on only the error text
        // tells success from failure.
        if (result.error.empty() && r.status >= 400) result.error = "HTTP " + std::to_string(r.status);
        // A request that is tried again stays in downloadsInProgress_, so it keeps its place and
        // new callers can still join it.
        if (!result.error.empty() && req->retries <= cache->maxNumberOfRetries) {
          ++req->retries;
          cache->Attempt(req);
          return;
        }
        cache->Finish(req, result);
      });
}

void ResourcesCache::Finish(const std::shared_ptr<ResourcesCacheRequest>& request, const WebRequest& result) {
  // Taken out before the callbacks run: neither a join nor RemoveCallback can reach the request
  // now, so the lists being walked do not change. A callback asking for the same address gets the
  // stored result after a success and a new request after a failure.
  std::erase(downloadsInProgress_, request);
  if (!result.error.empty()) {
    for (auto& cb : request->onError) cb.call(request->url, result.error);
  } else {
    wwwCache_[request->url] = result;
    for (auto& cb : request->onWWWLoaded) cb.call(result);
  }
  QueueStep();
}

void ResourcesCache::RemoveCallback(const std::string& url, const void* listener) {
  ResourcesCache* cache = InstanceOrNull();
  // Null is refused since it is the tag of callbacks without a listener, which would otherwise be
  // withdrawn together.
  if (!cache || !listener) return;
  auto request = cache->FindQueued(url);
  if (!request) request = cache->FindInProgress(url);
  if (!request) return;
  std::erase_if(request->onWWWLoaded, [listener](const LoadWWWCallback& c) { return c.listener == listener; });
  std::erase_if(request->onError, [listener](const ErrorCallback& c) { return c.listener == listener; });
}

void ResourcesCache::RemoveCallbackEverywhere(const void* listener) {
  ResourcesCache* cache = InstanceOrNull();
  if (!cache || !listener) return;
  auto strip = [listener](const std::shared_ptr<ResourcesCacheRequest>& r) {
    std::erase_if(r->onWWWLoaded, [listener](const LoadWWWCallback& c) { return c.listener == listener; });
    std::erase_if(r->onError, [listener](const ErrorCallback& c) { return c.listener == listener; });
  };
  for (auto& r : cache->downloadQueue_) strip(r);
  for (auto& r : cache->downloadsInProgress_) strip(r);
}

int ResourcesCache::CallbacksOf(const void* listener) const {
  int n = 0;
  auto count = [&](const std::shared_ptr<ResourcesCacheRequest>& r) {
    for (const auto& c : r->onWWWLoaded) n += c.listener == listener;
    for (const auto& c : r->onError) n += c.listener == listener;
  };
  for (const auto& r : downloadQueue_) count(r);
  for (const auto& r : downloadsInProgress_) count(r);
  return n;
}

void ResourcesCache::Clear() {
  if (ResourcesCache* cache = InstanceOrNull()) cache->ClearAll();
}

void ResourcesCache::ClearAll() {
  // The lists are emptied before anyone is told, so a callback that asks for a download again
  // enters a fresh queue and is not ended by this loop.
  std::vector<std::shared_ptr<ResourcesCacheRequest>> ended(downloadsInProgress_.begin(), downloadsInProgress_.end());
  ended.insert(ended.end(), downloadQueue_.begin(), downloadQueue_.end());
  downloadsInProgress_.clear();
  downloadQueue_.clear();
  wwwCache_.clear();
  localResources_.clear();
  // Waiting callers hear that their request ended.
  for (auto& r : ended) {
    r->transfer.Cancel();
    for (auto& cb : r->onError) cb.call(r->url, kClearedText);
  }
}

}  // namespace MirellFramework
