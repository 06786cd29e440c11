// The diagnostic game log through the real backend and network layers, on a recording backend.

#include <gtest/gtest.h>

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "framework/services/game_logger.h"
#include "framework/services/service_links.h"
#include "match/model/game_core.h"
#include "match/scene/scene_links.h"
#include "online/online_links.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"

namespace {

using MirellFramework::GameLogger;
using nlohmann::json;

// Follows the game log from its memory buffer, through the text stored in the settings, to the
// events uploaded to a recording client. AddText and AddEvent fill the buffer, Save moves it to
// the settings and may start an upload, and Update sends what is stored. The requests stay open
// until AnswerAll succeeds or fails them, so tests can look at the store during an upload. The
// link installers connect the logger with the backend, the server time and, for the snapshot test,
// the board.
class GameLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h->Set<engine::services::BackendClient>(client);
    InstallBackendLinks();
    InstallOnlineLinks();
    PlayFabManager::Instance().PlayFabUserNameID = "ABCDEF0123456789";
    PlayFabManager::Instance().LoginDate =
        std::chrono::system_clock::time_point(std::chrono::seconds(1767258307));  // 09:05:07 UTC
    // With no time passed since login, the server time is the login date itself, which gives the
    // [09:05:07] in front of the lines below.
    PlayFabManager::Instance().realtimeSinceLogin = 0;
    // The switch is static and one test turns it off, so each test turns it on again for itself.
    GameLogger::SetEnable(true);
  }
  // The GameLogger events sent so far: (subject, body length).
  std::vector<std::pair<std::string, size_t>> Sent() {
    std::vector<std::pair<std::string, size_t>> out;
    for (const auto& r : client->RequestsOf("WritePlayerEvent"))
      if (r.body["EventName"] == "GameLogger")
        out.emplace_back(r.body["Body"]["Subject"].get<std::string>(), r.body["Body"]["Body"].get<std::string>().size());
    return out;
  }
  void AnswerAll(bool ok) {
    for (size_t i = 0; i < client->requests().size(); ++i)
      if (!client->requests()[i].answered) {
        if (ok) {
          client->Succeed(i, {{"EventId", "e"}});
        } else {
          client->Fail(i, 500, "InternalServerError", 1110, "down");
        }
        // The largest size_t wraps round to 0 at the loop's ++i, which is well defined for
        // unsigned types. The loop ends when a full pass finds every request answered.
        i = static_cast<size_t>(-1);  // answering may send the next piece: look again from the start
      }
  }
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> client =
      std::make_shared<engine::services::RecordingBackendClient>();
  // The storage key is "GameLogger" followed by the user id set in SetUp, so each account has its
  // own stored log.
  const std::string key = "GameLoggerABCDEF0123456789";
};

TEST_F(GameLoggerTest, LinesCarryTheServerTimeAndNothingHappensWhileDisabled) {
  GameLogger::AddText("x");
  EXPECT_EQ(GameLogger::Buffer(), "[09:05:07]x\n");
  // The placeholders are filled by position, so 3 and 20 give "3/20" at the end of the line.
  GameLogger::AddEvent("OWNER", "MovePuckCommand", "PROXY_GOAL", "{0}/{1}", {"3", "20"});
  EXPECT_EQ(GameLogger::Buffer(), "[09:05:07]x\n[09:05:07]OWNER->MovePuckCommand:PROXY_GOAL:3/20\n");
  GameLogger::SetEnable(false);
  std::string before = GameLogger::Buffer();
  GameLogger::AddText("y");
  GameLogger::Save();
  GameLogger::Update("From menu");
  // While disabled, all three calls leave buffer, settings and backend as they were, and the text
  // already collected is not thrown away.
  EXPECT_EQ(GameLogger::Buffer(), before);
  EXPECT_FALSE(h->settings().HasKey(key));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(GameLoggerTest, AShortStoredLogGoesInOneEventAndIsDeletedOnceWritten) {
  // With the 10 characters of the time stamp and the line break this makes 491, short enough for a
  // single event without a piece number.
  GameLogger::AddText(std::string(480, 'a'));
  GameLogger::Save();
  ASSERT_TRUE(h->settings().HasKey(key));
  GameLogger::Update("From menu");
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].first, "Update From menu");
  EXPECT_TRUE(h->settings().HasKey(key)) << "kept until written";
  // The first upload has no answer yet, so this one must not start. Otherwise the same stored text
  // would be sent twice.
  GameLogger::Update("again");
  EXPECT_EQ(Sent().size(), 1u) << "one upload at a time";
  AnswerAll(true);
  EXPECT_FALSE(h->settings().HasKey(key));
}

