# Fails when a folder includes a header of a folder above it.
cmake_minimum_required(VERSION 3.20)
# Ranks, lowest first; a folder includes only folders of a lower rank. server sees only platform.
# The platform is two libraries: its core (below) never includes the media folders, nor does server.
set(platform_core engine net services)
set(platform_media ui render audio)
set(rank_platform 0)
set(rank_framework 1)
set(rank_match 2)
set(rank_backend 3)
set(rank_online 4)
set(rank_progression 5)
set(rank_menus 6)
set(rank_app 7)
# Inside match/: model below flow below scene. An include that runs the other way is allowed only
# where the game calls that class by name, file by file (docs/ARCHITECTURE.md lists them); an
# entry that no longer matches an include fails too, so the list stays exact.
set(rank_match_model 0)
set(rank_match_flow 1)
set(rank_match_scene 2)
set(match_upward_allowed
  # the rules model moves the puck picture on the board panel
  "match/model/game_core.cpp -> match/scene/player_positions_panel.h"
  # the match record subscribes to the flow's events
  "match/model/match_record.cpp -> match/flow/match_events.h"
  # the computer player sends emoticons
  "match/flow/ai_player.cpp -> match/scene/scene_events.h"
  # the turn states start and stop the match timer's countdown
  "match/flow/state_support.h -> match/scene/game_timer.h"
  "match/flow/choose_faceoff_puck_holder_state.cpp -> match/scene/game_timer.h"
  "match/flow/faceoff_state.cpp -> match/scene/game_timer.h"
  "match/flow/game_state_controller.cpp -> match/scene/game_timer.h"
  # the dice controller rolls the dice of a duel and of a faceoff
  "match/flow/faceoff_state.cpp -> match/scene/dices_controller.h"
  "match/flow/player_dices_roll_state.cpp -> match/scene/dices_controller.h"
  # the message panel shows the turn messages
  "match/flow/choose_move_position_state.cpp -> match/scene/game_message_panel.h"
  "match/flow/goaler_player_state.cpp -> match/scene/game_message_panel.h"
  "match/flow/state_synchronizer.cpp -> match/scene/game_message_panel.h"
  # the tutorial panel shows the tutorial's texts
  "match/flow/move_puck_state.h -> match/scene/tutorial_message_panel.h"
  "match/flow/choose_move_position_state.cpp -> match/scene/tutorial_message_panel.h"
  "match/flow/faceoff_state.cpp -> match/scene/tutorial_message_panel.h"
  "match/flow/game_state_controller.cpp -> match/scene/tutorial_message_panel.h"
  "match/flow/place_figures_state.cpp -> match/scene/tutorial_message_panel.h"
  "match/flow/player_dices_roll_state.cpp -> match/scene/tutorial_message_panel.h"
  "match/flow/swap_player_state.cpp -> match/scene/tutorial_message_panel.h"
  # the swap state shows and hides the board's swap icon
  "match/flow/swap_player_state.cpp -> match/scene/player_positions_panel.h"
  # the start state, the loop and the end state drive the presentation, the head-up display,
  # the result panel and the scene manager's end presentation
  "match/flow/game_state_controller.cpp -> match/scene/players_presentation_panel.h"
  "match/flow/game_state_controller.cpp -> match/scene/main_hud_panel.h"
  "match/flow/game_state_controller.cpp -> match/scene/end_game_presentation_panel.h"
  "match/flow/game_state_controller.cpp -> match/scene/game_scene_manager.h"
  # the debug monitor watches the timer's and the scene's events
  "match/flow/monitor_debug.h -> match/scene/game_timer.h"
  "match/flow/monitor_debug.h -> match/scene/scene_events.h"
)
set(match_upward_seen "")
set(failures "")
foreach(dir platform framework match backend online progression menus server)
  file(GLOB_RECURSE files ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(f ${files})
    # The file's platform folder, for a file of the platform.
    set(from "")
    file(RELATIVE_PATH rel ${ROOT} ${f})
    if(rel MATCHES "^platform/([a-z_]+)/")
      set(from ${CMAKE_MATCH_1})
    endif()
    file(STRINGS ${f} lines REGEX "^#include \"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target ${line})
      if(target STREQUAL "platform" AND line MATCHES "^#include \"platform/([a-z_]+)/")
        set(sub ${CMAKE_MATCH_1})
        if(sub IN_LIST platform_media AND (dir STREQUAL "server" OR from IN_LIST platform_core))
          list(APPEND failures "${f}: ${line} (the platform core and the server never include its media)")
        endif()
        if(NOT sub IN_LIST platform_core AND NOT sub IN_LIST platform_media)
          list(APPEND failures "${f}: ${line} (a platform folder in neither library)")
        endif()
      endif()
      if(dir STREQUAL "server")
        if(NOT target STREQUAL "platform" AND NOT target STREQUAL "server")
          list(APPEND failures "${f}: ${line}")
        endif()
      elseif(dir STREQUAL "match" AND target STREQUAL "match")
        string(REGEX REPLACE "^match/([a-z_]+)/.*" "\\1" from ${rel})
        string(REGEX REPLACE "^#include \"match/([a-z_]+)/.*" "\\1" to ${line})
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header ${line})
        if(NOT DEFINED rank_match_${from} OR NOT DEFINED rank_match_${to})
          list(APPEND failures "${f}: ${line} (match/ has model, flow and scene only)")
        elseif(rank_match_${to} GREATER rank_match_${from})
          set(entry "${rel} -> ${header}")
          list(FIND match_upward_allowed "${entry}" found)
          if(found EQUAL -1)
            list(APPEND failures "${f}: ${line} (not in the list of allowed upward includes inside match/)")
          else()
            list(APPEND match_upward_seen "${entry}")
          endif()
        endif()
      elseif(DEFINED rank_${target} AND NOT target STREQUAL dir)
        if(rank_${target} GREATER_EQUAL rank_${dir})
          list(APPEND failures "${f}: ${line}")
        endif()
      elseif(target STREQUAL "server" AND NOT dir STREQUAL "server")
        # Only the client's embedding of the local service (app/) may reach the server.
        list(APPEND failures "${f}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
foreach(entry ${match_upward_allowed})
  list(FIND match_upward_seen "${entry}" found)
  if(found EQUAL -1)
    list(APPEND failures "allowed upward include no longer made (remove it from the list): ${entry}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Includes against the layering:\n${text}")
endif()
