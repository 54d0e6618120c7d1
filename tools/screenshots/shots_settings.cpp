#include "shots.h"

void addSettingsShots(std::vector<Shot>&) {}