TEST_F(GameLoggerTest, LongLogsGoInNumberedPiecesAndAFailedUploadKeepsTheTextWithinItsBound) {
  // Past 9000 characters with nothing stored: nothing to send, nothing logged line after line.
  for (int i = 0; i < 100; ++i) GameLogger::AddText(std::string(99, 'b'));
  // Each line is 99 + 10 + 1 = 110 characters, so the buffer is at 11000 here. The 20 lines that
  // follow stay above the limit too, and must not raise the count of errors again.
  const int logged = h.capture().Count(engine::LogLevel::Error, "Update save Gamelogger");
  for (int i = 0; i < 20; ++i) GameLogger::AddText(std::string(99, 'b'));
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "Update save Gamelogger"), logged);
  EXPECT_TRUE(Sent().empty());
  GameLogger::Save();
  auto sent = Sent();
  ASSERT_FALSE(sent.empty());
  // 13200 characters are saved by now: one full piece of 9000 and the remaining 4200, hence two.
  EXPECT_EQ(sent[0].first, "Update_Part Auto Send: 1/2");
  // Answering the first piece sends the second, and the helper answers that one as well.
  AnswerAll(true);
  sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].first, "Update_Part Auto Send: 2/2");
  EXPECT_EQ(sent[0].second, 9000u);
  EXPECT_FALSE(h->settings().HasKey(key));

  // A stored 8000 and a buffer of 2000 saved together: sent at once as "Auto Send 1".
  for (int i = 0; i < 80; ++i) GameLogger::AddText(std::string(89, 'c'));
  // 80 lines of 89 + 11 characters are 8000, still under 9000, so this save only stores them. The
  // next 2000 bring the total to 10000 and start the upload.
  GameLogger::Save();
  for (int i = 0; i < 20; ++i) GameLogger::AddText(std::string(89, 'd'));
  GameLogger::Save();
  sent = Sent();
  EXPECT_EQ(sent.back().first, "Update_Part Auto Send 1: 1/2");
  AnswerAll(false);
  // The second piece is sent even though the first failed, and the text is kept afterwards.
  EXPECT_EQ(Sent().back().first, "Update_Part Auto Send 1: 2/2");
  EXPECT_TRUE(h->settings().HasKey(key)) << "a failed piece keeps the text";
  // Each round adds 11000 characters and no upload succeeds, so nothing is removed by sending.
  // Only the bound can keep the stored text from growing to more than 110000.
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 100; ++i) GameLogger::AddText(std::string(99, 'e'));
    GameLogger::Save();
    AnswerAll(false);
  }
  EXPECT_LE(h->settings().GetString(key).size(), GameLogger::kStoredBound);
}

