# The order of the layers and of the application's floors, held at every configure: a file may
# include only what lies on its own floor or below it. A wrong include stops the configure with the
# file, the include and the rule it breaks.
#
# The application's floors, from the bottom up (each includes only floors below it):
#
#   0 app/Controls          controls, popovers, alerts, value transformers, the settings they read
#   1 app/MainWindow        window, pane and sheet framework; WindowDocument is what it asks of
#                           the document it shows
#   2 app/ManagementSheets  the sheets that manage labels, event and fact types, repositories, and
#                           their menus
#   3 app/Lists             object lists, inspector and scopes
#   4 app/EditSheets        the edit-sheet framework and the content shared by the editors
#   5 app/FunctionPanes     the panes, one folder per category (Edit, Charts, View, Reports,
#                           ListReports, Publish, Tree)
#   6 app/Application       documents, menus, preferences, welcome window and start-up (and
#                           app/main.cpp); only this floor names MyDocument and MyDocumentController
#
# The layers: platform/ includes neither KinweaveCore/ nor app/; KinweaveCore/ never includes
# app/; in KinweaveCore, Support includes nothing else of KinweaveCore, and Model includes neither
# Lists nor Packages.
#
# Used two ways: included by the top CMakeLists.txt, which calls kw_check_include_floors(), and as
# a script (cmake -DKW_FLOORS_ROOT=<tree> -P IncludeFloors.cmake), which the build's own test runs
# on scratch trees.

set(KW_APP_FLOORS
  app/Controls app/MainWindow app/ManagementSheets app/Lists app/EditSheets app/FunctionPanes
  app/Application)

# The floor of an app/ path (a file or an include), -1 for a folder that is on no floor. Files at the
# top of app/ (main.cpp) stand on the top floor.
function(_kw_app_floor path out)
  set(index 0)
  foreach(floor ${KW_APP_FLOORS})
    string(LENGTH "${floor}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${floor}/")
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  if(path MATCHES "^app/[^/]+$")
    list(LENGTH KW_APP_FLOORS count)
    math(EXPR top "${count} - 1")
    set(${out} ${top} PARENT_SCOPE)
    return()
  endif()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# Checks every source under root; answers the list of broken rules (empty when all hold), one entry
# per offence, in `out`.
function(kw_include_floor_violations root out)
  file(GLOB_RECURSE files RELATIVE ${root} LIST_DIRECTORIES false
    ${root}/app/*.h ${root}/app/*.cpp ${root}/KinweaveCore/*.h ${root}/KinweaveCore/*.cpp
    ${root}/platform/*.h ${root}/platform/*.cpp)
  list(LENGTH KW_APP_FLOORS floor_count)
  math(EXPR top_floor "${floor_count} - 1")
  set(problems "")
  foreach(file ${files})
    # One read per file, keeping only the lines that can matter.
    file(STRINGS ${root}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](app|KinweaveCore)/|MyDocument")
    string(REGEX MATCH "^[^/]+" layer "${file}")
    set(file_floor -1)
    if(layer STREQUAL "app")
      _kw_app_floor("${file}" file_floor)
      if(file_floor EQUAL -1)
        list(APPEND problems "${file}: app/ folder on no floor (rule: every folder of app/ stands on a floor listed in cmake/IncludeFloors.cmake)")
        continue()
      endif()
    endif()
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        # A line that names the document without including it.
        if(layer STREQUAL "app" AND file_floor LESS top_floor AND line MATCHES "(^|[^A-Za-z0-9_])MyDocument")
          list(APPEND problems "${file}: names MyDocument (rule: only app/Application names the document and its controller, the floors below it use WindowDocument)")
        endif()
        continue()
      endif()
      set(include "${CMAKE_MATCH_1}")
      set(rule "")
      if(layer STREQUAL "platform")
        if(include MATCHES "^(KinweaveCore|app)/")
          set(rule "platform/ includes neither KinweaveCore/ nor app/")
        endif()
      elseif(layer STREQUAL "KinweaveCore")
        if(include MATCHES "^app/")
          set(rule "KinweaveCore/ never includes app/")
        elseif(file MATCHES "^KinweaveCore/Support/" AND include MATCHES "^KinweaveCore/"
               AND NOT include MATCHES "^KinweaveCore/Support/")
          set(rule "KinweaveCore/Support includes nothing else of KinweaveCore")
        elseif(file MATCHES "^KinweaveCore/Model/" AND include MATCHES "^KinweaveCore/(Lists|Packages)/")
          set(rule "KinweaveCore/Model includes neither KinweaveCore/Lists nor KinweaveCore/Packages")
        endif()
      elseif(layer STREQUAL "app" AND include MATCHES "^app/")
        _kw_app_floor("${include}" include_floor)
        if(include_floor GREATER file_floor)
          list(GET KW_APP_FLOORS ${file_floor} below)
          list(GET KW_APP_FLOORS ${include_floor} above)
          set(rule "${below} is below ${above}: a floor includes only floors below it")
        elseif(include_floor EQUAL -1)
          set(rule "every folder of app/ stands on a floor listed in cmake/IncludeFloors.cmake")
        endif()
      endif()
      if(rule)
        list(APPEND problems "${file}: #include \"${include}\" (rule: ${rule})")
      endif()
    endforeach()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

# Stops with every broken rule of the tree at root.
function(kw_check_include_floors root)
  kw_include_floor_violations(${root} problems)
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Includes against the order of the floors:\n  ${text}\n"
      "The floors and the rules are listed in cmake/IncludeFloors.cmake.")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND KW_FLOORS_ROOT)
  kw_check_include_floors(${KW_FLOORS_ROOT})
endif()
