// Settings and resources: what survives a crash, what is refused.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/headless.h"
#include "platform/temp_folder.h"

namespace {

using engine::HeadlessDevice;
using testing_support::TempFolder;

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

engine::DeviceOptions In(const TempFolder& folder) {
  engine::DeviceOptions o;
  o.dataFolder = folder / "device";
  o.resourcesRoot = folder / "data";
  return o;
}

TEST(Settings, ValuesRoundTripThroughTheFileWithTheirKinds) {
  TempFolder folder;
  {
    HeadlessDevice h(In(folder));
    auto& s = h->settings();
    s.SetInt("sound", 1);
    s.SetFloat("volume", 0.25f);
    s.SetString("language", "fr");
    s.SetString("gone", "x");
    s.DeleteKey("gone");
    h.StepFrame();  // saved at the end of the frame
  }
  HeadlessDevice h(In(folder));
  auto& s = h->settings();
  EXPECT_EQ(s.GetInt("sound"), 1);
  EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.25f);
  EXPECT_EQ(s.GetString("language"), "fr");
  EXPECT_FALSE(s.HasKey("gone"));
  EXPECT_EQ(s.GetInt("language", 7), 7) << "a value of another kind reads as the default";
  EXPECT_EQ(s.GetString("missing", "d"), "d");
}

TEST(Settings, ACrashBetweenWriteAndRenameKeepsTheLastSavedFile) {
  TempFolder folder;
  {
    HeadlessDevice h(In(folder));
    h->settings().SetString("login", "first");
    h->settings().Save();
  }
  // A crash after the temporary file was written, before the rename: a torn temporary file.
  Write(folder / "device/settings.json.tmp", "{\"login\": \"sec");
  HeadlessDevice h(In(folder));
  EXPECT_EQ(h->settings().GetString("login"), "first");
  EXPECT_FALSE(h.capture().Contains(engine::LogLevel::Error, "damaged"));
  h->settings().SetString("login", "second");
  ASSERT_TRUE(h->settings().Save());
  EXPECT_FALSE(std::filesystem::exists(folder / "device/settings.json.tmp"));
}

TEST(Settings, ADamagedFileIsReportedAndSetAsideNotEmptiedInSilence) {
  TempFolder folder;
  Write(folder / "device/settings.json", "{not json");
  HeadlessDevice h(In(folder));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "settings.json is damaged"));
  EXPECT_TRUE(std::filesystem::exists(folder / "device/settings.json.damaged"));
  EXPECT_FALSE(h->settings().HasKey("anything"));
  std::ifstream aside(folder / "device/settings.json.damaged");
  std::string text((std::istreambuf_iterator<char>(aside)), {});
  EXPECT_EQ(text, "{not json");
}

TEST(Resources, LoadsCachesAndReleases) {
  TempFolder folder;
  Write(folder / "data/Languages/en.json", R"({"texts": {"a": "b"}})");
  Write(folder / "data/raw.bin", std::string("\x01\x02", 2));
  HeadlessDevice h(In(folder));
  engine::DeviceScope scope(h.device());
  auto& r = h->resources();
  auto json = r.LoadJson("Languages/en");
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["texts"]["a"], "b");
  EXPECT_EQ(r.LoadJson("Languages/en").get(), json.get()) << "cached";
  auto bytes = r.LoadBytes("raw");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 2u);
  EXPECT_FALSE(r.LoadJson("Languages/de"));
  EXPECT_EQ(r.cachedCount(), 2u);
  bytes.reset();
  EXPECT_EQ(r.ReleaseUnused(), 1u) << "only entries nobody holds are dropped";
  EXPECT_EQ(r.cachedCount(), 1u);
}

TEST(Resources, EveryPathAskedForAndNotFoundIsRecordedOnceWithItsKind) {
  TempFolder folder;
  Write(folder / "data/there.json", R"({"x": 1})");
  HeadlessDevice h(In(folder));
  engine::DeviceScope scope(h.device());
  auto& r = h->resources();
  r.Provide<nlohmann::json>("made", std::make_shared<nlohmann::json>(2));
  EXPECT_TRUE(r.LoadJson("there"));
  EXPECT_TRUE(r.LoadJson("made"));
  EXPECT_FALSE(r.LoadJson("gone"));
  EXPECT_FALSE(r.LoadJson("gone"));
  EXPECT_FALSE(r.LoadBytes("gone"));
  EXPECT_FALSE(r.LoadJson("Pictures/none"));
  ASSERT_EQ(r.misses().size(), 3u) << "once per kind and path, in the order first asked";
  EXPECT_EQ(r.misses()[0].path, "gone");
  EXPECT_EQ(r.misses()[1].path, "gone");
  EXPECT_EQ(r.misses()[1].kind, "engine::ResourceBytes");
  EXPECT_EQ(r.misses()[2].path, "Pictures/none");
}

TEST(Resources, PathsThatLeaveTheDataFolderAreRefused) {
  TempFolder folder;
  Write(folder / "secret.json", R"({"x": 1})");
  Write(folder / "data/ok.json", R"({"x": 2})");
  std::filesystem::create_directories(folder / "data/sub");
  std::filesystem::create_symlink(folder / "secret.json", folder / "data/sub/link.json");
  HeadlessDevice h(In(folder));
  engine::DeviceScope scope(h.device());
  for (const char* path : {"../secret", "sub/../../secret", "/etc/hostname", "sub/link", "..\\secret", ""}) {
    SCOPED_TRACE(path);
    h.capture().Clear();
    EXPECT_FALSE(h->resources().LoadJson(path));
    EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Resource path refused"));
  }
  EXPECT_TRUE(h->resources().LoadJson("ok"));
}

}  // namespace
