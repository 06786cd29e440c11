/*
 * Shows the picture of a web address, from the sprite cache at once or after a download during
 * which a radial animation runs. The answer arrives in LoadTexture or ErrorHandler, and both drop
 * it unless its address is still the current one. Restore is the counterpart of LoadingAnimation:
 * it lowers _isLoading, which ends the loop, and puts back the image type and fill method that
 * SetImageURL kept.
 */
#include "framework/ui/image_www.h"

namespace MirellFramework::UI {

namespace {
struct SpritesCache {
  std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
};
SpritesCache& Cache() { return engine::Device::Current().Get<SpritesCache>(); }
}  // namespace

// Images on display keep their picture, since each holds its own shared pointer to the sprite.
void ImageWWW::ClearSpritesCache() { Cache().sprites.clear(); }

void ImageWWW::Awake() {
  // An image given earlier through SetImage is kept.
  if (!_imageComponent) _imageComponent = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

void ImageWWW::SetImageURL(const std::string& url) {
  // The animation that ran for the previous address ends here and gives back the look it kept.
  if (_isLoading) {
    _animation.Stop();
    Restore();
  }
  _imageUrl = url;
  engine::Image* image = _imageComponent.Get();
  // The old picture goes at once, so it is never shown for the new address; an empty address
  // leaves the image blank.
  if (image) image->sprite.reset();
  if (url.empty()) return;
  auto& sprites = Cache().sprites;
  if (auto it = sprites.find(url); it != sprites.end()) {
    if (image) image->sprite = it->second;
    return;
  }
  if (image) {
    // Must come after the Restore above and before the animation starts, or the loading look would
    // be kept as the original one.
    _tempImageType = image->type;
    _tempFillMethod = image->fillMethod;
  }
  // An inactive or disabled object skips the animation but still requests the picture.
  if (gameObject()->activeInHierarchy() && enabled()) {
    _animation.Stop();
    _animation = StartTask(LoadingAnimation());
  }
  // The answer may come after this object is destroyed; the reference then gives null and the
  // callback does nothing.
  engine::Ref<ImageWWW> self(this);
  ResourcesCache::LoadWWW(
      url,
      {this,
       [self](const WebRequest& www) {
         if (ImageWWW* w = self.Get()) w->LoadTexture(www);
       }},
      {this,
       [self](const std::string& u, const std::string& e) {
         if (ImageWWW* w = self.Get()) w->ErrorHandler(u, e);
       }},
      false);
}

engine::Task ImageWWW::LoadingAnimation() {
  engine::Image* image = _imageComponent.Get();
  if (image) {
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Radial360;
    image->SetSprite("LoadingIcon");
  }
  _isLoading = true;
  double elapsed = 0;
  auto& time = engine::Device::Current().time();
  while (_isLoading) {
    elapsed += time.deltaTime();
    // With the default times the ring fills in 0.35 s, being half full at 0.175 s, stays full
    // until 0.9 s and starts again.
    if (elapsed >= _loopTime) elapsed -= _loopTime;
    if (engine::Image* img = _imageComponent.Get()) img->fillAmount = std::min(1.0f, static_cast<float>(elapsed / _fillTime));
    co_await engine::NextFrame{};
  }
}

void ImageWWW::Restore() {
  _isLoading = false;
  if (engine::Image* image = _imageComponent.Get()) {
    image->fillMethod = _tempFillMethod;
    image->type = _tempImageType;
    // The animation can stop at any fill, which would leave an image of the Filled type partly
    // drawn.
    image->fillAmount = 1;
  }
}

void ImageWWW::LoadTexture(const WebRequest& www) {
  if (www.url != _imageUrl) return;
  Restore();
  engine::Image* image = _imageComponent.Get();
  if (!www.error.empty()) {
    if (image) image->sprite.reset();
    return;
  }
  auto& sprites = Cache().sprites;
  // Another image may have loaded the same address in the meantime; its sprite is shared instead
  // of decoding the bytes again.
  if (auto it = sprites.find(www.url); it != sprites.end()) {
    if (image) image->sprite = it->second;
    return;
  }
  auto texture = engine::Texture::FromBytes(www.text, www.url);
  if (!texture) {
    if (image) image->sprite.reset();
    return;
  }
  auto sprite = engine::Sprite::Create(texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                       {0.5f, 0.5f}, 128);
  if (image) image->sprite = sprite;
  // Only decoded pictures are stored, so after a failure setting the address again makes a new
  // request.
  sprites[www.url] = sprite;
}

void ImageWWW::ErrorHandler(const std::string& url, const std::string&) {
  if (url != _imageUrl) return;
  Restore();
  if (engine::Image* image = _imageComponent.Get()) image->sprite.reset();
}

void ImageWWW::OnDestroy() {
  if (_isLoading && !_imageUrl.empty())
    if (engine::Image* image = _imageComponent.Get()) image->sprite.reset();
  // Every request this image made may still call back: withdraw them all.
  if (!_imageUrl.empty()) ResourcesCache::RemoveCallbackEverywhere(this);
}

}  // namespace MirellFramework::UI
