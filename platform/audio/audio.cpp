/*
 * Decodes sound files into 16-bit clips and plays them through one of two backends behind the same
 * handle-based calls. The silent backend computes positions from the engine clock and records what
 * was played; the mixer backend resamples each clip into an SDL_mixer chunk and tracks it per
 * channel. An AudioSource keeps the handle of its current voice and passes changes to the device's
 * AudioSystem, whose frame hook lets the backend release finished voices. A handle of 0 means that
 * a source or channel has no voice.
 */
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/log.h"

namespace engine {

// ---------------------------------------------------------------- clips

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency), channels_(std::max(1, channels)) {
  // Samples are counted across all channels, so 88200 samples in stereo at 44100 Hz last 88200 / 2
  // / 44100 = 1 second. A frequency of zero or less gives length 0 instead of a division by zero.
  length_ = frequency_ > 0 ? static_cast<double>(samples_.size()) / channels_ / frequency_ : 0;
}

AudioClip::~AudioClip() = default;

// The clip has a length but no samples: the silent backend times it like a real sound, while the
// mixer backend returns a handle for it without occupying a channel.
std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds) {
  auto c = std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{}, 44100, 1);
  c->length_ = seconds;
  return c;
}

namespace {
// Decodes into 16-bit samples with SDL (WAV) or the mixer (other formats, once it is open).
std::shared_ptr<AudioClip> Decode(SDL_RWops* rw, const std::string& name) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The start is remembered because the WAV attempt moves the stream, and the second decoder must
  // read from the same place. Passing 0 as the free flag keeps the stream open between the
  // attempts, so each exit closes it itself.
  Sint64 start = SDL_RWtell(rw);
  if (SDL_LoadWAV_RW(rw, 0, &spec, &buffer, &length)) {
    SDL_AudioCVT cvt;
    // Only the sample format changes here; rate and channels stay those of the file. The result is
    // negative when no conversion exists, 0 when the data already fits and 1 when a conversion is
    // needed.
    int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq);
    std::vector<int16_t> samples;
    if (needed >= 0) {
      cvt.len = static_cast<int>(length);
      // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult
      // times the input. The final size in bytes is in len_cvt afterwards.
      std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
      std::memcpy(work.data(), buffer, length);
      cvt.buf = work.data();
      if (needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
        int bytes = needed == 0 ? static_cast<int>(length) : cvt.len_cvt;
        samples.resize(bytes / 2);
        std::memcpy(samples.data(), work.data(), samples.size() * 2);
      }
    }
    SDL_FreeWAV(buffer);
    SDL_RWclose(rw);
    // If the conversion failed, the clip still comes back, with no samples and therefore length 0.
    return std::make_shared<AudioClip>(name, std::move(samples), spec.freq, spec.channels);
  }
  SDL_RWseek(rw, start, RW_SEEK_SET);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The mixer converts what it loads to its own output format, so the clip takes the mixer's rate
  // and channels, not the file's. Before the mixer is open the query returns 0 and the result is
  // null.
  if (Mix_QuerySpec(&freq, &format, &channels) && format == AUDIO_S16SYS) {
    if (Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0)) {
      std::vector<int16_t> samples(chunk->alen / 2);
      std::memcpy(samples.data(), chunk->abuf, samples.size() * 2);
      Mix_FreeChunk(chunk);
      SDL_RWclose(rw);
      return std::make_shared<AudioClip>(name, std::move(samples), freq, channels);
    }
  }
  SDL_RWclose(rw);
  return nullptr;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return nullptr;
  return Decode(rw, file.stem().string());
}

// The stream reads the caller's bytes directly, but they are needed only during this call because
// the decoded samples are copied into the clip.
std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view bytes, std::string name) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  return Decode(rw, name);
}

// ---------------------------------------------------------------- silent backend

SilentAudioBackend::SilentAudioBackend(const engine::Time* time) : time_(time) {}

double SilentAudioBackend::Now() const { return time_ ? time_->realtimeSinceStartup() : 0; }

