#include "progression/progression_links.h"

#include "framework/core/object_extensions.h"
#include "framework/services/language_manager.h"
#include "framework/services/service_links.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "progression/challenge_event.h"
#include "progression/league_data.h"
#include "progression/logo_event.h"

void InstallProgressionLinks() {
  ModelLinks& links = ModelLinks::Current();
  links.leagueNumber = LeagueManager::LeagueNumber;
  links.minCupsOfLeague = LeagueData::GetMinCupsOfLeague;
  links.maxCupsOfLeague = LeagueData::GetMaxCupsOfLeague;
  links.logosGiven = [](User& user, const std::vector<Logo>& logos) {
    MirellFramework::ObjectExtensions::Publish(&user, std::make_shared<LogoEvent>(logos));
  };
  MirellFramework::ServiceLinks::Current().languageChangedByPlayer = [](MirellFramework::LanguageManager& manager) {
    MirellFramework::ObjectExtensions::Publish(&manager, std::make_shared<ChallengeEvent>(true));
  };
}