TEST_F(GameLoggerTest, AnUploadRemovesExactlyWhatItSentWhenTheBoundTrimsTheStoredTextMeanwhile) {
  // The captured log may already hold such lines, so the test compares with a count taken
  // beforehand.
  const int updates = h.capture().Count(engine::LogLevel::Error, "Update save Gamelogger:From menu");
  GameLogger::Update("From menu");
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "Update save Gamelogger:From menu"), updates + 1)
      << "nothing stored: the lines all the same";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "SaveAndSendfull here 0"));

  // 70 lines of 110 characters are 7700, under the 9000 at which a save sends by itself. The
  // upload is therefore the one started by Update.
  for (int i = 0; i < 70; ++i) GameLogger::AddText(std::string(99, 's'));
  GameLogger::Save();
  GameLogger::Update("From menu");
  ASSERT_TRUE(GameLogger::uploading());
  GameLogger::Update("again");
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Update save Gamelogger:again"))
      << "an upload under way: the lines all the same";
  // While it runs, enough is saved that the bound cuts into the part being sent.
  for (int i = 0; i < 267; ++i) GameLogger::AddText(std::string(99, 'u'));
  // Copied before Save, because this exact text is what must remain at the end.
  const std::string unsent = GameLogger::Buffer();
  GameLogger::Save();
  ASSERT_EQ(h->settings().GetString(key).size(), GameLogger::kStoredBound);
  AnswerAll(true);
  // The trimming has already cut away part of the sent text, so removing the full 7700 now would
  // also take unsent lines. Only what is left of the sent part may go.
  EXPECT_EQ(h->settings().GetString(key), unsent) << "every unsent line stays, and nothing sent";
}

TEST_F(GameLoggerTest, TheSnapshotTakesTheBoardModelThroughTheMatchLink) {
  InstallMatchSceneLinks();
  // The board is a shared instance, so it is reset before the figures are placed.
  GameCore::GameReset();
  GameCore& core = GameCore::instance();
  auto figure = [](uint32_t id, FigureType type, const char* name) {
    auto f = std::make_shared<Figure>();
    f->id = id;
    f->figuretype = type;
    f->name = name;
    return f;
  };
  // The figures are added in an order different from the one expected in the snapshot, which lists
  // the owner's goal and forward first and the proxy's defender last.
  core.figuresPositions[BoardPosition::PROXY_DEFENDER_1] = figure(31, FigureType::DEFENDER, "Oda");
  core.figuresPositions[BoardPosition::OWNER_FORWARD_1] = figure(8, FigureType::FORWARD, "Bo");
  core.figuresPositions[BoardPosition::OWNER_GOAL] = figure(7, FigureType::GOALER, "Ana");
  // The order matters: the puck needs a holder before it can move, and the opposing figure is
  // chosen for a move already under way. The move is aimed at the other side's goal, so the
  // snapshot must say isShot:True.
  core.GameSetPuckPosition(BoardPosition::OWNER_FORWARD_1);
  ASSERT_TRUE(core.GameMovePuck(BoardPosition::PROXY_GOAL));
  ASSERT_TRUE(core.GameChooseIntervenant(BoardPosition::PROXY_DEFENDER_1));
  GameLogger::TakeSnapShot("start Controller");
  EXPECT_EQ(GameLogger::Buffer(),
            "start Controller\n" + MirellFramework::ServiceLinks::Current().serverTime() + "\n" +
                "PuckHolder:OWNER Intervenant:PROXY PuckPosition:OWNER_FORWARD_1 PuckDestination:PROXY_GOAL "
                "IntervenantPosition:PROXY_DEFENDER_1 isShot:True\n"
                "[OWNER_GOAL:7:Ana][OWNER_FORWARD_1:8:Bo][PROXY_DEFENDER_1:31:Oda]\n");

  // A pass within the side is no shot.
  core.GameSetPuckPosition(BoardPosition::OWNER_GOAL);
  ASSERT_TRUE(core.GameMovePuck(BoardPosition::OWNER_FORWARD_1));
  const std::string before = GameLogger::Buffer();
  GameLogger::TakeSnapShot("pass");
  // The buffer still contains the first snapshot, which also names OWNER as the holder. Searching
  // from the old length accepts only text added by the second.
  EXPECT_NE(GameLogger::Buffer().find("PuckHolder:OWNER", before.size()), std::string::npos);
  EXPECT_NE(GameLogger::Buffer().find("PuckDestination:OWNER_FORWARD_1", before.size()), std::string::npos);
  EXPECT_NE(GameLogger::Buffer().find("isShot:False", before.size()), std::string::npos);
}

}  // namespace