// A null clip is recorded with an empty name and gets length 0, so it counts as finished at once.
// Pitch is held at 0.01 or more for timing, while the record keeps the requested value.
int SilentAudioBackend::Play(const Voice& v) {
  int h = next_++;
  double now = Now();
  double length = v.clip ? v.clip->length() : 0;
  played_.push_back({v.clip ? v.clip->name() : std::string(), v.volume, v.pitch, v.loop, now, -1, h});
  live_.push_back({h, now, length, std::max(0.01f, v.pitch), v.loop, false, 0, now});
  return h;
}

const SilentAudioBackend::Live* SilentAudioBackend::Find(int handle) const {
  for (const auto& l : live_)
    if (l.handle == handle) return &l;
  return nullptr;
}

SilentAudioBackend::Live* SilentAudioBackend::Find(int handle) {
  for (auto& l : live_)
    if (l.handle == handle) return &l;
  return nullptr;
}

void SilentAudioBackend::Stop(int handle) {
  if (Live* l = Find(handle); l && !l->stopped) {
    // This must be asked before the stopped flag is set, since that flag makes IsPlaying false. A
    // voice that had already run out gets no stop time.
    if (IsPlaying(handle))
      for (auto& e : played_)
        if (e.handle == handle) e.stopTime = Now();
    l->stopped = true;
  }
}

void SilentAudioBackend::SetVolume(int handle, float volume) {
  volumeChanges_.push_back({handle, volume});
  for (auto& e : played_)
    if (e.handle == handle) e.volume = volume;
}

// The position reached so far is banked before the pitch changes, so the new rate applies only
// from now on. After 2 seconds at pitch 1, a change to 0.5 followed by 4 more seconds gives 2 + 4
// * 0.5 = 4 seconds into the clip.
void SilentAudioBackend::SetPitch(int handle, float pitch) {
  Live* l = Find(handle);
  if (!l) return;
  l->position = Time(handle);
  l->since = Now();
  l->pitch = std::max(0.01f, pitch);
}

void SilentAudioBackend::SetLoop(int handle, bool loop) {
  if (Live* l = Find(handle)) l->loop = loop;
}

double SilentAudioBackend::Time(int handle) const {
  const Live* l = Find(handle);
  if (!l) return 0;
  double pos = l->position + (Now() - l->since) * l->pitch;
  // A looping voice wraps around and a single one stays at its end: 7 seconds into a 3-second clip
  // reads 1 when looping, 3 otherwise.
  if (l->loop && l->length > 0) return std::fmod(pos, l->length);
  return std::min(pos, l->length);
}

bool SilentAudioBackend::IsPlaying(int handle) const {
  const Live* l = Find(handle);
  if (!l || l->stopped) return false;
  if (l->loop) return true;
  double pos = l->position + (Now() - l->since) * l->pitch;
  // The small margin lets a voice whose computed position falls just short of its length through
  // rounding count as finished.
  return pos < l->length - 1e-9;
}

// Returns the changes in the order they were made; the volume given to Play is not among them.
std::vector<float> SilentAudioBackend::VolumeChanges(int handle) const {
  std::vector<float> out;
  for (auto& [h, v] : volumeChanges_)
    if (h == handle) out.push_back(v);
  return out;
}

int SilentAudioBackend::playingCount() const {
  int n = 0;
  for (const auto& l : live_)
    if (IsPlaying(l.handle)) ++n;
  return n;
}

// ---------------------------------------------------------------- mixer backend

namespace {
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own error lines on stderr when SDL tries a machine without a sound card; the
// mixer's failure is reported once, as an info line, instead. SDL loads the same library later.
void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  // The library is not closed again, so it stays loaded with the handler set when SDL opens it.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) return;
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
}
}  // namespace

MixerAudioBackend::MixerAudioBackend() {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The reason is copied now because the fallback attempt below can overwrite SDL's error text.
    const std::string why = Mix_GetError();
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // No sound device: the dummy driver keeps the game's timing the same.
    SDL_SetHint("SDL_AUDIODRIVER", "dummy");
    if (SDL_AudioInit("dummy") != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      LogWarning(std::string("No audio: ") + Mix_GetError());
      // With open_ still false, Play only hands out handles, and Update and the destructor return
      // at once.
      return;
    }
    LogInfo("No sound device (" + why + "): the game plays in silence");
  }
  open_ = true;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channelsOut_);
  Mix_AllocateChannels(32);
  // Must match the number of mixer channels allocated, since a mixer channel number is used
  // directly as an index here.
  channels_.resize(32);
}

