#include "online/online_links.h"

#include "match/model/model_links.h"
#include "online/photon_manager.h"

void InstallOnlineLinks() {
  ModelLinks::Current().showPhotonConfiguration = [] {
    if (PhotonManager* manager = PhotonManager::Instance()) manager->ShowConfiguration();
  };
}
