#pragma once
// Sound: clips loaded by resource path (WAV; OGG when the mixer is open), sources that play them
// with a volume, a pitch and looping, and a backend per device that does the playing:
// SilentAudioBackend (the default, for tests and headless runs: plays nothing, records what was
// played and ends clips on the device's clock) or MixerAudioBackend (SDL_mixer, in the game).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/device.h"
#include "platform/engine/object.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  // Signed 16-bit interleaved samples.
  AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels);
  // A clip of a given length with no sound data (tests).
  static std::shared_ptr<AudioClip> Silent(std::string name, double seconds);
  // WAV from a file or bytes; OGG and others when the mixer is open. None when unreadable.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  static std::shared_ptr<AudioClip> FromBytes(std::string_view bytes, std::string name);
  ~AudioClip();

  const std::string& name() const { return name_; }
  double length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  const std::vector<int16_t>& samples() const { return samples_; }

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  int frequency_ = 44100;
  int channels_ = 1;
  double length_ = 0;
};

// What a backend plays for a source.
struct Voice {
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A handle of the playing voice (never 0).
  virtual int Play(const Voice& voice) = 0;
  virtual void Stop(int handle) = 0;
  virtual void SetVolume(int handle, float volume) = 0;
  virtual void SetPitch(int handle, float pitch) = 0;
  virtual void SetLoop(int handle, bool loop) = 0;
  virtual bool IsPlaying(int handle) const = 0;
  // Seconds into the clip.
  virtual double Time(int handle) const = 0;
  // Once per frame.
  virtual void Update() {}
};

// Plays nothing; keeps a record of every play and change, and ends each clip when its length
// (divided by its pitch) has passed on the device's real-time clock.
class SilentAudioBackend : public AudioBackend {
 public:
  struct Entry {
    std::string clip;
    float volume;
    float pitch;
    bool loop;
    double startTime;
    double stopTime = -1;  // when it was stopped by a call; -1 while playing or after ending by itself
    int handle;
  };
  explicit SilentAudioBackend(const engine::Time* time);
  int Play(const Voice& voice) override;
  void Stop(int handle) override;
  void SetVolume(int handle, float volume) override;
  void SetPitch(int handle, float pitch) override;
  void SetLoop(int handle, bool loop) override;
  bool IsPlaying(int handle) const override;
  double Time(int handle) const override;

  // Every play, in order.
  const std::vector<Entry>& played() const { return played_; }
  // Volumes set on a voice after it started, in order.
  std::vector<float> VolumeChanges(int handle) const;
  int playingCount() const;
  void Clear() { played_.clear(); volumeChanges_.clear(); }

 private:
  struct Live {
    int handle;
    double start;       // real time at which the clip's position was 0
    double length;
    float pitch;
    bool loop;
    bool stopped = false;
    double position = 0;  // seconds into the clip when the pitch last changed
    double since = 0;     // real time of that change
  };
  const Live* Find(int handle) const;
  Live* Find(int handle);
  double Now() const;

  const engine::Time* time_;
  std::vector<Entry> played_;
  std::vector<Live> live_;
  std::vector<std::pair<int, float>> volumeChanges_;
  int next_ = 1;
};

// SDL_mixer. Opens the system's audio device, or the "dummy" driver when there is none.
class MixerAudioBackend : public AudioBackend {
 public:
  MixerAudioBackend();
  ~MixerAudioBackend() override;
  bool open() const { return open_; }
  int Play(const Voice& voice) override;
  void Stop(int handle) override;
  void SetVolume(int handle, float volume) override;
  void SetPitch(int handle, float pitch) override;
  void SetLoop(int handle, bool loop) override;
  bool IsPlaying(int handle) const override;
  double Time(int handle) const override;
  void Update() override;

 private:
  struct Channel {
    int handle = 0;
    Mix_Chunk* chunk = nullptr;  // owned; resampled for the pitch
    double startTicks = 0;
    double length = 0;
    bool loop = false;
    Voice voice;
  };
  Mix_Chunk* MakeChunk(const AudioClip& clip, float pitch) const;
  int ChannelOf(int handle) const;
  bool open_ = false;
  int frequency_ = 44100;
  int channelsOut_ = 2;
  std::vector<Channel> channels_;
  int next_ = 1;
};

// The audio of a device: its backend and the clip loader. Made on first use.
class AudioSystem {
 public:
  explicit AudioSystem(Device& device);
  static AudioSystem& Of(Device& device);
  static AudioSystem& Current() { return Of(Device::Current()); }

  AudioBackend& backend() { return *backend_; }
  void SetBackend(std::shared_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
  // The silent backend when it is the one in use, else none.
  SilentAudioBackend* silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }
  // Loads a clip by resource path ("Sound/menu/click"); none when missing.
  std::shared_ptr<AudioClip> LoadClip(std::string_view path);
  // Multiplies every volume (the options' sound switch can use it).
  float masterVolume = 1;

  // Registers the clip loader with a device's resources.
  static void InstallLoader(Device& device);

 private:
  Device& device_;
  std::shared_ptr<AudioBackend> backend_;
};

class AudioSource : public Cloneable<AudioSource, Behaviour> {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  const char* TypeName() const override { return "AudioSource"; }

  float volume() const { return volume_; }
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  void SetPitch(float p);
  void SetLoop(bool l);

  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip.
  double time() const;
  // Plays a clip once on this source's object without stopping what plays.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float volume_ = 1;
  float pitch_ = 1;
  int handle_ = 0;
};

}  // namespace engine
