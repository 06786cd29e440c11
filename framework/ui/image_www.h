#pragma once
// An image that shows a picture downloaded from a web address, with a cache shared by every
// web image of the device and a radial loading animation.

#include <map>
#include <memory>
#include <string>

#include "framework/core/resources_cache.h"
#include "platform/ui/ui.h"

namespace MirellFramework::UI {

class ImageWWW : public engine::Behaviour {
 public:
  float _loopTime = 0.9f;
  float _fillTime = 0.35f;

  const std::string& imageURL() const { return _imageUrl; }
  void SetImageURL(const std::string& url);
  engine::Image* Image() const { return _imageComponent.Get(); }
  void SetImage(engine::Image* image) { _imageComponent = engine::Ref<engine::Image>(image); }
  bool isLoading() const { return _isLoading; }
  static void ClearSpritesCache();
  const char* TypeName() const override { return "ImageWWW"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task LoadingAnimation();
  void LoadTexture(const WebRequest& www);
  void ErrorHandler(const std::string& url, const std::string& error);
  void Restore();

  engine::Ref<engine::Image> _imageComponent;
  std::string _imageUrl;
  bool _isLoading = false;
  engine::TaskHandle _animation;
  engine::ImageType _tempImageType = engine::ImageType::Simple;
  engine::FillMethod _tempFillMethod = engine::FillMethod::Radial360;
};

}  // namespace MirellFramework::UI
