#pragma once
// Every resource of the game is loaded by path through this cache; web files are downloaded
// through a queue (at most maxSimultaneousDownloads at a time), retried, and cached by address.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/device.h"
#include "platform/net/http_client.h"

namespace MirellFramework {

// A text file of the resources (the language files and other JSON).
struct TextAsset {
  std::string text;
};

// A finished download.
struct WebRequest {
  std::string url;
  int status = 0;
  std::string text;
  std::string error;  // empty on success
};

// A callback, tagged with its listener so that the listener can withdraw it.
template <class... Args>
struct TaggedCallback {
  const void* listener = nullptr;
  std::function<void(Args...)> call;
};
using LoadWWWCallback = TaggedCallback<const WebRequest&>;
using ErrorCallback = TaggedCallback<const std::string& /*url*/, const std::string& /*error*/>;

class ResourcesCache : public engine::Behaviour {
 public:
  int maxSimultaneousDownloads = 5;
  int maxNumberOfRetries = 3;

  struct ResourcesCacheRequest {
    bool isBundle = false;
    std::string url;
    int version = 0;
    std::vector<LoadWWWCallback> onWWWLoaded;
    std::vector<ErrorCallback> onError;
    bool bypassDownloadQueue = false;
    int retries = 0;
    engine::net::HttpRequestHandle transfer;
  };

  // The cache of the current device; made (on an object kept across scenes) when missing.
  static ResourcesCache& Instance();
  static ResourcesCache* InstanceOrNull();

  // The resource at that path, loaded once; none when nothing is there or it was loaded as
  // another kind.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(Instance().LoadAny(std::type_index(typeid(T)), path));
  }
  static std::shared_ptr<TextAsset> LoadText(const std::string& path) { return Load<TextAsset>(path); }

  // False when the address is empty or not http(s); callbacks run on the main thread.
  static bool LoadWWW(const std::string& url, LoadWWWCallback callback, ErrorCallback errorCallback = {},
                      bool bypassDownloadQueue = false);
  // Withdraws every callback of the listener for that address.
  static void RemoveCallback(const std::string& url, const void* listener);
  // Withdraws every callback of the listener from every request (a listener going away).
  static void RemoveCallbackEverywhere(const void* listener);
  static void Clear();

  int downloadsInProgress() const { return static_cast<int>(downloadsInProgress_.size()); }
  int queued() const { return static_cast<int>(downloadQueue_.size()); }
  // How many callbacks of the listener wait on downloads.
  int CallbacksOf(const void* listener) const;
  const char* TypeName() const override { return "ResourcesCache"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path);
  bool LoadExternalResource(std::shared_ptr<ResourcesCacheRequest> request);
  void QueueStep();
  void StartDownload(const std::shared_ptr<ResourcesCacheRequest>& request);
  void Attempt(const std::shared_ptr<ResourcesCacheRequest>& request);
  void Finish(const std::shared_ptr<ResourcesCacheRequest>& request, const WebRequest& result);
  void ClearAll();
  std::shared_ptr<ResourcesCacheRequest> FindQueued(const std::string& url);
  std::shared_ptr<ResourcesCacheRequest> FindInProgress(const std::string& url);

  std::map<std::string, std::pair<std::type_index, std::shared_ptr<void>>> localResources_;
  std::map<std::string, WebRequest> wwwCache_;
  std::vector<std::shared_ptr<ResourcesCacheRequest>> downloadsInProgress_;
  std::deque<std::shared_ptr<ResourcesCacheRequest>> downloadQueue_;
  bool registered_ = false;
};

}  // namespace MirellFramework
