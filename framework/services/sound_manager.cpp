/*
 * Plays short sounds, each on an audio source of its own, so that several can overlap. PlaySound
 * and PlaySoundLoop both end in StartSoundLoop, which finds the clip, takes a source from
 * QueueSound or adds one to the manager's object, and starts PlayRoutine. That task sets up the
 * source, waits until the time is up or the source stops, and puts it back into the pool. The
 * manager and the on/off volume are per-device state; the volume is read from the setting "sound"
 * in Awake and written back by SetSound.
 */
#include "framework/services/sound_manager.h"

#include "framework/core/resources_cache.h"
#include "platform/engine/device.h"

namespace MirellFramework {

namespace {

struct SoundState {
  engine::Ref<SoundManager> instance;
  float soundVolume = 1;
};

SoundState& State() { return engine::Device::Current().Get<SoundState>(); }

double Now() { return engine::Device::Current().time().realtimeSinceStartup(); }

}  // namespace

std::string ToString(TypeOfSound sound) {
  // Indexed by the numeric value of the sound, so the order must follow the enumerators. An entry
  // left out at the end would be a null pointer.
  static const char* const names[kTypeOfSoundCount] = {
      "AcclamationFoule",       "DiceThrow1",
      "DiceThrow2",             "DiceThrow3",
      "DiceThrow4",             "DiceThrow5",
      "FeedbackPressionSurLaFigurine", "HockeyPuckSlap",
      "ICE_SKATING_Short_01_mono", "ICE_SKATING_Short_02_mono",
      "ICE_SKATING_Short_03_mono", "ICE_SKATING_Stop_04_mono",
      "Sirenependantlebut",     "CardPlace1",
      "CardSlide1",             "CardSlide2",
      "Swipe",                  "VORA_Actions_Intercept",
      "VORA_Actions_Pass",      "VORA_Actions_Shot",
      "VORA_Button_Slide",      "VORA_Countdown",
      "VORA_Crowd_Ambiance",    "VORA_Crowd_Goal_Fail",
      "VORA_Crowd_Opponent_Fail", "VORA_Crowd_pass_fail",
      "VORA_Crowd_Pass_Good",   "VORA_Crowd_Start_Game",
      "VORA_Faceoff",           "VORA_ScoreScreen",
      "VORA_LVL_UP_Sfx",        "VORA_OpenPack",
      "VORA_NewTurn_Player",    "VORA_NewTurn_Opponent",
  };
  int i = static_cast<int>(sound);
  // A value outside the table reads as its number, for example -1 as "-1".
  return i >= 0 && i < kTypeOfSoundCount ? names[i] : std::to_string(i);
}

const std::map<TypeOfSound, std::string>& SoundManager::SoundsList() {
  using S = TypeOfSound;
  // A sound without a row here plays nothing, as StartSoundLoop returns null for it. Some paths
  // differ from the sound's name, even just in case (CardSlide1 and "cardSlide1"), so a path
  // cannot be built from the name.
  static const std::map<TypeOfSound, std::string> list = {
      {S::AcclamationFoule, "Sound/ingame/Acclamationdefoule"},
      {S::DiceThrow1, "Sound/ingame/diceThrow1"},
      {S::DiceThrow2, "Sound/ingame/diceThrow2"},
      {S::DiceThrow3, "Sound/ingame/diceThrow3"},
      {S::DiceThrow4, "Sound/ingame/diceThrow4"},
      {S::DiceThrow5, "Sound/ingame/diceThrow5"},
      {S::FeedbackPressionSurLaFigurine, "Sound/ingame/FeedbackPressionSurLaFigurine"},
      {S::HockeyPuckSlap, "Sound/ingame/HockeyPuckSlapSoundBible"},
      {S::ICE_SKATING_Short_01_mono, "Sound/ingame/ICE_SKATING_Short_01_mono"},
      {S::ICE_SKATING_Short_02_mono, "Sound/ingame/ICE_SKATING_Short_02_mono"},
      {S::ICE_SKATING_Short_03_mono, "Sound/ingame/ICE_SKATING_Short_03_mono"},
      {S::ICE_SKATING_Stop_04_mono, "Sound/ingame/ICE_SKATING_Stop_04_mono"},
      {S::Sirenependantlebut, "Sound/ingame/Sirenependantlebut"},
      {S::CardPlace1, "Sound/menu/CardPlace1"},
      {S::CardSlide1, "Sound/menu/cardSlide1"},
      {S::CardSlide2, "Sound/menu/cardSlide2"},
      {S::Swipe, "Sound/menu/Swipeentrelesmenus"},
      {S::VORA_Actions_Intercept, "Sound/ingame/VORA_Actions_Intercept"},
      {S::VORA_Actions_Pass, "Sound/ingame/VORA_Actions_Pass"},
      {S::VORA_Actions_Shot, "Sound/ingame/VORA_Actions_Shot"},
      {S::VORA_Button_Slide, "Sound/ingame/VORA_Button_Slide"},
      {S::VORA_Countdown, "Sound/ingame/VORA_Countdown"},
      {S::VORA_Crowd_Ambiance, "Sound/ingame/VORA_Crowd_Ambiance"},
      {S::VORA_Crowd_Goal_Fail, "Sound/ingame/VORA_Crowd_Goal_Fail"},
      {S::VORA_Crowd_Opponent_Fail, "Sound/ingame/VORA_Crowd_Opponent_Fail"},
      {S::VORA_Crowd_pass_fail, "Sound/ingame/VORA_Crowd_pass_fail"},
      {S::VORA_Crowd_Pass_Good, "Sound/ingame/VORA_Crowd_Pass_Good"},
      {S::VORA_Crowd_Start_Game, "Sound/ingame/VORA_Crowd_Start_Game"},
      {S::VORA_Faceoff, "Sound/ingame/VORA_Faceoff"},
      {S::VORA_ScoreScreen, "Sound/ingame/VORA_ScoreScreen"},
      {S::VORA_LVL_UP_Sfx, "Sound/menu/VORA_LVL_UP_Sfx"},
      {S::VORA_OpenPack, "Sound/menu/VORA_OpenPack"},
      {S::VORA_NewTurn_Player, "Sound/ingame/VORA_NewTurn_Player"},
      {S::VORA_NewTurn_Opponent, "Sound/ingame/VORA_NewTurn_Opponent"},
  };
  return list;
}

SoundManager* SoundManager::instance() { return State().instance.Get(); }
float SoundManager::soundVolume() { return State().soundVolume; }

void SoundManager::Awake() {
  engine::AudioSystem::Current();  // the clip loader
  // Unlike the music manager, the latest sound manager takes over from an earlier one.
  State().instance = this;
  State().soundVolume = engine::Device::Current().settings().GetFloat("sound", 1);
}

void SoundManager::OnDestroy() {
  // An older manager destroyed after a newer one took over must leave the newer one registered.
  if (State().instance.Get() == this) State().instance = engine::Ref<SoundManager>();
}

engine::AudioSource* SoundManager::PlaySound(TypeOfSound sound, float volume, float pitch) {
  // Duration 0 means a single play that lasts as long as the clip.
  return StartSoundLoop(sound, 0, volume, pitch);
}

engine::AudioSource* SoundManager::PlaySoundLoop(TypeOfSound sound, float duration, float volume) {
  // Zero is turned away too, because StartSoundLoop would read it as a single play.
  if (duration <= 0) return nullptr;
  return StartSoundLoop(sound, duration, volume, 1);
}

// Gives null when there is no active manager or the sound has no path or clip. The returned source
// is on loan: once the sound ends it goes back to the pool and may carry another sound, so a
// caller that keeps the pointer must not take it for this sound later.
engine::AudioSource* SoundManager::StartSoundLoop(TypeOfSound sound, float duration, float volume, float pitch) {
  SoundManager* manager = instance();
  if (!manager || !manager->isActiveAndEnabled()) return nullptr;
  auto path = SoundsList().find(sound);
  if (path == SoundsList().end()) return nullptr;
  auto clip = ResourcesCache::Load<engine::AudioClip>(path->second);
  if (!clip) return nullptr;
  engine::AudioSource* source = nullptr;
  // Takes the source that has been idle longest and drops entries whose source was destroyed.
  while (!manager->QueueSound.empty() && !source) {
    source = manager->QueueSound.front().Get();
    manager->QueueSound.pop_front();
  }
  if (!source) source = manager->gameObject()->AddComponent<engine::AudioSource>();
  source->clip = clip;
  manager->StartTask(manager->PlayRoutine(source, duration, volume, pitch));
  return source;
}

engine::Task SoundManager::PlayRoutine(engine::Ref<engine::AudioSource> source, float duration, float volume,
                                       float pitch) {
  // The preference is read once per sound, so SetSound acts on sounds started afterwards. With
  // sound off the routine still runs its full time at volume 0.
  source->SetVolume(isSoundOn() ? volume : 0);
  // A pooled source may still carry the pitch and loop flag of its last sound, so each run sets
  // both.
  source->SetPitch(pitch);
  double end;
  if (duration != 0) {
    source->SetLoop(true);
    end = Now() + duration;
  } else {
    source->SetLoop(false);
    double length = source->clip ? source->clip->length() : 0;
    // Pitch changes the playing time: a 3 s clip ends after 2 s at pitch 1.5 and after 6 s at 0.5.
    // A pitch of 0 or below would break the division's meaning, so the plain length counts then.
    end = Now() + (pitch > 0 ? length / pitch : length);
  }
  source->Play();
  for (;;) {
    co_await engine::NextFrame{};
    // Fetched again after each wait, since the source can be destroyed in between; it is then not
    // pooled.
    engine::AudioSource* s = source.Get();
    if (!s) co_return;
    if (Now() + engine::kTimeEpsilon >= end || !s->isPlaying()) {
      // A looping source would play on past its time, so it is stopped before it becomes available
      // to another sound.
      s->Stop();
      QueueSound.push_back(source);
      co_return;
    }
  }
}

void SoundManager::SetSound(bool on) {
  // Works without a manager, as both the volume and the stored setting belong to the device.
  State().soundVolume = on ? 1.0f : 0.0f;
  engine::Device::Current().settings().SetFloat("sound", State().soundVolume);
}

}  // namespace MirellFramework