MixerAudioBackend::~MixerAudioBackend() {
  if (!open_) return;
  // Channels are halted before their chunks are freed, so the audio thread no longer reads that
  // memory.
  Mix_HaltChannel(-1);
  for (auto& c : channels_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
}

Mix_Chunk* MixerAudioBackend::MakeChunk(const AudioClip& clip, float pitch) const {
  // Converted to the device's rate and channels, resampled for the pitch (higher: shorter).
  const auto& in = clip.samples();
  int inCh = clip.channels();
  size_t inFrames = in.size() / inCh;
  // The step is how many source frames one output frame advances. A 44100 Hz clip at pitch 2 on a
  // 44100 Hz device has step 2, so 1000 frames become 500 and the sound is an octave higher.
  double step = static_cast<double>(clip.frequency()) * pitch / frequency_;
  size_t outFrames = step > 0 ? static_cast<size_t>(inFrames / step) : 0;
  // SDL's allocator is required because the mixer releases the data with SDL_free. At least one
  // byte is requested even when there are no output frames.
  auto* data = static_cast<int16_t*>(SDL_malloc(std::max<size_t>(1, outFrames * channelsOut_ * 2)));
  for (size_t f = 0; f < outFrames; ++f) {
    double src = f * step;
    size_t i0 = static_cast<size_t>(src);
    // The last frame has no successor, so it is blended with itself. Play rejects clips without
    // samples before they get here, which keeps inFrames - 1 from wrapping around.
    size_t i1 = std::min(i0 + 1, inFrames - 1);
    double t = src - i0;
    for (int ch = 0; ch < channelsOut_; ++ch) {
      // Output channels beyond those of the clip repeat its last one, so a mono clip sounds on
      // both stereo sides.
      int c = std::min(ch, inCh - 1);
      double v = in[i0 * inCh + c] * (1 - t) + in[i1 * inCh + c] * t;
      data[f * channelsOut_ + ch] = static_cast<int16_t>(v);
    }
  }
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data), static_cast<Uint32>(outFrames * channelsOut_ * 2));
  if (chunk) chunk->allocated = 1;  // the mixer frees the data with the chunk
  return chunk;
}

int MixerAudioBackend::ChannelOf(int handle) const {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].handle == handle) return static_cast<int>(i);
  return -1;
}

int MixerAudioBackend::Play(const Voice& v) {
  int h = next_++;
  // A handle comes back even when nothing can sound; no channel carries it, so later calls with it
  // find nothing to change.
  if (!open_ || !v.clip || v.clip->samples().empty()) return h;
  Update();
  Mix_Chunk* chunk = MakeChunk(*v.clip, std::max(0.01f, v.pitch));
  if (!chunk) return h;
  // The mixer picks a free channel, or returns -1 when all are busy; the new sound is then dropped
  // and no running one is cut off.
  int ch = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(channels_.size())) {
    Mix_FreeChunk(chunk);
    return h;
  }
  Channel& c = channels_[ch];
  // A voice can end between the Update above and this point, leaving its old chunk on the channel
  // the mixer just picked.
  if (c.chunk) Mix_FreeChunk(c.chunk);
  c.handle = h;
  c.chunk = chunk;
  c.startTicks = SDL_GetTicks64() / 1000.0;
  // This is playing time, not clip time: a 3-second clip at pitch 1.5 lasts 2 seconds.
  c.length = v.clip->length() / std::max(0.01f, v.pitch);
  c.loop = v.loop;
  c.voice = v;
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  return h;
}

void MixerAudioBackend::Stop(int handle) {
  int ch = ChannelOf(handle);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  // Clearing the handle detaches the voice at once; the chunk stays until the next Update sees the
  // channel idle.
  channels_[ch].handle = 0;
}

