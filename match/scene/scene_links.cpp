#include "match/scene/scene_links.h"

#include "framework/services/service_links.h"
#include "match/scene/communication_manager.h"

void InstallMatchSceneLinks() {
  MirellFramework::ServiceLinks::Current().setEmoticonsChannel = CommunicationManager::SetEmoticonsChannel;
}
