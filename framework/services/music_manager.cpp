/*
 * Plays background tracks on pooled audio sources, the old one fading out while the new one
 * starts. A start request goes through StartMusicLoop, which takes a source from QueueMusic or
 * adds one, then starts a loop task that watches the source frame by frame. Stopping works through
 * the source itself: FadeOut or StopMusicHard stops it, and the loop task notices that on a later
 * frame and hands it back to the pool. The current source, track and volume are per-device state
 * shared by the static methods, while the fade handles belong to the manager.
 */
#include "framework/services/music_manager.h"

#include <cmath>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/resources_cache.h"
#include "platform/engine/device.h"

namespace MirellFramework {

namespace {

struct MusicState {
  engine::Ref<MusicManager> instance;
  float musicVolume = 1;
  engine::Ref<engine::AudioSource> musicSource;
  // Kept after the track stops, so that SetMusic(true) knows what to start again.
  std::optional<TypeOfMusic> currentMusic;
};

MusicState& State() { return engine::Device::Current().Get<MusicState>(); }

double Now() { return engine::Device::Current().time().realtimeSinceStartup(); }

// A disabled or inactive manager counts as none: start requests then return null and StopMusic
// does nothing.
MusicManager* LiveInstance() {
  MusicManager* m = State().instance.Get();
  return m && m->isActiveAndEnabled() ? m : nullptr;
}

}  // namespace

const std::map<TypeOfMusic, std::string>& MusicManager::MusicList() {
  static const std::map<TypeOfMusic, std::string> list = {
      {TypeOfMusic::Music1, "Sound/ingame/Sirenependantlebut"},
      {TypeOfMusic::Music2, "Sound/ingame/Acclamationdefoule"},
      {TypeOfMusic::AmbientMenu, "Sound/menu/AmbientMenu"},
      {TypeOfMusic::VORA_Crowd_Ambiance, "Sound/ingame/VORA_Crowd_Ambiance"},
  };
  return list;
}

MusicManager* MusicManager::instance() { return State().instance.Get(); }
float MusicManager::musicVolume() { return State().musicVolume; }
engine::AudioSource* MusicManager::musicSource() { return State().musicSource.Get(); }

void MusicManager::Awake() {
  // A second manager removes itself before isInstance_ is set, so its OnDestroy leaves the shared
  // state to the first.
  if (State().instance) {
    engine::Destroy(gameObject());
    return;
  }
  isInstance_ = true;
  State().instance = this;
  engine::DontDestroyOnLoad(gameObject());
  engine::AudioSystem::Current();  // the clip loader
  State().musicVolume = engine::Device::Current().settings().GetFloat("music", 1);
  subscriptions_.Subscribe<ConnectionLostEvent>(this);
}

void MusicManager::OnDestroy() {
  if (!isInstance_) return;
  subscriptions_.Clear();
  if (State().instance.Get() == this) State().instance = engine::Ref<MusicManager>();
}

void MusicManager::Handle(ConnectionLostEvent&) { StopMusic(); }

engine::AudioSource* MusicManager::PlayMusic(TypeOfMusic music) {
  if (!LiveInstance()) return nullptr;
  return StartMusicLoop(music, 0, 1);
}

engine::AudioSource* MusicManager::PlayMusicLoop(TypeOfMusic music, float duration, float volume) {
  if (duration < 0 || !LiveInstance()) return nullptr;
  return StartMusicLoop(music, duration, volume);
}

engine::AudioSource* MusicManager::StartMusicLoop(TypeOfMusic music, float duration, float volume) {
  MusicManager* manager = LiveInstance();
  // The track that plays now is faded out whatever becomes of the new one.
  if (manager)
    if (engine::AudioSource* old = State().musicSource.Get(); old && old->isPlaying()) manager->FadeOutAndStop(old);
  // Cleared before the lookups, so a track without a path or clip leaves no current source: after
  // Music3 the old track fades and musicSource() is null.
  State().musicSource = engine::Ref<engine::AudioSource>();
  if (!manager) return nullptr;
  auto path = MusicList().find(music);
  if (path == MusicList().end()) return nullptr;
  auto clip = ResourcesCache::Load<engine::AudioClip>(path->second);
  if (!clip) return nullptr;
  engine::AudioSource* source = nullptr;
  // Entries whose source was destroyed in the meantime give null and are dropped here; a new
  // source is added when none is left.
  while (!manager->QueueMusic.empty() && !source) {
    source = manager->QueueMusic.front().Get();
    manager->QueueMusic.pop_front();
  }
  if (!source) source = manager->gameObject()->AddComponent<engine::AudioSource>();
  source->clip = clip;
  State().musicSource = source;
  State().currentMusic = music;
  if (std::fabs(duration) <= 0.00001f)
    manager->StartTask(manager->EndlessLoop(source, volume));
  else
    manager->StartTask(manager->TimedLoop(source, duration, volume));
  return source;
}

void MusicManager::RandomizeMusic(const std::vector<TypeOfMusic>& list) {
  if (list.empty()) return;
  // For three entries the index must fall in 0 to 2. A track listed twice is drawn twice as often.
  int i = engine::Device::Current().shuffleRandom().Range(0, static_cast<int>(list.size()));
  PlayMusic(list[static_cast<size_t>(i)]);
}

void MusicManager::StopMusic() {
  MusicManager* manager = LiveInstance();
  engine::AudioSource* source = State().musicSource.Get();
  if (!manager || !source) return;
  manager->FadeOutAndStop(source);
}

void MusicManager::StopMusicHard() {
  MusicManager* manager = LiveInstance();
  engine::AudioSource* source = State().musicSource.Get();
  if (!source) return;
  // A fade still running would go on changing the volume of the stopped source, so it is cancelled
  // first. The stop itself works without a live manager.
  if (manager) manager->StopFades(source);
  source->Stop();
}

void MusicManager::SetMusic(bool on) {
  if (on) {
    // Set before the start, because EndlessLoop and FadeIn read it through isMusicOn().
    State().musicVolume = 1;
    if (State().musicSource.WasSet() && State().currentMusic) StartMusicLoop(*State().currentMusic, 0, 1);
  } else {
    State().musicVolume = 0;
    StopMusicHard();
  }
  engine::Device::Current().settings().SetFloat("music", State().musicVolume);
}

// Finds the source's entry or appends an empty one. The reference points into a vector, so a later
// append can invalidate it; callers fetch it after StartTask instead of holding it across that
// call.
MusicManager::Fades& MusicManager::FadesOf(engine::AudioSource* source) {
  for (auto& f : fades_)
    if (f.source.Get() == source) return f;
  fades_.push_back({source, {}, {}});
  return fades_.back();
}

void MusicManager::StopFades(engine::AudioSource* source) {
  Fades& f = FadesOf(source);
  if (f.fadeIn) StopTask(f.fadeIn);
  if (f.fadeOut) StopTask(f.fadeOut);
  f.fadeIn = f.fadeOut = engine::TaskHandle();
}

void MusicManager::FadeOutAndStop(engine::AudioSource* source) {
  // Running fades go first, so that a fade-in cannot pull the volume up again; FadeOut then
  // continues from the volume reached so far.
  StopFades(source);
  engine::TaskHandle handle = StartTask(FadeOut(source, 1));
  // Below volume 0.1 FadeOut ends without a single wait, so its task may already be over and needs
  // no handle.
  if (handle.IsRunning()) FadesOf(source).fadeOut = handle;
}

void MusicManager::ReturnToPool(engine::Ref<engine::AudioSource> source) {
  if (!source) return;
  // A leftover fade would act on the next track that gets this source.
  StopFades(source.Get());
  source->Stop();
  QueueMusic.push_back(source);
}

engine::Task MusicManager::EndlessLoop(engine::Ref<engine::AudioSource> source, float volume) {
  source->SetLoop(true);
  source->Play();
  // This volume becomes the target of FadeIn. With music off it is 0, and the track keeps looping
  // silently without a fade.
  source->SetVolume(isMusicOn() ? volume : musicVolume());
  engine::TaskHandle fadeIn = StartTask(FadeIn(source, source->volume()));
  if (fadeIn.IsRunning()) FadesOf(source.Get()).fadeIn = fadeIn;
  for (;;) {
    co_await engine::NextFrame{};
    if (!source) co_return;
    // A fade-out and a hard stop both show up here as a source that no longer plays; neither of
    // them pools the source itself.
    if (!source->isPlaying()) {
      ReturnToPool(source);
      co_return;
    }
  }
}

engine::Task MusicManager::TimedLoop(engine::Ref<engine::AudioSource> source, float duration, float volume) {
  source->SetVolume(isMusicOn() ? volume : musicVolume());
  source->SetLoop(true);
  double end = Now() + duration;
  source->Play();
  for (;;) {
    co_await engine::NextFrame{};
    if (!source) co_return;
    if (Now() + engine::kTimeEpsilon >= end || !source->isPlaying()) {
      ReturnToPool(source);
      co_return;
    }
  }
}

engine::Task MusicManager::FadeIn(engine::Ref<engine::AudioSource> source, float target) {
  if (!isMusicOn()) co_return;
  source->Play();
  // With target 0.5 the steps are 0.05, 0.10 and so on; 0.5 is reached about 0.9 s after the
  // first.
  for (int k = 1; k <= 10; ++k) {
    if (!source) co_return;
    source->SetVolume(target * static_cast<float>(k) / 10.0f);
    co_await engine::WaitForSecondsRealtime{0.1};
  }
}

engine::Task MusicManager::FadeOut(engine::Ref<engine::AudioSource> source, float scale) {
  // Counts the tenths in the current volume: 0.75 gives 7, so the steps run from 0.7 down to 0.1
  // in about 0.35 s. The small addend keeps a volume just under a whole tenth from losing a step
  // to rounding.
  int n = static_cast<int>(std::floor(source->volume() * 10.0f + 1e-4f));
  while (n > 0) {
    if (!source) co_return;
    source->SetVolume(static_cast<float>(n) * scale / 10.0f);
    co_await engine::WaitForSecondsRealtime{0.05};
    --n;
  }
  if (source) source->Stop();
}

}  // namespace MirellFramework