void MixerAudioBackend::SetVolume(int handle, float volume) {
  int ch = ChannelOf(handle);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::SetPitch(int handle, float pitch) {
  int ch = ChannelOf(handle);
  if (ch < 0) return;
  // Restart with the new pitch (the mixer has no rate control).
  Voice v = channels_[ch].voice;
  v.pitch = pitch;
  Stop(handle);
  int nh = Play(v);
  int nch = ChannelOf(nh);
  // Play assigned a fresh handle, possibly on another channel, so the caller's handle is put back
  // and stays valid. The sound starts again from its beginning.
  if (nch >= 0) channels_[nch].handle = handle;
}

void MixerAudioBackend::SetLoop(int handle, bool loop) {
  int ch = ChannelOf(handle);
  if (ch >= 0) channels_[ch].loop = loop;
}

bool MixerAudioBackend::IsPlaying(int handle) const {
  int ch = ChannelOf(handle);
  return ch >= 0 && Mix_Playing(ch);
}

double MixerAudioBackend::Time(int handle) const {
  int ch = ChannelOf(handle);
  if (ch < 0) return 0;
  double t = SDL_GetTicks64() / 1000.0 - channels_[ch].startTicks;
  if (channels_[ch].loop && channels_[ch].length > 0) t = std::fmod(t, channels_[ch].length);
  // Elapsed time is wrapped in playing time, then scaled to a clip position. For a 3-second clip
  // looping at pitch 1.5, 5 seconds elapsed wrap at 2 to 1, which is 1.5 seconds into the clip.
  return t * channels_[ch].voice.pitch;
}

// Finished channels are found by polling, so chunks are freed on the calling thread and not inside
// the mixer's audio callback.
void MixerAudioBackend::Update() {
  if (!open_) return;
  for (size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (c.chunk && !Mix_Playing(static_cast<int>(i))) {
      Mix_FreeChunk(c.chunk);
      c.chunk = nullptr;
      c.handle = 0;
    }
  }
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem(Device& device)
    : device_(device), backend_(std::make_shared<SilentAudioBackend>(&device.time())) {
  InstallLoader(device);
}

AudioSystem& AudioSystem::Of(Device& device) {
  if (auto* a = device.Find<AudioSystem>()) return *a;
  auto& a = device.Set(std::make_shared<AudioSystem>(device));
  // The hook is added only when the system is created, so repeated calls do not stack updates. It
  // looks the system up each frame instead of keeping a pointer to it.
  device.AddFrameHook(FramePhase::AfterFrame, [&device] {
    if (auto* s = device.Find<AudioSystem>()) s->backend().Update();
  });
  return a;
}

void AudioSystem::InstallLoader(Device& device) {
  device.resources().RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const std::filesystem::path& f) { return AudioClip::Load(f); });
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view path) { return device_.resources().Load<AudioClip>(path); }

// ---------------------------------------------------------------- source

void AudioSource::Start() {
  if (playOnAwake && clip) Play();
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (handle_) {
    auto& a = AudioSystem::Current();
    // The source's own volume is stored without mute or master volume, so unmuting can restore it.
    // Both are read at this moment: volume 0.5 under a master of 0.8 plays at 0.4.
    a.backend().SetVolume(handle_, mute ? 0 : volume_ * a.masterVolume);
  }
}

void AudioSource::SetPitch(float p) {
  pitch_ = p;
  if (handle_) AudioSystem::Current().backend().SetPitch(handle_, p);
}

void AudioSource::SetLoop(bool l) {
  loop = l;
  if (handle_) AudioSystem::Current().backend().SetLoop(handle_, l);
}

void AudioSource::Play() {
  auto& a = AudioSystem::Current();
  if (handle_) a.backend().Stop(handle_);
  // Cleared before the clip check, so a source without a clip does not keep the handle of the
  // voice just stopped.
  handle_ = 0;
  if (!clip) return;
  handle_ = a.backend().Play({clip, mute ? 0 : volume_ * a.masterVolume, pitch_, loop});
}

void AudioSource::Stop() {
  if (handle_) AudioSystem::Current().backend().Stop(handle_);
  handle_ = 0;
}

bool AudioSource::isPlaying() const { return handle_ && AudioSystem::Current().backend().IsPlaying(handle_); }

double AudioSource::time() const { return handle_ ? AudioSystem::Current().backend().Time(handle_) : 0; }

// The handle is not kept, so one-shots can overlap each other and the main voice, and the source's
// Stop, SetVolume and OnDisable do not reach them.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  auto& a = AudioSystem::Current();
  a.backend().Play({std::move(oneShot), mute ? 0 : volume_ * volumeScale * a.masterVolume, pitch_, false});
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
