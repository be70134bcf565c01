#pragma once

// Makes sure the library holding the program's texts and interface files is loaded and its
// resources registered (":/texts/<Table>.qm", ":/interfaces/<Name>.ui", ":/images/…", ":/data/…").
void kwInitResources();
