#pragma once
// Short sound effects by name. The manager plays each clip once (or looped for a while) on an
// audio source taken from its pool and gives the source back when the clip ends. The on/off
// preference is the stored float setting "sound" (1 on, 0 off; absent: on).

#include <deque>
#include <map>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/task.h"

namespace MirellFramework {

enum class TypeOfSound : int {
  AcclamationFoule = 0,
  DiceThrow1 = 1,
  DiceThrow2 = 2,
  DiceThrow3 = 3,
  DiceThrow4 = 4,
  DiceThrow5 = 5,
  FeedbackPressionSurLaFigurine = 6,
  HockeyPuckSlap = 7,
  ICE_SKATING_Short_01_mono = 8,
  ICE_SKATING_Short_02_mono = 9,
  ICE_SKATING_Short_03_mono = 10,
  ICE_SKATING_Stop_04_mono = 11,
  Sirenependantlebut = 12,
  CardPlace1 = 13,
  CardSlide1 = 14,
  CardSlide2 = 15,
  Swipe = 16,
  VORA_Actions_Intercept = 17,
  VORA_Actions_Pass = 18,
  VORA_Actions_Shot = 19,
  VORA_Button_Slide = 20,
  VORA_Countdown = 21,
  VORA_Crowd_Ambiance = 22,
  VORA_Crowd_Goal_Fail = 23,
  VORA_Crowd_Opponent_Fail = 24,
  VORA_Crowd_pass_fail = 25,
  VORA_Crowd_Pass_Good = 26,
  VORA_Crowd_Start_Game = 27,
  VORA_Faceoff = 28,
  VORA_ScoreScreen = 29,
  VORA_LVL_UP_Sfx = 30,
  VORA_OpenPack = 31,
  VORA_NewTurn_Player = 32,
  VORA_NewTurn_Opponent = 33,
};
constexpr int kTypeOfSoundCount = 34;

std::string ToString(TypeOfSound sound);

class SoundManager : public engine::Behaviour {
 public:
  // The manager created last on this device; none before or once it is destroyed.
  static SoundManager* instance();
  // 1 when sound is on, 0 when off.
  static float soundVolume();
  // Resource path of every sound.
  static const std::map<TypeOfSound, std::string>& SoundsList();

  // Plays the sound once; none without a manager or a clip. The volume is fixed when the sound
  // starts (0 while sound is off). The source goes back to the pool when the clip ends, after its
  // length divided by the pitch.
  static engine::AudioSource* PlaySound(TypeOfSound sound, float volume = 1, float pitch = 1);
  // Loops the sound for `duration` seconds; none when duration is 0 or less.
  static engine::AudioSource* PlaySoundLoop(TypeOfSound sound, float duration, float volume);
  // Duration 0: once; otherwise looped for that long.
  static engine::AudioSource* StartSoundLoop(TypeOfSound sound, float duration, float volume, float pitch);

  static bool isSoundOn() { return soundVolume() > 0; }
  // Stores the preference as the setting "sound".
  static void SetSound(bool on);
  static void ToggleSound() { SetSound(!isSoundOn()); }

  // Idle sources, oldest first.
  std::deque<engine::Ref<engine::AudioSource>> QueueSound;

  const char* TypeName() const override { return "SoundManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task PlayRoutine(engine::Ref<engine::AudioSource> source, float duration, float volume, float pitch);
};

}  // namespace MirellFramework
