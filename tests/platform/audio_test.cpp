// Sound sources on the silent backend: what played, with which volume and pitch, and when
// clips end on the virtual clock; WAV decoding.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio/audio.h"
#include "platform/engine/headless.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

// Plays sources on a backend that makes no sound but records each play, and moves time by stepping
// frames, so lengths and stop times can be checked exactly. The fixture builds the device and
// makes it current before a test creates sources. The remaining tests decode WAV bytes built in
// memory and run the SDL mixer on its dummy driver.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : scope(h.device()) {}
  // Ten frames a second, so one frame is 0.1 s; the sums in the tests below rest on this.
  engine::HeadlessDevice h{{}, 10.0};
  engine::DeviceScope scope;
  engine::SilentAudioBackend& silent() { return *AudioSystem::Current().silent(); }
  AudioSource* NewSource(double seconds, const char* name = "click") {
    auto* s = engine::GameObject::Create("Sound")->AddComponent<AudioSource>();
    s->clip = AudioClip::Silent(name, seconds);
    return s;
  }
};

TEST_F(AudioTest, RecordsPlaysAndEndsClipsOnTheClock) {
  AudioSource* s = NewSource(1.0);
  s->SetVolume(0.6f);
  s->SetPitch(2.0f);  // twice as fast: half a second
  s->Play();
  ASSERT_EQ(1u, silent().played().size());
  const auto& e = silent().played()[0];
  EXPECT_EQ("click", e.clip);
  EXPECT_FLOAT_EQ(0.6f, e.volume);
  EXPECT_FLOAT_EQ(2.0f, e.pitch);
  EXPECT_FALSE(e.loop);
  EXPECT_TRUE(s->isPlaying());
  // Four frames are 0.4 s of clock, and at pitch 2 that is 0.8 s into the clip. The fifth frame
  // reaches the full 1.0 s and ends it.
  h.StepFrames(4);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(0.8, s->time(), 1e-6);
  h.StepFrames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(0, silent().playingCount());
}

TEST_F(AudioTest, LoopsUntilStoppedAndRecordsVolumeChanges) {
  AudioSource* s = NewSource(0.3, "siren");
  s->SetLoop(true);
  s->Play();
  // One second of clock, more than three times the 0.3 s clip, so only looping keeps it playing.
  h.StepFrames(10);
  EXPECT_TRUE(s->isPlaying());
  s->SetVolume(0.5f);
  s->SetVolume(0.25f);
  // Changes are kept per play, in order, and the volume it started with is not among them.
  EXPECT_EQ((std::vector<float>{0.5f, 0.25f}), silent().VolumeChanges(silent().played()[0].handle));
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_NEAR(1.0, silent().played()[0].stopTime, 1e-6);
}

TEST_F(AudioTest, ObjectDeactivationStopsItsSourceAndTwoSourcesPlayTogether) {
  AudioSource* a = NewSource(1.0, "a");
  AudioSource* b = NewSource(1.0, "b");
  a->Play();
  b->Play();
  EXPECT_EQ(2, silent().playingCount());
  // Switches off the object and not the source; the other object's source has to keep playing.
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
}

// Builds a 16-bit PCM file of silence. The integers are copied as they lie in memory, which
// matches the little-endian RIFF layout on a little-endian machine.
std::string Wav(int frequency, int channels, int frames) {
  std::string out;
  auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  uint32_t data = static_cast<uint32_t>(frames * channels * 2);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. For 11025
  // stereo frames the data is 44100 bytes and this field 44136.
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(frequency));
  u32(static_cast<uint32_t>(frequency * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out += "data";
  u32(data);
  out.append(data, '\0');
  return out;
}

TEST(AudioClips, WavLengthFromItsSamples) {
  auto clip = AudioClip::FromBytes(Wav(22050, 2, 11025), "half");
  ASSERT_TRUE(clip);
  // 11025 frames at 22050 a second last 0.5 s; counting the two channels as separate samples would
  // give 1.0.
  EXPECT_NEAR(0.5, clip->length(), 1e-9);
  EXPECT_EQ(2, clip->channels());
  EXPECT_FALSE(AudioClip::FromBytes("not a sound", "bad"));
}

}  // namespace

namespace {

TEST(MixerAudio, OpensWithTheDummyDriverAndPlaysAClip) {
  // Set before the mixer is opened, because SDL reads it when choosing its audio driver. No sound
  // hardware is needed then.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::MixerAudioBackend mixer;
  ASSERT_TRUE(mixer.open());
  auto clip = AudioClip::FromBytes(Wav(44100, 1, 44100), "tone");
  ASSERT_TRUE(clip);
  int h = mixer.Play({clip, 0.5f, 1.1f, false});
  EXPECT_TRUE(mixer.IsPlaying(h));
  mixer.SetVolume(h, 0.2f);
  mixer.Stop(h);
  EXPECT_FALSE(mixer.IsPlaying(h));
}

}  // namespace
