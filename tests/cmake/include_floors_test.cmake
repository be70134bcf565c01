# The include check refuses every kind of wrong include with the file, the include and the rule,
# lets the allowed ones through, and passes the project's own tree.
#   cmake -DKW_SOURCE_DIR=<top> -DKW_SCRATCH_DIR=<empty folder> -P include_floors_test.cmake

set(check ${KW_SOURCE_DIR}/cmake/IncludeFloors.cmake)
set(failures 0)

# A small tree that keeps every rule: each floor includes the one below, a pane includes another
# category's header (one floor), the top includes the document, and the spelling of includes varies.
set(good_tree
  "app/Controls/Button.h|#include <QWidget>"
  "app/MainWindow/Window.h|#include \"app/Controls/Button.h\""
  "app/ManagementSheets/LabelsSheet.cpp|#include \"app/MainWindow/Window.h\""
  "app/Lists/List.cpp|#include \"app/ManagementSheets/LabelsSheet.h\""
  "app/EditSheets/Sheet.cpp|#  include \"app/Lists/List.h\""
  "app/FunctionPanes/Edit/Pane.cpp|#include \"app/FunctionPanes/View/Maps/Map.h\"\n#include \"app/EditSheets/Sheet.h\""
  "app/Application/Documents/MyDocument.h|#include \"app/FunctionPanes/Edit/Pane.h\"\nclass MyDocument"
  "app/main.cpp|#include \"app/Application/Documents/MyDocument.h\""
  "KinweaveCore/Support/Message.cpp|#include \"KinweaveCore/Support/Message.h\"\n#include \"platform/Logging.h\""
  "KinweaveCore/Model/Person.cpp|#include \"KinweaveCore/Support/Message.h\"\n#include \"KinweaveCore/Dates/DateParser.h\""
  "KinweaveCore/Lists/List.cpp|#include \"KinweaveCore/Model/Person.h\""
  "platform/Logging.cpp|#include <QLoggingCategory>")

# Planted file | its text | what the message must say. (No semicolons: they would split the lists.)
set(bad_cases
  "app/Lists/Planted.cpp|#include \"app/EditSheets/Sheet.h\"|app/Lists is below app/EditSheets"
  "app/Controls/Planted.h|#include \"app/MainWindow/Window.h\"|app/Controls is below app/MainWindow"
  "app/ManagementSheets/Planted.cpp|#include \"app/Lists/List.h\"|app/ManagementSheets is below app/Lists"
  "app/FunctionPanes/Charts/Planted.cpp|#include \"app/Application/Menus/MainMenu.h\"|app/FunctionPanes is below app/Application"
  "app/MainWindow/Planted.cpp|MyDocument *document = nullptr|only app/Application names the document"
  "app/Cloud/Planted.cpp|// a new folder of its own|every folder of app/ stands on a floor"
  "app/EditSheets/Planted.cpp|#include \"app/Nowhere/Thing.h\"|every folder of app/ stands on a floor"
  "KinweaveCore/Model/Planted.cpp|#include \"KinweaveCore/Lists/List.h\"|KinweaveCore/Model includes neither KinweaveCore/Lists nor KinweaveCore/Packages"
  "KinweaveCore/Model/Entities/Planted.h|#include \"KinweaveCore/Packages/Package.h\"|KinweaveCore/Model includes neither"
  "KinweaveCore/Support/Planted.cpp|#include \"KinweaveCore/Model/Person.h\"|KinweaveCore/Support includes nothing else of KinweaveCore"
  "KinweaveCore/Gedcom/Planted.cpp|#include \"app/Controls/Button.h\"|KinweaveCore/ never includes app/"
  "platform/Planted.cpp|#include \"KinweaveCore/Model/Person.h\"|platform/ includes neither KinweaveCore/ nor app/"
  "platform/Widgets/Planted.h|#include <app/Controls/Button.h>|platform/ includes neither")

function(make_tree root)
  file(REMOVE_RECURSE ${root})
  foreach(entry ${ARGN})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE ${root}/${path} "${text}\n")
  endforeach()
endfunction()

function(run_check root result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DKW_FLOORS_ROOT=${root} -P ${check}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # The message is wrapped by CMake; join it back into one line to match.
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

set(root ${KW_SCRATCH_DIR}/tree)
make_tree(${root} ${good_tree})
run_check(${root} result output)
if(NOT result EQUAL 0)
  message(SEND_ERROR "A tree that keeps every rule was refused: ${output}")
  math(EXPR failures "${failures} + 1")
endif()

foreach(case ${bad_cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 path)
  list(GET parts 1 text)
  list(GET parts 2 rule)
  make_tree(${root} ${good_tree} "${path}|${text}")
  run_check(${root} result output)
  if(result EQUAL 0)
    message(SEND_ERROR "${path} (${text}) was let through")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  string(FIND "${output}" "${path}" at_file)
  string(FIND "${output}" "${rule}" at_rule)
  if(at_file EQUAL -1 OR at_rule EQUAL -1)
    message(SEND_ERROR "${path} was refused without naming it and \"${rule}\": ${output}")
    math(EXPR failures "${failures} + 1")
  endif()
  if(text MATCHES "include")
    string(REGEX MATCH "[\"<]([^\">]+)[\">]" _ "${text}")
    string(FIND "${output}" "${CMAKE_MATCH_1}" at_include)
    if(at_include EQUAL -1)
      message(SEND_ERROR "${path} was refused without naming the include ${CMAKE_MATCH_1}: ${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
  # Only the planted file is blamed.
  string(REGEX MATCHALL "rule:" rules "${output}")
  list(LENGTH rules count)
  if(NOT count EQUAL 1)
    message(SEND_ERROR "${path}: ${count} offences reported, expected one: ${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

run_check(${KW_SOURCE_DIR} result output)
if(NOT result EQUAL 0)
  message(SEND_ERROR "The project's own tree breaks the floors: ${output}")
  math(EXPR failures "${failures} + 1")
endif()

file(REMOVE_RECURSE ${root})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include-check cases failed")
endif()
