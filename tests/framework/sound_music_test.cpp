/*
 * Plays sounds and music through their managers on the silent audio backend, which records what
 * was started and every volume change. The static play calls need a manager component in the
 * scene, so tests create one first, and clips come from the data directory set as resource root.
 * SoundManager puts finished sources into a queue for reuse, while MusicManager fades tracks in
 * and out. Tests advance time past a clip or a fade and then look at the sources and the records.
 */
#include <gtest/gtest.h>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/resources_cache.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/headless.h"

namespace {

using namespace MirellFramework;

class SoundMusicTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  void SetUp() override { h->resources().SetRoot(HOCKEY_DATA_DIR); }
  engine::SilentAudioBackend& audio() { return *engine::AudioSystem::Current().silent(); }
  SoundManager* MakeSound() { return engine::GameObject::Create("Sound")->AddComponent<SoundManager>(); }
  MusicManager* MakeMusic() { return engine::GameObject::Create("Music")->AddComponent<MusicManager>(); }
  std::vector<float> Volumes(int handle) { return audio().VolumeChanges(handle); }
};

TEST_F(SoundMusicTest, EverySoundAndTrackHasAClip) {
  MakeSound();
  for (const auto& [sound, path] : SoundManager::SoundsList()) {
    SCOPED_TRACE(path);
    auto clip = ResourcesCache::Load<engine::AudioClip>(path);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.04);
    EXPECT_LT(clip->length(), 6.5);
  }
  for (const auto& [music, path] : MusicManager::MusicList()) EXPECT_TRUE(ResourcesCache::Load<engine::AudioClip>(path)) << path;
  // This track has no path in the list; the missing clip case further down relies on that.
  EXPECT_EQ(MusicManager::MusicList().count(TypeOfMusic::Music3), 0u);
}

TEST_F(SoundMusicTest, SoundsPlayOnceAtTheirVolumeAndGoBackToThePoolInOrder) {
  // Stored before the manager exists, so it starts with sound off.
  h->settings().SetFloat("sound", 0);
  SoundManager* manager = MakeSound();
  engine::AudioSource* muted = SoundManager::PlaySound(TypeOfSound::VORA_Countdown, 1, 1);
  ASSERT_TRUE(muted);
  EXPECT_EQ(audio().played().back().volume, 0) << "sound off plays at volume 0";
  SoundManager::SetSound(true);
  EXPECT_EQ(h->settings().GetFloat("sound", -1), 1);
  engine::AudioSource* other = SoundManager::PlaySound(TypeOfSound::DiceThrow1, 0.5f, 1);
  EXPECT_NE(other, muted) << "two sounds at once use two sources";
  // No time passes between the two starts, so the longer clip decides when both are done; 0.05 s
  // is the margin.
  double longest = std::max(muted->clip->length(), other->clip->length());
  h.Advance(longest + 0.05);
  ASSERT_EQ(manager->QueueSound.size(), 2u);
  EXPECT_EQ(manager->QueueSound[0].Get(), muted) << "the shorter clip came back first";
  // Sources are taken from the front of the queue, so they come out in the order they were
  // returned.
  EXPECT_EQ(SoundManager::PlaySound(TypeOfSound::VORA_Faceoff), muted);
  EXPECT_EQ(SoundManager::PlaySound(TypeOfSound::VORA_Faceoff), other);

  // A loop of duration 0 is refused here, whereas music accepts 0.
  EXPECT_EQ(SoundManager::PlaySoundLoop(TypeOfSound::Sirenependantlebut, 0, 1), nullptr);
  engine::AudioSource* siren = SoundManager::PlaySoundLoop(TypeOfSound::Sirenependantlebut, 3, 1);
  ASSERT_TRUE(siren);
  EXPECT_TRUE(audio().played().back().loop);
  // The loop is set to 3 s: it still plays at 2.9 s and has stopped at 3.1 s.
  h.Advance(2.9);
  EXPECT_TRUE(siren->isPlaying());
  h.Advance(0.2);
  EXPECT_FALSE(siren->isPlaying()) << "looped for its duration";
}

