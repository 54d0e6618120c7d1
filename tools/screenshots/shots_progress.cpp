#include "shots.h"

void addProgressShots(std::vector<Shot>&) {}
