#pragma once
// A headless device with the software renderer at one screen shape, for the menus' screenshots;
// the pictures go under screenshots/ in the test's build folder.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "framework/core/application_controller.h"
#include "framework/services/language_manager.h"
#include "platform/engine/headless.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"

struct ScreenShape {
  int width, height;
};

class MenuScreens : public ::testing::TestWithParam<ScreenShape> {
 protected:
  static engine::DeviceOptions Options(ScreenShape s) {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    o.facts.screenWidth = s.width;
    o.facts.screenHeight = s.height;
    return o;
  }
  MenuScreens() : h(Options(GetParam())), scope(h.device()), renderer(GetParam().width, GetParam().height) {
    engine::UiSystem::Current().SetRenderer(&renderer);
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<MirellFramework::ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    h.StepFrame();
  }
  // Writes the last frame as screenshots/<name>_<W>x<H>.png.
  void Save(const std::string& name) {
    std::filesystem::create_directories("screenshots");
    std::string file = "screenshots/" + name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
    EXPECT_TRUE(renderer.SavePng(file)) << file;
  }
  // The share of sampled pixels that differ from the top-left one: a blank screen has none.
  double Drawn() const {
    const engine::Color corner = renderer.PixelAt(0, 0);
    int differ = 0, total = 0;
    for (int y = 0; y < GetParam().height; y += 16)
      for (int x = 0; x < GetParam().width; x += 16) {
        engine::Color c = renderer.PixelAt(x, y);
        ++total;
        if (std::abs(c.r - corner.r) + std::abs(c.g - corner.g) + std::abs(c.b - corner.b) > 0.05f) ++differ;
      }
    return static_cast<double>(differ) / total;
  }
  engine::HeadlessDevice h;
  engine::DeviceScope scope;
  engine::SoftwareRenderer renderer;
};
