/*
 * Fills two slots of the device's service links: the setter of the emoticon channel, and a
 * function that describes the match in progress as two lines of text.
 */
#include "match/scene/scene_links.h"

#include "framework/services/service_links.h"
#include "match/model/game_core.h"
#include "match/scene/communication_manager.h"

void InstallMatchSceneLinks() {
  auto& links = MirellFramework::ServiceLinks::Current();
  links.setEmoticonsChannel = CommunicationManager::SetEmoticonsChannel;
  // The game state is read at each call, not at installation, so the slot can be filled before a
  // match exists.
  links.matchSnapshot = [] {
    GameCore& core = GameCore::instance();
    const BoardPosition puck = core.currentPuckPosition(), destination = core.moveDestination();
    const BoardPosition intervenant = core.intervenantSelected();
    const PlayerType puckSide = GameCore::GameGetPlayerType(puck);
    // A move counts as a shot when puck and destination belong to different sides.
    const bool shot = puckSide != GameCore::GameGetPlayerType(destination);
    std::string core_line = "PuckHolder:" + ToString(puckSide) + " Intervenant:" +
                            ToString(GameCore::GameGetPlayerType(intervenant)) + " PuckPosition:" + ToString(puck) +
                            " PuckDestination:" + ToString(destination) + " IntervenantPosition:" + ToString(intervenant) +
                            " isShot:" + (shot ? "True" : "False");
    std::string board;
    // Positions without a figure are left out, so the second line is empty for an empty board.
    for (const auto& [position, figure] : core.figuresPositions)
      if (figure) board += "[" + ToString(position) + ":" + std::to_string(figure->id) + ":" + figure->name + "]";
    return std::vector<std::string>{core_line, board};
  };
}
