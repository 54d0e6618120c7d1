#include "shots.h"

void addHomeShots(std::vector<Shot>&) {}
