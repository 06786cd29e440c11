/*
 * Fills the function slots of the backend, service and model layers with lambdas that forward to
 * JekNetworkManager and PhotonManager, so those layers reach the online code through their own
 * link tables. InstallOnlineLinks has to run before a layer counts on its slots; a second run puts
 * equivalent handlers in place. The lambdas capture nothing and look up their target when called,
 * so no manager is held between calls.
 */
#include "online/online_links.h"

#include "backend/backend_links.h"
#include "framework/services/service_links.h"
#include "match/model/model_links.h"
#include "online/jek_network_manager.h"
#include "online/photon_manager.h"
#include "platform/engine/device.h"

OnlineLinks& OnlineLinks::Current() { return engine::Device::Current().Get<OnlineLinks>(); }

void InstallOnlineLinks() {
  BackendLinks::Current().networkLogin = [] { JekNetworkManager::Instance().Login(); };
  BackendLinks::Current().connectToMaster = [](const std::string& id, const std::string& token) {
    PhotonManager::ConnectToMaster(id, token);
  };
  MirellFramework::ServiceLinks::Current().writeEventInPieces = [](const std::string& label, const std::string& text,
                                                                   std::function<void(bool)> done) {
    JekNetworkManager::Instance().WriteEvent(label, text, std::move(done));
  };
  ModelLinks& links = ModelLinks::Current();
  links.showPhotonConfiguration = [] {
    // Instance is null while no manager is registered on the device, and the call then does
    // nothing.
    if (PhotonManager* manager = PhotonManager::Instance()) manager->ShowConfiguration();
  };
  links.menuEnded = [] { JekNetworkManager::Instance().MenuEnded(); };
  links.enterGame = [](const std::string& room, GameType type) { JekNetworkManager::Instance().EnterGame(room, type); };
  links.gameStarted = [] { JekNetworkManager::Instance().GameStarted(); };
  // The id returned here is what removeOpponentFound needs later to drop the same receiver.
  links.addOpponentFound = [](std::function<void(const std::shared_ptr<User>&)> receiver) {
    return JekNetworkManager::Instance().AddOpponentFound(std::move(receiver));
  };
  links.removeOpponentFound = [](int id) { JekNetworkManager::Instance().RemoveOpponentFound(id); };
  links.addLeavingGame = [](std::function<void()> callback) { return PhotonManager::OnLeavingGame().Add(std::move(callback)); };
  links.removeLeavingGame = [](int id) { PhotonManager::OnLeavingGame().Remove(id); };
  links.leaveNetworkGame = [] { JekNetworkManager::Instance().LeaveGame(); };
  links.leaveGame = [] { PhotonManager::LeaveGame(); };
  links.useAI = [] { PhotonManager::setUseAI(); };
}
