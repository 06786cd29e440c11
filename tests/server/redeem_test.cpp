// The redemption service at GET /Redeem: the session comes from the header only, the operator's
// codes and what the seeding keeps.

#include <gtest/gtest.h>

#include "platform/net/http_client.h"
#include "server/operator.h"
#include "server/redeem.h"
#include "server_harness.h"

namespace {

using servertest::Json;
using servertest::ServerTest;

// Sends real HTTP requests to the test server's redemption route and compares the status and body
// that come back. A test logs in for a ticket and passes it with a query to Get. A plain check
// answers with a number as text, and a request with validated=true redeems the code and answers
// with JSON. The operator functions work directly on the same database, so what they add or seed
// shows in the next request.
class RedeemServiceTest : public ServerTest {
 protected:
  std::filesystem::path DataDir() const override { return HOCKEY_DATA_DIR; }

  // An empty ticket leaves the header out altogether instead of sending it empty. The query goes
  // into the URL as it stands, so callers pass text that needs no escaping.
  engine::net::HttpResponse Get(const std::string& query, const std::string& ticket) const {
    engine::net::HttpRequest request;
    request.url = server_->baseUrl() + "/Redeem?" + query;
    if (!ticket.empty()) request.headers.emplace_back("X-Authorization", ticket);
    request.timeoutSeconds = 5;
    return engine::net::HttpClient::Perform(request);
  }
};

TEST_F(RedeemServiceTest, TheTicketIsReadFromTheHeaderOnly) {
  const std::string ticket = Login("redeemer");
  EXPECT_EQ(Get("code=ICEBLADE0120", "").status, 401);
  EXPECT_EQ(Get("code=ICEBLADE0120&X-Authorization=" + ticket, "").status, 401);
  EXPECT_EQ(Get("code=ICEBLADE0120&validated=true&X-Authorization=" + ticket, "").status, 401);
  const auto check = Get("code=ICEB-LADE-0120", ticket);
  EXPECT_EQ(check.status, 200);
  EXPECT_EQ(check.body, "120");
  EXPECT_EQ(Get("code=TEAMCUP00250", ticket).body, "1000250");
  EXPECT_EQ(Get("code=NOSUCHCODE", ticket).body, "0");
  EXPECT_EQ(Get("", ticket).status, 400);
}

TEST_F(RedeemServiceTest, TheOperatorAddsCodesOfAFigureOrATicketBundle) {
  const std::string ticket = Login("redeemer");
  // Entered in lower case with hyphens and found below as NEWCODE00001, so spelling is evened out
  // before storing and looking up.
  server::OperatorAddRedeemCode(db(), "newc-ode0-0001", 42, false, 0);
  // With the fourth argument true, the check answers the reward plus 1000000: 20500 reads back as
  // 1020500.
  server::OperatorAddRedeemCode(db(), "NEWCODE00002", 20500, true, 0);
  EXPECT_EQ(Get("code=NEWCODE00001", ticket).body, "42");
  EXPECT_EQ(Get("code=newcode00002", ticket).body, "1020500");
  struct Refused {
    const char* code;
    int64_t reward;
  } refused[] = {
      {"NEWCODE00001", 43},  // exists
      {"OTHER", 1000},       // a bundle without tickets
      {"OTHER", 999999},     // names nothing
      {"", 42},
      {"BAD/CODE", 42},
  };
  for (const auto& r : refused)
    EXPECT_THROW(server::OperatorAddRedeemCode(db(), r.code, r.reward, false, 0), std::runtime_error) << r.code;
}

TEST_F(RedeemServiceTest, ValidationMarksTheCodeAndSeedingAgainKeepsTheMark) {
  std::string player;
  const std::string ticket = Login("redeemer", &player);
  const auto granted = Get("code=ICEBLADE0500&validated=true&used=false", ticket);
  ASSERT_EQ(granted.status, 200) << granted.body;
  const Json answer = Json::parse(granted.body);
  EXPECT_EQ(answer["FigureId"], 0);
  EXPECT_EQ(answer["Tickets"], 500);
  EXPECT_EQ(Count("SELECT balance FROM currency_balances WHERE player_id = ? AND currency = 'tc'", player), 500);
  // Seeding runs over a code that is already redeemed. It must stay spent: the check answers 0, a
  // second redemption gets 400 and the balance stays at 500.
  server::OperatorSeed(db(), HOCKEY_DATA_DIR);
  EXPECT_EQ(Get("code=ICEBLADE0500", ticket).body, "0");
  EXPECT_EQ(Get("code=ICEBLADE0500&validated=true", ticket).status, 400);
  EXPECT_EQ(Count("SELECT balance FROM currency_balances WHERE player_id = ? AND currency = 'tc'", player), 500);
}

}  // namespace
