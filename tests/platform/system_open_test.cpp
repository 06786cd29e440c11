// The system opener's address rule: https only, for every caller.

#include "platform/engine/system_open.h"

#include <gtest/gtest.h>

#include "platform/engine/headless.h"
#include "platform/engine/log.h"

namespace {

TEST(SystemOpen, OnlyHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://hockey.invalid/en/privacy", true},
      {"HTTPS://hockey.invalid/terms?x=1", true},
      {"https://hockey.invalid", true},
      {"http://hockey.invalid/en/privacy", false},
      {"https://", false},
      {"https://hockey.invalid/a b", false},
      {"https://hockey.invalid/#top", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::IsOpenableAddress(c.url), c.opened) << c.url;

  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  auto capture = std::make_shared<engine::CaptureSink>();
  h->log().AddSink(capture);
  EXPECT_FALSE(engine::OpenWithSystem("http://hockey.invalid/en/privacy"));
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Warning, "OpenURL refused (not an https address)"));
}

}  // namespace
