#pragma once

// Whether this run can show web pages in the program's windows: the web engine needs a real display
// (X11 or Wayland), and ends the program instead of starting its sandbox for the administrator.
enum class WebEngineAvailability { Available, NoDisplay, Administrator };

WebEngineAvailability webEngineAvailability();
