#pragma once
// A pacing queue between the backend layer and the backend client's HTTP sending: one request at
// a time, the next after the previous one was answered, repeated and oversized player-data
// updates dropped, everything held while a new sign-in is needed (the sign-in sent every 5 s)
// and the request under way sent again afterwards.
//
// Only two entry points are used by the game: the backend client reports every response it
// handled to SetDone, and the backend manager's connection test asks IsLogin. Nothing enqueues
// and nothing asks for a sign-in, so the queue stays empty and IsLogin stays true.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/object.h"

class PlayFabSmartSender : public engine::Behaviour {
 public:
  enum class followUp { Ready = 0, Send = 1, LoginNeeded = 2, Resend = 3 };

  struct Request {
    std::string url;
    std::string body;  // JSON text
  };

  // The state every sender component shares, one per device.
  struct State {
    std::deque<Request> _queuePosts;
    std::map<std::string, std::string> _sentValues;
    float _nextSentTime = 0;
    bool GetAuthSignal = false;
    followUp PostState = followUp::Ready;
    std::optional<Request> CurrentCallRequestContainer;
    std::optional<Request> CurrentCallLoginContainer;
    PlayFabSmartSender* _instance = nullptr;
    // Where a request is handed for sending; none: the request is dropped with a warning.
    std::function<void(const Request&)> httpSend;
    // Drops the backend client's login ticket; none: the device's client.
    std::function<void()> forgetCredentials;
  };
  static State& Shared();

  static void EnqueuePost(const Request& request);
  static void SetDone();
  static void SetLoginRequiqued();
  static bool LoginDetected();
  static bool IsLogin();

  // One step of the machine at the application time `now` (the components call it every frame).
  static void Step(float now);

  // The body as it may be logged: the values of sign-in fields (ids, tokens, passwords,
  // signatures) are replaced by "***".
  static std::string LoggedBody(const std::string& body);

  const char* TypeName() const override { return "PlayFabSmartSender"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};
