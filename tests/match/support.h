/*
 * Lets the model tests run without the layers above the model: ModelLinks holds replaceable
 * functions, and RecordedLinks fills the ones listed in Install with lambdas that note their
 * arguments or give a fixed answer. MatchTest opens a headless device and its scope first and
 * installs the recorder in SetUp, so a test body finds both ready and then reads the recorded
 * vectors. The header uses ::testing::Test without including gtest itself, so a test includes
 * gtest before it.
 */
#pragma once
// Shared helpers of the match model tests: a device, recording slots for the calls the model
// makes upward, and figure records made in code.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/model/figure.h"
#include "match/model/game_configuration.h"
#include "match/model/model_links.h"
#include "match/model/text.h"
#include "match/model/user.h"
#include "platform/engine/headless.h"

struct RecordedLinks {
  std::vector<std::array<std::string, 3>> events;
  std::vector<int> savedTutorials;
  std::vector<std::vector<uint32_t>> savedFavorites;
  std::vector<uint32_t> storedFavorites;
  std::vector<std::vector<std::string>> grants;
  std::vector<std::vector<Logo>> logosGiven;
  std::vector<int> dequeued;
  // Title-data requests: the key asked and the answer callback, answered by the test.
  std::vector<std::pair<std::optional<std::string>, std::function<void(const std::map<std::string, std::string>&)>>>
      titleDataRequests;
  int photonConfigurationShown = 0;
  // League by cups: 4 below 100, 3 from 100 on.
  void Install() {
    // The lambdas hold this, so the object must stay at its address for as long as the model may
    // call them.
    ModelLinks& l = ModelLinks::Current();
    l.writeEvent = [this](const std::string& n, const std::string& s, const std::string& b) { events.push_back({n, s, b}); };
    l.saveTutorialProgessionData = [this](int f) { savedTutorials.push_back(f); };
    l.getFavoriteFigures = [this] { return storedFavorites; };
    l.saveFavoriteFigures = [this](const std::vector<uint32_t>& ids) { savedFavorites.push_back(ids); };
    l.grantItem = [this](const std::vector<std::string>& ids) { grants.push_back(ids); };
    l.logosGiven = [this](User&, const std::vector<Logo>& logos) { logosGiven.push_back(logos); };
    l.dequeuePlayerNotif = [this](int id) { dequeued.push_back(id); };
    l.leagueNumber = [](int cups) { return cups >= 100 ? 3 : 4; };
    l.clientGetTitleData = [this](const std::optional<std::string>& key,
                                  std::function<void(const std::map<std::string, std::string>&)> callback) {
      titleDataRequests.emplace_back(key, std::move(callback));
    };
    l.showPhotonConfiguration = [this] { ++photonConfigurationShown; };
  }
};

// An empty name becomes "Figure " and the id, so id 7 gives "Figure 7"; points and quality are
// left for the caller to set.
inline FigurePtr MakeFigure(uint32_t id, FigureType type, std::string name = "", std::string othernames = "") {
  auto f = std::make_shared<Figure>();
  f->id = id;
  f->figuretype = type;
  f->name = name.empty() ? "Figure " + std::to_string(id) : std::move(name);
  f->othernames = std::move(othernames);
  return f;
}

class MatchTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  // Needs the device above it; members are destroyed in reverse, so the scope closes before the
  // device goes.
  engine::DeviceScope scope{h.device()};
  RecordedLinks links;
  // A fixture that overrides SetUp has to call this one, or its links record nothing.
  void SetUp() override { links.Install(); }
};