TEST_F(SoundMusicTest, APitchedSoundLastsItsLengthDividedByThePitch) {
  SoundManager* manager = MakeSound();
  engine::AudioSource* fast = SoundManager::PlaySound(TypeOfSound::Sirenependantlebut, 1, 2);
  double length = fast->clip->length();
  // At pitch 2 a clip of 4 s would end after 2 s. Waiting for the full length before the return
  // would leave the queue empty at this point.
  h.Advance(length / 2 + 0.05);
  EXPECT_FALSE(fast->isPlaying());
  EXPECT_EQ(manager->QueueSound.size(), 1u) << "back in the pool when the clip ended, not at its full length";
}

TEST_F(SoundMusicTest, NothingPlaysWithoutAManagerOrAClip) {
  // No manager exists yet, so both calls answer null. With a music manager in place, a track
  // without a path and a negative loop duration are refused as well.
  EXPECT_EQ(SoundManager::PlaySound(TypeOfSound::DiceThrow1), nullptr);
  EXPECT_EQ(MusicManager::PlayMusic(TypeOfMusic::AmbientMenu), nullptr);
  MakeMusic();
  EXPECT_EQ(MusicManager::PlayMusic(TypeOfMusic::Music3), nullptr);
  EXPECT_EQ(MusicManager::PlayMusicLoop(TypeOfMusic::AmbientMenu, -1, 1), nullptr);
}

TEST_F(SoundMusicTest, TracksFadeInAndOutAndSwitchingMusicOffAndOnRestartsTheTrack) {
  MakeMusic();
  engine::AudioSource* track = MusicManager::PlayMusicLoop(TypeOfMusic::VORA_Crowd_Ambiance, 0, 0.3f);
  ASSERT_TRUE(track);
  h.Advance(1.1);
  EXPECT_NEAR(track->volume(), 0.3f, 1e-5) << "faded in to its volume";
  MusicManager::StopMusic();
  // StopMusic starts nothing new, so the last recorded start is still this track, and its handle
  // finds its volume changes.
  int handle = audio().played().back().handle;
  h.Advance(0.2);
  EXPECT_FALSE(track->isPlaying());
  std::vector<float> fade = Volumes(handle);
  ASSERT_GE(fade.size(), 3u);
  // The last three recorded changes show the fade going down from 0.3 in steps of 0.1; the source
  // stops after 0.1 without recording a 0.
  std::vector<float> tail(fade.end() - 3, fade.end());
  EXPECT_NEAR(tail[0], 0.3f, 1e-5);
  EXPECT_NEAR(tail[1], 0.2f, 1e-5);
  EXPECT_NEAR(tail[2], 0.1f, 1e-5);

  engine::AudioSource* menu = MusicManager::PlayMusic(TypeOfMusic::AmbientMenu);
  h.Advance(1.1);
  MusicManager::SetMusic(false);
  // No frame is stepped in between, so switching music off stops the track without the fade that
  // StopMusic uses.
  EXPECT_FALSE(menu->isPlaying()) << "stopped at once";
  EXPECT_EQ(h->settings().GetFloat("music", -1), 0);
  MusicManager::SetMusic(true);
  // Switching music on starts the track again, looping and fading in from the start, so the source
  // is asked for anew instead of reusing menu.
  engine::AudioSource* again = MusicManager::musicSource();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->isPlaying());
  EXPECT_TRUE(audio().played().back().loop);
  h.Advance(1.1);
  EXPECT_NEAR(again->volume(), 1.0f, 1e-5);
  EXPECT_EQ(h->settings().GetFloat("music", -1), 1);
}

TEST_F(SoundMusicTest, ANewTrackOrALostConnectionFadesTheTrackThatPlays) {
  MakeMusic();
  engine::AudioSource* first = MusicManager::PlayMusic(TypeOfMusic::AmbientMenu);
  h.Advance(1.1);
  // The new track plays on a source of its own, so both sound together until the old one has faded
  // out.
  engine::AudioSource* second = MusicManager::PlayMusicLoop(TypeOfMusic::VORA_Crowd_Ambiance, 0, 0.3f);
  EXPECT_NE(first, second);
  h.Advance(0.6);
  EXPECT_FALSE(first->isPlaying()) << "the old track is faded out, not left playing";
  EXPECT_TRUE(second->isPlaying());
  // Sent through the dispatcher with no direct call to the manager, so this also shows that it
  // listens for the event.
  ApplicationController::Events().Publish(std::make_shared<ConnectionLostEvent>(false));
  h.Advance(0.3);
  EXPECT_FALSE(second->isPlaying());
}

}  // namespace
