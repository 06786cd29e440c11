#pragma once
// Background tracks by name: an endless loop that fades in over one second, or a loop for a set
// time, on an audio source of the manager's pool; StopMusic fades the current track out. One
// manager lives for the whole run. The on/off preference is the stored float setting "music"
// (1 on, 0 off; absent: on).
//
// Starting a track while another plays fades the other one out, so that no track is ever left
// playing out of reach.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "platform/audio/audio.h"
#include "platform/engine/task.h"

namespace MirellFramework {

enum class TypeOfMusic : int { Music1 = 0, Music2 = 1, Music3 = 2, AmbientMenu = 3, VORA_Crowd_Ambiance = 4 };

// The connection to the backend or to the realtime service was lost (true for an inactivity
// time-out). Published by the online layer; the music manager fades the current track out on it.
class ConnectionLostEvent : public Event {
 public:
  explicit ConnectionLostEvent(bool inactivities = false) : IsInactivities(inactivities) {}
  bool IsInactivities;
};

class MusicManager : public engine::Behaviour, public IEventHandler<ConnectionLostEvent> {
 public:
  // The first manager created on this device; none before.
  static MusicManager* instance();
  // 1 when music is on, 0 when off.
  static float musicVolume();
  // The source of the last track started, also after it went back to the pool; none before.
  static engine::AudioSource* musicSource();
  // Resource paths; Music3 has none and plays nothing.
  static const std::map<TypeOfMusic, std::string>& MusicList();

  static engine::AudioSource* PlayMusic(TypeOfMusic music);
  // Duration 0: an endless loop with the fade-in; above 0: looped for that long; negative: none.
  static engine::AudioSource* PlayMusicLoop(TypeOfMusic music, float duration, float volume);
  static engine::AudioSource* StartMusicLoop(TypeOfMusic music, float duration, float volume);
  // Plays one of the tracks, drawn with equal chances.
  static void RandomizeMusic(const std::vector<TypeOfMusic>& list);
  // Fades the current track out in steps of a tenth of full volume every 0.05 s, then stops it.
  static void StopMusic();
  // Stops the current track at once.
  static void StopMusicHard();

  static bool isMusicOn() { return musicVolume() > 0; }
  // On: the current track starts again as an endless loop at volume 1 with its fade-in. Off: the
  // current track stops at once. Stored as the setting "music".
  static void SetMusic(bool on);
  static void ToggleMusic() { SetMusic(!isMusicOn()); }

  void Handle(ConnectionLostEvent& e) override;

  // Idle sources, oldest first.
  std::deque<engine::Ref<engine::AudioSource>> QueueMusic;

  const char* TypeName() const override { return "MusicManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Fades {
    engine::Ref<engine::AudioSource> source;
    engine::TaskHandle fadeIn;
    engine::TaskHandle fadeOut;
  };
  Fades& FadesOf(engine::AudioSource* source);
  void StopFades(engine::AudioSource* source);
  void FadeOutAndStop(engine::AudioSource* source);
  void ReturnToPool(engine::Ref<engine::AudioSource> source);
  engine::Task EndlessLoop(engine::Ref<engine::AudioSource> source, float volume);
  engine::Task TimedLoop(engine::Ref<engine::AudioSource> source, float duration, float volume);
  engine::Task FadeIn(engine::Ref<engine::AudioSource> source, float target);
  engine::Task FadeOut(engine::Ref<engine::AudioSource> source, float scale);

  std::vector<Fades> fades_;
  bool isInstance_ = false;

 private:
  MirellFramework::Subscriptions subscriptions_;
};

}  // namespace MirellFramework
