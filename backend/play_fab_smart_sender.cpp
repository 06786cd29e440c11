/*
 * Drives request sending as a four-state machine over one State shared by the whole device.
 * EnqueuePost filters and queues requests, Step hands them out by the clock, and SetDone moves the
 * machine on when an answer is reported. Ready sends the front request and goes to Send, which
 * waits there until SetDone returns it to Ready. SetLoginRequiqued switches to LoginNeeded from
 * whatever state is current; the next SetDone then leads to Resend, where Step hands out the kept
 * request again. The components only supply the frame ticks.
 */
#include "backend/play_fab_smart_sender.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/engine/device.h"
#include "platform/services/backend_client.h"

namespace {

using followUp = PlayFabSmartSender::followUp;
using Request = PlayFabSmartSender::Request;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes from 0x80 up can be as plain char.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void Hand(PlayFabSmartSender::State& s, const Request& request) {
  if (s.httpSend) s.httpSend(request);
  else engine::LogWarning("PlayFabSmartSender has no sending; request dropped: " + request.url);
}

// The comparison is exact, case included, so a new sign-in field must be listed in its precise
// spelling to be masked.
bool IsSignInField(const std::string& name) {
  static const char* const kFields[] = {"CustomId", "AccessToken", "ServerAuthCode", "Password", "Username", "PlayerId",
                                        "GameCenterId", "PublicKeyUrl", "Salt", "Signature", "Timestamp",
                                        "SessionTicket", "PhotonApplicationId", "DeviceToken", "ReceiptData",
                                        "Receipt"};
  return std::any_of(std::begin(kFields), std::end(kFields), [&](const char* f) { return name == f; });
}

// A sign-in field loses its whole value, even an object or array; other values are searched at any
// depth. {"a":{"Password":"x"}} becomes {"a":{"Password":"***"}}.
void Mask(nlohmann::json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (IsSignInField(it.key())) *it = "***";
      else Mask(*it);
    }
  } else if (j.is_array()) {
    for (auto& e : j) Mask(e);
  }
}

}  // namespace

PlayFabSmartSender::State& PlayFabSmartSender::Shared() { return engine::Device::Current().Get<State>(); }

std::string PlayFabSmartSender::LoggedBody(const std::string& body) {
  // With exceptions turned off, a body that does not parse comes back as a discarded value instead
  // of throwing.
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded()) return "(not JSON, withheld)";
  Mask(j);
  return j.dump();
}

void PlayFabSmartSender::EnqueuePost(const Request& request) {
  State& s = Shared();
  const std::string logged = LoggedBody(request.body);
  engine::LogInfo("Playfab requests enqueues : " + logged);
  engine::LogInfo("Playfab requests enqueues url: " + request.url);
  const std::string url = Lower(request.url);
  // Step does not touch the queue while in LoginNeeded, so the sign-in gets its own slot. A later
  // one replaces it; in the other states a login request is queued like the rest.
  if (url.find("login") != std::string::npos && s.PostState == followUp::LoginNeeded) {
    s.CurrentCallLoginContainer = request;
    return;
  }
  engine::LogInfo("Playfab requests update : " + logged);
  if (url.find("update") != std::string::npos) {
    // This only warns, from seven waiting requests on; the request still goes through the checks
    // below.
    if (s._queuePosts.size() > 6)
      engine::LogInfo(
          "<color=red>PlayFab too many requests: be careful, you are trying to send more than a normal amount of "
          "requests => </color>" +
          request.url + " : " + logged);
    engine::LogInfo("Playfab _sentValues postQueued : " + logged);
    auto sent = s._sentValues.find(request.url);
    // Only the last accepted body of the same url counts: after A then B, a new A passes here, but
    // the queue check below drops it while the first A still waits. Bodies with KeysToRemove skip
    // this check, not the queue check.
    if (sent != s._sentValues.end() && sent->second == request.body &&
        request.body.find("KeysToRemove") == std::string::npos) {
      engine::LogInfo("<color=red>PlayFab last request duplicate: </color>" + request.url + " : " + logged);
      return;
    }
    engine::LogInfo("Playfab requests postQueued : " + logged);
    for (const Request& queued : s._queuePosts)
      if (queued.url == request.url && queued.body == request.body) {
        engine::LogInfo("<color=red>PlayFab request duplicate: </color>" + request.url + " : " + logged);
        return;
      }
    nlohmann::json j = nlohmann::json::parse(request.body, nullptr, false);
    // Only top-level keys count: 10 pass, 11 are dropped. A body that is not a JSON object passes.
    if (j.is_object() && j.size() > 10) {
      engine::LogInfo("<color=red>PlayFab request has more than 10 parameters [count: " + std::to_string(j.size()) +
                      "] </color>" + request.url + " : " + logged);
      return;
    }
    engine::LogInfo("Playfab finnal enqueues : " + logged);
    // Recorded after all the checks, so a dropped request never becomes the body that later ones
    // are compared with.
    s._sentValues[request.url] = request.body;
  }
  s._queuePosts.push_back(request);
}

