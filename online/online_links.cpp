#include "online/online_links.h"

#include "framework/services/service_links.h"
#include "match/model/model_links.h"
#include "online/jek_network_manager.h"
#include "online/photon_manager.h"

void InstallOnlineLinks() {
  MirellFramework::ServiceLinks::Current().writeEventInPieces = [](const std::string& label, const std::string& text,
                                                                   std::function<void(bool)> done) {
    JekNetworkManager::Instance().WriteEvent(label, text, std::move(done));
  };
  ModelLinks::Current().showPhotonConfiguration = [] {
    if (PhotonManager* manager = PhotonManager::Instance()) manager->ShowConfiguration();
  };
}