void PlayFabSmartSender::Step(float now) {
  State& s = Shared();
  if (now <= s._nextSentTime) return;
  switch (s.PostState) {
    case followUp::Ready:
      if (!s._queuePosts.empty()) {
        s.CurrentCallRequestContainer = s._queuePosts.front();
        s._queuePosts.pop_front();
        // The state changes before the hand-over, so an answer reported from within httpSend
        // already finds Send and can return it to Ready.
        s.PostState = followUp::Send;
        Hand(s, *s.CurrentCallRequestContainer);
      }
      break;
    case followUp::Send:
      // Nothing is sent here; the next look is half a second away. If this runs at 10.0 and the
      // answer comes at 10.1, the next request leaves after 10.5.
      s._nextSentTime = now + 0.5f;
      break;
    case followUp::LoginNeeded:
      if (s.CurrentCallLoginContainer) Hand(s, *s.CurrentCallLoginContainer);
      s._nextSentTime = now + 5.0f;
      break;
    case followUp::Resend:
      if (s.CurrentCallRequestContainer) {
        engine::LogInfo("resend information:");
        Hand(s, *s.CurrentCallRequestContainer);
        s.CurrentCallRequestContainer.reset();
        s.PostState = followUp::Ready;
      }
      s._nextSentTime = now + 0.5f;
      break;
  }
}

void PlayFabSmartSender::SetDone() {
  State& s = Shared();
  switch (s.PostState) {
    case followUp::Send:
      s.PostState = followUp::Ready;
      break;
    case followUp::LoginNeeded:
      s.PostState = followUp::Resend;
      // Ends what is left of the 5 s sign-in pause, so the kept request can go out on the next
      // later frame.
      s._nextSentTime = static_cast<float>(engine::Device::Current().time().realtimeSinceStartup());
      break;
    case followUp::Resend:
      s.CurrentCallRequestContainer.reset();
      s.PostState = followUp::Ready;
      break;
    case followUp::Ready:
      break;
  }
}

void PlayFabSmartSender::SetLoginRequiqued() {
  State& s = Shared();
  if (s.forgetCredentials) s.forgetCredentials();
  else engine::services::BackendClient::Current().ForgetAllCredentials();
  s.PostState = followUp::LoginNeeded;
  s.GetAuthSignal = true;
}

// Reading clears the signal, so each request for a sign-in is seen by one caller only.
bool PlayFabSmartSender::LoginDetected() {
  State& s = Shared();
  bool signal = s.GetAuthSignal;
  s.GetAuthSignal = false;
  return signal;
}

bool PlayFabSmartSender::IsLogin() { return Shared().PostState != followUp::LoginNeeded; }

void PlayFabSmartSender::Awake() {
  State& s = Shared();
  if (s._instance) {
    engine::LogWarning("Another instance of PlayFabSmartSender is already running !");
    return;
  }
  s._instance = this;
}

void PlayFabSmartSender::OnDestroy() {
  State& s = Shared();
  // Only the registered component clears the pointer; destroying a rejected duplicate leaves the
  // first one in place.
  if (s._instance == this) s._instance = nullptr;
}

void PlayFabSmartSender::Update() { Step(static_cast<float>(engine::Device::Current().time().realtimeSinceStartup())); }
